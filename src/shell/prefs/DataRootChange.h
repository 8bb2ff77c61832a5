#pragma once
// Moving the user's whole data tree to another data root, or back to the default root,
// while the program runs. The data are copied, checked and only then switched to: the
// override file is written (or, back to the default root, deleted) and the root in use
// changed, and only after that is the old root emptied. Any failure before the switch
// removes what was copied into the target and leaves the old root untouched and in use.

#include <QString>
#include <QStringList>

#include <functional>

enum class TRootChoice { DefaultRoot, OtherFolder, Cancel };

// The questions of the change; the preferences dialog answers them with dialogs, tests
// from a script.
class IRootChangeAsker {
public:
    virtual ~IRootChangeAsker() = default;
    // A choice among three (Choices in the order of TRootChoice).
    virtual TRootChoice ChooseRoot(const QString& Caption, const QString& Title, const QString& Text,
                                   const QStringList& Choices) = 0;
    // A folder picked by the user, starting at StartFolder; empty when cancelled.
    virtual QString PickFolder(const QString& StartFolder) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const QString& Caption, const QString& Instruction, const QString& Text) = 0;
    // Keep (true) or delete (false) the backup of the old root.
    virtual bool KeepBackup(const QString& Caption, const QString& Title, const QString& KeepText,
                            const QString& DeleteText) = 0;
};

// The change; autosave is off while it runs and on again after every way out. True when
// the root in use changed.
bool ChangeRootFolder(IRootChangeAsker& Asker);

// The new root for a picked folder: Folder + "/" (when missing) + "Lynvale3Root/".
QString NewRootForFolder(const QString& Folder);
// The backup folder of Root: its path with "_BackupUser" + user ID + "_" + Date inserted
// before the final "/", the date's separators replaced by "-"; "_2", "_3" … appended when
// a folder of that name exists.
QString RootBackupFolder(const QString& Root, const QString& Date);

// Test seam: copies one file (From to To) in place of QFile::copy; an empty function
// restores QFile::copy.
using TRootFileCopier = std::function<bool(const QString& From, const QString& To)>;
void SetRootFileCopier(TRootFileCopier Copier);
