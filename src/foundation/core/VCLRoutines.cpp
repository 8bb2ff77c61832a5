#include "VCLRoutines.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "foundation/core/SafeFiles.h"
#include <QUrl>

#include <cstdio>
#include <cstdlib>

const char* const HtmlClipboardFormat = "application/x-qt-windows-mime;value=\"HTML Format\"";

namespace {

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
        throw ELynvaleException(LowerText("CannotWriteFileTxt", "Cannot write the file %1: %2").arg(fileName, error));
}

} // namespace

bool IsIllegalNameChar(QChar c)
{
    static const QString illegal = QStringLiteral("\"$%&*+,./:;<>?\\");
    return c.unicode() <= 255 && illegal.contains(c);
}

QString ReplaceIllegalNameChars(const QString& name)
{
    QString result = name;
    for (QChar& c : result)
        if (IsIllegalNameChar(c))
            c = u'_';
    return result;
}

void ForceFolder(const QString& folder)
{
    if (folder.isEmpty() || QDir(folder).exists())
        return;
    if (!QDir().mkpath(folder))
        UserNotifier().ShowMessage(LowerText("ErrorCreatingFolderTxt", "Error creating folder") + QStringLiteral("\r\n") + folder + QStringLiteral("\r\n"));
}

void ResaveAsUtf8File(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists()) {
        UserNotifier().ShowMessage(LowerText("FileNotFoundTxt", "File not found") + QStringLiteral(": ") + fileName);
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw ELynvaleException(LowerText("CannotReadFileTxt", "Cannot read the file %1: %2")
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
        throw ELynvaleException(LowerText("CannotReadFileTxt", "Cannot read the file %1: %2")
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


