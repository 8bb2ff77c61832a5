#include "shell/startup/uStartupSequence.h"

#include "foundation/settings/DeploymentSettings.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/common/FeedConst.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "common/FullFileSystem.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingShellServices.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/core/ShellServices.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "register/breeds/uBreeds.h"
#include "foundation/settings/uLogs.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/text/LineEnds.h"
#include "foundation/server/uServerCall.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QDir>
#include <QDomDocument>
#include <QMap>
#include <QFile>
#include <QFileInfo>

namespace {

QString SampleResource(const QString& name)
{
    // Path of the server's own sample document, the reference the offline copies are compared with
    // byte for byte.
    return TDevServerProcess::DataFolder() + QStringLiteral("/resources/general/") + name;
}

// The texts of today's server log, without their time stamps.
QStringList ServerLogTexts()
{
    // A log file that cannot be opened yields an empty list, so order checks then fail instead of
    // erroring.
    QFile file(ServerLogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    // Lines are split on CRLF. Only lines of at least 21 characters whose fifth character is a
    // dash count as entries. The text after the first 21 characters is trimmed, so an entry can be
    // the empty string that InOrder expects first.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
        if (line.size() >= 21 && line[4] == u'-')
            texts << line.mid(21).trimmed();
    return texts;
}

// True when Wanted appear in Texts in this order (other texts between them allowed).
bool InOrder(const QStringList& Texts, const QStringList& Wanted)
{
    // Each search resumes one past the previous match, so a repeated wanted text needs a repeated
    // line. For example, Texts {a, b, a} with Wanted {a, a} matches at 0 then 2 and is true;
    // Wanted {b, b} finds 1 and then no further b, so it is false.
    int at = 0;
    for (const QString& w : Wanted) {
        at = Texts.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

// Fixture for the startup tests. The members give every test its own temporary root, recorders for
// messages, shell calls and desktop calls, the sequence under test and the exit codes the program
// would have ended with.
class StartupSequenceTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        // When the base SetUp failed, the remaining setup is skipped rather than run against a
        // server that is not there.
        if (HasFatalFailure())
            return;
        // The hook records the code instead of ending the program, so a start that stops can still
        // be inspected. TearDown removes it.
        SetProgramEndHook([this](int code) { EndCodes << code; });
        // A fixed locale keeps the start country independent of the machine; StartupCountryOf also
        // weighs the account written below.
        Sequence.LocaleId = [] { return 2057; };
        // A sample account of the stand-in, so the brand list and edit rights are answered.
        WriteFileBytes(UserAccountFileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>"
                                              "<UserID>1002</UserID><Country>44</Country></UserAccount>\n");
        // Overrides left by an earlier test would otherwise be served in place of the sample
        // resources.
        QDir(Server->StateFolder() + QStringLiteral("/resources")).removeRecursively();
    }
    void TearDown() override
    {
        QDir(Server->StateFolder() + QStringLiteral("/resources")).removeRecursively();
        SetProgramEndHook({});
        // Undoes the scale that AFailedDownloadKeepsEveryStoredCopy sets, so later tests get the
        // normal timeouts.
        SetHttpTimeScale(1.0);
        TStandInServerTest::TearDown();
    }

    // Serves Bytes in place of the sample general resource Name.
    void OverrideResource(const QString& name, const QByteArray& bytes)
    {
        const QString folder = Server->StateFolder() + QStringLiteral("/resources/general/");
        // The folder may not exist after the cleanup in SetUp, so it is created before the write.
        QDir().mkpath(folder);
        WriteFileBytes(folder + name, bytes);
    }
    // Points the program at Port of the loopback address: by default one where no server
    // listens.
    void CutConnection(quint16 Port = 9)
    {
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(Port);
        TDeploymentSettings settings = DeploymentSettings();
        settings.ProductionBaseURL = base;
        settings.DevelopmentBaseURL = base;
        settings.ResourceBaseURL = base + QStringLiteral("resources/");
        SetDeploymentSettings(settings);
    }
    // A start that has been online once, then the notifier's record cleared.
    void StartOnlineOnce()
    {
        // A separate sequence leaves the fixture's Sequence unstarted. An ASSERT here only leaves
        // this helper, so each caller checks HasFatalFailure afterwards.
        TStartupSequence first;
        first.LocaleId = Sequence.LocaleId;
        first.FormCreate();
        ASSERT_FALSE(first.Stopped());
        Notifier.Messages.clear();
    }
    // The name is appended directly, so the offline folder path carries its own trailing
    // separator.
    static QString Offline(const QString& name) { return TPreferences::OffLineFolder() + name; }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingShellServices Shell;
    TRecordingDesktop Desktop;
    TStartupSequence Sequence;
    QList<int> EndCodes;
};

TEST_F(StartupSequenceTest, OnlineFirstStartWritesEveryCopyAndBootsTheRequirements)
{
    // A first start in an empty root with the server reachable.
    const TStartupOutcome outcome = Sequence.FormCreate();

    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
    EXPECT_TRUE(EndCodes.isEmpty());
    EXPECT_TRUE(outcome.Online);
    EXPECT_FALSE(outcome.Stopped);
    EXPECT_TRUE(outcome.PrepareForOfflineVisible);
    EXPECT_FALSE(outcome.OfflineAlertVisible);
    EXPECT_FALSE(outcome.NewVersionLabelVisible); // the sample version is the program's

    // The Feeds/44 folder follows the account's country.
    for (const char* folder : {"Save/", "Save/UserData/", "OffLine/", "Temp/", "Save/Feeds/44/"})
        EXPECT_TRUE(QFileInfo(Root.DefaultRoot() + folder).isDir()) << folder;
    // The resource copies are the server's documents byte for byte (UTF-8).
    for (const char* name : {"EnumTranslations.xml", "NutrientOrganizer.xml", "FeedTypes.xml",
                             "LynvaleT3Requirements.xml", "RequirementCompliances.xml"})
        EXPECT_EQ(ReadFileBytes(Offline(name)), ReadFileBytes(SampleResource(name))) << name;
    // EnumTranslations is copied to the resources folder as well as the offline folder.
    EXPECT_EQ(ReadFileBytes(TPreferences::ResourcesFolder() + "EnumTranslations.xml"),
              ReadFileBytes(SampleResource("EnumTranslations.xml")));
    // These files are only checked for existence, not compared with a sample.
    for (const QString& file : {Offline("TranslationOrganizer.xml"), Offline("breeds.json"),
                                Offline("BrandCollection.xml"), TPreferences::ResourcesFolder() + "BrandCollection.xml",
                                TPreferences::UserDataFolder() + "UserPreferences.xml"})
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();

    // Besides the files, the start sets up the global organizers and systems; these checks confirm
    // each one exists and holds data.
    ASSERT_TRUE(GLanguageOrganizer());
    EXPECT_GT(GLanguageOrganizer()->Count(), 0);
    EXPECT_EQ(GLanguageOrganizer()->ActiveCountry(), 44);
    ASSERT_TRUE(GRequirementSystem() && GUserRequirementSetup());
    ASSERT_NE(GRequirementSystem()->ActiveRequirement(), nullptr);
    // The active requirement is the one named by the user's requirement setup.
    EXPECT_EQ(GRequirementSystem()->ActiveRequirement(),
              GRequirementSystem()->FindRequirement(GUserRequirementSetup()->RequirementType()));
    EXPECT_TRUE(RequirementSystemLoaded());
    ASSERT_TRUE(GRequirementComplianceSystem());
    EXPECT_GT(GRequirementComplianceSystem()->SystemCount(), 0);
    EXPECT_TRUE(GSexNames());
    EXPECT_GT(GStandardBreeds()->Count(), 0);
    EXPECT_TRUE(EmailAvailable());
    EXPECT_TRUE(OnlineHelpAvailable());
    EXPECT_EQ(GGuarantyFeedListName(), QStringLiteral("UK Ireland Guaranty Feeds"));

    // The log must hold these entries in this order; the failure output prints the whole log.
    EXPECT_TRUE(InOrder(ServerLogTexts(),
                        {"", "--- Lynvale start, version \"3.50-7\"", "WorkingOnline",
                         "Loaded LanguageOrganizer, active lang = 44",
                         "TLNVClasses.Create: Init Breeds, Treatments, UserFeedListCollection",
                         "Start LoadResourcesFromVarnhold", "Done LoadResourcesFromVarnhold", "InitEmailSystem",
                         "FormCreate done, start InitialiserMain2"}))
        << ServerLogTexts().join("\n").toStdString();
}

TEST_F(StartupSequenceTest, OfflineStartWorksFromTheCopiesAndSendsNothing)
{
    StartOnlineOnce();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFile::copy(FixturePath("feedstartup/OffLineFeedCollection.xml"), Offline("OffLineFeedCollection.xml")));
    // A server that drops every connection: the probe fails, and nothing else is asked.
    TScriptedHttpPeer peer;
    peer.Script({TScriptedHttpPeer::TAction::Drop});
    CutConnection(peer.Port());
    // Marks the last start as online, so this start asks the server and finds it gone.
    SetServerOnline(true);

    const TStartupOutcome outcome = Sequence.FormCreate();

    // The only message is the offline notice, and the text checked below is 13 lines long.
    ASSERT_EQ(Notifier.Messages, QStringList{OfflineStartMessage()});
    EXPECT_EQ(OfflineStartMessage().count(QStringLiteral("\r\n")), 12);
    EXPECT_FALSE(peer.Requests.isEmpty());
    // Every request that reached the peer was the probe.
    for (const QByteArray& request : peer.Requests)
        EXPECT_TRUE(request.startsWith("GET /api/ping/ ")) << request.toStdString();
    EXPECT_FALSE(outcome.Online);
    EXPECT_FALSE(outcome.Stopped);
    EXPECT_TRUE(outcome.OfflineAlertVisible);
    EXPECT_FALSE(outcome.NewFeedMixEnabled);
    EXPECT_FALSE(EmailAvailable());
    EXPECT_FALSE(OnlineHelpAvailable());
    EXPECT_FALSE(RequirementSystemLoaded());
    // Offline, the feed collection in use is the offline one copied from the fixture.
    ASSERT_TRUE(GOfflineFeedCollection());
    EXPECT_EQ(GFeedCollection(), GOfflineFeedCollection());
    EXPECT_GT(GLanguageOrganizer()->Count(), 0);
    EXPECT_NE(GRequirementSystem()->ActiveRequirement(), nullptr);
    EXPECT_GT(GRequirementComplianceSystem()->SystemCount(), 0);
    EXPECT_GT(GStandardBreeds()->Count(), 0);
}

// A start whose data root has no room left tells so in one message and ends (exit code 1)
// before anything is written: a first start (no preferences yet) or a later one, with the
// server answering or not. What is said before the first save (the offline message) stays.
TEST_F(StartupSequenceTest, AStartWithoutRoomTellsOneMessageAndEndsWritingNothing)
{
    // Every combination of a first or later start with an answering or missing server.
    const struct {
        const char* Name;
        bool FirstStart;
        bool Online;
    } cases[] = {
        {"first start, online", true, true},
        {"first start, offline", true, false},
        {"later start, online", false, true},
        {"later start, offline", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A 16 MiB file system that can be filled. Where it cannot be mounted, the test is
        // skipped.
        TFullFileSystem disk(16 * 1024 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason().toStdString();
        // Saved so the end of each round can restore the server addresses that CutConnection
        // changes.
        TDeploymentSettings server = DeploymentSettings();
        // The data root is moved onto the small disk, so the account file is written again there.
        TPreferences::SetSpecialFolderOverrides(disk.Path(), Root.PublicDocuments());
        WriteFileBytes(UserAccountFileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>"
                                              "<UserID>1002</UserID><Country>44</Country></UserAccount>\n");
        // The data root as a start with room left it, the offline feeds prepared.
        // A start asks the server only when the last one did not find it offline.
        SetServerOnline(true);
        StartOnlineOnce();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::copy(FixturePath("feedstartup/OffLineFeedCollection.xml"), Offline("OffLineFeedCollection.xml")));
        const QString preferences = TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml");
        if (c.FirstStart) {
            // Removing the preferences turns the next start into a first start.
            ASSERT_TRUE(QFile::remove(preferences));
        }
        if (!c.Online)
            CutConnection();
        // The disk is filled only after the online start, so that start could still save
        // everything.
        ASSERT_TRUE(disk.Fill());
        const QString root = disk.Path() + QStringLiteral("/Lynvale3");
        // A snapshot of every file under the root, compared with what exists after the start.
        const QMap<QString, QByteArray> before = FileBytesUnder(root);
        QStringList toldAtTheEnd;
        EndCodes.clear();
        // The messages are captured at the first end call, which is what the user saw before the
        // program ended.
        SetProgramEndHook([&](int Code) {
            if (EndCodes.isEmpty())
                toldAtTheEnd = Notifier.Messages;
            EndCodes << Code;
        });

        TStartupSequence sequence;
        sequence.LocaleId = Sequence.LocaleId;
        // The start must end through the hook and not throw.
        EXPECT_NO_THROW(sequence.FormCreate());

        EXPECT_EQ(EndCodes, QList<int>{1});
        EXPECT_TRUE(sequence.Stopped());
        // Offline, a later start tells that it is offline before its first save.
        const bool offlineTold = !c.Online && !c.FirstStart;
        ASSERT_EQ(toldAtTheEnd.size(), offlineTold ? 2 : 1) << toldAtTheEnd.join("|").toStdString();
        if (offlineTold) {
            EXPECT_EQ(toldAtTheEnd.first(), OfflineStartMessage());
        }
        const QString told = toldAtTheEnd.last();
        EXPECT_TRUE(told.contains(QStringLiteral("the disk that holds this folder is full"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\r\n") + QDir::toNativeSeparators(root) + QStringLiteral("\r\n")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("start Lynvale again"))) << told.toStdString();
        // No user file is added or changed by the start that ran out of room.
        EXPECT_EQ(UserFilesWrittenSince(before, root).join(u'\n').toStdString(), "");
        // The preferences exist afterwards only if they existed before.
        EXPECT_EQ(QFileInfo::exists(preferences), !c.FirstStart);

        // The hook, messages, addresses and folders are restored so the next case starts as this
        // one did.
        SetProgramEndHook([this](int Code) { EndCodes << Code; });
        Notifier.Messages.clear();
        SetDeploymentSettings(server);
        TPreferences::SetSpecialFolderOverrides(Root.Documents(), Root.PublicDocuments());
    }
}

// Without any translation table the one message about it is built in, in the language
// of the user's country where the program carries it (Norwegian), and says what to do.
TEST_F(StartupSequenceTest, WithoutTranslationsTheMessageSpeaksTheUsersLanguage)
{
    // An account in country 47 with no translations on disk and no server to fetch them.
    WriteFileBytes(UserAccountFileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>"
                                          "<UserID>1001</UserID><Country>47</Country></UserAccount>\n");
    CutConnection();
    Sequence.FormCreate();
    ASSERT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_EQ(Notifier.Messages[0], TranslationsMissingMessage(47));
    EXPECT_TRUE(TranslationsMissingMessage(47).contains(QStringLiteral("Start Lynvale p\u00e5 nytt")));
    EXPECT_TRUE(TranslationsMissingMessage(44).contains(QStringLiteral("Start Lynvale again")));
    // A country the program has no built-in text for gets the same text as 44.
    EXPECT_EQ(TranslationsMissingMessage(49), TranslationsMissingMessage(44));
}

TEST_F(StartupSequenceTest, EmptyRootOfflineNamesTheMissingCopiesThenEnds)
{
    // An empty root with no server: nothing can be fetched and no copy exists.
    CutConnection();

    const TStartupOutcome outcome = Sequence.FormCreate();

    // Four messages come in this order: missing translations, the offline notice, the list of
    // copies that failed to load, and the missing offline feed database.
    ASSERT_EQ(Notifier.Messages.size(), 4) << Notifier.Messages.join("|").toStdString();
    EXPECT_EQ(Notifier.Messages[0], TranslationsMissingMessage(44));
    EXPECT_EQ(Notifier.Messages[1], OfflineStartMessage());
    const QString list = Notifier.Messages[2];
    for (const char* name : {"Brandcollection", "FeedTypeNameOrganizer", "GlobalNutrientOrganizer",
                             "GRequirementSystem", "Breeds"})
        EXPECT_TRUE(list.contains(QStringLiteral("Offline Error loading: ") + name + "\r\n")) << name;
    // The list ends with a blank line and the help text.
    EXPECT_TRUE(list.endsWith(QStringLiteral("\r\n\r\n") + TranslateText("ContactLynvaleForHelpTxt")));
    EXPECT_TRUE(Notifier.Messages[3].startsWith(T("OfflineFeedDatabaseNotFoundTxt")));
    // The start ends with code 1 before the compliance system is created and before the email step
    // is logged.
    EXPECT_EQ(EndCodes, QList<int>{1});
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_FALSE(GRequirementComplianceSystem());
    EXPECT_FALSE(ServerLogTexts().contains("InitEmailSystem"));
}

// Each failed or garbled answer keeps the stored copy byte for byte, and the copy is loaded.
// A crash during a save leaves the routine's temporary file, a kill during a local backup
// its incomplete folder; the next start removes such files from the data root's folders
// and such folders from the backup folder before anything is saved, and nothing else: not
// a look-alike name, not a link's target, not what lies behind a linked folder.
TEST_F(StartupSequenceTest, StartRemovesWhatInterruptedSavesAndBackupsLeft)
{
    CutConnection();
    const QString root = TPreferences::Lynvale3RootFolder();
    const QString outside = QDir::cleanPath(root + QStringLiteral("/../outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    // The removed files end in the save routine's marker followed by six characters.
    const QString stray[] = {
        TPreferences::UserDataFolder() + QStringLiteral("UserData.xml.lnvsave~Ab12Cd"),
        TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData_OnClose1.xml.lnvsave~ZZ99aa"),
    };
    // These are kept: one has five characters after the tilde, one has another suffix, and one
    // lies outside the root behind a linked folder.
    const QString kept[] = {
        TPreferences::UserDataFolder() + QStringLiteral("UserData.xml.lnvsave~short"),
        TPreferences::UserDataFolder() + QStringLiteral("notes.xml.backup"),
        outside + QStringLiteral("/Other.xml.lnvsave~Qq11Qq"),
    };
    for (const QString& file : stray)
        WriteFileBytes(file, "half a save");
    for (const QString& file : kept)
        WriteFileBytes(file, "the user's");
    const QString link = TPreferences::UserDataFolder() + QStringLiteral("Link.xml.lnvsave~Rr22Rr");
    // A link whose own name fits the marker must survive as a link, and the file it points to must
    // be untouched.
    ASSERT_TRUE(QFile::link(kept[2], link));
    // The linked folder leads outside the root; the marked file behind it must not be removed.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("LinkedFolder")));
    const QString backups = TPreferences::DefaultBackupFolder();
    // A partial backup folder with content must be removed entirely.
    const QString halfBackup = backups + QStringLiteral(".Save_05_03_2026.lnvpartial~");
    ASSERT_TRUE(QDir().mkpath(halfBackup + QStringLiteral("/UserData")));
    WriteFileBytes(halfBackup + QStringLiteral("/UserData/Contacts.xml"), "half a backup");
    const QString linkedBackup = backups + QStringLiteral(".Save_06_03_2026.lnvpartial~");
    // A link with a partial-backup name is removed as a link; its target outside the root keeps
    // its files.
    ASSERT_TRUE(QFile::link(outside, linkedBackup));
    // An ordinary backup and a folder ending in ".partial" without the marker are both kept.
    const QString keptBackups[] = {backups + QStringLiteral("Save_04_03_2026/UserData/UserData.xml"),
                                   backups + QStringLiteral(".Save_03_03_2026.partial/UserData/UserData.xml")};
    for (const QString& file : keptBackups) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        WriteFileBytes(file, "the user's");
    }

    Sequence.FormCreate();

    for (const QString& file : stray)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_EQ(ReadFileBytes(file), QByteArray("the user's")) << file.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(halfBackup));
    EXPECT_FALSE(QFileInfo(linkedBackup).isSymLink());
    for (const QString& file : keptBackups)
        EXPECT_EQ(ReadFileBytes(file), QByteArray("the user's")) << file.toStdString();
}

TEST_F(StartupSequenceTest, AFailedDownloadKeepsEveryStoredCopy)
{
    StartOnlineOnce();
    ASSERT_FALSE(HasFatalFailure());
    struct TResource {
        QString Prefix;
        QString Copy;
        std::function<bool()> Loaded;
    };
    // Each entry gives the server path a fault targets, the offline copy it would replace, and a
    // check that the copy was still loaded.
    const QList<TResource> resources{
        {"api/translation/global/", "TranslationOrganizer.xml", [] { return GLanguageOrganizer()->Count() > 0; }},
        {"resources/general/EnumTranslations.xml", "EnumTranslations.xml", [] { return bool(GSexNames()); }},
        {"resources/general/FeedTypes.xml", "FeedTypes.xml",
         [] { return !GFeedTypeNameOrganizer()->GetNameForCountry(44, hay).isEmpty(); }},
        {"resources/general/LynvaleT3Requirements.xml", "LynvaleT3Requirements.xml",
         [] { return GRequirementSystem()->RequirementCount() > 0 && !RequirementSystemLoaded(); }},
        {"resources/general/RequirementCompliances.xml", "RequirementCompliances.xml",
         [] { return GRequirementComplianceSystem()->SystemCount() > 0; }},
    };
    // The five faults tried against each resource.
    const QStringList faults{"status=500", "delay=10000", "badbody", "status=404", "status=200"};
    // The plain calls' minute: 6 s, within the delay, with room for a loaded machine.
    SetHttpTimeScale(0.1);
    for (const TResource& resource : resources) {
        const QByteArray stored = ReadFileBytes(Offline(resource.Copy));
        for (const QString& fault : faults) {
            SCOPED_TRACE((resource.Copy + " " + fault).toStdString());
            ASSERT_TRUE(Server->ClearFaults());
            ASSERT_TRUE(Server->AddFault(resource.Prefix + ":1:" + fault));
            Notifier.Messages.clear();
            // The requirements check needs this flag to stay false, so it is reset before every
            // start.
            SetRequirementSystemLoaded(false);
            // Each start must ask the server again, whatever the last one found.
            SetServerOnline(true);
            TStartupSequence sequence;
            sequence.LocaleId = Sequence.LocaleId;
            sequence.FormCreate();
            EXPECT_FALSE(sequence.Stopped());
            // The failed or garbled answer leaves the stored copy byte for byte.
            EXPECT_EQ(ReadFileBytes(Offline(resource.Copy)), stored);
            EXPECT_TRUE(resource.Loaded());
            // A 404 on the translation table names the missing table and the status reason in one
            // message.
            if (resource.Copy == "TranslationOrganizer.xml" && fault == "status=404") {
                EXPECT_TRUE(Notifier.Messages.contains(
                    QStringLiteral("Error: the translation table is missing\r\n") + ServerStatusReasonText(404)
                    + QStringLiteral("\r\nContact Lynvale for help")))
                    << Notifier.Messages.join("|").toStdString();
            }
        }
    }
}

TEST_F(StartupSequenceTest, AResourceWithAnotherRootReplacesNoCopy)
{
    StartOnlineOnce();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList names{"EnumTranslations.xml", "FeedTypes.xml", "LynvaleT3Requirements.xml",
                            "RequirementCompliances.xml", "NutrientOrganizer.xml"};
    QMap<QString, QByteArray> stored;
    for (const QString& name : names) {
        stored[name] = ReadFileBytes(Offline(name));
        // Each answer is well-formed XML with an Html root holding the expected words, so only the
        // root element tells it apart from a real document.
        OverrideResource(name, "<?xml version=\"1.0\"?>\r\n<Html><Body>EnumTranslations RequirementSystem</Body></Html>");
    }
    // Without a copy, this resource is fetched, and the bad answer must not be stored either.
    QFile::remove(Offline("NutrientOrganizer.xml"));

    Sequence.FormCreate();

    // The first four names had copies, and those copies are unchanged.
    for (const QString& name : names.mid(0, 4))
        EXPECT_EQ(ReadFileBytes(Offline(name)), stored[name]) << name.toStdString();
    // Fetched only when missing: a bad answer is not kept either.
    EXPECT_FALSE(QFileInfo::exists(Offline("NutrientOrganizer.xml")));
    EXPECT_FALSE(RequirementSystemLoaded());
    EXPECT_TRUE(Notifier.Messages.join("|").contains(Offline("NutrientOrganizer.xml") + " "
                                                     + TranslateTextLowerFirst("MissingTxt")))
        << Notifier.Messages.join("|").toStdString();
}

TEST(StartupCountry, LocaleAndAccountDecide)
{
    struct TCase {
        int Locale;
        int UserID;
        int AccountCountry;
        int Expected;
    };
    // With user ID 0, the locale decides: 1044 gives 47, 2057 gives 44 and 1031 gives 49. With a
    // user, the account's country 46 is kept, 353 gives 44, and 999 falls back to the locale's 47.
    for (const TCase& c : {TCase{1044, 0, 47, 47}, TCase{2057, 0, 47, 44}, TCase{1044, 12, 353, 44},
                           TCase{1031, 0, 47, 49}, TCase{1044, 12, 46, 46}, TCase{1044, 12, 999, 47}}) {
        TUserAccount account;
        account.UserID = c.UserID;
        account.Country = c.AccountCountry;
        account.SignedIn = true;
        EXPECT_EQ(StartupCountryOf(c.Locale, account), c.Expected) << c.Locale << " " << c.UserID;
    }
}

TEST(StartupVersion, OnlyAHigherSingleNumberIsNewer)
{
    struct TCase {
        const char* Text;
        double Expected;
    };
    // A comma works as the decimal point and surrounding whitespace and line ends are trimmed.
    // Text that is not one number, such as two lines or an empty string, yields
    // KProgramVersionNumber.
    for (const TCase& c : {TCase{"3.6", 3.6}, TCase{"3,6", 3.6}, TCase{" 3.6\r\n", 3.6}, TCase{"3.507", 3.507},
                           TCase{"abc", KProgramVersionNumber}, TCase{"3.6\r\n3.7", KProgramVersionNumber},
                           TCase{"", KProgramVersionNumber}})
        EXPECT_DOUBLE_EQ(VersionNumberOfText(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

TEST_F(StartupSequenceTest, ANewerVersionOnTheServerShowsTheLabel)
{
    // 3.6 counts as newer but 3.507 does not, so only a number above the program's own shows the
    // label.
    for (const auto& [text, newer] : QList<QPair<QByteArray, bool>>{{"3.6", true}, {"3,6\r\n", true},
                                                                      {"3.507", false}, {"three", false},
                                                                      {"3.6\n3.7", false}}) {
        OverrideResource("lynvaleversion3.txt", text);
        // The flag is reset before each check so one newer text cannot carry over to the next
        // case.
        SetNewVersionAvailable(false);
        Sequence.CheckForNewVersion();
        EXPECT_EQ(Sequence.Outcome().NewVersionLabelVisible, newer) << text.toStdString();
        if (newer) {
            EXPECT_EQ(Sequence.Outcome().NewVersionCaption,
                      TranslateText("UpgradeProgramTxt") + QStringLiteral(" ") + NewVersionText());
        }
    }
}

TEST_F(StartupSequenceTest, ServerChoiceIgnoresLetterCase)
{
    Sequence.LoadUserPreferences();
    // The stored address is the production URL in capitals, and the selector starts at 2 so a
    // change shows.
    GUserPreferences()->SetServerRootURL(ProductionServerURL().toUpper());
    SetServerURLSelector(2);
    Sequence.ApplyServerChoice();
    EXPECT_EQ(ServerURLSelector(), 1);
    EXPECT_EQ(ServerSelector(), 0);
}

TEST_F(StartupSequenceTest, ComplianceChoiceAndDefaultRequirement)
{
    QFile sample(SampleResource("RequirementCompliances.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&sample));
    QStringList setNames;
    for (QDomElement e = doc.documentElement().firstChildElement("RequirementComplianceSet"); !e.isNull();
         e = e.nextSiblingElement("RequirementComplianceSet"))
        setNames << e.firstChildElement("Name").text();
    // At least two sets are needed so one can be removed and another remain.
    ASSERT_GE(setNames.size(), 2);

    Sequence.LoadUserPreferences();
    GUserPreferences()->SetRequirementCompliance(rcStrict);
    // With both sets present, the strict preference makes the strict set active.
    Sequence.InitializeRequirementComplianceControl();
    EXPECT_EQ(GRequirementComplianceSystem()->ActiveComplianceSet(),
              GRequirementComplianceSystem()->FindComplianceSet(rcStrict));

    // Only the safety set: it is active, the preference still strict.
    QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement("RequirementComplianceSet"); !e.isNull();) {
        // The next sibling is taken before removal, since a removed element has no siblings left.
        QDomElement next = e.nextSiblingElement("RequirementComplianceSet");
        if (e.firstChildElement("Name").text() == QStringLiteral("Strict"))
            root.removeChild(e);
        e = next;
    }
    OverrideResource("RequirementCompliances.xml", doc.toByteArray());
    Sequence.InitializeRequirementComplianceControl();
    EXPECT_EQ(GRequirementComplianceSystem()->FindComplianceSet(rcStrict), nullptr);
    ASSERT_NE(GRequirementComplianceSystem()->FindComplianceSet(rcSafety), nullptr);
    EXPECT_EQ(GRequirementComplianceSystem()->ActiveComplianceSet(),
              GRequirementComplianceSystem()->FindComplianceSet(rcSafety));
    // With Strict missing, the safety set becomes active, but the stored preference is not
    // changed.
    EXPECT_EQ(GUserPreferences()->RequirementCompliance(), rcStrict);

    // The account country's default type missing from the definitions: none active.
    Sequence.BootT3Requirementsystem();
    ASSERT_NE(GRequirementSystem()->ActiveRequirement(), nullptr);
    const QString typeName = GRequirementSystem()->ActiveRequirement()->RequirementName();
    QFile requirements(SampleResource("LynvaleT3Requirements.xml"));
    ASSERT_TRUE(requirements.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(requirements.readAll());
    text.replace(typeName, QStringLiteral("NoSuchSystem"));
    OverrideResource("LynvaleT3Requirements.xml", text.toUtf8());
    Notifier.Messages.clear();
    // The boot still succeeds and marks the system loaded, but with no active requirement.
    EXPECT_TRUE(Sequence.BootT3Requirementsystem());
    EXPECT_EQ(GRequirementSystem()->ActiveRequirement(), nullptr);
    EXPECT_TRUE(RequirementSystemLoaded());
}

TEST_F(StartupSequenceTest, UnreadableRequirementDefinitionsEndTheProgram)
{
    const QString copy = Offline("LynvaleT3Requirements.xml");
    // Cut-off XML makes loading fail, end the program with code 1, and show one message naming the
    // file.
    WriteFileBytes(copy, "<RequirementSystem><Name>cut");
    EXPECT_FALSE(LoadT3RequirementsystemFromFile(copy));
    EXPECT_EQ(EndCodes, QList<int>{1});
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("ErrorStartingRequirementSystemTxt") + KCRLF));
    EXPECT_TRUE(Notifier.Messages[0].endsWith(copy + KCRLF + T("LynvaleTerminatesTxt")));
    // A file that does not exist is not an error here.
    EXPECT_TRUE(LoadT3RequirementsystemFromFile(Offline("Missing.xml")));
}

TEST_F(StartupSequenceTest, OpenSourceNameFollowsTheActiveLanguage)
{
    // A fresh organizer with country 47 active, so only the active language can decide the list
    // name.
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    GLanguageOrganizer()->AddCountry(47);
    GLanguageOrganizer()->SetActiveCountry(47);
    Sequence.InitializeOpenSourceHandling();
    EXPECT_EQ(OpenSourceListName(), QStringLiteral("OpenSource47"));
    EXPECT_EQ(OpenSourceListFileName(), QStringLiteral("OpenSource47.rir"));
}

TEST_F(StartupSequenceTest, AnOverrideRootWithoutUserDataGetsTheDefaultRootsData)
{
    // The default root holds user data and a backup. The new root has neither, while the used root
    // already has UserData.xml.
    const QString defaultRoot = Root.DefaultRoot();
    QDir().mkpath(defaultRoot + "Save/UserData");
    QDir().mkpath(defaultRoot + "UserDataBackup");
    WriteFileBytes(defaultRoot + "Save/UserData/Contacts.xml", "<Contacts/>");
    WriteFileBytes(defaultRoot + "UserDataBackup/b1.zip", "zip");
    const QString newRoot = Root.Path() + "/NewRoot/";
    const QString usedRoot = Root.Path() + "/UsedRoot/";
    QDir().mkpath(usedRoot + "Save/UserData");
    WriteFileBytes(usedRoot + "Save/UserData/UserData.xml", "<UserData/>");

    // Both overrides are prepared and then copied, in the same order as a start.
    for (const QString& root : {newRoot, usedRoot}) {
        SetRootOverrideActive(true);
        SetRootOverrideFolder(root);
        Sequence.PrepareVersion3Folders();
        Sequence.CopyVersion3UserData();
    }
    EXPECT_EQ(ReadFileBytes(newRoot + "Save/UserData/Contacts.xml"), QByteArray("<Contacts/>"));
    EXPECT_EQ(ReadFileBytes(newRoot + "UserDataBackup/b1.zip"), QByteArray("zip"));
    // The used root keeps its own data and receives nothing from the default root.
    EXPECT_FALSE(QFileInfo::exists(usedRoot + "Save/UserData/Contacts.xml"));
    EXPECT_FALSE(QFileInfo::exists(usedRoot + "UserDataBackup/b1.zip"));
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
}

TEST_F(StartupSequenceTest, OldUserBreedsAreConvertedOnce)
{
    // An XML breed list from before the JSON format, with one breed.
    WriteFileBytes(TPreferences::ResourcesFolder() + "UserBreeds.xml",
                   "<?xml version=\"1.0\"?><Breeds><Breed><Name>Moorland Pony</Name>"
                   "<MaleWeight>400</MaleWeight><FemaleWeight>380</FemaleWeight></Breed></Breeds>");
    // The global breed collections are cleared so InitBreeds reads from disk.
    ResetBreedCollections();
    Sequence.InitBreeds();
    ASSERT_TRUE(QFileInfo::exists(TBreeds::UserBreedsFileName()));
    EXPECT_EQ(GUserBreeds()->Count(), 1);
    const QByteArray json = ReadFileBytes(TBreeds::UserBreedsFileName());

    ResetBreedCollections();
    // After the conversion, the XML is replaced by an empty list. The breed count and the JSON
    // bytes stay the same, so the JSON is not rebuilt from the XML.
    WriteFileBytes(TPreferences::ResourcesFolder() + "UserBreeds.xml", "<Breeds/>");
    Sequence.InitBreeds();
    EXPECT_EQ(GUserBreeds()->Count(), 1);
    EXPECT_EQ(ReadFileBytes(TBreeds::UserBreedsFileName()), json);
}

TEST_F(StartupSequenceTest, UnreadableOfflineCopiesAreNamedAndStartUpGoesOn)
{
    StartOnlineOnce();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFile::copy(FixturePath("feedstartup/OffLineFeedCollection.xml"), Offline("OffLineFeedCollection.xml")));
    // Two copies are broken, one cut off and one not XML; the other copies stay intact from the
    // online start.
    WriteFileBytes(Offline("FeedTypes.xml"), "<FeedTypes><FeedTypeNames><Coun");
    WriteFileBytes(Offline("NutrientOrganizer.xml"), "not xml at all");
    CutConnection();

    const TStartupOutcome outcome = Sequence.FormCreate();

    EXPECT_FALSE(outcome.Stopped);
    EXPECT_TRUE(EndCodes.isEmpty());
    // There are two messages, and the second names each broken copy with its path but not the
    // intact brand collection.
    ASSERT_EQ(Notifier.Messages.size(), 2) << Notifier.Messages.join("|").toStdString();
    EXPECT_TRUE(Notifier.Messages[1].contains("Offline Error loading: FeedTypeNameOrganizer (" + Offline("FeedTypes.xml") + ")"));
    EXPECT_TRUE(Notifier.Messages[1].contains("Offline Error loading: GlobalNutrientOrganizer (" + Offline("NutrientOrganizer.xml") + ")"));
    EXPECT_FALSE(Notifier.Messages[1].contains("Brandcollection"));
    EXPECT_EQ(GFeedCollection(), GOfflineFeedCollection());
    // The start still reaches its final log entry.
    EXPECT_TRUE(ServerLogTexts().contains("FormCreate done, start InitialiserMain2"));
}
