// The mobile ration pages: golden pages of horses of every kind the pages tell apart,
// escaping of names and addresses, and the stable page against the stand-in server.
#include "foundation/settings/DeploymentSettings.h"
#include "common/HorseReportTestSupport.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/server/LynvaleHttp.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/mobile/uHTMLMobile.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

QString MobileFixture(const QString& Name) { return QStringLiteral("mobile/") + Name; }

// The horse report world with fixed addresses: resources on res.example.test, the
// partner's logo on partner.example.test, the horses kept in one stable with three meals.
class MobilePagesTest : public HorseReportTest {
protected:
    void SetUp() override
    {
        HorseReportTest::SetUp();
        TDeploymentSettings settings = DeploymentSettings();
        settings.ResourceBaseURL = QStringLiteral("https://res.example.test/");
        settings.ProductionBaseURL = QStringLiteral("https://server.example.test/");
        settings.PartnerLogoURL = QStringLiteral("https://partner.example.test/logo.png");
        SetDeploymentSettings(settings);
        GUserPreferences()->SetServerRootURL(QStringLiteral("https://server.example.test/"));
        GUserPreferences()->SetConsultantMobile(QStringLiteral("+44 7700 900123"));
        GUserPreferences()->SetConsultantMail(QStringLiteral("anna@example.test"));
        Stable = std::make_unique<TStable>(QStringLiteral("Home Yard"));
        Stable->MealHours = {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800")};
        Stable->NumberOfMeals = 3;
    }

    // Horse joins the stable; its ration is server ration RationID named RationName.
    THorse& Keep(std::unique_ptr<THorse> Horse, int RationID = 0, const QString& RationName = QString())
    {
        if (RationID > 0) {
            Horse->FeedList->SetServerID(RationID);
            Horse->RationDictionary()[RationID] =
                std::make_unique<TRationInfo>(QDate(2026, 3, 1), RationName, QStringLiteral("r%1").arg(RationID));
        }
        THorse& horse = *Horse;
        Stable->AddHorse(std::move(Horse));
        return horse;
    }

    std::unique_ptr<TStable> Stable;
    TRecordingNotifier Notifier;
};

TEST_F(MobilePagesTest, GoldenHorsePages)
{
    // Maintenance with energy factor 0.1, owner footer with the partner's logo, a stable button.
    THorse& mare = Keep(MakeMare(), 77, QStringLiteral("Winter ration"));
    mare.Data.UserDefMaintenanceEnergyFactor = 0.1;
    mare.MobileReportType = mbSingleHorseOwner;
    const QString maintenance =
        BuildHorseMobileHtml(mare, QStringLiteral("https://server.example.test/horse/horse/stable/static/ab12cd34/"));
    EXPECT_TRUE(maintenance.contains(QStringLiteral("<td>Body weight correction: +10% fattening</td>")));
    ExpectMatchesGolden(maintenance, MobileFixture(QStringLiteral("maintenance-horse.html")));

    // Young horse in moderate training, consultant footer with the organisation's logo.
    UserAccount().OrganisationID = 12;
    THorse& filly = Keep(MakeYoungHorse(), 78, QStringLiteral("Growing"));
    filly.Data.YoungHorseWorkIntensity = wiYoungModerateTraining;
    filly.MobileReportType = mbSingleHorseConsultant;
    GiveFeed(filly, QStringLiteral("Meadow hay"), hay, 6, {{"Energy", 1.9}}, {2, 2, 2});
    filly.NumberOfMeals = 3;
    const QString young = BuildHorseMobileHtml(filly, QString());
    EXPECT_TRUE(young.contains(QStringLiteral("1.50 * Maintenance")));
    ExpectMatchesGolden(young, MobileFixture(QStringLiteral("young-horse.html")));

    // Grazing: the pasture row has no meal cells, a meal of 0 is a blank cell; no stable
    // address gives no button row. The second meal time is no number and the third is
    // missing: both read as 00:00.
    UserAccount().OrganisationID = 0;
    auto grazer = MakeHorse(QStringLiteral("Meadow"), acMaintenance, 480);
    grazer->IsGrazing = true;
    grazer->Data.HoursOnPasture = 8;
    GiveFeed(*grazer, QStringLiteral("Summer pasture"), pasture, 20, {{"Energy", 1.2}});
    GiveFeed(*grazer, QStringLiteral("Oats"), grain, 1.5, {{"Energy", 3.0}}, {1, 0, 0.5});
    grazer->NumberOfMeals = 3;
    THorse& meadow = Keep(std::move(grazer), 79, QStringLiteral("Summer"));
    Stable->MealHours = {QStringLiteral("25200"), QStringLiteral("noon")};
    const QString grazing = BuildHorseMobileHtml(meadow, QString());
    EXPECT_FALSE(grazing.contains(QStringLiteral("<button")));
    EXPECT_TRUE(grazing.contains(QStringLiteral("<th>07:00</th><th>00:00</th><th>00:00</th>")));
    ExpectMatchesGolden(grazing, MobileFixture(QStringLiteral("grazing-horse.html")));

    // The register reaches the same pages through its page builder once it is installed.
    EXPECT_TRUE(meadow.PrepareMobileFile().isEmpty());
    InstallMobilePageBuilder();
    EXPECT_EQ(meadow.PrepareMobileFile(), grazing);
    ASSERT_NE(MobilePageBuilder(), nullptr);
    EXPECT_EQ(MobilePageBuilder()->BuildStableMobileHtml(*Stable), BuildStableMobileHtml(*Stable));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(MobilePagesTest, RowsOfTheOtherCategoriesAndTheLanguageTag)
{
    struct Case {
        std::unique_ptr<THorse> Horse;
        const char* Row;
    };
    auto trained = MakeHorse(QStringLiteral("Runner"), acTraining, 520);
    trained->Data.WorkIntensity = wiModerate;
    trained->Data.UserDefWorkFactor = 0.5;
    auto minimal = MakeHorse(QStringLiteral("Stroller"), acTraining, 520);
    minimal->Data.UserDefWorkFactor = 0.05;
    auto active = MakeHorse(QStringLiteral("Roamer"), acMaintenance, 520);
    active->Data.UserDefWorkFactor = 0.101;
    auto slimming = MakeHorse(QStringLiteral("Slim"), acMaintenance, 520);
    slimming->Data.UserDefMaintenanceEnergyFactor = -0.15;
    // Active and slimming: both said, as the horse's window says them.
    auto activeSlimming = MakeHorse(QStringLiteral("Pony"), acMaintenance, 190);
    activeSlimming->Data.UserDefWorkFactor = 0.101;
    activeSlimming->Data.UserDefMaintenanceEnergyFactor = -0.10;
    auto activeMother = MakeLactatingMare();
    activeMother->Data.UserDefWorkFactor = 0.101;
    auto stallion = MakeHorse(QStringLiteral("Sire"), acBreedingMale, 600);
    stallion->Data.BreedingPeriodStartDate = Today();
    stallion->Data.BreedingPeriodEndDate = Today().addDays(30);
    auto resting = MakeHorse(QStringLiteral("Rest"), acBreedingMale, 600);
    resting->Data.BreedingPeriodStartDate = Today().addDays(-30);
    resting->Data.BreedingPeriodEndDate = Today();
    auto pregnant = MakePregnantMare(); // mated on 22/08/2025
    pregnant->Data.GestationLength = 340;
    Case cases[] = {
        {std::move(pregnant), "<td>Pregnant</td><td>7. month, expected foaling 28/07/2026</td>"},
        {MakeLactatingMare(), "<td>2. month</td>"},
        {std::move(trained), "1.50 * Maintenance</td>"},
        {std::move(minimal), ">Minimal 1.05 * Maintenance</td>"},
        {std::move(active), "<td>Active horse, energy requirement increased by 10 %</td>"},
        {std::move(slimming), "<td>Body weight correction: -15% slimming</td>"},
        {std::move(activeSlimming),
         "<td>Active horse, energy requirement increased by 10 %<br>Body weight correction: -10% slimming</td>"},
        {std::move(activeMother), "<td>2. month<br>Active horse, energy requirement increased by 10 %</td>"},
        {std::move(stallion), "<td>Stallion in active service</td>"},
        {std::move(resting), "<td>Not in active service</td>"},
        {MakeHorse(QStringLiteral("Plain"), acMaintenance, 0), "<td>Body weight</td><td></td>"},
    };
    for (Case& c : cases) {
        const QString page = BuildHorseMobileHtml(*c.Horse, QString());
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.Row))) << c.Horse->Name().toStdString() << "\n"
                                                            << page.toStdString();
        // Without a stable or a server ration there is no ration section.
        EXPECT_FALSE(page.contains(QStringLiteral("feeding-table")));
    }

    auto horse = MakeMare();
    EXPECT_TRUE(BuildHorseMobileHtml(*horse, QString()).startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head>")));
    GLanguageOrganizer()->SetActiveCountry(47);
    EXPECT_TRUE(BuildHorseMobileHtml(*horse, QString()).startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"nb\"><head>")));
}

TEST_F(MobilePagesTest, NamesAndAddressesComeOutEscaped)
{
    const QString bad = QStringLiteral("<script>alert(\"x\")</script> & 'Bo'");
    Stable->SetName(QStringLiteral("Yard ") + bad);
    auto horse = MakeHorse(QStringLiteral("Horse ") + bad, acMaintenance, 500);
    horse->HorseOwner = QStringLiteral("Owner ") + bad;
    GiveFeed(*horse, QStringLiteral("Feed ") + bad, hay, 8, {{"Energy", 1.9}}, {4, 4});
    horse->NumberOfMeals = 2;
    horse->MobileReportType = mbStableHorseListConsultant;
    THorse& h = Keep(std::move(horse), 90, QStringLiteral("Ration ") + bad);
    GUserPreferences()->SetConsultantName(QStringLiteral("Consultant ") + bad);
    GUserPreferences()->SetConsultantMail(QStringLiteral("a@b.test") + bad);
    GUserPreferences()->SetConsultantCompanyName(QStringLiteral("Company ") + bad);
    // An address that tries to leave the JavaScript string and the attribute.
    const QString address = QStringLiteral("https://server.example.test/s/x'+alert(1)+'\"><script>/");

    const QString horsePage = BuildHorseMobileHtml(h, address);
    const QString stablePage = BuildStableMobileHtml(*Stable); // offline: no horse rows
    for (const QString& page : {horsePage, stablePage}) {
        EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
        EXPECT_FALSE(page.contains(QStringLiteral("'Bo'")));
        EXPECT_FALSE(page.contains(QStringLiteral("\"x\"")));
        EXPECT_FALSE(page.contains(QStringLiteral(" & ")));
    }
    EXPECT_TRUE(horsePage.contains(QStringLiteral(
        "<button onclick=\"location.href='https://server.example.test/s/x\\u0027+alert(1)+\\u0027\\u0022\\u003e"
        "\\u003cscript\\u003e/'\">To Yard &lt;script&gt;")));
    ExpectMatchesGolden(horsePage, MobileFixture(QStringLiteral("escaped-horse.html")));
    ExpectMatchesGolden(stablePage, MobileFixture(QStringLiteral("escaped-stable.html")));

    // Only web addresses become a button.
    EXPECT_FALSE(BuildHorseMobileHtml(h, QStringLiteral("javascript:alert(1)")).contains(QStringLiteral("<button")));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(MobilePagesTest, DeploymentSettingsOfThePages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile source(DeploymentSettingsFileName());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString base = QString::fromUtf8(source.readAll());
    base.remove(QRegularExpression(QStringLiteral("(?m)^(BootstrapCssURL|PartnerLogoURL)=.*$")));
    const auto write = [&dir, &base](const QString& Extra) {
        const QString name = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((base + QStringLiteral("\n[Pages]\n") + Extra).toUtf8());
        return name;
    };
    const TDeploymentSettings defaults = LoadDeploymentSettingsFile(write(QString()));
    EXPECT_EQ(defaults.BootstrapCssURL,
              QStringLiteral("https://cdn.jsdelivr.net/npm/bootstrap@5.3.3/dist/css/bootstrap.min.css"));
    EXPECT_TRUE(defaults.PartnerLogoURL.isEmpty());

    SetDeploymentSettingsFile(write(QStringLiteral("BootstrapCssURL=https://cdn.example.test/bs.min.css\n"
                                                   "PartnerLogoURL=https://partner.example.test/p.png\n")));
    auto horse = MakeMare();
    const QString page = BuildHorseMobileHtml(*horse, QString());
    EXPECT_TRUE(page.contains(QStringLiteral("<link href=\"https://cdn.example.test/bs.min.css\" rel=\"stylesheet\" />")));
    EXPECT_TRUE(page.contains(QStringLiteral("LNV-SCIENCE.png\" alt=\"Logo\"><img src=\"https://partner.example.test/p.png\"")));

    SetDeploymentSettingsFile(write(QStringLiteral("PartnerLogoURL=\n")));
    EXPECT_FALSE(BuildHorseMobileHtml(*horse, QString()).contains(QStringLiteral("Partner logo")));
    EXPECT_THROW(LoadDeploymentSettingsFile(write(QStringLiteral("PartnerLogoURL=javascript:alert(1)\n"))),
                 ELynvaleException);
}

// ---- the stable page against the stand-in ---------------------------------------------------

constexpr int KUser = 1001;

class MobileStablePageTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        UserAccount().UserID = KUser;
        SetServerOnline(true);
        SetHttpWaitHook([](int) {});
    }
    void TearDown() override
    {
        SetHttpWaitHook({});
        TStandInServerTest::TearDown();
    }

    TStable& NewServerStable(const QString& Name)
    {
        Stables.push_back(std::make_unique<TStable>(Name));
        TStable& stable = *Stables.back();
        EXPECT_TRUE(GServerStableCollection().ServerCreateStable(KUser, stable).Success);
        return stable;
    }
    // A horse of Stable on the server, with its ration of 20/02/2026 there when WithRation.
    static THorse& NewHorse(TStable& Stable, const QString& Name, bool WithRation = true)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->FeedList->FeedListName = Name + QStringLiteral(" ration");
        horse->FeedList->SetLastUpdated(QDateTime(QDate(2026, 2, 20), QTime(8, 0)));
        horse->FeedList->Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
        THorse& h = *horse;
        Stable.AddHorse(std::move(horse));
        EXPECT_TRUE(h.ServerCreate(Stable.ServerID()).Success);
        if (WithRation) {
            h.CreateRationOnServer();
            EXPECT_GT(h.FeedList->ServerID(), 0);
        }
        return h;
    }
    static QString Served(const QString& Url)
    {
        TServerCall get;
        get.Url = Url;
        get.Online = TServerOnlineRule::Ignore;
        const TServerOutcome page = ServerCall(get);
        return page.Ok() ? page.BodyText() : QStringLiteral("<%1>").arg(page.Status);
    }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    std::vector<std::unique_ptr<TStable>> Stables;
};

TEST_F(MobileStablePageTest, PostsEachHorsePageAndLinksToItsPublicAddress)
{
    TStable& stable = NewServerStable(QStringLiteral("Page Yard"));
    THorse& bravo = NewHorse(stable, QStringLiteral("Bravo <b>\"&'"));
    THorse& amber = NewHorse(stable, QStringLiteral("Amber"));
    THorse& dora = NewHorse(stable, QStringLiteral("Dora"), false);
    stable.AddHorse(std::make_unique<THorse>(QStringLiteral("Local"))); // never on the server: not listed
    // Amber's newer ration is the one the row names, whatever its ID.
    const int firstRation = amber.FeedList->ServerID();
    amber.FeedList->FeedListName = QStringLiteral("Spring");
    amber.FeedList->SetLastUpdated(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    ASSERT_TRUE(GServerStableCollection().ServerCreateHorseRation(KUser, amber).Success);
    const int newRation = amber.FeedList->ServerID();
    amber.FeedList->FeedListName = QStringLiteral("Old");
    amber.FeedList->SetLastUpdated(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    ASSERT_TRUE(GServerStableCollection().ServerCreateHorseRation(KUser, amber).Success);
    ASSERT_NE(firstRation, newRation);

    const QString bravoExt = bravo.ExternalServerID();
    bravo.SetExternalServerID(QString()); // fetched from the server again
    const QString stableExt = stable.ExternalServerID();
    stable.SetExternalServerID(QString());

    const QString page = BuildStableMobileHtml(stable);
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(bravo.ExternalServerID(), bravoExt);
    EXPECT_EQ(stable.ExternalServerID(), stableExt);

    const QString stableUrl = StableStaticWebURL(stableExt);
    const auto row = [](THorse& Horse, const QString& Ration) {
        return QStringLiteral("<tr><td><a href=\"%1\">%2</a></td><td>%3</td></tr>")
            .arg(HorseStaticWebURL(Horse.ExternalServerID()), HtmlEscape(Horse.Name()), HtmlEscape(Ration));
    };
    const QString rows =
        row(amber, QStringLiteral("Spring, 01/03/2026 [%1]").arg(newRation)) +
        row(bravo, bravo.Name() + QStringLiteral(" ration, 20/02/2026 [%1]").arg(bravo.FeedList->ServerID())) +
        row(dora, QStringLiteral("-"));
    EXPECT_TRUE(page.contains(QStringLiteral("<tbody>") + rows + QStringLiteral("</tbody></table></div>\r\n")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Rations for your horses - 05/03/2026")));
    EXPECT_TRUE(page.contains(QStringLiteral("Ration calculated with Lynvale")));

    // Each horse's page is served at its public address, with the button back to the stable.
    for (THorse* horse : {&amber, &bravo, &dora}) {
        const QString served = Served(HorseStaticWebURL(horse->ExternalServerID()));
        EXPECT_EQ(served, BuildHorseMobileHtml(*horse, stableUrl)) << horse->Name().toStdString();
        EXPECT_TRUE(served.contains(QStringLiteral("location.href='") + stableUrl + u'\''));
    }
    EXPECT_EQ(GetHorseMobileUrl(amber), HorseStaticWebURL(amber.ExternalServerID()));
    EXPECT_EQ(GetStableMobileUrl(stable), stableUrl);
    EXPECT_EQ(StableMobileFileName(stable), QStringLiteral("Page Yard_") + stableExt + QStringLiteral(".html"));

    // Offline a missing external ID stays missing: the address is empty.
    SetServerOnline(false);
    amber.SetExternalServerID(QString());
    stable.SetExternalServerID(QString());
    EXPECT_TRUE(GetHorseMobileUrl(amber).isEmpty());
    EXPECT_TRUE(GetStableMobileUrl(stable).isEmpty());
}

TEST_F(MobileStablePageTest, AFailedPostStopsTheRowsAndClosesTheTable)
{
    TStable& stable = NewServerStable(QStringLiteral("Fault Yard"));
    NewHorse(stable, QStringLiteral("Amber"));
    NewHorse(stable, QStringLiteral("Bravo"));
    // Every attempt of the first post answers 500.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/static/:3:status=500")));
    const QString page = BuildStableMobileHtml(stable);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("Error posting HTML report to server\r\nLynvale ") +
                                             TranslateText(QStringLiteral("TerminateTaskTxt"))});
    EXPECT_FALSE(page.contains(QStringLiteral("<a href")));
    EXPECT_TRUE(page.contains(QStringLiteral("<thead><tr><th>horses</th><th>Rations</th></tr></thead><tbody></tbody>"
                                             "</table></div>\r\n<!-- Footer --> ")))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body></html>")));
}

} // namespace
