// The demo yard (tools/demo) in the running program, as its own user (1001, Norwegian):
// looking at every stable and horse window and every page of them leaves the register's
// file byte for byte as it was, and each horse has one energy requirement that its pages
// agree on and its ration meets.

#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "foundation/core/LynvaleClock.h"
#include "horsewindows/horse/HorseWindowPage.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/StablePage.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString DemoPath(const char* Name) { return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/../../tools/demo/") + QLatin1String(Name); }

// Records every save question; the window stays open only if one is asked.
class TRecordingCloseAsker final : public IHorseCloseAsker {
public:
    TRecordingCloseAsker() { SetHorseCloseAsker(this); }
    ~TRecordingCloseAsker() override { SetHorseCloseAsker(nullptr); }
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList&, bool) override
    {
        Asked << HorseName;
        return hcCancel;
    }
    QStringList Asked;
};

class DemoYardWindowsTest : public TProgramStartTest {
protected:
    void TearDown() override
    {
        ResetClock();
        TProgramStartTest::TearDown();
    }
    // The program started over the demo yard as the demo's user, on a day of the yard's
    // December (the pregnancy month and the foal's age follow the day).
    Tmainform& StartedOverTheDemoYard()
    {
        SetFixedClock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        WriteFileBytes(UserAccountFileName(), ReadFileBytes(DemoPath("UserAccount.xml")));
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), ReadFileBytes(DemoPath("UserData.xml")));
        {
            TRecordingNotifier notifier;
            Program.Splash->lblStartDblClick();
        }
        Tmainform& main = *Program.MainForm;
        main.resize(1600, 970);
        QApplication::setActiveWindow(&main);
        Settle();
        return main;
    }
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    static QList<THorse*> Horses(Tmainform& Main)
    {
        QList<THorse*> horses;
        for (TStable* stable : Main.TreeStables())
            for (const QString& name : stable->ActiveHorseList())
                horses << stable->GetHorse(name);
        return horses;
    }
    static TfrmHorse* OpenHorse(Tmainform& Main, THorse* Horse)
    {
        Horse->ShowfrmHorseInfo();
        Settle();
        return qobject_cast<TfrmHorse*>(Main.mdiArea->activeSubWindow());
    }

    TRecordingHtmlViews HtmlViews;
};

// Every stable window with each of its pages, every horse window with each page (the
// properties page's category pages each picked and the horse's own picked again, the
// treatments re-sorted by the "Sort" button), each closed: no question, no box, and the
// file saved afterwards is the file saved before.
TEST_F(DemoYardWindowsTest, LookingAtEveryWindowAndPageChangesNothingInTheFile)
{
    Tmainform& main = StartedOverTheDemoYard();
    ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    const QByteArray before = ReadFileBytes(UserDataFileName());
    ASSERT_TRUE(before.contains("<Name0>Blakken</Name0>"));

    // The category pages' own questions (an adult cannot become young, ending a pregnancy)
    // are answered Cancel.
    TRecordingNotifier notifier(TDialogAnswer::Cancel);
    TRecordingCloseAsker asker;
    QStringList boxes;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&boxes] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            boxes << modal->objectName() + u' ' + modal->windowTitle();
            modal->close();
        }
    });
    watchdog.start(200);

    for (TStable* stable : main.TreeStables()) {
        SCOPED_TRACE(stable->Name().toStdString());
        stable->ShowfrmStableInfo();
        Settle();
        auto* window = qobject_cast<TfrmStableInfo*>(main.mdiArea->activeSubWindow());
        ASSERT_TRUE(window);
        for (TStablePage* page : window->findChildren<TStablePage*>())
            if (window->HasPage(page)) {
                window->ShowPage(page);
                Settle();
            }
        window->close();
        Settle();
    }

    for (THorse* horse : Horses(main)) {
        SCOPED_TRACE(horse->Name().toStdString());
        TfrmHorse* window = OpenHorse(main, horse);
        ASSERT_TRUE(window);
        for (const THorsePage p : {hpOverview, hpProperties, hpBodyWeight, hpDiary, hpTreatments, hpReports,
                                   hpRequirements, hpSelectFeeds, hpAllocateFeed, hpRation, hpNutrientGraphics,
                                   hpMealSheet, hpMobileRation, hpRationHistory}) {
            window->ShowPage(p);
            Settle();
            if (p == hpProperties) {
                auto* categories = window->findChild<QTabWidget*>(QStringLiteral("pcCategory"));
                ASSERT_TRUE(categories);
                const int own = categories->currentIndex();
                for (int i = 0; i < categories->count(); ++i)
                    if (i != own && categories->isTabVisible(i)) {
                        categories->setCurrentIndex(i);
                        categories->setCurrentIndex(own);
                    }
                Settle();
            }
            if (p == hpTreatments) {
                auto* sort = window->findChild<QPushButton*>(QStringLiteral("btnGenerateTree"));
                ASSERT_TRUE(sort);
                if (sort->isEnabled()) {
                    sort->click();
                    sort->click();
                }
            }
        }
        window->close();
        Settle();
    }

    EXPECT_TRUE(asker.Asked.isEmpty()) << asker.Asked.join(u' ').toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    const QList<QByteArray> after = ReadFileBytes(UserDataFileName()).split('\n');
    const QList<QByteArray> lines = before.split('\n');
    for (qsizetype i = 0; i < std::min(after.size(), lines.size()); ++i)
        if (after[i] != lines[i]) {
            ADD_FAILURE() << "line " << i + 1 << " was " << lines[i].toStdString() << ", now " << after[i].toStdString();
            break;
        }
    EXPECT_EQ(after.size(), lines.size());
}

// One energy requirement per horse: the exercise page of a horse in training totals the
// requirement the horse has (the overview's, the ration's and the mobile page's), from its
// stored work factor, which matches its stored intensity; an active horse's mark and its
// FreeToRoam agree; and the demo ration of every horse gives 90 to 115 % of it.
TEST_F(DemoYardWindowsTest, EachHorseHasOneEnergyRequirementThatItsRationMeets)
{
    Tmainform& main = StartedOverTheDemoYard();
    TRecordingNotifier notifier;
    ASSERT_TRUE(GNutrientOrganizer());
    const QString energy = QStringLiteral("Energy");
    int trained = 0;
    for (THorse* horse : Horses(main)) {
        SCOPED_TRACE(horse->Name().toStdString());
        const double requirement = horse->GetRequirement(energy);
        ASSERT_GT(requirement, 0.0);
        const double coverage = horse->FeedList->TotalAmountOfNutrientGiven(energy) / requirement;
        EXPECT_GE(coverage, 0.90);
        EXPECT_LE(coverage, 1.15);
        const TAnimalData& d = horse->Data;
        EXPECT_EQ(horse->IsActiveHorse(), d.FreeToRoam);
        if (d.AnimalCategory != acTraining)
            continue;
        ++trained;
        EXPECT_GT(d.UserDefWorkFactor, 0.0);
        EXPECT_EQ(WorkIntensityFromWorkFactor(acTraining, d.UserDefWorkFactor), d.WorkIntensity);

        TfrmHorse* window = OpenHorse(main, horse);
        ASSERT_TRUE(window);
        window->ShowPage(hpProperties);
        Settle();
        // The exercise page's label (the pregnant mare's exercise frame has one of that name).
        QLabel* text = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("lblTrainingEnergyRequirement")))
            if (!label->parentWidget() || label->parentWidget()->objectName() != QLatin1String("FramePregnantExercise"))
                text = label;
        ASSERT_TRUE(text);
        const QString total = GNutrientOrganizer()->NutrientValueString(energy, requirement);
        const QString totalLine = text->text().split(QStringLiteral("\r\n")).last();
        EXPECT_TRUE(totalLine.contains(QStringLiteral(": ") + total + u' '))
            << text->text().toStdString() << " / " << total.toStdString();
        EXPECT_DOUBLE_EQ(horse->GetRequirement(energy), requirement);
        window->close();
        Settle();
    }
    EXPECT_GE(trained, 3);
    for (const auto& question : notifier.Questions)
        ADD_FAILURE() << "asked: " << question.Text.toStdString();
}

} // namespace
