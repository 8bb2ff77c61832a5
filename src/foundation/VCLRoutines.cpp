#include "VCLRoutines.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "Lynvale.Common.Classes.h"
#include "PreferencesObj.h"
#include "uTranslationOrganizor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include "SafeFiles.h"
#include <QTextEdit>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <map>

const char* const HtmlClipboardFormat = "application/x-qt-windows-mime;value=\"HTML Format\"";

namespace {

bool HasWidgetApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString ApplicationTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Lynvale") : name;
}

struct TDialogButton {
    QString Caption;
    int Result;
    bool Escape;    // the button that Escape and the window's close box press
};

// Shows a question box with Buttons in the given order; returns the result of the button
// pressed, or ClosedResult when the box closed without one.
int RunQuestion(const QString& caption, const QString& title, const QString& text,
                const QList<TDialogButton>& buttons, int closedResult)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    if (title.isEmpty()) {
        box.setText(text);
    } else {
        box.setText(title);
        box.setInformativeText(text);
        if (auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            info->setTextFormat(Qt::PlainText);
    }
    std::map<QAbstractButton*, int> results;
    for (const TDialogButton& b : buttons) {
        // One role for all keeps the buttons in the given order on every desktop.
        QPushButton* button = box.addButton(b.Caption, QMessageBox::ActionRole);
        results[button] = b.Result;
        if (results.size() == 1)
            box.setDefaultButton(button);
        if (b.Escape)
            box.setEscapeButton(button);
    }
    box.exec();
    const auto found = results.find(box.clickedButton());
    return found == results.end() ? closedResult : found->second;
}

QString ReadUtf8Text(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Splits Text at CR LF, LF or CR; a final line end does not start another line.
QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> SplitByteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    QByteArray current;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(current);
            current.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

void SaveWhole(const QString& fileName, const QByteArray& bytes)
{
    QString error;
    if (!SaveFileAtomically(fileName, bytes, &error))
        throw ELynvaleException(QStringLiteral("Cannot write the file %1: %2").arg(fileName, error));
}

bool ShowsDocument(QWidget* browser)
{
    for (const char* property : {"url", "source"}) {
        const QVariant value = browser->property(property);
        if (value.isValid())
            return !value.toUrl().isEmpty();
    }
    if (auto* edit = qobject_cast<QTextEdit*>(browser))
        return !edit->document()->isEmpty();
    return false;
}

} // namespace

void ShowClassicMessage(const QString& text)
{
    if (!HasWidgetApplication()) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int ContinueDialog(const QString& captionKey, const QString& title, const QString& text)
{
    if (!HasWidgetApplication())
        return mrClose;
    const QString caption = TranslateText(captionKey.isEmpty() ? QStringLiteral("LynvaleTxt")
                                                               : captionKey);
    RunQuestion(caption, title, text,
                {{TranslateText("ContinueTxt"), mrClose, true}}, mrClose);
    return mrClose;
}

int YesNoDialog(const QString& caption, const QString& title, const QString& text)
{
    if (!HasWidgetApplication())
        return mrClose;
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
    if (!HasWidgetApplication())
        return mrCancel;
    return RunQuestion(TranslateText(captionKey), title, TranslateText(textKey),
                       {{TranslateText("YesTxt"), mrYes, false},
                        {TranslateText("NoTxt"), mrNo, false},
                        {TranslateText("CancelTxt"), mrCancel, true}},
                       mrCancel);
}

bool IsIllegalNameChar(QChar c)
{
    static const QString illegal = QStringLiteral("\"$%&*+,./:;<>?\\");
    return c.unicode() <= 255 && illegal.contains(c);
}

bool CheckIllegalNameChars(const QString& name)
{
    QString found;
    for (const QChar c : name)
        if (IsIllegalNameChar(c))
            found += c + QStringLiteral(" ");
    if (found.isEmpty())
        return true;
    UserNotifier().ShowMessage(TranslateText("IllegalNameTxt") + ": " + name + "\r\n" + found
                               + "  " + TranslateText("IllegalTxt"));
    return false;
}

QString ReplaceIllegalNameChars(const QString& name)
{
    QString result = name;
    for (QChar& c : result)
        if (IsIllegalNameChar(c))
            c = u'_';
    return result;
}

void RenameFilesContaining(const QString& folder, const QString& oldText, const QString& newText)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || oldText.isEmpty())
        return;
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const qsizetype at = name.indexOf(oldText);
        if (at < 0)
            continue;
        const QString newName = name.left(at) + newText + name.mid(at + oldText.size());
        if (newName.isEmpty())
            continue;
        const QString oldPath = dir.filePath(name);
        // The new name stays a plain name in the same folder.
        const bool safeName = !newName.contains(u'/') && newName != QLatin1String(".")
                              && newName != QLatin1String("..");
        if (!safeName || !QFile::rename(oldPath, dir.filePath(newName)))
            UserNotifier().ShowMessage(TranslateText("ErrorTxt") + " "
                                       + TranslateText("RenamingIllegalTxt") + "\r\n" + oldPath);
    }
}

void ForceFolder(const QString& folder)
{
    if (folder.isEmpty() || QDir(folder).exists())
        return;
    if (!QDir().mkpath(folder))
        UserNotifier().ShowMessage(QStringLiteral("Error creating folder\r\n") + folder + "\r\n");
}

bool BrowseForFolder(const QString& title, QString& folder)
{
    folder.clear();
    if (!HasWidgetApplication())
        return false;
    folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, QString(),
                                               QFileDialog::ShowDirsOnly);
    return !folder.isEmpty();
}

void ResaveAsUtf8File(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists()) {
        UserNotifier().ShowMessage(QStringLiteral("File not found: ") + fileName);
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw ELynvaleException(QStringLiteral("Cannot read the file %1: %2")
                                    .arg(fileName, file.errorString()));
    const QStringList lines = SplitLines(ReadUtf8Text(file.readAll()));
    file.close();
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    SaveWhole(fileName, bytes);
}

QString FileNameAndText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return fileName + "\r\n" + ReadUtf8Text(file.readAll());
}

void CopyTextFileLines(const QString& sourceFile, const QString& targetFile)
{
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        throw ELynvaleException(QStringLiteral("Cannot read the file %1: %2")
                                    .arg(sourceFile, source.errorString()));
    QByteArray bytes;
    for (const QByteArray& line : SplitByteLines(source.readAll()))
        bytes += line + "\r\n";
    SaveWhole(targetFile, bytes);
}

void TOpenDefaultBrowser::Open(const QString& sCommand)
{
    if (sCommand.isEmpty())
        return;
    const QUrl url(sCommand);
    const QString scheme = url.scheme().toLower();
    const bool address = url.isValid()
                         && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                             || scheme == QLatin1String("mailto") || scheme == QLatin1String("file"));
    // Anything that is not a web, mail or file address is taken as a file name.
    QDesktopServices::openUrl(address ? url : QUrl::fromLocalFile(sCommand));
}

void TerminateApplication(int exitCode)
{
    QCoreApplication::exit(exitCode);
    QCoreApplication::processEvents();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

QHBoxLayout* RightAlignedButtonRow(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

void SafeSetFocus(QWidget* control)
{
    try {
        if (control && control->isVisible() && control->isEnabled()
            && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
    } catch (...) {
    }
}

QByteArray HtmlClipboardData(const QString& html)
{
    const QByteArray body = html.toUtf8();
    constexpr int headerSize = 105;
    const int end = headerSize + static_cast<int>(body.size());
    QByteArray data = QString::asprintf("Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\n"
                                        "StartFragment:%010d\r\nEndFragment:%010d\r\n",
                                        headerSize, end, headerSize, end)
                          .toLatin1();
    Q_ASSERT(data.size() == headerSize);
    return data + body;
}

void HtmlFileToClipboard(const QString& html)
{
    SaveWhole(TPreferences::TempFolder() + QStringLiteral("HTMLToClipboard.html"),
              "\xEF\xBB\xBF" + html.toUtf8() + "\r\n");
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw ELynvaleException(QStringLiteral("Failed to register HTML clipboard format"));
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setData(QString::fromLatin1(HtmlClipboardFormat), HtmlClipboardData(html));
    clipboard->setMimeData(data);
}

void CopyTextToClipboardAndShow(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(text);
    UserNotifier().ShowMessage(clipboard->text());
}

void CopyBrowserImageToClipboard(QWidget* browser, const QString& fileName)
{
    if (!browser || !ShowsDocument(browser))
        return;
    const QPixmap picture = browser->grab(QRect(QPoint(0, 0), browser->size()));
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setPixmap(picture);
    UserNotifier().ShowMessage(QStringLiteral("AssignedToClipBoard"));
    QString error;
    if (!SaveFileAtomically(fileName, [&picture](QIODevice& file) { return picture.save(&file, "JPG"); },
                            &error))
        UserNotifier().ShowMessage(QStringLiteral("Could not save file:\r\n") + fileName
                                   + QStringLiteral("\r\n") + error);
}

void CopyEnlargedImageToClipboard(QLabel* image, int factor)
{
    if (!image || factor < 1)
        return;
    const QPixmap picture = image->pixmap();
    if (picture.isNull())
        return;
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
        ContinueDialog(caption, QString(), text);
        return TDialogAnswer::Ok;
    case TDialogKind::YesNo:
        return YesNoDialog(caption, QString(), text) == mrYes ? TDialogAnswer::Yes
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
    return TDialogAnswer::Cancel;
}
