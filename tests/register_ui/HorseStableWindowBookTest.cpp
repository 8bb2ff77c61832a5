// The window side's book of open horse, new-horse and stable windows: one window per
// object, reused until it closes; every call reaches the object's own window and does
// nothing without one; windows that close or are deleted leave the book; a freed horse
// or stable has its windows let go of it, the new-horse dialog included.
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uHorseStableWindowBook.h"
#include "register/ui/horse/uNewHorse.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Windows are plain QObjects; every handler call is recorded with the window's name.
class TFakeWindowSide : public THorseStableWindowBook {
public:
    // One record per created window. Window is a QPointer, so an entry whose object was deleted
    // reads as null. Left and Top start at -1, which the placement checks use to show a window was
    // never placed.
    struct TWindow {
        QPointer<QObject> Window;
        QString Name;
        int Left = -1;
        int Top = -1;
        bool Visible = false;
        bool Normal = true;
        QStringList Diary;
        QString Caption;
        bool ToldToLetGo = false;
    };

    TFakeWindowSide() { SetHorseStableWindows(this); }
    // The book is unregistered before any remaining window is deleted. Entries already deleted are
    // null, and deleting them does nothing.
    ~TFakeWindowSide() override
    {
        SetHorseStableWindows(nullptr);
        for (TWindow& w : Windows)
            delete w.Window.data();
    }

    // Entries are never removed from Windows. Null pointers are skipped, so a dead entry can never
    // match a new object at a reused address.
    TWindow* Find(const QObject* Window)
    {
        for (TWindow& w : Windows)
            if (w.Window && w.Window.data() == Window)
                return &w;
        return nullptr;
    }
    // Closes Window as a real window does: tells the book, is freed.
    void Close(QObject* Window)
    {
        // The book is told before the delete, while the pointer is still valid.
        WindowClosed(Window);
        delete Window;
    }
    // Returns the calls so far and empties the list, so each check sees only what happened since
    // the last one.
    QStringList TakeCalls() { return std::exchange(Calls, {}); }

    // When set, Make records the Create call but returns nullptr, so a window that fails to open
    // can be tested.
    bool OpenNothing = false;
    QList<TWindow> Windows;
    QStringList Calls;

protected:
    QObject* CreateHorseWindow(THorse* Horse) override { return Make(QStringLiteral("horse ") + Horse->Name()); }
    QObject* CreateStableWindow(TStable* Stable) override { return Make(QStringLiteral("stable ") + Stable->Name()); }
    // These handlers dereference Find's result without a check. They rely on the book calling them
    // only for windows it has booked; a call with any other window would crash here.
    void BringToFront(QObject* Window) override
    {
        Record("BringToFront", Window);
        Find(Window)->Visible = true;
    }
    bool IsVisible(QObject* Window) override
    {
        Record("IsVisible", Window);
        return Find(Window)->Visible;
    }
    bool IsNormalState(QObject* Window) override
    {
        Record("IsNormalState", Window);
        return Find(Window)->Normal;
    }
    void WindowPosition(QObject* Window, int& Left, int& Top) override
    {
        Record("WindowPosition", Window);
        Left = Find(Window)->Left;
        Top = Find(Window)->Top;
    }
    void PlaceWindow(QObject* Window, int Left, int Top) override
    {
        Record("PlaceWindow", Window);
        Find(Window)->Left = Left;
        Find(Window)->Top = Top;
    }
    void SetHorseWindowCaption(QObject* Window, const THorse* Horse) override
    {
        Record("SetHorseWindowCaption", Window);
        Find(Window)->Caption = Horse->Name();
    }
    void GenerateWindowWeightGraph(QObject* Window) override { Record("GenerateWindowWeightGraph", Window); }
    bool SaveWindowWeightGraphToPNG(QObject* Window, const QString& FileName) override
    {
        Record("SaveWindowWeightGraphToPNG", Window);
        // Succeeds only when the name ends in ".png", so "w.png" gives true.
        return FileName.endsWith(QStringLiteral(".png"));
    }
    QStringList WindowDiaryLines(QObject* Window) override
    {
        Record("WindowDiaryLines", Window);
        return Find(Window)->Diary;
    }
    void LetGoOf(QObject* Window) override
    {
        Record("LetGoOf", Window);
        // Flagged before Close, because Close deletes the window. Afterwards the entry stays, but
        // its pointer is null.
        Find(Window)->ToldToLetGo = true;
        // A real window closes at once and tells the book.
        Close(Window);
    }

private:
    QObject* Make(const QString& Name)
    {
        Calls << QStringLiteral("Create ") + Name;
        if (OpenNothing)
            return nullptr;
        TWindow w;
        w.Window = new QObject;
        w.Name = Name;
        Windows.append(w);
        return w.Window.data();
    }
    void Record(const char* Call, QObject* Window)
    {
        const TWindow* w = Find(Window);
        // A window not created here is recorded as "?". An unexpected window would show up in a
        // compared call list.
        Calls << QString::fromLatin1(Call) + QStringLiteral(" ") + (w ? w->Name : QStringLiteral("?"));
    }
};

class HorseStableWindowBookTest : public ::testing::Test {
protected:
    // Star and Comet belong to Yard, while Meadow has no horses. Side is the last member, so it is
    // destroyed first and has unregistered before the horses and stables are destroyed.
    HorseStableWindowBookTest()
    {
        Star.OwnerStablePtr = &Yard;
        Comet.OwnerStablePtr = &Yard;
    }

    TStable Yard{QStringLiteral("Yard")};
    TStable Meadow{QStringLiteral("Meadow")};
    THorse Star{QStringLiteral("Star")};
    THorse Comet{QStringLiteral("Comet")};
    TFakeWindowSide Side;
};

TEST_F(HorseStableWindowBookTest, OneWindowPerObjectUntilItCloses)
{
    ASSERT_TRUE(Side.OpenHorseWindow(&Star));
    QObject* star = Side.HorseWindowOf(&Star);
    ASSERT_NE(star, nullptr);
    // A second open of the same object reuses its window: it still returns true and makes no new
    // Create call.
    EXPECT_TRUE(Side.OpenHorseWindow(&Star));
    EXPECT_EQ(Side.HorseWindowOf(&Star), star);
    ASSERT_TRUE(Side.OpenStableWindow(&Yard));
    QObject* yard = Side.StableWindowOf(&Yard);
    EXPECT_TRUE(Side.OpenStableWindow(&Yard));
    EXPECT_EQ(Side.StableWindowOf(&Yard), yard);
    EXPECT_EQ(Side.TakeCalls(), (QStringList{"Create horse Star", "Create stable Yard"}));
    // The horse's window is not its new-horse window, nor another horse's.
    EXPECT_FALSE(Side.HasNewHorseWindow(&Star));
    EXPECT_FALSE(Side.HasHorseWindow(&Comet));
    EXPECT_FALSE(Side.HasStableWindow(&Meadow));

    // After Close, reopening creates a fresh window. The TakeCalls below proves it with a second
    // pair of Create calls.
    Side.Close(star);
    Side.Close(yard);
    EXPECT_FALSE(Side.HasHorseWindow(&Star));
    EXPECT_FALSE(Side.HasStableWindow(&Yard));
    ASSERT_TRUE(Side.OpenHorseWindow(&Star));
    ASSERT_TRUE(Side.OpenStableWindow(&Yard));
    EXPECT_EQ(Side.TakeCalls(), (QStringList{"Create horse Star", "Create stable Yard"}));

    // A window deleted without a word leaves the book too.
    delete Side.HorseWindowOf(&Star);
    // The window was deleted without WindowClosed, so the book must notice the destruction itself.
    EXPECT_FALSE(Side.HasHorseWindow(&Star));
    EXPECT_TRUE(Side.OpenHorseWindow(&Star));
    EXPECT_EQ(Side.TakeCalls(), QStringList{"Create horse Star"});

    // A window side that cannot open one: nothing is booked.
    Side.OpenNothing = true;
    // When the window side returns nullptr, the open fails and nothing is booked. A null object
    // also fails.
    EXPECT_FALSE(Side.OpenHorseWindow(&Comet));
    EXPECT_FALSE(Side.OpenStableWindow(&Meadow));
    EXPECT_FALSE(Side.HasHorseWindow(&Comet));
    EXPECT_FALSE(Side.HasStableWindow(&Meadow));
    EXPECT_FALSE(Side.OpenHorseWindow(nullptr));
    EXPECT_FALSE(Side.OpenStableWindow(nullptr));
}

TEST_F(HorseStableWindowBookTest, EveryCallReachesTheObjectsOwnWindowAndNoneWithout)
{
    ASSERT_TRUE(Side.OpenHorseWindow(&Star));
    ASSERT_TRUE(Side.OpenHorseWindow(&Comet));
    ASSERT_TRUE(Side.OpenStableWindow(&Yard));
    // Comet gets a diary and a non-normal state, while Star keeps defaults. Any call reaching
    // Star's window instead of Comet's would then give a different answer.
    Side.Find(Side.HorseWindowOf(&Comet))->Diary = QStringList{QStringLiteral("Shod")};
    Side.Find(Side.HorseWindowOf(&Comet))->Normal = false;
    Side.TakeCalls();

    struct TCase {
        const char* Name;
        std::function<QString(THorse*, TStable*)> Call;
        QString Answer;        // with the window open
        QString AnswerWithout; // for an object without a window
        QStringList Calls;     // handler calls with the window open
    };
    const auto Bool = [](bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Cases run in table order on shared windows. IsHorseWindowVisible answers false only because
    // it comes before ShowHorseWindow sets Visible. Stable normal state answers true because Yard
    // keeps the default.
    const TCase cases[] = {
        {"IsHorseWindowVisible", [&](THorse* h, TStable*) { return Bool(WindowPlacement()->IsHorseWindowVisible(h)); },
         "false", "false", {"IsVisible horse Comet"}},
        {"ShowHorseWindow", [](THorse* h, TStable*) { return (void)HorseWindows()->ShowHorseWindow(h), QString(); },
         {}, {}, {"BringToFront horse Comet"}},
        {"IsHorseWindowNormalState",
         [&](THorse* h, TStable*) { return Bool(WindowPlacement()->IsHorseWindowNormalState(h)); }, "false", "false",
         {"IsNormalState horse Comet"}},
        {"PlaceHorseWindow then HorseWindowPosition",
         [](THorse* h, TStable*) {
             WindowPlacement()->PlaceHorseWindow(h, 20, 40);
             // The out-parameters are preset to 7,9. "7,9" as the answer without a window proves
             // the book leaves them untouched.
             int left = 7, top = 9;
             WindowPlacement()->HorseWindowPosition(h, left, top);
             return QStringLiteral("%1,%2").arg(left).arg(top);
         },
         "20,40", "7,9", {"PlaceWindow horse Comet", "WindowPosition horse Comet"}},
        {"SetScreenCaption", [](THorse* h, TStable*) { return (void)HorseWindows()->SetScreenCaption(h), QString(); },
         {}, {}, {"SetHorseWindowCaption horse Comet"}},
        {"GenerateWeightGraph",
         [](THorse* h, TStable*) { return (void)HorseWindows()->GenerateWeightGraph(h), QString(); }, {}, {},
         {"GenerateWindowWeightGraph horse Comet"}},
        {"SaveWeightGraphToPNG",
         [&](THorse* h, TStable*) { return Bool(HorseWindows()->SaveWeightGraphToPNG(h, QStringLiteral("w.png"))); },
         "true", "false", {"SaveWindowWeightGraphToPNG horse Comet"}},
        {"DiaryLines", [](THorse* h, TStable*) { return HorseWindows()->DiaryLines(h).join(u'|'); }, "Shod", {},
         {"WindowDiaryLines horse Comet"}},
        {"IsStableWindowVisible",
         [&](THorse*, TStable* s) { return Bool(WindowPlacement()->IsStableWindowVisible(s)); }, "false", "false",
         {"IsVisible stable Yard"}},
        {"ShowStableWindow",
         [](THorse*, TStable* s) { return (void)StableWindows()->ShowStableWindow(s), QString(); }, {}, {},
         {"BringToFront stable Yard"}},
        {"IsStableWindowNormalState",
         [&](THorse*, TStable* s) { return Bool(WindowPlacement()->IsStableWindowNormalState(s)); }, "true", "false",
         {"IsNormalState stable Yard"}},
        {"PlaceStableWindow then StableWindowPosition",
         [](THorse*, TStable* s) {
             WindowPlacement()->PlaceStableWindow(s, 60, 80);
             int left = 7, top = 9;
             WindowPlacement()->StableWindowPosition(s, left, top);
             return QStringLiteral("%1,%2").arg(left).arg(top);
         },
         "60,80", "7,9", {"PlaceWindow stable Yard", "WindowPosition stable Yard"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case runs three ways: with Comet and Yard it must reach only their windows; with
        // nulls, and with a horse and stable that have no window, it must give AnswerWithout and
        // make no handler call.
        EXPECT_EQ(c.Call(&Comet, &Yard), c.Answer);
        EXPECT_EQ(Side.TakeCalls(), c.Calls);
        EXPECT_EQ(c.Call(nullptr, nullptr), c.AnswerWithout);
        THorse loose(QStringLiteral("Loose"));
        EXPECT_EQ(c.Call(&loose, &Meadow), c.AnswerWithout);
        EXPECT_EQ(Side.TakeCalls(), QStringList());
    }
    // What the calls changed landed on the right windows.
    EXPECT_EQ(Side.Find(Side.HorseWindowOf(&Comet))->Caption, QStringLiteral("Comet"));
    EXPECT_TRUE(Side.Find(Side.HorseWindowOf(&Comet))->Visible);
    EXPECT_EQ(Side.Find(Side.HorseWindowOf(&Star))->Left, -1);
    EXPECT_FALSE(Side.Find(Side.HorseWindowOf(&Star))->Visible);
    EXPECT_TRUE(Side.Find(Side.StableWindowOf(&Yard))->Visible);
}

TEST_F(HorseStableWindowBookTest, AFreedObjectsWindowsLetGoAndLeaveTheBook)
{
    ASSERT_TRUE(Side.OpenHorseWindow(&Star));
    ASSERT_TRUE(Side.OpenHorseWindow(&Comet));
    ASSERT_TRUE(Side.OpenStableWindow(&Yard));
    ASSERT_TRUE(Side.OpenStableWindow(&Meadow));
    QObject* comet = Side.HorseWindowOf(&Comet);
    QObject* meadow = Side.StableWindowOf(&Meadow);
    Side.TakeCalls();

    // Freeing tells only that object's window to let go. Comet's and Meadow's windows stay booked
    // and untouched.
    Side.HorseFreed(&Star);
    Side.StableFreed(&Yard);
    EXPECT_EQ(Side.TakeCalls(), (QStringList{"LetGoOf horse Star", "LetGoOf stable Yard"}));
    EXPECT_FALSE(Side.HasHorseWindow(&Star));
    EXPECT_FALSE(Side.HasStableWindow(&Yard));
    EXPECT_EQ(Side.HorseWindowOf(&Comet), comet);
    EXPECT_EQ(Side.StableWindowOf(&Meadow), meadow);
    EXPECT_FALSE(Side.Find(comet)->ToldToLetGo);

    // Freed again, or freed without a window: nothing to tell.
    Side.HorseFreed(&Star);
    Side.StableFreed(&Yard);
    Side.HorseFreed(nullptr);
    Side.StableFreed(nullptr);
    EXPECT_TRUE(Side.TakeCalls().isEmpty());

    // The model's own destructors tell the book.
    {
        auto horse = std::make_unique<THorse>(QStringLiteral("Brief"));
        auto stable = std::make_unique<TStable>(QStringLiteral("Barn"));
        ASSERT_TRUE(Side.OpenHorseWindow(horse.get()));
        ASSERT_TRUE(Side.OpenStableWindow(stable.get()));
        Side.TakeCalls();
        // The model objects' own destructors are expected to reach the registered book, which
        // tells both windows to let go.
        horse.reset();
        stable.reset();
    }
    EXPECT_EQ(Side.TakeCalls(), (QStringList{"LetGoOf horse Brief", "LetGoOf stable Barn"}));
}

TEST_F(HorseStableWindowBookTest, NewHorseDialogStandsInTheBookWhileOpen)
{
    {
        // Constructing the dialog for Star books it as Star's new-horse window, separate from any
        // horse window.
        TfrmNewHorse dialog(nullptr, &Star);
        EXPECT_TRUE(Side.HasNewHorseWindow(&Star));
        EXPECT_EQ(Side.NewHorseWindowOf(&Star), &dialog);
        EXPECT_FALSE(Side.HasHorseWindow(&Star));
        EXPECT_FALSE(Side.HasNewHorseWindow(&Comet));
        dialog.show();
        // Cancel removes the dialog from the book.
        dialog.btnCancelClick();
        EXPECT_FALSE(Side.HasNewHorseWindow(&Star));
    }

    // Freeing the horse while the dialog is open: the dialog lets go of it and is
    // rejected; the horse's own window goes with it.
    auto horse = std::make_unique<THorse>(QStringLiteral("Foal"));
    // Kept so the book can be asked about the freed horse's address afterwards.
    const THorse* foal = horse.get();
    ASSERT_TRUE(Side.OpenHorseWindow(horse.get()));
    TfrmNewHorse dialog(nullptr, horse.get());
    dialog.show();
    ASSERT_TRUE(Side.HasNewHorseWindow(horse.get()));
    Side.TakeCalls();
    // Only the horse window goes through LetGoOf, since the dialog was not created by the window
    // side. The dialog is still expected to drop the horse, hide, be rejected and leave
    // HorseAccept at 0.
    horse.reset();
    EXPECT_EQ(Side.TakeCalls(), QStringList{"LetGoOf horse Foal"});
    EXPECT_EQ(dialog.HO, nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.HorseAccept, 0);
    EXPECT_FALSE(Side.HasNewHorseWindow(foal));
    EXPECT_FALSE(Side.HasHorseWindow(foal));

    // Its buttons do nothing once the horse is gone.
    dialog.btnStartReadyClick();
    dialog.btnDetailsReadyClick();
    EXPECT_EQ(dialog.HorseAccept, 0);
}

TEST_F(HorseStableWindowBookTest, OnlyTheRegisteredBookIsFound)
{
    EXPECT_EQ(RegisteredHorseStableWindowBook(), &Side);
    // With no book registered, a new dialog finds none, so it is not booked in Side.
    SetHorseStableWindows(nullptr);
    EXPECT_EQ(RegisteredHorseStableWindowBook(), nullptr);
    TfrmNewHorse dialog(nullptr, &Star);
    EXPECT_FALSE(Side.HasNewHorseWindow(&Star));
    // Restores the registration the fixture set up.
    SetHorseStableWindows(&Side);
}

} // namespace
