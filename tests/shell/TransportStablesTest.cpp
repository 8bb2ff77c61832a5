// Transport stables against the stand-in server and a recording main window: preparing,
// confirming, transferring, discarding and giving a web horse back.
#include "common/StandInServerTest.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingOwnerContacts.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/holder/uLNVClasses.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "shell/webhorse/uTransportStables.h"
#include "shell/webhorse/uWebHorse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// SampleUser becomes the account's user ID and is passed to the count query. The three feed IDs
// are shared by the feed collection and the quick list.
constexpr int SampleUser = 1001;
constexpr int Hay = 901, Pellets = 902, Minerals = 903;

// SetUp starts a new server process for every test, so each one begins from the sample web horses.
// It then fixes the user, the short date format and the clock, and fills a feed collection with
// three feeds of different types. TearDown undoes this: it cancels any transport stables first,
// then resets the classes, feeds, clock and format, and runs the base TearDown last.
class TransportStablesTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        // Every test starts from the sample web horses.
        Server = std::make_unique<TDevServerProcess>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // server.
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        TStandInServerTest::SetUp();
        ASSERT_TRUE(FRoot.IsValid());
        UserAccount().UserID = SampleUser;
        FSavedFormat = GFormatSettings();
        // The fixed clock and date format make stable names predictable: the day appears in them
        // with underscores as the separator.
        GFormatSettings().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        SetFixedClock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        GFeedCollection() = std::make_shared<TFeedCollection>();
        // One feed each of the hay, concentrate and vitminmix types. The quick-list test expects
        // the hay feed to be left out of horses' feed lists.
        for (auto [id, type] : {std::pair{Hay, hay}, {Pellets, concentrate}, {Minerals, vitminmix}})
            GFeedCollection()->SetFeedProperties(
                id, std::make_shared<TFeedProperties>(id, 1, QStringLiteral("Feed %1").arg(id), type, publicsource,
                                                      QDateTime()));
    }
    void TearDown() override
    {
        // Transport stables are cancelled before the classes and feed collection are reset,
        // because cancelling deletes their horses' pictures.
        CancelTransportStables();
        ResetLnvClasses();
        GFeedCollection().reset();
        ResetClock();
        GFormatSettings() = FSavedFormat;
        TStandInServerTest::TearDown();
    }

    // An overview holding one record per ID (the same ID may come more than once).
    static void Overview(TWebHorseInfoCollection& Horses, const QStringList& IDs, const QString& Consultant = {})
    {
        // Each ID is used as both horse_id and horse_name. The check on Count shows that a
        // repeated ID still gives a record of its own.
        QStringList elements;
        for (const QString& id : IDs)
            elements << QStringLiteral(R"({"horse_id": "%1", "horse_name": "%1", "owner_name": "O", "date": "2026-12-01", "consultant": "%2"})")
                            .arg(id, Consultant);
        ASSERT_TRUE(Horses.ReadOverview(QStringLiteral(R"({"horses": [%1]})").arg(elements.join(u',')).toUtf8()));
        ASSERT_EQ(Horses.Count(), IDs.size());
    }
    // The keys of Horses in the order of IDs given to Overview.
    static QList<int> KeysInOrder(const TWebHorseInfoCollection& Horses, const QStringList& IDs)
    {
        // Gives each ID the first key with that ID not yet used, so IDs {a, a} get two different
        // keys. Without the used set, both would get the same key.
        QList<int> keys;
        QSet<int> used;
        for (const QString& id : IDs)
            for (const auto& [key, info] : Horses.Records())
                if (info->ID == id && !used.contains(key)) {
                    keys << key;
                    used.insert(key);
                    break;
                }
        return keys;
    }
    static std::pair<int, int> Counts()
    {
        // Both counts start at -1, so a failed query shows up as (-1, -1) instead of leftover
        // values.
        int total = -1, fresh = -1;
        GetVarnholdJSONWebHorseCount(SampleUser, total, fresh);
        return {total, fresh};
    }
    static QStringList HorseNames(const TStable& Stable) { return Stable.ActiveHorseList(); }
    // Confirms a transport stable of the web horses IDs.
    static TStable* Confirm(TTransportStablePreparation& Prep, const QStringList& IDs)
    {
        // Returns nullptr if preparing is refused. Otherwise it confirms under the prepared
        // stable's own name and takes the last transport stable as the one just made.
        TWebHorseInfoCollection horses;
        Overview(horses, IDs);
        if (!Prep.MakeTransportStable(int(IDs.size())))
            return nullptr;
        Prep.ConfirmTransportStable(Prep.ActiveStable->Name(), horses, KeysInOrder(horses, IDs));
        return TransportStables().empty() ? nullptr : TransportStables().back().get();
    }

    TTempDataRoot FRoot;
    TRecordingMainWindowServices FMain;
    TRecordingNotifier FNotifier;
    TFormatSettings FSavedFormat;
};

TEST_F(TransportStablesTest, PreparedStablesAreNumberedByDayPastTakenNames)
{
    TTransportStablePreparation prep;
    // Zero horses is refused with a message and leaves no prepared stable.
    EXPECT_FALSE(prep.MakeTransportStable(0));
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("HorseTxt notSelectedTxt")});
    EXPECT_EQ(prep.ActiveStable, nullptr);

    ASSERT_TRUE(prep.MakeTransportStable(2));
    EXPECT_EQ(prep.ActiveStable->Name(), QStringLiteral("WStableTxt 13_12_2026-1"));
    EXPECT_EQ(prep.ActiveStable->StableType(), stWebStable);
    EXPECT_EQ(prep.ActiveStable->MealHours.size(), 4);
    // A second call while a stable is prepared is refused until it is cancelled.
    EXPECT_FALSE(prep.MakeTransportStable(2)); // one at a time
    prep.CancelTransportStable();
    EXPECT_EQ(prep.ActiveStable, nullptr);

    // A stable of the next name in the tree pushes the number up.
    TStable held(QStringLiteral("WStableTxt 13_12_2026-2"));
    // This preparation already used -1 and the tree holds -2, so the next name takes -3.
    FMain.Tree << &held;
    ASSERT_TRUE(prep.MakeTransportStable(1));
    EXPECT_EQ(prep.ActiveStable->Name(), QStringLiteral("WStableTxt 13_12_2026-3"));
    FMain.Tree.clear();

    // A new window counts from 1 again.
    TTransportStablePreparation next;
    ASSERT_TRUE(next.MakeTransportStable(1));
    EXPECT_EQ(next.ActiveStable->Name(), QStringLiteral("WStableTxt 13_12_2026-1"));
}

TEST_F(TransportStablesTest, ConfirmingFetchesTheHorsesWithDistinctNamesAndTheQuickListsFeeds)
{
    // Builds the classes to hold the user's feed lists, with a quick list named Winter that
    // contains all three feeds.
    GLnvClasses() = std::make_unique<TLnvClasses>();
    auto winter = std::make_shared<TFeedList>(QStringLiteral("Winter"));
    winter->IsQuickFeedList = true;
    for (int id : {Hay, Pellets, Minerals})
        winter->Add(id, std::make_unique<TFeedInfo>(1.0, 2.0));
    GLnvClasses()->UserFeedListCollection->AddFeedList(winter);

    const QString bella = Server->WebHorseID(QStringLiteral("WH-1001-01"));
    const QString storm = Server->WebHorseID(QStringLiteral("WH-1001-02"));
    // Three records for one horse, two for another and one unknown ID, to check duplicate naming
    // and dropped records.
    const QStringList ids{bella, bella, storm, QStringLiteral("WH-0000-00"), bella, storm};
    TWebHorseInfoCollection horses;
    Overview(horses, ids);
    TTransportStablePreparation prep;
    ASSERT_TRUE(prep.MakeTransportStable(int(ids.size())));
    prep.QuickFeedListName = QStringLiteral("Winter");
    // The name's slash comes back as an underscore, and the illegal character is reported in one
    // message.
    EXPECT_EQ(prep.ConfirmTransportStable(QStringLiteral("Spring/yard"), horses, KeysInOrder(horses, ids)),
              QStringLiteral("Spring_yard"));
    EXPECT_EQ(FNotifier.Messages.size(), 1); // the illegal character
    EXPECT_EQ(prep.ActiveStable, nullptr);
    EXPECT_EQ(horses.Count(), 0); // the unknown horse's record goes too

    ASSERT_EQ(TransportStables().size(), 1u);
    const TStable& stable = *TransportStables().front();
    EXPECT_EQ(stable.Name(), QStringLiteral("Spring_yard"));
    QStringList names = HorseNames(stable);
    names.sort();
    // One suffix counter runs over the whole stable. In fetch order, the second and third Bella
    // become -1 and -2, and the second Storm becomes -3. The unknown ID gives no horse.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bella"), QStringLiteral("Bella-1"), QStringLiteral("Bella-2"),
                                  QStringLiteral("Storm"), QStringLiteral("Storm-3")}));
    // Every horse gets a feed list with the pellets and minerals but not the hay from the quick
    // list.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const THorse* horse = stable.GetHorse(name);
        ASSERT_NE(horse->FeedList, nullptr);
        EXPECT_NE(horse->FeedList->GetInfo(Pellets), nullptr);
        EXPECT_NE(horse->FeedList->GetInfo(Minerals), nullptr);
        EXPECT_EQ(horse->FeedList->GetInfo(Hay), nullptr);
    }
    // Nothing reached the tree or the server yet.
    EXPECT_TRUE(FMain.Tree.isEmpty());
    // Confirming only builds the stable in memory: the tree is empty and both server counts are
    // unchanged.
    EXPECT_EQ(Counts(), std::make_pair(8, 6));
}

TEST_F(TransportStablesTest, TransferMarksTheHorsesAndStoresTheStablesUnderFreeNames)
{
    TRecordingOwnerContacts contacts;
    TTransportStablePreparation prep;
    // One preparation confirms two stables in turn, so it can be reused after each confirm.
    TStable* first = Confirm(prep, {Server->WebHorseID(QStringLiteral("WH-1001-01")), Server->WebHorseID(QStringLiteral("WH-1001-02"))});
    ASSERT_NE(first, nullptr);
    TStable* second = Confirm(prep, {Server->WebHorseID(QStringLiteral("WH-1001-03"))});
    ASSERT_NE(second, nullptr);
    const QString secondName = second->Name();
    // A stable of the first one's name is in the register already.
    auto existing = std::make_unique<TStable>(first->Name());
    TStable* existingRaw = existing.get();
    // The main window takes ownership through release(), so this test no longer deletes the
    // stable. Clearing Calls leaves only the transfer's own calls to check.
    FMain.AddStableToRunningLynvale(existing.release());
    FMain.Calls.clear();

    // The server refuses one consultant update: told, and the transfer goes on.
    ASSERT_TRUE(Server->AddFault("api/webhorse/update_consultant/:1:status=500"));
    // Two stables are transferred even though one consultant update fails, and the failure gives
    // one message.
    EXPECT_EQ(TransferTransportStables(), 2);
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages.first().contains(T("ServerDidNotReceiveDataTxt")));

    EXPECT_TRUE(TransportStables().empty());
    // The transferred stables join the register after the existing one. The first is renamed away
    // from the taken name, while the second keeps its own.
    ASSERT_EQ(GStableCollection().TotalCount(), 3);
    ASSERT_EQ(FMain.Tree.size(), 3);
    EXPECT_EQ(FMain.Tree[0], existingRaw);
    EXPECT_EQ(FMain.Tree[1], first);
    EXPECT_NE(first->Name(), existingRaw->Name());
    EXPECT_EQ(second->Name(), secondName);
    EXPECT_EQ(HorseNames(*first).size(), 2);
    EXPECT_TRUE(FMain.Calls.contains(QStringLiteral("SetHorseAndStableControlVisibility")));
    // Two of three horses are marked on the server; their owners are contacts.
    EXPECT_EQ(Counts(), std::make_pair(8, 4));
    EXPECT_EQ(contacts.Added.size(), 3);

    // The transfer also saved the register to UserData.xml, with both stables and a horse's name
    // in it.
    const QByteArray saved = ReadFileBytes(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"));
    EXPECT_TRUE(saved.contains(first->Name().toUtf8()));
    EXPECT_TRUE(saved.contains(secondName.toUtf8()));
    EXPECT_TRUE(saved.contains("Bella"));
}

TEST_F(TransportStablesTest, DiscardingDeletesOnlyTheTransportHorsesOwnPictures)
{
    const QString images = TPreferences::UserDataImageFolder();
    TTransportStablePreparation prep;
    TStable* first = Confirm(prep, {Server->WebHorseID(QStringLiteral("WH-1001-01"))});
    ASSERT_NE(first, nullptr);
    TStable* second = Confirm(prep, {Server->WebHorseID(QStringLiteral("WH-1001-02"))});
    ASSERT_NE(second, nullptr);
    QStringList pictures;
    // Each transport horse's picture is a file in the image folder that exists before the discard.
    for (TStable* stable : {first, second})
        for (const QString& name : HorseNames(*stable)) {
            const THorse* horse = stable->GetHorse(name);
            ASSERT_EQ(horse->Data.HorseImageSource, hiUserHorse);
            pictures << images + horse->Data.ImageFileName;
            EXPECT_TRUE(QFileInfo::exists(pictures.last()));
        }
    ASSERT_EQ(pictures.size(), 2);

    // Files the discard must keep: another picture of the folder, one of a register
    // horse, and files that other horses' stored names point at outside the folder.
    WriteFileBytes(images + QStringLiteral("Other.jpg"), "other");
    WriteFileBytes(FRoot.Path() + QStringLiteral("/outside.jpg"), "outside");
    auto owner = std::make_unique<TStable>(QStringLiteral("Home"));
    auto kept = std::make_unique<THorse>();
    kept->SetName(QStringLiteral("Kept"));
    kept->Data.HorseImageSource = hiUserHorse;
    // The register horse uses the first picture's file name, so deleting that file would take its
    // picture away.
    kept->Data.ImageFileName = QFileInfo(pictures.first()).fileName(); // the same file
    owner->AddHorse(std::move(kept));
    GStableCollection().AddStable(std::move(owner));
    // Stored names that point outside the folder, at an absolute path, at the parent directory, or
    // are empty. The discard must not delete anything through them.
    for (const QString& stored : {QStringLiteral("../../../outside.jpg"), FRoot.Path() + QStringLiteral("/outside.jpg"),
                                  QStringLiteral(".."), QString()}) {
        auto stray = std::make_unique<THorse>();
        // The name is built from the stable's current horse count, to keep the strays apart.
        stray->SetName(QStringLiteral("Stray ") + QString::number(second->ActiveHorseCount()));
        stray->Data.HorseImageSource = hiUserHorse;
        stray->Data.ImageFileName = stored;
        second->AddHorse(std::move(stray));
    }
    FMain.Calls.clear();

    CancelTransportStables();
    EXPECT_TRUE(TransportStables().empty());
    // Only the second picture goes. The shared picture, the other file, the outside file and the
    // folder itself all stay, and the main window gets no calls.
    EXPECT_TRUE(QFileInfo::exists(pictures[0])); // a register horse shows it
    EXPECT_FALSE(QFileInfo::exists(pictures[1]));
    EXPECT_TRUE(QFileInfo::exists(images + QStringLiteral("Other.jpg")));
    EXPECT_TRUE(QFileInfo::exists(FRoot.Path() + QStringLiteral("/outside.jpg")));
    EXPECT_TRUE(QDir(images).exists());
    EXPECT_TRUE(FMain.Calls.isEmpty()); // the tree is left alone
}

TEST_F(TransportStablesTest, AHandledHorseIsGivenBackOnYesOnly)
{
    TWebHorseInfoCollection horses;
    Overview(horses, {Server->WebHorseID(QStringLiteral("WH-1001-07"))}, QStringLiteral("Ingrid Haugen"));
    TWebHorseInfo& record = *horses.Records().begin()->second;
    // Counts the image folder's files now, to show later that the fetches left none behind.
    const int picturesBefore = int(QDir(TPreferences::UserDataImageFolder()).entryList(QDir::Files).size());

    FNotifier.Answers << TDialogAnswer::No;
    // Answering No keeps the consultant and both server counts unchanged.
    EXPECT_FALSE(GiveBackWebHorse(record, true));
    EXPECT_EQ(record.Consultant, QStringLiteral("Ingrid Haugen"));
    EXPECT_EQ(Counts(), std::make_pair(8, 6));

    FNotifier.Answers << TDialogAnswer::Yes;
    // Answering Yes clears the consultant and raises the second count from 6 to 7. The question
    // shows the horse ID as its caption.
    EXPECT_TRUE(GiveBackWebHorse(record, true));
    ASSERT_EQ(FNotifier.Questions.size(), 2);
    EXPECT_EQ(FNotifier.Questions[1].Caption, Server->WebHorseID(QStringLiteral("WH-1001-07")));
    EXPECT_EQ(FNotifier.Questions[1].Text, QStringLiteral("SetHorseToUnhandledTxt ?"));
    EXPECT_TRUE(record.Consultant.isEmpty());
    EXPECT_EQ(Counts(), std::make_pair(8, 7));

    // A record nobody handles: no fetch, no question.
    EXPECT_FALSE(GiveBackWebHorse(record, true));
    EXPECT_EQ(FNotifier.Questions.size(), 2);
    // The fetches left no pictures behind.
    EXPECT_EQ(QDir(TPreferences::UserDataImageFolder()).entryList(QDir::Files).size(), picturesBefore);

    // A refused update keeps the record as the server has it.
    TWebHorseInfoCollection others;
    Overview(others, {Server->WebHorseID(QStringLiteral("WH-1001-08"))}, QStringLiteral("Ingrid Haugen"));
    TWebHorseInfo* odin = others.Records().begin()->second.get();
    // A failed consultant update makes the call return false, keeps the consultant as the server
    // has it, and gives one message.
    ASSERT_TRUE(Server->AddFault("api/webhorse/update_consultant/:1:status=500"));
    FNotifier.Answers << TDialogAnswer::Yes;
    EXPECT_FALSE(GiveBackWebHorse(*odin, true));
    EXPECT_EQ(odin->Consultant, QStringLiteral("Ingrid Haugen"));
    EXPECT_EQ(FNotifier.Messages.size(), 1);
}

} // namespace
