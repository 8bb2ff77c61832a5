#pragma once
// What a page of the feed list window knows of its window: the list and the window's
// headless state, switching pages, the tabs' visibility, help and the list's picture.
// Each page is its own widget (TFeedListPageWidget) over that interface; the window
// fills a page when it becomes active and tells the active page when its list changed.

#include "nutrition/feedpages/uFeedListWindow.h"

#include <QIcon>
#include <QWidget>

class IFeedListPageHost {
public:
    virtual ~IFeedListPageHost() = default;

    // The window's headless state and the list it shows (null once it let go).
    virtual TFeedListWindowModel& Model() = 0;
    virtual TFeedList* List() const = 0;
    virtual TFeedListPage ActivePage() const = 0;
    // Makes Page active and fills it (after the model's redirects).
    virtual void ShowPage(TFeedListPage Page) = 0;
    // The tabs follow the model's visibility and active page.
    virtual void ApplyVisibility() = 0;
    // The model's page visibility from the program's state, then the tabs.
    virtual void SetPageVisibility() = 0;
    // The controls that depend on the list kind and the open feed, then the tabs.
    virtual void SetProgramFunctions() = 0;
    virtual void ShowHelp(TFeedListHelp Button) = 0;
    // The list kind's 20-pixel picture.
    virtual QIcon ListIcon() const = 0;
    // A new feed is open: the feed page shows it after Message.
    virtual void OpenNewFeed(const QString& Message) = 0;
};

// A page of the feed list window.
class TFeedListPageWidget : public QWidget {
    Q_OBJECT
public:
    TFeedListPageWidget(IFeedListPageHost& Host, const char* Name, QWidget* Parent);

    // The page as it is entered.
    virtual void Fill() {}
    // Captions in the active language.
    virtual void Oversett() {}
    // The list changed while the page is shown.
    virtual void ListChanged() {}

protected:
    // Puts the page's "OK" button at the right of a row on top of Layout; it leads back to
    // the summary page.
    void AddReadyButton(class QBoxLayout* Layout, const char* Name);

    IFeedListPageHost& FHost;
};
