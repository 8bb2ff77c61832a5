#pragma once
// The window side's book of which feed list window and which calculators are open over
// which feed list. The feed windows library derives from it, makes and handles the
// windows, and registers the object as the program's IFeedListWindows. The window side
// reaches the windows themselves here (FeedListInfoOf, FeedCalculatorOf); model code only
// names the list.
//
// Windows are held by QPointer: a window that is deleted leaves the book by itself. A
// window that closes tells the book (WindowClosed).

#include "nutrition/feedlists/IFeedListWindows.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <map>

class TFeedListWindowBook : public IFeedListWindows {
public:
    TFeedListWindowBook() = default;
    ~TFeedListWindowBook() override = default;
    TFeedListWindowBook(const TFeedListWindowBook&) = delete;
    TFeedListWindowBook& operator=(const TFeedListWindowBook&) = delete;

    bool ShowFeedListInfo(TFeedList* List) override;
    void BringFeedCalculatorForward(TFeedList* List) override;
    bool ShowFeedCalculator(TFeedList* List) override;
    bool HasFeedListInfo(const TFeedList* List) const override { return FeedListInfoOf(List) != nullptr; }
    bool HasFeedCalculator(const TFeedList* List) const override { return FeedCalculatorOf(List) != nullptr; }
    // List's open feed list window; null when none is open.
    QObject* FeedListInfoOf(const TFeedList* List) const;
    // The newest calculator opened over List while it is open; null otherwise.
    QObject* FeedCalculatorOf(const TFeedList* List) const;
    // Every open window over List is told to let go of it (LetGoOfList) and leaves the
    // book.
    void ListDestroyed(TFeedList* List) override;

    // Window tells that it closes: it leaves the book. A window the book does not hold,
    // or null, changes nothing. A calculator that is not the newest over its list leaves
    // the newest as it is; the newest leaving leaves the list without a newest one.
    void WindowClosed(QObject* Window);

protected:
    // The window makers and handlers of the deriving window side.
    virtual QObject* CreateFeedListInfo(TFeedList* List) = 0;
    virtual QObject* CreateFeedCalculator(TFeedList* List) = 0;
    virtual void BringToFront(QObject* Window) = 0;
    virtual void PlaceWindow(QObject* Window, int Left, int Top) = 0;
    virtual void SetWindowCaption(QObject* Window, const QString& Caption) = 0;
    // Window must let go of List at once and close without asking.
    virtual void LetGoOfList(QObject* Window, TFeedList* List) = 0;

private:
    struct TListWindows {
        QPointer<QObject> Info;
        // The newest calculator opened over the list while it is open.
        QPointer<QObject> Calculator;
        // Every calculator opened over the list and still open.
        QList<QPointer<QObject>> Calculators;
    };

    std::map<const TFeedList*, TListWindows> FLists;
};
