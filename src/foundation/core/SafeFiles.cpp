#include "SafeFiles.h"

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString FailureText(const QString& FileName, const QString& Reason)
{
    return QStringLiteral("Could not save file:\r\n") + FileName + QStringLiteral("\r\n") + Reason;
}

}  // namespace

bool SaveFileAtomically(const QString& FileName, const std::function<bool(QIODevice&)>& Writer,
                        QString* Error)
{
    auto fail = [&](const QString& reason) {
        if (Error)
            *Error = reason;
        return false;
    };
    if (FileName.isEmpty())
        return fail(QStringLiteral("No file name"));
    if (QFileInfo(FileName).isDir())
        return fail(QStringLiteral("A folder has the file's name"));

    QSaveFile file(FileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    auto abandon = [&](const QString& reason) {
        file.cancelWriting();
        return fail(reason);
    };
    if (!Writer(file))
        return abandon(file.error() != QFileDevice::NoError ? file.errorString()
                                                            : QStringLiteral("Writing was abandoned"));
    if (file.error() != QFileDevice::NoError)
        return abandon(file.errorString());
    // QSaveFile::commit() on Qt 6.4 ignores a failed final flush: flush and check first.
    if (!file.flush())
        return abandon(file.errorString());
    if (::fsync(file.handle()) != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool SaveFileAtomically(const QString& FileName, const QByteArray& Bytes, QString* Error)
{
    return SaveFileAtomically(
        FileName,
        [&Bytes](QIODevice& device) { return device.write(Bytes) == Bytes.size(); },
        Error);
}

void SaveFileAtomicallyOrRaise(const QString& FileName, const QByteArray& Bytes)
{
    QString error;
    if (!SaveFileAtomically(FileName, Bytes, &error))
        throw ELynvaleException(FailureText(FileName, error));
}

QString SafeFileNamePart(const QString& Name)
{
    static const QString illegal = QStringLiteral("<>\"/\\|?*:");
    QString safe;
    safe.reserve(Name.size());
    for (const QChar c : Name)
        safe += (illegal.contains(c) || c.unicode() < 32 || c.unicode() == 127) ? QChar(u'_') : c;
    safe = safe.trimmed();
    bool onlyDots = true;
    for (const QChar c : safe)
        onlyDots = onlyDots && c == u'.';
    if (onlyDots)
        safe = QStringLiteral("_");
    if (safe == Name)
        return safe;
    const QByteArray hash =
        QCryptographicHash::hash(Name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return safe + QLatin1Char('~') + QString::fromLatin1(hash);
}
