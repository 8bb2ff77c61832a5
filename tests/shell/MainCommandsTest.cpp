// The main window's commands without a window: caption and composite texts, the command
// state rule and the count throttle, the language change over the tree, the maintenance
// entries and access word, the energy-protein country, the mail menu, save-all over the
// window seams, and the feed and translation reloads against the stand-in server.
#include "shell/commands/uControlState.h"
#include "shell/commands/uFeedUpdate.h"
#include "shell/commands/uLanguageChange.h"
#include "shell/commands/uMainCaptions.h"
#include "shell/commands/uMainCommands.h"

#include "EnglishTexts.h"
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "output/mail/EMailUI.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feeds/uFeedStartup.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "shell/tree/uMainTree.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Offline, the caption is the no-connection text whatever the selector is. Online, selector 0
// gives name and version only, and selector 1 appends the server address after two spaces.
TEST(MainCaptions, TheWindowCaptionFollowsTheOnlineStateAndTheServer)
{
    UseEnglishTexts();
    const struct {
        bool Online;
        int Selector;
        const char* Caption;
    } cases[] = {
        {false, 0, "Lynvale 3.50. No internet connection is available"},
        {false, 1, "Lynvale 3.50. No internet connection is available"},
        {true, 0, "Lynvale 3.50"},
        {true, 1, "Lynvale 3.50.  Feed server = http://dev.example.test/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindowCaption(c.Online, c.Selector, QStringLiteral("http://dev.example.test/")),
                  QString::fromUtf8(c.Caption))
            << c.Online << ' ' << c.Selector;
}

TEST(MainCaptions, CompositeTextsJoinTheirKeys)
{
    UseEnglishTexts();
    EXPECT_EQ(CompanyDefinitionCaption(), QStringLiteral("Company / Organisation"));
    // The key texts are joined with CRLF between the label and the version.
    EXPECT_EQ(LynvaleVersionCaption(), QStringLiteral("Program version:\r\n3.50 build 07"));
    // The hint holds the total followed by a comma, and ends with the new count.
    EXPECT_TRUE(WebHorseHint(5, 2).endsWith(QStringLiteral(" 2")));
    EXPECT_TRUE(WebHorseHint(5, 2).contains(QStringLiteral(" 5, ")));
    // Every control of the table has a key, and no control sets the same part twice.
    QSet<QString> seen;
    // The uniqueness key is control plus part number, so one control may appear in several rows as
    // long as each sets a different part.
    for (const TMainCaptionKey& row : MainCaptionKeys()) {
        EXPECT_TRUE(row.Key.endsWith(QStringLiteral("Txt"))) << row.Control.toStdString();
        const QString id = row.Control + u'/' + QString::number(int(row.Part));
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
    }
}

// ---- the command state ---------------------------------------------------------------------

TEST(ControlState, TheSelectionDecidesTheCommands)
{
    using O = std::optional<bool>;
    // Each case starts with one stable and lets its lambda set the rest. Only the cases that clear
    // StableCount have none.
    const auto input = [](auto Set) {
        TControlStateInput in;
        in.StableCount = 1;
        Set(in);
        return in;
    };
    // O() means the state leaves that control unset. A guaranty list disables all four commands,
    // another list allows only a new feed, and a stable or its list allows delete, new horse and
    // new feed. Only a stable that is not normal also enables reset. Without a selection, new
    // horse is disabled only when no stable exists.
    const struct {
        const char* Name;
        TControlStateInput Input;
        O DeleteStable, NewHorse, NewFeed, Reset;
    } cases[] = {
        {"guaranty list", input([](auto& i) { i.HasSelection = i.SelectedIsFeedList = i.SelectedIsGuarantyFeedList = true; }),
         false, false, false, false},
        {"other list", input([](auto& i) { i.HasSelection = i.SelectedIsFeedList = true; }), false, false, true, false},
        {"stable", input([](auto& i) { i.HasSelection = i.SelectedIsStable = true; }), true, true, true, false},
        {"stable list",
         input([](auto& i) { i.HasSelection = i.SelectedIsStableFeedList = i.SelectedIsFeedList = true; }), true, true,
         true, false},
        {"web stable",
         input([](auto& i) {
             i.HasSelection = i.SelectedIsStable = true;
             i.SelectedStableIsNormal = false;
         }),
         true, true, true, true},
        {"no selection, no stable", input([](auto& i) { i.StableCount = 0; }), false, false, O(), O()},
        {"no selection, stables", input([](auto&) {}), false, O(), O(), O()},
    };
    for (const auto& c : cases) {
        const TControlState s = ControlStateFor(c.Input);
        // New stable is expected to be enabled in every case.
        EXPECT_TRUE(s.NewStableEnabled) << c.Name;
        EXPECT_EQ(s.DeleteStableEnabled, c.DeleteStable) << c.Name;
        EXPECT_EQ(s.NewHorseEnabled, c.NewHorse) << c.Name;
        EXPECT_EQ(s.NewFeedEnabled, c.NewFeed) << c.Name;
        EXPECT_EQ(s.ResetObjectEnabled, c.Reset) << c.Name;
    }
}

TEST(ControlState, TheWebHorseButtonAndTheRecoverEntry)
{
    UseEnglishTexts();
    TControlStateInput in;
    in.Online = true;
    in.WebHorseTotal = 5;
    in.WebHorseNew = 2;
    TControlState s = ControlStateFor(in);
    // A nonzero new count gives image 88 and zero gives 87. The hint ends with the lower-first
    // translated word and the new count.
    EXPECT_EQ(s.WebHorseImage, 88);
    ASSERT_TRUE(s.WebHorseHint);
    EXPECT_TRUE(s.WebHorseHint->endsWith(TranslateTextLowerFirst(QStringLiteral("New_nTxt")) + QStringLiteral(" 2")));
    in.WebHorseNew = 0;
    EXPECT_EQ(ControlStateFor(in).WebHorseImage, 87);

    // The recover entry: an empty tree with backups shows it, online and offline alike.
    for (const bool online : {true, false}) {
        // Recover shows only with zero horses and at least one backup file. The online flag makes
        // no difference.
        TControlStateInput r;
        r.Online = online;
        r.AutomaticBackupFileCount = 3;
        EXPECT_TRUE(ControlStateFor(r).RecoverVisible) << online;
        r.HorseCount = 1;
        EXPECT_FALSE(ControlStateFor(r).RecoverVisible) << online;
        r.HorseCount = 0;
        r.AutomaticBackupFileCount = 0;
        EXPECT_FALSE(ControlStateFor(r).RecoverVisible) << online;
    }
    // Offline the button is left as it is.
    EXPECT_FALSE(ControlStateFor(TControlStateInput()).WebHorseHint);
}

// The clock is fixed so the interval can be stepped exactly. The callback hands out a rising new
// count, so a repeated value proves the cached counts were reused.
TEST(ControlState, TheCountsAreAskedAtMostOnceAMinute)
{
    const QDateTime start(QDate(2026, 3, 5), QTime(10, 0));
    SetFixedClock(start);
    int answer = 1;
    TWebHorseCountThrottle throttle([&answer](int& Total, int& New) {
        Total = 5;
        New = answer++;
    });
    int total = 0;
    int fresh = 0;
    throttle.Counts(total, fresh);
    SetFixedClock(start.addSecs(59));
    // At 59 seconds the cached counts are returned and no request is made.
    throttle.Counts(total, fresh);
    EXPECT_EQ(throttle.Requests(), 1);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(fresh, 1);
    // At exactly 60 seconds a new request is made, so the limit includes its boundary.
    SetFixedClock(start.addSecs(60));
    throttle.Counts(total, fresh);
    EXPECT_EQ(throttle.Requests(), 2);
    EXPECT_EQ(fresh, 2);
    // The real clock is restored so later tests do not run at the fixed time.
    ResetClock();
}

// ---- the tree: language, maintenance, feed lists --------------------------------------------

class MainTreeCommandsTest : public ::testing::Test {
protected:
    // The fixture builds a fresh collection with guaranty feeds 1 and 2, public feed 10 and own
    // feed -5. The feeds folder must exist before the tree's feed-list nodes are built; the
    // guaranty list count of 2 used below comes from these feeds.
    void SetUp() override
    {
        UseEnglishTexts();
        SetStartCountry(44);
        UserAccount().UserID = 1001;
        GFeedCollection() = std::make_shared<TFeedCollection>();
        const std::pair<int, TFeedSource> feeds[] = {{1, guaranty}, {2, guaranty}, {10, publicsource}, {-5, ownersource}};
        for (const auto& [id, source] : feeds)
            GFeedCollection()->SetFeedProperties(
                id, std::make_shared<TFeedProperties>(id, 1, QStringLiteral("Feed %1").arg(id), hay, source, QDateTime()));
        QDir().mkpath(TPreferences::FeedsFolder());
        Tree.InitializeFeedListNodes();
    }
    // The global collection is cleared so the next test starts without this one's feeds.
    void TearDown() override { ResetFeedCollections(); }

    TStable* AddStable(const QString& Name)
    {
        // A raw pointer is handed to the tree. The test keeps using it afterwards.
        auto* stable = new TStable(Name);
        Tree.AddStableToRunningLynvale(stable);
        return stable;
    }
    QList<TStable*> Stables() const
    {
        QList<TStable*> list;
        Tree.MakestableCollectionFromTVAll(list);
        return list;
    }

    // Members are destroyed in reverse order, so the tree goes before the temporary data root it
    // writes into.
    TTempDataRoot Root;
    TMainTreeServices Tree;
};

// Only country 47 gets these two translations. Applying 47 must rename the user list node and each
// stable's list node as "<FeedListTxt>_<stable>". Each list's FeedListName is kept equal to its
// node text. Applying 44 afterwards must restore the English names.
TEST_F(MainTreeCommandsTest, Language47RenamesTheUserFeedListAndEveryStableListNode)
{
    AddStable(QStringLiteral("Nordgard"));
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("FeedListTxt"), QStringLiteral("Fôrliste"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("MyFeedsTxt"), QStringLiteral("Mine fôr"), 47);
    ApplyLanguageCountry(47, Tree);
    EXPECT_EQ(GLanguageOrganizer()->ActiveCountry(), 47);
    TTreeNode* mine = Tree.FindMyFeedsFeedListNode();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Text, QStringLiteral("Mine fôr"));
    EXPECT_EQ(mine->FeedList->FeedListName, mine->Text);
    TTreeNode* stableNode = Tree.FindStableNode(QStringLiteral("Nordgard"));
    ASSERT_TRUE(stableNode && stableNode->ChildCount() > 0);
    EXPECT_EQ(stableNode->Child(0)->Text, QStringLiteral("Fôrliste_Nordgard"));
    // The list carries the node's name, so feed boxes and window titles read as the tree.
    EXPECT_EQ(stableNode->Stable->StableFeedList().FeedListName, QStringLiteral("Fôrliste_Nordgard"));
    EXPECT_EQ(stableNode->Child(0)->FeedList->FeedListName, stableNode->Child(0)->Text);
    // The short date format follows the country: dots for 47, slashes for 44.
    EXPECT_EQ(QDate(2026, 12, 15).toString(GFormatSettings().ShortDateFormat), QStringLiteral("15.12.2026"));

    ApplyLanguageCountry(44, Tree);
    EXPECT_EQ(stableNode->Child(0)->Text, QStringLiteral("Feed list_Nordgard"));
    EXPECT_EQ(stableNode->Stable->StableFeedList().FeedListName, QStringLiteral("Feed list_Nordgard"));
    EXPECT_EQ(QDate(2026, 12, 15).toString(GFormatSettings().ShortDateFormat), QStringLiteral("15/12/2026"));
}

// Qt's own dialogs (print, page set-up, standard buttons) speak the language in use: its
// translations come from the Debian package qt6-translations-l10n (tools/setup-deps.sh).
// Qt has no Bokmål of its own, so Norwegian takes Qt's Nynorsk.
TEST(QtOwnTexts, FollowTheLanguageAndGoBackToEnglish)
{
    const QLocale norwegian = LocaleOfLanguage(47);
    // Norwegian yields three candidate names in this order, English none and German one.
    // InstallQtTranslation returns the name it actually loaded, so "nn" is the first candidate
    // that was found.
    EXPECT_EQ(QtTranslationNames(norwegian),
              (QStringList{QStringLiteral("nb"), QStringLiteral("no"), QStringLiteral("nn")}));
    EXPECT_TRUE(QtTranslationNames(LocaleOfLanguage(44)).isEmpty());
    EXPECT_EQ(QtTranslationNames(LocaleOfLanguage(49)), QStringList{QStringLiteral("de")});

    ASSERT_EQ(InstallQtTranslation(norwegian), QStringLiteral("nn"))
        << "Qt's translations are missing: install qt6-translations-l10n (tools/setup-deps.sh)";
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Skriv ut"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Avbryt"));
    EXPECT_EQ(InstallQtTranslation(LocaleOfLanguage(49)), QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Drucken"));
    // Installing English returns empty and removes the German translation, so translate gives back
    // the source text.
    EXPECT_EQ(InstallQtTranslation(LocaleOfLanguage(44)), QString());
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    // A folder without Qt's files leaves Qt's English.
    EXPECT_EQ(InstallQtTranslation(norwegian, QStringLiteral("/nonexistent")), QString());
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

TEST_F(MainTreeCommandsTest, MaintenanceWalksTheStablesOwnListsOnly)
{
    // With no stables, the count in the message is 0.
    EXPECT_EQ(DeleteAllStableFeeds(Stables()), QStringLiteral("0 Stable feedlists cleared"));

    TStable* stable = AddStable(QStringLiteral("Nordgard"));
    TFeedList& own = stable->StableFeedList();
    own.Add(10, std::make_unique<TFeedInfo>(1.0, 7.0));
    ASSERT_GT(own.Count(), 0);
    // A top-level list that carries the stable list's name keeps its feeds.
    auto same = std::make_unique<TFeedList>(own.FeedListName);
    same->Add(10, std::make_unique<TFeedInfo>(1.0, 2.0));
    TFeedList* top = Tree.AddGlobalFeedlist(std::move(same));
    // Only the stable's own list is cleared, not the top-level list with the same name. The
    // clearing goes by stable, not by list name.
    EXPECT_EQ(DeleteAllStableFeeds(Stables()), QStringLiteral("1 Stable feedlists cleared"));
    EXPECT_EQ(own.Count(), 0);
    EXPECT_EQ(top->Count(), 1);

    // The guaranty feeds twice: no duplicate, the guaranty price.
    TFeedList* guaranty = Tree.GetGuarantyFeedList();
    ASSERT_TRUE(guaranty && guaranty->Count() == 2);
    // The own list was emptied above, so it holds just feed 1 at 99. Adding the guaranty feeds (1
    // and 2) twice must leave two ids with feed 1 at the guaranty price of 4.5, and clear the
    // guaranty list's selection. A null list yields the task-aborted text.
    own.Add(1, std::make_unique<TFeedInfo>(1.0, 99.0));
    guaranty->GetInfo(1)->SetPrice(4.5);
    AddGuarantyFeedsToStables(guaranty, Stables());
    const QString message = AddGuarantyFeedsToStables(guaranty, Stables());
    EXPECT_TRUE(message.startsWith(QStringLiteral("1 "))) << message.toStdString();
    EXPECT_EQ(own.FeedIDs().size(), 2);
    EXPECT_DOUBLE_EQ(own.GetInfo(1)->Price(), 4.5);
    EXPECT_EQ(guaranty->SelectedCount(), 0);
    EXPECT_TRUE(AddGuarantyFeedsToStables(nullptr, Stables()).contains(TranslateText(QStringLiteral("TaskAbortedTxt"))));
}

TEST_F(MainTreeCommandsTest, TheUserFeedListFollowsTheWorkingCollection)
{
    TFeedList* mine = Tree.GetMyFeedsFeedlist();
    ASSERT_TRUE(mine);
    // Own feed -6 joins the collection. The update must bring the user list to two ids including
    // -6.
    GFeedCollection()->SetFeedProperties(
        -6, std::make_shared<TFeedProperties>(-6, 1, QStringLiteral("Mine 6"), hay, ownersource, QDateTime()));
    UpdateMyFeeds_FeedListFromFeedCollection(Tree);
    EXPECT_EQ(mine->FeedIDs().size(), 2);
    EXPECT_TRUE(mine->HasFeedID(-6));
}

// Setting ChecksumStart to -1 marks Bris as changed. Winter and the quick list are changed by
// adding feed 10 after their checksums were taken. After saving, every checksum matches again, yet
// only Winter gets a file. Every window's controls are read back, both horse windows and both list
// windows.
TEST_F(MainTreeCommandsTest, SaveAllWritesOnlyTheListsOfTheirOwnAndClosesEveryWindow)
{
    TRecordingHorseStableWindows objects;
    TRecordingFeedListWindows lists;
    TStable* stable = AddStable(QStringLiteral("Nordgard"));
    auto first = std::make_unique<THorse>(QStringLiteral("Bris"));
    auto second = std::make_unique<THorse>(QStringLiteral("Tora"));
    THorse* bris = first.get();
    THorse* tora = second.get();
    stable->AddHorse(std::move(first));
    stable->AddHorse(std::move(second));
    objects.OpenHorseWindow(bris);
    objects.OpenHorseWindow(tora);
    bris->ChecksumStart = -1;

    auto topLevel = std::make_unique<TFeedList>(QStringLiteral("Winter"));
    topLevel->StartChecksum = topLevel->CheckSumNow();
    TFeedList* winter = Tree.AddGlobalFeedlist(std::move(topLevel));
    winter->Add(10, std::make_unique<TFeedInfo>(1.0, 2.0));
    TFeedList quick(QStringLiteral("Quick one"));
    quick.IsQuickFeedList = true;
    quick.StartChecksum = quick.CheckSumNow();
    quick.Add(10, std::make_unique<TFeedInfo>(1.0, 2.0));
    QObject* winterWindow = lists.ShowFeedListWindow(winter);
    QObject* quickWindow = lists.ShowFeedListWindow(&quick);

    // The windows are listed in a mixed order, and the closer must receive them in exactly this
    // order.
    const QList<QObject*> windows = {quickWindow, winterWindow, objects.HorseWindowOf(tora), objects.HorseWindowOf(bris)};
    QList<QObject*> closed;
    EXPECT_TRUE(SaveOpenWindowsData(windows, [&closed](QObject* w) {
        closed << w;
        return true;
    }));
    EXPECT_EQ(closed, windows);
    EXPECT_TRUE(QFileInfo::exists(FeedListFileName(*winter)));
    EXPECT_FALSE(QFileInfo::exists(FeedListFileName(quick)));
    EXPECT_EQ(winter->StartChecksum, winter->CheckSumNow());
    EXPECT_EQ(quick.StartChecksum, quick.CheckSumNow());
    EXPECT_EQ(bris->ChecksumStart, bris->CheckSumNow());
    EXPECT_EQ(objects.Calls.count(QStringLiteral("ControlsToObject")), 2);
    EXPECT_EQ(lists.Calls.count(QStringLiteral("ControlsToFeed")), 2);

    // A window that stays open is reported.
    EXPECT_FALSE(SaveOpenWindowsData({winterWindow}, [](QObject*) { return false; }));
}

// ---- access word, energy-protein country, mail menu, slots ----------------------------------

TEST(MaintenanceAccess, TheWordInAnyLetterCaseOpensAndAMalformedSettingNever)
{
    // The word is matched without letter case, and empty input is refused. Once the stored word is
    // cleared, even empty input is refused, so an empty setting never grants access. The settings
    // are reset at the end for later tests.
    TDeploymentSettings settings = LoadDeploymentSettingsFile(QStringLiteral(LYNVALE_DEPLOYMENT_SETTINGS_FILE));
    EXPECT_EQ(settings.MaintenanceAccessWord, QStringLiteral("HAYBALES"));
    settings.MaintenanceAccessWord = QStringLiteral("HAYBALES");
    SetDeploymentSettings(settings);
    EXPECT_TRUE(MaintenanceAccessGranted(QStringLiteral("haybales")));
    EXPECT_TRUE(MaintenanceAccessGranted(QStringLiteral("HayBales")));
    EXPECT_FALSE(MaintenanceAccessGranted(QStringLiteral("Password")));
    EXPECT_FALSE(MaintenanceAccessGranted(QString()));
    settings.MaintenanceAccessWord.clear();
    SetDeploymentSettings(settings);
    EXPECT_FALSE(MaintenanceAccessGranted(QString()));
    ResetDeploymentSettings();
}

TEST(MaintenanceAccess, TheSettingsFileKeepsOnlyAWellFormedWord)
{
    TTempDataRoot root;
    const QByteArray base = ReadFileBytes(QStringLiteral(LYNVALE_DEPLOYMENT_SETTINGS_FILE));
    ASSERT_FALSE(base.isEmpty());
    const struct {
        const char* Line;
        const char* Word;
    } cases[] = {{"MaintenanceAccessWord=HAYBALES", "HAYBALES"},
                 {"MaintenanceAccessWord=haybales", ""},
                 {"MaintenanceAccessWord=HAYBALE1", ""},
                 {"MaintenanceAccessWord=HAYBALESS", ""}};
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(base);
        // The multiline pattern removes any existing word line before the case's own line is
        // appended. Only one value is then present in each file.
        text.replace(QRegularExpression(QStringLiteral("(?m)^MaintenanceAccessWord=.*$")), QString());
        text += u'\n' + QString::fromLatin1(c.Line) + u'\n';
        const QString file = root.Path() + QStringLiteral("/deploy.ini");
        WriteFileBytes(file, text.toUtf8());
        // Only the exact stored form is kept. A lowercase variant, a digit or an extra letter
        // loads as empty.
        EXPECT_EQ(LoadDeploymentSettingsFile(file).MaintenanceAccessWord, QString::fromLatin1(c.Word)) << c.Line;
    }
}

TEST(EnergyProteinCountry, TheSetupFollowsTheCountryAndAMissingDefaultKeepsTheActiveRequirement)
{
    TTempDataRoot root;
    SetGUserPreferences(std::make_unique<TUserPreferences>());
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    // Country 47 is applied, recorded in the requirement setup and stored in the preferences.
    EXPECT_EQ(ApplyEPCountry(47), 47);
    ASSERT_TRUE(GUserRequirementSetup());
    EXPECT_EQ(GUserRequirementSetup()->SelectedRequirementsCountry(), 47);
    EXPECT_EQ(GUserPreferences()->LastUsedEPCountryID(), 47);
    // The requirement system holds none of the default's type: the active one stays.
    EXPECT_EQ(GRequirementSystem()->ActiveRequirement(), nullptr);
    // An unknown country name gives a code that ApplyEPCountry turns into 44. The preference then
    // stores 44.
    EXPECT_EQ(ApplyEPCountry(CountryCodeFromNativeName(QStringLiteral("Atlantis"))), 44);
    EXPECT_EQ(GUserPreferences()->LastUsedEPCountryID(), 44);
    // Both globals are reset so later tests do not inherit this setup.
    GUserRequirementSetup().reset();
    GRequirementSystem().reset();
}

TEST(MailMenu, TheChannelDecidesTheItems)
{
    const struct {
        quint8 Channel;
        bool Test, Simple, StableAndHorses;
    } cases[] = {{0, false, false, false}, {1, true, true, true}, {2, true, true, true}, {3, true, true, false},
                 {4, true, true, true}};
    for (const auto& c : cases) {
        const TMailMenuState s = MailMenuStateFor(c.Channel);
        EXPECT_EQ(s.SendTestmailEnabled, c.Test) << int(c.Channel);
        EXPECT_EQ(s.SimpleEmailEnabled, c.Simple) << int(c.Channel);
        EXPECT_EQ(s.StableAndHorsesEnabled, c.StableAndHorses) << int(c.Channel);
        TEmailCapabilityInfo info;
        GetEmailCapabilityInfo(c.Channel, info);
        // Each caption ends with the channel's display name in brackets.
        EXPECT_TRUE(s.SimpleEmailCaption.endsWith(QStringLiteral(" (") + info.DisplayName + u')')) << int(c.Channel);
    }
}

TEST(MainSlots, TheFeedEditorsFailureIsShownAndTheAskerIsScripted)
{
    UseEnglishTexts();
    TRecordingNotifier notifier;
    // A throwing slot is caught. OpenFeedEditor returns false and shows one message: the error
    // text, CRLF, the exception's what(), CRLF, then the restart text.
    FeedEditorSlot() = [] { throw std::runtime_error("no display"); };
    EXPECT_FALSE(OpenFeedEditor());
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(notifier.Messages.first(),
              T("ErrorStartingFeedEditorTxt") + QStringLiteral("\r\nno display\r\n") + T("RestartAndTryFeedEditorTxt"));
    EXPECT_NE(T("ErrorStartingFeedEditorTxt"), QStringLiteral("ErrorStartingFeedEditorTxt")) << "a text, not its key";
    int opened = 0;
    FeedEditorSlot() = [&opened] { ++opened; };
    EXPECT_TRUE(OpenFeedEditor());
    EXPECT_EQ(opened, 1);

    // Without an installed asker, no answer comes back. Scripted answers are used in order, with
    // nullopt acting as a cancel. Both questions are recorded together with their default.
    EXPECT_FALSE(AskTextInput(QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("D"))); // none installed
    TScriptedTextInput input({QStringLiteral("typed"), std::nullopt});
    EXPECT_EQ(AskTextInput(QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("D")), QStringLiteral("typed"));
    EXPECT_FALSE(AskTextInput(QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("D")));
    ASSERT_EQ(input.Questions.size(), 2);
    EXPECT_EQ(input.Questions.first().Default, QStringLiteral("D"));
}

TEST(MainSlots, OfflinePreparationSaysItCannotBeDoneOfflineAndACancelFetchesNothing)
{
    UseEnglishTexts();
    TTempDataRoot root;
    // The notifier answers Cancel to any question.
    TRecordingNotifier notifier(TDialogAnswer::Cancel);
    SetServerOnline(false);
    // Offline, a single message starts with the working-offline text and no question is asked.
    InitOffline();
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(TranslateText(QStringLiteral("WorkingOfflineTxt"))));
    EXPECT_TRUE(notifier.Questions.isEmpty());
    SetServerOnline(true);
    // Online the user is asked; Cancel leaves the offline copy alone.
    InitOffline();
    // Online, one question is asked. After Cancel no offline collection file exists and no further
    // message is shown.
    ASSERT_EQ(notifier.Questions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(OfflineFeedCollectionFileName()));
    EXPECT_EQ(notifier.Messages.size(), 1);
}

TEST(MainSlots, TheFeedUpdateSwitchFlipsAndSaysWhatTheNextStartDoes)
{
    UseEnglishTexts();
    SetGUserPreferences(std::make_unique<TUserPreferences>());
    // Each call flips the preference and returns the text for what the next start will do. The
    // first call turns updates off.
    EXPECT_EQ(ToggleFeedUpdateFromVarnhold(), TranslateText(QStringLiteral("NoFeedUpdatesOnNextProgramStartTxt")));
    EXPECT_TRUE(GUserPreferences()->DisableFeedUpdateFromVarnhold());
    EXPECT_EQ(ToggleFeedUpdateFromVarnhold(), TranslateText(QStringLiteral("NormalFeedUpdatesOnNextProgramStartTxt")));
    EXPECT_FALSE(GUserPreferences()->DisableFeedUpdateFromVarnhold());
}

// ---- against the stand-in server ------------------------------------------------------------

class MainServerCommandsTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        // If the base set-up failed fatally, the rest is skipped, because it needs a running
        // server.
        if (HasFatalFailure())
            return;
        UseEnglishTexts();
        UserAccount().UserID = 1002;
        SetServerOnline(true);
        GFeedCollection() = std::make_shared<TFeedCollection>();
        GFeedCollection()->SetFeedProperties(
            7, std::make_shared<TFeedProperties>(7, 1, QStringLiteral("Old 7"), hay, guaranty, QDateTime()));
        Guaranty.IsGuarantyFeedList = true;
        // The list is filled from the collection's guaranty feeds, so it starts as {7}.
        Guaranty.RepresentGuarantyFeedsInFeedCollection(GFeedCollection().get());
    }
    void TearDown() override
    {
        ResetFeedCollections();
        TStandInServerTest::TearDown();
    }

    TTempDataRoot Root;
    TFeedList Guaranty{QStringLiteral("UK Ireland Guaranty Feeds")};
};

TEST_F(MainServerCommandsTest, TheFeedUpdateReplacesTheCollectionOnlyWithAReadCatalogue)
{
    const std::shared_ptr<TFeedCollection> old = GFeedCollection();
    // The scaled time-outs end before the injected delay, so the delay case fails quickly.
    SetHttpTimeScale(0.05); // time-outs of a few seconds, well within the delay
    // Each fault makes the reload fail with exactly one message. The global collection stays the
    // same object and the guaranty list keeps feed 7.
    for (const char* fault : {"feed/userlist_json/:1:status=500", "feed/userlist_json/:1:badbody",
                              "feed/userlist_json/:1:delay=20000"}) {
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        SetServerOnline(true);
        TRecordingNotifier notifier;
        EXPECT_FALSE(ReloadWorkingFeedCollection(&Guaranty)) << fault;
        // Comparing the shared pointers checks identity, so a failure must keep the very same
        // collection object, not a copy.
        EXPECT_EQ(GFeedCollection(), old) << fault;
        EXPECT_EQ(Guaranty.FeedIDs(), QList<int>{7}) << fault;
        EXPECT_EQ(notifier.Messages.size(), 1) << fault;
    }
    SetHttpTimeScale(1.0);
    ASSERT_TRUE(Server->ClearFaults());
    // Offline, the reload also fails and leaves the collection in place.
    SetServerOnline(false);
    EXPECT_FALSE(ReloadWorkingFeedCollection(&Guaranty));
    EXPECT_EQ(GFeedCollection(), old);
    SetServerOnline(true);

    TRecordingNotifier notifier;
    // After a successful reload there is a new collection object and no message. The guaranty list
    // is rebuilt to the new collection's guaranty count, which drops old feed 7.
    EXPECT_TRUE(ReloadWorkingFeedCollection(&Guaranty));
    EXPECT_NE(GFeedCollection(), old);
    EXPECT_TRUE(notifier.Messages.isEmpty());
    EXPECT_FALSE(Guaranty.HasFeedID(7));
    EXPECT_EQ(Guaranty.Count(), GFeedCollection()->GuarantyFeedCount());
}

TEST_F(MainServerCommandsTest, TheTranslationsAreReplacedOnlyByALoadedTable)
{
    GLanguageOrganizer()->SetActiveCountry(47);
    TLanguageOrganizer* old = GLanguageOrganizer().get();
    const struct {
        const char* Fault;
        const char* Told; // the key of the message's first line
        double TimeScale; // 0.05: time-outs of a few seconds, well within the delay
    } cases[] = {
        {"api/translation/global/:1:status=404", "TranslationTableMissingTxt", 1.0},
        {"api/translation/global/:1:badbody", "TranslationTableMissingTxt", 1.0},
        {"api/translation/global/:1:delay=20000", "ErrorDownloadingTranslationsTxt", 0.05},
    };
    // Each fault must keep the same table object and show one message. Its first line starts with
    // the key's translated text, compared without case: 404 and a bad body report a missing table,
    // and the delay reports a download error.
    for (const auto& c : cases) {
        SetHttpTimeScale(c.TimeScale);
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(c.Fault)));
        SetServerOnline(true);
        TRecordingNotifier notifier;
        EXPECT_FALSE(ReloadTranslationOrganizer()) << c.Fault;
        EXPECT_EQ(GLanguageOrganizer().get(), old) << c.Fault;
        ASSERT_EQ(notifier.Messages.size(), 1) << c.Fault;
        EXPECT_TRUE(notifier.Messages.first().startsWith(T(c.Told), Qt::CaseInsensitive))
            << c.Fault << " " << notifier.Messages.first().toStdString();
    }
    // The real time-out scale is restored before the clean run.
    SetHttpTimeScale(1.0);
    ASSERT_TRUE(Server->ClearFaults());
    SetServerOnline(true);
    TRecordingNotifier notifier;
    // A successful reload brings a new, non-empty table and keeps country 47 active.
    EXPECT_TRUE(ReloadTranslationOrganizer());
    EXPECT_NE(GLanguageOrganizer().get(), old);
    EXPECT_GT(GLanguageOrganizer()->Count(), 0);
    EXPECT_EQ(GLanguageOrganizer()->ActiveCountry(), 47);
}

} // namespace
