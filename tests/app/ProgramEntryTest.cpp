#include "LynvaleMain.h"
#include "WireProgramSeams.h"

#include "EMailUI.h"
#include "IFeedListLookup.h"
#include "IFeedListWindows.h"
#include "IHorseStableWindows.h"
#include "IMainWindowServices.h"
#include "IOwnerContacts.h"
#include "LabDryMatterInput.h"
#include "PlaceholderWindows.h"
#include "ProgramEnd.h"
#include "ProgressReporter.h"
#include "RecordingDesktop.h"
#include "RecordingNotifier.h"
#include "ShellServices.h"
#include "StandInServerTest.h"
#include "TempDataRoot.h"
#include "TestFiles.h"
#include "UserDataFixture.h"
#include "uObjectTree.h"
#include "uUserData.h"
#include "UserAccount.h"
#include "UserNotifier.h"
#include "VCLRoutinesWidgets.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "pers_child.h"
#include "tvAll.h"
#include "uLabAnalysis.h"
#include "uMainTree.h"
#include "uNameConflictForm.h"
#include "uNameConflictFormWidgets.h"
#include "uOwnerContacts.h"
#include "uProgress.h"
#include "uStartupSequence.h"

#include <QComboBox>
#include <QFileInfo>
#include "PreferencesObj.h"
#include <QDir>
#include <QDirIterator>
#include <QTabWidget>
#include <QLabel>

namespace {

template <class TFunction, class TTarget>
bool Targets(const TFunction& Function, TTarget Target)
{
    const TTarget* held = Function.template target<TTarget>();
    return held && *held == Target;
}

// Saves a picture of Window into $LYNVALE_SHOT_DIR (when set) for looking at it.
void SaveShot(QWidget& Window, const QString& Name)
{
    const QString folder = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    Window.grab().save(QDir(folder).filePath(Name + QStringLiteral(".png")));
}

QStringList FilesUnder(const QString& Folder)
{
    QStringList files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

}

class ProgramEntryTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        SetProgramEndHook([this](int code) { EndCodes << code; });
        WriteFileBytes(UserAccountFileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>"
                                              "<UserID>1002</UserID><Country>44</Country></UserAccount>\n");
        Program.MakeSequence = [] {
            auto sequence = std::make_unique<TStartupSequence>();
            sequence->LocaleId = [] { return 2057; };
            return sequence;
        };
        Program.ShowMessage = [this](const QString& Text) { Shown << Text; };
    }
    void TearDown() override
    {
        SetProgramEndHook({});
        TStandInServerTest::TearDown();
    }

    TTempDataRoot Root;
    TRecordingDesktop Desktop;
    TLynvaleProgram Program;
    QStringList Shown;
    QList<int> EndCodes;
};

TEST_F(ProgramEntryTest, EverySeamAnswersWithTheProgramsOwnImplementation)
{
    ASSERT_TRUE(Program.Start());
    ASSERT_TRUE(Program.MainForm && Program.Splash);
    Tmainform* main = Program.MainForm.get();

    const struct {
        const char* Seam;
        bool Installed;
    } seams[] = {
        {"UserNotifier", dynamic_cast<TWidgetUserNotifier*>(InstalledUserNotifier()) != nullptr},
        {"ProgressReporter", &ProgressReporter() == static_cast<IProgressReporter*>(&frmProgress())},
        {"ShellServices", &ShellServices() == static_cast<IShellServices*>(main)},
        {"ShellServices.MainForm", ShellServices().MainForm() == main},
        {"MainWindowServices", &MainWindowServices() == static_cast<IMainWindowServices*>(main)},
        {"DryMatterInputAsker", Targets(DryMatterInputAsker(), &AskLabDryMatterText)},
        {"NameConflictAsker", Targets(NameConflictAsker(), &TfrmNameConflict::Execute)},
        {"OwnerContacts", dynamic_cast<TRegisterOwnerContacts*>(OwnerContacts()) != nullptr},
        {"ContactEditor", Targets(InstalledContactEditor(), &EditContactByName)},
        {"FeedListLookup", &FeedListLookup() == static_cast<IFeedListLookup*>(&main->TreeServices())},
        {"HorseStableWindows", dynamic_cast<TPlaceholderHorseStableWindows*>(HorseStableWindows()) != nullptr},
        {"FeedListWindows", dynamic_cast<TPlaceholderFeedListWindows*>(FeedListWindows()) != nullptr},
        {"TreeImages", !TreeImageProvider()(24).isNull()},
        {"InstanceGuard", ProgramInstanceGuard() == &Program.Guard && Program.Guard.Held()},
    };
    for (const auto& seam : seams)
        EXPECT_TRUE(seam.Installed) << seam.Seam;

    // The first phase ran and its outcome is on the start panel.
    EXPECT_TRUE(main->StartupOutcome().Online);
    EXPECT_EQ(main->cbTranslate->count(), main->StartupOutcome().TranslationLanguages.Items.size());
    EXPECT_GT(main->cbCountryEPCalculation->count(), 1);
    EXPECT_TRUE(main->cbCountryEPCalculation->isEnabled());
    EXPECT_FALSE(main->lblAutoSave->text().isEmpty());
    EXPECT_EQ(main->pcSystemInfo->count(), 2);
}

TEST_F(ProgramEntryTest, SplashStartRunsTheSecondPhaseOnce)
{
    ASSERT_TRUE(Program.Start());
    TRecordingNotifier notifier; // the overview message lands here
    Program.Splash->lblStartDblClick();
    Program.Splash->lblStartDblClick();
    MainWindowServices().InitialiserMain2();
    EXPECT_EQ(Program.MainForm->SecondPhaseRuns(), 1);
    EXPECT_TRUE(Program.MainForm->isVisible());
    EXPECT_EQ(notifier.Messages.size(), 1);
    SaveShot(*Program.MainForm, QStringLiteral("mainform"));
    Program.MainForm->pcSystemInfo->setCurrentIndex(1);
    SaveShot(*Program.MainForm, QStringLiteral("mainform-config"));
    EXPECT_TRUE(QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml")));
    EXPECT_TRUE(EndCodes.isEmpty());
}

TEST_F(ProgramEntryTest, StartReadsTheRegisterIntoTheTreeAndTheCloseWritesItBack)
{
    ASSERT_TRUE(Program.Start());
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    TRecordingNotifier notifier; // overview, young horse moved, registration
    Program.Splash->lblStartDblClick();
    Tmainform& main = *Program.MainForm;
    ASSERT_EQ(main.StableCount(), 3);

    // Stables in the tree, folded A-Z, each with its horses under it.
    const TObjectTree& tree = main.TreeServices().Tree();
    QStringList stables;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QModelIndex index = tree.index(row, 0);
        if (index.data(TObjectTree::KindRole).toInt() == int(nkStable))
            stables << index.data().toString();
    }
    EXPECT_EQ(stables, (QStringList{QStringLiteral("alpha meadow"), QStringLiteral("Birch Hill"),
                                    QStringLiteral("North Yard")}));
    EXPECT_TRUE(std::any_of(notifier.Messages.begin(), notifier.Messages.end(),
                            [](const QString& m) { return m.contains(QStringLiteral("Bris")); }))
        << notifier.Messages.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(QFileInfo::exists(AutomaticBackupFileName(abOnOpen, 0)));
    SaveShot(main, QStringLiteral("mainform-tree"));

    QFile::remove(UserDataFileName());
    main.close();
    EXPECT_EQ(EndCodes, QList<int>{0});
    const QString written = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    for (const QString& name : stables)
        EXPECT_TRUE(written.contains(QStringLiteral("<StableName0>") + name + QStringLiteral("</StableName0>")))
            << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(AutomaticBackupFileName(abOnClose, 0)));
    EXPECT_TRUE(QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml")));
}

TEST_F(ProgramEntryTest, SecondProgramShowsTheMessageAndMakesNothing)
{
    ASSERT_TRUE(Program.Start());
    const QStringList before = FilesUnder(Root.Path());

    TLynvaleProgram second;
    QStringList shown;
    second.ShowMessage = [&shown](const QString& Text) { shown << Text; };
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(shown, QStringList{QStringLiteral("You have tried to start a second instance of Lynvale\r\n"
                                                "Please continue to work with you original instance,\r\n"
                                                "or close your first instance and restart Lynvale")});
    EXPECT_FALSE(second.MainForm);
    EXPECT_FALSE(second.Splash);
    EXPECT_EQ(FilesUnder(Root.Path()), before);
    EXPECT_EQ(ProgramInstanceGuard(), &Program.Guard);
}
