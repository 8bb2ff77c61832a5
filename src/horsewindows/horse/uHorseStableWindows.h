#pragma once
// The program's horse and stable windows: horse windows are TfrmHorse, stable windows
// TfrmStableInfo.

#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QPointer>

#include <memory>

class QMdiArea;

class THorseStableWindows final : public THorseStableWindowBook {
public:
    explicit THorseStableWindows(QMdiArea& Area);
    ~THorseStableWindows() override;

    // ---- stable calls
    TStable* WindowStable(QObject* Window) const override;
    void StartRename(TStable* Stable) override;
    void FocusNumberOfMeals(TStable* Stable) override;

    // ---- any window
    THorse* WindowHorse(QObject* Window) const override;
    void RetranslateWindow(QObject* Window) override;
    void ControlsToObject(QObject* Window) override;
    void StartRename(THorse* Horse) override;
    void ShowAllocateFeedPage(THorse* Horse) override;
    void ShowTreatmentsPage(THorse* Horse, const QString& TreatmentType) override;

protected:
    QObject* CreateHorseWindow(THorse* Horse) override;
    QObject* CreateStableWindow(TStable* Stable) override;
    void SetHorseWindowCaption(QObject* Window, const THorse* Horse) override;
    void GenerateWindowWeightGraph(QObject* Window) override;
    bool SaveWindowWeightGraphToPNG(QObject* Window, const QString& FileName) override;
    QStringList WindowDiaryLines(QObject* Window) override;
    void LetGoOf(QObject* Window) override;

private:
    QPointer<QMdiArea> FArea;
};

// Registers the program's horse and stable windows over Area and the window's save
// question; the program's reset unregisters them.
void InstallHorseStableWindows(QMdiArea& Area);
