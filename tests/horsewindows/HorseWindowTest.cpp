// The horse window frame: opening, pages, captions, the close question and the program's
// horse and stable windows, offscreen against the stand-in server.
#include "common/DevServer.h"
#include "common/TestFiles.h"
#include "common/HorseReportTestSupport.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/ui/RecordingHtmlView.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/Mnemonics.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "register/feedpages/uFeedPriceSharing.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/mirror/uServerMirror.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/ui/horse/uNewHorse.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// User ID written into UserAccount in SetUp; the delete test checks the server's horse list under
// this same ID, so both must use one value.
constexpr int KUser = 1001;

// Main window services that log each SelectHorseNode call into the inherited Calls list and keep
// the last horse passed, so a test can check which horse the active horse window reported.
class TSelectingServices : public TRecordingMainWindowServices {
public:
    void SelectHorseNode(THorse* Horse) override
    {
        // A null horse is logged with an empty name instead of being dereferenced, and Selected
        // then becomes null.
        Calls << QStringLiteral("SelectHorseNode ") + (Horse ? Horse->Name() : QString());
        Selected = Horse;
    }
    THorse* Selected = nullptr;
};

// Close asker that never shows a dialog: every save question gets Answer back, and the horse name,
// the offered choices and the delete flag are kept for the test to inspect.
class TAsker : public IHorseCloseAsker {
public:
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices, bool AllowDelete) override
    {
        Asked << HorseName;
        LastChoices = Choices;
        LastAllowDelete = AllowDelete;
        return Answer;
    }
    // hcSave unless a test sets another answer before it closes a changed window.
    THorseCloseChoice Answer = hcSave;
    QStringList Asked;
    QStringList LastChoices;
    // Starts true, so reading false after a close proves the window itself passed false.
    bool LastAllowDelete = true;
};

// Fixture with one server process for the whole suite and, per test, a fresh data root, recording
// HTML views, services, notifier and asker, plus an MDI area into which the horse and stable
// windows are installed.
class HorseWindowTest : public HorseReportTest {
protected:
    static void SetUpTestSuite()
    {
        // Created once per suite; if Start fails, the Running check in SetUp then fails every test
        // instead of letting them run without a server.
        Server = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    }
    // Resetting the pointer ends the shared server process after the last test of the suite.
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override
    {
        // The base setup runs first, then the client is pointed at the running server and faults
        // left by an earlier test are cleared.
        HorseReportTest::SetUp();
        ASSERT_TRUE(Server && Server->Running());
        Server->UseForClient();
        ASSERT_TRUE(Server->ClearFaults());
        // mkpath creates the user data and temp folders that the user data file and the start
        // snapshots are written into.
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());
        UserAccount().UserID = KUser;
        // Tests start offline, and only the delete test goes online; the empty wait hook keeps
        // HTTP waits from blocking.
        SetServerOnline(false);
        SetHttpWaitHook([](int) {});
        // A large shown area gives the horse windows room for their preferred size, which the
        // first test bounds to 1000–1400 wide and at least 730 high.
        Area.resize(1600, 1000);
        Area.show();
        InstallHorseStableWindows(Area);
        SetHorseCloseAsker(&Asker);
    }
    // Undone in reverse order of SetUp: the asker pointer is cleared before the fixture's Asker
    // member is destroyed, and the client is restored before the base teardown.
    void TearDown() override
    {
        SetHorseCloseAsker(nullptr);
        SetHttpWaitHook({});
        TDevServerProcess::RestoreClient();
        HorseReportTest::TearDown();
    }

    // A stable of the user's collection holding Bella the mare (and more when asked).
    TStable& NewStable(const QString& Name)
    {
        // Ownership moves into the global collection; the returned reference stays valid only
        // while the collection keeps the stable.
        auto owned = std::make_unique<TStable>(Name);
        TStable& stable = *owned;
        GStableCollection().AddStable(std::move(owned));
        return stable;
    }
    THorse& AddMare(TStable& Stable, const QString& Name)
    {
        // Ownership of the mare passes to the stable; h refers to the object now held there.
        auto mare = MakeMare(Name);
        THorse& h = *mare;
        Stable.AddHorse(std::move(mare));
        // Taking the feed list checksum after the horse joins the stable makes its feeds count as
        // unchanged at the start, so only later edits differ from StartChecksum.
        h.FeedList->StartChecksum = h.FeedList->CheckSumNow();
        return h;
    }
    TfrmHorse* WindowOf(const THorse& Horse) const
    {
        // Null when no window book is registered, when the horse has no window, or when its window
        // is not a TfrmHorse.
        auto* book = RegisteredHorseStableWindowBook();
        return book ? qobject_cast<TfrmHorse*>(book->HorseWindowOf(&Horse)) : nullptr;
    }
    int HorseWindows() const
    {
        // Counts only horse frames among the subwindows, so an open stable window does not raise
        // the count.
        int n = 0;
        for (QMdiSubWindow* w : Area.subWindowList())
            n += qobject_cast<TfrmHorse*>(w) ? 1 : 0;
        return n;
    }
    // Adds one body weight entry so the horse's checksum differs from its start and a close has to
    // ask; the tests check only that a change exists, not these values.
    static void Change(THorse& Horse) { Horse.BodyWeights.Add(45000, 480, 1); }
    // Both helpers find the tab widget by object name and return null if the window has none.
    static QTabWidget* WindowForm(TfrmHorse* Window) { return Window->findChild<QTabWidget*>(QStringLiteral("pcForm")); }
    static QTabWidget* WindowFeeding(TfrmHorse* Window) { return Window->findChild<QTabWidget*>(QStringLiteral("pcFeeding")); }

    // Inline static, so every test in the suite shares one server process.
    static inline std::unique_ptr<TDevServerProcess> Server;
    TTempDataRoot Root;
    TRecordingHtmlViews Views;
    TSelectingServices Services;
    TRecordingNotifier Notifier;
    TAsker Asker;
    // Declared last, so it is destroyed first and its subwindows go before the other members.
    QMdiArea Area;
};

TEST_F(HorseWindowTest, OpeningTwiceBringsTheSameWindowForward)
{
    // Opening a second horse makes it active; opening the first again brings back the same window
    // rather than a second one.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    THorse& comet = AddMare(yard, QStringLiteral("Comet"));
    star.ShowfrmHorseInfo();
    TfrmHorse* window = WindowOf(star);
    ASSERT_NE(window, nullptr);
    // Opening writes a start snapshot file and sets ChecksumStart to the horse's current checksum.
    EXPECT_TRUE(QFile::exists(window->Session().StartSnapshotFileName()));
    // The caption is the horse's name, two spaces, and the stable's name in parentheses.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Star  (Yard)"));
    EXPECT_EQ(star.ChecksumStart, star.CheckSumNow());

    comet.ShowfrmHorseInfo();
    EXPECT_EQ(Area.activeSubWindow(), WindowOf(comet));
    star.ShowfrmHorseInfo();
    EXPECT_EQ(WindowOf(star), window);
    EXPECT_EQ(HorseWindows(), 2);
    EXPECT_EQ(Area.activeSubWindow(), window);

    // The active window tells the main window its horse.
    EXPECT_EQ(Services.Selected, &star);
    // WindowHorse maps a widget to its horse: the area itself gives null, and a TfrmNewHorse gives
    // the horse it was built for.
    EXPECT_EQ(HorseStableInnerWindows()->WindowHorse(Area.activeSubWindow()), &star);
    EXPECT_EQ(HorseStableInnerWindows()->WindowHorse(&Area), nullptr);
    TfrmNewHorse newHorse(nullptr, &comet);
    EXPECT_EQ(HorseStableInnerWindows()->WindowHorse(&newHorse), &comet);

    // The window is not made smaller than its frame allows.
    EXPECT_GE(window->width(), 1000);
    // Both the minimum size and the upper width bound are checked against the 1600×1000 area set
    // in SetUp.
    EXPECT_LE(window->width(), 1400);
    EXPECT_GE(window->height(), 730);
}

TEST_F(HorseWindowTest, FirstPageAndCaptionDependOnTheHorse)
{
    // A horse created now by the user opens on its properties page, while an older horse and a
    // horse in no stable open on the overview; the loose horse's caption has no stable part.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& made = AddMare(yard, QStringLiteral("Newcomer"));
    made.CreatedNowByUser = true;
    THorse& old = AddMare(yard, QStringLiteral("Oldtimer"));
    // The loose horse is a local in no stable, so it is opened through HorseWindows directly and
    // must be released with HorseFreed before it goes out of scope.
    THorse loose(QStringLiteral("Loose"));
    made.ShowfrmHorseInfo();
    old.ShowfrmHorseInfo();
    ASSERT_TRUE(::HorseWindows()->OpenHorseWindow(&loose));
    ::HorseWindows()->ShowHorseWindow(&loose);
    ::HorseWindows()->SetScreenCaption(&loose);

    struct TCase {
        THorse* Horse;
        THorsePage Page;
        THorsePage HiddenTab;
        const char* Caption;
    } cases[] = {{&made, hpProperties, hpOverview, "Newcomer  (Yard)"},
                 {&old, hpOverview, hpProperties, "Oldtimer  (Yard)"},
                 {&loose, hpOverview, hpProperties, "Loose"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        TfrmHorse* w = WindowOf(*c.Horse);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsPageShown(c.Page));
        EXPECT_FALSE(w->IsPageTabVisible(c.HiddenTab));
        // The body weight, diary and reports tabs stay hidden whichever page a window opens on.
        for (THorsePage sideTab : {hpBodyWeight, hpDiary, hpReports})
            EXPECT_FALSE(w->IsPageTabVisible(sideTab));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.Caption));
    }
    // The overview shows the information lines and the short reports.
    TfrmHorse* w = WindowOf(old);
    EXPECT_GT(w->findChild<QTreeWidget*>(QStringLiteral("lvHorseInformation"))->topLevelItemCount(), 0);
    // The short ration view is found through its IHtmlView interface and cast to the recording
    // view, whose CurrentHtml shows what the window wrote into it.
    auto* shortRation = dynamic_cast<TRecordingHtmlView*>(w->findChild<IHtmlView*>(QStringLiteral("wbRationShort")));
    ASSERT_NE(shortRation, nullptr);
    EXPECT_FALSE(shortRation->CurrentHtml().isEmpty());
    ::HorseWindows()->HorseFreed(&loose);
}

TEST_F(HorseWindowTest, OverviewValuesWiderThanTheirColumnWrapIntoTallerRows)
{
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    // An owner name long enough to need more than one line in the narrowed window.
    star.HorseOwner = QStringLiteral("Anne-Marie Kristoffersen Lillehaugen and family, Nedre Haugen");
    star.ShowfrmHorseInfo();
    TfrmHorse* w = WindowOf(star);
    ASSERT_NE(w, nullptr);
    // Shrinks the window to the narrowest width its layout allows, keeping its height.
    w->resize(w->minimumSizeHint().width(), w->height());
    // The resize takes effect on the list only after events are processed, so column widths are
    // read after this.
    QApplication::processEvents();
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvHorseInformation"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    const QFontMetrics metrics(list->font());
    const int valueWidth = list->columnWidth(1);
    int wrapped = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        SCOPED_TRACE(item->text(0).toStdString() + " = " + item->text(1).toStdString());
        // Every label must fit column 0; only values wider than column 1 are counted, and each of
        // those must be at least two lines tall.
        EXPECT_LE(metrics.horizontalAdvance(item->text(0)), list->columnWidth(0));
        if (metrics.horizontalAdvance(item->text(1)) <= valueWidth)
            continue;
        ++wrapped;
        EXPECT_GE(list->visualItemRect(item).height(), 2 * metrics.lineSpacing());
    }
    // The owner's long name is too wide for one line in the narrow window.
    EXPECT_GT(wrapped, 0) << "value column " << valueWidth << " px";
}

TEST_F(HorseWindowTest, NewWindowStepsDownFromTheStableWindowUnlessItIsMinimized)
{
    // With the stable window placed at (30, 20) and shown normally, the second horse window lands
    // at (70, 60), 40 right and 40 down from it; (90, 80), the next step in that series, must not
    // be used once the stable window is minimized.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    THorse& comet = AddMare(yard, QStringLiteral("Comet"));
    ASSERT_TRUE(StableWindows()->OpenStableWindow(&yard));
    StableWindows()->ShowStableWindow(&yard);
    WindowPlacement()->PlaceStableWindow(&yard, 30, 20);
    star.ShowfrmHorseInfo();
    comet.ShowfrmHorseInfo();
    EXPECT_EQ(WindowOf(comet)->pos(), QPoint(70, 60));

    THorse& nova = AddMare(yard, QStringLiteral("Nova"));
    // Minimizes every subwindow that is not a horse frame, which here is the stable window.
    for (QMdiSubWindow* s : Area.subWindowList())
        if (!qobject_cast<TfrmHorse*>(s))
            s->showMinimized();
    ASSERT_FALSE(WindowPlacement()->IsStableWindowNormalState(&yard));
    nova.ShowfrmHorseInfo();
    EXPECT_NE(WindowOf(nova)->pos(), QPoint(90, 80));
}

TEST_F(HorseWindowTest, UnchangedHorseClosesWithoutAQuestion)
{
    // An unchanged horse closed with Ctrl+W gets no question, its start snapshot is deleted, and
    // the registry no longer holds a window for it.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    star.SetLastUpdated(QDate());
    star.ShowfrmHorseInfo();
    TfrmHorse* window = WindowOf(star);
    ASSERT_NE(window, nullptr);
    const QString start = window->Session().StartSnapshotFileName();

    // Closed from the keyboard.
    QPointer<TfrmHorse> guard(window);
    // The QPointer turns null once the window is deleted, which shows that the close really
    // destroyed it.
    Area.activateWindow();
    // Ctrl+W needs focus inside the active window; if nothing has focus, the key goes to the
    // window's own widget.
    QApplication::setActiveWindow(&Area);
    window->widget()->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window->widget(), Qt::Key_W,
                    Qt::ControlModifier);
    QApplication::processEvents();
    // Windows removed with deleteLater are destroyed only when the deferred delete events are
    // delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    EXPECT_TRUE(Asker.Asked.isEmpty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_FALSE(QFile::exists(start));
    EXPECT_EQ(HorseWindows(), 0);
    EXPECT_FALSE(::HorseWindows()->HasHorseWindow(&star));
}

TEST_F(HorseWindowTest, CancelKeepsTheWindowOpenThroughACloseOfAll)
{
    // Answering Cancel during a close of all subwindows keeps the window, its snapshot and the
    // unsaved state, and writes no user data file.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    star.ShowfrmHorseInfo();
    TfrmHorse* window = WindowOf(star);
    const QString start = window->Session().StartSnapshotFileName();
    Change(star);
    Asker.Answer = hcCancel;
    // The user data file is removed first, so its absence afterwards shows that the cancel saved
    // nothing.
    QFile::remove(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"));

    Area.closeAllSubWindows();

    EXPECT_EQ(Asker.Asked, QStringList{QStringLiteral("Star")});
    EXPECT_EQ(WindowOf(star), window);
    EXPECT_TRUE(QFile::exists(start));
    EXPECT_FALSE(QFile::exists(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml")));

    // Saving the window's data first closes it without a question.
    Asker.Asked.clear();
    // ControlsToObject stores the window's controls into the horse; afterwards the close asks
    // nothing and removes the snapshot.
    HorseStableInnerWindows()->ControlsToObject(window);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Asker.Asked.isEmpty());
    EXPECT_FALSE(QFile::exists(start));
}

TEST_F(HorseWindowTest, DeleteChoiceRemovesTheHorseAfterTheWindowHasGone)
{
    // Online, so ServerCreate reaches the server and the later removal can be checked there.
    SetServerOnline(true);
    TStable& yard = NewStable(QStringLiteral("Yard"));
    ASSERT_TRUE(yard.ServerCreate().Success);
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    ASSERT_TRUE(star.ServerCreate(yard.ServerID()).Success);
    const int starID = star.ServerID();
    // A one-byte file at the horse's report path for index 1; its removal shows the horse's report
    // files go with the horse.
    const QString report = PathHorseInfoFileName(star, 1);
    QDir().mkpath(QFileInfo(report).path());
    {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The recording services call this hook for DeleteHorseByNode; it removes the horse from its
    // stable by name.
    Services.OnDeleteHorseByNode = [](THorse* Horse, TStable* Stable) { Stable->DeleteHorse(Horse->Name()); };
    star.ShowfrmHorseInfo();
    QPointer<TfrmHorse> window = WindowOf(star);
    Change(star);
    Asker.Answer = hcDelete;

    EXPECT_TRUE(window->close());
    // The horse is removed only after the window has gone, so events are pumped, deferred deletes
    // are delivered, and events are pumped again so steps queued after the deletion also run.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();

    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Asker.Asked.size(), 1);
    // Exactly one delete call, naming the stable and the horse as "Yard/Star".
    EXPECT_EQ(Services.Calls.filter(QStringLiteral("DeleteHorseByNode")), QStringList{QStringLiteral("DeleteHorseByNode Yard/Star")});
    EXPECT_FALSE(yard.HasHorse(QStringLiteral("Star")));
    EXPECT_FALSE(GServerStableCollection().ServerHasHorse(KUser, starID));
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(HorseWindowTest, CaptionsShowNoRawKeyOrName)
{
    // No label, named button, named action or tab may show a blank text, its own object name or a
    // text ending in "Txt".
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    star.FeedList->FeedListName = QStringLiteral("Winter");
    star.SetLastUpdated(QDate(2026, 3, 1));
    star.ShowfrmHorseInfo();
    TfrmHorse* w = WindowOf(star);
    ASSERT_NE(w, nullptr);

    auto bad = [](const QString& Text, const QString& Name) {
        // A text counts as bad when it is blank after trimming, equals the object name, or ends in
        // "Txt".
        return Text.trimmed().isEmpty() || Text == Name || Text.endsWith(QStringLiteral("Txt"));
    };
    // Labels allowed to be empty here: headers and images, and labels that are filled only when
    // their page shows or that hold pictures and values.
    const QStringList mayBeEmpty = {QStringLiteral("paStatusHeader"), QStringLiteral("imgHorseFlag"),
                                    QStringLiteral("imgQuarantine"), QStringLiteral("imgHorse"),
                                    QStringLiteral("lblMissingFeedsInfo"),
                                    // filled when their page shows, or pictures and values
                                    QStringLiteral("imgHorseMain"), QStringLiteral("lblBreedBloodType"),
                                    QStringLiteral("lblYoungHorseSelection"), QStringLiteral("lblMaintenanceSelectionInfo"),
                                    QStringLiteral("lblPregnantSelectionInfo"), QStringLiteral("lblLactationSelectionInfo"),
                                    QStringLiteral("lblStallionSelectionInfo"), QStringLiteral("lblTrainingEnergyRequirement"),
                                    QStringLiteral("lblRationEnergy"), QStringLiteral("lblLastRegisteredBW"),
                                    QStringLiteral("lblTodaysTheoreticalBW"), QStringLiteral("imgQuarantineStatus"),
                                    QStringLiteral("lblEstimatedGirth"), QStringLiteral("lblGirthCm"),
                                    QStringLiteral("lblTreatmentURL"), QStringLiteral("lblRequirementCalculation"),
                                    QStringLiteral("lblRationProfile"), QStringLiteral("imgPie"),
                                    QStringLiteral("imgNutrients"), QStringLiteral("imgTotalDMAllocation"),
                                    QStringLiteral("lblMealTimes"), QStringLiteral("imgMealSheet"),
                                    QStringLiteral("imgGrazing"), QStringLiteral("lblIntakeFreshweigt"),
                                    QStringLiteral("lblReportedNutrient"),
                                    QStringLiteral("imgTraining"), QStringLiteral("imgGainControl"),
                                    QStringLiteral("lblRationEnergyContent"), QStringLiteral("lblBWGainNow"),
                                    QStringLiteral("lblLastBWGain"),
                                    QStringLiteral("imgEPCalculation"), QStringLiteral("imgReportGraphNutrientColumns"),
                                    QStringLiteral("imgReportGraphNutrientContributions"),
                                    QStringLiteral("lblNutrientSufficiency")};
    // The ready images are pictures: their hint carries the words.
    for (QLabel* label : w->findChildren<QLabel*>())
        if (label->inherits("TReadyImage")) {
            // Ready images are checked only through their tooltip; the next loop skips them.
            EXPECT_FALSE(bad(label->toolTip(), label->objectName())) << label->objectName().toStdString();
        }
    // Unnamed labels and those in mayBeEmpty are skipped; every other label's text is checked.
    for (QLabel* label : w->findChildren<QLabel*>())
        if (!label->objectName().isEmpty() && !mayBeEmpty.contains(label->objectName()) &&
            !(label->inherits("TReadyImage"))) {
            EXPECT_FALSE(bad(label->text(), label->objectName())) << label->objectName().toStdString();
        }
    // The window's own controls (Qt's inner scroll and menu buttons have no caption).
    for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
        if (button->objectName().startsWith(QStringLiteral("btn"))) {
            // Only buttons named with "btn" are checked, which leaves out Qt's inner scroll and
            // menu buttons.
            EXPECT_FALSE(bad(button->text(), button->objectName())) << button->objectName().toStdString();
        }
    // Unnamed actions are skipped; named ones must carry a caption.
    for (QAction* action : w->findChildren<QAction*>())
        if (!action->objectName().isEmpty()) {
            EXPECT_FALSE(bad(action->text(), action->objectName())) << action->objectName().toStdString();
        }
    // Each tab's text is compared against the object name of its page widget.
    for (QTabWidget* tabs : {WindowForm(w), WindowFeeding(w)})
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_FALSE(bad(tabs->tabText(i), tabs->widget(i)->objectName())) << tabs->widget(i)->objectName().toStdString();

    // Composite rows.
    auto text = [w](const char* Name) { return w->findChild<QLabel*>(QString::fromLatin1(Name))->text(); };
    // The lambda returns the text of a label found by object name.
    EXPECT_EQ(text("lblHorseName"), QStringLiteral("Star"));
    // The date 2026-03-01 prints as day/month/year: "Changed 01/03/2026".
    EXPECT_EQ(text("lblHorseUpdate"), QStringLiteral("Changed 01/03/2026"));
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("btnLastMobileRation"))->text(), QStringLiteral("Mobile \"Winter\""));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("imgHorse"))->toolTip(),
              QStringLiteral("Double-click: Edit horse image\r\nRight-click: Update horse image"));
    // Menu entries as read (each has a letter of its own).
    EXPECT_EQ(CaptionWithoutMnemonic(w->findChild<QAction*>(QStringLiteral("miResetHorseAndFeedsToDefault"))->text()),
              QStringLiteral("Feed + Horse ( --> ") + AnimalCategoryName(acMaintenance) + u')');
    // CaptionWithoutMnemonic strips the accelerator marker before the text is compared.
    EXPECT_EQ(CaptionWithoutMnemonic(w->findChild<QMenu*>(QStringLiteral("miHorse"))->title()), QStringLiteral("Star"));
    EXPECT_EQ(WindowFeeding(w)->tabText(WindowFeeding(w)->indexOf(w->findChild<QWidget*>(QStringLiteral("tsRation")))),
              QStringLiteral("Ration \"Winter\""));

    // A model horse, a horse without date (away from the overview, which dates it today).
    w->ShowPage(hpDiary);
    // The window is on the diary page first, because the overview would stamp the horse with
    // today's date; oversett then refills the captions from the model stable flag and the empty
    // date.
    yard.IsModelHorseStable = true;
    star.SetLastUpdated(QDate());
    w->oversett();
    EXPECT_EQ(text("lblHorseName"), QStringLiteral("Star (Model horses)"));
    EXPECT_EQ(text("lblHorseUpdate"), QString());

    // Another language.
    GLanguageOrganizer()->SetActiveCountry(47);
    // After the active country is set to 47, RetranslateWindow reapplies the texts to the window,
    // giving the words expected below.
    HorseStableInnerWindows()->RetranslateWindow(w);
    EXPECT_EQ(WindowForm(w)->tabText(WindowForm(w)->indexOf(w->findChild<QWidget*>(QStringLiteral("tsHorseOverview")))),
              QStringLiteral("Oversikt"));
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("btnDiary"))->text(), QStringLiteral("Dagbok"));
}

TEST_F(HorseWindowTest, ActivityHorseTouchesNoTreeNodeAndCannotBeDeleted)
{
    // A group activity's horse with the same name and stable as Star gets its own window and
    // snapshot and selects no tree node.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    THorseGroupActivity activity;
    THorse& model = *activity.ActivityHorse;
    model.SetName(QStringLiteral("Star"));
    model.OwnerStablePtr = &yard;
    star.ShowfrmHorseInfo();
    Services.Calls.clear();
    model.ShowfrmHorseInfo();
    TfrmHorse* window = WindowOf(model);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, WindowOf(star));
    EXPECT_EQ(Area.activeSubWindow(), window);
    EXPECT_TRUE(Services.Calls.filter(QStringLiteral("SelectHorseNode")).isEmpty());
    EXPECT_NE(window->Session().StartSnapshotFileName(), WindowOf(star)->Session().StartSnapshotFileName());

    Change(model);
    Asker.Answer = hcDelete;
    EXPECT_TRUE(window->close());
    QApplication::processEvents();
    // Its close question disallows delete, so even a hcDelete answer calls no delete and leaves
    // Star in the yard.
    EXPECT_FALSE(Asker.LastAllowDelete);
    // Three choices reach the asker when delete is not allowed.
    EXPECT_EQ(Asker.LastChoices.size(), 3);
    EXPECT_TRUE(Services.Calls.filter(QStringLiteral("DeleteHorseByNode")).isEmpty());
    EXPECT_TRUE(yard.HasHorse(QStringLiteral("Star")));
}

TEST_F(HorseWindowTest, NamesShowAsTheyAreWritten)
{
    // Names holding HTML tags and ampersands appear exactly as written: the name label uses plain
    // text, and the title and menu title show them unchanged.
    TStable& yard = NewStable(QStringLiteral("<b>Yard</b>"));
    THorse& star = AddMare(yard, QStringLiteral("Tom & <i>Jerry</i>"));
    star.FeedList->FeedListName = QStringLiteral("A&B");
    star.ShowfrmHorseInfo();
    TfrmHorse* w = WindowOf(star);
    ASSERT_NE(w, nullptr);
    auto* name = w->findChild<QLabel*>(QStringLiteral("lblHorseName"));
    EXPECT_EQ(name->text(), QStringLiteral("Tom & <i>Jerry</i>"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tom & <i>Jerry</i>  (<b>Yard</b>)"));
    // "&&" shows a single "&" on menus, tabs and buttons.
    EXPECT_EQ(CaptionWithoutMnemonic(w->findChild<QMenu*>(QStringLiteral("miHorse"))->title()),
              QStringLiteral("Tom & <i>Jerry</i>"));
    // Here the button text doubles the "&" so that Qt displays a single one.
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("btnLastMobileRation"))->text(),
              QStringLiteral("Mobile \"A&&B\""));
}

TEST_F(HorseWindowTest, RenameOpensThePropertiesPageOnTheNameField)
{
    // StartRename opens a window for a horse that has none, on the properties page with focus in
    // the name field holding the current name.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    ::HorseWindows()->StartRename(&star);
    TfrmHorse* w = WindowOf(star);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsPageShown(hpProperties));
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("edHorseName"));
    EXPECT_EQ(name->text(), QStringLiteral("Star"));
    EXPECT_EQ(w->focusWidget(), name);
}

TEST_F(HorseWindowTest, DiaryEditsCountAsAChange)
{
    // A diary stored as an RTF stream is shown as its plain text; ControlsToHorse leaves the
    // checksum as it was at the start while the diary is untouched.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    star.DiaryStream() = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}old entry\\par}");
    star.ShowfrmHorseInfo();
    TfrmHorse* w = WindowOf(star);
    auto* diary = w->findChild<QTextEdit*>(QStringLiteral("reDiary"));
    // A diary written as rich text by older versions shows its text.
    EXPECT_EQ(diary->toPlainText(), QStringLiteral("old entry"));
    w->ControlsToHorse();
    EXPECT_EQ(star.CheckSumNow(), star.ChecksumStart); // untouched: nothing stored

    // Appending a line counts as a change: the close asks once, and Save writes the new line into
    // the diary stream.
    diary->append(QStringLiteral("Shod today"));
    Asker.Answer = hcSave;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Asker.Asked, QStringList{QStringLiteral("Star")});
    EXPECT_TRUE(QString::fromUtf8(star.DiaryStream()).contains(QStringLiteral("Shod today")));
}

// The parents' names lie outside the horse's checksum: typed in the properties page they
// are asked about at the window's close, also when every window is closed (as at the
// program's end). No leaves the file byte for byte and the horse as last saved, Yes
// stores them.
TEST_F(HorseWindowTest, ParentsTypedInThePropertiesPageAreAskedAbout)
{
    // Four rounds: closing this window or every window, each answered with keep-last-saved or
    // save.
    const struct {
        const char* Name;
        bool All; // every window closed, else this one
        THorseCloseChoice Answer;
    } cases[] = {{"window, no", false, hcKeepLastSaved}, {"window, yes", false, hcSave},
                 {"all, no", true, hcKeepLastSaved}, {"all, yes", true, hcSave}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new stable with a numbered name each round, so each case has its own Tinka and its own
        // window.
        TStable& yard = NewStable(QStringLiteral("Parents yard %1").arg(++n));
        THorse& tinka = AddMare(yard, QStringLiteral("Tinka"));
        tinka.SetLastUpdated(QDate(2026, 11, 30));
        // Saves the user data before the window opens and keeps the file's bytes, which the No
        // rounds compare against byte for byte.
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        const QByteArray saved = ReadFileBytes(UserDataFileName());
        tinka.ShowfrmHorseInfo();
        QPointer<TfrmHorse> window = WindowOf(tinka);
        ASSERT_TRUE(window);
        window->ShowPage(hpProperties);
        auto* father = window->findChild<QLineEdit*>(QStringLiteral("edFathersName"));
        ASSERT_NE(father, nullptr);
        father->setFocus();
        // keyClicks types into the focused field as a user would, so the window sees the edit as
        // input.
        QTest::keyClicks(father, QStringLiteral("Storm Jr"));
        Asker.Asked.clear();
        Asker.Answer = c.Answer;

        // Either path must destroy the window once deferred deletes are delivered.
        if (c.All)
            Area.closeAllSubWindows();
        else
            window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(Asker.Asked, QStringList{QStringLiteral("Tinka")});
        // Yes stores the father's name both on the horse and in the user data file; No leaves both
        // as last saved.
        if (c.Answer == hcSave) {
            EXPECT_EQ(tinka.Data.FathersName, QStringLiteral("Storm Jr"));
            EXPECT_TRUE(ReadFileBytes(UserDataFileName()).contains("<FathersName>Storm Jr</FathersName>"));
        } else {
            EXPECT_EQ(tinka.Data.FathersName, QString());
            EXPECT_EQ(ReadFileBytes(UserDataFileName()).toStdString(), saved.toStdString());
        }
    }
}

// A price passed on to the stable's horses while a horse's window is open: the window
// changed by nothing else closes without a question; changed, its No puts back what was
// changed in it and keeps the passed price (0.25 to 7.5, and 7.5 stays).
TEST_F(HorseWindowTest, PricePassedToAnOpenHorseSurvivesItsNo)
{
    // Two rounds: the open window is left unchanged, or its feed amount is changed before the
    // price is passed on.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        TStable& yard = NewStable(changed ? QStringLiteral("Changed price yard") : QStringLiteral("Price yard"));
        THorse& star = AddMare(yard, QStringLiteral("Star"));
        // The horse's first feed; its price must start at 0.25, and the stable feed list gets an
        // entry for the same feed.
        const int hay = star.FeedList->FeedIDs().first();
        const double kilo = star.FeedList->GetKilo(hay);
        ASSERT_DOUBLE_EQ(star.FeedList->GetPrice(hay), 0.25);
        yard.StableFeedList().Add(hay, std::make_unique<TFeedInfo>(0.0, 0.25));
        star.ShowfrmHorseInfo();
        QPointer<TfrmHorse> window = WindowOf(star);
        ASSERT_TRUE(window);
        // In the changed round the kilo is raised by 1, so the close has a change of its own to
        // ask about.
        if (changed)
            star.FeedList->GetInfo(hay)->SetKilo(kilo + 1);

        // Setting the stable's price to 7.5 reaches the open horse's feed list at once.
        EditFeedPrice(yard.StableFeedList(), hay, 7.5, true, {});

        EXPECT_DOUBLE_EQ(star.FeedList->GetPrice(hay), 7.5);
        Asker.Asked.clear();
        Asker.Answer = hcKeepLastSaved;
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // Only the changed round asks; after No the kilo is back to its start while the price
        // stays 7.5.
        EXPECT_EQ(Asker.Asked.size(), changed ? 1 : 0);
        EXPECT_DOUBLE_EQ(star.FeedList->GetPrice(hay), 7.5);
        EXPECT_DOUBLE_EQ(star.FeedList->GetKilo(hay), kilo);
    }
}

} // namespace

namespace {

// Answers the next modal dialog: picks the radio button ObjectName (none: leaves the
// selection) and presses OK, or closes the dialog with Escape. Seen gets the title and
// the radio buttons (the checked one marked).
void AnswerNextDialog(const QString& ObjectName, bool Ok, QStringList* Seen)
{
    // A 20 ms polling timer waits for a modal widget, then stops and deletes itself, so each call
    // answers one dialog. It must be started before the call that opens the dialog, because it
    // fires inside that dialog's event loop.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, ObjectName, Ok, Seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        *Seen << QStringLiteral("title ") + dialog->windowTitle();
        // Counts the buttons that have a letter and collects the letters; the counts match only
        // when no two buttons share one.
        QSet<QChar> letters;
        int lettered = 0;
        for (QRadioButton* r : dialog->findChildren<QRadioButton*>()) {
            *Seen << CaptionWithoutMnemonic(r->text()) + (r->isChecked() ? QStringLiteral(" *") : QString());
            lettered += !CaptionMnemonic(r->text()).isNull();
            letters.insert(CaptionMnemonic(r->text()));
        }
        // The OK button joins the letter check alongside the radio buttons.
        const QString ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
        lettered += !CaptionMnemonic(ok).isNull();
        letters.insert(CaptionMnemonic(ok));
        // A button without a letter puts a null QChar into the set, and then the phrase is not
        // added.
        if (lettered == letters.size() && !letters.contains(QChar()))
            *Seen << QStringLiteral("each with a letter of its own");
        // With an empty name the preselected radio button stays.
        if (!ObjectName.isEmpty())
            dialog->findChild<QRadioButton*>(ObjectName)->click();
        // OK accepts the choice shown; Escape closes the dialog instead.
        if (Ok)
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer->start();
}

// The question is titled with the horse's name; OK applies the choice shown, Escape is
// Cancel whatever is chosen.
TEST(HorseCloseDialog, OffersTheChoicesWithTheFirstPreselected)
{
    // Seven cases: OK with the first choice preselected gives hcSave, OK with the second, third or
    // fourth radio gives keep, cancel or delete, and Escape gives hcCancel whatever is chosen.
    // Every time the dialog shows the title, four choices with the first checked, and unique
    // letters.
    THorseCloseDialogAsker asker;
    const QStringList choices = {QStringLiteral("Yes"), QStringLiteral("No. Keep"), QStringLiteral("Cancel"),
                                 QStringLiteral("Delete")};
    struct TCase {
        const char* Radio;
        bool Ok;
        THorseCloseChoice Expected;
    } cases[] = {{"", true, hcSave},          {"rbChoice1", true, hcKeepLastSaved}, {"rbChoice2", true, hcCancel},
                 {"rbChoice3", true, hcDelete}, {"rbChoice2", false, hcCancel},     {"", false, hcCancel},
                 {"rbChoice1", false, hcCancel}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Radio);
        QStringList seen;
        AnswerNextDialog(QString::fromLatin1(c.Radio), c.Ok, &seen);
        EXPECT_EQ(asker.AskSaveChangedHorse(QStringLiteral("Star"), choices, true), c.Expected);
        EXPECT_EQ(seen, QStringList({QStringLiteral("title Star"), QStringLiteral("Yes *"), QStringLiteral("No. Keep"),
                                     QStringLiteral("Cancel"), QStringLiteral("Delete"),
                                     QStringLiteral("each with a letter of its own")}));
    }
    // Without the delete choice only three are offered.
    QStringList seen;
    // With three choices and no delete, seen holds the title, three radio buttons and the letter
    // line: five entries.
    AnswerNextDialog(QString(), true, &seen);
    EXPECT_EQ(asker.AskSaveChangedHorse(QStringLiteral("Star"), choices.mid(0, 3), false), hcSave);
    EXPECT_EQ(seen.size(), 5);
}

} // namespace

// A language switch rebuilds the page a horse window shows even when another window is in
// front: the requirement page's sub-tab follows.
TEST_F(HorseWindowTest, AWindowBehindAnotherFollowsALanguageSwitch)
{
    // The star window shows the requirements page and is then put behind nova's window.
    TStable& yard = NewStable(QStringLiteral("Yard"));
    THorse& star = AddMare(yard, QStringLiteral("Star"));
    THorse& nova = AddMare(yard, QStringLiteral("Nova"));
    star.ShowfrmHorseInfo();
    TfrmHorse* behind = WindowOf(star);
    ASSERT_NE(behind, nullptr);
    behind->ShowPage(hpRequirements);
    nova.ShowfrmHorseInfo();
    // Precondition: the window under test is not the active one.
    ASSERT_NE(Area.activeSubWindow(), behind);
    auto* requirements = behind->findChild<QTabWidget*>(QStringLiteral("pcRequirements"));
    ASSERT_TRUE(requirements);
    ASSERT_TRUE(requirements->isVisible());
    EXPECT_EQ(requirements->tabText(0), QStringLiteral("Requirements"));

    // The language changes, and every subwindow is retranslated, including the one behind; the
    // sub-tab text must follow.
    GLanguageOrganizer()->SetActiveCountry(47);
    for (QMdiSubWindow* w : Area.subWindowList())
        HorseStableInnerWindows()->RetranslateWindow(w);
    EXPECT_EQ(requirements->tabText(0), QStringLiteral("Behov"));
}
