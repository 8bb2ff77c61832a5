#pragma once
// A stand-in for the main window's services: every call is recorded by name (with its
// argument where it has one), in order. It registers itself for its lifetime.

#include "IMainWindowServices.h"

#include <QStringList>

#include <functional>

class TRecordingMainWindowServices : public IMainWindowServices {
public:
    TRecordingMainWindowServices() { SetMainWindowServices(this); }
    ~TRecordingMainWindowServices() override { ResetMainWindowServices(); }
    TRecordingMainWindowServices(const TRecordingMainWindowServices&) = delete;
    TRecordingMainWindowServices& operator=(const TRecordingMainWindowServices&) = delete;

    void InitialiserMain2() override
    {
        Calls << QStringLiteral("InitialiserMain2");
        if (OnInitialiserMain2)
            OnInitialiserMain2();
    }
    void btnStartHelpClick() override { Calls << QStringLiteral("btnStartHelpClick"); }
    void SetAutosaveEnabled(bool Enabled) override
    {
        AutosaveEnabled = Enabled;
        Calls << (Enabled ? QStringLiteral("AutosaveOn") : QStringLiteral("AutosaveOff"));
    }
    void FormClose() override { Calls << QStringLiteral("FormClose"); }
    void Oversett() override { Calls << QStringLiteral("Oversett"); }
    int VisibleStableScreenCount() override
    {
        Calls << QStringLiteral("VisibleStableScreenCount");
        return StableScreenCount;
    }

    // ---- user messages, retry indicator, report center ----
    void ShowInfoToUser(const QString& Msg) override { Calls << QStringLiteral("ShowInfoToUser:") + Msg; }
    void ShowErrorToUser(const QString& Msg) override { Calls << QStringLiteral("ShowErrorToUser:") + Msg; }
    void ShowRetryOverlay(int Attempt, int Max) override
    {
        Calls << QStringLiteral("ShowRetryOverlay(%1/%2)").arg(Attempt).arg(Max);
    }
    void HideRetryOverlay() override { Calls << QStringLiteral("HideRetryOverlay"); }
    void ShowReportCenter() override { Calls << QStringLiteral("ShowReportCenter"); }

    // How many times Name was called.
    int Count(const QString& Name) const { return Calls.count(Name); }

    QStringList Calls;
    bool AutosaveEnabled = true;
    int StableScreenCount = 1;
    std::function<void()> OnInitialiserMain2;
};
