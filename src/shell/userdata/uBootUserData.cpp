#include "uBootUserData.h"

#include "foundation/core/ProgramState.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/userdata/uYoungHorses.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace {

QString BootUserDataFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }
QString BootAutosaveFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$"); }

// The Stable elements of a register, each as the digest of one text of its element
// names, attributes and trimmed texts, sorted: two files of the same stables give the
// same list whatever their layout, and only one stable's text is held at a time. Ok is
// false for a file that cannot be read as XML.
QList<QByteArray> CanonicalStableDigests(const QString& FileName, bool& Ok)
{
    Ok = false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QList<QByteArray> stables;
    QString current;
    int depth = 0;
    int stableDepth = -1;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (stableDepth < 0 && depth == 2 && reader.name() == QLatin1String("Stable")) {
                stableDepth = depth;
                current.clear();
            }
            if (stableDepth > 0) {
                current += u'<' + reader.name().toString();
                for (const QXmlStreamAttribute& a : reader.attributes())
                    current += u' ' + a.name().toString() + u'=' + a.value().toString();
                current += u'>';
            }
            break;
        case QXmlStreamReader::EndElement:
            if (stableDepth > 0)
                current += QStringLiteral("</>");
            if (depth == stableDepth) {
                stables << QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(current.utf16()),
                                                                   current.size() * qsizetype(sizeof(char16_t))),
                                                    QCryptographicHash::Sha256);
                current = QString();
                stableDepth = -1;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (stableDepth > 0 && !reader.isWhitespace())
                current += reader.text().trimmed().toString();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return {};
    std::sort(stables.begin(), stables.end());
    Ok = true;
    return stables;
}

// The blocks in which the start reads the two copies: neither is ever held whole (at a
// start after a crash both are the size of the register).
constexpr qint64 KCopyBlock = 64 * 1024;

// Reads up to Size bytes into Data, fewer only at the end of File; -1 on a read error.
qint64 ReadBlock(QFile& File, char* Data, qint64 Size)
{
    qint64 done = 0;
    while (done < Size) {
        const qint64 n = File.read(Data + done, Size - done);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Whether two files hold the same bytes: the sizes first, then block by block.
bool SameFileBytes(const QString& First, const QString& Second)
{
    QFile a(First), b(Second);
    if (!a.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !b.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || a.size() != b.size())
        return false;
    QByteArray blockA(KCopyBlock, Qt::Uninitialized), blockB(KCopyBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 readA = ReadBlock(a, blockA.data(), KCopyBlock);
        const qint64 readB = ReadBlock(b, blockB.data(), KCopyBlock);
        if (readA < 0 || readA != readB)
            return false;
        if (readA == 0)
            return true;
        if (std::memcmp(blockA.constData(), blockB.constData(), size_t(readA)) != 0)
            return false;
    }
}

// Whether the autosave copy holds other stables than the register file.
bool AutosaveDiffers(const QString& Autosave, const QString& Register)
{
    if (!QFileInfo::exists(Register))
        return true;
    if (SameFileBytes(Autosave, Register))
        return false;
    bool autosaveOk = false, registerOk = false;
    const QList<QByteArray> autosave = CanonicalStableDigests(Autosave, autosaveOk);
    if (!autosaveOk)
        return true;
    const QList<QByteArray> registered = CanonicalStableDigests(Register, registerOk);
    return !registerOk || autosave != registered;
}

} // namespace

QString BootProgressCaption()
{
    return TranslateText(QStringLiteral("ReadingTxt")) + u' ' + TranslateTextUpperFirst(QStringLiteral("StablesTxt"))
           + QStringLiteral("...");
}

QString& LastKeptAutosaveCopy()
{
    static QString kept;
    static const bool registered = RegisterProgramStateReset([] { kept.clear(); });
    (void)registered;
    return kept;
}

QString KeepNewerAutosaveCopy()
{
    LastKeptAutosaveCopy().clear();
    const QFileInfo autosave(BootAutosaveFileName());
    const QFileInfo registerFile(BootUserDataFileName());
    if (!autosave.isFile() || autosave.size() == 0)
        return QString();
    if (registerFile.exists() && autosave.lastModified() <= registerFile.lastModified())
        return QString();
    if (!AutosaveDiffers(autosave.absoluteFilePath(), registerFile.absoluteFilePath()))
        return QString();
    const QDateTime saved = autosave.lastModified();
    const QString folder = TPreferences::AutomaticBackupFolder();
    QDir().mkpath(folder);
    QString name = folder + QStringLiteral("UserData_Autosave_") + saved.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    QString copy = name + QStringLiteral(".xml");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = name + QStringLiteral("_%1.xml").arg(n);
    QFile source(autosave.absoluteFilePath());
    QString error;
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = source.errorString();
    } else {
        QString readError;
        const auto copyBlocks = [&source, &readError](QIODevice& Target) {
            QByteArray block(KCopyBlock, Qt::Uninitialized);
            for (;;) {
                const qint64 n = ReadBlock(source, block.data(), KCopyBlock);
                if (n < 0)
                    readError = source.errorString();
                if (n <= 0)
                    return n == 0;
                if (Target.write(block.constData(), n) != n)
                    return false;
            }
        };
        const bool copied = SaveFileAtomically(copy, copyBlocks, &error);
        if (!readError.isEmpty())
            error = readError;
        if (copied) {
            // Its own time, so that it sorts among the backups where it belongs.
            QFile kept(copy);
            if (kept.open(QIODevice::ReadWrite))
                kept.setFileTime(saved, QFileDevice::FileModificationTime);
            ProgramLog(QStringLiteral("UserData.$$$ newer than UserData.xml kept as ") + copy);
            LastKeptAutosaveCopy() = copy;
            return copy;
        }
    }
    // UserData.$$$ is about to be replaced: the user must know what is lost with it.
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("CouldNotSaveTxt"))
                               + KCRLF + QDir::toNativeSeparators(copy) + KCRLF + KCRLF + error);
    return QString();
}

QStringList BootTvAllFromStablesXMLFile(const TBootTreeHooks& Hooks)
{
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    ServerLog(QStringLiteral("BootTvAllFromStablesXMLFile started"));
    KeepNewerAutosaveCopy();
    call(Hooks.ClearTree);
    if (Hooks.WaitCursor)
        Hooks.WaitCursor(true);
    call(Hooks.InitializeFeedListNodes);
    ProgressReporter().Init(BootProgressCaption());
    QStringList moved;
    if (QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"))) {
        ServerLog(QStringLiteral("LoadXMLStablesAndHorsesFromStablesXML started"));
        call(Hooks.LoadStables);
        ServerLog(QStringLiteral("LoadXMLStablesAndHorsesFromStablesXML done"));
        ServerLog(QStringLiteral("TransferTooOldYoungHorsesToMaintenance started"));
        const QList<TStable*> stables = Hooks.TreeStables ? Hooks.TreeStables() : QList<TStable*>();
        if (TransferTooOldYoungHorsesToMaintenance(stables, moved) > 0)
            UserNotifier().ShowMessage(TooOldYoungHorsesMessage(moved));
        ServerLog(QStringLiteral("TransferTooOldYoungHorsesToMaintenance done"));
    }
    ProgressReporter().JobDone();
    if (Hooks.WaitCursor)
        Hooks.WaitCursor(false);
    call(Hooks.ShowTree);
    ServerLog(QStringLiteral("BootTvAllFromStablesXMLFile done"));
    return moved;
}
