// The demo yard (tools/demo) in the running program, as its own user (1001, Norwegian):
// looking at every stable and horse window and every page of them leaves the register's
// file byte for byte as it was, and each horse has one energy requirement that its pages
// agree on and its ration meets.

#include "BoxWatch.h"

#include "common/ui/ProgramStartTest.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/UnchangedYardChecks.h"
#include "horsewindows/horse/HorseWindowPage.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/StablePage.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "output/mobile/uHTMLMobile.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/treatments/uTreatments.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every file under Folder with its bytes and when it was last written.
QMap<QString, std::pair<QByteArray, QDateTime>> WrittenFilesUnder(const QString& Folder)
{
    QMap<QString, std::pair<QByteArray, QDateTime>> files;
    for (QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files[path] = {ReadFileBytes(path), QFileInfo(path).lastModified()};
    }
    return files;
}

// The user's treatment names as the program would write them at its end.
QByteArray TreatmentNamesFile(const QString& Folder)
{
    const QString path = Folder + QStringLiteral("/UserTreatments.xml");
    GLnvClasses()->UserTreatments->SaveToXMLFile(path);
    return ReadFileBytes(path);
}

class DemoYardWindowsTest : public TProgramStartTest {
protected:
    void SetUp() override
    {
        // A stand-in of its own: the yard's start registers it on a server that holds nothing
        // an earlier test sent.
        Server = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        TProgramStartTest::SetUp();
    }

    // Every stable window with each of its pages, every horse window with each page (the
    // properties page's category pages each picked and the horse's own picked again, the
    // treatments re-sorted by the "Sort" button), each closed.
    static void WalkEveryWindowAndPage(Tmainform& main)
    {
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
    }
    static void ExpectLookingChangesNothing(Tmainform& Main);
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

// Every window and page looked at (WalkEveryWindowAndPage) in the active language: no
// question, no box, no file of the user's folder written and the user's treatment names as
// they were, and the register's file saved afterwards is the file saved before.
void DemoYardWindowsTest::ExpectLookingChangesNothing(Tmainform& Main)
{
    ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    const QByteArray before = ReadFileBytes(UserDataFileName());
    ASSERT_TRUE(before.contains("<Name0>Blakken</Name0>"));
    const auto files = WrittenFilesUnder(TPreferences::UserDataFolder());
    QTemporaryDir names;
    ASSERT_TRUE(GLnvClasses() && GLnvClasses()->UserTreatments);
    const QByteArray treatmentNames = TreatmentNamesFile(names.path());

    // The category pages' own questions (an adult cannot become young, ending a pregnancy)
    // are answered Cancel.
    TRecordingNotifier notifier(TDialogAnswer::Cancel);
    TRecordingCloseAsker asker;
    TBoxWatch watch;
    watch.Start(200);

    WalkEveryWindowAndPage(Main);

    EXPECT_TRUE(asker.Asked.isEmpty()) << asker.Asked.join(u' ').toStdString();
    EXPECT_TRUE(watch.Boxes.isEmpty()) << watch.Boxes.join(u'\n').toStdString();
    const auto filesAfter = WrittenFilesUnder(TPreferences::UserDataFolder());
    for (auto it = filesAfter.cbegin(); it != filesAfter.cend(); ++it)
        EXPECT_TRUE(files.contains(it.key()) && files.value(it.key()) == it.value())
            << "written: " << it.key().toStdString();
    EXPECT_EQ(filesAfter.size(), files.size());
    EXPECT_EQ(TreatmentNamesFile(names.path()), treatmentNames);
    ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    ExpectSameLines(before, ReadFileBytes(UserDataFileName()));
}

TEST_F(DemoYardWindowsTest, LookingAtEveryWindowAndPageChangesNothingInTheFile)
{
    Tmainform& main = StartedOverTheDemoYard();
    ExpectLookingChangesNothing(main);
}

// The demo user is Norwegian; looking at the yard in English writes nothing either (the
// Norwegian names of the horses' treatments stay out of the English name list).
TEST_F(DemoYardWindowsTest, LookingInEnglishWritesNoUserFile)
{
    Tmainform& main = StartedOverTheDemoYard();
    const int english = main.cbTranslate->findText(CountryNativeName(44));
    ASSERT_GE(english, 0);
    main.cbTranslate->setCurrentIndex(english);
    Settle();
    ASSERT_EQ(GLanguageOrganizer()->ActiveCountry(), 44);
    ExpectLookingChangesNothing(main);
}

// Freya, seven months in foal on the yard's December day, and Tinka, an active pony
// slimming: the properties page shows the month the requirement counts and the mare once,
// and the mobile page says what the other pages say of the pony's energy.
TEST_F(DemoYardWindowsTest, ThePagesSayWhatTheRequirementUses)
{
    Tmainform& main = StartedOverTheDemoYard();
    TRecordingNotifier notifier;
    THorse* freya = nullptr;
    THorse* tinka = nullptr;
    for (THorse* horse : Horses(main)) {
        if (horse->Name() == QStringLiteral("Freya"))
            freya = horse;
        if (horse->Name() == QStringLiteral("Tinka"))
            tinka = horse;
    }
    ASSERT_TRUE(freya && tinka);
    ASSERT_EQ(freya->PregnancyMonth(), 7);
    TfrmHorse* window = OpenHorse(main, freya);
    ASSERT_TRUE(window);
    window->ShowPage(hpProperties);
    Settle();
    auto* month = window->findChild<QComboBox*>(QStringLiteral("cbPregnancyMonth"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->currentText().trimmed(), QStringLiteral("7"));
    auto* sex = window->findChild<QLabel*>(QStringLiteral("lblGender"));
    ASSERT_TRUE(sex);
    EXPECT_EQ(sex->text(), TranslateText(QStringLiteral("SexTxt")) + QStringLiteral(": Drektig hoppe"));

    const QString info = HorseInfoTableHtml(*tinka, QString());
    EXPECT_TRUE(info.contains(QStringLiteral("Aktiv hest, energibehovet økt med 10 %"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("slanking")));
    EXPECT_FALSE(info.contains(QStringLiteral("* Vedlikehold"))) << info.toStdString();
    for (const auto& question : notifier.Questions)
        ADD_FAILURE() << "asked: " << question.Text.toStdString();
}

// One energy requirement per horse: the exercise page of a horse in training totals the
// requirement the horse has (the overview's, the ration's and the mobile page's), from its
// stored work factor, which matches its stored intensity; an active horse's mark and its
// FreeToRoam agree; and the demo ration of every horse gives 90 to 115 % of it, in the
// band the ration page shows green.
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
        // Within the requirement's green band, as the ration page shows it.
        EXPECT_EQ(horse->GetFlag(energy, requirement), fcGreen) << coverage;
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
