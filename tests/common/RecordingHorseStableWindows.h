#pragma once
// A fake of the horse and stable windows: each window is a plain QObject that records
// what it was made for; every call is recorded. CloseHorseWindow acts as a closing
// window does: tells the horse and deletes the window. Registers itself while it lives.

#include "register/seams/IHorseStableWindows.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class TRecordingHorseStableWindows : public IHorseStableWindows {
public:
    struct TWindow {
        QPointer<QObject> Window;
        THorse* Horse = nullptr;
        TStable* Stable = nullptr;
        int Left = 0;
        int Top = 0;
        int RaiseCount = 0;
        int CaptionCount = 0;
        bool Visible = false;
        bool Normal = true;
        bool ToldFreed = false;
        QStringList Diary;
        QString Caption;
    };

    TRecordingHorseStableWindows() { SetHorseStableWindows(this); }
    ~TRecordingHorseStableWindows() override
    {
        SetHorseStableWindows(nullptr);
        for (TWindow& w : Windows)
            delete w.Window.data();
    }

    QObject* CreateHorseWindow(THorse* Horse) override
    {
        Calls << QStringLiteral("CreateHorseWindow");
        TWindow w;
        w.Window = new QObject;
        w.Horse = Horse;
        Windows.append(w);
        return w.Window.data();
    }
    QObject* CreateStableWindow(TStable* Stable) override
    {
        Calls << QStringLiteral("CreateStableWindow");
        TWindow w;
        w.Window = new QObject;
        w.Stable = Stable;
        Windows.append(w);
        return w.Window.data();
    }
    void BringToFront(QObject* Window) override
    {
        Calls << QStringLiteral("BringToFront");
        if (TWindow* w = Find(Window)) {
            ++w->RaiseCount;
            w->Visible = true;
        }
    }
    bool IsVisible(QObject* Window) override
    {
        TWindow* w = Find(Window);
        return w && w->Visible;
    }
    bool IsNormalState(QObject* Window) override
    {
        TWindow* w = Find(Window);
        return w && w->Normal;
    }
    void WindowPosition(QObject* Window, int& Left, int& Top) override
    {
        if (TWindow* w = Find(Window)) {
            Left = w->Left;
            Top = w->Top;
        }
    }
    void PlaceWindow(QObject* Window, int Left, int Top) override
    {
        Calls << QStringLiteral("PlaceWindow");
        if (TWindow* w = Find(Window)) {
            w->Left = Left;
            w->Top = Top;
        }
    }
    void SetScreenCaption(QObject* Window) override
    {
        Calls << QStringLiteral("SetScreenCaption");
        if (TWindow* w = Find(Window))
            ++w->CaptionCount;
    }
    void GenerateWeightGraph(QObject*) override { Calls << QStringLiteral("GenerateWeightGraph"); }
    bool SaveWeightGraphToPNG(QObject*, const QString& FileName) override
    {
        Calls << QStringLiteral("SaveWeightGraphToPNG ") + FileName;
        return false;
    }
    QStringList DiaryLines(QObject* Window) override
    {
        TWindow* w = Find(Window);
        return w ? w->Diary : QStringList();
    }
    void StableToControls(QObject* Window, const QString& Name, const QString& DiaryText) override
    {
        Calls << QStringLiteral("StableToControls ") + Name;
        if (TWindow* w = Find(Window)) {
            w->Caption = Name;
            w->Diary = DiaryText.split(QStringLiteral("\r\n"));
        }
    }
    void ObjectFreed(QObject* Window) override
    {
        Calls << QStringLiteral("ObjectFreed");
        if (TWindow* w = Find(Window)) {
            w->ToldFreed = true;
            w->Horse = nullptr;
            w->Stable = nullptr;
        }
    }

    // The window closes: its horse lets go of it, then it is deleted.
    void CloseHorseWindow(QObject* Window)
    {
        if (TWindow* w = Find(Window)) {
            if (w->Horse)
                w->Horse->HorseInfoClosed();
            delete w->Window.data();
        }
    }

    TWindow* Find(QObject* Window)
    {
        for (TWindow& w : Windows)
            if (w.Window && w.Window.data() == Window)
                return &w;
        return nullptr;
    }

    QList<TWindow> Windows;
    QStringList Calls;
};
