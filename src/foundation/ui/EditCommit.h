#pragma once
// The commit of what is open: every way out of an edit (a close, a save, a page or language
// change, a command) commits first what the user typed and has not yet committed.

class QWidget;

// Every grid under Root with an editor open commits it (TGridView::CommitEdit).
void CommitOpenEdits(QWidget* Root);
// What an edit or a refresh has left to tell once the event loop runs (UserNotifier's
// waiting messages) told now: for a way out of an edit that goes on with a question.
void TellPostedMessages();
