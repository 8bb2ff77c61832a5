#include "uFeedListWindowBook.h"

#include "nutrition/feedlists/uFeedList.h"

bool TFeedListWindowBook::ShowFeedListInfo(TFeedList* List)
{
    if (!List)
        return false;
    TListWindows& windows = FLists[List];
    if (!windows.Info)
        windows.Info = CreateFeedListInfo(List);
    else
        BringToFront(windows.Info.data());
    QObject* window = windows.Info.data();
    if (!window) {
        if (windows.Calculators.isEmpty())
            FLists.erase(List);
        return false;
    }
    PlaceWindow(window, 0, 0);
    SetWindowCaption(window, List->FeedListName);
    return true;
}

bool TFeedListWindowBook::ShowFeedCalculator(TFeedList* List)
{
    if (!List)
        return false;
    QObject* window = CreateFeedCalculator(List);
    if (!window)
        return false;
    TListWindows& windows = FLists[List];
    windows.Calculator = window;
    windows.Calculators.append(QPointer<QObject>(window));
    SetWindowCaption(window, List->FeedListName);
    return true;
}

void TFeedListWindowBook::BringFeedCalculatorForward(TFeedList* List)
{
    if (QObject* window = FeedCalculatorOf(List))
        BringToFront(window);
}

QObject* TFeedListWindowBook::FeedListInfoOf(const TFeedList* List) const
{
    const auto it = FLists.find(List);
    return it == FLists.end() ? nullptr : it->second.Info.data();
}

QObject* TFeedListWindowBook::FeedCalculatorOf(const TFeedList* List) const
{
    const auto it = FLists.find(List);
    return it == FLists.end() ? nullptr : it->second.Calculator.data();
}

void TFeedListWindowBook::ListDestroyed(TFeedList* List)
{
    const auto it = FLists.find(List);
    if (it == FLists.end())
        return;
    // Out of the book first: a window that closes while letting go finds nothing.
    QList<QPointer<QObject>> open = it->second.Calculators;
    open.prepend(it->second.Info);
    FLists.erase(it);
    for (const QPointer<QObject>& window : open)
        if (window)
            LetGoOfList(window.data(), List);
}

void TFeedListWindowBook::WindowClosed(QObject* Window)
{
    if (!Window)
        return;
    for (auto it = FLists.begin(); it != FLists.end();) {
        TListWindows& windows = it->second;
        if (windows.Info.data() == Window)
            windows.Info.clear();
        windows.Calculators.removeIf(
            [Window](const QPointer<QObject>& w) { return !w || w.data() == Window; });
        if (windows.Calculator.data() == Window)
            windows.Calculator.clear();
        if (!windows.Info && windows.Calculators.isEmpty())
            it = FLists.erase(it);
        else
            ++it;
    }
}
