// What a command commits at once is in UserData.xml when the command ends: each command
// that changes the server (or renames) run on the demo yard in the running program, the file
// read straight after it (it was removed before, and nothing the command left for later has
// run), the stand-in asked what it holds. File, tree and server agree, and what an open
// horse window has not stored is not in the file.

#include "common/AnsweringCloseAsker.h"
#include "common/RecordingNewHorseDialog.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ProgramStartTest.h"
#include "foundation/settings/UserAccount.h"
#include "horsewindows/horse/HorseWindowPage.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "register/horse/uHorse.h"
#include "register/mirror/uServerMirror.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "register/stablepages/uStableWindow.h"
#include "register/ui/movehorse/uMoveHorse.h"
#include "shell/commands/uTreeCommands.h"
#include "shell/imports/uExternalImports.h"
#include "shell/tree/uMainTree.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// A stable as the file, the tree or the server holds it: its server ID, meal hours and
// active horses with their server IDs.
struct TYardStable {
    int ID = 0;
    QStringList MealHours;
    std::map<QString, int> Horses;
};
using TYard = std::map<QString, TYardStable>;

QString YardText(const TYard& Yard)
{
    QStringList lines;
    for (const auto& [name, stable] : Yard) {
        QStringList horses;
        for (const auto& [horse, id] : stable.Horses)
            horses << QStringLiteral("%1 #%2").arg(horse).arg(id);
        lines << QStringLiteral("%1 #%2 [%3]: %4")
                     .arg(name)
                     .arg(stable.ID)
                     .arg(stable.MealHours.join(u' '), horses.join(QStringLiteral(", ")));
    }
    return lines.join(u'\n');
}

QDomElement Child(const QDomElement& Parent, const char* Tag)
{
    return Parent.firstChildElement(QString::fromLatin1(Tag));
}

TYard FileYard(const QByteArray& Bytes)
{
    TYard yard;
    QDomDocument document;
    if (!document.setContent(Bytes))
        return yard;
    for (QDomElement s = document.documentElement().firstChildElement(QStringLiteral("Stable")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("Stable"))) {
        TYardStable& stable = yard[Child(s, "StableName0").text()];
        stable.ID = Child(s, "ServerID").text().toInt();
        for (QDomElement i = Child(Child(s, "MealHours"), "Item"); !i.isNull(); i = i.nextSiblingElement(QStringLiteral("Item")))
            stable.MealHours << i.text().trimmed();
        for (QDomElement h = Child(Child(s, "HorseCollection"), "Horse"); !h.isNull();
             h = h.nextSiblingElement(QStringLiteral("Horse")))
            if (Child(h, "IsArchived").text() != QStringLiteral("-1"))
                stable.Horses[Child(h, "Name0").text()] = Child(h, "ServerID").text().toInt();
    }
    return yard;
}

// The tree as the main window shows it.
TYard TreeYard(Tmainform& Main)
{
    TYard yard;
    TObjectTree& tree = Main.TreeServices().Tree();
    for (TStable* s : Main.TreeStables()) {
        TTreeNode* node = tree.StableOwnerNode(s);
        TYardStable& stable = yard[node ? node->Text : QStringLiteral("(no node) ") + s->Name()];
        stable.ID = s->ServerID();
        stable.MealHours = s->MealHours;
        for (int i = 0; node && i < node->ChildCount(); ++i)
            if (const TTreeNode* c = node->Child(i); c->Horse)
                stable.Horses[c->Text] = c->Horse->ServerID();
    }
    return yard;
}

TYard ServerYard()
{
    TYard yard;
    TNameIdPairList pairs;
    if (!DefaultServerMirror().ServerGetListOfStables(UserAccount().UserID, pairs))
        return yard;
    for (const TNameIdPair& pair : pairs) {
        const std::unique_ptr<TStable> got = DefaultServerMirror().ServerGetStable(UserAccount().UserID, pair.ID);
        TYardStable& stable = yard[pair.Name];
        stable.ID = pair.ID;
        if (!got)
            continue;
        stable.MealHours = got->MealHours;
        got->HorseCollection().ForEach([&stable](THorse& Horse) { stable.Horses[Horse.Name()] = Horse.ServerID(); });
    }
    return yard;
}

// Runs Command as the program runs one: from its event loop, left as soon as the command
// returns, so nothing the command left for later has run.
void RunAsCommand(const std::function<void()>& Command)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        Command();
        loop.quit();
    });
    loop.exec();
}

// Typed into Field and left with Tab, as a user does.
void TypeAndLeave(QLineEdit* Field, const QString& Text)
{
    ASSERT_NE(Field, nullptr);
    Field->setFocus(Qt::OtherFocusReason);
    TProgramStartTest::Settle();
    Field->selectAll();
    QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Tab);
    TProgramStartTest::Settle();
}

class CommittedAtOnceTest;

struct TCommitRow {
    const char* Name;
    std::function<void(CommittedAtOnceTest&)> Command;
    // What the row's command changed, as the file must show it.
    std::function<void(const TYard& File)> Expect;
    // Tinka's window's "Ja" stores the sire typed there.
    bool StoresTinkasSire = false;
};

void PrintTo(const TCommitRow& Row, std::ostream* Out) { *Out << Row.Name; }

class CommittedAtOnceTest : public TProgramStartTest, public ::testing::WithParamInterface<TCommitRow> {
public:
    void SetUp() override
    {
        // A stand-in of its own: each row starts from the demo yard on a server that has
        // only what this program sent it.
        Server = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        TProgramStartTest::SetUp();
    }

    Tmainform& Main() { return *Program.MainForm; }
    // The move-horse dialog: Svarten moved (or copied) to Haugen gård, Ja to its question.
    void MoveSvartenToHaugen(bool Move)
    {
        TfrmMoveHorse dialog(&Main());
        dialog.MoveHorse = Horse("Lia rideskole", "Svarten");
        dialog.FormShow();
        const QList<QListWidgetItem*> items = dialog.lbStableNames->findItems(QStringLiteral("Haugen gård"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog.lbStableNames->setCurrentItem(items[0]);
        (Move ? dialog.rbMove : dialog.rbCopy)->setChecked(true);
        dialog.lbStableNamesDblClick();
    }
    TMainTreeServices& Tree() { return Main().TreeServices(); }
    TStable* Stable(const char* Name) { return Tree().GetStable(QString::fromUtf8(Name)); }
    THorse* Horse(const char* StableName, const char* HorseName)
    {
        TStable* stable = Stable(StableName);
        return stable ? stable->GetHorse(QString::fromUtf8(HorseName)) : nullptr;
    }
    TfrmHorse* OpenHorse(THorse* Horse)
    {
        Main().OpenTreeNode(Horse->OwnerStablePtr, Horse);
        Settle();
        return qobject_cast<TfrmHorse*>(Main().mdiArea->activeSubWindow());
    }
    // Horse's window on its properties page with Sire typed and taken into the horse, not stored.
    TfrmHorse* OpenWithUnstoredSire(THorse* Horse, const QString& Sire)
    {
        TfrmHorse* window = OpenHorse(Horse);
        if (!window)
            return nullptr;
        window->ShowPage(hpProperties);
        Settle();
        TypeAndLeave(window->findChild<QLineEdit*>(QStringLiteral("edFathersName")), Sire);
        window->ControlsToHorse();
        return window;
    }

    TRecordingHtmlViews HtmlViews;
    // Answers Yes to every question of the program's (made once the program runs).
    std::optional<TRecordingNotifier> Notifier;
    TfrmHorse* TinkaWindow = nullptr;
    bool TinkasSireTyped = false;
};

const QString KStormsUnstoredSire = QStringLiteral("Unstored Sire");
const QString KTinkasSire = QStringLiteral("Storm Jr");

// Tinka's window: the sire typed first when WithSire (taken into the horse, not stored),
// then the name field.
void RenameTinka(CommittedAtOnceTest& T, const QString& Name = QStringLiteral("Tinke"), bool WithSire = true)
{
    THorse* tinka = T.Horse("Lia rideskole", "Tinka");
    ASSERT_NE(tinka, nullptr);
    if (WithSire) {
        T.TinkaWindow = T.OpenWithUnstoredSire(tinka, KTinkasSire);
        T.TinkasSireTyped = true;
    } else if ((T.TinkaWindow = T.OpenHorse(tinka))) {
        T.TinkaWindow->ShowPage(hpProperties);
        CommittedAtOnceTest::Settle();
    }
    ASSERT_NE(T.TinkaWindow, nullptr);
    TypeAndLeave(T.TinkaWindow->findChild<QLineEdit*>(QStringLiteral("edHorseName")), Name);
    EXPECT_EQ(tinka->Name(), Name);
}

// Ctrl+F4 on Tinka's window answered Answer; Asked: whether the close asks.
void CloseTinka(CommittedAtOnceTest& T, THorseCloseChoice Answer, const QString& Name, bool Asked = true)
{
    ASSERT_NE(T.TinkaWindow, nullptr);
    TAnsweringCloseAsker asker;
    asker.Answer = Answer;
    T.TinkaWindow->close();
    T.TinkaWindow = nullptr;
    CommittedAtOnceTest::Settle();
    EXPECT_EQ(asker.Asked, Asked ? QStringList{Name} : QStringList());
}

void ExpectHorseIn(const TYard& File, const char* Stable, const char* Horse, bool In = true)
{
    const auto stable = File.find(QString::fromUtf8(Stable));
    ASSERT_NE(stable, File.end()) << Stable;
    EXPECT_EQ(stable->second.Horses.count(QString::fromUtf8(Horse)), In ? 1u : 0u) << Stable << " / " << Horse;
}

const TCommitRow KRows[] = {
    {"the tree: Svarten dropped on Nordre Øien travstall",
     [](CommittedAtOnceTest& T) {
         THorse* svarten = T.Horse("Lia rideskole", "Svarten");
         ASSERT_NE(svarten, nullptr);
         EXPECT_TRUE(DropDragHorse(T.Tree(), svarten, T.Tree().Tree().StableOwnerNode(T.Stable("Nordre Øien travstall"))));
     },
     [](const TYard& File) {
         ExpectHorseIn(File, "Nordre Øien travstall", "Svarten");
         ExpectHorseIn(File, "Lia rideskole", "Svarten", false);
     }},
    {"the move-horse dialog: Svarten moved to Haugen gård",
     [](CommittedAtOnceTest& T) { T.MoveSvartenToHaugen(true); },
     [](const TYard& File) {
         ExpectHorseIn(File, "Haugen gård", "Svarten");
         ExpectHorseIn(File, "Lia rideskole", "Svarten", false);
     }},
    {"the move-horse dialog: Svarten copied to Haugen gård",
     [](CommittedAtOnceTest& T) { T.MoveSvartenToHaugen(false); },
     [](const TYard& File) {
         ExpectHorseIn(File, "Haugen gård", "Svarten");
         ExpectHorseIn(File, "Lia rideskole", "Svarten");
     }},
    {"the main window: a new stable",
     [](CommittedAtOnceTest& T) { T.Tree().MakeNewStable(false); },
     [](const TYard& File) { EXPECT_EQ(File.size(), 4u); }},
    {"a new horse in Lia rideskole",
     [](CommittedAtOnceTest& T) {
         TRecordingNewHorseDialog dialog;
         dialog.Fill = [](THorse& Horse) { Horse.SetName(QStringLiteral("Bella")); };
         EXPECT_NE(NewHorseCommand(T.Tree(), T.Stable("Lia rideskole")), nullptr);
     },
     [](const TYard& File) { ExpectHorseIn(File, "Lia rideskole", "Bella"); }},
    {"the tree: a copy of Tinka",
     [](CommittedAtOnceTest& T) {
         THorse* tinka = T.Horse("Lia rideskole", "Tinka");
         ASSERT_NE(tinka, nullptr);
         EXPECT_NE(T.Stable("Lia rideskole")->MakeCopyHorse(*tinka), nullptr);
     },
     [](const TYard& File) { ExpectHorseIn(File, "Lia rideskole", "Tinka_(Copy)"); }},
    {"the tree: Svarten deleted",
     [](CommittedAtOnceTest& T) {
         THorse* svarten = T.Horse("Lia rideskole", "Svarten");
         ASSERT_NE(svarten, nullptr);
         DeleteHorseCommand(T.Tree(), *svarten);
     },
     [](const TYard& File) { ExpectHorseIn(File, "Lia rideskole", "Svarten", false); }},
    {"the tree: Haugen gård deleted",
     [](CommittedAtOnceTest& T) {
         TStable* haugen = T.Stable("Haugen gård");
         ASSERT_NE(haugen, nullptr);
         DeleteStableCommand(T.Tree(), *haugen);
     },
     [](const TYard& File) { EXPECT_EQ(File.count(QStringLiteral("Haugen gård")), 0u); }},
    {"the stable window: Nordre Øien travstall renamed",
     [](CommittedAtOnceTest& T) {
         TStable* stable = T.Stable("Nordre Øien travstall");
         stable->ShowfrmStableInfo();
         CommittedAtOnceTest::Settle();
         auto* window = qobject_cast<TfrmStableInfo*>(T.Main().mdiArea->activeSubWindow());
         ASSERT_NE(window, nullptr);
         TypeAndLeave(window->findChild<QLineEdit*>(QStringLiteral("edStableName")), QStringLiteral("Øien travstall"));
         EXPECT_EQ(stable->Name(), QStringLiteral("Øien travstall"));
         // The rename is the window's stored state: its close has nothing to ask.
         T.Notifier->Questions.clear();
         window->close();
         CommittedAtOnceTest::Settle();
         EXPECT_TRUE(T.Notifier->Questions.isEmpty());
     },
     [](const TYard& File) {
         EXPECT_EQ(File.count(QStringLiteral("Øien travstall")), 1u);
         EXPECT_EQ(File.count(QStringLiteral("Nordre Øien travstall")), 0u);
     }},
    {"the stable window: a meal time left",
     [](CommittedAtOnceTest& T) {
         TStable* stable = T.Stable("Nordre Øien travstall");
         ASSERT_TRUE(SetMealSeconds(*stable, 0, 6 * 3600 + 30 * 60));
         stable->UpdateServerIfRequired();
     },
     [](const TYard& File) {
         EXPECT_EQ(File.at(QStringLiteral("Nordre Øien travstall")).MealHours.value(0), QStringLiteral("23400"));
     }},
    {"the stable window: Tinka's file imported into Nordre Øien travstall",
     [](CommittedAtOnceTest& T) {
         THorse* tinka = T.Horse("Lia rideskole", "Tinka");
         ASSERT_NE(tinka, nullptr);
         const QString file = tinka->SaveAsExportFile(true);
         EXPECT_NE(ImportStableHorse(*T.Stable("Nordre Øien travstall"), file), nullptr);
     },
     [](const TYard& File) { ExpectHorseIn(File, "Nordre Øien travstall", "Tinka"); }},
    {"the main window: a stable file imported",
     [](CommittedAtOnceTest& T) {
         QString file;
         {
             TStable source(QStringLiteral("Import yard"));
             source.AddHorse(std::make_unique<THorse>(QStringLiteral("Import horse")));
             file = source.SaveAsExportFile(true);
         }
         EXPECT_EQ(ImportExternalStables(T.Tree(), {file}), 1);
     },
     [](const TYard& File) { ExpectHorseIn(File, "Import yard", "Import horse"); }},
    {"a horse window's close: its stable put on the server",
     [](CommittedAtOnceTest& T) {
         TStable* stable = T.Stable("Nordre Øien travstall");
         TfrmHorse* window = T.OpenHorse(stable->GetHorse(QStringLiteral("Kvikk Tora")));
         ASSERT_NE(window, nullptr);
         // A stable the server has not given its ID yet.
         stable->SetServerID(0);
         window->close();
         CommittedAtOnceTest::Settle();
         EXPECT_GT(stable->ServerID(), 0);
     },
     [](const TYard& File) { EXPECT_GT(File.at(QStringLiteral("Nordre Øien travstall")).ID, 0); }},
    {"the horse window: Tinka › Navn Tinke, Tab",
     [](CommittedAtOnceTest& T) { RenameTinka(T); },
     [](const TYard& File) {
         ExpectHorseIn(File, "Lia rideskole", "Tinke");
         ExpectHorseIn(File, "Lia rideskole", "Tinka", false);
     }},
    {"the horse window: Tinka › Navn Tinke, Tab, Ctrl+F4 › Ja",
     [](CommittedAtOnceTest& T) {
         RenameTinka(T);
         CloseTinka(T, hcSave, QStringLiteral("Tinke"));
     },
     [](const TYard& File) {
         ExpectHorseIn(File, "Lia rideskole", "Tinke");
         ExpectHorseIn(File, "Lia rideskole", "Tinka", false);
     },
     true},
    {"the horse window: Tinka › Navn Tinke, Tab, Ctrl+F4 › Nei",
     [](CommittedAtOnceTest& T) {
         RenameTinka(T);
         CloseTinka(T, hcKeepLastSaved, QStringLiteral("Tinke"));
     },
     [](const TYard& File) {
         ExpectHorseIn(File, "Lia rideskole", "Tinke");
         ExpectHorseIn(File, "Lia rideskole", "Tinka", false);
     }},
    // A rename that changes the name's length changes the checksum: the close has nothing
    // else to ask about, and a "Nei" would take the name back.
    {"the horse window: Tinka › Navn Tinkas, Tab, Ctrl+F4",
     [](CommittedAtOnceTest& T) {
         RenameTinka(T, QStringLiteral("Tinkas"), false);
         CloseTinka(T, hcKeepLastSaved, QStringLiteral("Tinkas"), false);
     },
     [](const TYard& File) {
         ExpectHorseIn(File, "Lia rideskole", "Tinkas");
         ExpectHorseIn(File, "Lia rideskole", "Tinka", false);
     }},
};

TEST_P(CommittedAtOnceTest, FileTreeAndServerAgreeWhenTheCommandEnds)
{
    const TCommitRow& row = GetParam();
    SCOPED_TRACE(row.Name);
    Tmainform& main = StartedOverTheDemoYard();
    Notifier.emplace();
    ASSERT_TRUE(ServerOnline());
    // Storm's window holds a change it has not stored.
    THorse* storm = Horse("Lia rideskole", "Storm");
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(OpenWithUnstoredSire(storm, KStormsUnstoredSire), nullptr);
    ASSERT_EQ(storm->Data.FathersName, KStormsUnstoredSire);

    ASSERT_TRUE(QFile::remove(UserDataFileName()));
    RunAsCommand([&] { row.Command(*this); });
    ASSERT_FALSE(HasFatalFailure());
    const bool written = QFile::exists(UserDataFileName());
    const QByteArray bytes = written ? ReadFileBytes(UserDataFileName()) : QByteArray();
    // What a later save would write is not this command's.
    CancelUserDataSaveSoon();

    ASSERT_TRUE(written) << "UserData.xml was not written by the command";
    const TYard file = FileYard(bytes);
    EXPECT_EQ(YardText(file).toStdString(), YardText(ServerYard()).toStdString());
    EXPECT_EQ(YardText(file).toStdString(), YardText(TreeYard(main)).toStdString());
    for (const auto& [name, stable] : file) {
        EXPECT_GT(stable.ID, 0) << name.toStdString();
        for (const auto& [horse, id] : stable.Horses)
            EXPECT_GT(id, 0) << name.toStdString() << " / " << horse.toStdString();
    }
    row.Expect(file);

    // An open window's unstored change stays out; a window's own "Ja" stores its change.
    EXPECT_FALSE(bytes.contains(KStormsUnstoredSire.toUtf8()));
    EXPECT_EQ(storm->Data.FathersName, KStormsUnstoredSire);
    if (TinkasSireTyped) {
        EXPECT_EQ(bytes.contains(KTinkasSire.toUtf8()), row.StoresTinkasSire);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommittedAtOnceTest, ::testing::ValuesIn(KRows),
                         [](const ::testing::TestParamInfo<TCommitRow>& Info) {
                             return std::to_string(Info.index);
                         });

} // namespace
