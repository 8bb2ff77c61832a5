#pragma once
// Stand-in windows for stables, horses, feed lists and feed-mix calculators until their
// own window libraries register theirs: an MDI child with a label naming the kind and
// the object, the object's name as caption. Closing one tells its object.

#include "nutrition/feedlists/IFeedListWindows.h"
#include "register/seams/IHorseStableWindows.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <QMdiArea>

class TPlaceholderWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    TPlaceholderWindow(QMdiArea& Area, const QString& KindKey, const QString& Name);

    THorse* Horse = nullptr;
    TStable* Stable = nullptr;
    TFeedList* List = nullptr;
    bool Calculator = false;
    QString KindKey;
    // Lets go of the object and closes (the object is being freed).
    void Release();

protected:
    void closeEvent(QCloseEvent* Event) override;
};

class TPlaceholderHorseStableWindows final : public IHorseStableWindows {
public:
    explicit TPlaceholderHorseStableWindows(QMdiArea& Area) : FArea(&Area) {}
    QObject* CreateHorseWindow(THorse* Horse) override;
    QObject* CreateStableWindow(TStable* Stable) override;
    void BringToFront(QObject* Window) override;
    bool IsVisible(QObject* Window) override;
    bool IsNormalState(QObject* Window) override;
    void WindowPosition(QObject* Window, int& Left, int& Top) override;
    void PlaceWindow(QObject* Window, int Left, int Top) override;
    void SetScreenCaption(QObject* Window) override;
    void GenerateWeightGraph(QObject*) override {}
    bool SaveWeightGraphToPNG(QObject*, const QString&) override { return false; }
    QStringList DiaryLines(QObject*) override { return {}; }
    void StableToControls(QObject* Window, const QString& Name, const QString& DiaryText) override;
    void ObjectFreed(QObject* Window) override;

private:
    QPointer<QMdiArea> FArea;
};

class TPlaceholderFeedListWindows final : public IFeedListWindows {
public:
    explicit TPlaceholderFeedListWindows(QMdiArea& Area) : FArea(&Area) {}
    QObject* ShowFeedListInfo(TFeedList* List) override;
    QObject* ShowFeedCalculator(TFeedList* List) override;
    QObject* FeedListInfoOf(const TFeedList* List) const override;
    QObject* FeedCalculatorOf(const TFeedList* List) const override;
    void ListDestroyed(TFeedList* List) override;
    void pcFormChange(QObject*, TFeedListPage) override {}
    void cbDonorFeedListChange(QObject*, const QStringList&, int) override {}

private:
    TPlaceholderWindow* Newest(const TFeedList* List, bool Calculator) const;
    QPointer<QMdiArea> FArea;
};

// Registers the stand-in windows over Area unless windows are registered already (the
// real ones). The program's reset unregisters them.
void InstallPlaceholderObjectWindows(QMdiArea& Area);
