#include "TranslatedMessages.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

} // namespace

QString CodeText(int code)
{
    return BracketText2(TranslateText(QStringLiteral("CodeTxt")) + QStringLiteral(" = ")
                        + QString::number(code));
}

QString ValidateName(const QString& name, int maxLength, const QString& illegalCharacters)
{
    const QString result = TrimControlsAndBlanks(name);
    if (result.isEmpty())
        throw ELynvaleException(TranslateText(QStringLiteral("NameTxt")) + u' '
                                + TranslateTextLowerFirst(QStringLiteral("CannotBeEmptyTxt")));
    if (result.size() > maxLength)
        throw ELynvaleException(TranslateText(QStringLiteral("NameTooLongTxt")).arg(maxLength));
    for (const QChar c : illegalCharacters)
        if (result.contains(c))
            throw ELynvaleException(TranslateText(QStringLiteral("IllegalNameTxt")) + QStringLiteral(" : ") + c);
    return result;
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

QString ReportCorruptXmlFile(const QString& FileName, const QString& ErrorMessage)
{
    QString newName = FileName + QStringLiteral("_Error");
    for (int counter = 2; QFileInfo::exists(newName) && counter < 10000; ++counter)
        newName = FileName + QStringLiteral("_Error") + QString::number(counter);
    if (QFileInfo::exists(newName) || !QFile::rename(FileName, newName))
        newName = FileName;  // the file keeps its name

    return TranslateText(QStringLiteral("CouldNotOpenTxt")) + u' '
         + TranslateTextLowerFirst(QStringLiteral("FileTxt")) + u' '
         + QFileInfo(FileName).fileName() + KCRLF
         + FileName + KCRLF
         + TranslateText(QStringLiteral("ErrorMessageTxt")) + u':' + KCRLF + KCRLF
         + ErrorMessage + KCRLF + KCRLF
         + TranslateText(QStringLiteral("SendErrorFileToLynvaleTxt")) + u':' + KCRLF
         + newName;
}

QString ReportUnreadValues(const QString& FileName, const QByteArray& Bytes, const QStringList& Values, QString* Copy)
{
    // A copy that already holds these bytes (the same values told at an earlier start)
    // serves again; otherwise the first free name.
    const auto holdsBytes = [&Bytes](const QString& Name) {
        QFile file(Name);
        return file.size() == Bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == Bytes;
    };
    QString copy = FileName + QStringLiteral("_Error");
    for (int counter = 2; QFileInfo::exists(copy) && !holdsBytes(copy) && counter < 10000; ++counter)
        copy = FileName + QStringLiteral("_Error") + QString::number(counter);
    QString error;
    const bool kept = (QFileInfo::exists(copy) && holdsBytes(copy))
                      || (!QFileInfo::exists(copy) && SaveFileAtomically(copy, Bytes, &error));
    if (Copy)
        *Copy = kept ? copy : QString();
    QString text = QDir::toNativeSeparators(FileName) + u':';
    for (const QString& value : Values)
        text += KCRLF + TranslateText(QStringLiteral("ValueCouldNotBeReadTxt")) + QStringLiteral(": ") + value;
    text += KCRLF + KCRLF;
    if (kept)
        return text + TranslateText(QStringLiteral("UntouchedFileCopiedToTxt")) + u':' + KCRLF + QDir::toNativeSeparators(copy);
    return text + TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("CouldNotSaveTxt")) + KCRLF
           + QDir::toNativeSeparators(copy) + KCRLF + error;
}
