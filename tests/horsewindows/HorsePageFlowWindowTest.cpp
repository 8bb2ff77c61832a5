// The horse window's page flow and the properties page's actions, offscreen against the
// stand-in server: ready images and tabs, category changes, breed choice and pictures.
#include "HorsePagesTestSupport.h"

#include "common/StandInServerTest.h"
#include "common/ui/ShotSupport.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uReadyImage.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/mirror/uServerMirror.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "foundation/settings/PreferencesObj.h"
#include "horsewindows/horse/HorseFeedSelectionPage.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorsePageFlow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class HorsePageFlowWindowTest : public THorsePagesTest {
protected:
    // Looks up a child widget anywhere under the window by its object name, so the tests can reach
    // page controls without knowing the page layout; the result is null when nothing carries that
    // name, which is why callers assert on it before use.
    template <typename W>
    static W* FlowChild(TfrmHorse* Window, const char* Name)
    {
        return Window->findChild<W*>(QString::fromLatin1(Name));
    }
    static bool FlowTabShown(QTabWidget* Tabs, const char* Name)
    {
        // The page is searched among all descendants of Tabs, then its index among Tabs' own pages
        // is checked, so a missing name gives false rather than a crash.
        QWidget* page = Tabs->findChild<QWidget*>(QString::fromLatin1(Name));
        return page && Tabs->isTabVisible(Tabs->indexOf(page));
    }
    static QStringList FlowShownTabs(QTabWidget* Tabs)
    {
        // Collects the object names of the visible tabs in tab order; tests compare the list
        // directly or print it in a failure message to show which tabs were visible instead.
        QStringList names;
        for (int i = 0; i < Tabs->count(); ++i)
            if (Tabs->isTabVisible(i))
                names << Tabs->widget(i)->objectName();
        return names;
    }
    static void FlowClickReady(TfrmHorse* Window, const char* Name)
    {
        // A fatal assertion inside a void helper only leaves the helper, not the calling test, so
        // a missing image ends in a failure naming it while the test goes on with its next checks.
        auto* image = FlowChild<TReadyImage>(Window, Name);
        ASSERT_NE(image, nullptr) << Name;
        QTest::mouseClick(image, Qt::LeftButton);
    }
    // The window on its properties page.
    TfrmHorse* FlowProperties(THorse& Horse)
    {
        // A failed open returns null here, and the page switch is skipped, so each caller asserts
        // on the result itself.
        TfrmHorse* w = PagesOpen(Horse);
        if (w)
            w->ShowPage(hpProperties);
        return w;
    }
    // A question recorded whose text holds Part.
    bool FlowAsked(const QString& Part) const
    {
        // Both the body text and the caption are searched, and the first match in any recorded
        // question counts, whatever its order or dialog kind.
        for (const TRecordingNotifier::TQuestion& q : PagesNotifier.Questions)
            if (q.Text.contains(Part) || q.Caption.contains(Part))
                return true;
        return false;
    }
};

// A horse without a ration opens on the overview with the feeding tab shown: the user
// reaches the feeding pages without "Make ration".
TEST_F(HorsePageFlowWindowTest, OverviewOfAHorseWithoutARationShowsTheFeedingTab)
{
    // The horse starts with an empty feed list; the test relies on that, so the precondition is
    // asserted rather than assumed.
    THorse& h = PagesAdd(MakeHorse(QStringLiteral("Unfed"), acMaintenance, 480));
    ASSERT_EQ(h.FeedList->Count(), 0);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsPageShown(hpOverview));
    QTabWidget* form = PagesForm(w);
    // On failure the message lists every visible tab, which shows at once what the overview
    // offered instead.
    EXPECT_TRUE(FlowTabShown(form, "tsFeedsAndfeeding")) << FlowShownTabs(form).join(u' ').toStdString();
    // Through the tab the user reaches the feed selection.
    form->setCurrentWidget(form->findChild<QWidget*>(QStringLiteral("tsFeedsAndfeeding")));
    // Switching the main tab to the feeding page must leave the feed selection reachable there.
    EXPECT_TRUE(FlowTabShown(PagesFeeding(w), "tsSelectFeeds"));
}

TEST_F(HorsePageFlowWindowTest, CategoryChanges)
{
    // An adult cannot become young: one-button notice, the previous page back.
    THorse& mare = PagesAdd(MakeMare(QStringLiteral("Bella")));
    TfrmHorse* w = FlowProperties(mare);
    ASSERT_NE(w, nullptr);
    auto* category = FlowChild<QTabWidget>(w, "pcCategory");
    // The category tabs are indexed by the category values themselves, so the mare's maintenance
    // category must be the current tab on opening.
    ASSERT_EQ(category->currentIndex(), int(acMaintenance));
    // Changing the tab runs the page's handler at once, so the notice is already recorded when the
    // next line checks it.
    category->setCurrentIndex(acYoung);
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions[0].Kind, TDialogKind::Continue);
    EXPECT_TRUE(PagesNotifier.Questions[0].Text.contains(PagesText("CreateNewHorseInsteadTxt")));
    EXPECT_EQ(category->currentIndex(), int(acMaintenance));
    // The refused change must not reach the page's working copy either, not only the visible tab.
    EXPECT_EQ(PagesProperties(w)->Copy.SelectedCategory, acMaintenance);

    // A two-year-old made adult is offered five years: Cancel keeps everything.
    auto young = MakeYoungHorse();
    // A horse two years old; together with the weight added below it holds two weights, which the
    // Cancel branch must leave untouched.
    young->Data.BirthDate = ClockToday().addYears(-2);
    young->BodyWeights.Add(DateToDelphiSerial(ClockToday().addDays(-20)), 320, 1);
    THorse& filly = PagesAdd(std::move(young), QStringLiteral("Paddock"));
    w = FlowProperties(filly);
    category = FlowChild<QTabWidget>(w, "pcCategory");
    // The notifier is shared by all windows of the test, so earlier questions are cleared to make
    // the count refer to this change only.
    PagesNotifier.Questions.clear();
    // The queued answer is handed to the next question the page asks.
    PagesNotifier.Answers = {TDialogAnswer::Cancel};
    category->setCurrentIndex(acMaintenance);
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions[0].Kind, TDialogKind::YesCancel);
    EXPECT_EQ(category->currentIndex(), int(acYoung));
    EXPECT_EQ(filly.Data.BirthDate, ClockToday().addYears(-2));
    EXPECT_EQ(filly.BodyWeights.Count(), 2);

    // Yes: five years old, one unobserved weight of the breed's adult weight.
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    category->setCurrentIndex(acMaintenance);
    EXPECT_EQ(category->currentIndex(), int(acMaintenance));
    // Sixty months back is the five years the question offers.
    EXPECT_EQ(filly.Data.BirthDate, ClockToday().addMonths(-60));
    ASSERT_EQ(filly.BodyWeights.Count(), 1);
    // Yes replaces all earlier weights by one entry equal to the breed's adult weight, and
    // registration 0 marks it as not observed.
    EXPECT_DOUBLE_EQ(filly.BodyWeights.GetWeight(0)->Weight, filly.HorseBreedAdultBodyWeight());
    EXPECT_EQ(filly.BodyWeights.GetWeight(0)->WeightRegistration, 0);
    // Leaving the page writes the working copy back, which is when the horse itself must take the
    // new category and birth date.
    PagesPage<THorsePropertiesPage>(w, hpProperties)->tsHorsePropertiesExit();
    EXPECT_EQ(filly.Data.AnimalCategory, acMaintenance);
    EXPECT_EQ(filly.Data.BirthDate, ClockToday().addMonths(-60));

    // Training chosen for a pregnant mare asks to end the pregnancy; No keeps her pregnant.
    THorse& hope = PagesAdd(MakePregnantMare(), QStringLiteral("Meadow"));
    w = FlowProperties(hope);
    category = FlowChild<QTabWidget>(w, "pcCategory");
    // A pregnant mare opens with the pregnancy tab current.
    ASSERT_EQ(category->currentIndex(), int(acPregnant));
    PagesNotifier.Questions.clear();
    PagesNotifier.Answers = {TDialogAnswer::No};
    category->setCurrentIndex(acTraining);
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(category->currentIndex(), int(acPregnant));
    // The covering button still offers to end the pregnancy, a visible sign that No left her
    // pregnant.
    EXPECT_EQ(FlowChild<QPushButton>(w, "btnHorseIsCovered")->text(), PagesText("TerminatePregnancyTxt"));
    EXPECT_TRUE(hope.IsPregnant());
}

TEST_F(HorsePageFlowWindowTest, BreedTakesOverWeightsOnlyByOk)
{
    // A registered breed the mares do not have yet; as mares they take its female weight, so a
    // taken-over weight reads 750.
    auto heavy = std::make_shared<TBreed>();
    heavy->BreedID = 2;
    heavy->GlobalName = QStringLiteral("Sample heavy");
    heavy->MaleWeight = 800;
    heavy->FemaleWeight = 750;
    heavy->BloodType = btColdBlood;
    GStandardBreeds()->AddBreed(heavy);
    // The combo lists breeds under their display name for the active country, so the same name is
    // used to find the entry.
    const QString heavyName = heavy->DisplayName(TPreferences::ActiveCountry());

    // Each case gives the expected question count, weight count and last weight after Ok: a
    // just-created mare gets 750 without a question, an older one is asked once, and No keeps her
    // two weights, the last being 500.
    struct TCase {
        const char* Name;
        bool JustCreated;
        TDialogAnswer Answer;
        int Questions;
        int Weights;
        double LastWeight;
    } cases[] = {
        {"just created", true, TDialogAnswer::Yes, 0, 1, 750},
        {"another adult, yes", false, TDialogAnswer::Yes, 1, 1, 750},
        {"another adult, no", false, TDialogAnswer::No, 1, 2, 500},
    };
    // The counter gives every mare and yard its own name, so no case meets a horse left by an
    // earlier one.
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto mare = MakeMare(QStringLiteral("Breed %1").arg(++n));
        // A second weight ten days old, so the count of two before Ok shows the breed choice alone
        // changed nothing.
        mare->BodyWeights.Add(DateToDelphiSerial(ClockToday().addDays(-10)), 490, 1);
        mare->CreatedNowByUser = c.JustCreated;
        THorse& h = PagesAdd(std::move(mare), QStringLiteral("Breed yard %1").arg(n));
        TfrmHorse* w = FlowProperties(h);
        ASSERT_NE(w, nullptr);
        auto* list = FlowChild<QComboBox>(w, "cbStandardBreed");
        const int index = list->findText(heavyName);
        ASSERT_GE(index, 0);
        // The breed list is only taken up after entering the breed editing mode, so the button is
        // clicked first.
        FlowChild<QPushButton>(w, "btnEditBreedData")->click();
        list->setCurrentIndex(index);
        // A programmatic setCurrentIndex does not emit activated, which Qt sends only for user
        // choices, so the signal is emitted by hand to run the page's handler.
        emit list->activated(index);
        // The choice alone changes no weight.
        EXPECT_EQ(PagesProperties(w)->Copy.SelectedBreed, heavy.get());
        EXPECT_EQ(h.BodyWeights.Count(), 2);
        PagesNotifier.Questions.clear();
        PagesNotifier.Answers = {c.Answer};
        // Ok is where the weights may change; the answer queued above is used only if the page
        // asks.
        FlowChild<QPushButton>(w, "btnBreedOk")->click();
        EXPECT_EQ(PagesNotifier.Questions.size(), c.Questions);
        EXPECT_EQ(h.BodyWeights.Count(), c.Weights);
        EXPECT_DOUBLE_EQ(h.BodyWeights.GetLast()->Weight, c.LastWeight);
    }

    // Cancel puts the previous breed back.
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Cancel")), QStringLiteral("Cancel yard"));
    TfrmHorse* w = FlowProperties(h);
    // The mare's breed before editing, compared after Cancel.
    const TBreed* before = PagesProperties(w)->Copy.SelectedBreed;
    ASSERT_NE(before, nullptr);
    auto* list = FlowChild<QComboBox>(w, "cbStandardBreed");
    FlowChild<QPushButton>(w, "btnEditBreedData")->click();
    list->setCurrentIndex(list->findText(heavyName));
    emit list->activated(list->currentIndex());
    EXPECT_EQ(PagesProperties(w)->Copy.SelectedBreed, heavy.get());
    FlowChild<QPushButton>(w, "btnBreedCancel")->click();
    EXPECT_EQ(PagesProperties(w)->Copy.SelectedBreed, before);
    // MakeMare's single weight is untouched because Cancel never reaches the weight step.
    EXPECT_EQ(h.BodyWeights.Count(), 1);
}

TEST_F(HorsePageFlowWindowTest, PicturesAreStoredSafely)
{
    // The source pictures live in a temporary directory that is removed when the test ends.
    QTemporaryDir sources;
    const QString png = sources.filePath(QStringLiteral("photo.png"));
    // An upper-case extension, to show that the stored file keeps the extension's case.
    const QString jpeg = sources.filePath(QStringLiteral("big.JPG"));
    // A file with a picture extension but text contents, to exercise the unreadable-file path.
    const QString broken = sources.filePath(QStringLiteral("broken.jpg"));
    QImage small(120, 80, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    ASSERT_TRUE(small.save(png, "PNG"));
    QImage large(1000, 600, QImage::Format_RGB32);
    large.fill(Qt::darkRed);
    ASSERT_TRUE(large.save(jpeg, "JPEG"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    QString chosen;
    // Replaces the file dialog: it checks that the filter lists both lower- and upper-case
    // patterns and returns whatever chosen holds at the moment of the click.
    SetOpenFileNameFunc([&](QWidget*, const QString&, const QString& Filter, const QString&, bool) {
        EXPECT_TRUE(Filter.contains(QStringLiteral("*.jpeg")) && Filter.contains(QStringLiteral("*.PNG")));
        return QStringList{chosen};
    });

    THorse& star = PagesAdd(MakeMare(QStringLiteral("Star")), QStringLiteral("North"));
    TfrmHorse* w = FlowProperties(star);
    ASSERT_NE(w, nullptr);
    // Setting chosen before the click decides which file the replaced dialog returns.
    auto load = [&](const QString& File) {
        chosen = File;
        FlowChild<QPushButton>(w, "btnImportUserImage")->click();
    };

    load(png);
    // A reference, so later checks read the page's current values after each further import.
    const THorsePropertyCopy& copy = PagesProperties(w)->Copy;
    EXPECT_EQ(copy.SelectedImageFileType, hiUserHorse);
    // The stored name is the horse's name plus the source file's extension.
    EXPECT_EQ(copy.SelectedHorseImageFileName, QStringLiteral("Star.png"));
    const QString folder = TPreferences::UserDataImageFolder();
    // QImageReader inspects the stored bytes, so this checks a real PNG was written to the user
    // image folder.
    EXPECT_EQ(QImageReader(QDir(folder).filePath(QStringLiteral("Star.png"))).format(), QByteArray("png"));

    load(jpeg);
    // The second import replaces the first picture in the working copy.
    ASSERT_EQ(copy.SelectedHorseImageFileName, QStringLiteral("Star.JPG"));
    const QString stored = QDir(folder).filePath(QStringLiteral("Star.JPG"));
    QImageReader storedReader(stored);
    EXPECT_EQ(storedReader.format(), QByteArray("jpeg"));
    // The 1000-pixel-wide source must arrive no wider than 277 pixels, and a positive width proves
    // the stored JPEG can be read.
    EXPECT_LE(storedReader.size().width(), 277);
    EXPECT_GT(storedReader.size().width(), 0);
    // Only leaving the page copies the picture name into the horse's data.
    PagesPage<THorsePropertiesPage>(w, hpProperties)->tsHorsePropertiesExit();
    EXPECT_EQ(star.Data.ImageFileName, QStringLiteral("Star.JPG"));

    // An unreadable file: the message, the picture stays.
    load(broken);
    // The unreadable file produces exactly one message and no dialog question.
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_EQ(copy.SelectedHorseImageFileName, QStringLiteral("Star.JPG"));
    // Nothing named after the broken file's lower-case extension was written.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Star.jpg"))));

    // Another stable's Star takes a free name; the first Star's file stays byte for byte.
    QFile first(stored);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The first Star's stored bytes are kept so the second import can be shown to leave them
    // unchanged.
    const QByteArray firstBytes = first.readAll();
    first.close();
    THorse& other = PagesAdd(MakeMare(QStringLiteral("Star")), QStringLiteral("South"));
    TfrmHorse* w2 = FlowProperties(other);
    ASSERT_NE(w2, nullptr);
    chosen = jpeg;
    FlowChild<QPushButton>(w2, "btnImportUserImage")->click();
    // Star.JPG is already taken, so the second Star gets the next free name with a number in
    // brackets.
    EXPECT_EQ(PagesProperties(w2)->Copy.SelectedHorseImageFileName, QStringLiteral("Star (2).JPG"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The first file is reread after the second import and must match byte for byte.
    EXPECT_EQ(first.readAll(), firstBytes);
}

TEST_F(HorsePageFlowWindowTest, ReadyImagesLeadThroughThePages)
{
    // A horse just created: the properties page's image leads to the overview only.
    auto fresh = MakeMare(QStringLiteral("Fresh"));
    // A freshly created horse opens on its properties page, as the assertion below requires.
    fresh->CreatedNowByUser = true;
    THorse& h = PagesAdd(std::move(fresh));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsHorseProperties"));
    FlowClickReady(w, "imgHorsePropertiesReady");
    EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsHorseOverview"));
    // After the ready image only the overview tab may be visible.
    EXPECT_EQ(FlowShownTabs(PagesForm(w)), QStringList{QStringLiteral("tsHorseOverview")});

    // The body weight page opened from the properties page returns there; its tab goes.
    THorse& mare = PagesAdd(MakeMare(QStringLiteral("Weighed")), QStringLiteral("Scale yard"));
    w = FlowProperties(mare);
    // The body weight page reached through this button remembers the properties page as its way
    // back.
    FlowChild<QPushButton>(w, "btnEditBWData")->click();
    EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsBodyWeight"));
    FlowClickReady(w, "imgBodyWeightsReady");
    EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsHorseProperties"));
    // Returning hides the body weight tab again.
    EXPECT_FALSE(FlowTabShown(PagesForm(w), "tsBodyWeight"));
    // Opened otherwise, the image leads to the overview; leaving by a tab also hides it.
    w->ShowPage(hpBodyWeight);
    FlowClickReady(w, "imgBodyWeightsReady");
    EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsHorseOverview"));
    w->ShowPage(hpBodyWeight);
    ASSERT_TRUE(FlowTabShown(PagesForm(w), "tsBodyWeight"));
    // Switching pages by ShowPage also hides the body weight tab, not only the ready image.
    w->ShowPage(hpOverview);
    EXPECT_FALSE(FlowTabShown(PagesForm(w), "tsBodyWeight"));
}

TEST_F(HorsePageFlowWindowTest, FeedSelectionSteps)
{
    auto empty = MakeHorse(QStringLiteral("Hungry"), acMaintenance, 500);
    THorse& h = PagesAdd(std::move(empty));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    // With no feed chosen the ready image shows one message and keeps the selection page current.
    FlowClickReady(w, "imgFeedSelectionReady");
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PagesText("NoFeedsSelectedTxt")});
    EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QStringLiteral("tsSelectFeeds"));

    // Oats alone: the roughage question; Yes stays, No goes on to the allocation page.
    GiveFeed(h, QStringLiteral("Oats"), grain, 2, {{"Energy", 3.0}});
    // Grain without roughage makes the page ask; Yes means staying to add roughage.
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    FlowClickReady(w, "imgFeedSelectionReady");
    EXPECT_TRUE(FlowAsked(PagesText("RoughageMissingTxt")));
    EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QStringLiteral("tsSelectFeeds"));
    // No lets the flow continue past the missing roughage to the allocation page, whose tab
    // becomes visible.
    PagesNotifier.Answers = {TDialogAnswer::No};
    FlowClickReady(w, "imgFeedSelectionReady");
    EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QStringLiteral("tsAllocateFeed"));
    EXPECT_TRUE(FlowTabShown(PagesFeeding(w), "tsAllocateFeed"));
}

TEST_F(HorsePageFlowWindowTest, RationReadyCreatesTheRationOnTheServer)
{
    // The server must be online and the user known before a stable can be created there.
    SetServerOnline(true);
    UserAccount().UserID = KSampleUser;
    auto owned = std::make_unique<TStable>(QStringLiteral("Online yard"));
    TStable& stable = *owned;
    GStableCollection().AddStable(std::move(owned));
    // The stable gets its server ID here, which every horse below needs for its own server
    // creation.
    ASSERT_TRUE(GServerStableCollection().ServerCreateStable(KSampleUser, stable).Success);

    const QStringList faults = {QString(), QStringLiteral("1:status=500"), QStringLiteral("1:status=403"),
                                QStringLiteral("1:delay=3000"), QStringLiteral("1:badbody")};
    int n = 0;
    for (const QString& fault : faults) {
        SCOPED_TRACE(fault.toStdString());
        auto mare = MakeMare(QStringLiteral("Online %1").arg(++n));
        mare->CreatedNowByUser = true;
        // The reference is taken before the horse moves into the stable, whose collection then
        // owns it.
        THorse& h = *mare;
        stable.AddHorse(std::move(mare));
        SetServerOnline(true);
        ASSERT_TRUE(h.ServerCreate(stable.ServerID()).Success);
        // A new horse has no ration on the server yet, so a positive ID afterwards can only come
        // from the ready step.
        ASSERT_EQ(h.FeedList->ServerID(), 0);
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        // Faults from the previous pass are cleared so each pass injects only its own.
        ASSERT_TRUE(PagesServer->ClearFaults());
        if (!fault.isEmpty()) {
            ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/ration/create/:") + fault));
        }
        // HTTP timing is scaled only for the delay fault and reset right after the call, so the
        // other passes run at normal scale.
        SetHttpTimeScale(fault.contains(QStringLiteral("delay")) ? 0.02 : 1);
        PagesNotifier.Messages.clear();
        // Drives the ration-done step directly, the same step the ration page's ready action leads
        // to.
        w->PageReady(rtRationDone);
        SetHttpTimeScale(1);
        // Whatever the server answered, the new-horse flag is cleared and the overview shown.
        EXPECT_FALSE(h.CreatedNowByUser);
        EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsHorseOverview"));
        if (fault.isEmpty()) {
            EXPECT_GT(h.FeedList->ServerID(), 0);
            EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
            // Success is also confirmed in the server's log, where the create request ended with
            // status 202.
            EXPECT_TRUE(PagesServer->SettledLogLines().filter(QStringLiteral("horse_api/ration/create/")).join(u'\n').contains(
                QStringLiteral("status=202")));
        } else {
            // Each failure leaves the ration without a server ID and shows exactly one message.
            EXPECT_EQ(h.FeedList->ServerID(), 0);
            EXPECT_EQ(PagesNotifier.Messages.size(), 1);
        }
    }
}

TEST_F(HorsePageFlowWindowTest, ExerciseAndGainPanels)
{
    // A trained mare with a ration: the energy figures, the ration's energy and its bar.
    auto runner = MakeMare(QStringLiteral("Runner"));
    runner->Data.AnimalCategory = acTraining;
    // With this user work factor the energy label must end with 1.50 times the maintenance need.
    runner->Data.UserDefWorkFactor = 0.5;
    THorse& h = PagesAdd(std::move(runner));
    TfrmHorse* w = FlowProperties(h);
    ASSERT_NE(w, nullptr);
    // The exercise page's own label (the pregnant mare's exercise frame has one of that name too).
    QWidget* exercise = FlowChild<QWidget>(w, "tsExercise");
    ASSERT_NE(exercise, nullptr);
    // Searching inside the exercise page picks that page's label rather than the namesake
    // elsewhere in the window.
    auto* energy = exercise->findChild<QLabel*>(QStringLiteral("lblTrainingEnergyRequirement"));
    ASSERT_NE(energy, nullptr);
    const QString requirement = energy->text();
    EXPECT_TRUE(requirement.endsWith(QStringLiteral("(1.50 * ") + AnimalCategoryName(acMaintenance) + u')'))
        << requirement.toStdString();
    EXPECT_FALSE(FlowChild<QLabel>(w, "lblRationEnergyContent")->text().isEmpty());
    EXPECT_FALSE(FlowChild<QLabel>(w, "imgTraining")->pixmap().isNull());
    // The spinner moves the level one step and the figures follow.
    auto* slider = FlowChild<QSlider>(w, "tbExerciseLevel");
    const int level = slider->value();
    // The spin button moves the slider by one step, and the label then ends with 1.51.
    FlowChild<QToolButton>(w, "spExerciseLevelUp")->click();
    EXPECT_EQ(slider->value(), level + 1);
    EXPECT_TRUE(energy->text().endsWith(
        QStringLiteral("(1.51 * ") + AnimalCategoryName(acMaintenance) + u')'));
    // Saves a picture of the window for visual inspection.
    SaveShot(*w, QStringLiteral("horse-exercise-page"));

    // A filly raised at the user's own pace: the gain picture moves the chosen gain.
    auto young = MakeYoungHorse();
    // With this gain rate the gain controls are shown, as asserted below.
    young->Data.YoungHorseWeightGainRate = wgAdvanced;
    THorse& filly = PagesAdd(std::move(young), QStringLiteral("Paddock"));
    w = FlowProperties(filly);
    auto* gainBox = FlowChild<QWidget>(w, "gbGainControls");
    ASSERT_NE(gainBox, nullptr);
    // isVisibleTo judges visibility relative to the window, which works offscreen without the
    // window being shown.
    EXPECT_TRUE(gainBox->isVisibleTo(w));
    const double before = PagesProperties(w)->Copy.SelectedUserDefinedWeightGain;
    FlowChild<QToolButton>(w, "spGainChangeUp")->click();
    EXPECT_GT(PagesProperties(w)->Copy.SelectedUserDefinedWeightGain, before);
    EXPECT_FALSE(FlowChild<QLabel>(w, "imgGainControl")->pixmap().isNull());
    EXPECT_FALSE(FlowChild<QLabel>(w, "lblBWGainNow")->text().isEmpty());
    SaveShot(*w, QStringLiteral("horse-young-page"));
}

TEST_F(HorsePageFlowWindowTest, SelectedFeedsRemovalAndPreviousDiet)
{
    // Of two feeds named "Hay" the clicked one goes.
    auto horse = MakeHorse(QStringLiteral("Twin hay"), acMaintenance, 500);
    // GiveFeed returns the new feed's ID, so the two feeds named Hay are told apart by ID.
    const int first = GiveFeed(*horse, QStringLiteral("Hay"), hay, 5, {{"Energy", 1.9}});
    const int second = GiveFeed(*horse, QStringLiteral("Hay"), hay, 3, {{"Energy", 1.8}});
    THorse& h = PagesAdd(std::move(horse));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    auto* list = FlowChild<QListWidget>(w, "lbSelectedFeeds");
    ASSERT_NE(list, nullptr);
    QListWidgetItem* clicked = nullptr;
    // The item is found by the feed ID kept in its user data, since both items show the same text.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == second)
            clicked = list->item(i);
    ASSERT_NE(clicked, nullptr);
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    // The popup handler is called directly at the item's centre; the queued Yes answers the
    // removal question.
    PagesPage<THorseFeedSelectionPage>(w, hpSelectFeeds)->lbSelectedFeedsContextPopup(list->visualItemRect(clicked).center());
    EXPECT_EQ(h.FeedList->FeedIDs(), QList<int>{first});
    EXPECT_EQ(list->count(), 1);

    // The previous diet: only the feeds the collection holds, with amount and price.
    TFeedList& diet = h.OwnerStablePtr->LastSelectedDiet();
    diet.Clear();
    diet.Add(first, std::make_unique<TFeedInfo>(4.5, 0.3));
    // An ID the feed collection does not hold, which must be dropped when the diet is used.
    diet.Add(987654, std::make_unique<TFeedInfo>(1.0, 2.0));
    FlowChild<QPushButton>(w, "btnUseLastSelectedDiet")->click();
    ASSERT_EQ(h.FeedList->FeedIDs(), QList<int>{first});
    // Amount and price come from the diet's entry, replacing those the feed had before.
    EXPECT_DOUBLE_EQ(h.FeedList->GetInfo(first)->Kilo(), 4.5);
    EXPECT_DOUBLE_EQ(h.FeedList->GetInfo(first)->Price(), 0.3);
}

TEST_F(HorsePageFlowWindowTest, LeavingTheSelectionKeepsOwnFeedsAndAsksForPasture)
{
    // Hay, a feed the catalogue lost and a feed the user made offline (negative ID).
    auto horse = MakeHorse(QStringLiteral("Lost feeds"), acMaintenance, 500);
    const int hayID = GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 8, {{"Energy", 1.9}});
    auto own = std::make_shared<TFeed>();
    // A negative ID marks a feed the user made offline.
    own->SetVarnholdID(-7);
    own->SetFeedName(QStringLiteral("Own haylage"));
    own->SetFeedType(haylage);
    own->SetDryMatter(60);
    // A fresh offline collection holds the own feed, and the main collection too so the page can
    // look it up.
    GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
    GOfflineUserFeedCollection()->AddFeed(-7, own);
    GFeedCollection()->AddFeed(-7, own);
    horse->FeedList->Add(-7, std::make_unique<TFeedInfo>(2.0, 0.0));
    // A feed ID missing from the catalogue.
    horse->FeedList->Add(987654, std::make_unique<TFeedInfo>(1.0, 0.0));
    THorse& h = PagesAdd(std::move(horse), QStringLiteral("Lost yard"));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    FlowClickReady(w, "imgFeedSelectionReady");
    // Leaving the selection drops the lost feed but keeps the hay and the own feed.
    EXPECT_EQ(h.FeedList->FeedIDs(), QList<int>({-7, hayID}));
    EXPECT_EQ(FlowChild<QListWidget>(w, "lbSelectedFeeds")->count(), 2);
    EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QStringLiteral("tsAllocateFeed"));
    // Dropping the lost feed shows no message.
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());

    // Grazing without a pasture feed: told, and the page stays.
    auto grazer = MakeMare(QStringLiteral("Grazer"));
    // Grazing with no pasture feed among the selection must stop the flow.
    grazer->IsGrazing = true;
    grazer->Data.HoursOnPasture = 0;
    THorse& g = PagesAdd(std::move(grazer), QStringLiteral("Field yard"));
    w = PagesOpen(g);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    FlowClickReady(w, "imgFeedSelectionReady");
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PastureMissingText()});
    EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QStringLiteral("tsSelectFeeds"));
    // With pasture the hours the box shows are taken and the flow goes on.
    GiveFeed(g, QStringLiteral("Spring pasture"), pasture, 0, {{"Energy", 1.0}});
    // Reopening the page lets it show the newly given pasture feed.
    w->ShowPage(hpSelectFeeds);
    auto* hours = FlowChild<QComboBox>(w, "cbHoursGrazing");
    ASSERT_NE(hours, nullptr);
    {
        // The blocker stops the combo from writing the hours at once, so only the ready image can
        // take them.
        const QSignalBlocker quiet(hours);
        hours->setCurrentIndex(hours->findText(QStringLiteral("12")));
    }
    // Guards the check below: the horse must not have 12 hours already.
    ASSERT_NE(g.Data.HoursOnPasture, 12);
    PagesNotifier.Messages.clear();
    FlowClickReady(w, "imgFeedSelectionReady");
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
    // The ready image read the combo's shown value into the horse.
    EXPECT_EQ(g.Data.HoursOnPasture, 12);
    EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QStringLiteral("tsAllocateFeed"));
}

TEST_F(HorsePageFlowWindowTest, CurrentDataPanelFollowsNameAndBreed)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Named")), QStringLiteral("Panel yard"));
    TfrmHorse* w = FlowProperties(h);
    ASSERT_NE(w, nullptr);
    auto* panel = FlowChild<QWidget>(w, "paCurrentHorseData");
    ASSERT_NE(panel, nullptr);
    // The category tabs sit inside the current-data panel, so hiding the panel hides them too.
    EXPECT_TRUE(panel->isAncestorOf(FlowChild<QTabWidget>(w, "pcCategory")));
    EXPECT_TRUE(panel->isVisibleTo(w));
    auto* name = FlowChild<QLineEdit>(w, "edHorseName");
    name->clear();
    // An empty name hides the panel; typing the name back shows it again.
    EXPECT_FALSE(panel->isVisibleTo(w));
    QTest::keyClicks(name, QStringLiteral("Named"));
    EXPECT_TRUE(panel->isVisibleTo(w));

    // A horse without a breed: hidden until one is chosen.
    auto unbred = MakeMare(QStringLiteral("Unbred"));
    // A breed ID of 0 leaves the horse without a breed.
    unbred->BreedID = 0;
    THorse& u = PagesAdd(std::move(unbred), QStringLiteral("Unbred yard"));
    w = FlowProperties(u);
    ASSERT_NE(w, nullptr);
    panel = FlowChild<QWidget>(w, "paCurrentHorseData");
    EXPECT_FALSE(panel->isVisibleTo(w));
    SaveShot(*w, QStringLiteral("horse-properties-without-breed"));
    auto* list = FlowChild<QComboBox>(w, "cbStandardBreed");
    ASSERT_GT(list->count(), 0);
    FlowChild<QPushButton>(w, "btnEditBreedData")->click();
    // Any breed will do, so the first entry is taken, and activated is emitted by hand as
    // setCurrentIndex does not send it.
    list->setCurrentIndex(0);
    emit list->activated(0);
    ASSERT_NE(PagesProperties(w)->Copy.SelectedBreed, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(w));
}

TEST_F(HorsePageFlowWindowTest, NavigationButtonsOpenTheirPages)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Navigator")), QStringLiteral("Map yard"));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    struct TCase {
        const char* Button;
        bool OnRationPage;       // else on the overview
        const char* MainPage;
        const char* FeedingPage; // nullptr: not on the feeding page
        const char* GraphPage;   // the nutrient graphics' sub-page, when it matters
    } cases[] = {
        {"btnEditHorseProperties", false, "tsHorseProperties", nullptr, nullptr},
        {"btnShowRequirements", false, "tsFeedsAndfeeding", "tsRequirements", nullptr},
        {"btnMealChart", false, "tsFeedsAndfeeding", "tsMealSheet", nullptr},
        {"btnDailyRationsOnServer", false, "tsFeedsAndfeeding", "tsRationHistory", nullptr},
        {"btnLastMobileRation", false, "tsFeedsAndfeeding", "tsMakeMobileRation", nullptr},
        {"btnShowtsMealChart", true, "tsFeedsAndfeeding", "tsMealSheet", nullptr},
        {"btnShowGraphics", true, "tsFeedsAndfeeding", "tsNutrientGraphics", "tsForplanSoyler"},
        {"btnShowNutrientInfo", true, "tsFeedsAndfeeding", "tsNutrientGraphics", "tsDiethelp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        // Each case starts from its own home page, so an earlier click cannot decide where the
        // next button is found.
        if (c.OnRationPage)
            w->ShowPage(hpRation);
        else
            w->ShowPage(hpOverview);
        auto* button = FlowChild<QPushButton>(w, c.Button);
        ASSERT_NE(button, nullptr);
        const char* home = c.OnRationPage ? "tsRation" : "tsHorseOverview";
        // The button must sit on its home page, not merely somewhere in the window.
        EXPECT_TRUE(FlowChild<QWidget>(w, home)->isAncestorOf(button));
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QLatin1String(c.MainPage));
        // The page reached must also have its tab visible, not only be current.
        EXPECT_TRUE(FlowTabShown(PagesForm(w), c.MainPage));
        if (c.FeedingPage) {
            EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QLatin1String(c.FeedingPage));
            EXPECT_TRUE(FlowTabShown(PagesFeeding(w), c.FeedingPage));
        }
        if (c.GraphPage) {
            auto* graphs = FlowChild<QTabWidget>(w, "pcNutrientGraph");
            EXPECT_EQ(graphs->currentWidget()->objectName(), QLatin1String(c.GraphPage));
            EXPECT_TRUE(FlowTabShown(graphs, c.GraphPage));
        }
    }
    w->ShowPage(hpRation);
    SaveShot(*w, QStringLiteral("horse-ration-navigation"));
    // The horse menu's properties item, from the overview.
    w->ShowPage(hpOverview);
    // findChild also finds QAction objects, so the menu item is reached by name like the buttons.
    auto* item = FlowChild<QAction>(w, "miHorseProperties");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QStringLiteral("tsHorseProperties"));

    // The meal sheet button waits for a ration of more than 0 kg.
    THorse& empty = PagesAdd(MakeHorse(QStringLiteral("No ration"), acMaintenance, 500), QStringLiteral("Bare yard"));
    // A horse without a ration gives 0 kg, so the meal sheet button stays disabled.
    w = PagesOpen(empty);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpOverview);
    EXPECT_FALSE(FlowChild<QPushButton>(w, "btnMealChart")->isEnabled());
}

TEST_F(HorsePageFlowWindowTest, HelpButtonsOpenTheirManualPages)
{
    auto young = MakeYoungHorse();
    young->Data.YoungHorseWeightGainRate = wgAdvanced;
    THorse& h = PagesAdd(std::move(young), QStringLiteral("Help yard"));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    QStringList opened;
    // Replaces opening the manual with a recorder keeping caption and URL joined by a bar, so each
    // click can be compared as one string.
    w->HelpPage = [&opened](const QString& Caption, const QString& URL) { opened << Caption + u'|' + URL; };
    // Each case's path is appended to this manual base to form the expected URL.
    const QString manual = TPreferences::CorvelManualPath();
    struct TCase {
        const char* Button;
        const char* Path;
        QString Caption;
    } cases[] = {
        {"btnMissingFeedHelp", "/3rations/3feedmissing", PagesText("HelpTxt") + QStringLiteral(": ") + PagesText("MissingFeedsTxt")},
        {"btnWeightHelpCorvel", "/3horses/3weight-calculator", PagesText("Help_BodyWeightTxt")},
        {"btnTrainingHelp", "/3horses/3training", PagesText("TrainingTxt")},
        {"btnRationHelp", "/3rations/3rationsheet", PagesText("RationTxt")},
        {"btnWeightGainHelp", "/3horses/3breedingintensity", PagesText("RaisingIntensityTxt")},
        {"btnHelpGrazing", "/3rations/3grazing", PagesText("GrazingTxt")},
        {"btnHelpFeedSelection", "/3rations",
         PagesText("FeedTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("SelectionTxt"))},
        {"btnHelpContacts_Horse", "/3other/3contactbook", PagesText("ContactsTxt")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        auto* button = FlowChild<QPushButton>(w, c.Button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), PagesText("HelpTxt"));
        opened.clear();
        button->click();
        // Exactly one page is opened per click, with the expected caption and address.
        EXPECT_EQ(opened, QStringList{c.Caption + u'|' + manual + QLatin1String(c.Path)});
    }
    // No help button may fall back to a message.
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
    // Tab reaches the placed buttons beside their neighbours, not after the whole window.
    const struct {
        const char* From;
        const char* To;
    } chain[] = {{"btnEmail_Ration", "btnAddRationToDiary"},
                 {"btnAddRationToDiary", "btnShowtsMealChart"},
                 {"btnShowtsMealChart", "btnShowGraphics"},
                 {"btnShowGraphics", "btnShowNutrientInfo"},
                 {"btnShowNutrientInfo", "btnRationHelp"},
                 {"btnShowHorseOwner", "btnHelpContacts_Horse"}};
    // Each pair checks that Tab from the first button goes straight to the second.
    for (const auto& link : chain) {
        auto* from = FlowChild<QPushButton>(w, link.From);
        ASSERT_NE(from, nullptr) << link.From;
        EXPECT_EQ(from->nextInFocusChain(), FlowChild<QPushButton>(w, link.To)) << link.From;
    }
    // Saves pictures of pages with help buttons for visual inspection.
    for (const auto& [page, name] : {std::pair{hpOverview, "tsHorseOverview"}, std::pair{hpBodyWeight, "tsBodyWeight"}}) {
        w->ShowPage(page);
        SaveShot(*w, QStringLiteral("horse-help-") + QLatin1String(name));
    }
    w->ShowPage(hpSelectFeeds);
    SaveShot(*w, QStringLiteral("horse-help-tsSelectFeeds"));
}

} // namespace
