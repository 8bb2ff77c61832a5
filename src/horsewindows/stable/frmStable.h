#pragma once
// The window of one stable: an inner window of the main window with its menu and the
// pages information, settings, horses, diary, feeding, reports, treatments, archive and
// horse groups. Each page is its own class (StablePage.h) over the stable's headless page
// models; the window hosts them, shows the tabs the stable has, and follows the stable's
// name and type through the register's notifier. The stable is pulled, never pushed in.

#include "horsewindows/stable/StablePage.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;
class THorse;
class THorseStableWindowBook;
class TStable;

class TfrmStableInfo : public QMdiSubWindow, public IStablePageHost {
    Q_OBJECT
public:
    // A window over SP (not owned) inside Area, filled, not yet shown; Book is told when
    // it closes.
    TfrmStableInfo(QMdiArea& Area, TStable* SP, THorseStableWindowBook* Book);
    ~TfrmStableInfo() override;

    // The stable shown; null once the window let go of it.
    TStable* OS() const { return FOS; }

    // ---- IStablePageHost
    TStable* Stable() const override { return FOS; }
    void ReturnToPage(QWidget* Page) override;
    void ShowInformationPage() override;

    // The window's page of that class; null for none.
    template <class TPage>
    TPage* Page() const
    {
        for (TStablePage* page : FPages)
            if (auto* p = qobject_cast<TPage*>(page))
                return p;
        return nullptr;
    }
    // The page shown, and showing a page (its tab made visible first).
    TStablePage* CurrentPage() const;
    void ShowPage(TStablePage* Page);
    // Whether the stable has Page's tab (the archive only with archived horses …).
    bool HasPage(const TStablePage* Page) const;

    // All captions, hints and list items in the active language.
    void Oversett();
    // Writes every page's edits into the stable; false when the name is refused.
    bool ControlsToStable();
    // The information page with the focus in the name edit.
    void StartRename();
    // The information page with the focus in the number of meals.
    void FocusNumberOfMeals();
    // The stable is being freed: the window forgets it and closes without asking.
    void LetGo();
    // Book is going: the window no longer tells it when it closes.
    void ForgetBook(const THorseStableWindowBook* Book)
    {
        if (FBook == Book)
            FBook = nullptr;
    }

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void BuildMenu();
    void AddPage(TStablePage* Page);
    void FormActivate();
    // Caption, picture, menu title and the tabs the stable has, from the stable.
    void FollowStable();
    // The tabs shown by what the stable has: archived and active horses, report files.
    void UpdateTabVisibility();
    void ExportHorse();
    void ImportHorse();
    // The window lets go of its stable and leaves the book.
    void ReleaseStable();

    TStable* FOS;
    QPointer<QMdiArea> FArea;
    THorseStableWindowBook* FBook;
    bool FClosed = false;
    bool FShownOnce = false;
    QPointer<QWidget> FReturnPage;
    QTabWidget* pcForm = nullptr;
    QList<TStablePage*> FPages;

    QMenuBar* MenuStable = nullptr;
    QMenu* miStable = nullptr;
    QMenu* miStableHorses = nullptr;
    QAction* miStableEmail = nullptr;
    QAction* miStableHelp = nullptr;
    QAction* miStableFeedlist = nullptr;
    QAction* miNewStableFeed = nullptr;
    QAction* miStableImportHorse = nullptr;
    QAction* miStableExportHorse = nullptr;
};
