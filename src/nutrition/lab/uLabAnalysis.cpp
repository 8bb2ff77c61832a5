#include "uLabAnalysis.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString CR = QStringLiteral("\r");

TLabTextAsker& DryMatterAsker()
{
    static TLabTextAsker asker;
    static const bool resetRegistered = RegisterProgramStateReset([] { asker = {}; });
    (void)resetRegistered;
    return asker;
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// ---- the format -----------------------------------------------------------------------

const QStringList& LabAnalysisRootTexts()
{
    static const QStringList texts = {
        QStringLiteral("Eurofins"), QStringLiteral("Generic"), QStringLiteral("TestLaboratory"),
        QStringLiteral("Sciantec"), QStringLiteral("Optilab"), QStringLiteral("FKRA"),
        QStringLiteral("Specman"),  QStringLiteral("BLGG"),    QStringLiteral("BLgg"),
        QStringLiteral("OfotLab"),  QStringLiteral("Dumea_"),  QStringLiteral("Vidilab_")};
    return texts;
}

bool IsLabAnalysisRootName(const QString& RootName)
{
    for (const QString& text : LabAnalysisRootTexts())
        if (RootName.contains(text))
            return true;
    return false;
}

QString LabNutrientToGlobalName(const QString& LabName)
{
    static const QMap<QString, QString> table = {
        {QStringLiteral("Crude fiber"), QStringLiteral("Fibre")},
        {QStringLiteral("Crude ash"), QStringLiteral("Ash")},
        {QStringLiteral("Ash"), QStringLiteral("Ash")},
        {QStringLiteral("Crude protein"), QStringLiteral("Protein")},
        {QStringLiteral("Digestible protein"), QStringLiteral("Protein")},
        {QStringLiteral("Energy"), QStringLiteral("Energy")},
        {QStringLiteral("Sugar"), QStringLiteral("Sugar")},
        {QStringLiteral("Copper"), QStringLiteral("Copper")},
        {QStringLiteral("Zinc"), QStringLiteral("Zinc")},
        {QStringLiteral("Sodium"), QStringLiteral("Sodium")},
        {QStringLiteral("Iron"), QStringLiteral("Iron")},
        {QStringLiteral("Calcium"), QStringLiteral("Calcium")},
        {QStringLiteral("Phosphorus"), QStringLiteral("Phosphorus")},
        {QStringLiteral("Magnesium"), QStringLiteral("Magnesium")},
        {QStringLiteral("Potassium"), QStringLiteral("Potassium")},
        {QStringLiteral("Cobalt"), QStringLiteral("Cobalt")},
        {QStringLiteral("Selenium"), QStringLiteral("Selenium")},
        {QStringLiteral("Iodine"), QStringLiteral("Iodine")},
        {QStringLiteral("Manganese"), QStringLiteral("Manganese")},
        {QStringLiteral("Sulfur"), QStringLiteral("Sulphur")},
        {QStringLiteral("Sulphur"), QStringLiteral("Sulphur")},
        {QStringLiteral("Crude fat"), QStringLiteral("Fat")},
        {QStringLiteral("Fat"), QStringLiteral("Fat")},
        {QStringLiteral("Chloride"), QStringLiteral("Chlor")},
        {QStringLiteral("Chlor"), QStringLiteral("Chlor")},
    };
    return table.value(LabName);
}

bool LabProteinCountsForCountry(const QString& LabName, const QString& Country)
{
    if (LabName == QStringLiteral("Crude protein"))
        return IsOneOf(Country, {"UK", "Ireland"});
    if (LabName == QStringLiteral("Digestible protein")) {
        // The Netherlands and France are accepted in any letter case, so their protein
        // counts in any letter case too.
        const QString upper = Country.toUpper();
        return upper == QStringLiteral("NETHERLANDS") || upper == QStringLiteral("FRANCE") ||
               IsOneOf(Country, {"Denmark", "Danmark", "Sverige", "Sweden", "Norway", "Norge",
                                 "Germany", "Deutschland"});
    }
    return false;
}

bool IsLabCountryAccepted(const QString& Country, int ActiveCountry)
{
    const QString upper = Country.toUpper();
    if (upper == QStringLiteral("NETHERLANDS"))
        return ActiveCountry == 31;
    if (upper == QStringLiteral("FRANCE"))
        return ActiveCountry == 33;
    if (IsOneOf(Country, {"UK", "Ireland"}))
        return ActiveCountry == 44 || ActiveCountry == 353;
    if (IsOneOf(Country, {"Denmark", "Danmark"}))
        return ActiveCountry == 45;
    if (IsOneOf(Country, {"Sweden", "Sverige"}))
        return ActiveCountry == 46;
    if (IsOneOf(Country, {"Norway", "Norge"}))
        return ActiveCountry == 47;
    if (IsOneOf(Country, {"Germany", "Deutschland"}))
        return ActiveCountry == 49;
    if (IsOneOf(Country, {"Finland", "Suomi"}))
        return ActiveCountry == 358;
    return false;
}

QDate LabDateToDate(const QString& Text)
{
    if (Text.isEmpty())
        return ClockToday();
    static const QRegularExpression separators(QStringLiteral("[,./\\\\]"));
    QString day;
    QString month;
    QString year;
    const QStringList parts = Text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() == 3) {
        day = parts[0];
        month = parts[1];
        year = parts[2];
    } else {
        const QString digits = QString(Text).remove(separators).trimmed();
        day = digits.mid(0, 2);
        month = digits.mid(2, 2);
        year = digits.mid(4, 4);
    }
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (!digitsOnly.match(day).hasMatch() || !digitsOnly.match(month).hasMatch() ||
        year.size() != 4 || !digitsOnly.match(year).hasMatch())
        throw EConvertError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid date"));
    const QDate date(StrToInt(year), StrToInt(month), StrToInt(day));
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid date"));
    return date;
}

// ---- dry matter -----------------------------------------------------------------------------

void SetDryMatterInputAsker(TLabTextAsker Asker) { DryMatterAsker() = std::move(Asker); }

const TLabTextAsker& DryMatterInputAsker() { return DryMatterAsker(); }

bool CheckDryMatterValue(const QString& Value, const QString& Unit, double& DryMatter)
{
    const bool gramsPerKg = Unit.trimmed().startsWith(QStringLiteral("g/kg"), Qt::CaseInsensitive);
    DryMatter = TextToFloat(Value);
    if (gramsPerKg)
        DryMatter /= 10.0;
    if (DryMatter > 0.0 && DryMatter <= 100.0)
        return true;

    const QString shownValue = gramsPerKg ? Value + u' ' + Unit.trimmed() : Value + QStringLiteral(" %");
    const QString caption = TranslateText(QStringLiteral("DryMatterErrorInXMLImportFileTxt"));
    const QString title = TranslateText(QStringLiteral("ValidRangeTxt")) + QStringLiteral(" 1 - 100 %");
    const QString question = TranslateText(QStringLiteral("DryMatterTxt")) + u' ' +
                             TranslateTextLowerFirst(QStringLiteral("ValueTxt")) + QStringLiteral(": ") +
                             shownValue + KCRLF + TranslateText(QStringLiteral("ChangeTxt")) + u' ' +
                             TranslateTextLowerFirst(QStringLiteral("ValueTxt")) + u' ' +
                             TranslateTextLowerFirst(QStringLiteral("NowTxt")) + u'?';
    if (UserNotifier().Ask(TDialogKind::YesNo, caption, title + KCRLF + KCRLF + question) != TDialogAnswer::Yes)
        return false;

    const TLabTextAsker& asker = DryMatterAsker();
    QString typed = QStringLiteral("     ");
    const QString inputCaption = TranslateText(QStringLiteral("ProvideCorrectValueTxt")) + u' ' +
                                 TranslateTextLowerFirst(QStringLiteral("DryMatterPercentageTxt"));
    const QString explanation = TranslateText(QStringLiteral("ValidRangeTxt")) + QStringLiteral(" 1,0 - 100 ") +
                                TranslateTextLowerFirst(QStringLiteral("DryMatterTxt"));
    if (!asker || !asker(inputCaption, explanation, typed))
        return false;
    typed = typed.trimmed();
    if (typed.isEmpty() || !IsNumericText2(typed)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("InvalidTxt")) + u' ' +
                                   TranslateTextLowerFirst(QStringLiteral("DryMatterPercentageTxt")));
        return false;
    }
    DryMatter = TextToFloat(typed);
    return DryMatter > 0.0 && DryMatter <= 100.0;
}

void ShowNutrientImportError(const QString& NutrientKey)
{
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorImportingTxt")) + u' ' +
                               TranslateTextLowerFirst(QStringLiteral("FeedAnalysisXMLDataTxt")) + KCRLF +
                               TranslateText(QStringLiteral("NutrientTxt")) + QStringLiteral(": ") +
                               TranslateText(NutrientKey) + KCRLF + QStringLiteral(" - ") +
                               TranslateText(QStringLiteral("CheckValueInFeedAnalysisPDFFileTxt")) + KCRLF +
                               QStringLiteral(" - ") + TranslateText(QStringLiteral("RepeatOperationTxt")));
}

// ---- the choice of template ----------------------------------------------------------------

TFeedTemplate FeedSampleItemTemplate(int ItemIndex)
{
    switch (ItemIndex) {
    case 1: return TemplateFeed_HayCloverMediumCut;
    case 2: return TemplateFeed_AlfAlfa;
    case 3: return TemplateFeed_Straw;
    default: return TemplateFeed_NotTemplate;
    }
}

// ---- import into a feed -------------------------------------------------------------------

namespace {

const QString KDryMatter = QStringLiteral("Dry matter");

int ActiveTranslationCountry()
{
    return GLanguageOrganizer() ? GLanguageOrganizer()->ActiveCountry() : 0;
}

QString FeedTypeDisplayName(TFeedType FeedType)
{
    if (GFeedTypeNameOrganizer())
        return GFeedTypeNameOrganizer()->GetDisplayName(FeedType);
    return FeedTypeToString(FeedType);
}

void ShowImportFailure(const QString& FileName, const QString& Reason)
{
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorWhenImPortingFeedAnalysisXMLTxt")) +
                               QStringLiteral(": ") + KCRLF + FileName + KCRLF + KCRLF + Reason + KCRLF + KCRLF +
                               TranslateText(QStringLiteral("CorrectErrorInFeedAnlysisFileOrAskForNewTxt")));
}

bool HasDryMatterElement(const QDomElement& Nutrients)
{
    for (QDomElement n = Nutrients.firstChildElement(); !n.isNull(); n = n.nextSiblingElement())
        if (n.attribute(QStringLiteral("Name")) == KDryMatter)
            return true;
    return false;
}

} // namespace

TFeedTemplate TemplateKindForFeedSample(const TFeed& Feed, int ItemIndex)
{
    return ItemIndex == 0 ? Feed.FindTemplateTypeForNewFeed() : FeedSampleItemTemplate(ItemIndex);
}

bool TransferNutrientValueToFeed(TFeed& Feed, const QDomElement& NutrientNode, const QString& LabCountry)
{
    const QString name = NutrientNode.attribute(QStringLiteral("Name"));
    const QString value = NutrientNode.attribute(QStringLiteral("Value"));
    const QString unit = NutrientNode.attribute(QStringLiteral("Unit"));
    if (name == KDryMatter) {
        double dryMatter = 0.0;
        const bool ok = CheckDryMatterValue(value, unit, dryMatter);
        Feed.SetDryMatter(dryMatter);
        if (!ok)
            ShowNutrientImportError(QStringLiteral("DryMatterTxt"));
        return ok;
    }
    const QString key = LabNutrientToGlobalName(name);
    if (key.isEmpty())
        return true;
    if (key == QStringLiteral("Protein")) {
        if (!LabProteinCountsForCountry(name, LabCountry))
            return true;
        const double protein = std::max(0.0, TextToFloat(value));
        if (Feed.AddNutrient(key, std::make_unique<TNutrient>(key, protein, nsAnalysed)))
            Feed.AddNutrient(QStringLiteral("Lysine"),
                             std::make_unique<TNutrient>(QStringLiteral("Lysine"),
                                                         Feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("Lysine"), protein),
                                                         nsAnalysed));
        return true;
    }
    Feed.AddNutrient(key, std::make_unique<TNutrient>(key, TextToFloat(value), nsAnalysed));
    return true;
}

bool LoadFeedAnalysisFromXML(TFeed& Feed, const QString& FileName)
{
    const int activeCountry = ActiveTranslationCountry();
    if (!QFileInfo::exists(FileName)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FileNotFoundTxt")) + QStringLiteral("!  ") + FileName);
        return false;
    }

    QString country;
    QString labName;
    QString labId;
    QString dateText;
    QString hygieneText;
    QString feedTypeText;
    try {
        QDomDocument document;
        QString error;
        if (!LoadXmlDocumentFromFile(FileName, document, &error))
            throw ELynvaleException(error);
        const QDomElement root = document.documentElement();
        if (root.isNull()) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral(": XML ") +
                                       LowerFirst(TranslateText(QStringLiteral("FileTxt"))) + CR +
                                       TranslateText(QStringLiteral("TaskAbortedTxt")));
            return false;
        }
        if (!IsLabAnalysisRootName(root.tagName())) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("FeedAnalysisTxt")) + QStringLiteral(": ") +
                                       TranslateText(QStringLiteral("FileFormatTxt")) + u' ' +
                                       LowerFirst(TranslateText(QStringLiteral("InvalidTxt"))) + QStringLiteral(". ") +
                                       TranslateText(QStringLiteral("TaskAbortedTxt")));
            return false;
        }
        const QDomElement lab = root.firstChildElement(QStringLiteral("Lab"));
        country = lab.attribute(QStringLiteral("Country"));
        labName = lab.attribute(QStringLiteral("Name"));
        labId = lab.attribute(QStringLiteral("ID"));
        dateText = lab.attribute(QStringLiteral("Date"));
        if (lab.isNull() || !IsLabCountryAccepted(country, activeCountry)) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("FeedAnalysisFileTxt")) + QStringLiteral(" \"") +
                                       country + QStringLiteral("\": ") +
                                       TranslateText(QStringLiteral("InvalidCountryOfOriginTxt")) + CR +
                                       TranslateText(QStringLiteral("ContactTxt")) + u' ' +
                                       TranslateText(QStringLiteral("LynvaleTxt")));
            return false;
        }
        const QDomElement feed = root.firstChildElement(QStringLiteral("Feed"));
        if (!feed.isNull()) {
            const auto childText = [&feed](const char* tag) {
                return feed.firstChildElement(QString::fromLatin1(tag)).text().trimmed();
            };
            hygieneText = childText("Hygiene_Text");
            feedTypeText = childText("FeedType");
            Feed.SetFeedName(childText("Customer_FeedName"));
            Feed.SetUserText(childText("Customer_TextID"));
            const QDomElement nutrients = feed.firstChildElement(QStringLiteral("Nutrients"));
            for (QDomElement n = nutrients.firstChildElement(); !n.isNull(); n = n.nextSiblingElement())
                if (!TransferNutrientValueToFeed(Feed, n, country))
                    return false;
            // Without a dry matter every value would become 0 per kg feed: ask for it.
            if (Feed.NutrientCount() > 0 && !HasDryMatterElement(nutrients)) {
                double dryMatter = 0.0;
                const bool ok = CheckDryMatterValue(QString(), QString(), dryMatter);
                Feed.SetDryMatter(dryMatter);
                if (!ok) {
                    ShowNutrientImportError(QStringLiteral("DryMatterTxt"));
                    return false;
                }
            }
        }
        Feed.SetLastUpDated(QDateTime(LabDateToDate(dateText), QTime(0, 0)));
    } catch (const ELynvaleException& e) {
        // A file that does not parse, and an analysis date that is no date.
        ShowImportFailure(FileName, e.Message());
        return false;
    }

    const QString name = Feed.FeedName();
    TFeedType feedType = hay;
    if (feedTypeText == QStringLiteral("Haylage") || feedTypeText == QStringLiteral("Silage") ||
        name.contains(QStringLiteral("Haylage")) || name.contains(QStringLiteral("Silage")))
        feedType = haylage;
    if (name.contains(QStringLiteral("Pasture")))
        feedType = pasture;
    Feed.SetFeedType(feedType);
    Feed.SetFeedUrl(QString());

    QString documentation = TranslateText(QStringLiteral("FeedAnalysisXMLDataTxt")) + CR +
                            TranslateText(QStringLiteral("CountryTxt")) + QStringLiteral(": ") + country + CR +
                            TranslateText(QStringLiteral("LaboratoryTxt")) + QStringLiteral(": ") + labName +
                            QStringLiteral(",  LabID: ") + labId + CR + TranslateText(QStringLiteral("DateTxt")) +
                            QStringLiteral(": ") + dateText + CR;
    if (!hygieneText.isEmpty())
        documentation += hygieneText + CR + CR;
    documentation += TranslateText(QStringLiteral("FeedNameTxt")) + QStringLiteral(": ") + name + CR +
                     TranslateText(QStringLiteral("FeedTypeTxt")) + QStringLiteral(": ") + FeedTypeDisplayName(feedType) +
                     CR + TranslateText(QStringLiteral("BrandTxt")) + QStringLiteral(": ") + Feed.BrandName() + CR +
                     TranslateText(QStringLiteral("DescriptionTxt")) + QStringLiteral(": ") + Feed.UserText();
    Feed.SetDocumentation(documentation);
    Feed.ExpressPerKGFeed();
    return true;
}

bool IsValidLynvaleXMLFile(const QString& FileName)
{
    QString text;
    try {
        text = ReadTextFileAutoDetect(FileName);
    } catch (const ELynvaleException&) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("CannotOpenFeedAnalysisFileTxt")) + KCRLF + KCRLF + FileName);
        return false;
    }
    for (const char* root : {"<Eurofins_FeedAnalysis>", "<OfotLab_FeedAnalysis>", "<Vidilab_FeedAnalysis>",
                             "<Dumea_FeedAnalysis>"})
        if (text.contains(QLatin1String(root)))
            return true;
    return false;
}

void CompleteAnalysedFeedFromTemplate(TFeed& Feed, const TFeed& TemplateFeed)
{
    Feed.GetTemplateValues(TemplateFeed);
    QString userText = Feed.UserText();
    if (!userText.isEmpty())
        userText += QStringLiteral(". ");
    userText += TranslateText(QStringLiteral("AnalysedFeedTxt")) + QStringLiteral(" (") +
                TranslateText(QStringLiteral("TemplatefeedUsedTxt")) + QStringLiteral(": ") + TemplateFeed.FeedName() +
                QStringLiteral("). ");
    Feed.SetUserText(userText);
}

namespace {

// Feed with values per kg feed: the feed itself, or a converted copy when the working
// collection holds its feeds per kg dry matter.
std::shared_ptr<TFeed> PerKgFeedTemplate(const std::shared_ptr<TFeed>& Feed)
{
    if (!Feed || !GFeedCollection() || !GFeedCollection()->FeedsExpressedPerKgDM())
        return Feed;
    std::shared_ptr<TFeed> copy(Feed->GetFeedCopy());
    copy->ExpressPerKGFeed();
    return copy;
}

} // namespace

std::shared_ptr<TFeed> TemplateFeedForSelection(const TFeed& Feed, TTemplateFeedSelection Selection,
                                                int SampleItemIndex, int SelectedFeedID)
{
    if (!GFeedCollection())
        return nullptr;
    switch (Selection) {
    case tsUseNoTemplate:
        return nullptr;
    case tsUserSelectedTemplate:
        return PerKgFeedTemplate(GFeedCollection()->GetFeed(SelectedFeedID));
    case tsLynvaleSelected: {
        const TFeedTemplate kind = TemplateKindForFeedSample(Feed, SampleItemIndex);
        if (kind == TemplateFeed_NotTemplate)
            return nullptr;
        return PerKgFeedTemplate(GFeedCollection()->GetTemplateFeed(kind));
    }
    }
    return nullptr;
}

bool CompleteFeedFromTemplateSelection(TFeed& Feed, TTemplateFeedSelection Selection, int SampleItemIndex,
                                       int SelectedFeedID)
{
    const std::shared_ptr<TFeed> templateFeed =
        TemplateFeedForSelection(Feed, Selection, SampleItemIndex, SelectedFeedID);
    if (!templateFeed)
        return false;
    CompleteAnalysedFeedFromTemplate(Feed, *templateFeed);
    return true;
}

std::unique_ptr<TFeed> LoadFromXMLFeedAnalysisFile(const TFeedList& FeedList, const QString& FileName)
{
    Q_UNUSED(FeedList); // a new edit feed is the same for every list
    if (!IsValidLynvaleXMLFile(FileName)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("InvalidTxt")) + u' ' +
                                   LowerFirst(TranslateText(QStringLiteral("FeedAnalysisXMLDataTxt"))) +
                                   QStringLiteral(". ") + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")) +
                                   KCRLF + TranslateText(QStringLiteral("FileNameTxt")) + QStringLiteral(": ") + KCRLF +
                                   FileName);
        return nullptr;
    }
    std::unique_ptr<TFeed> feed = TFeedList::GetInitializedNewEditFeed();
    if (!LoadFeedAnalysisFromXML(*feed, FileName))
        return nullptr;
    // The system's template for the analysis (grass-based roughage).
    CompleteFeedFromTemplateSelection(*feed, tsLynvaleSelected, 0, 0);
    feed->SetDocumentation(QString());
    return feed;
}
