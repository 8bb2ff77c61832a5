#include "uHorse.h"

#include "register/horse/HorseFieldsOutsideChecksum.h"
#include "foundation/text/ComRut.h"
#include "nutrition/common/FeedConst.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IOwnerContacts.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "register/breeds/uBreeds.h"
#include "register/notify/uRegisterNotifier.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "nutrition/feeds/Feed.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString TRationInfo::ReportText() const { return FName + QLatin1Char(' ') + DateToDMYSlash(FDate); }

THorse::THorse()
    : FeedList(std::make_unique<TFeedList>())
{
}

THorse::THorse(const QString& AHorseName)
    : THorse()
{
    SetName(AHorseName);
}

THorse::~THorse()
{
    IHorseWindows* windows = HorseWindows();
    if (windows && (windows->HasHorseWindow(this) || windows->HasNewHorseWindow(this)))
        windows->HorseFreed(this);
}

std::unique_ptr<THorse> THorse::CreateMaintenanceCopy(const THorse& AHorse)
{
    auto h = std::make_unique<THorse>(TranslateText(QStringLiteral("MaintenanceTxt")));
    const TBreed* breed = AHorse.GetBreed();
    h->BreedID = breed ? breed->BreedID : 0;
    h->BodyWeights.Add(DateToDelphiSerial(ClockToday()), AHorse.GetLastBW(), 0);
    h->Data.AnimalCategory = acMaintenance;
    h->Data.Sex = AHorse.Data.Sex;
    return h;
}

namespace {

// The weights, ration amounts and animal data as the file keeps them (the fields the sum
// covers): a change below the sum's whole units, 100 g to 90 g of a mineral or a work
// factor of 0.25 to 0.27, still counts.
quint32 StoredFiguresHash(const THorse& Horse)
{
    QStringList figures;
    Horse.BodyWeights.Asxml(figures, 0);
    for (int id : Horse.FeedList->FeedIDs()) {
        const TFeedInfo* info = Horse.FeedList->GetInfo(id);
        QString entry = QString::number(id) + u' ' + QString::number(info->Kilo(), 'f', 5) + u' ' +
                        QString::number(info->Price(), 'f', 5);
        for (const QString& meal : info->Meals)
            entry += u' ' + QString::number(meal.toDouble(), 'f', 5);
        figures << entry;
    }
    QStringList data;
    Horse.Data.AsXML(data, 0);
    const QStringList& outside = AnimalDataTagsOutsideChecksum();
    for (const QString& line : data)
        if (std::none_of(outside.begin(), outside.end(),
                         [&line](const QString& Tag) { return line.contains(u'<' + Tag + u'>'); }))
            figures << line;
    return static_cast<quint32>(qHash(figures.join(u'\n')));
}

} // namespace

int THorse::CheckSumNow() const
{
    quint32 sum = static_cast<quint32>(BodyWeights.CheckSum());
    sum += StoredFiguresHash(*this);
    sum += static_cast<quint32>(FeedList->CheckSumNow());
    sum += static_cast<quint32>(Data.CheckSumNow());
    sum += static_cast<quint32>(FDiaryStream.size());
    sum += static_cast<quint32>(FHorseDescriptionStream.size());
    sum += static_cast<quint32>(FHorseConditionStream.size());
    sum += static_cast<quint32>(FHorseName.length());
    sum += static_cast<quint32>(HorseOwner.length());
    return static_cast<int>(sum);
}

void THorse::ResetHorseObjectvalues(bool ClearFeedList)
{
    if (!IsAdult()) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("NotAvailableTxt")) + QStringLiteral(": (")
                                   + TranslateText(QStringLiteral("YoungHorseTxt")) + QStringLiteral(")"));
        return;
    }
    const TRegisterChangeBatch batch;
    if (ClearFeedList && FeedList->Count() > 0) {
        FeedList->Clear();
        RegisterNotifier().NotifyHorseChanged(this, THorseChange::Ration);
    }
    if (Data.AnimalCategory != acMaintenance || Data.UserDefWorkFactor != 0) {
        Data.AnimalCategory = acMaintenance;
        Data.UserDefWorkFactor = 0;
        RegisterNotifier().NotifyHorseChanged(this, THorseChange::Properties);
    }
}

QString THorse::OwnerEmail()
{
    if (!FOwnerEmail.isEmpty())
        return FOwnerEmail;
    TOwnerContact contact;
    IOwnerContacts* contacts = OwnerContacts();
    bool found = false;
    try {
        found = contacts && contacts->GetContactForMail(HorseOwner.trimmed(), contact);
    } catch (const std::exception&) {
        found = false;
    }
    if (!found) {
        FOwnerEmail.clear();
        return QString();
    }
    HorseOwner = contact.Name;
    FOwnerEmail = contact.Email.trimmed();
    return FOwnerEmail;
}

void THorse::SetOwnerEmail(const QString& Value)
{
    FOwnerEmail = Value.trimmed();
    const QString owner = HorseOwner.trimmed();
    if (!owner.isEmpty() && !FOwnerEmail.isEmpty())
        if (IOwnerContacts* contacts = OwnerContacts())
            contacts->StoreOwnerEmail(owner, FOwnerEmail);
}

TBreed* THorse::GetBreed() const
{
    if (BreedID < 0)
        return GUserBreeds() ? GUserBreeds()->GetBreed(BreedID) : nullptr;
    if (BreedID > 0)
        return GStandardBreeds() ? GStandardBreeds()->GetBreed(BreedID) : nullptr;
    return nullptr;
}

QString THorse::DisplayBreedName(int Country) const
{
    const TBreed* breed = GetBreed();
    return breed ? breed->DisplayName(Country) : QString();
}

double THorse::MotherAdultWeight() const { return BreedAdultWeightForSex(GetBreed(), seFemale); }

TBloodType THorse::BloodType() const
{
    const TBreed* breed = GetBreed();
    return breed ? breed->BloodType : btColdBlood;
}

// A gelding takes the mare's weight of its breed: a theoretical weight is never 0 kg.
double THorse::HorseBreedAdultBodyWeight() const { return BreedAdultWeight(); }

QString THorse::HorseBreedAdultBodyWeightText() const
{
    return FloatToTextNoExponent(HorseBreedAdultBodyWeight(), 4, 0);
}

double THorse::BreedAdultWeight() const { return BreedAdultWeightForSex(GetBreed(), Data.Sex); }

double THorse::GetIntake(const QString& Nutrient) const { return FeedList->TotalAmountOfNutrientGiven(Nutrient); }

std::shared_ptr<TFeed> THorse::GetFirstPastureFeed(int* FeedID) const
{
    if (FeedID)
        *FeedID = 0;
    for (int id : FeedList->FeedIDs())
        if (std::shared_ptr<TFeed> feed = FeedList->GetFeed(id); feed && feed->FeedType() == pasture) {
            if (FeedID)
                *FeedID = id;
            return feed;
        }
    return nullptr;
}

QString THorse::GetFirstFreeRationName(const QString& AName) const
{
    QString base = StripTrailingDigits(AName);
    if (base.isEmpty())
        base = TranslateText(QStringLiteral("RationTxt"));
    for (int i = 1;; ++i)
        if (!RationNameDuplicated(base + QString::number(i)))
            return base + QString::number(i);
}

bool THorse::RationNameDuplicated(const QString& AName) const
{
    for (const auto& [id, info] : FRationDictionary)
        if (info && info->FName.compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int THorse::HullIndex() const
{
    if (Data.BodyConditionFactor == 1.05)
        return 0;
    if (Data.BodyConditionFactor == 0.95)
        return 2;
    return 1;
}

QString THorse::ActiveImageFileName() const
{
    switch (Data.HorseImageSource) {
    case hiCaveHorse:
        return DefaultHorsePicture(TPreferences::BreedImagesFolder());
    case hiBreedHorse: {
        const TBreed* breed = GetBreed();
        return breed ? FindFileIgnoringCase(TPreferences::BreedImagesFolder(), breed->ImageFileName()) : QString();
    }
    case hiUserHorse: {
        const QString name = Data.ImageFileName;
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
            || name.contains(QStringLiteral("..")))
            return QString();
        const QString path = TPreferences::UserDataImageFolder() + name;
        return QFileInfo(path).isFile() ? path : QString();
    }
    }
    return QString();
}

void THorse::ClearServerIDs()
{
    FServerID = 0;
    FeedList->SetServerID(0);
    FeedList->SetExternalServerID(QString());
}

void THorse::SetMobileReportType(TMobileUserReportChoice UserChoice)
{
    const TUserPreferences* prefs = GUserPreferences();
    const bool hasOrganisation = !UserAccount().OrganisationName.isEmpty()
                                 || (prefs && !prefs->ConsultantCompanyName().isEmpty());
    const bool consultant = hasOrganisation && prefs && !prefs->ConsultantName().isEmpty();
    if (UserChoice == muSingleHorseReport)
        MobileReportType = consultant ? mbSingleHorseConsultant : mbSingleHorseOwner;
    else
        MobileReportType = consultant ? mbStableHorseListConsultant : mbStableHorseListOwner;
}

bool THorse::HasMealInformation() const
{
    for (int id : FeedList->FeedIDs())
        if (const TFeedInfo* info = FeedList->GetInfo(id))
            for (double slot : info->TempMealAllocations)
                if (slot > 0)
                    return true;
    return false;
}

void THorse::SetStartRoughageDMIntake()
{
    if (IsGrazing)
        return;
    if (FeedList->GetFeedCount(RoughageFeedClass) != 1 || FeedList->TotalKiloDMFromFeedClass(RoughageFeedClass) != 0)
        return;
    const int id = FeedList->GetFirstRoughageFeedID();
    TFeedInfo* info = FeedList->GetInfo(id);
    const std::shared_ptr<TFeed> feed = FeedList->GetFeed(id);
    if (!info || !feed || !(feed->DryMatter() > 0))
        return; // no dry matter: nothing to base an amount on
    const double kilo = RoundUpToGramStep(GetLastBW() * 1.5 / feed->DryMatter(), 250);
    if (info->Kilo() == kilo)
        return;
    info->SetKilo(kilo);
    RegisterNotifier().NotifyHorseChanged(this, THorseChange::Ration);
}

bool THorse::IsFed() const { return FeedList->Count() > 0; }

bool THorse::IsActiveHorse() const
{
    // Asking changes nothing: FreeToRoam is set with the mark by the commands that set it.
    const double f = Data.UserDefWorkFactor;
    return f > 0.1009 && f < 0.102;
}

bool THorse::IsTrained() const
{
    if (IsActiveHorse())
        return false;
    return Data.UserDefWorkFactor > 0 && Data.UserDefWorkFactor < 2.5;
}

bool THorse::IsPregnant() const
{
    return Data.AnimalCategory == acPregnant && Data.MatingDate.isValid()
           && !IsImplausibleRecentDate(Data.MatingDate.startOfDay());
}

bool THorse::IsOnPasture() const
{
    return Data.HoursOnPasture >= 1 && Data.HoursOnPasture <= 24
           && (FeedList->HasPastureFeed() || Data.UserDefPastureQualityFactor != 0);
}

QString THorse::TestReport() const
{
    QStringList sl{QStringLiteral("TESTREPORT ") + FHorseName, QStringLiteral("HorseOwner = ") + HorseOwner,
                   QStringLiteral("FeedList = ") + QString::number(FeedList->Count())};
    sl << BodyWeights.TestReport();
    Data.TestReport(sl);
    return sl.join(QStringLiteral("\r\n"));
}

void THorse::TestReport(QStringList& sl)
{
    sl << QStringLiteral("TESTREPORT ") + FHorseName << QStringLiteral("HorseOwner = ") + HorseOwner;
    sl << QStringLiteral("Utegang (IsActiveHorse) = ") + BoolToText(IsActiveHorse());
    ::TestReport(*FeedList, sl);
    BodyWeights.TestReport(sl);
    Data.TestReport(sl);
}

QString FindFileIgnoringCase(const QString& Folder, const QString& Name)
{
    if (Name.isEmpty() || Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\'))
        || Name.contains(QStringLiteral("..")))
        return QString();
    const QDir dir(Folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(Name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}
