/*
 * Widget-side message and question dialogs, window widths sized for titles, and clipboard export
 * of pictures and HTML. Each dialog routine first checks for a QApplication; without one it gives
 * a fixed result or writes to stderr. The question routines all go through RunQuestion, which
 * builds a QMessageBox over DialogParent, gives the buttons distinct mnemonics and maps the
 * clicked button back to its result code. KeepTitleWhole widens a laid-out window to TitleWidth
 * through an invisible spacer row. HtmlPlainText walks a QTextDocument's frames and tables, so
 * each table row comes out as a line of tab-separated cells.
 */
#include "VCLRoutinesWidgets.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include <QGuiApplication>
#include <QMimeData>
#include "foundation/settings/PreferencesObj.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/Mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

bool HasWidgetApplication()
{
    // qobject_cast fails for a bare QCoreApplication or QGuiApplication, so the routines that need
    // widgets fall back when run under one of those.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString ApplicationTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    // An empty display name falls back to the fixed name.
    return name.isEmpty() ? QStringLiteral("Lynvale") : name;
}

} // namespace

int TitleWidth(const QWidget& Window)
{
    QFont bold = Window.font();
    bold.setBold(true);
    // The title bar also holds the window's icon and its three buttons, each about as wide
    // as the bar is high, and margins.
    const QFontMetrics metrics(bold);
    // The bar height is the style's metric, but never less than the bold text height plus 4
    // pixels, for styles that report a small or zero value.
    const int bar = std::max(Window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Window), metrics.height() + 4);
    // For example, with a 20-pixel bar, an average character width of 7 and a title 200 pixels
    // wide, the width is 200 + 80 + 28 = 308.
    int width = metrics.horizontalAdvance(Window.windowTitle()) + 4 * bar + 4 * metrics.averageCharWidth();
    if (const QScreen* screen = Window.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    return width;
}

void KeepTitleWhole(QWidget& Window)
{
    QLayout* layout = Window.layout();
    // Without a layout nothing can hold the spacer, and an empty title needs no room.
    if (!layout || Window.windowTitle().isEmpty())
        return;
    // A row of no height as wide as that, below what the layout holds.
    auto* room = new QSpacerItem(TitleWidth(Window), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}

QWidget* DialogParent()
{
    // The active window may be one already hidden (a progress window just closed): a box
    // over a hidden parent is mapped but never painted.
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    // Otherwise the first visible QMainWindow among the top-level widgets is used. With nullptr
    // the box becomes a top-level window of its own.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow"))
            return top;
    return nullptr;
}

namespace {

// One button of a question box: its caption as given, the result RunQuestion returns when it is
// clicked, and its role for Escape and Return.
struct TDialogButton {
    QString Caption;
    int Result;
    bool Escape;    // the button that Escape and the window's close box press
    bool Default = false; // the button Return presses (else the first)
};

// Shows a question box with Buttons in the given order; returns the result of the button
// pressed, or ClosedResult when the box closed without one.
int RunQuestion(const QString& caption, const QString& title, const QString& text,
                const QList<TDialogButton>& buttons, int closedResult)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(caption);
    box.setIcon(QMessageBox::NoIcon);
    // Plain text keeps markup-like message text literal.
    box.setTextFormat(Qt::PlainText);
    if (title.isEmpty()) {
        box.setText(text);
    } else {
        box.setText(title);
        box.setInformativeText(text);
        // The informative label is looked up by its object name and also set to plain text; when
        // no label of that name exists, it is left alone.
        if (auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            info->setTextFormat(Qt::PlainText);
    }
    // Each button with a letter of its own (Alt+letter, or the letter alone, presses it).
    QStringList captions;
    for (const TDialogButton& b : buttons)
        captions << QString(b.Caption).replace(u'&', QStringLiteral("&&"));
    captions = WithUniqueMnemonics(captions);
    std::map<QAbstractButton*, int> results;
    for (qsizetype n = 0; n < buttons.size(); ++n) {
        const TDialogButton& b = buttons[n];
        // One role for all keeps the buttons in the given order on every desktop.
        QPushButton* button = box.addButton(captions[n], QMessageBox::ActionRole);
        results[button] = b.Result;
        // The first button is the default unless a later one is flagged Default; when several are
        // flagged, the last one wins.
        if (results.size() == 1 || b.Default)
            box.setDefaultButton(button);
        if (b.Escape)
            box.setEscapeButton(button);
    }
    KeepTitleWhole(box);
    box.exec();
    // A null clickedButton finds no entry and gives closedResult. Each caller here sets an escape
    // button, so Escape and the close box give that button's result.
    const auto found = results.find(box.clickedButton());
    return found == results.end() ? closedResult : found->second;
}

bool ShowsDocument(QWidget* browser)
{
    // The first of the two properties that exists decides the answer: the browser shows a document
    // when that URL is not empty.
    for (const char* property : {"url", "source"}) {
        const QVariant value = browser->property(property);
        if (value.isValid())
            return !value.toUrl().isEmpty();
    }
    // Failing both properties, a QTextEdit counts when its document has content; any other widget
    // shows nothing.
    if (auto* edit = qobject_cast<QTextEdit*>(browser))
        return !edit->document()->isEmpty();
    return false;
}

} // namespace

void ShowClassicMessage(const QString& text)
{
    if (!HasWidgetApplication()) {
        // Without widgets the text is printed as one line through qPrintable, which uses the local
        // 8-bit encoding.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    KeepTitleWhole(box);
    box.exec();
}

int ContinueDialog(const QString& captionKey, const QString& title, const QString& text)
{
    if (!HasWidgetApplication())
        return mrClose;
    // An empty key falls back to "LynvaleTxt".
    const QString caption = TranslateText(captionKey.isEmpty() ? QStringLiteral("LynvaleTxt")
                                                               : captionKey);
    // The result is ignored: the single button and closing the box both give mrClose.
    RunQuestion(caption, title, text,
                {{TranslateText("ContinueTxt"), mrClose, true}}, mrClose);
    return mrClose;
}

int YesNoDialog(const QString& caption, const QString& title, const QString& text)
{
    if (!HasWidgetApplication())
        return mrClose;
    // No is the escape button, so Escape and the close box both give mrNo.
    return RunQuestion(caption, title, text,
                       {{TranslateText("YesTxt"), mrYes, false},
                        {TranslateText("NoTxt"), mrNo, true}},
                       mrNo);
}

int YesCancelDialog(const QString& caption, const QString& title, const QString& text)
{
    if (!HasWidgetApplication())
        return mrClose;
    return RunQuestion(caption, title, text,
                       {{TranslateText("YesTxt"), mrYes, false},
                        {TranslateText("CancelTxt"), mrCancel, true}},
                       mrCancel);
}

int YesNoCancelDialog(const QString& captionKey, const QString& title, const QString& textKey)
{
    // Unlike the two-button dialogs, this one gives mrCancel when there is no widget application.
    if (!HasWidgetApplication())
        return mrCancel;
    // Only the caption and text keys are translated here; the title is passed as given.
    return RunQuestion(TranslateText(captionKey), title, TranslateText(textKey),
                       {{TranslateText("YesTxt"), mrYes, false},
                        {TranslateText("NoTxt"), mrNo, false},
                        {TranslateText("CancelTxt"), mrCancel, true}},
                       mrCancel);
}

bool BrowseForFolder(const QString& title, QString& folder)
{
    // Cleared first, so folder is empty on every false return.
    folder.clear();
    if (!HasWidgetApplication())
        return false;
    folder = QFileDialog::getExistingDirectory(DialogParent(), title, QString(),
                                               QFileDialog::ShowDirsOnly);
    // A cancelled picker gives an empty string, which reads as false.
    return !folder.isEmpty();
}

QHBoxLayout* RightAlignedButtonRow(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    // The leading stretch takes the spare width and pushes the buttons to the right. The layout is
    // returned without a parent.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

void SafeSetFocus(QWidget* control)
{
    try {
        // Nothing happens for a widget that is null, hidden, disabled or does not take focus. An
        // exception thrown while focusing is swallowed.
        if (control && control->isVisible() && control->isEnabled()
            && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
    } catch (...) {
    }
}

void CopyBrowserImageToClipboard(QWidget* browser, const QString& fileName)
{
    if (!browser || !ShowsDocument(browser))
        return;
    // grab captures the browser's whole area at its current size.
    const QPixmap picture = browser->grab(QRect(QPoint(0, 0), browser->size()));
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setPixmap(picture);
    // The message comes before the file is written, and the clipboard keeps the picture even if
    // saving fails.
    UserNotifier().ShowMessage(T("PictureCopiedToClipboardTxt"));
    QString error;
    // The lambda writes JPEG into the device that SaveFileAtomically provides. On failure the
    // message shows the file name and the error text on separate lines.
    if (!SaveFileAtomically(fileName, [&picture](QIODevice& file) { return picture.save(&file, "JPG"); },
                            &error))
        UserNotifier().ShowMessage(T("CouldNotSaveFileTxt") + QStringLiteral("\r\n") + fileName
                                   + QStringLiteral("\r\n") + error);
}

void CopyEnlargedImageToClipboard(QLabel* image, int factor)
{
    if (!image || factor < 1)
        return;
    const QPixmap picture = image->pixmap();
    if (picture.isNull())
        return;
    // FastTransformation repeats pixels without smoothing, so each source pixel becomes a block of
    // factor by factor pixels. For example, a 40×30 picture with factor 3 becomes 120×90. The
    // conversion to RGB888 drops any alpha.
    const QImage enlarged = picture.toImage()
                                .scaled(picture.width() * factor, picture.height() * factor,
                                        Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB888);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(enlarged);
}

void TWidgetUserNotifier::ShowMessage(const QString& text) { ShowClassicMessage(text); }

TDialogAnswer TWidgetUserNotifier::Ask(TDialogKind kind, const QString& caption,
                                       const QString& text)
{
    switch (kind) {
    case TDialogKind::Continue:
        // Continue shows the dialog and answers Ok whatever the user did.
        ContinueDialog(caption, QString(), text);
        return TDialogAnswer::Ok;
    case TDialogKind::ContinueCancel:
        if (!HasWidgetApplication())
            return TDialogAnswer::Cancel;
        // Cancel is the escape button here, so closing the box answers Cancel. Continue, being
        // first and not flagged, is the default button.
        return RunQuestion(caption, QString(), text,
                           {{TranslateText("ContinueTxt"), mrOk, false}, {TranslateText("CancelTxt"), mrCancel, true}},
                           mrCancel) == mrOk
                   ? TDialogAnswer::Ok
                   : TDialogAnswer::Cancel;
    case TDialogKind::YesNo:
        return YesNoDialog(caption, QString(), text) == mrYes ? TDialogAnswer::Yes
                                                               : TDialogAnswer::No;
    case TDialogKind::YesNoDefaultNo:
        if (!HasWidgetApplication())
            return TDialogAnswer::No;
        return RunQuestion(caption, QString(), text,
                           {{TranslateText("YesTxt"), mrYes, false}, {TranslateText("NoTxt"), mrNo, true, true}},
                           mrNo) == mrYes
                   ? TDialogAnswer::Yes
                   : TDialogAnswer::No;
    case TDialogKind::YesCancel:
        return YesCancelDialog(caption, QString(), text) == mrYes ? TDialogAnswer::Yes
                                                                   : TDialogAnswer::Cancel;
    case TDialogKind::YesNoCancel:
        switch (YesNoCancelDialog(caption, QString(), text)) {
        case mrYes: return TDialogAnswer::Yes;
        case mrNo: return TDialogAnswer::No;
        default: return TDialogAnswer::Cancel;
        }
    }
    // Every listed kind returns from its case above, so only a value outside them reaches this
    // line.
    return TDialogAnswer::Cancel;
}

QString HtmlDeclaringUtf8(const QString& Html)
{
    // Group 1 captures the meta tag up to "charset=" and an optional opening quote; the
    // replacement keeps group 1 and puts utf-8 in place of the name after it. The lazy [^>]*? lets
    // "charset" sit anywhere in the tag, so <meta http-equiv="Content-Type" content="text/html;
    // charset=iso-8859-1"> changes too.
    static const QRegularExpression declared(QStringLiteral("(<meta\\b[^>]*?charset\\s*=\\s*[\"']?)[A-Za-z0-9_.:-]+"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(Html).replace(declared, QStringLiteral("\\1utf-8"));
}

namespace {

// Declared ahead because AppendTableLines and AppendLines call each other.
void AppendLines(QTextFrame::iterator It, QStringList& Lines);

bool CellHoldsFrame(const QTextTableCell& Cell)
{
    for (QTextFrame::iterator it = Cell.begin(); !it.atEnd(); ++it)
        if (it.currentFrame())
            return true;
    return false;
}

// A cell's text on one line.
QString CellText(const QTextTableCell& Cell)
{
    QStringList parts;
    for (QTextFrame::iterator it = Cell.begin(); !it.atEnd(); ++it)
        parts << it.currentBlock().text();
    // Blocks are joined by spaces, line separators are turned into spaces, and simplified
    // collapses runs of whitespace, so a cell always gives a single line.
    QString text = parts.join(u' ');
    text.replace(QChar::LineSeparator, u' ');
    return text.simplified();
}

// A line per row, the cells apart by tabs. A row whose cells hold tables of their own (a
// layout table) gives the lines of its cells, one after another, so each innermost row is a line.
void AppendTableLines(QTextTable* Table, QStringList& Lines)
{
    for (int row = 0; row < Table->rows(); ++row) {
        QList<QTextTableCell> rowCells;
        bool nested = false;
        for (int column = 0; column < Table->columns(); ++column) {
            const QTextTableCell cell = Table->cellAt(row, column);
            // A spanning cell once, at its first place; the places it covers empty.
            rowCells << (cell.row() == row && cell.column() == column ? cell : QTextTableCell());
            // One frame in any cell of the row makes the whole row nested.
            nested = nested || (rowCells.last().isValid() && CellHoldsFrame(cell));
        }
        if (nested) {
            for (const QTextTableCell& cell : rowCells)
                if (cell.isValid())
                    AppendLines(cell.begin(), Lines);
            continue;
        }
        QStringList cells;
        for (const QTextTableCell& cell : rowCells)
            cells << (cell.isValid() ? CellText(cell) : QString());
        // Trailing empty cells are dropped, so a row without text gives an empty line that
        // HtmlPlainText later removes.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        Lines << cells.join(u'\t');
    }
}

void AppendLines(QTextFrame::iterator It, QStringList& Lines)
{
    for (; !It.atEnd(); ++It) {
        // A table is flattened row by row, any other frame is walked recursively, and a plain
        // block gives one line per line separator (a <br> in the HTML).
        if (auto* table = qobject_cast<QTextTable*>(It.currentFrame()))
            AppendTableLines(table, Lines);
        else if (QTextFrame* frame = It.currentFrame())
            AppendLines(frame->begin(), Lines);
        else
            Lines << It.currentBlock().text().split(QChar::LineSeparator);
    }
}

} // namespace

QString HtmlPlainText(const QString& Html)
{
    QTextDocument document;
    document.setHtml(Html);
    QStringList lines;
    AppendLines(document.rootFrame()->begin(), lines);
    QStringList text;
    for (QString line : lines) {
        // Non-breaking spaces become spaces and object replacement characters vanish. Trailing
        // whitespace is cut and blank lines are dropped, while leading indentation is kept.
        line.replace(QChar::Nbsp, u' ').remove(QChar::ObjectReplacementCharacter);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.trimmed().isEmpty())
            text << line;
    }
    return text.join(u'\n');
}

void HtmlFileToClipboard(const QString& html)
{
    const QString page = HtmlDeclaringUtf8(html);
    // The page is saved to the temp folder, with the given leading bytes and a trailing CRLF,
    // before the clipboard is touched.
    SaveFileAtomicallyOrRaise(TPreferences::TempFolder() + QStringLiteral("HTMLToClipboard.html"),
                              "\xEF\xBB\xBF" + page.toUtf8() + "\r\n");
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard is reported by throwing ELynvaleException.
    if (!clipboard)
        throw ELynvaleException(QStringLiteral("Failed to register HTML clipboard format"));
    auto* data = new QMimeData;
    // The clipboard takes ownership of the QMimeData passed to setMimeData.
    data->setHtml(page);
    // The same page goes out a second time, as the bytes HtmlClipboardData builds, under the
    // format named by HtmlClipboardFormat.
    data->setData(QString::fromLatin1(HtmlClipboardFormat), HtmlClipboardData(page));
    data->setText(HtmlPlainText(page));
    clipboard->setMimeData(data);
}

void CopyTextToClipboardAndShow(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(text);
    // The message shows what is read back from the clipboard, not the argument, so the user sees
    // what the clipboard actually took.
    UserNotifier().ShowMessage(clipboard->text());
}
