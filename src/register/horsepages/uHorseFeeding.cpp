/*
 * Serves the feeding page of the horse window. It gathers the names of the feed lists the user can
 * choose and resolves a name back to a list. It keeps the ration's feed selections in step with
 * the list shown in the tree, moves feeds between lists, and steps and parses the allocated
 * amounts. It also builds the ration's cost and dry-matter summary and the data of two pies. The
 * ration is the horse's FeedList, and most functions change it in place. Its selections mark which
 * feeds are in the ration or missing from the tree.
 */
#include "uHorseFeeding.h"

#include "foundation/core/ShellServices.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QRegularExpression>

#include <cmath>

namespace {


QString Fixed(double Value, int Decimals)
{
    // Same formatting as elsewhere: fixed decimals, then the user's decimal separator.
    return QString::number(Value, 'f', Decimals).replace(u'.', GFormatSettings().DecimalSeparator);
}

bool IsOtherGlobalList(const TFeedList& List)
{
    // Only global lists of none of the five special kinds qualify; the guaranty and stable lists
    // reach the choice by their own names.
    return !List.IsStableFeedList && !List.IsGuarantyFeedList && !List.IsMixFeedList && !List.IsQuickFeedList &&
           !List.IsOpenSourceFeedList;
}

QString NutrientDisplayName(const QString& Key)
{
    return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(Key) : Key;
}

} // namespace

// ---- feed lists to choose from -------------------------------------------------------------

QStringList GetFeedListChoiceNames(const THorse& Horse)
{
    // The order is the guaranty list, the user's own lists, the horse's stable list, then the
    // other global lists; duplicate names are not removed.
    QStringList names;
    names << GGuarantyFeedListName();
    if (GLnvClasses() && GLnvClasses()->UserFeedListCollection)
        GLnvClasses()->UserFeedListCollection->GetFeedListNameList(names);
    if (Horse.OwnerStablePtr)
        names << Horse.OwnerStablePtr->StableFeedList().FeedListName;
    QList<TFeedList*> globals;
    FeedListLookup().GetGlobalFeedLists(globals);
    for (const TFeedList* list : globals)
        if (list && IsOtherGlobalList(*list))
            names << list->FeedListName;
    return names;
}

std::shared_ptr<TFeedList> FindQuickFeedList(const QString& Name)
{
    if (Name.isEmpty() || !GLnvClasses() || !GLnvClasses()->UserFeedListCollection)
        return nullptr;
    return GLnvClasses()->UserFeedListCollection->GetFeedList(Name);
}

int FeedListChoiceIcon(const QString& Name)
{
    // User lists are looked up before global lists, so a user list with a global list's name gets
    // its icon; -1 means no list was found.
    if (const auto quick = FindQuickFeedList(Name))
        return quick->FeedListIcon();
    if (const TFeedList* list = Name.isEmpty() ? nullptr : FeedListLookup().FindFeedListNode(Name))
        return list->FeedListIcon();
    return -1;
}

TFeedListHandle FindChoosableFeedList(const QString& Name, const THorse& Horse)
{
    TFeedListHandle handle;
    if (Name.isEmpty())
        return handle;
    if (auto quick = FindQuickFeedList(Name)) {
        // Keep holds the shared pointer so the user list stays alive as long as the handle; global
        // and stable lists are held only by the raw pointer.
        handle.List = quick.get();
        handle.Keep = std::move(quick);
        return handle;
    }
    handle.List = FeedListLookup().FindFeedListNode(Name);
    // The horse's own stable lives as long as its window: its list may be asked directly.
    if (!handle.List && Horse.OwnerStablePtr && Horse.OwnerStablePtr->StableFeedList().FeedListName == Name)
        handle.List = &Horse.OwnerStablePtr->StableFeedList();
    return handle;
}

void OpenNewFeedPageOfStableList(const THorse& Horse)
{
    if (!Horse.OwnerStablePtr)
        return;
    TFeedList& list = Horse.OwnerStablePtr->StableFeedList();
    // The info window is shown first and then switched to its new-feed page; without a windows
    // service only the first step happens.
    list.ShowfrmFeedListInfo();
    if (IFeedListWindows* windows = FeedListWindows())
        windows->pcFormChange(&list, IFeedListWindows::pgNewFeed);
}

// ---- the ration against the tree's list ------------------------------------------------------

void PrepareFeedSelections(TFeedList* Tree, TFeedList& Ration)
{
    // The tree's selections are cleared even for an empty ration.
    if (Tree)
        Tree->ClearFeedSelections();
    if (Ration.Count() == 0)
        return;
    Ration.ClearFeedSelections();
    // Each ration feed is selected in the tree when the tree holds it, else in the ration itself,
    // so the ration's own selections mark feeds the tree lacks.
    for (int id : Ration.FeedIDs()) {
        if (Tree && Tree->HasFeedID(id))
            Tree->SelectFeed(id);
        else
            Ration.SelectFeed(id);
    }
}

void MarkRationFeedsInList(TFeedList& Tree, TFeedList& Ration)
{
    Tree.ClearFeedSelections();
    Ration.SelectAllFeeds();
    Tree.SelectFeedsPresentInFeedList(Ration);
}

bool ToggleFeedInRation(TFeedList& Tree, TFeedList& Ration, int FeedID)
{
    TFeedInfo* entry = Tree.GetInfo(FeedID);
    if (!entry)
        return false;
    // The tree entry's selection flips. Selecting adds a copy of the tree's info unless the ration
    // already has the feed, and deselecting removes it. A feed missing from the tree also returns
    // false.
    const bool marked = !entry->Selected();
    entry->SetSelected(marked);
    if (marked) {
        if (!Ration.HasFeedID(FeedID))
            Ration.Add(FeedID, Tree.GetInfoCopy(FeedID));
    } else {
        Ration.RemoveInfo(FeedID);
    }
    Ration.SelectAllFeeds();
    return marked;
}

void ExchangeWithQuickList(TFeedList& Ration, TFeedList& Quick) { TakeFeedsFromList(Ration, Quick, true); }

void TakeFeedsFromList(TFeedList& Ration, TFeedList& Source, bool Replace)
{
    // Taking a list from itself would clear it first when Replace is set, so the call does
    // nothing.
    if (&Ration == &Source)
        return;
    if (Replace)
        Ration.Clear();
    // The whole source is selected because only selected feed infos are transferred.
    Source.SelectAllFeeds();
    Ration.TransferSelectedFeedInfos(Source);
}

QList<QPair<QString, int>> SelectedFeedLines(const TFeedList& Ration)
{
    QList<QPair<QString, int>> lines;
    QList<int> ids;
    Ration.GetFeedIDsTypeSortedAsIDList(ids);
    // Feeds come in type-sorted order; one without properties is left out.
    for (int id : ids)
        if (const TFeedProperties* p = Ration.FeedCollectionProperty(id))
            lines.append({p->FeedName, id});
    return lines;
}

// ---- allocation --------------------------------------------------------------------------------

double SpinnerStep(TFeedType FeedType)
{
    // Vitamin and mineral feeds are checked first and step by 0.005 kg (5 g), concentrates by 0.1
    // kg, everything else by 0.25 kg.
    if (VitMinFeedClass.Contains(FeedType))
        return 0.005;
    if (ConcentrateFeedClass.Contains(FeedType))
        return 0.1;
    return 0.25;
}

bool IsAmountInGrams(TFeedType FeedType) { return VitMinFeedClass.Contains(FeedType); }

bool StepFeedAmount(TFeedList& Ration, int FeedID, bool Up)
{
    TFeedInfo* entry = Ration.GetInfo(FeedID);
    const TFeedProperties* p = Ration.FeedCollectionProperty(FeedID);
    if (!entry || !p)
        return false;
    // A stepped feed is always marked selected, also when stepping down to 0.
    entry->SetSelected(true);
    const double step = SpinnerStep(p->FeedType);
    if (Up) {
        entry->SetKilo(entry->Kilo() + step);
    } else {
        // A hay feed of 0.3 kg stepped down gives 0.05; one of 0.25 gives 0.
        const double rest = entry->Kilo() - step;
        // A step that would reach 0 or less gives 0 (a rounding rest counts as 0 too).
        entry->SetKilo(rest > 1e-9 ? rest : 0.0);
    }
    return true;
}

std::optional<double> ParseAllocationAmount(const QString& Text, bool Grams)
{
    // Grams accept 1–4 digits only: "250" gives 0.25 kg, while signs, decimals and more digits
    // fail.
    static const QRegularExpression grams(QStringLiteral("^\\s*(\\d{1,4})\\s*$"));
    // Kilos take up to four whole digits and up to two decimals after '.' or ','.
    static const QRegularExpression kilos(QStringLiteral("^\\s*(\\d{0,4})(?:[.,](\\d{0,2}))?\\s*$"));
    if (Grams) {
        const auto m = grams.match(Text);
        if (!m.hasMatch())
            return std::nullopt;
        return m.captured(1).toInt() / 1000.0;
    }
    const auto m = kilos.match(Text);
    // Text with neither part, such as "" or ",", is rejected.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    const QString number = (m.captured(1).isEmpty() ? QStringLiteral("0") : m.captured(1)) + u'.' +
                           (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2));
    return number.toDouble();
}

// ---- composition summary and pies ----------------------------------------------------------------

TRationComposition RationComposition(THorse& Horse)
{
    TRationComposition c;
    // Horse.FeedList must be set: it is dereferenced without a check.
    TFeedList& ration = *Horse.FeedList;
    c.ProfileVisible = ration.TotalKiloFeed() > 0;

    const double price = ration.RationPrice();
    QString text;
    // The price line appears only for a price other than 0, padded to six characters.
    if (price != 0)
        text = T("RationCostTxt") + QStringLiteral("%1").arg(Fixed(price, 2), 6) + u' ' +
               UserCurrencySymbol() + T("PerDayTxt") + u'\n';
    const double dm = ration.TotalKiloDM();
    // Summary is assigned only when the ration has dry matter. Roughage is its share in per cent:
    // 7 of 10 kg gives 70%.
    if (dm > 0) {
        const double roughage = ration.TotalKiloDMFromFeedClass(RoughageFeedClass) * 100 / dm;
        text += Fixed(dm, 2).trimmed() + QStringLiteral(" kg ") + T("DryMatterTxt") + u' ' + T("RationContainsTxt") +
                QStringLiteral(" (") + TranslateTextLowerFirst(QStringLiteral("MaximumTxt")) + u' ' +
                Fixed(Horse.MaxDMIntake(), 2).trimmed() + u' ' + T("KgPerDayTxt") + QStringLiteral(")\n") +
                T("PercentageOnDryMatterBasisTxt") + QStringLiteral(": ") + T("RoughageTxt") + u' ' +
                Fixed(roughage, 0).trimmed() + u'%';
        c.Summary = text;
    }

    c.CarbConfiguration.Plotheader = T("CarbohydrateIntakeTxt");
    c.CarbConfiguration.FontSize = 9;
    c.CarbConfiguration.SHowVariableExplanations = true;
    struct TCarb {
        const char* Nutrient;
        QColor Colour;
    };
    for (const TCarb& carb : {TCarb{"Sugar", QColor(0xFF, 0x00, 0x00)}, TCarb{"Starch", QColor(0xFF, 0xFF, 0x00)},
                              TCarb{"Fibre", QColor(0x00, 0x80, 0x00)}}) {
        const QString key = QString::fromLatin1(carb.Nutrient);
        QString evaluation;
        QColor evaluationColour = Qt::black;
        // The horse fills each carbohydrate's evaluation text and colour; they start empty and
        // black.
        Horse.SetIntakeEvaluationText(key, evaluation, evaluationColour);
        c.Carbohydrates.Add(std::make_unique<TPlotData>(NutrientDisplayName(key), ration.TotalAmountOfNutrientGiven(key),
                                                        carb.Colour, evaluation, evaluationColour));
    }
    const double weight = Horse.BodyWeightNow();
    // The weight becomes an int only when it is finite and inside the int range from 1 up;
    // anything else gives 0, which avoids an undefined cast.
    c.CarbScaling = std::isfinite(weight) && weight >= 1 && weight < 2147483647.0 ? static_cast<int>(weight) : 0;

    c.ComponentsConfiguration.Plotheader =
        T("RationCompositionTxt") + QStringLiteral(" (") + TranslateNoun(QStringLiteral("DryMatterTxt")) + u')';
    c.ComponentsConfiguration.FontSize = 9;
    c.ComponentsConfiguration.SHowVariableExplanations = false;
    struct TPart {
        TFeedClass Class;
        QString Name;
        QColor Colour;
    };
    // For active country 49 a fixed label replaces the translation.
    const QString concentrate =
        TPreferences::ActiveCountry() == 49 ? QStringLiteral("Erg.futter") : T("ConcentrateTxt");
    for (const TPart& part : {TPart{PastureFeedClass, T("PastureTxt"), QColor(0x00, 0x64, 0x00)},
                              TPart{HayFeedClass, T("HayTxt"), QColor(0x22, 0x8B, 0x22)},
                              TPart{HaylageFeedClass, T("HaylageTxt"), QColor(0x90, 0xEE, 0x90)},
                              TPart{VitMinFeedClass, T("VitMinTxt"), QColor(0x00, 0x00, 0xFF)},
                              TPart{ConcentrateFeedClass, concentrate, QColor(0xFF, 0xFF, 0x00)}}) {
        // Dry matter per class is shown in grams, and classes with none are left out of the pie.
        const double grams = ration.TotalKiloDMFromFeedClass(part.Class) * 1000;
        if (grams > 0)
            c.Components.Add(std::make_unique<TPlotData>(part.Name, grams, part.Colour));
    }
    return c;
}
