// The whole program in a process of its own: this executable starts itself again in child
// mode, where the real program runs with a scripted user who answers every message box,
// presses Start on the splash, writes the tree's node texts and closes the main window.

#include "app/program/LynvaleMain.h"

#include "common/DevServer.h"
#include "common/FullFileSystem.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "common/UserDataFixture.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"
#include "shell/tree/uMainTree.h"
#include "shell/tree/uObjectTree.h"
#include "shell/startup/uSingleInstanceGuard.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTcpServer>
#include <QTimer>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <tuple>

namespace {

// Only this test sets them: the child's output folder (child mode when set), its home,
// the stand-in's port, and a file that must exist before the user presses Start.
constexpr char KChildOutput[] = "LYNVALE_APP_CHILD_OUTPUT";
constexpr char KChildHome[] = "LYNVALE_APP_CHILD_HOME";
constexpr char KChildPort[] = "LYNVALE_APP_CHILD_PORT";
constexpr char KChildStartFile[] = "LYNVALE_APP_CHILD_START_FILE";
// A text: a message box whose text holds it is answered Yes (every other question No).
constexpr char KChildYesTo[] = "LYNVALE_APP_CHILD_YES_TO";
// Set: before closing, the child shows a page in a web view and records when it loaded.
constexpr char KChildWebView[] = "LYNVALE_APP_CHILD_WEB_VIEW";
// A text: a message box whose text holds it is left open; the child writes waiting.txt and
// waits (to be killed).
constexpr char KChildWaitAt[] = "LYNVALE_APP_CHILD_WAIT_AT";
// A horse's name: instead of closing, the user opens that horse's window, writes
// KSavedDescription into its description, presses the window's save, writes saved.txt
// and waits (to be killed).
constexpr char KChildSaveHorse[] = "LYNVALE_APP_CHILD_SAVE_HORSE";
const QString KSavedDescription = QStringLiteral("White blaze, saved before the power cut");

// Text on one line.
QString OneLine(QString Text) { return Text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' '); }

void AppendLine(const QString& FileName, const QString& Line)
{
    QFile file(FileName);
    if (file.open(QIODevice::Append))
        file.write((Line + u'\n').toUtf8());
}

// The node texts of Parent's children, one a line, indented two blanks a level.
void WriteNodes(const QAbstractItemModel& Model, const QModelIndex& Parent, int Depth, QStringList& Lines)
{
    for (int row = 0; row < Model.rowCount(Parent); ++row) {
        const QModelIndex index = Model.index(row, 0, Parent);
        Lines << QString(Depth * 2, u' ') + index.data().toString();
        WriteNodes(Model, index, Depth + 1, Lines);
    }
}

// The user of the child: polls the screen and acts on what it finds.
class TScriptedUser : public QObject {
public:
    explicit TScriptedUser(const QString& Output) : FOutput(Output)
    {
        FStartFile = qEnvironmentVariable(KChildStartFile);
        connect(&FTimer, &QTimer::timeout, this, &TScriptedUser::Poll);
        FTimer.start(20);
    }

private:
    void Poll()
    {
        if (AnswerModal())
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* splash = qobject_cast<TfrmSplash*>(w); splash && splash->isVisible() && !FStartPressed) {
                if (!FSplashTold) {
                    FSplashTold = true;
                    AppendLine(FOutput + QStringLiteral("/splash.txt"), QStringLiteral("shown"));
                }
                if (!FStartFile.isEmpty() && !QFileInfo::exists(FStartFile))
                    return;
                // The second phase runs inside the call, with its message boxes: it goes outside
                // this timer's slot, so the timer goes on answering them.
                FStartPressed = true;
                QTimer::singleShot(0, splash, [this, splash] {
                    splash->lblStartDblClick();
                    FSecondPhaseDone = true;
                });
                return;
            }
            if (auto* main = qobject_cast<Tmainform*>(w); main && FSecondPhaseDone && !FClosed) {
                if (qEnvironmentVariableIsSet(KChildWebView) && !FWebViewDone) {
                    ShowWebView(main);
                    return;
                }
                FClosed = true;
                const QString saveHorse = qEnvironmentVariable(KChildSaveHorse);
                if (!saveHorse.isEmpty()) {
                    // Outside this slot: the save's message box is answered by the timer.
                    QTimer::singleShot(0, main, [this, saveHorse] { SaveHorse(saveHorse); });
                    return;
                }
                QStringList lines;
                WriteNodes(main->TreeServices().Tree(), QModelIndex(), 0, lines);
                WriteFileBytes(FOutput + QStringLiteral("/nodes.txt"), lines.join(u'\n').toUtf8());
                QTimer::singleShot(0, main, [main] { main->close(); }); // ends the process
                return;
            }
        }
    }

    // Opens the horse's window, edits its description and presses the window's save.
    void SaveHorse(const QString& Name)
    {
        THorse* horse = nullptr;
        for (TStable* stable : GStableCollection().Stables())
            if (THorse* h = stable->GetHorse(Name))
                horse = h;
        if (!horse) {
            AppendLine(FOutput + QStringLiteral("/messages.txt"), QStringLiteral("no horse ") + Name);
            return;
        }
        horse->ShowfrmHorseInfo();
        QObject* window = RegisteredHorseStableWindowBook()->HorseWindowOf(horse);
        auto* description = window ? window->findChild<QPlainTextEdit*>(QStringLiteral("meAvtegn")) : nullptr;
        auto* save = window ? window->findChild<QAction*>(QStringLiteral("miSaveHorse")) : nullptr;
        if (!description || !save) {
            AppendLine(FOutput + QStringLiteral("/messages.txt"), QStringLiteral("no horse window"));
            return;
        }
        description->setPlainText(KSavedDescription);
        description->document()->setModified(true);
        save->trigger();
        WriteFileBytes(FOutput + QStringLiteral("/saved.txt"), "saved");
    }

    // Records the text of an open message box and answers No where it asks, else its
    // default; any other dialog is cancelled.
    bool AnswerModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const QString waitAt = qEnvironmentVariable(KChildWaitAt);
            if (!waitAt.isEmpty() && box->text().contains(waitAt)) {
                if (!FWaiting) {
                    FWaiting = true;
                    AppendLine(FOutput + QStringLiteral("/messages.txt"), OneLine(box->text()));
                    WriteFileBytes(FOutput + QStringLiteral("/waiting.txt"), box->text().toUtf8());
                }
                return true;
            }
            AppendLine(FOutput + QStringLiteral("/messages.txt"), OneLine(box->text()));
            const QString yesTo = qEnvironmentVariable(KChildYesTo);
            QAbstractButton* button = !yesTo.isEmpty() && box->text().contains(yesTo) ? box->button(QMessageBox::Yes) : nullptr;
            if (!button)
                button = box->button(QMessageBox::No);
            if (!button)
                button = box->defaultButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->reject();
            return true;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            AppendLine(FOutput + QStringLiteral("/messages.txt"), QStringLiteral("dialog ") + dialog->windowTitle());
            dialog->reject();
            return true;
        }
        return false;
    }

    // A page in a web view inside the main window; the close waits until it loaded.
    void ShowWebView(QWidget* Parent)
    {
        if (FWebView)
            return;
        FWebView = new QWebEngineView(Parent);
        connect(FWebView, &QWebEngineView::loadFinished, this, [this](bool Ok) {
            AppendLine(FOutput + QStringLiteral("/webview.txt"), Ok ? QStringLiteral("loaded") : QStringLiteral("failed"));
            for (const QString& line : ProgramLogLines())
                if (line.contains(QStringLiteral("sandbox")))
                    AppendLine(FOutput + QStringLiteral("/webview.txt"), QStringLiteral("logged"));
            FWebViewDone = true;
        });
        FWebView->setHtml(QStringLiteral("<html><body><p>Lynvale</p></body></html>"));
        FWebView->show();
    }

    QString FOutput;
    QString FStartFile;
    QTimer FTimer;
    QPointer<QWebEngineView> FWebView;
    bool FWebViewDone = false;
    bool FSplashTold = false;
    bool FWaiting = false;
    bool FStartPressed = false;
    bool FSecondPhaseDone = false;
    bool FClosed = false;
};

// The id of a process that has ended.
qint64 DeadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999;
}

// A loopback port on which nobody listens.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString ReadText(const QString& FileName) { return QString::fromUtf8(ReadFileBytes(FileName)); }

} // namespace

// The child: runs only when this executable was started by the tests below.
TEST(ProgramChild, Run)
{
    const QString output = qEnvironmentVariable(KChildOutput);
    if (output.isEmpty())
        GTEST_SKIP() << "the program's child process of ProgramEndToEndTest";
    const QString home = qEnvironmentVariable(KChildHome);
    TPreferences::SetSpecialFolderOverrides(home + QStringLiteral("/Documents"), home + QStringLiteral("/Public"));
    TDevServerProcess::PointClientAt(quint16(qEnvironmentVariableIntValue(KChildPort)));
    TScriptedUser user(output);
    // Returns only when the program did not start (another one holds the data root).
    const int code = RunLynvaleProgram();
    WriteFileBytes(output + QStringLiteral("/returned.txt"), QByteArray::number(code));
}

class ProgramEndToEndTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Out.isValid());
        WriteFileBytes(UserAccountFileName(), UserAccountFixtureBytes());
        WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    }

    // Starts a child with its output in Out/<Name>; Port is the stand-in's or a closed one.
    std::unique_ptr<QProcess> StartChild(const QString& Name, quint16 Port, const QString& StartFile = QString(),
                                         const QString& YesTo = QString(), bool WebView = false,
                                         const QString& SaveHorse = QString(), const QString& WaitAt = QString())
    {
        QDir().mkpath(Out.filePath(Name));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(KChildOutput, Out.filePath(Name));
        env.insert(KChildHome, Root.Path());
        env.insert(KChildPort, QString::number(Port));
        env.insert(KChildStartFile, StartFile);
        env.insert(KChildYesTo, YesTo);
        env.insert(KChildSaveHorse, SaveHorse);
        env.insert(KChildWaitAt, WaitAt);
        if (WebView) {
            env.insert(KChildWebView, QStringLiteral("1"));
            // The engine's flags as a user's session has them (the test main adds
            // "--no-sandbox" only when there are none): the program itself must see to it.
            env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
        }
        env.insert(QStringLiteral("HOME"), Root.Path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The child runs its one test whichever shard of the run started it.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->setStandardOutputFile(Out.filePath(Name + QStringLiteral("/console.txt")));
        child->setObjectName(Out.filePath(Name + QStringLiteral("/console.txt")));
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProgramChild.Run")});
        return child;
    }

    // Waits until FileName exists, at most 240 s and only while Child runs; true when it does.
    static bool WaitForFile(QProcess& Child, const QString& FileName)
    {
        QDeadlineTimer deadline(240000);
        while (!QFileInfo::exists(FileName) && !deadline.hasExpired() && Child.state() != QProcess::NotRunning)
            Child.waitForFinished(100);
        return QFileInfo::exists(FileName);
    }

    // Waits for Child to end; its exit code, or -1 when it crashed or did not end.
    static int Finish(QProcess& Child)
    {
        if (!Child.waitForFinished(240000)) {
            Child.kill();
            Child.waitForFinished();
            ADD_FAILURE() << "The child did not end:\n" << ReadText(Child.objectName()).toStdString();
            return -1;
        }
        if (Child.exitStatus() != QProcess::NormalExit || Child.exitCode() != 0)
            ADD_FAILURE() << "The child failed:\n" << ReadText(Child.objectName()).toStdString() << "\nMessages:\n"
                          << ReadText(QFileInfo(Child.objectName()).path() + QStringLiteral("/messages.txt")).toStdString();
        return Child.exitStatus() == QProcess::NormalExit ? Child.exitCode() : -1;
    }

    // What every run leaves: the register written back with the young horse moved to
    // maintenance, the ring's first files, the settings, and an empty Temp.
    void ExpectTheRunsFiles(const QString& Name)
    {
        EXPECT_EQ(ReadText(Out.filePath(Name + QStringLiteral("/nodes.txt"))).toStdString(), ExpectedNodes().join(u'\n').toStdString());
        QDomDocument document;
        ASSERT_TRUE(document.setContent(ReadFileBytes(UserDataFileName())));
        EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("StableCollection"));
        const QString youngBirth = QDate::currentDate().addDays(-UserDataFixtureYoungAgeDays).toString(QStringLiteral("dd/MM/yyyy"));
        const QDomNodeList births = document.elementsByTagName(QStringLiteral("BirthDate"));
        int young = 0;
        for (int i = 0; i < births.size(); ++i) {
            if (births.at(i).toElement().text() != youngBirth)
                continue;
            ++young;
            EXPECT_EQ(births.at(i).parentNode().firstChildElement(QStringLiteral("AnimalCategory")).text(),
                      QStringLiteral("Maintenance"));
        }
        EXPECT_EQ(young, 1);
        for (const QString& file : {AutomaticBackupFileName(abOnOpen, 0), AutomaticBackupFileName(abOnClose, 0),
                                    TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml"),
                                    TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml")})
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString() << "\n" << FilesUnder(Root.Path()).join(u'\n').toStdString();
        EXPECT_TRUE(QDir(TPreferences::TempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The server ID that the register holds for StableName (0 when none).
    static int StableServerID(const QString& StableName)
    {
        QDomDocument document;
        document.setContent(ReadFileBytes(UserDataFileName()));
        const QDomNodeList names = document.elementsByTagName(QStringLiteral("StableName0"));
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).toElement().text() == StableName)
                return names.at(i).parentNode().firstChildElement(QStringLiteral("ServerID")).text().toInt();
        return -1;
    }

    static QStringList ExpectedNodes();

    TTempDataRoot Root;
    QTemporaryDir Out;
};

// The fixture in the tree's order: the guaranty list of the user's country and the own
// feeds, then the stables folded A-Z, each with its feed list and its horses as stored.
QStringList ProgramEndToEndTest::ExpectedNodes()
{
    // The user of country 47 sees the Norwegian names.
    return {QStringLiteral("Norgeslisten"), QString::fromUtf8("Mine fôr"),
            QStringLiteral("alpha meadow"), QString::fromUtf8("  Fôrliste_alpha meadow"), QStringLiteral("  Mira"), QStringLiteral("  Luna"),
            QStringLiteral("Birch Hill"), QString::fromUtf8("  Fôrliste_Birch Hill"), QStringLiteral("  Saga"), QStringLiteral("  Tindra"), QStringLiteral("  Bris"),
            QStringLiteral("North Yard"), QString::fromUtf8("  Fôrliste_North Yard"), QStringLiteral("  Storm"), QStringLiteral("  Frost")};
}

TEST_F(ProgramEndToEndTest, OnlineTheProgramStartsReadsTheRegisterAndClosesWritingItBack)
{
    auto child = StartChild(QStringLiteral("online"), Server->Port());
    EXPECT_EQ(Finish(*child), 0);
    ExpectTheRunsFiles(QStringLiteral("online"));
    EXPECT_GT(StableServerID(QStringLiteral("North Yard")), 0);
    const QStringList log = Server->LogLines();
    const auto logged = [&log](const QString& Text) {
        return std::any_of(log.begin(), log.end(), [&Text](const QString& l) { return l.contains(Text); });
    };
    EXPECT_TRUE(logged(QStringLiteral("POST /horse_api/stable/create/"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("POST /use_log/add/"))) << log.join(u'\n').toStdString();
}

TEST_F(ProgramEndToEndTest, AWebViewOpensWithTheEnginesFlagsLeftToTheProgram)
{
    // Run as root (a container), the browser engine ends the process at its first web
    // view unless the program turned its sandbox off.
    auto child = StartChild(QStringLiteral("webview"), Server->Port(), QString(), QString(), true);
    EXPECT_EQ(Finish(*child), 0);
    // As root the program's log says why the sandbox is off; as another user nothing changed.
    EXPECT_EQ(ReadText(Out.filePath(QStringLiteral("webview/webview.txt"))).trimmed(),
              geteuid() == 0 ? QStringLiteral("loaded\nlogged") : QStringLiteral("loaded"));
}

TEST_F(ProgramEndToEndTest, OfflineAfterAnOnlineRunTheProgramWritesTheSameFiles)
{
    // The online run leaves the offline copies, and the feed database is prepared for
    // offline work; then the register, the ring and the settings start again from the
    // fixture and the server is out of reach.
    auto online = StartChild(QStringLiteral("online"), Server->Port());
    ASSERT_EQ(Finish(*online), 0);
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("feedstartup/OffLineFeedCollection.xml")),
                            TPreferences::OffLineFolder() + QStringLiteral("OffLineFeedCollection.xml")));
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    ASSERT_TRUE(QDir(TPreferences::AutomaticBackupFolder()).removeRecursively());
    for (const char* file : {"UserSettings.xml", "UserPreferences.xml"})
        ASSERT_TRUE(QFile::remove(TPreferences::UserDataFolder() + QString::fromLatin1(file)));

    auto offline = StartChild(QStringLiteral("offline"), ClosedPort());
    EXPECT_EQ(Finish(*offline), 0);
    ExpectTheRunsFiles(QStringLiteral("offline"));
    EXPECT_EQ(StableServerID(QStringLiteral("North Yard")), 0);
}

TEST_F(ProgramEndToEndTest, ASecondProgramWhileTheFirstWaitsAtItsSplashShowsTheMessageAndLeavesNothing)
{
    const QString startFile = Out.filePath(QStringLiteral("press-start"));
    auto first = StartChild(QStringLiteral("first"), Server->Port(), startFile);
    ASSERT_TRUE(WaitForFile(*first, Out.filePath(QStringLiteral("first/splash.txt")))) << ReadText(first->objectName()).toStdString();

    const QStringList files = FilesUnder(Root.Path());
    auto second = StartChild(QStringLiteral("second"), Server->Port());
    EXPECT_EQ(Finish(*second), 0);
    EXPECT_EQ(ReadText(Out.filePath(QStringLiteral("second/returned.txt"))), QStringLiteral("0"));
    EXPECT_EQ(ReadText(Out.filePath(QStringLiteral("second/messages.txt"))).trimmed(),
              OneLine(TSingleInstanceGuard::SecondInstanceText()));
    EXPECT_FALSE(QFileInfo::exists(Out.filePath(QStringLiteral("second/splash.txt"))));
    EXPECT_EQ(FilesUnder(Root.Path()), files);

    WriteFileBytes(startFile, "go");
    EXPECT_EQ(Finish(*first), 0);
    ExpectTheRunsFiles(QStringLiteral("first"));
}

// A start that finds UserData.xml cut off keeps it under "_Error" and offers the newest
// automatic backup that can be read; Yes puts its stables in the tree.
TEST_F(ProgramEndToEndTest, AfterADamagedRegisterTheNewestAutomaticBackupIsOfferedAndRestored)
{
    const QByteArray whole = UserDataFixtureBytes(QDate::currentDate());
    const QByteArray damaged = whole.left(whole.size() / 2);
    WriteFileBytes(UserDataFileName(), damaged);
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        QString Name;
        QByteArray Bytes;
        QDateTime Saved;
    } backups[] = {
        {QStringLiteral("UserData_OnClose0.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<StableCollection>\r\n<Stable><StableName>T2xkIFlhcmQ=</StableName>"
         "</Stable>\r\n</StableCollection>\r\n",
         now.addDays(-2)},
        {QStringLiteral("UserData_OnClose1.xml"), whole, now.addSecs(-3600)},
    };
    for (const auto& b : backups) {
        const QString file = TPreferences::AutomaticBackupFolder() + b.Name;
        WriteFileBytes(file, b.Bytes);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(b.Saved, QFileDevice::FileModificationTime));
    }

    auto child = StartChild(QStringLiteral("recover"), Server->Port(), QString(), QStringLiteral("UserData_OnClose1.xml"));
    EXPECT_EQ(Finish(*child), 0);

    const QString messages = ReadText(Out.filePath(QStringLiteral("recover/messages.txt")));
    EXPECT_TRUE(messages.contains(QStringLiteral("UserData.xml_Error"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("UserData_OnClose1.xml"))) << messages.toStdString();
    const QString nodes = ReadText(Out.filePath(QStringLiteral("recover/nodes.txt")));
    for (const char* stable : {"alpha meadow", "Birch Hill", "North Yard"})
        EXPECT_TRUE(nodes.split(u'\n').contains(QString::fromLatin1(stable))) << nodes.toStdString();
    EXPECT_FALSE(nodes.contains(QStringLiteral("Old Yard")));
    EXPECT_EQ(ReadFileBytes(UserDataFileName() + QStringLiteral("_Error")), damaged);
}

namespace {

// The newer work a crash leaves in UserData.$$$: the register with North Yard renamed.
const QByteArray KRenamedStable = QByteArrayLiteral("North Yard West");
QByteArray WithStableRenamed(const QByteArray& Register)
{
    return QByteArray(Register)
        .replace("<StableName>" + QByteArray("North Yard").toBase64() + "</StableName>",
                 "<StableName>" + KRenamedStable.toBase64() + "</StableName>")
        .replace("<StableName0>North Yard</StableName0>", "<StableName0>" + KRenamedStable + "</StableName0>");
}

// The description UserData.xml holds for the horse Name; a null text without that horse.
QString StoredDescription(const QString& Name)
{
    QDomDocument document;
    if (!document.setContent(ReadFileBytes(UserDataFileName())))
        return QStringLiteral("<unreadable>");
    const QDomNodeList horses = document.elementsByTagName(QStringLiteral("Horse"));
    for (int i = 0; i < horses.size(); ++i) {
        const QDomElement horse = horses.at(i).toElement();
        if (horse.firstChildElement(QStringLiteral("Name0")).text() == Name)
            return horse.firstChildElement(QStringLiteral("HorseDescription")).text();
    }
    return QString();
}

} // namespace

// "Save" on the horse window makes the change durable at once: the program killed right
// after it (a power cut) leaves it in UserData.xml, and the next start keeps it.
TEST_F(ProgramEndToEndTest, AHorseSavedInItsWindowSurvivesAKillAndTheNextStart)
{
    ASSERT_NE(StoredDescription(QStringLiteral("Mira")), KSavedDescription);
    auto child = StartChild(QStringLiteral("save"), Server->Port(), QString(), QString(), false, QStringLiteral("Mira"));
    ASSERT_TRUE(WaitForFile(*child, Out.filePath(QStringLiteral("save/saved.txt"))))
        << ReadText(child->objectName()).toStdString() << "\nMessages:\n"
        << ReadText(Out.filePath(QStringLiteral("save/messages.txt"))).toStdString();
    child->kill(); // SIGKILL: nothing more runs in the program
    child->waitForFinished();
    const QString messages = ReadText(Out.filePath(QStringLiteral("save/messages.txt")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Mira ")) && messages.contains(QDir::toNativeSeparators(UserDataFileName())))
        << messages.toStdString();
    EXPECT_FALSE(messages.contains(TPreferences::TempFolder())) << messages.toStdString();
    EXPECT_EQ(StoredDescription(QStringLiteral("Mira")).toStdString(), KSavedDescription.toStdString());

    auto again = StartChild(QStringLiteral("again"), Server->Port());
    EXPECT_EQ(Finish(*again), 0);
    EXPECT_EQ(StoredDescription(QStringLiteral("Mira")).toStdString(), KSavedDescription.toStdString());
}

// A start after a crash that left UserData.$$$ newer than UserData.xml keeps that copy and
// asks whether to restore it. Killed while the question is open (UserData.$$$ already holds
// the older register again), the next start asks again, and Yes brings the newest work back.
TEST_F(ProgramEndToEndTest, AKillWhileTheStartAsksAfterACrashLeavesTheQuestionToTheNextStart)
{
    const QByteArray older = UserDataFixtureBytes(QDate::currentDate());
    const QByteArray renamed = KRenamedStable;
    const QByteArray newer = WithStableRenamed(older);
    ASSERT_NE(newer, older);
    const QString autosave = TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$");
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& [file, bytes, saved] : {std::tuple(UserDataFileName(), older, now.addSecs(-3600)),
                                              std::tuple(autosave, newer, now.addSecs(-60))}) {
        WriteFileBytes(file, bytes);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(saved, QFileDevice::FileModificationTime));
    }
    const QString question = QStringLiteral("UserData_Autosave_");

    auto first = StartChild(QStringLiteral("first"), Server->Port(), QString(), QString(), false, QString(), question);
    const QString waiting = Out.filePath(QStringLiteral("first/waiting.txt"));
    ASSERT_TRUE(WaitForFile(*first, waiting)) << ReadText(first->objectName()).toStdString() << "\nMessages:\n"
                                              << ReadText(Out.filePath(QStringLiteral("first/messages.txt"))).toStdString();
    first->kill(); // SIGKILL while the question is open
    first->waitForFinished();
    EXPECT_FALSE(ReadFileBytes(autosave).contains(renamed)) << "the start copy replaced UserData.$$$";

    auto again = StartChild(QStringLiteral("again"), Server->Port(), QString(), question);
    EXPECT_EQ(Finish(*again), 0);
    const QStringList messages = ReadText(Out.filePath(QStringLiteral("again/messages.txt"))).split(u'\n');
    const QString asked = ReadText(waiting);
    const QString keptCopy = asked.mid(asked.indexOf(question)).section(u'\r', 0, 0).section(u'\n', 0, 0).trimmed();
    ASSERT_TRUE(keptCopy.endsWith(QStringLiteral(".xml"))) << asked.toStdString();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [&keptCopy](const QString& m) { return m.contains(keptCopy); }), 2)
        << messages.join(u'\n').toStdString(); // asked again, then told it was restored
    const QStringList nodes = ReadText(Out.filePath(QStringLiteral("again/nodes.txt"))).split(u'\n');
    EXPECT_TRUE(nodes.contains(QString::fromLatin1(renamed))) << nodes.join(u'\n').toStdString();
    EXPECT_FALSE(nodes.contains(QStringLiteral("North Yard"))) << nodes.join(u'\n').toStdString();
}

// Damaged files of the user's at start: each is told once, its bytes are kept under an
// "_Error" name, and nothing else is lost: a quick-list file with another top element is
// not replaced by an empty collection, a feed-list file that holds no list leaves the
// folder, unreadable values (a weight in words, an amount in words) are not taken for 0
// in silence. The next start says nothing more about them.
TEST_F(ProgramEndToEndTest, DamagedFilesAreToldOnceAndKeptWhole)
{
    const QString feeds = TPreferences::ActiveSaveFolder() + QStringLiteral("Feeds/47/");
    ASSERT_TRUE(QDir().mkpath(feeds));
    const QString quick = feeds + QStringLiteral("UserFeedListCollection.xml");
    const QString garbage = feeds + QStringLiteral("Garbage.xml");
    const QString breeds = TPreferences::UserDataFolder() + QStringLiteral("UserBreeds.json");
    const QByteArray otherRoot = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<FeedLists>\r\n  <FeedList><Name>SGF5</Name>"
                                 "<FeedInfoList><FeedInfo><FeedID>12</FeedID><Kilo>2</Kilo></FeedInfo></FeedInfoList></FeedList>\r\n"
                                 "</FeedLists>\r\n";
    const QByteArray notAList = "<?xml version=\"1.0\"?>\r\n<FeedListNotes>\r\n  <Note>hay prices</Note>\r\n</FeedListNotes>\r\n";
    const QByteArray heavy = "{\"breeds\": [{\"id\": \"-3\", \"name\": \"Fjord cross\", \"maleweight\": \"heavy\", "
                             "\"femaleweight\": \"480\", \"bloodtype\": \"1\", \"namealias\": []}]}";
    WriteFileBytes(quick, otherRoot);
    WriteFileBytes(garbage, notAList);
    WriteFileBytes(breeds, heavy);

    auto first = StartChild(QStringLiteral("damaged"), Server->Port());
    EXPECT_EQ(Finish(*first), 0);
    const QString told = ReadText(Out.filePath(QStringLiteral("damaged/messages.txt")));
    const auto count = [&told](const QString& Text) { return told.count(Text); };
    EXPECT_EQ(count(quick + QStringLiteral("_Error")), 1) << told.toStdString();
    EXPECT_EQ(count(garbage + QStringLiteral("_Error")), 1) << told.toStdString();
    EXPECT_EQ(count(QStringLiteral("maleweight: heavy")), 1) << told.toStdString();
    EXPECT_EQ(ReadFileBytes(quick + QStringLiteral("_Error")), otherRoot);
    EXPECT_FALSE(QFileInfo::exists(quick)); // not replaced by an empty collection
    EXPECT_EQ(ReadFileBytes(garbage + QStringLiteral("_Error")), notAList);
    EXPECT_EQ(ReadFileBytes(breeds + QStringLiteral("_Error")), heavy);
    ExpectTheRunsFiles(QStringLiteral("damaged"));

    // The next start: an amount in words in the quick lists is told once, the list kept.
    const QByteArray words = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r  <FeedListCollection>\r\n    <FeedList>\r\n"
                             "      <Name>SGF5</Name>\r\n      <FeedInfoList>\r\n        <FeedInfo>\r\n"
                             "          <FeedID>12</FeedID>\r\n          <Kilo>two and a half</Kilo>\r\n"
                             "          <Price>3</Price>\r\n        </FeedInfo>\r\n      </FeedInfoList>\r\n"
                             "    </FeedList>\r\n  </FeedListCollection>\r\n";
    WriteFileBytes(quick, words);
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    auto second = StartChild(QStringLiteral("words"), Server->Port());
    EXPECT_EQ(Finish(*second), 0);
    const QString again = ReadText(Out.filePath(QStringLiteral("words/messages.txt")));
    EXPECT_EQ(again.count(QStringLiteral("Kilo: two and a half")), 1) << again.toStdString();
    EXPECT_EQ(ReadFileBytes(quick + QStringLiteral("_Error2")), words);
    EXPECT_FALSE(again.contains(garbage)) << again.toStdString();
    // The breed weight kept as typed is told again (the program works with 0 for it), its
    // untouched copy not made twice.
    EXPECT_EQ(again.count(QStringLiteral("maleweight: heavy")), 1) << again.toStdString();
    EXPECT_FALSE(QFileInfo::exists(breeds + QStringLiteral("_Error3")));
    QDomDocument lists;
    ASSERT_TRUE(lists.setContent(ReadFileBytes(quick)));
    EXPECT_EQ(lists.elementsByTagName(QStringLiteral("FeedList")).size(), 1);

    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    auto third = StartChild(QStringLiteral("quiet"), Server->Port());
    EXPECT_EQ(Finish(*third), 0);
    const QString quiet = ReadText(Out.filePath(QStringLiteral("quiet/messages.txt")));
    // Only the values still kept as typed are told; nothing else is set aside.
    EXPECT_FALSE(quiet.contains(garbage)) << quiet.toStdString();
    EXPECT_EQ(quiet.count(QStringLiteral("Kilo: two and a half")), 1) << quiet.toStdString();
    EXPECT_EQ(quiet.count(QStringLiteral("maleweight: heavy")), 1) << quiet.toStdString();
    EXPECT_EQ(ReadFileBytes(quick + QStringLiteral("_Error2")), words);
    EXPECT_EQ(ReadFileBytes(breeds + QStringLiteral("_Error")), heavy);
}

// A ration entry naming a feed that no collection knows (withdrawn, a catalogue not yet
// updated) outlives a start and a close byte for byte; only the user removes it.
TEST_F(ProgramEndToEndTest, ARationEntryOfAnUnknownFeedOutlivesAStartAndAClose)
{
    const QByteArray entry = "            <FeedInfo>\r\n              <FeedID>987654</FeedID>\r\n"
                             "              <Kilo>2.50000</Kilo>\r\n              <Price>3.00000</Price>\r\n"
                             "              <Meals>\r\n              </Meals>\r\n            </FeedInfo>\r\n";
    QByteArray text = UserDataFixtureBytes(QDate::currentDate());
    const QByteArray saga = "<Name0>Saga</Name0>\r\n";
    const qsizetype at = text.indexOf("</AnimalData>\r\n", text.indexOf(saga));
    ASSERT_GT(at, 0);
    text.insert(at + 15, "          <FeedList>\r\n            <Name></Name>\r\n            <Name0></Name0>\r\n"
                         "            <ServerID>0</ServerID>\r\n            <FeedInfoList>\r\n" + entry +
                         "            </FeedInfoList>\r\n          </FeedList>\r\n");
    WriteFileBytes(UserDataFileName(), text);

    auto child = StartChild(QStringLiteral("unknownfeed"), Server->Port());
    EXPECT_EQ(Finish(*child), 0);
    ExpectTheRunsFiles(QStringLiteral("unknownfeed"));
    const QByteArray written = ReadFileBytes(UserDataFileName());
    EXPECT_EQ(written.count(entry), 1) << written.toStdString();
    EXPECT_LT(written.indexOf(saga), written.indexOf(entry));
    EXPECT_GT(written.indexOf("<Name0>Tindra</Name0>"), written.indexOf(entry));
}

// A start on a disk without room ends in one message and exit code 1, and writes nothing:
// a first start (no preferences yet, offline) on a data root with room for its lock only,
// and a start online on a data root full to the last byte under the lock a crashed program
// left (no second program runs), also where a write fills the disk part way through.
// Given room, the next start finds the newer work the crash left in UserData.$$$, as it
// does without the full disk.
TEST_F(ProgramEndToEndTest, AStartWithoutRoomEndsInOneMessageAndTheNextStartWithRoomFindsTheNewerWork)
{
    TFullFileSystem disk(16 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    // The data root on the small file system; the program finds it where it always does.
    const QString root = QDir::cleanPath(Root.DefaultRoot());
    const QString data = disk.FilePath(QStringLiteral("Lynvale3"));
    ASSERT_TRUE(QDir(root).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QFile::link(data, root));
    ASSERT_TRUE(QDir().mkpath(TPreferences::UserDataFolder()));
    WriteFileBytes(UserAccountFileName(), UserAccountFixtureBytes());
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    auto seed = StartChild(QStringLiteral("seed"), Server->Port());
    ASSERT_EQ(Finish(*seed), 0);

    // A crash left newer work in UserData.$$$ than in UserData.xml.
    const QByteArray older = ReadFileBytes(UserDataFileName());
    const QByteArray renamed = KRenamedStable;
    const QByteArray newer = WithStableRenamed(older);
    ASSERT_NE(newer, older);
    const QString autosave = TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$");
    WriteFileBytes(autosave, newer);
    {
        QFile f(UserDataFileName());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const QString preferences = TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml");
    const QByteArray preferenceBytes = ReadFileBytes(preferences);
    const QString filler = disk.FilePath(QStringLiteral(".filler"));
    const QString lock = data + QStringLiteral("/Lynvale3.lock");

    const struct {
        const char* Name;
        bool FirstStart;
        bool CrashedLock;
        qint64 RoomLeft;
        bool Online;
    } cases[] = {
        {"first start, room for the lock only, offline", true, false, 4096, false},
        // A large write takes part of a block and finds no room for the rest.
        {"48 KB left, online", false, false, 48 * 1024, true},
        {"full to the last byte, a crashed program's lock, online", false, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(filler);
        if (c.FirstStart) {
            ASSERT_TRUE(QFile::remove(preferences));
        } else if (!QFileInfo::exists(preferences)) {
            WriteFileBytes(preferences, preferenceBytes);
        }
        if (c.CrashedLock)
            WriteFileBytes(lock, QByteArray::number(DeadProcessId()) + "\nlynvale3\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        ASSERT_TRUE(disk.Fill());
        if (c.RoomLeft > 0) {
            QFile file(filler);
            ASSERT_TRUE(file.resize(file.size() - c.RoomLeft));
        }
        const QMap<QString, QByteArray> before = FileBytesUnder(data);

        auto child = StartChild(QString::fromLatin1(c.Name).section(u',', 0, 0).replace(u' ', u'-'),
                                c.Online ? Server->Port() : ClosedPort());
        ASSERT_TRUE(child->waitForFinished(240000)) << ReadText(child->objectName()).toStdString();
        const QString console = ReadText(child->objectName());
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit) << console.toStdString();
        // Not the child's test failing (an exception the program let out ends there).
        EXPECT_FALSE(console.contains(QStringLiteral("[  FAILED  ]"))) << console.toStdString();
        // The program's exit code: the process's, or what the entry returned when it ended there.
        const QString output = QFileInfo(child->objectName()).path();
        const QByteArray returned = ReadFileIfAny(output + QStringLiteral("/returned.txt"));
        EXPECT_EQ(returned.isEmpty() ? child->exitCode() : returned.toInt(), 1) << ReadText(child->objectName()).toStdString();
        const QStringList messages = ReadText(output + QStringLiteral("/messages.txt")).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        // The user is Norwegian.
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Lynvale kan ikke starte: disken som har denne mappen, er full: ")
                                           + QDir::toNativeSeparators(root) + u' '))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QString::fromUtf8("og start Lynvale på nytt."))) << messages[0].toStdString();
        EXPECT_EQ(UserFilesWrittenSince(before, data).join(u'\n').toStdString(), "");
    }

    ASSERT_TRUE(QFile::remove(filler));
    const QString question = QStringLiteral("UserData_Autosave_");
    auto again = StartChild(QStringLiteral("again"), Server->Port(), QString(), question);
    EXPECT_EQ(Finish(*again), 0);
    const QStringList messages = ReadText(Out.filePath(QStringLiteral("again/messages.txt"))).split(u'\n');
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&question](const QString& m) { return m.contains(question); }))
        << messages.join(u'\n').toStdString();
    const QStringList nodes = ReadText(Out.filePath(QStringLiteral("again/nodes.txt"))).split(u'\n');
    EXPECT_TRUE(nodes.contains(QString::fromLatin1(renamed))) << nodes.join(u'\n').toStdString();
    EXPECT_FALSE(nodes.contains(QStringLiteral("North Yard"))) << nodes.join(u'\n').toStdString();
}
