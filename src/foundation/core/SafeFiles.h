#pragma once
// The one way a whole file is written, and the one way a name from outside becomes part
// of a file or folder name.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// Writes Bytes as the whole content of FileName. The new content goes to a temporary file
// beside it (one without a name where the file system allows, else one named FileName +
// SaveTemporaryInfix() + six letters or digits); every write and the final flush are
// checked and the data is synced to disk before the temporary file replaces the old one,
// which keeps its permissions; a link is written through to its target. On any failure the old file stays byte for byte, no
// temporary file is left, false is returned and *Error (when given) says why.
bool SaveFileAtomically(const QString& FileName, const QByteArray& Bytes, QString* Error = nullptr);

// The streaming form: Writer writes the content into the device and returns false to
// abandon the save (the old file stays).
bool SaveFileAtomically(const QString& FileName, const std::function<bool(QIODevice&)>& Writer,
                        QString* Error = nullptr);

// The streaming form for a writer that may raise: an exception Writer raises ends the
// save (the old file stays) and is raised again once the file is let go. Error gets the
// reason a save failed.
bool SaveFileThroughWriter(const QString& FileName, const std::function<bool(QIODevice&)>& Writer, QString* Error);

// A copy of the file Source saved as FileName through the save routine, read a block at a
// time (never held whole). A source that cannot be read leaves FileName as it was; Error
// gets the reason.
bool SaveFileCopy(const QString& Source, const QString& FileName, QString* Error = nullptr);

// As SaveFileAtomically, raising ELynvaleException ("Could not save file:" CR LF name
// CR LF reason) on failure.
void SaveFileAtomicallyOrRaise(const QString& FileName, const QByteArray& Bytes);

// A save that fails because its file system has no room left (no free block or file
// entry, or the user's quota used up) is told to the hook with the file's name, once the
// old file is kept and before the save returns false; on the thread of the save. None by
// default.
using TSaveNoRoomHook = std::function<void(const QString& FileName)>;
void SetSaveNoRoomHook(TSaveNoRoomHook Hook);

// Whether the file system holding Path (or the nearest folder above it, for a name not
// made yet) has no free block or no free file entry left for an ordinary user.
bool FileSystemHasNoRoom(const QString& Path);

// ".lnvsave~": what the save routine's temporary file names hold before their six letters.
QString SaveTemporaryInfix();

// Removes the save routine's temporary files that a crash left in Folder and its
// subfolders: regular files of that name pattern only, never a link nor anything found
// through one. Returns how many; Removed (when given) gets their paths.
int RemoveStraySaveTemporaries(const QString& Folder, QStringList* Removed = nullptr);

// A folder filled file by file (a local backup) is made under IncompleteFolderName and
// given its own name by CompleteFolder once whole, so that a folder of that name never
// holds part of its content; a kill in between leaves only the incomplete name, which
// RemoveIncompleteFolders takes away.
// The incomplete name beside Folder: "." + its name + IncompleteFolderSuffix() (no "/").
QString IncompleteFolderName(const QString& Folder);
// ".lnvpartial~"
QString IncompleteFolderSuffix();
// Renames the incomplete folder to Folder, which must not exist (false with EEXIST's
// reason otherwise), and syncs the rename to disk. False with the reason in Error.
bool CompleteFolder(const QString& Incomplete, const QString& Folder, QString* Error = nullptr);
// Removes the incomplete folders directly in Parent with all they hold (a link of such a
// name goes itself, never what it points to). Returns how many; Removed gets their paths.
int RemoveIncompleteFolders(const QString& Parent, QStringList* Removed = nullptr);

// A name from outside (a horse, stable, feed or list name, a translated word) as one file
// or folder name part: the characters < > " / \ | ? * : and control characters become
// "_", surrounding blanks go; an empty name or one of dots only becomes "_". When
// anything had to change, "~" and eight hexadecimal digits of the name's hash follow, so
// that two different names never share a file ("a/b" and "a_b" stay apart). A name that
// needs no change is kept as it stands.
QString SafeFileNamePart(const QString& Name);
