// Moving the data tree to another root and back: copy, check, switch, then empty the old
// root; every failure before the switch leaves the old root whole and in use.
#include "shell/prefs/DataRootChange.h"
#include "shell/startup/uSingleInstanceGuard.h"

#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMap>

#include <functional>

#include <gtest/gtest.h>

namespace {

using TTree = QMap<QString, QByteArray>;

// A data tree with a subfolder, a hidden file and files the shut-down writes.
const TTree SampleTree = {
    {QStringLiteral("Save/UserData/UserData.xml"), QByteArray("<?xml version=\"1.0\"?>\r\n<UserData/>\r\n")},
    {QStringLiteral("Save/UserData/UserPreferences.xml"), QByteArray("<prefs a=\"1\"/>")},
    {QStringLiteral("Save/UserData/UserBreeds.json"), QByteArray("{\"breeds\": []}")},
    {QStringLiteral("Save/Feeds/44/Own.rir"), QByteArray("\x00\x01\x02 feed", 9)},
    {QStringLiteral(".hidden"), QByteArray("hidden settings")},
    {QStringLiteral("Temp/log.txt"), QByteArray("log line\r\n")},
};

// Creates each file's parent folders first, so keys with subfolders such as
// "Save/Feeds/44/Own.rir" can be written into an empty root.
void WriteTree(const QString& root, const TTree& tree)
{
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        const QString file = root + it.key();
        QDir().mkpath(QFileInfo(file).path());
        WriteFileBytes(file, it.value());
    }
}

// Every file below Root with its bytes.
TTree ReadTree(const QString& root)
{
    TTree tree;
    // QDir::Hidden is needed so ".hidden" is read too; keys are paths relative to Root, which
    // makes trees from different roots comparable with ==.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        tree.insert(QDir(root).relativeFilePath(file), f.readAll());
    }
    return tree;
}

// ReadTree without the program's own logs (in Temp/) that were not there before.
TTree ReadTreeWithoutNewLogs(const QString& root, const TTree& before)
{
    TTree tree = ReadTree(root);
    // Drops Temp/ files that are new since Before, while a Temp/ file already in Before is still
    // compared byte for byte.
    tree.removeIf([&before](const auto& entry) {
        return entry.key().startsWith(QStringLiteral("Temp/")) && !before.contains(entry.key());
    });
    return tree;
}

bool FolderEmptyOrGone(const QString& folder)
{
    // Hidden and System entries count as content, so a folder holding only ".hidden" is not empty.
    return !QFileInfo::exists(folder)
           || QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Answers every dialog from the fields below and records each call's name in Asked, with the texts
// it was shown, so tests can check both the order of questions and what they said.
class TScriptedAsker : public IRootChangeAsker {
public:
    TRootChoice ChooseRoot(const QString&, const QString&, const QString& Text, const QStringList& Choices) override
    {
        Asked << QStringLiteral("ChooseRoot");
        ChoiceTexts = Choices;
        ChooseText = Text;
        return Choice;
    }
    QString PickFolder(const QString& StartFolder) override
    {
        Asked << QStringLiteral("PickFolder");
        PickerStart = StartFolder;
        return Folder;
    }
    bool Confirm(const QString&, const QString&, const QString& Text) override
    {
        Asked << QStringLiteral("Confirm");
        ConfirmText = Text;
        return Yes;
    }
    bool KeepBackup(const QString&, const QString&, const QString& KeepText, const QString&) override
    {
        Asked << QStringLiteral("KeepBackup");
        KeepTexts << KeepText;
        return Keep;
    }

    // By default the asker picks another folder, confirms and keeps the backup; a test changes
    // only the answer it needs.
    TRootChoice Choice = TRootChoice::OtherFolder;
    QString Folder;
    bool Yes = true;
    bool Keep = true;
    QStringList Asked, ChoiceTexts, KeepTexts;
    QString ChooseText, ConfirmText, PickerStart;
};

// Yields the root named by the override file only while that file is active, and an empty string
// otherwise, so tests can compare it with QString().
QString OverrideRead()
{
    bool active = false;
    QString root;
    ReadRootFolder(active, root);
    return active ? root : QString();
}

}

// Each test gets its own temp data root; Default is the preferences' default root inside it, Pick
// a folder to pick, and NewRoot the root a move into Pick makes.
class DataRootChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.IsValid());
        MainWindow.AutosaveEnabled = false;  // off before: on after every way out
        Default = TPreferences::Lynvale3DefaultRootFolder();
        Pick = Data.Path() + QStringLiteral("/Picked");
        ASSERT_TRUE(QDir().mkpath(Pick));
        NewRoot = Pick + QStringLiteral("/Lynvale3Root/");
    }
    void TearDown() override
    {
        // Every ChangeRootFolder call must bracket its work with AutosaveOff and AutosaveOn,
        // whatever way it ends.
        EXPECT_TRUE(MainWindow.AutosaveEnabled);
        EXPECT_EQ(MainWindow.Calls.first(), QStringLiteral("AutosaveOff"));
        EXPECT_EQ(MainWindow.Calls.last(), QStringLiteral("AutosaveOn"));
    }

    // Makes Root the root in use through the override file, holding the sample tree.
    void StartAtOverrideRoot(const QString& root)
    {
        WriteTree(root, SampleTree);
        ASSERT_TRUE(WriteRootOverrideFile(root));
        // Reads back the file just written, so the preferences switch to Root before the test
        // starts.
        LoadRootOverride();
        ASSERT_EQ(TPreferences::Lynvale3RootFolder(), root);
    }

    // Every file the shut-down writes lies below the root in use.
    void ExpectShutDownFilesBelow(const QString& root)
    {
        // The folders are checked after the switch, so each must now be derived from the new root,
        // and the three user files must exist there.
        for (const QString& folder : {TPreferences::UserDataFolder(), TPreferences::LynvaleSaveFolder(),
                                      TPreferences::TempFolder(), TPreferences::AutomaticBackupFolder()})
            EXPECT_TRUE(folder.startsWith(root)) << folder.toStdString();
        for (const QString& name : {QStringLiteral("UserData.xml"), QStringLiteral("UserPreferences.xml"),
                                    QStringLiteral("UserBreeds.json")})
            EXPECT_TRUE(QFile::exists(TPreferences::UserDataFolder() + name)) << name.toStdString();
    }

public:
    TTempDataRoot Data;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices MainWindow;
    TScriptedAsker Asker;
    QString Default, Pick, NewRoot;
};

TEST_F(DataRootChangeTest, FromTheDefaultRootToAPickedFolder)
{
    WriteTree(Default, SampleTree);
    Asker.Folder = Pick;
    EXPECT_TRUE(ChangeRootFolder(Asker));

    EXPECT_EQ(Asker.Asked, QStringList({"ChooseRoot", "PickFolder", "Confirm", "KeepBackup"}));
    // Starting from the default root, the picker opens in the home folder.
    EXPECT_EQ(Asker.PickerStart, QDir::homePath());
    // The confirmation names the derived root, Pick plus "/Lynvale3Root/", not the picked folder
    // itself.
    EXPECT_TRUE(Asker.ConfirmText.startsWith(NewRoot));
    EXPECT_EQ(TPreferences::Lynvale3RootFolder(), NewRoot);
    EXPECT_EQ(OverrideRead(), NewRoot);
    EXPECT_EQ(ReadTree(NewRoot), SampleTree);
    // The old root is emptied after the switch; the folder itself may stay.
    EXPECT_TRUE(FolderEmptyOrGone(Default));
    ExpectShutDownFilesBelow(NewRoot);

    // The backup beside the old root, its date free of path separators, kept on request.
    const QStringList backups = QDir(Data.Documents()).entryList({QStringLiteral("Lynvale3_BackupUser*")}, QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    // The date in the backup name must carry no '/', or the name would become nested folders.
    EXPECT_FALSE(backups.first().contains(u'/'));
    EXPECT_EQ(ReadTree(Data.Documents() + u'/' + backups.first() + u'/'), SampleTree);
    EXPECT_TRUE(Notifier.Messages.last().startsWith(QStringLiteral("Backup ")));
}

TEST_F(DataRootChangeTest, FromAnOverrideRootBackToTheDefault)
{
    // A root outside the documents folder, made the root in use through the override file.
    const QString other = Data.Path() + QStringLiteral("/Elsewhere/Lynvale3Root/");
    StartAtOverrideRoot(other);
    Asker.Choice = TRootChoice::DefaultRoot;
    EXPECT_TRUE(ChangeRootFolder(Asker));

    EXPECT_EQ(TPreferences::Lynvale3RootFolder(), Default);
    EXPECT_FALSE(RootOverrideActive());
    // Going back to the default removes the override file itself, not only its active flag.
    EXPECT_FALSE(QFileInfo::exists(RootConfigFileName()));
    EXPECT_EQ(OverrideRead(), QString());
    EXPECT_EQ(ReadTree(Default), SampleTree);
    // Unlike the default root in the test above, an override root is removed completely.
    EXPECT_FALSE(QFileInfo::exists(other));
    ExpectShutDownFilesBelow(Default);
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("Lynvale will use default rootfolder:\r\n") + Default);
}

// Default to default copies nothing and returns false, yet still clears a stale override file and
// tells the user which root is in use.
TEST_F(DataRootChangeTest, DefaultToDefaultMovesNothingAndDropsAStaleOverrideFile)
{
    WriteTree(Default, SampleTree);
    // An override file that names a relative path is not active but still lies there.
    QDir().mkpath(RootConfigFolder());
    // A relative root folder is not taken as active, which is why this file is stale.
    WriteFileBytes(RootConfigFileName(), "<LynvaleOverrides><RootFolder>rel</RootFolder></LynvaleOverrides>");
    Asker.Choice = TRootChoice::DefaultRoot;
    EXPECT_FALSE(ChangeRootFolder(Asker));
    EXPECT_EQ(TPreferences::Lynvale3RootFolder(), Default);
    EXPECT_FALSE(QFileInfo::exists(RootConfigFileName()));
    EXPECT_EQ(ReadTree(Default), SampleTree);
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("Lynvale will use default rootfolder:\r\n") + Default);
}

// Every way out that must change nothing: the root in use, its files, no override file,
// nothing left in the target, no backup left behind.
TEST_F(DataRootChangeTest, RefusalsCancelsAndFailuresChangeNothing)
{
    // Arrange runs after the fixture has been reset for the case and sets up only what makes that
    // case fail.
    struct TCase {
        const char* Name;
        std::function<void(DataRootChangeTest&)> Arrange;
    };
    const TCase cases[] = {
        {"cancel", [](DataRootChangeTest& t) { t.Asker.Choice = TRootChoice::Cancel; }},
        {"picker cancelled", [](DataRootChangeTest& t) { t.Asker.Folder.clear(); }},
        {"answered No", [](DataRootChangeTest& t) { t.Asker.Yes = false; }},
        {"new root exists (same folder twice)", [](DataRootChangeTest& t) {
             QDir().mkpath(t.NewRoot);
             WriteFileBytes(t.NewRoot + "keep.txt", "earlier move");
         }},
        {"new root inside the root", [](DataRootChangeTest& t) {
             // A target below the root it would be copied from.
             t.Asker.Folder = t.Default + QStringLiteral("Save");
         }},
        {"a copy fails part-way", [](DataRootChangeTest&) {
             // Only UserPreferences.xml fails to copy, so other files may already lie in NewRoot;
             // the case expects them removed again.
             SetRootFileCopier([](const QString& from, const QString& to) {
                 return !from.endsWith(QStringLiteral("UserPreferences.xml")) && QFile::copy(from, to);
             });
         }},
        {"override file cannot be written", [](DataRootChangeTest&) {
             // A folder with the file's name makes the override file impossible to write, so this
             // failure comes after the copy has been made.
             QDir().mkpath(RootConfigFileName());  // a folder in place of the file
         }},
    };
    // Each case starts over: the whole temp tree is removed and remade, the override flag and
    // copier cleared and the asker replaced, so no case sees another's leftovers.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(Data.Path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Data.Documents()) && QDir().mkpath(Data.PublicDocuments()) && QDir().mkpath(Pick));
        SetRootOverrideActive(false);
        SetRootFileCopier({});
        Asker = TScriptedAsker();
        Asker.Folder = Pick;
        WriteTree(Default, SampleTree);
        c.Arrange(*this);
        // The target is snapshotted after Arrange, so a case that pre-creates it is checked
        // against its own contents.
        const bool targetExisted = QFileInfo::exists(NewRoot);
        const TTree targetBefore = targetExisted ? ReadTree(NewRoot) : TTree();
        MainWindow.AutosaveEnabled = false;

        EXPECT_FALSE(ChangeRootFolder(Asker));
        EXPECT_TRUE(MainWindow.AutosaveEnabled);
        EXPECT_EQ(TPreferences::Lynvale3RootFolder(), Default);
        EXPECT_FALSE(RootOverrideActive());
        EXPECT_EQ(OverrideRead(), QString());
        // The attempt may write its own logs into Temp/; apart from those, the old root must hold
        // exactly the sample tree.
        EXPECT_EQ(ReadTreeWithoutNewLogs(Default, SampleTree), SampleTree);
        if (targetExisted)
            EXPECT_EQ(ReadTree(NewRoot), targetBefore);
        else
            EXPECT_FALSE(QFileInfo::exists(NewRoot));
        // A backup made before the failure must not be left behind.
        EXPECT_TRUE(QDir(Data.Documents()).entryList({QStringLiteral("Lynvale3_Backup*")}, QDir::Dirs).isEmpty());
        // Every way out tells the user something.
        EXPECT_FALSE(Notifier.Messages.isEmpty());
    }
}

// The default root already holds ".hidden", which the sample tree also has, so copying there meets
// a file to replace.
TEST_F(DataRootChangeTest, ADeclinedReplaceFailsTheCheckAndKeepsTheOldRoot)
{
    const QString other = Data.Path() + QStringLiteral("/Elsewhere/Lynvale3Root/");
    StartAtOverrideRoot(other);
    WriteFileBytes(Default + QStringLiteral(".hidden"), "the default root's own file");
    Notifier.Answers << TDialogAnswer::No;  // keep the file that is there
    Asker.Choice = TRootChoice::DefaultRoot;
    EXPECT_FALSE(ChangeRootFolder(Asker));

    // Declining the replace fails the check after copying, so the override root stays in use with
    // its files.
    EXPECT_EQ(TPreferences::Lynvale3RootFolder(), other);
    EXPECT_EQ(OverrideRead(), other);
    EXPECT_EQ(ReadTree(other), SampleTree);
    // What was copied into the default root is gone again; its own file stays.
    EXPECT_EQ(ReadTree(Default), TTree({{QStringLiteral(".hidden"), QByteArray("the default root's own file")}}));
}

TEST_F(DataRootChangeTest, DeletingTheBackupAfterTheMove)
{
    WriteTree(Default, SampleTree);
    Asker.Folder = Pick;
    Asker.Keep = false;
    EXPECT_TRUE(ChangeRootFolder(Asker));
    EXPECT_EQ(ReadTree(NewRoot), SampleTree);
    EXPECT_TRUE(QDir(Data.Documents()).entryList({QStringLiteral("Lynvale3_Backup*")}, QDir::Dirs).isEmpty());
}

// Exactly one separator comes before "Lynvale3Root/", whether or not the folder ends in '/', the
// filesystem root included.
TEST(DataRootNamesTest, NewRootAndBackupFolderNames)
{
    EXPECT_EQ(NewRootForFolder(QStringLiteral("/data")), QStringLiteral("/data/Lynvale3Root/"));
    EXPECT_EQ(NewRootForFolder(QStringLiteral("/data/")), QStringLiteral("/data/Lynvale3Root/"));
    EXPECT_EQ(NewRootForFolder(QStringLiteral("/")), QStringLiteral("/Lynvale3Root/"));

    TTempDataRoot data;
    const QString root = data.Path() + QStringLiteral("/Lynvale3/");
    // The backup lies beside the root, in its parent folder, with the date's slashes turned into
    // dashes.
    const QString first = RootBackupFolder(root, QStringLiteral("13/12/2026"));
    EXPECT_EQ(first, data.Path() + QStringLiteral("/Lynvale3_BackupUser0_13-12-2026/"));
    ASSERT_TRUE(QDir().mkpath(first));
    // When that name is taken, "_2" is appended rather than reusing the folder.
    EXPECT_EQ(RootBackupFolder(root, QStringLiteral("13/12/2026")),
              data.Path() + QStringLiteral("/Lynvale3_BackupUser0_13-12-2026_2/"));
}

TEST(RootOverrideFileTest, FourLinesThatReadBack)
{
    TTempDataRoot data;
    // A path with a non-ASCII letter and XML special characters tests the escaping and the
    // read-back.
    const QString root = data.Path() + QStringLiteral("/Fjøs & <hest>/Lynvale3Root/");
    ASSERT_TRUE(WriteRootOverrideFile(root));
    const QByteArray bytes = ReadFileBytes(RootConfigFileName());
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting on '\n' gives five parts because the last line also ends with a newline, leaving
    // an empty fifth part; each line ends in "\r\n".
    ASSERT_EQ(lines.size(), 5);  // four lines, each ended
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r");
    EXPECT_EQ(lines[1], "<LynvaleOverrides>\r");
    EXPECT_TRUE(lines[2].startsWith("<RootFolder>") && lines[2].contains("&amp;") && lines[2].contains("&lt;hest&gt;"));
    EXPECT_EQ(lines[3], "</LynvaleOverrides>\r");
    EXPECT_EQ(OverrideRead(), root);

}

TEST_F(DataRootChangeTest, TheRunningProgramsLockFollowsTheRootAndIsNotCopied)
{
    WriteTree(Default, SampleTree);
    TSingleInstanceGuard guard;
    ASSERT_TRUE(guard.Acquire());
    // Registering the guard makes the change move the running program's lock along with the root.
    SetProgramInstanceGuard(&guard);
    Asker.Folder = Pick;
    EXPECT_TRUE(ChangeRootFolder(Asker));
    SetProgramInstanceGuard(nullptr);

    // The lock now lies in the new root under its base name.
    EXPECT_EQ(guard.FileName(), NewRoot + TSingleInstanceGuard::LockBaseName());
    // The tree moved as it was; the only lock is the one taken in the new root.
    TTree moved = ReadTree(NewRoot);
    // remove returns the number of entries taken out, so 1 means exactly one lock in the new tree,
    // and the rest equals the sample tree.
    EXPECT_EQ(moved.remove(TSingleInstanceGuard::LockBaseName()), 1);
    EXPECT_EQ(moved, SampleTree);
    EXPECT_TRUE(FolderEmptyOrGone(Default));
    TSingleInstanceGuard second;
    // The first guard still holds the new root's lock, but the default root has none left, so a
    // second guard can take it.
    EXPECT_FALSE(second.MoveTo(NewRoot));
    EXPECT_TRUE(second.MoveTo(Default));
}
