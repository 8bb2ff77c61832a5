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

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

QString BootUserDataFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }
QString BootAutosaveFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$"); }

// The Stable elements of a register, each as one text of its element names, attributes and
// trimmed texts, sorted: two files of the same stables give the same list whatever their
// layout. Ok is false for a file that cannot be read as XML.
QStringList CanonicalStables(const QString& FileName, bool& Ok)
{
    Ok = false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QStringList stables;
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
                stables << current;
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

// Whether the autosave copy holds other stables than the register file.
bool AutosaveDiffers(const QString& Autosave, const QString& Register)
{
    if (!QFileInfo::exists(Register))
        return true;
    QFile a(Autosave), r(Register);
    if (a.size() == r.size() && a.open(QIODevice::ReadOnly) && r.open(QIODevice::ReadOnly) && a.readAll() == r.readAll())
        return false;
    bool autosaveOk = false, registerOk = false;
    const QStringList autosave = CanonicalStables(Autosave, autosaveOk);
    const QStringList registered = CanonicalStables(Register, registerOk);
    return !autosaveOk || !registerOk || autosave != registered;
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
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
    } else {
        const QByteArray bytes = source.readAll();
        if (source.error() != QFileDevice::NoError)
            error = source.errorString();
        else if (SaveFileAtomically(copy, bytes, &error)) {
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
    call(Hooks.UpdateIcons);
    call(Hooks.ShowTree);
    ServerLog(QStringLiteral("BootTvAllFromStablesXMLFile done"));
    return moved;
}
