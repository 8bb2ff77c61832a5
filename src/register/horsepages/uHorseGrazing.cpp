#include "uHorseGrazing.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"

#include <algorithm>
#include <cmath>

namespace {

// What of the horse the grazing controls change: the flag, hours and quality and the ration.
struct TGrazingPrint {
    bool Grazing;
    int Hours;
    double Quality;
    QList<int> Feeds;
    QList<double> Kilos;
    bool operator==(const TGrazingPrint&) const = default;
};

TGrazingPrint GrazingPrint(const THorse& Horse)
{
    TGrazingPrint p{Horse.IsGrazing, Horse.Data.HoursOnPasture, Horse.Data.UserDefPastureQualityFactor,
                    Horse.FeedList->FeedIDs(), {}};
    for (int id : p.Feeds)
        p.Kilos << Horse.FeedList->GetKilo(id);
    return p;
}

// Runs Change and tells the views what of the horse changed.
template <typename F>
void ChangeGrazing(THorse& Horse, F&& Change)
{
    const TGrazingPrint before = GrazingPrint(Horse);
    Change();
    const TGrazingPrint after = GrazingPrint(Horse);
    if (after == before)
        return;
    THorseChanges what = THorseChange::Ration;
    if (after.Grazing != before.Grazing)
        what |= THorseChange::Properties;
    RegisterNotifier().NotifyHorseChanged(&Horse, what);
}

// Cut, not rounded, to one decimal (a rounding rest just below a tenth counts as it).
double CutToOneDecimal(double Value) { return std::trunc(Value * 10 + 1e-7) / 10; }

} // namespace

QStringList GrazingHoursItems()
{
    QStringList items;
    for (int h = 24; h >= 1; --h)
        items << QString::number(h).rightJustified(2, u' ');
    return items;
}

int GrazingHoursItemIndex(const QString& HoursText)
{
    const int i = GrazingHoursItems().indexOf(HoursText);
    return i < 0 || i > 23 ? 0 : i;
}

int GrazingHoursItemIndex(int Hours) { return GrazingHoursItemIndex(QString::number(Hours).rightJustified(2, u' ')); }

int GrazingHoursOfItem(const QString& ItemText)
{
    bool ok = false;
    const int h = ItemText.trimmed().toInt(&ok);
    return ok ? h : 0;
}

int PastureQualityItem(double Factor)
{
    switch (PastureQualityFromFactor(Factor)) {
    case pqPlenty:
        return 0;
    case pqLittle:
        return 2;
    default:
        return 1;
    }
}

double PastureQualityItemFactor(int Item)
{
    return PastureQualityFactor(Item == 0 ? pqPlenty : Item == 2 ? pqLittle : pqAverage);
}

QString PastureMissingText()
{
    return TranslateText(QStringLiteral("PastureTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt")) +
           u'\n' + TranslateText(QStringLiteral("SelectTxt")) + u' ' + TranslateNoun(QStringLiteral("PastureTxt")) +
           u' ' + TranslateTextLowerFirst(QStringLiteral("NowTxt"));
}

QString ShowPastureIntake(THorse& Horse)
{
    if (!Horse.IsGrazing)
        return QString();
    int id = 0;
    const std::shared_ptr<TFeed> feed = Horse.GetFirstPastureFeed(&id);
    TFeedInfo* entry = id ? Horse.FeedList->GetInfo(id) : nullptr;
    if (!feed || !entry || !(feed->DryMatter() > 0))
        return QString();
    const double dm = Horse.PastureDMIntake();
    const double fresh = dm * 100 / feed->DryMatter();
    entry->SetKilo(fresh);
    return feed->FeedName() + QStringLiteral(": ") + QString::number(fresh, 'f', 1).rightJustified(5, u' ') +
           QStringLiteral(" kg (") + TranslateText(QStringLiteral("DryMatterTxt")) + u':' +
           QString::number(dm, 'f', 2) + QStringLiteral(" kg)");
}

double AdjustedPastureAmount(double MaxDM, double TargetDM, double PastureKilo, double DryMatterPercent,
                             double RoughageDM, double ConcentrateDM)
{
    if (!(DryMatterPercent > 0))
        return PastureKilo;
    const double pastureDM = PastureKilo * DryMatterPercent / 100;
    const double rest = MaxDM - RoughageDM - 0.7 * ConcentrateDM;
    double amount = PastureKilo;
    if (pastureDM > rest)
        amount = CutToOneDecimal(rest * 100 / DryMatterPercent);
    else if (pastureDM < TargetDM && rest > TargetDM)
        amount = CutToOneDecimal(TargetDM * 100 / DryMatterPercent);
    return std::max(0.0, amount);
}

TPastureAdjustment JusterBeiteInntak(THorse& Horse)
{
    if (!Horse.IsGrazing)
        return TPastureAdjustment::NotGrazing;
    int id = 0;
    Horse.GetFirstPastureFeed(&id);
    if (id == 0)
        return TPastureAdjustment::PastureMissing;
    TFeedList& ration = *Horse.FeedList;
    ration.ClearFeedSelections();
    ration.SelectFeed(id);
    double roughage = 0;
    double concentrate = 0;
    for (int other : ration.FeedIDs()) {
        const TFeedInfo* entry = ration.GetInfo(other);
        const std::shared_ptr<TFeed> feed = ration.GetFeed(other);
        if (!entry || !feed || entry->Selected())
            continue;
        const double dm = entry->Kilo() * feed->DryMatter() / 100;
        if (RoughageFeedClass.Contains(feed->FeedType()))
            roughage += dm;
        else if (ConcentrateFeedClass.Contains(feed->FeedType()))
            concentrate += dm;
    }
    TFeedInfo* pastureEntry = ration.GetInfo(id);
    const double dryMatter = ration.GetFeed(id)->DryMatter();
    if (!(dryMatter > 0))
        return TPastureAdjustment::Adjusted; // nothing to divide by: the amount stays
    pastureEntry->SetKilo(AdjustedPastureAmount(Horse.MaxDMIntake(), Horse.PastureDMIntake(), pastureEntry->Kilo(),
                                                dryMatter, roughage, concentrate));
    return TPastureAdjustment::Adjusted;
}

void ResetGrazingValues(THorse& Horse)
{
    Horse.Data.HoursOnPasture = 0;
    Horse.Data.UserDefPastureQualityFactor = 1.0;
}

void StartGrazing(THorse& Horse)
{
    ChangeGrazing(Horse, [&Horse] {
        Horse.IsGrazing = true;
        if (Horse.FeedList->HasPastureFeed() && Horse.Data.HoursOnPasture == 0)
            Horse.Data.HoursOnPasture = 6;
    });
}

void QuitGrazing(THorse& Horse, bool KeepFeeds)
{
    ChangeGrazing(Horse, [&Horse, KeepFeeds] {
        if (KeepFeeds)
            Horse.FeedList->ClearKilos();
        else
            Horse.FeedList->Clear();
        Horse.IsGrazing = false;
        ResetGrazingValues(Horse);
    });
}

void ResetGrazing(THorse& Horse)
{
    ChangeGrazing(Horse, [&Horse] { ResetGrazingValues(Horse); });
}

QString SetPastureHours(THorse& Horse, int Hours)
{
    QString line;
    ChangeGrazing(Horse, [&] {
        Horse.Data.HoursOnPasture = Hours;
        line = ShowPastureIntake(Horse);
    });
    return line;
}

QString SetPastureQuality(THorse& Horse, double Factor)
{
    QString line;
    ChangeGrazing(Horse, [&] {
        Horse.Data.UserDefPastureQualityFactor = Factor;
        line = ShowPastureIntake(Horse);
    });
    return line;
}

QString TakePastureIntake(THorse& Horse)
{
    QString line;
    ChangeGrazing(Horse, [&] { line = ShowPastureIntake(Horse); });
    return line;
}
