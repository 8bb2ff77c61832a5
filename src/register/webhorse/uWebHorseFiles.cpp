#include "uWebHorseFiles.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/uBase64.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString WithoutControls(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text)
        if (c.category() != QChar::Other_Control && c != QChar(0x7f))
            out += c;
    return out;
}

bool IsLettersAndDigits(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    for (const QChar c : Text)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

// Cuts Text to at most Length characters without splitting a surrogate pair.
QString CutTo(const QString& Text, qsizetype Length)
{
    if (Length <= 0)
        return QString();
    if (Text.size() <= Length)
        return Text;
    QString cut = Text.left(Length);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// An upper bound of the bytes that Base64Text decodes to.
qsizetype DecodedSizeBound(const QString& Base64Text)
{
    qsizetype symbols = 0;
    for (const QChar c : Base64Text)
        if (c.isLetterOrNumber() || c == u'+' || c == u'/')
            ++symbols;
    return symbols / 4 * 3 + 3;
}

} // namespace

int WebHorseFileTypeFromString(const QString& Text)
{
    const QString type = Text.trimmed().toLower();
    if (type == QLatin1String("horse_image"))
        return wfHorseImage;
    if (type == QLatin1String("feed_analysis_xml"))
        return wfFeedAnalysisXml;
    if (type == QLatin1String("feed_analysis_other"))
        return wfFeedAnalysisOther;
    return wfUnknown;
}

QString WebHorseAttachmentName(const QString& Folder, const QString& CustomerName, const QString& SentName,
                               QString* Why)
{
    QString base = WithoutControls(SentName);
    base.replace(u'\\', u'/');
    base = base.mid(base.lastIndexOf(u'/') + 1).trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) {
        if (Why)
            *Why = QStringLiteral("AttachmentNameRefusedTxt");
        return QString();
    }
    QString stem = base;
    QString extension;
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot > 0) {
        stem = base.left(dot);
        extension = base.mid(dot + 1);
        if (!IsLettersAndDigits(extension) || extension.size() > 10)
            extension.clear();
    }
    const QString customer = WithoutControls(CustomerName).trimmed();
    QString stemPart = (customer.isEmpty() ? QString() : SafeFileNamePart(customer) + u'_') + SafeFileNamePart(stem);
    const QString extensionPart = extension.isEmpty() ? QString() : u'.' + extension;
    const QDir folder(Folder);
    for (int n = 1; n <= 10000; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        const QString name =
            CutTo(stemPart, KMaxWebHorseFileNameLength - suffix.size() - extensionPart.size()) + suffix + extensionPart;
        if (!QFileInfo::exists(folder.filePath(name)))
            return name;
    }
    if (Why)
        *Why = QStringLiteral("AttachmentNameRefusedTxt");
    return QString();
}

bool SaveWebHorseAttachment(const QString& Folder, const QString& FileName, const QString& Base64Content,
                            bool IsPicture, QString* Why)
{
    const auto refuse = [Why](const QString& Text) {
        if (Why)
            *Why = Text;
        return false;
    };
    // Only a plain name directly inside the folder is ever written.
    if (FileName.isEmpty() || FileName.contains(u'/') || FileName.contains(u'\\') || FileName == QLatin1String(".")
        || FileName == QLatin1String(".."))
        return refuse(QStringLiteral("AttachmentNameRefusedTxt"));
    if (DecodedSizeBound(Base64Content) > KMaxWebHorseFileBytes + 3)
        return refuse(QStringLiteral("AttachmentTooLargeTxt"));
    QByteArray bytes = DecodeBase64Bytes(Base64Content);
    if (bytes.size() > KMaxWebHorseFileBytes)
        return refuse(QStringLiteral("AttachmentTooLargeTxt"));
    const QString path = QDir(Folder).filePath(FileName);
    QString reason;
    if (IsPicture) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.format().isEmpty() || reader.read().isNull()) {
            reason = reader.errorString();
            UserNotifier().ShowMessage(T("CouldNotSaveImageTxt") + QStringLiteral("\r\n") + path + QStringLiteral("\r\n")
                                       + reason);
            return refuse(QStringLiteral("AttachmentNotSavedTxt"));
        }
    }
    if (!QDir().mkpath(Folder) || !SaveFileAtomically(path, bytes, &reason)) {
        if (reason.isEmpty())
            reason = T("ErrorCreatingFolderTxt");
        UserNotifier().ShowMessage(T("CouldNotSaveFileTxt") + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + reason);
        return refuse(QStringLiteral("AttachmentNotSavedTxt"));
    }
    return true;
}
