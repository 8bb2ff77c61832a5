/*
 * Watches for file saves that find no room on disk during start-up, and ends the program with a
 * message naming the folder. BeginStartRoomWatch installs SaveWithoutRoom as the save hook. A save
 * on the window thread ends the program at once, while a save on another thread only records the
 * first file name under a mutex, for EndStartIfOutOfRoom to act on later. EndStartRoomWatch makes
 * a last check, removes the hook and deactivates the watch. The shared state is a function-local
 * static that a program-state reset clears.
 */
#include "StartRoomWatch.h"

#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <mutex>

namespace {

struct TRoomWatch {
    // True between Begin and End; EndStartIfOutOfRoom acts on a pending name only while it is set.
    bool Active = false;
    // Makes the ending happen once; later calls return without a second message.
    bool Ended = false;
    // The first save without room on another thread, not told yet.
    QString Pending;
    std::mutex PendingLock;
};

TRoomWatch& Watch()
{
    static TRoomWatch watch;
    static const bool registered = RegisterProgramStateReset([] {
        // Takes the lock so that a reset does not race a background save writing Pending.
        const std::lock_guard<std::mutex> hold(watch.PendingLock);
        watch.Active = false;
        watch.Ended = false;
        watch.Pending.clear();
    });
    (void)registered;
    return watch;
}

bool OnWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object, every caller counts as the window thread.
    return !app || QThread::currentThread() == app->thread();
}

void EndForLackOfRoom(const QString& FileName)
{
    TRoomWatch& watch = Watch();
    if (watch.Ended)
        return;
    watch.Ended = true;
    UserNotifier().ShowMessage(DiskFullMessage(DiskFullFolderOf(FileName)));
    // Ends with exit code 1 after the message has been shown.
    EndProgram(1);
}

void SaveWithoutRoom(const QString& FileName)
{
    TRoomWatch& watch = Watch();
    if (!OnWindowThread()) {
        const std::lock_guard<std::mutex> hold(watch.PendingLock);
        // Only the first file name is kept; later ones are dropped.
        if (watch.Pending.isEmpty())
            watch.Pending = FileName;
        return;
    }
    EndForLackOfRoom(FileName);
}

// The text of Key when the translations hold it, else Builtin.
QString TranslatedOr(const QString& Key, const QString& Builtin)
{
    const QString text = TranslateText(Key);
    // An empty result, or one equal to the key, counts as untranslated.
    return text.isEmpty() || text == Key ? Builtin : text;
}

}  // namespace

QString DiskFullMessage(const QString& Folder)
{
    // Told before the translations are read too (the lock of the data root): the program
    // carries it in Norwegian and English.
    const bool norwegian = StartCountry() == 47;
    const QString head = TranslatedOr(
        QStringLiteral("DiskFullTxt"), norwegian ? QStringLiteral("Lynvale kan ikke starte: disken som har denne mappen, er full")
                                                 : QStringLiteral("Lynvale cannot start: the disk that holds this folder is full"));
    const QString whatToDo = TranslatedOr(
        QStringLiteral("MakeRoomAndStartAgainTxt"),
        norwegian ? QStringLiteral("Dataene dine er slik du forlot dem. Lag plass på disken (slett eller flytt filer du ikke "
                                   "trenger), og start Lynvale på nytt.")
                  : QStringLiteral("Your data is as you left it. Make room on this disk (delete or move files you do not "
                                   "need), then start Lynvale again."));
    // The heading, a colon, CR LF, the folder in native separators, a blank line, and then what to
    // do.
    return head + u':' + KCRLF + QDir::toNativeSeparators(Folder) + KCRLF + KCRLF + whatToDo;
}

QString DiskFullFolderOf(const QString& FileName)
{
    const QString root = QDir::cleanPath(TPreferences::Lynvale3RootFolder());
    const QString file = QDir::cleanPath(QFileInfo(FileName).absoluteFilePath());
    // The appended slash keeps a sibling such as root2 from matching. A file inside the data root
    // reports the root itself, for example root/a/b.xml gives root, while a file elsewhere reports
    // its own folder.
    if (file == root || file.startsWith(root + u'/'))
        return root;
    return QFileInfo(file).absolutePath();
}

void BeginStartRoomWatch()
{
    TRoomWatch& watch = Watch();
    {
        const std::lock_guard<std::mutex> hold(watch.PendingLock);
        // Pending is cleared and the flags are reset before the hook is installed, so no save
        // reaches a half-set watch.
        watch.Pending.clear();
    }
    watch.Active = true;
    watch.Ended = false;
    SetSaveNoRoomHook(SaveWithoutRoom);
}

bool EndStartIfOutOfRoom()
{
    TRoomWatch& watch = Watch();
    QString pending;
    {
        const std::lock_guard<std::mutex> hold(watch.PendingLock);
        pending = watch.Pending;
    }
    if (watch.Active && !pending.isEmpty())
        EndForLackOfRoom(pending);
    // True once the program has been ended for lack of room, whether now or earlier.
    return watch.Ended;
}

void EndStartRoomWatch()
{
    // A last check before the hook is removed, so a save recorded from another thread is not lost.
    EndStartIfOutOfRoom();
    SetSaveNoRoomHook({});
    Watch().Active = false;
}
