/*
 * Each TWindow in Windows is the book of one fake window: its kind, its list and the counts the
 * calls leave on it. Entries are only ever appended, so Created counts every window ever made.
 * Lookups by list go through Newest, which takes the latest window of a kind, while lookups by
 * window object go through Find. The inner-window calls for page, donor and controls land on the
 * list's newest info window and change nothing when it has none. A quick list window is an info
 * window shown through ShowFeedListWindow, then set to its page and donor.
 */
#pragma once
// A fake of the feed windows as the feed list model sees them: every call is recorded
// with its list; each show makes a plain QObject for a window (a feed list window is
// made once per list and shown again after), unless OpenNothing is set. It answers the
// main window's inner-window calls too. Registers itself in both roles while it lives
// and puts back what was registered before.

#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class TRecordingFeedListWindows : public IFeedListWindows, public IFeedListInnerWindows {
public:
    enum TKind { FeedListInfoWindow, CalculatorWindow };

    // One made window. Copies share the QObject through the shared_ptr, so the object lives as
    // long as Windows holds its entry.
    struct TWindow {
        std::shared_ptr<QObject> Window;
        TKind Kind;
        TFeedList* List;
        // Counts the show that made the window; each later ShowFeedListInfo or
        // BringFeedCalculatorForward on it adds one.
        int ShowCount = 1;
        bool ToldListDestroyed = false;
        int ActivePage = -1;
        QString Donor;
        int RetranslateCount = 0;
        int ControlsStoredCount = 0;
    };

    TRecordingFeedListWindows() : FPrevious(SetFeedListWindows(this)), FPreviousInner(SetFeedListInnerWindows(this)) {}
    ~TRecordingFeedListWindows() override
    {
        SetFeedListWindows(FPrevious);
        SetFeedListInnerWindows(FPreviousInner);
    }
    TRecordingFeedListWindows(const TRecordingFeedListWindows&) = delete;
    TRecordingFeedListWindows& operator=(const TRecordingFeedListWindows&) = delete;

    // Opening counts as success only when a window object came back, so OpenNothing makes this
    // false.
    bool ShowFeedListInfo(TFeedList* List) override { return ShowFeedListWindow(List) != nullptr; }
    // ShowFeedListInfo answering the window it showed.
    QObject* ShowFeedListWindow(TFeedList* List)
    {
        Calls << QStringLiteral("ShowFeedListInfo");
        if (OpenNothing)
            return nullptr;
        // An info window is reused for its list: the first matching entry gets one more show
        // instead of a second window being made, so Created(FeedListInfoWindow) stays 1 however
        // often one list is shown.
        for (TWindow& w : Windows)
            if (w.Kind == FeedListInfoWindow && w.List == List) {
                ++w.ShowCount;
                return w.Window.get();
            }
        return Make(FeedListInfoWindow, List);
    }
    bool ShowFeedCalculator(TFeedList* List) override
    {
        Calls << QStringLiteral("ShowFeedCalculator");
        // Unlike the info window, each successful call makes a new calculator window. Make never
        // returns null, so the answer is just !OpenNothing.
        return !OpenNothing && Make(CalculatorWindow, List);
    }
    void BringFeedCalculatorForward(TFeedList* List) override
    {
        Calls << QStringLiteral("BringFeedCalculatorForward");
        // Only the newest calculator of the list is brought forward; with none, nothing changes
        // but the call record.
        if (TWindow* w = Find(Newest(CalculatorWindow, List)))
            ++w->ShowCount;
    }
    bool HasFeedListInfo(const TFeedList* List) const override { return FeedListInfoOf(List) != nullptr; }
    bool HasFeedCalculator(const TFeedList* List) const override { return FeedCalculatorOf(List) != nullptr; }
    QObject* FeedListInfoOf(const TFeedList* List) const { return Newest(FeedListInfoWindow, List); }
    QObject* FeedCalculatorOf(const TFeedList* List) const { return Newest(CalculatorWindow, List); }
    void ListDestroyed(TFeedList* List) override
    {
        Calls << QStringLiteral("ListDestroyed");
        // Every window of the list forgets it, so HasFeedListInfo and HasFeedCalculator answer
        // false and WindowFeedList answers null for them afterwards, while the entries stay in
        // Windows.
        for (TWindow& w : Windows)
            if (w.List == List) {
                w.ToldListDestroyed = true;
                w.List = nullptr;
            }
    }

    void pcFormChange(TFeedList* List, TFeedListPage Page) override
    {
        Calls << QStringLiteral("pcFormChange %1").arg(static_cast<int>(Page));
        if (TWindow* w = Find(FeedListInfoOf(List)))
            w->ActivePage = static_cast<int>(Page);
    }
    void cbDonorFeedListChange(TFeedList* List, const QStringList& DonorNames, int Index) override
    {
        // An index outside DonorNames, -1 included, gives an empty donor, recorded as
        // "cbDonorFeedListChange " with nothing after the space.
        const QString donor = Index >= 0 && Index < DonorNames.size() ? DonorNames.at(Index) : QString();
        Calls << QStringLiteral("cbDonorFeedListChange ") + donor;
        if (TWindow* w = Find(FeedListInfoOf(List)))
            w->Donor = donor;
    }
    void ControlsToFeed(TFeedList* List) override
    {
        Calls << QStringLiteral("ControlsToFeed");
        if (TWindow* w = Find(FeedListInfoOf(List)))
            ++w->ControlsStoredCount;
    }

    TFeedList* WindowFeedList(QObject* Window) const override
    {
        for (const TWindow& w : Windows)
            if (w.Window.get() == Window)
                return w.List;
        return nullptr;
    }
    bool IsFeedCalculator(QObject* Window) const override
    {
        for (const TWindow& w : Windows)
            if (w.Window.get() == Window)
                return w.Kind == CalculatorWindow;
        return false;
    }
    void RetranslateWindow(QObject* Window) override
    {
        Calls << QStringLiteral("RetranslateWindow");
        if (TWindow* w = Find(Window))
            ++w->RetranslateCount;
    }

    bool ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions& Options,
                                 std::function<void()> Closed) override
    {
        Calls << QStringLiteral("ShowQuickFeedListWindow");
        // Options are kept even when no window opens, while the close callback is stored only on
        // success and replaces any earlier one.
        QuickListOptions.append(Options);
        // Calls gets "ShowQuickFeedListWindow" then "ShowFeedListInfo", followed on success by the
        // pcFormChange and cbDonorFeedListChange entries.
        QObject* window = ShowFeedListWindow(List);
        if (!window)
            return false;
        pcFormChange(List, Options.ActivePage);
        cbDonorFeedListChange(List, Options.DonorNames, Options.DonorIndex);
        QuickListClosed = std::move(Closed);
        return true;
    }
    // The quick list window closes: runs its callback once.
    void CloseQuickListWindow()
    {
        // The callback is taken out and the member cleared before it runs, so a second close does
        // nothing and a callback that opens a new quick list window keeps the callback that window
        // stores.
        auto closed = std::move(QuickListClosed);
        QuickListClosed = nullptr;
        if (closed)
            closed();
    }

    // The answer points into Windows and holds only until Windows is appended to, since QList may
    // reallocate; null for a window not made here.
    TWindow* Find(const QObject* Window)
    {
        for (TWindow& w : Windows)
            if (w.Window.get() == Window)
                return &w;
        return nullptr;
    }

    // Counts every window of a kind ever made; entries are never removed, so windows of destroyed
    // lists still count.
    int Created(TKind kind) const
    {
        int n = 0;
        for (const TWindow& w : Windows)
            n += w.Kind == kind ? 1 : 0;
        return n;
    }

    bool OpenNothing = false;
    QList<TWindow> Windows;
    QList<TQuickListWindowOptions> QuickListOptions;
    std::function<void()> QuickListClosed;
    QStringList Calls;

private:
    QObject* Make(TKind kind, TFeedList* List)
    {
        TWindow w;
        w.Window = std::make_shared<QObject>();
        w.Kind = kind;
        w.List = List;
        Windows.append(w);
        return w.Window.get();
    }
    QObject* Newest(TKind kind, const TFeedList* List) const
    {
        // Searching from the back makes the latest window of that kind and list win.
        for (auto it = Windows.crbegin(); it != Windows.crend(); ++it)
            if (it->Kind == kind && it->List == List)
                return it->Window.get();
        return nullptr;
    }

    IFeedListWindows* FPrevious;
    IFeedListInnerWindows* FPreviousInner;
};
