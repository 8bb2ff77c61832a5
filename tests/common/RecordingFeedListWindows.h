#pragma once
// A fake of the feed windows: each window is a plain QObject that records the list it
// was made for; every call is recorded. CloseWindow acts as a closing window does:
// tells the list and deletes the window. Registers itself while it lives.

#include "IFeedListWindows.h"
#include "uFeedList.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class TRecordingFeedListWindows : public IFeedListWindows {
public:
    enum TKind { FeedListInfoWindow, CalculatorWindow };

    struct TWindow {
        QPointer<QObject> Window;
        TKind Kind;
        TFeedList* List;
        QString Caption;
        int Left = -1;
        int Top = -1;
        int RaiseCount = 0;
        bool ToldListDestroyed = false;
        int ActivePage = -1;
        QString Donor;
    };

    TRecordingFeedListWindows() { SetFeedListWindows(this); }
    ~TRecordingFeedListWindows() override
    {
        SetFeedListWindows(nullptr);
        for (TWindow& w : Windows)
            delete w.Window.data();
    }

    QObject* CreateFeedListInfo(TFeedList* List) override { return Make(FeedListInfoWindow, List); }
    QObject* CreateFeedCalculator(TFeedList* List) override { return Make(CalculatorWindow, List); }
    void BringToFront(QObject* Window) override
    {
        Calls << QStringLiteral("BringToFront");
        if (TWindow* w = Find(Window))
            ++w->RaiseCount;
    }
    void PlaceWindow(QObject* Window, int Left, int Top) override
    {
        Calls << QStringLiteral("PlaceWindow");
        if (TWindow* w = Find(Window)) {
            w->Left = Left;
            w->Top = Top;
        }
    }
    void SetWindowCaption(QObject* Window, const QString& Caption) override
    {
        Calls << QStringLiteral("SetWindowCaption");
        if (TWindow* w = Find(Window))
            w->Caption = Caption;
    }
    void ListDestroyed(QObject* Window, TFeedList* List) override
    {
        Calls << QStringLiteral("ListDestroyed");
        if (TWindow* w = Find(Window)) {
            if (w->List == List)
                w->ToldListDestroyed = true;
            w->List = nullptr;
            delete w->Window.data();
        }
    }

    void pcFormChange(QObject* Window, TFeedListPage Page) override
    {
        Calls << QStringLiteral("pcFormChange %1").arg(static_cast<int>(Page));
        if (TWindow* w = Find(Window))
            w->ActivePage = static_cast<int>(Page);
    }
    void cbDonorFeedListChange(QObject* Window, const QStringList& DonorNames, int Index) override
    {
        const QString donor = Index >= 0 && Index < DonorNames.size() ? DonorNames.at(Index) : QString();
        Calls << QStringLiteral("cbDonorFeedListChange ") + donor;
        if (TWindow* w = Find(Window))
            w->Donor = donor;
    }

    // Closes Window as the real windows do: the list is told, the window is freed.
    void CloseWindow(QObject* Window)
    {
        TWindow* w = Find(Window);
        if (!w)
            return;
        if (w->List) {
            if (w->Kind == FeedListInfoWindow)
                w->List->FeedListInfoClosed(Window);
            else
                w->List->FeedCalculatorClosed(Window);
        }
        delete w->Window.data();
    }

    TWindow* Find(const QObject* Window)
    {
        for (TWindow& w : Windows)
            if (w.Window && w.Window.data() == Window)
                return &w;
        return nullptr;
    }
    int Created(TKind kind) const
    {
        int n = 0;
        for (const TWindow& w : Windows)
            n += w.Kind == kind ? 1 : 0;
        return n;
    }

    QList<TWindow> Windows;
    QStringList Calls;

private:
    QObject* Make(TKind kind, TFeedList* List)
    {
        Calls << (kind == FeedListInfoWindow ? QStringLiteral("CreateFeedListInfo")
                                             : QStringLiteral("CreateFeedCalculator"));
        auto* window = new QObject;
        TWindow w;
        w.Window = window;
        w.Kind = kind;
        w.List = List;
        Windows.append(w);
        return window;
    }
};
