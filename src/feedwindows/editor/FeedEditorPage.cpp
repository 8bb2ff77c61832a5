/*
 * Routes the editor model's Changed signal to one page. A change outside the page's Follows mask
 * is dropped, and a change that comes while the page is hidden only sets FDirty. A change that
 * comes while the page is shown runs EditorChanged under the FRefreshing guard. Exceptions from a
 * refresh are shown to the user and do not leave the slot.
 */
#include "FeedEditorPage.h"

#include "foundation/core/UserNotifier.h"

#include <QWidget>

#include <exception>

TFeedEditorPage::TFeedEditorPage(IFeedEditorWindow& EditorWindow, TFeedEditorPageId Id, QWidget* Page,
                                 TFeedEditorChanges Follows)
    : QObject(Page), Window(EditorWindow), FId(Id), FPage(Page), FFollows(Follows)
{
    connect(&Window.Editor(), &TFeedEditorModel::Changed, this, [this](TFeedEditorChanges What) { Changed(What); });
}

void TFeedEditorPage::Changed(TFeedEditorChanges What)
{
    if (!(What & FFollows) || FRefreshing)
        return;
    if (!Showing()) {
        FDirty = true;
        return;
    }
    FRefreshing = true;
    try {
        // Only the followed bits are passed on, e.g. Feed alone when Brand | Feed changed and only
        // Feed is followed.
        EditorChanged(What & FFollows);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    FRefreshing = false;
}

void TFeedEditorPage::EditorChanged(TFeedEditorChanges) { Refresh(); }

void TFeedEditorPage::RefreshNow()
{
    if (FRefreshing)
        return;
    FRefreshing = true;
    // FDirty is cleared before Refresh. Changes raised during Refresh return at the FRefreshing
    // test and do not mark the page dirty again.
    FDirty = false;
    try {
        Refresh();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    FRefreshing = false;
}

void TFeedEditorPage::Shown()
{
    if (FDirty)
        RefreshNow();
    OnShown();
}
