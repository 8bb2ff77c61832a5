#pragma once
// The window half of XMLRoutines: the edit controls' text read from and written to
// byte streams.

#include "foundation/xml/XMLRoutines.h"

#include <QByteArray>

class QPlainTextEdit;
class QTextEdit;

// The memo shows the stream's bytes decoded as UTF-8.
void LoadMemoFromUtf8Stream(const QByteArray& Stream, QPlainTextEdit* Memo);
// Stream receives the memo's text as UTF-8, lines separated by CR LF.
void SaveMemoToUtf8Stream(const QPlainTextEdit* Memo, QByteArray& Stream);
// Stream receives the rich-text control's content as HTML in UTF-8.
void SaveRichEditToStream(QByteArray& Stream, const QTextEdit* RichEdit);
// Fills the rich-text control from Stream: an HTML document (as SaveRichEditToStream
// writes) is shown as HTML; a stored RTF text (beginning "{\rtf", case-sensitive)
// is shown as its plain text, since the formatting cannot be read here; anything
// else is shown literally as plain text.
void LoadRichEditFromStream(const QByteArray& Stream, QTextEdit* RichEdit);
