#pragma once
// A page of the feed editor: it owns its widgets over its page model, shows the editor's
// state and follows its Changed signal. A change the page follows refreshes it while the
// user sees it; a page out of sight marks itself dirty and is refreshed when it is shown
// again.

#include "feedwindows/editor/IFeedEditorWindow.h"
#include "nutrition/feedpages/FeedEditor.h"

#include <QObject>

class QWidget;

class TFeedEditorPage : public QObject {
    Q_OBJECT
public:
    // The page Id of Window, built into Page; it follows the editor's changes of Follows.
    TFeedEditorPage(IFeedEditorWindow& EditorWindow, TFeedEditorPageId Id, QWidget* Page, TFeedEditorChanges Follows);

    TFeedEditorPageId Id() const { return FId; }
    QWidget* Page() const { return FPage; }

    // The page became the one shown: refreshed when dirty.
    void Shown();
    void MarkDirty() { FDirty = true; }
    // Captions and hints in the active language.
    virtual void Retranslate() {}

protected:
    // The page shows the editor's state anew.
    virtual void Refresh() = 0;
    // What changed while the page is shown; by default the page is refreshed.
    virtual void EditorChanged(TFeedEditorChanges What);
    // The page was shown (after its refresh, if any).
    virtual void OnShown() {}

    TFeedEditorModel& Editor() const { return Window.Editor(); }
    bool Showing() const { return Window.IsPageShown(FId); }
    // Runs Refresh now, guarded: what its own refresh changes does not refresh it again.
    void RefreshNow();

    IFeedEditorWindow& Window;

private:
    void Changed(TFeedEditorChanges What);

    TFeedEditorPageId FId;
    QWidget* FPage;
    TFeedEditorChanges FFollows;
    bool FDirty = true;
    bool FRefreshing = false;
};
