#pragma once
// Stand-in windows for stables, horses, feed lists and feed-mix calculators until their
// own window libraries register theirs: an MDI child with a label naming the kind and
// the object, the object's name as caption. Closing a horse or stable window tells the
// window book that made it.

#include "nutrition/feedlists/IFeedListWindows.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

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
    // The object's name the label shows.
    QString ObjectName;
    // The book of a horse or stable window, told when it closes; null once it is gone.
    THorseStableWindowBook* Book = nullptr;
    // Lets go of the object and closes (the object is being freed).
    void Release();
    // Puts the label into the active language.
    void Retranslate();
    // How often the window was put into the language again / stored its controls.
    int RetranslateCount = 0;
    int ControlsStoredCount = 0;
    int RenameCount = 0;

protected:
    void closeEvent(QCloseEvent* Event) override;
};

class TPlaceholderHorseStableWindows final : public THorseStableWindowBook {
public:
    explicit TPlaceholderHorseStableWindows(QMdiArea& Area) : FArea(&Area) {}
    // Its windows that are still open no longer tell it when they close.
    ~TPlaceholderHorseStableWindows() override;

    THorse* WindowHorse(QObject* Window) const override;
    TStable* WindowStable(QObject* Window) const override;
    void RetranslateWindow(QObject* Window) override;
    void ControlsToObject(QObject* Window) override;
    void StartRename(THorse* Horse) override;
    void StartRename(TStable* Stable) override;

protected:
    QObject* CreateHorseWindow(THorse* Horse) override;
    QObject* CreateStableWindow(TStable* Stable) override;
    void SetHorseWindowCaption(QObject* Window, const THorse* Horse) override;
    void GenerateWindowWeightGraph(QObject*) override {}
    bool SaveWindowWeightGraphToPNG(QObject*, const QString&) override { return false; }
    QStringList WindowDiaryLines(QObject*) override { return {}; }
    void FillStableWindow(QObject* Window, const QString& Name, const QString& DiaryText) override;
    void LetGoOf(QObject* Window) override;

private:
    TPlaceholderWindow* MakeWindow(const QString& KindKey, const QString& Name);

    QPointer<QMdiArea> FArea;
};

class TPlaceholderFeedListWindows final : public IFeedListWindows {
public:
    explicit TPlaceholderFeedListWindows(QMdiArea& Area) : FArea(&Area) {}
    QObject* ShowFeedListInfo(TFeedList* List) override;
    QObject* ShowFeedCalculator(TFeedList* List) override;
    QObject* FeedListInfoOf(const TFeedList* List) const override;
    QObject* FeedCalculatorOf(const TFeedList* List) const override;
    void BringFeedCalculatorForward(TFeedList* List) override;
    void ListDestroyed(TFeedList* List) override;
    void pcFormChange(QObject*, TFeedListPage) override {}
    void cbDonorFeedListChange(QObject*, const QStringList&, int) override {}
    TFeedList* WindowFeedList(QObject* Window) const override;
    bool IsFeedCalculator(QObject* Window) const override;
    void RetranslateWindow(QObject* Window) override;
    void ControlsToFeed(QObject* Window) override;
    void ListRenamed(QObject* Window) override;

private:
    TPlaceholderWindow* Newest(const TFeedList* List, bool Calculator) const;
    QPointer<QMdiArea> FArea;
};

// Registers the stand-in windows over Area unless windows are registered already (the
// real ones). The program's reset unregisters them.
void InstallPlaceholderObjectWindows(QMdiArea& Area);
