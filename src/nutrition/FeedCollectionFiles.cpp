#include "FeedCollectionFiles.h"

#include "ComRut.h"
#include "Lynvale.Common.Classes.h"
#include "XMLRoutines.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QString kSeparator = QStringLiteral(" \r");

}  // namespace

QByteArray FeedCollectionFileBytes(const QStringList& FeedXmlTexts)
{
    QString text = QLatin1String(kXmlDeclaration) + kSeparator +
                   QStringLiteral("<FeedCollection>") + kSeparator;
    for (const QString& feedXml : FeedXmlTexts)
        text += kSeparator + feedXml;
    text += QStringLiteral("</FeedCollection>");
    return kUtf8Bom + text.toUtf8();
}

void SaveBytesToFile(const QString& FileName, const QByteArray& Bytes)
{
    QSaveFile file(FileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw ELynvaleException(QStringLiteral("Could not save file:\r\n") + FileName +
                                QStringLiteral("\r\n") + file.errorString());
    if (file.write(Bytes) != Bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ELynvaleException(QStringLiteral("Could not save file:\r\n") + FileName +
                                QStringLiteral("\r\n") + reason);
    }
}

bool IsFeedCollectionFile(const QString& FileName)
{
    QDomDocument document;
    if (!LoadXmlDocumentFromFile(FileName, document))
        return false;
    return document.documentElement().tagName() == QStringLiteral("FeedCollection");
}

bool HasSavedEncryptedCollectionFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(64);
    if (head.startsWith(kUtf8Bom))
        head.remove(0, kUtf8Bom.size());
    return head.startsWith(QByteArray(kXmlDeclaration));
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
