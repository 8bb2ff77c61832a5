#include "uBootUserData.h"

#include "foundation/core/ProgramState.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/MappedFile.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/xml/XmlNode.h"
#include "shell/userdata/uAutosave.h"
#include "shell/userdata/uYoungHorses.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

QString BootUserDataFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }
QString BootAutosaveFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$"); }

void AddUtf16(QCryptographicHash& Hash, QStringView Text)
{
    Hash.addData(QByteArrayView(reinterpret_cast<const char*>(Text.utf16()), Text.size() * qsizetype(sizeof(char16_t))));
}

// The Stable elements of a register, each as the digest of its content (AddXmlContent),
// sorted: two files of the same stables give the same list whatever their layout. Read by the
// light document one stable at a time, the mapped file's pages given back as they are read.
// Ok is false when the light document refuses the text.
QList<QByteArray> LightStableDigests(const QString& FileName, bool& Ok)
{
    Ok = false;
    TMappedFile file;
    if (!file.Open(FileName))
        return {};
    TXmlOutline outline;
    if (!ReadXmlOutline(file.Bytes(), outline, [&file](qsizetype UpTo) { file.Release(0, UpTo); })) {
        file.ReleaseAll();
        return {};
    }
    file.ReleaseAll();
    QList<QByteArray> stables;
    TXmlLiteDocument part;
    constexpr qsizetype giveBackPiece = qsizetype(1) << 20;
    qsizetype givenBack = 0;
    for (size_t i = 0; i < outline.Children.size(); ++i) {
        if (outline.Children[i].Tag != QLatin1String("Stable"))
            continue;
        if (!part.setContent(outline, i))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        AddXmlContent(hash, part.documentElement());
        stables << hash.result();
        if (outline.Children[i].To - givenBack >= giveBackPiece) {
            file.Release(givenBack, outline.Children[i].To);
            givenBack = outline.Children[i].To;
        }
    }
    file.ReleaseAll();
    std::sort(stables.begin(), stables.end());
    Ok = true;
    return stables;
}

// The digests of a text the light document refuses, read as a stream, each of the stable's
// canonical text in UTF-16: "<" and the name, " name=value" for each attribute, ">", its
// children (an element so again, character data that is not only white space trimmed), "</>".
// Ok is false for a file that cannot be read as XML.
QList<QByteArray> StreamStableDigests(const QString& FileName, bool& Ok)
{
    Ok = false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QList<QByteArray> stables;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int depth = 0;
    int stableDepth = -1;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (stableDepth < 0 && depth == 2 && reader.name() == QLatin1String("Stable")) {
                stableDepth = depth;
                hash.reset();
            }
            if (stableDepth > 0) {
                AddUtf16(hash, u"<");
                AddUtf16(hash, reader.name());
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    AddUtf16(hash, u" ");
                    AddUtf16(hash, a.name());
                    AddUtf16(hash, u"=");
                    AddUtf16(hash, a.value());
                }
                AddUtf16(hash, u">");
            }
            break;
        case QXmlStreamReader::EndElement:
            if (stableDepth > 0)
                AddUtf16(hash, u"</>");
            if (depth == stableDepth) {
                stables << hash.result();
                stableDepth = -1;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (stableDepth > 0 && !reader.isWhitespace())
                AddUtf16(hash, reader.text().trimmed());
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

// The blocks in which the start compares the two copies: neither is ever held whole (at a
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

// Whether the autosave copy holds other stables than the register file. Both are read by the
// light document, or both as streams when it refuses either.
bool AutosaveDiffers(const QString& Autosave, const QString& Register)
{
    if (!QFileInfo::exists(Register))
        return true;
    if (SameFileBytes(Autosave, Register))
        return false;
    bool autosaveOk = false, registerOk = false;
    QList<QByteArray> autosave;
    QList<QByteArray> registered;
    {
        // The register's beside the copy's: the start waits for them.
        std::jthread other([&Register, &registered, &registerOk] { registered = LightStableDigests(Register, registerOk); });
        autosave = LightStableDigests(Autosave, autosaveOk);
    }
    if (!autosaveOk || !registerOk) {
        autosave = StreamStableDigests(Autosave, autosaveOk);
        if (!autosaveOk)
            return true;
        registered = StreamStableDigests(Register, registerOk);
    }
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

QString KeptAutosaveCopyRecordFileName()
{
    return TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData_Autosave.unanswered");
}

QString KeptAutosaveCopyNameFromRecord(const QByteArray& Bytes)
{
    // A record is one short line; anything longer is no record of ours.
    if (Bytes.size() > 256)
        return QString();
    static const QRegularExpression form(
        QStringLiteral("^UserData_Autosave_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}(_[0-9]{1,9})?\\.xml$"));
    const QString name = QString::fromUtf8(Bytes).trimmed();
    return form.match(name).hasMatch() ? name : QString();
}

QString UnansweredAutosaveCopy()
{
    QFile record(KeptAutosaveCopyRecordFileName());
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    const QString name = KeptAutosaveCopyNameFromRecord(record.read(257));
    const QString copy = TPreferences::AutomaticBackupFolder() + name;
    return !name.isEmpty() && QFileInfo(copy).isFile() ? copy : QString();
}

void KeptAutosaveCopyAnswered()
{
    LastKeptAutosaveCopy().clear();
    QFile::remove(KeptAutosaveCopyRecordFileName());
}

QString KeepNewerAutosaveCopy()
{
    // A copy kept at an earlier start and not yet answered for is told at this one.
    const QString unanswered = UnansweredAutosaveCopy();
    LastKeptAutosaveCopy() = unanswered;
    if (unanswered.isEmpty())
        QFile::remove(KeptAutosaveCopyRecordFileName()); // its copy is gone
    const QFileInfo autosave(BootAutosaveFileName());
    const QFileInfo registerFile(BootUserDataFileName());
    if (!autosave.isFile() || autosave.size() == 0)
        return QString();
    if (registerFile.exists() && autosave.lastModified() <= registerFile.lastModified())
        return QString();
    if (!AutosaveDiffers(autosave.absoluteFilePath(), registerFile.absoluteFilePath()))
        return QString();
    // That start ended before it replaced UserData.$$$: the copy it kept is this one.
    if (!unanswered.isEmpty() && SameFileBytes(unanswered, autosave.absoluteFilePath()))
        return unanswered;
    const QDateTime saved = autosave.lastModified();
    const QString folder = TPreferences::AutomaticBackupFolder();
    QDir().mkpath(folder);
    QString name = folder + QStringLiteral("UserData_Autosave_") + saved.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    QString copy = name + QStringLiteral(".xml");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = name + QStringLiteral("_%1.xml").arg(n);
    QString error;
    if (SaveFileCopy(autosave.absoluteFilePath(), copy, &error)) {
        // Its own time, so that it sorts among the backups where it belongs.
        QFile kept(copy);
        if (kept.open(QIODevice::ReadWrite))
            kept.setFileTime(saved, QFileDevice::FileModificationTime);
        ProgramLog(QStringLiteral("UserData.$$$ newer than UserData.xml kept as ") + copy);
        LastKeptAutosaveCopy() = copy;
        // On disk before UserData.$$$ is replaced: every start asks until the user answers.
        if (SaveFileAtomically(KeptAutosaveCopyRecordFileName(), QFileInfo(copy).fileName().toUtf8(), &error))
            return copy;
        // This start still asks; the message names the copy in case it ends first.
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("NewerAutosaveKeptTxt")) + u':' + KCRLF
                                   + QDir::toNativeSeparators(copy) + KCRLF + KCRLF
                                   + CouldNotSaveMessage(KeptAutosaveCopyRecordFileName(), error));
        return copy;
    }
    // UserData.$$$ is about to be replaced: the user must know what is lost with it.
    UserNotifier().ShowMessage(CouldNotSaveMessage(copy, error));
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
