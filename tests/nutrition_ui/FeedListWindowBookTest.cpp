// The window side's book of open feed list windows and calculators: one feed list
// window per list, shown again when open; calculators, the newest of them known; windows
// that close or are deleted leave the book; a freed list's windows let go of it.
#include "nutrition/ui/feedlists/uFeedListWindowBook.h"
#include "nutrition/feedlists/uFeedList.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Windows are plain QObjects; every handler call is recorded.
class TFakeWindowSide : public TFeedListWindowBook {
public:
    // One record for each window that this side has made; the QPointer turns null once the QObject
    // is deleted, which is how the tests see that a window was freed.
    struct TWindow {
        QPointer<QObject> Window;
        TFeedList* List = nullptr;
        QString Caption;
        int Left = -1;
        int Top = -1;
        int RaiseCount = 0;
        bool ToldToLetGo = false;
    };

    // Registers this object as the window side through SetFeedListWindows, and keeps the side it
    // replaces so that the destructor can put it back.
    TFakeWindowSide() : FPrevious(SetFeedListWindows(this)) {}
    ~TFakeWindowSide() override
    {
        // The previous side is put back first; a window that is already gone has a null QPointer,
        // and deleting null does nothing.
        SetFeedListWindows(FPrevious);
        for (TWindow& w : Windows)
            delete w.Window.data();
    }

    // Linear search that skips freed windows; it returns null for any window this side did not
    // make, and the handlers below dereference the result without a check.
    TWindow* Find(const QObject* Window)
    {
        for (TWindow& w : Windows)
            if (w.Window && w.Window.data() == Window)
                return &w;
        return nullptr;
    }
    // The window the book showed over List; null when none opened.
    QObject* ShowInfo(TFeedList* List) { return ShowFeedListInfo(List) ? FeedListInfoOf(List) : nullptr; }
    // Same as ShowInfo, for calculator windows.
    QObject* ShowCalculator(TFeedList* List) { return ShowFeedCalculator(List) ? FeedCalculatorOf(List) : nullptr; }
    // Closes Window as a real window does: tells the book, is freed.
    void Close(QObject* Window)
    {
        // The book is told while the pointer still names a live object; only after that is the
        // window freed.
        WindowClosed(Window);
        delete Window;
    }

    // When set, both factories return null, which stands for a window that could not open.
    bool OpenNothing = false;
    QList<TWindow> Windows;
    // Handler names in the order they were called; tests compare whole sequences, so any extra
    // call fails them.
    QStringList Calls;

protected:
    QObject* CreateFeedListInfo(TFeedList* List) override { return Make("CreateFeedListInfo", List); }
    QObject* CreateFeedCalculator(TFeedList* List) override { return Make("CreateFeedCalculator", List); }
    // Counts raises so a test can tell whether an open window was shown again rather than made
    // anew.
    void BringToFront(QObject* Window) override
    {
        Calls << "BringToFront";
        ++Find(Window)->RaiseCount;
    }
    void PlaceWindow(QObject* Window, int Left, int Top) override
    {
        Find(Window)->Left = Left;
        Find(Window)->Top = Top;
    }
    void SetWindowCaption(QObject* Window, const QString& Caption) override { Find(Window)->Caption = Caption; }
    // Records the page number, so the same call for different pages leaves different entries.
    void pcFormChange(TFeedList*, TFeedListPage Page) override { Calls << QStringLiteral("pcFormChange %1").arg(Page); }
    void cbDonorFeedListChange(TFeedList*, const QStringList&, int) override { Calls << "cbDonorFeedListChange"; }
    // Ignores the options and the callback and opens an ordinary feed list window.
    bool ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions&, std::function<void()>) override
    {
        return ShowFeedListInfo(List);
    }
    // Marks ToldToLetGo only when the list given is the one this window was made for, then clears
    // it and closes the window the way a real one would.
    void LetGoOfList(QObject* Window, TFeedList* List) override
    {
        Calls << "LetGoOfList";
        TWindow* w = Find(Window);
        w->ToldToLetGo = w->List == List;
        w->List = nullptr;
        // A real window closes at once and tells the book.
        Close(Window);
    }

private:
    // Shared by both factories: records the call and, unless OpenNothing is set, makes a QObject
    // linked to List.
    QObject* Make(const char* call, TFeedList* List)
    {
        Calls << call;
        if (OpenNothing)
            return nullptr;
        TWindow w;
        w.Window = new QObject;
        w.List = List;
        Windows.append(w);
        return w.Window.data();
    }

    IFeedListWindows* FPrevious;
};

} // namespace

TEST(FeedListWindowBook, FeedListWindowIsReusedUntilItCloses)
{
    TFakeWindowSide side;
    TFeedList list(QStringLiteral("Stable A"));
    // The first show makes a window, captions it with the list's name and places it at 0,0.
    QObject* first = side.ShowInfo(&list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(side.FeedListInfoOf(&list), first);
    EXPECT_EQ(side.Find(first)->List, &list);
    EXPECT_EQ(side.Find(first)->Caption, "Stable A");
    EXPECT_EQ(side.Find(first)->Left, 0);
    EXPECT_EQ(side.Find(first)->Top, 0);

    // The window is moved by hand; showing it again raises it once, puts it back at 0,0 and makes
    // no new window.
    side.Find(first)->Left = 40;
    EXPECT_EQ(side.ShowInfo(&list), first);
    EXPECT_EQ(side.Find(first)->RaiseCount, 1);
    EXPECT_EQ(side.Find(first)->Left, 0);
    EXPECT_EQ(side.Calls, (QStringList{"CreateFeedListInfo", "BringToFront"}));

    // After the close, the book forgets the window, so the next show makes a second one.
    side.Close(first);
    EXPECT_EQ(side.FeedListInfoOf(&list), nullptr);
    QObject* second = side.ShowInfo(&list);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(side.Calls.count(QStringLiteral("CreateFeedListInfo")), 2);
}

TEST(FeedListWindowBook, ClosingAnotherWindowKeepsTheReference)
{
    TFakeWindowSide side;
    TFeedList list;
    TFeedList other;
    QObject* window = side.ShowInfo(&list);
    QObject* otherWindow = side.ShowInfo(&other);
    QObject stranger;
    // A window the book never made, and null, are each ignored when reported closed.
    side.WindowClosed(&stranger);
    side.WindowClosed(nullptr);
    side.Close(otherWindow);
    EXPECT_EQ(side.FeedListInfoOf(&list), window);
    EXPECT_EQ(side.FeedListInfoOf(&other), nullptr);
    // A window deleted without telling the book still leaves it.
    delete window;
    EXPECT_EQ(side.FeedListInfoOf(&list), nullptr);
}

TEST(FeedListWindowBook, NewestCalculatorIsKnownWhileItIsOpen)
{
    TFakeWindowSide side;
    TFeedList list(QStringLiteral("Mix"));
    // Each ShowCalculator makes a new window, and the book keeps only the newest as the list's
    // calculator.
    QObject* first = side.ShowCalculator(&list);
    QObject* second = side.ShowCalculator(&list);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(side.Find(second)->Caption, "Mix");
    EXPECT_EQ(side.FeedCalculatorOf(&list), second);
    side.Close(first); // an older calculator: the newest stays
    EXPECT_EQ(side.FeedCalculatorOf(&list), second);
    side.Close(second);
    EXPECT_EQ(side.FeedCalculatorOf(&list), nullptr);
}

TEST(FeedListWindowBook, FreeingTheListLetsItsWindowsGo)
{
    TFakeWindowSide side;
    auto list = std::make_unique<TFeedList>(QStringLiteral("R"));
    TFeedList other(QStringLiteral("S"));
    // Three windows over the list (one info window, two calculators) and one over the other list.
    side.ShowInfo(list.get());
    side.ShowCalculator(list.get());
    side.ShowCalculator(list.get());
    QObject* kept = side.ShowInfo(&other);
    const TFeedList* gone = list.get();
    list.reset(); // the list's destructor tells the registered window side
    // One LetGoOfList for each of the list's three windows, the older calculator included.
    EXPECT_EQ(side.Calls.count(QStringLiteral("LetGoOfList")), 3);
    for (int i = 0; i < 3; ++i) {
        // The list's windows are the first three in Windows because they were made first; each was
        // told about its own list and then freed.
        EXPECT_TRUE(side.Windows[i].ToldToLetGo) << i;
        EXPECT_TRUE(side.Windows[i].Window.isNull()) << i;
    }
    EXPECT_EQ(side.FeedListInfoOf(gone), nullptr);
    EXPECT_EQ(side.FeedCalculatorOf(gone), nullptr);
    EXPECT_EQ(side.FeedListInfoOf(&other), kept);
    // The other list's window was neither told nor closed.
    EXPECT_FALSE(side.Find(kept)->ToldToLetGo);
}

TEST(FeedListWindowBook, AWindowThatCannotOpenLeavesNoTrace)
{
    TFakeWindowSide side;
    // With both factories failing, the book records no window, so both lookups stay null.
    side.OpenNothing = true;
    TFeedList list;
    EXPECT_EQ(side.ShowInfo(&list), nullptr);
    EXPECT_EQ(side.ShowCalculator(&list), nullptr);
    EXPECT_EQ(side.FeedListInfoOf(&list), nullptr);
    EXPECT_EQ(side.FeedCalculatorOf(&list), nullptr);
    side.OpenNothing = false;
    EXPECT_NE(side.ShowInfo(&list), nullptr);
    // Each attempt called its factory once; the failed ones left nothing that would stop the later
    // show from making a window.
    EXPECT_EQ(side.Calls, (QStringList{"CreateFeedListInfo", "CreateFeedCalculator", "CreateFeedListInfo"}));
}
