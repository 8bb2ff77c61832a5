#pragma once
// The feed windows' side of IFeedListWindows: makes the feed list windows and the
// feed-mix calculators as inner windows of the main window's area, keeps the book of
// which are open over which list, and answers the main window's calls on them
// (IFeedListInnerWindows). A renamed list's windows take its name (the register's
// notifier tells). Start-up registers it (InstallFeedWindows).

#include "nutrition/ui/feedlists/uFeedListWindowBook.h"

#include <QPointer>

#include <memory>

class QMdiArea;
class TfrmFeedListInfo;

class TFeedWindows : public TFeedListWindowBook, public IFeedListInnerWindows {
public:
    explicit TFeedWindows(QMdiArea& Area);
    ~TFeedWindows() override;

    void pcFormChange(TFeedList* List, TFeedListPage Page) override;
    void cbDonorFeedListChange(TFeedList* List, const QStringList& DonorNames, int Index) override;
    void ControlsToFeed(TFeedList* List) override;
    // The quick list's window: the option's tabs hidden, the close asks nothing, and
    // Closed runs once when the window closes.
    bool ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions& Options,
                                 std::function<void()> Closed) override;

    // ---- IFeedListInnerWindows
    TFeedList* WindowFeedList(QObject* Window) const override;
    bool IsFeedCalculator(QObject* Window) const override;
    void RetranslateWindow(QObject* Window) override;

protected:
    QObject* CreateFeedListInfo(TFeedList* List) override;
    QObject* CreateFeedCalculator(TFeedList* List) override;
    void BringToFront(QObject* Window) override;
    void PlaceWindow(QObject* Window, int Left, int Top) override;
    void SetWindowCaption(QObject* Window, const QString& Caption) override;
    void LetGoOfList(QObject* Window, TFeedList* List) override;

private:
    // List changed: its open windows take a new name into caption and summary.
    void ListChanged(TFeedList* List);
    void ListRenamed(QObject* Window);

    QPointer<QMdiArea> FArea;
    // The notifier's connection lives as long as this book.
    std::unique_ptr<QObject> FFollower;
    // Windows tell this book they closed only while it lives.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// Registers the feed windows over Area as the program's IFeedListWindows. The program's
// reset unregisters them.
void InstallFeedWindows(QMdiArea& Area);
// The installed feed windows; null before InstallFeedWindows.
TFeedWindows* InstalledFeedWindows();
