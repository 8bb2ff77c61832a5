// The ways the running program ends: each asks the open windows first and ends with the
// exit code that tells what was saved; on a full disk each failure at the exit is told
// once, in the user's words with its reason, and a failed Ja keeps its window.
#include "common/AnsweringCloseAsker.h"
#include "common/FullFileSystem.h"
#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/horse/uHorse.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uStable.h"
#include "shell/startup/uMainStartServices.h"
#include "shell/ui/dialogs/frmServers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Records what the exit tells and answers its questions: the stay-or-leave question by
// Leave, a list's or a stable's save question by WindowAnswer, the backup reminder by
// Reminder, the server window's "close Lynvale now?" with Yes.
class TExitNotifier : public IUserNotifier {
public:
    TExitNotifier() : FPrevious(InstalledUserNotifier()) { SetUserNotifier(this); }
    ~TExitNotifier() override { SetUserNotifier(FPrevious); }
    TExitNotifier(const TExitNotifier&) = delete;
    TExitNotifier& operator=(const TExitNotifier&) = delete;

    void ShowMessage(const QString& Text) override { Messages << Text; }
    TDialogAnswer Ask(TDialogKind Kind, const QString& Caption, const QString& Text) override
    {
        switch (Kind) {
        case TDialogKind::YesNoDefaultNo:
            StayOrLeave << Text;
            return Leave ? TDialogAnswer::Yes : TDialogAnswer::No;
        case TDialogKind::YesNoCancel:
        case TDialogKind::YesCancel:
            WindowQuestions << Caption;
            return WindowAnswer;
        default:
            break;
        }
        if (Caption == ServerWindowCaption)
            return TDialogAnswer::Yes;
        if (Text.contains(TranslateText(QStringLiteral("BackupBeforeClosingTxt")))) {
            ++Reminders;
            return Reminder;
        }
        Others << Text;
        return TDialogAnswer::No;
    }

    QStringList Messages;
    QStringList StayOrLeave;
    QStringList WindowQuestions;
    QStringList Others;
    int Reminders = 0;
    bool Leave = false;
    TDialogAnswer WindowAnswer = TDialogAnswer::Yes;
    TDialogAnswer Reminder = TDialogAnswer::No;
    QString ServerWindowCaption;

private:
    IUserNotifier* FPrevious;
};

class ProgramExitTest : public TProgramStartTest {
protected:
    void SetUp() override
    {
        TProgramStartTest::SetUp();
        // What the file holds at the moment the program ends, not what runs after it.
        SetProgramEndHook([this](int Code) {
            EndCodes << Code;
            FileAtEnd = ReadFileBytes(UserDataFileName());
        });
    }

    // The program over the demo yard, its data root on Disk when given (mounted).
    Tmainform& Start(const TFullFileSystem* Disk)
    {
        if (Disk) {
            const QString documents = Disk->FilePath(QStringLiteral("Documents"));
            QDir().mkpath(documents);
            TPreferences::SetSpecialFolderOverrides(documents, Root.PublicDocuments());
        }
        Tmainform& main = StartedOverTheDemoYard(1366, 768);
        // Over what the program installed at its start.
        Asker = std::make_unique<TAnsweringCloseAsker>();
        Notifier = std::make_unique<TExitNotifier>();
        Notifier->ServerWindowCaption = TfrmServers().windowTitle();
        return main;
    }
    static TStable* Stable(Tmainform& Main, const QString& Name)
    {
        for (TStable* stable : Main.TreeStables())
            if (stable->Name() == Name)
                return stable;
        return nullptr;
    }
    // Tinka's window with "Storm Jr" typed as her sire and Tab pressed, not stored.
    QPointer<TfrmHorse> TinkasSireTyped(Tmainform& Main)
    {
        THorse* tinka = HorseNamed(Main, QStringLiteral("Tinka"));
        EXPECT_TRUE(tinka);
        if (!tinka)
            return nullptr;
        Main.OpenTreeNode(tinka->OwnerStablePtr, tinka);
        Settle();
        QPointer<TfrmHorse> window = qobject_cast<TfrmHorse*>(Main.mdiArea->activeSubWindow());
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        window->ShowPage(hpProperties);
        auto* father = window->findChild<QLineEdit*>(QStringLiteral("edFathersName"));
        EXPECT_TRUE(father);
        father->setFocus();
        QTest::keyClicks(father, QStringLiteral("Storm Jr"));
        QTest::keyClick(father, Qt::Key_Tab);
        Settle();
        return window;
    }
    static bool FileHoldsStormJr() { return ReadFileBytes(UserDataFileName()).contains("Storm Jr"); }

    TRecordingHtmlViews HtmlViews;
    std::unique_ptr<TAnsweringCloseAsker> Asker;
    std::unique_ptr<TExitNotifier> Notifier;
    QByteArray FileAtEnd;
};

// ---- every way the program ends asks the open windows -------------------------------------

enum class TDoor { MainWindowClose, FileExit, ServerWindow, TranslationReload, NewVersionLabel, MissingRequirementList };
enum class TAnswers { CancelThenYes, No, NoOnAFullDiskStayThenLeave, Delete };

struct TDoorRow {
    TDoor Door;
    TAnswers Answers;
};

class ProgramExitDoorsTest : public ProgramExitTest, public ::testing::WithParamInterface<TDoorRow> {
protected:
    // The door as the user opens it; what it asks is answered by the asker and the notifier.
    void GoThrough(Tmainform& Main, TDoor Door)
    {
        switch (Door) {
        case TDoor::MainWindowClose:
            Main.close();
            break;
        case TDoor::FileExit:
            Main.Action(QStringLiteral("FileExitItem"))->trigger();
            break;
        case TDoor::ServerWindow: {
            TfrmServers servers(&Main);
            servers.edRootURL->setText(ProductionServerURL());
            servers.btnTestAltenativeAdressClick();
            ASSERT_TRUE(servers.btnUseAlternative->isEnabled());
            servers.btnUseAlternativeClick();
            break;
        }
        case TDoor::TranslationReload:
            ASSERT_TRUE(Server->AddFault(QStringLiteral("api/translation/global/:1:status=404")));
            Main.Action(QStringLiteral("btnReloadTranslationOrganizer"))->trigger();
            break;
        case TDoor::NewVersionLabel:
            SetNewVersionAvailable(true);
            Main.UpdateWindowAnswer = [] { return true; };
            emit Main.lblGetNewVersion->linkActivated(QStringLiteral("#"));
            break;
        case TDoor::MissingRequirementList: {
            // Met while a horse's requirements are drawn: the organizer's list is missing.
            THorse* horse = HorseNamed(Main, QStringLiteral("Storm"));
            ASSERT_TRUE(horse);
            auto organizer = std::move(GNutrientOrganizer());
            RequirementsAsHTML(*horse);
            GNutrientOrganizer() = std::move(organizer);
            break;
        }
        }
        Settle();
    }
    QList<QUrl> InstallerOpened() const
    {
        QList<QUrl> opened;
        for (const QUrl& url : Desktop.Opened)
            if (url.toString().endsWith(QStringLiteral("install/installlnv3.exe")))
                opened << url;
        return opened;
    }
};

std::string DoorRowName(const ::testing::TestParamInfo<TDoorRow>& Info)
{
    static const char* doors[] = {"MainWindowClose", "FileExit", "ServerWindow", "TranslationReload",
                                  "NewVersionLabel", "MissingRequirementList"};
    static const char* answers[] = {"CancelThenYes", "No", "NoOnAFullDiskStayThenLeave", "Delete"};
    return std::string(doors[int(Info.param.Door)]) + "_" + answers[int(Info.param.Answers)];
}

// Tinka's sire typed and not stored, then the door: her window is asked. Cancel keeps the
// program running with the window; Yes stores the sire and ends with 0; No leaves the file
// as last saved and ends with 0. On a full disk her No closes the window, the register
// cannot be saved and the user is asked: staying keeps the program running, leaving ends
// it with 1. Deleting the horse there leaves it out of the file the close writes. The server
// window's address stays chosen whatever the answer; the accepted update is handed over only
// when the program ends.
TEST_P(ProgramExitDoorsTest, EveryWayTheProgramEndsAsksTheOpenWindows)
{
    const TDoorRow row = GetParam();
    TFullFileSystem disk(64L * 1024 * 1024);
    const bool full = row.Answers == TAnswers::NoOnAFullDiskStayThenLeave;
    if (full && !disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    Tmainform& main = Start(full ? &disk : nullptr);
    QPointer<TfrmHorse> tinka = TinkasSireTyped(main);
    ASSERT_TRUE(tinka);
    ASSERT_FALSE(FileHoldsStormJr());
    const QString address = ProductionServerURL();
    const auto addressKept = [&] {
        if (row.Door != TDoor::ServerWindow)
            return;
        EXPECT_EQ(ServerURLSelector(), 2);
        EXPECT_EQ(CustomServerURL(), address);
    };

    switch (row.Answers) {
    case TAnswers::CancelThenYes:
        Asker->Answer = hcCancel;
        GoThrough(main, row.Door);
        EXPECT_EQ(Asker->Asked, QStringList{QStringLiteral("Tinka")});
        EXPECT_TRUE(EndCodes.isEmpty());
        EXPECT_TRUE(tinka);
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(FileHoldsStormJr());
        EXPECT_TRUE(InstallerOpened().isEmpty());
        addressKept();

        Asker->Answer = hcSave;
        GoThrough(main, row.Door);
        EXPECT_EQ(Asker->Asked, QStringList({QStringLiteral("Tinka"), QStringLiteral("Tinka")}));
        EXPECT_EQ(EndCodes, QList<int>{0});
        EXPECT_TRUE(FileAtEnd.contains("<FathersName>Storm Jr</FathersName>"));
        break;
    case TAnswers::No:
        Asker->Answer = hcKeepLastSaved;
        GoThrough(main, row.Door);
        EXPECT_EQ(Asker->Asked, QStringList{QStringLiteral("Tinka")});
        EXPECT_EQ(EndCodes, QList<int>{0});
        EXPECT_TRUE(FileAtEnd.contains("<Name0>Tinka</Name0>"));
        EXPECT_FALSE(FileAtEnd.contains("Storm Jr"));
        break;
    case TAnswers::NoOnAFullDiskStayThenLeave:
        ASSERT_TRUE(disk.Fill());
        Asker->Answer = hcKeepLastSaved;
        Notifier->Leave = false;
        GoThrough(main, row.Door);
        EXPECT_EQ(Asker->Asked, QStringList{QStringLiteral("Tinka")});
        EXPECT_EQ(Notifier->StayOrLeave.size(), 1);
        EXPECT_TRUE(EndCodes.isEmpty());
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(InstallerOpened().isEmpty());
        addressKept();

        Notifier->Leave = true;
        GoThrough(main, row.Door);
        EXPECT_EQ(Notifier->StayOrLeave.size(), 2);
        EXPECT_EQ(EndCodes, QList<int>{1});
        EXPECT_TRUE(FileAtEnd.contains("<Name0>Tinka</Name0>"));
        EXPECT_FALSE(FileAtEnd.contains("Storm Jr"));
        break;
    case TAnswers::Delete:
        ASSERT_TRUE(ReadFileBytes(UserDataFileName()).contains("<Name0>Tinka</Name0>"));
        Asker->Answer = hcDelete;
        GoThrough(main, row.Door);
        EXPECT_EQ(Asker->Asked, QStringList{QStringLiteral("Tinka")});
        EXPECT_EQ(EndCodes, QList<int>{0});
        EXPECT_TRUE(FileAtEnd.contains("<Name0>Storm</Name0>"));
        EXPECT_FALSE(FileAtEnd.contains("<Name0>Tinka</Name0>"));
        break;
    }
    addressKept();
    if (row.Door == TDoor::ServerWindow && row.Answers != TAnswers::NoOnAFullDiskStayThenLeave) {
        EXPECT_TRUE(ReadFileBytes(TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml"))
                        .contains(("<ServerRootURL>" + address + "</ServerRootURL>").toUtf8()));
    }
    if (row.Door == TDoor::NewVersionLabel) {
        EXPECT_EQ(InstallerOpened().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Doors, ProgramExitDoorsTest,
    ::testing::ValuesIn([] {
        std::vector<TDoorRow> rows;
        for (TDoor door : {TDoor::MainWindowClose, TDoor::FileExit, TDoor::ServerWindow, TDoor::TranslationReload,
                           TDoor::NewVersionLabel, TDoor::MissingRequirementList})
            for (TAnswers answers : {TAnswers::CancelThenYes, TAnswers::No, TAnswers::NoOnAFullDiskStayThenLeave})
                rows.push_back({door, answers});
        rows.push_back({TDoor::MainWindowClose, TAnswers::Delete});
        return rows;
    }()),
    DoorRowName);

// ---- a full disk at the exit -------------------------------------------------------------

enum class TFailing {
    UserData,
    WholeDataRootWithAListsChange,
    AHorseWindowsYes,
    TheStableWindowsYes,
    LocalBackup,
    ServerBackup,
    Preferences,
    Settings,
    Treatments,
    Contacts,
    QuickFeedLists,
};

struct TFailingRow {
    const char* Name;
    TFailing Writer;
    // The file or folder (ending in "/") that lies on the full disk; none: the whole data root.
    QString (*OnTheFullDisk)();
};

class ExitOnAFullDiskTest : public ProgramExitTest, public ::testing::WithParamInterface<TFailingRow> {
protected:
    // The data root's Path moved onto Disk: a file is copied there, a folder made there,
    // and the data root keeps a link to it.
    static bool MoveOntoDisk(const QString& Path, const TFullFileSystem& Disk)
    {
        const bool folder = Path.endsWith(u'/');
        const QString path = folder ? Path.chopped(1) : Path;
        const QString target = Disk.FilePath(QFileInfo(path).fileName());
        if (folder) {
            QDir(path).removeRecursively();
            if (!QDir().mkpath(target))
                return false;
        } else {
            WriteFileBytes(target, QFileInfo::exists(path) ? ReadFileBytes(path) : QByteArray());
            QFile::remove(path);
        }
        return QFile::link(target, path);
    }
    static QString NoRoom() { return QStringLiteral("Det er ikke mer plass på disken"); }
    static QString ExitGivenUp() { return QStringLiteral("Lynvale er ikke avsluttet"); }
};

// The demo yard, the disk full for one writer (or for the whole data root), then the
// program's close. Each failure is one box in the user's words, naming what could not be
// written and why; UserData.xml's failure is told by the stay-or-leave question alone, and
// no backup is offered after it; after "leave" nothing more is shown. A window whose Ja
// failed stays open with its change, and its one box says that Lynvale was not closed.
TEST_P(ExitOnAFullDiskTest, EachFailureIsToldOnceInTheUsersWords)
{
    const TFailingRow row = GetParam();
    TFullFileSystem disk(64L * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    const bool whole = !row.OnTheFullDisk;
    Tmainform& main = Start(whole ? &disk : nullptr);
    Notifier->Leave = true;

    // The window whose Ja is to fail, with its change.
    QPointer<QWidget> window;
    TFeedList* list = nullptr;
    int allround = 0;
    TStable* lia = Stable(main, QStringLiteral("Lia rideskole"));
    ASSERT_TRUE(lia);
    switch (row.Writer) {
    case TFailing::WholeDataRootWithAListsChange: {
        list = &lia->StableFeedList();
        ASSERT_TRUE(FeedListWindows()->ShowFeedListInfo(list));
        Settle();
        window = main.mdiArea->activeSubWindow();
        for (int id : list->FeedIDs())
            if (qAbs(list->GetPrice(id) - 9.8) < 1e-9)
                allround = id;
        ASSERT_NE(allround, 0);
        list->SetPrice(allround, 10.0);
        break;
    }
    case TFailing::AHorseWindowsYes:
        window = TinkasSireTyped(main);
        break;
    case TFailing::TheStableWindowsYes: {
        lia->ShowfrmStableInfo();
        Settle();
        window = main.mdiArea->activeSubWindow();
        ASSERT_TRUE(qobject_cast<TfrmStableInfo*>(window.data()));
        auto* owner = window->findChild<QLineEdit*>(QStringLiteral("edStableOwner"));
        ASSERT_TRUE(owner);
        owner->setText(owner->text() + QStringLiteral(" AS"));
        break;
    }
    default:
        break;
    }
    if (!whole) {
        ASSERT_TRUE(MoveOntoDisk(row.OnTheFullDisk(), disk)) << row.OnTheFullDisk().toStdString();
    }
    if (row.Writer == TFailing::LocalBackup || row.Writer == TFailing::ServerBackup)
        Notifier->Reminder = TDialogAnswer::Yes;
    ASSERT_TRUE(disk.Fill());

    main.close();
    Settle();
    const QString told = Notifier->Messages.join(QStringLiteral(" | "));
    RecordProperty("told", told.toStdString());
    switch (row.Writer) {
    case TFailing::UserData:
        EXPECT_EQ(Notifier->Reminders, 0);
        ASSERT_EQ(Notifier->StayOrLeave.size(), 1);
        EXPECT_TRUE(Notifier->StayOrLeave.first().contains(NoRoom()));
        EXPECT_TRUE(Notifier->StayOrLeave.first().contains(QStringLiteral("UserData.xml")));
        EXPECT_TRUE(Notifier->Messages.isEmpty()) << told.toStdString();
        EXPECT_EQ(EndCodes, QList<int>{1});
        break;
    case TFailing::WholeDataRootWithAListsChange:
    case TFailing::AHorseWindowsYes:
    case TFailing::TheStableWindowsYes:
        // The window's Ja failed: one box, the window and its change kept, the program running.
        ASSERT_EQ(Notifier->Messages.size(), 1) << told.toStdString();
        EXPECT_TRUE(told.contains(NoRoom())) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("UserData.xml"))) << told.toStdString();
        EXPECT_TRUE(told.contains(ExitGivenUp())) << told.toStdString();
        EXPECT_TRUE(window && window->isVisible());
        EXPECT_TRUE(Notifier->StayOrLeave.isEmpty());
        EXPECT_TRUE(EndCodes.isEmpty());
        if (row.Writer == TFailing::WholeDataRootWithAListsChange) {
            // Its No closes it; the register still cannot be saved: asked once, nothing more after "leave".
            EXPECT_DOUBLE_EQ(list->GetPrice(allround), 10.0);
            Notifier->WindowAnswer = TDialogAnswer::No;
            main.close();
            Settle();
            EXPECT_FALSE(window && window->isVisible());
            EXPECT_EQ(Notifier->StayOrLeave.size(), 1);
            EXPECT_EQ(Notifier->Reminders, 0);
            EXPECT_EQ(Notifier->Messages.size(), 1) << Notifier->Messages.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(EndCodes, QList<int>{1});
        }
        break;
    default: {
        // One writer failed after UserData.xml was saved: its one box names the file and the
        // reason, not a routine of the program.
        ASSERT_EQ(Notifier->Messages.size(), 1) << told.toStdString();
        EXPECT_TRUE(told.contains(NoRoom())) << told.toStdString();
        QString path = row.OnTheFullDisk();
        if (path.endsWith(u'/'))
            path.chop(1);
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path))) << told.toStdString();
        for (const char* routine : {"SaveUser", "Close", "SaveContacts", "FormClose"})
            EXPECT_FALSE(told.contains(QLatin1String(routine))) << told.toStdString();
        EXPECT_TRUE(Notifier->StayOrLeave.isEmpty());
        EXPECT_EQ(EndCodes, QList<int>{0});
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ExitOnAFullDiskTest,
    ::testing::Values(
        TFailingRow{"UserData", TFailing::UserData, [] { return UserDataFileName(); }},
        TFailingRow{"WholeDataRootWithAListsChange", TFailing::WholeDataRootWithAListsChange, nullptr},
        TFailingRow{"AHorseWindowsYes", TFailing::AHorseWindowsYes, nullptr},
        TFailingRow{"TheStableWindowsYes", TFailing::TheStableWindowsYes, nullptr},
        TFailingRow{"LocalBackup", TFailing::LocalBackup, [] { return TPreferences::DefaultBackupFolder(); }},
        TFailingRow{"ServerBackup", TFailing::ServerBackup, [] { return TPreferences::TempFolder(); }},
        TFailingRow{"Preferences", TFailing::Preferences,
                    [] { return TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml"); }},
        TFailingRow{"Settings", TFailing::Settings,
                    [] { return TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml"); }},
        TFailingRow{"Treatments", TFailing::Treatments,
                    [] { return TPreferences::UserDataFolder() + QStringLiteral("UserTreatments.xml"); }},
        TFailingRow{"Contacts", TFailing::Contacts,
                    [] { return TPreferences::UserDataFolder() + QStringLiteral("Contacts.xml"); }},
        TFailingRow{"QuickFeedLists", TFailing::QuickFeedLists,
                    [] { return TPreferences::FeedsFolder() + QStringLiteral("UserFeedListCollection.xml"); }}),
    [](const ::testing::TestParamInfo<TFailingRow>& Info) { return std::string(Info.param.Name); });

} // namespace
