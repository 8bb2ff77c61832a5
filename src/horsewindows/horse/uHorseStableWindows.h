#pragma once
// The program's horse and stable windows: horse windows are TfrmHorse; stable calls go to
// the stand-in stable windows until the stable window exists.

#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QPointer>

#include <memory>

class QMdiArea;
class TPlaceholderHorseStableWindows;

class THorseStableWindows final : public THorseStableWindowBook {
public:
    explicit THorseStableWindows(QMdiArea& Area);
    ~THorseStableWindows() override;

    // ---- stable calls: the stand-in stable windows
    bool OpenStableWindow(TStable* Stable) override;
    bool HasStableWindow(const TStable* Stable) const override;
    void ShowStableWindow(const TStable* Stable) override;
    bool IsStableWindowVisible(const TStable* Stable) override;
    bool IsStableWindowNormalState(const TStable* Stable) override;
    void StableWindowPosition(const TStable* Stable, int& Left, int& Top) override;
    void PlaceStableWindow(const TStable* Stable, int Left, int Top) override;
    void StableToControls(const TStable* Stable, const QString& Name, const QString& DiaryText) override;
    void StableFreed(TStable* Stable) override;
    void UpdateHorseLists(TStable* Stable) override;
    TStable* WindowStable(QObject* Window) const override;
    void StartRename(TStable* Stable) override;

    // ---- any window
    THorse* WindowHorse(QObject* Window) const override;
    void RetranslateWindow(QObject* Window) override;
    void ControlsToObject(QObject* Window) override;
    void StartRename(THorse* Horse) override;
    void ShowAllocateFeedPage(THorse* Horse) override;

protected:
    QObject* CreateHorseWindow(THorse* Horse) override;
    QObject* CreateStableWindow(TStable*) override { return nullptr; }
    void SetHorseWindowCaption(QObject* Window, const THorse* Horse) override;
    void GenerateWindowWeightGraph(QObject* Window) override;
    bool SaveWindowWeightGraphToPNG(QObject* Window, const QString& FileName) override;
    QStringList WindowDiaryLines(QObject* Window) override;
    void FillStableWindow(QObject*, const QString&, const QString&) override {}
    void LetGoOf(QObject* Window) override;

private:
    QPointer<QMdiArea> FArea;
    std::unique_ptr<TPlaceholderHorseStableWindows> FStables;
};

// Registers the program's horse and stable windows over Area and the window's save
// question; the program's reset unregisters them.
void InstallHorseStableWindows(QMdiArea& Area);
