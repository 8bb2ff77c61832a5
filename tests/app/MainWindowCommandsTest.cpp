// The main window's menus, tool bar and commands in the running program: captions by key,
// the language change over open windows, the command state, save-all and the close with an
// inner window that stays open, the maintenance menu, help pages, the windows opened once,
// the feed update and the translation reload.
#include "app/program/LynvaleMain.h"

#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "common/ui/ProgramStartTest.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "common/UserDataFixture.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/commands/uMainCommands.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "foundation/settings/UserPreferences.h"
#include "output/mail/EMailUI.h"
#include "output/reportcenter/ReportCenterSlot.h"
#include "horsewindows/horse/frmHorse.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/seams/IHorseWindows.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserData.h"
#include "shell/commands/uMainCaptions.h"
#include "shell/startup/uStartupSequence.h"
#include "feedwindows/FeedWindows.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/find/frmFindHorse.h"
#include "shell/ui/backup/frmVarnholdBackupData.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/overview/uServerOverview.h"
#include "shell/ui/splash/frmSplash.h"
#include "shell/ui/webhorse/frmWebHorseCenter.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "foundation/ui/Mnemonics.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An inner window whose user answers Cancel to its close.
class TCancellingWindow : public QMdiSubWindow {
public:
    int Asked = 0;

protected:
    // Ignoring the event leaves the window open on every close, so each attempt by the main window
    // reaches it once and adds one to Asked.
    void closeEvent(QCloseEvent* Event) override
    {
        ++Asked;
        Event->ignore();
    }
};

// A window with mail commands of its own.
class TMailWindow : public QWidget, public IEmailUI {
public:
    int Updates = 0;
    // The test expects one call here after main.UpdateEmailUI(), although this window is only
    // constructed and is never added to the main window.
    void UpdateEmailUI() override { ++Updates; }
};

// Refuses the close of the window it watches, as a user's Cancel does.
class TRefuseClose : public QObject {
protected:
    // Other events return false and go on as usual. A Close event is ignored and consumed by
    // returning true, so the watched object's own closeEvent never runs.
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() != QEvent::Close)
            return false;
        Event->ignore();
        return true;
    }
};

// Each test takes its main window from Started(), which the fixture base provides.
class MainWindowCommandsTest : public TProgramStartTest {
protected:
    // Horse windows show their pages in recording views: the browser engine has its own tests.
    TRecordingHtmlViews HtmlViews;

    // Walks the tree's stables in order and collects each active horse by name. A name that
    // GetHorse cannot resolve is skipped, so the list can be shorter than the names.
    QList<THorse*> Horses(Tmainform& Main)
    {
        QList<THorse*> horses;
        for (TStable* stable : Main.TreeStables())
            for (const QString& name : stable->ActiveHorseList())
                if (THorse* horse = stable->GetHorse(name))
                    horses << horse;
        return horses;
    }
    // Opens the horse window and then shows it, and returns whatever sub-window is active after
    // that. Callers qobject_cast the result to TfrmHorse, so they rely on the shown window
    // becoming the active sub-window.
    QObject* OpenHorseWindow(Tmainform& Main, THorse* Horse)
    {
        HorseWindows()->OpenHorseWindow(Horse);
        HorseWindows()->ShowHorseWindow(Horse);
        return Main.mdiArea->activeSubWindow();
    }
};

TEST_F(MainWindowCommandsTest, EveryControlShowsTheTranslationOfItsKey)
{
    Tmainform& main = Started();
    // Each row names a control and which part of it carries the caption. A tab caption is read
    // from pcSystemInfo by the page's index, a label from its text, a menu from its title without
    // the mnemonic, a hint from the action's tool tip, and anything else from the action's text.
    for (const TMainCaptionKey& row : MainCaptionKeys()) {
        const QString expected = TranslateText(row.Key);
        QObject* control = main.Control(row.Control);
        ASSERT_TRUE(control) << row.Control.toStdString();
        QString shown;
        if (row.Part == TCaptionPart::TabText)
            shown = main.pcSystemInfo->tabText(main.pcSystemInfo->indexOf(qobject_cast<QWidget*>(control)));
        else if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* menu = qobject_cast<QMenu*>(control))
            shown = CaptionWithoutMnemonic(menu->title());
        else if (row.Part == TCaptionPart::Hint)
            shown = main.Action(row.Control)->toolTip();
        else
            shown = CaptionWithoutMnemonic(main.Action(row.Control)->text());
        // The simple-mail item names the mail channel after its key.
        if (row.Control == u"miSimpleEmail")
            EXPECT_TRUE(shown.startsWith(expected)) << row.Control.toStdString();
        else
            EXPECT_EQ(shown, expected) << row.Control.toStdString();
    }
    // These few captions are compared with fixed text or a direct lookup, not with the row table.
    EXPECT_EQ(CaptionWithoutMnemonic(main.Action(QStringLiteral("miCompanyDefinition"))->text()), QStringLiteral("Company / Organisation"));
    // The version label holds a literal CR-LF between its two lines.
    EXPECT_EQ(main.lblLynvaleVersion->text(), QStringLiteral("Program version:\r\n3.50 build 07"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Lynvale 3.50"));
    EXPECT_EQ(CaptionWithoutMnemonic(main.Action(QStringLiteral("miLynvaleServer"))->text()), T("LynvaleServerTxt"));
    EXPECT_EQ(main.Action(QStringLiteral("btnReloadTranslationOrganizer"))->text(), QStringLiteral("Reload the translations"));
    // Each of these actions is hidden after start. miUserHelp becomes visible only after the
    // access word is entered in the maintenance test.
    for (const char* hidden : {"btnTesting", "btnRequirementTest", "btnReportCenter", "btnBehov", "btnOpenSource", "miUserHelp"})
        EXPECT_FALSE(main.Action(QString::fromLatin1(hidden))->isVisible()) << hidden;
    SaveShot(main, QStringLiteral("mainform-menus"));

    // From the keyboard: Alt+F opens the File menu, whose entries are all named.
    QApplication::setActiveWindow(&main);
    // setActiveWindow comes first so that the Alt+F click reaches the main window's menu bar and
    // opens miFile as the active popup.
    QTest::keyClick(&main, Qt::Key_F, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->objectName(), QStringLiteral("miFile"));
    for (QAction* action : popup->actions())
        EXPECT_TRUE(action->isSeparator() || !action->text().isEmpty()) << action->objectName().toStdString();
    SaveShot(*popup, QStringLiteral("mainform-file-menu"));
    // The popup is closed so that it does not stay open past the test.
    popup->close();
}

TEST_F(MainWindowCommandsTest, Language47RenamesTheNodesAndRetranslatesEachWindowOnce)
{
    Tmainform& main = Started();
    // The horse window and the guaranty list window are opened before the language changes, so the
    // checks below prove that windows already open get retranslated.
    const QList<THorse*> horses = Horses(main);
    ASSERT_GE(horses.size(), 1);
    auto* horseWindow = qobject_cast<TfrmHorse*>(OpenHorseWindow(main, horses.first()));
    ASSERT_TRUE(horseWindow);
    TFeedList* guaranty = main.TreeServices().GetGuarantyFeedList();
    ASSERT_TRUE(FeedListWindows()->ShowFeedListInfo(guaranty));
    auto* listWindow = qobject_cast<TfrmFeedListInfo*>(InstalledFeedWindows()->FeedListInfoOf(guaranty));
    ASSERT_TRUE(listWindow);

    // The translations are stored for country 47 before the combo changes, so the retranslation
    // can find them.
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("FeedListTxt"), QStringLiteral("Fôrliste"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("MyFeedsTxt"), QStringLiteral("Mine fôr"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("OverviewTxt"), QStringLiteral("Oversikt"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("SummaryTxt"), QStringLiteral("Sammendrag"), 47);
    const int row = main.cbTranslate->findText(CountryNativeName(47));
    ASSERT_GE(row, 0);
    // Setting the combo's current row is what switches the language. The check after it confirms
    // that the organizer's active country follows.
    main.cbTranslate->setCurrentIndex(row);
    EXPECT_EQ(GLanguageOrganizer()->ActiveCountry(), 47);
    // The open windows speak the new language.
    EXPECT_EQ(horseWindow->findChild<QTabWidget*>(QStringLiteral("pcForm"))->tabText(0), QStringLiteral("Oversikt"));
    EXPECT_EQ(listWindow->pcForm->tabText(0), QStringLiteral("Sammendrag"));
    // The raw menu title is compared here, so the ampersand of the mnemonic is part of the
    // expected text.
    EXPECT_EQ(qobject_cast<QMenu*>(main.Control(QStringLiteral("miFile")))->title(), QStringLiteral("&Fil"));
    TTreeNode* stable = main.TreeServices().FindStableNode(main.TreeStables().first()->Name());
    ASSERT_TRUE(stable);
    // The stable node's first child is expected to read as the translated feed list word, an
    // underscore, and the stable node's own text.
    EXPECT_EQ(stable->Child(0)->Text, QStringLiteral("Fôrliste_") + stable->Text);
    EXPECT_EQ(main.TreeServices().GetMyFeedsFeedlist()->FeedListName, QStringLiteral("Mine fôr"));
    // The window is resized only so that the shot has a fixed size.
    main.resize(1200, 760);
    SaveShot(main, QStringLiteral("mainform-language-47"));
}

TEST_F(MainWindowCommandsTest, TheMailMenuFollowsTheChannelAndEveryMailWindowIsTold)
{
    Tmainform& main = Started();
    TMailWindow other;
    // With channel 3, the test expects test mail and simple mail on and the stable-and-horses item
    // off. With channel 0, both mail items go off.
    SetEmailChannel(3);
    main.UpdateEmailUI();
    // Exactly one update proves that the main window tells the other mail window once per
    // UpdateEmailUI call.
    EXPECT_EQ(other.Updates, 1);
    EXPECT_TRUE(main.Action(QStringLiteral("miSendTestmail"))->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("miSimpleEmail"))->isEnabled());
    EXPECT_FALSE(main.Action(QStringLiteral("miEmailStableAndHorses"))->isEnabled());
    SetEmailChannel(0);
    main.UpdateEmailUI();
    EXPECT_FALSE(main.Action(QStringLiteral("miSendTestmail"))->isEnabled());
    EXPECT_FALSE(main.Action(QStringLiteral("miSimpleEmail"))->isEnabled());
}

TEST_F(MainWindowCommandsTest, TheEnergyProteinCountryChangesTheSetupSummaryFlagAndPreference)
{
    Tmainform& main = Started();
    // The label text from before the change is kept to prove that the change altered it, beyond
    // matching the summary text.
    const QString before = main.lblRequirementInfo->text();
    const int row = main.cbCountryEPCalculation->findText(CountryNativeName(47));
    ASSERT_GE(row, 0);
    main.cbCountryEPCalculation->setCurrentIndex(row);
    EXPECT_EQ(GUserRequirementSetup()->SelectedRequirementsCountry(), 47);
    EXPECT_EQ(GUserPreferences()->LastUsedEPCountryID(), 47);
    EXPECT_EQ(main.lblRequirementInfo->text(), RequirementSetupSummaryText());
    EXPECT_NE(main.lblRequirementInfo->text(), before);
    EXPECT_FALSE(main.imgEPCalculation->pixmap().isNull());
}

TEST_F(MainWindowCommandsTest, TheTreeSelectionSetsTheCommandsAndTheCountsAreAskedOnceAMinute)
{
    Tmainform& main = Started();
    int requests = 0;
    // The count fetch is replaced so that no server is asked. Each call is counted, and it answers
    // 5 in total and 2 new.
    main.WebHorseCountFetch = [&requests](int& Total, int& New) {
        ++requests;
        Total = 5;
        New = 2;
    };
    // The start asked a minute and more ago; then two clicks within a minute ask once.
    SetFixedClock(QDateTime::currentDateTime().addSecs(120));
    TObjectTree& tree = main.TreeServices().Tree();
    // With the guaranty list's node selected, neither New feed nor New horse is enabled.
    tree.SetSelected(tree.FeedListOwnerNode(main.TreeServices().GetGuarantyFeedList()));
    main.SetHorseAndStableControlVisibility();
    EXPECT_FALSE(main.Action(QStringLiteral("btnNewFeed"))->isEnabled());
    EXPECT_FALSE(main.Action(QStringLiteral("btnNewHorse"))->isEnabled());
    tree.SetSelected(tree.StableOwnerNode(main.TreeStables().first()));
    main.SetHorseAndStableControlVisibility();
    EXPECT_TRUE(main.Action(QStringLiteral("btnNewFeed"))->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("btnNewHorse"))->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("miMainDeleteStable"))->isEnabled());
    EXPECT_EQ(requests, 1);
    // The tool tip ends with " 2", the New count from the replaced fetch.
    EXPECT_EQ(main.Action(QStringLiteral("btnWebHorse"))->property("ImageIndex").toInt(), 88);
    EXPECT_TRUE(main.Action(QStringLiteral("btnWebHorse"))->toolTip().endsWith(QStringLiteral(" 2")));
    // The real clock is restored. Every check above is an EXPECT, so this line is reached even
    // when one of them fails.
    ResetClock();
}

TEST_F(MainWindowCommandsTest, SaveAllWritesTheTopLevelListClosesEveryWindowUnaskedAndWritesTheRegister)
{
    Tmainform& main = Started();
    const QList<THorse*> horses = Horses(main);
    ASSERT_GE(horses.size(), 2);
    OpenHorseWindow(main, horses[0]);
    OpenHorseWindow(main, horses[1]);
    // The start checksum is taken while the list is empty. The Add after its window opens then
    // makes the list differ from its start, which marks it as changed.
    auto list = std::make_unique<TFeedList>(QStringLiteral("Winter"));
    list->StartChecksum = list->CheckSumNow();
    // AddGlobalFeedlist takes the list over through the unique_ptr, and the returned pointer is
    // used from here on.
    TFeedList* winter = main.TreeServices().AddGlobalFeedlist(std::move(list));
    FeedListWindows()->ShowFeedListInfo(winter);
    winter->Add(1, std::make_unique<TFeedInfo>(1.0, 2.0));
    // The quick list lives on the stack and is never added to the tree. The test expects save-all
    // to leave no file for it.
    TFeedList quick(QStringLiteral("Quick one"));
    quick.IsQuickFeedList = true;
    quick.StartChecksum = quick.CheckSumNow();
    FeedListWindows()->ShowFeedListInfo(&quick);
    quick.Add(1, std::make_unique<TFeedInfo>(1.0, 2.0));
    // There are four sub-windows: two horse windows and two feed list windows.
    ASSERT_EQ(main.mdiArea->subWindowList().size(), 4);
    // The user data file is removed first, so its presence afterwards proves that the command
    // wrote it.
    QFile::remove(UserDataFileName());

    TRecordingNotifier notifier;
    main.Action(QStringLiteral("btnCloseAndSaveWindows"))->trigger();
    // Posted deferred deletes are run so that the closed sub-windows are gone from subWindowList
    // before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(FeedListFileName(*winter)));
    EXPECT_FALSE(QFileInfo::exists(FeedListFileName(quick)));
    EXPECT_TRUE(QFileInfo::exists(UserDataFileName()));
    EXPECT_TRUE(notifier.Questions.isEmpty());
    // Save-all closes the windows without ending the program, so no end code is recorded.
    EXPECT_TRUE(EndCodes.isEmpty());
}

TEST_F(MainWindowCommandsTest, AnInnerWindowAnsweringCancelKeepsTheProgramRunning)
{
    Tmainform& main = Started();
    // The window is created with new and added to the mdi area. The test deletes it itself further
    // down.
    auto* stubborn = new TCancellingWindow;
    main.mdiArea->addSubWindow(stubborn);
    stubborn->show();
    // Both the window close and the Close button ask the stubborn window once each, which gives
    // the expected count of 2. The program keeps running and stays visible.
    main.close();
    main.btnCloseClick();
    EXPECT_EQ(stubborn->Asked, 2);
    EXPECT_TRUE(EndCodes.isEmpty());
    EXPECT_TRUE(main.isVisible());

    // The reload that fails ends through the same close: still running with the window.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("api/translation/global/:2:status=404")));
    // The raw pointer is kept only to compare identity: a failed reload must leave the same
    // organizer in place.
    TLanguageOrganizer* old = GLanguageOrganizer().get();
    TRecordingNotifier notifier;
    main.Action(QStringLiteral("btnReloadTranslationOrganizer"))->trigger();
    EXPECT_EQ(GLanguageOrganizer().get(), old);
    EXPECT_TRUE(notifier.Messages.last().startsWith(TranslationsNotReloadedText()));
    EXPECT_TRUE(EndCodes.isEmpty());

    // Without it the close runs every step and ends the program once.
    delete stubborn;
    // With the stubborn window deleted, the same command is expected to end the program exactly
    // once, with code 0.
    main.Action(QStringLiteral("btnReloadTranslationOrganizer"))->trigger();
    EXPECT_EQ(EndCodes, QList<int>{0});
}

TEST_F(MainWindowCommandsTest, TheAccessWordOpensTheMaintenanceMenu)
{
    Tmainform& main = Started();
    QAction* menu = main.Action(QStringLiteral("miUserHelp"));
    // The three answers go to the three clicks in order: a wrong word, an answer with no value,
    // and the access word. Only after the third does the menu show.
    TScriptedTextInput input({QStringLiteral("wrongword"), std::nullopt, QStringLiteral("haybales")});
    main.lblUserHelpClick();
    main.lblUserHelpClick();
    EXPECT_FALSE(menu->isVisible());
    main.lblUserHelpClick();
    EXPECT_TRUE(menu->isVisible());
    // The config tab is selected so that the shot shows the maintenance controls.
    main.pcSystemInfo->setCurrentWidget(main.tsConfig);
    main.resize(1200, 760);
    SaveShot(main, QStringLiteral("mainform-maintenance"));
    // Each click asks one question. The first question's caption, prompt and default text are
    // checked against their translations.
    ASSERT_EQ(input.Questions.size(), 3);
    EXPECT_EQ(input.Questions.first().Caption, T("SupportAccessTxt"));
    EXPECT_EQ(input.Questions.first().Prompt, T("PasswordTxt"));
    EXPECT_EQ(input.Questions.first().Default, T("PasswordTxt"));

    // The combo is disabled first so that enabling it is visibly the command's effect.
    main.cbTranslate->setEnabled(false);
    main.Action(QStringLiteral("miEnableLanguageSelection"))->trigger();
    EXPECT_TRUE(main.cbTranslate->isEnabled());
    TRecordingNotifier notifier;
    main.Action(QStringLiteral("miDeleteAllStableFeeds"))->trigger();
    // The command reports its result in exactly one message.
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("3 Stable feedlists cleared")});
}

TEST_F(MainWindowCommandsTest, HelpCommandsOpenTheirPagesAndWindowsOpenOnce)
{
    Tmainform& main = Started();
    QStringList pages;
    // The help page opener is replaced so that each command records "caption|URL" instead of
    // opening anything.
    main.HelpPage = [&pages](const QString& Caption, const QString& URL) { pages << Caption + u'|' + URL; };
    const struct {
        const char* Control;
        QString Caption;
        QString URL;
    } cases[] = {
        {"miAbout", TranslateText(QStringLiteral("AboutTxt")), TPreferences::AboutFilePath()},
        {"miProgramVersionFeatures", TranslateText(QStringLiteral("ProgramVersionTxt")), TPreferences::ProgramVersionFeatures()},
        {"miNorms", TranslateText(QStringLiteral("NormsTxt")), TPreferences::NormsFilePath()},
        {"miStart", TranslateText(QStringLiteral("GeneralInfoTxt")), TPreferences::CorvelManualPath()},
        {"miDigestion", TranslateText(QStringLiteral("DigestionTxt")), TPreferences::DigestionFilePath()},
        {"miDemos", CaptionWithoutMnemonic(main.Action(QStringLiteral("miDemos"))->text()), TPreferences::CorvelManualPath() + QStringLiteral("/3demos")},
        {"btnStartHelp", TranslateText(QStringLiteral("HelpTxt")), TPreferences::FirstStartHelpURL()},
        {"miOpenSourceInfo", TranslateText(QStringLiteral("HelpTxt")) + QStringLiteral(": ") + TranslateText(QStringLiteral("OpenSourceTxt")),
         TPreferences::NationalWebPage() + QStringLiteral("3manual/feed-lists/opensource-feeds")},
    };
    // The list is cleared before each command, so each command must open exactly one page, with
    // this caption and URL.
    for (const auto& c : cases) {
        pages.clear();
        main.Action(QString::fromLatin1(c.Control))->trigger();
        EXPECT_EQ(pages, QStringList{c.Caption + u'|' + c.URL}) << c.Control;
    }
    pages.clear();
    // Emitting linkActivated directly drives the label's link handler without a mouse click.
    emit main.lblLynvaleVersionInfo->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(pages, QStringList{TranslateText(QStringLiteral("ShowTxt")) + u' '
                                 + TranslateTextLowerFirst(QStringLiteral("DirectoryForSavingTxt")) + u'|'
                                 + TPreferences::LatestVersionInfoURL()});

    // Each command runs twice. QAction::trigger also runs actions that are hidden, such as
    // btnTesting. The counts below expect one window of each kind, not two.
    for (int i = 0; i < 2; ++i) {
        main.Action(QStringLiteral("btnSearch"))->trigger();
        main.Action(QStringLiteral("btnSearchStable"))->trigger();
        main.Action(QStringLiteral("miWebHorses"))->trigger();
        main.Action(QStringLiteral("btnTesting"))->trigger();
    }
    EXPECT_EQ(main.findChildren<TfrmFindHorse_Child*>().size(), 1);
    EXPECT_EQ(main.findChildren<TfrmWebHorse*>().size(), 1);
    EXPECT_EQ(main.findChildren<TfrmServerOverview*>().size(), 1);

    // The report center gets the active horse window's horse.
    THorse* shown = nullptr;
    // The report center factory is replaced with a recorder for the horse it receives. It is reset
    // to nullptr at the end of the test.
    SetReportCenterFactory([&shown](THorse* Horse) { shown = Horse; });
    THorse* horse = Horses(main).first();
    OpenHorseWindow(main, horse);
    EXPECT_EQ(main.GetActiveHorseWindowHorse(), horse);
    main.Action(QStringLiteral("btnReportCenter"))->trigger();
    EXPECT_EQ(shown, horse);
    SetReportCenterFactory(nullptr);
}

TEST_F(MainWindowCommandsTest, TheFeedUpdateClosesTheFeedWindowsFirstAndACancelledOneKeepsTheFeeds)
{
    Tmainform& main = Started();
    TFeedList* guaranty = main.TreeServices().GetGuarantyFeedList();
    FeedListWindows()->ShowFeedListInfo(guaranty);
    // Holding the old shared_ptr keeps the old collection alive, so the new one can be compared
    // with it by identity.
    const std::shared_ptr<TFeedCollection> old = GFeedCollection();
    TRecordingNotifier notifier;
    main.Action(QStringLiteral("miUpdateFeedsFromVarnhold"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea->subWindowList().isEmpty());
    EXPECT_NE(GFeedCollection(), old);
    // Besides the overview, no other message is expected.
    ASSERT_EQ(notifier.Messages.size(), 1); // the overview
    EXPECT_TRUE(notifier.Messages.first().contains(TranslateText(QStringLiteral("GuarantyFeedsTxt"))));

    // A feed list window that stays open: nothing is replaced.
    ASSERT_TRUE(FeedListWindows()->ShowFeedListInfo(guaranty));
    QObject* listWindow = InstalledFeedWindows()->FeedListInfoOf(guaranty);
    ASSERT_TRUE(listWindow);
    auto* subWindow = qobject_cast<QWidget*>(listWindow);
    // Walks up from the list window to its QMdiSubWindow, which is the object that receives the
    // area's close.
    while (subWindow && !qobject_cast<QMdiSubWindow*>(subWindow))
        subWindow = subWindow->parentWidget();
    ASSERT_TRUE(subWindow);
    TRefuseClose refuse;
    // The filter goes on both the sub-window and the list window, so that neither object closes.
    subWindow->installEventFilter(&refuse);
    listWindow->installEventFilter(&refuse);
    const std::shared_ptr<TFeedCollection> kept = GFeedCollection();
    notifier.Messages.clear();
    // The update is called directly. With the window refusing to close, the collection must stay
    // the same shared object and no message may come.
    main.UpdateFeedsFromServer();
    EXPECT_EQ(GFeedCollection(), kept);
    EXPECT_TRUE(notifier.Messages.isEmpty());
    // Both filters come off so that later closes of the window reach it again.
    subWindow->removeEventFilter(&refuse);
    listWindow->removeEventFilter(&refuse);
}

} // namespace

namespace {

// Counts the close questions and answers Cancel, which would keep a window open.
class TCountingCloseAsker : public IHorseCloseAsker {
public:
    int Asked = 0;
    // Every question is counted and answered Cancel. A nonzero count would show that deleting the
    // stable asked about the changed horse.
    THorseCloseChoice AskSaveChangedHorse(const QString&, const QStringList&, bool) override
    {
        ++Asked;
        return hcCancel;
    }
};

TEST_F(MainWindowCommandsTest, DeletingAStableClosesItsChangedHorseWindowWithoutAQuestion)
{
    Tmainform& main = Started();
    TCountingCloseAsker asker;
    // The counting asker is installed for this test. It is set back to nullptr before the local
    // asker goes out of scope.
    SetHorseCloseAsker(&asker);
    const QList<THorse*> horses = Horses(main);
    ASSERT_FALSE(horses.isEmpty());
    THorse* horse = horses.first();
    TStable* stable = horse->OwnerStablePtr;
    ASSERT_TRUE(stable);
    const QString stableName = stable->Name();
    auto* window = qobject_cast<TfrmHorse*>(OpenHorseWindow(main, horse));
    ASSERT_TRUE(window);
    // The QPointer turns null when the window is deleted, which is how the test sees that the
    // window closed.
    QPointer<TfrmHorse> watched(window);
    // The diary text is copied into the horse, so its checksum differs from the start checksum.
    // That makes the horse one whose close would normally be asked about.
    window->findChild<QTextEdit*>(QStringLiteral("reDiary"))->setPlainText(QStringLiteral("A change not yet saved"));
    window->ControlsToHorse();
    ASSERT_NE(horse->CheckSumNow(), horse->ChecksumStart);

    main.TreeServices().DeleteStableByNode(stable);
    // Deferred deletes and pending events are run so that the window's deletion has happened
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    SetHorseCloseAsker(nullptr);
    EXPECT_EQ(asker.Asked, 0);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(main.TreeServices().GetStable(stableName), nullptr);
    // The written user data must no longer hold a StableName0 element with the deleted stable's
    // name.
    EXPECT_FALSE(QString::fromUtf8(ReadFileBytes(UserDataFileName())).contains(
        QStringLiteral("<StableName0>") + stableName + QStringLiteral("</StableName0>")));
}

// A stable window that activates selects its node, and the commands follow as after a
// click: New horse and New feed on; with nothing selected Delete stable is off.
TEST_F(MainWindowCommandsTest, TheCommandsFollowTheNodeAStableWindowSelects)
{
    Tmainform& main = Started();
    TObjectTree& tree = main.TreeServices().Tree();
    // With no node selected, Delete stable is expected off.
    tree.SetSelected(nullptr);
    main.SetHorseAndStableControlVisibility();
    EXPECT_FALSE(main.Action(QStringLiteral("miMainDeleteStable"))->isEnabled());

    tree.SetSelected(tree.FeedListOwnerNode(main.TreeServices().GetGuarantyFeedList()));
    main.SetHorseAndStableControlVisibility();
    // This ASSERT sets the starting state: New horse is off, so that it turning on below comes
    // from SelectStableNode.
    ASSERT_FALSE(main.Action(QStringLiteral("btnNewHorse"))->isEnabled());
    TStable* stable = main.TreeStables().first();
    // SetHorseAndStableControlVisibility is not called again here. The test expects
    // SelectStableNode alone to select the node and update the commands.
    main.SelectStableNode(stable);
    EXPECT_EQ(tree.Selected(), tree.StableOwnerNode(stable));
    EXPECT_TRUE(main.Action(QStringLiteral("btnNewHorse"))->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("btnNewFeed"))->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("miMainDeleteStable"))->isEnabled());
}

// The web-horse centre opens over the main window, not at the screen's corner.
TEST_F(MainWindowCommandsTest, TheWebHorseCentreOpensInsideTheMainWindow)
{
    Tmainform& main = Started();
    // The window is moved away from the screen's corner, so a centre opened at the corner would
    // fall outside the main window's frame.
    main.setGeometry(120, 90, 1366, 737);
    main.Action(QStringLiteral("miWebHorses"))->trigger();
    auto* centre = main.findChild<TfrmWebHorse*>();
    ASSERT_TRUE(centre);
    EXPECT_TRUE(main.frameGeometry().contains(centre->frameGeometry()))
        << centre->frameGeometry().x() << "," << centre->frameGeometry().y();
}

// The server-backup window opens over the window area (1366 x 768 less the task bar):
// clear of the tree beside it, its bottom above the screen's edge.
TEST_F(MainWindowCommandsTest, TheServerBackupWindowOpensOverTheWindowArea)
{
    Tmainform& main = Started();
    main.setGeometry(0, 0, 1366, 737);
    // Events are processed so that the new geometry and the dock layout are applied before the
    // area is measured.
    QCoreApplication::processEvents();
    main.Action(QStringLiteral("miBackupOnServer"))->trigger();
    auto* backups = main.findChild<TfrmVarnholdBackupData*>();
    ASSERT_TRUE(backups);
    // The area is measured in global coordinates to match the frame geometry of the backup window.
    const QRect area(main.mdiArea->mapToGlobal(QPoint(0, 0)), main.mdiArea->size());
    ASSERT_GT(area.left(), main.geometry().left()) << "the tree stands left of the area";
    EXPECT_TRUE(area.contains(backups->frameGeometry()))
        << backups->frameGeometry().x() << "," << backups->frameGeometry().y() << " "
        << backups->frameGeometry().width() << "x" << backups->frameGeometry().height() << " in " << area.x() << ","
        << area.y() << " " << area.width() << "x" << area.height();
    // The backup window is closed so that it does not outlive the test.
    backups->close();
}

} // namespace
