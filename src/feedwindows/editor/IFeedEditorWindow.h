#pragma once
// What a page of the feed editor may ask of its window: the editor's state, the pages by
// their ids, help, the one close rule, and the window as a parent of dialogs. Pages reach
// the editor's state only through their models and each other not at all.

class QWidget;
class TFeedEditorModel;

// The editor's pages, in their order.
enum TFeedEditorPageId { epSelectFeed, epFeedValues, epTexts, epFiles, KFeedEditorPageCount };

class IFeedEditorWindow {
public:
    virtual ~IFeedEditorWindow() = default;

    // The editor's state that every page shows.
    virtual TFeedEditorModel& Editor() = 0;
    // Page made the shown one (the feed pages only while a feed is open).
    virtual void ShowPage(TFeedEditorPageId Page) = 0;
    // Whether Page is the current one.
    virtual bool IsPageShown(TFeedEditorPageId Page) const = 0;
    // The help document opened.
    virtual void ShowHelp() = 0;
    // The close button: the same rule as the close box and Escape.
    virtual void CloseEditor() = 0;
    // The window, as the parent of a dialog.
    virtual QWidget* DialogParent() = 0;
};
