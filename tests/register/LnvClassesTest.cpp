// The register holder: start-up reading and the shut-down saves of quick feed lists,
// breeds and treatment names.
#include "TreatmentTestSupport.h"

#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/holder/uLNVClasses.h"

#include <QFileInfo>

namespace {

class LnvClassesTest : public TreatmentWorldTest {
protected:
    // Closes the quick feed lists, then the breeds, then the treatments, writing each one's file.
    static void CloseAll(TLnvClasses& holder)
    {
        holder.CloseUserFeedListCollection();
        holder.CloseBreeds();
        holder.CloseTreatments();
    }
};

TEST_F(LnvClassesTest, FirstStartIsEmptyAndShutDownWritesWhatTheNextStartReads)
{
    TRecordingNotifier notifier;
    GLnvClasses() = std::make_unique<TLnvClasses>(false);
    TLnvClasses& holder = *GLnvClasses();
    // On a first start the quick-list collection is empty but already carries its file name, and
    // both breed globals exist.
    EXPECT_EQ(holder.UserFeedListCollection->Count(), 0);
    EXPECT_EQ(holder.UserFeedListCollection->CollFileName(), QStringLiteral("UserFeedListCollection.xml"));
    ASSERT_TRUE(GStandardBreeds() && GUserBreeds());
    holder.InitTreatments();
    EXPECT_TRUE(holder.UserTreatments->GetCountryList().isEmpty());

    auto list = std::make_shared<TFeedList>();
    list->FeedListName = QStringLiteral("Winter hay");
    holder.UserFeedListCollection->AddFeedList(list);
    holder.UserTreatments->AddUserTreatment(ttWorm, QStringLiteral("Moxidectin"));
    GUserBreeds()->AddBreed(TBreed::CreateUserDefined(QStringLiteral("Mountain cob"), GUserBreeds()->GetNextNegativeID()));
    CloseAll(holder);
    // Closing raises no message, clears both breed globals and writes all three files.
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
    EXPECT_FALSE(GStandardBreeds());
    EXPECT_FALSE(GUserBreeds());
    EXPECT_TRUE(QFileInfo::exists(UserFeedListCollectionFileName()));
    EXPECT_TRUE(QFileInfo::exists(UserTreatmentsFileName()));
    EXPECT_TRUE(QFileInfo::exists(TBreeds::UserBreedsFileName()));

    // The next start, with server defaults that list other names.
    TTreatmentDescriptorsOrganizer defaults;
    defaults.SetActiveCountry(44);
    defaults.AddUserTreatment(ttWorm, QStringLiteral("Ivermectin"));
    defaults.AddUserTreatment(ttWorm, QStringLiteral("moxidectin"));
    defaults.SaveToXMLFile(DefaultTreatmentsFileName());

    TLnvClasses next;
    ASSERT_EQ(next.UserFeedListCollection->Count(), 1);
    // Lists read back from the quick-list file are marked as quick feed lists.
    EXPECT_TRUE(next.UserFeedListCollection->GetFeedList(QStringLiteral("Winter hay"))->IsQuickFeedList);
    next.InitTreatments();
    EXPECT_EQ(next.UserTreatments->ActiveCountry(), 44);
    // The user's "Moxidectin" adds no third name beside the default "moxidectin"; only the
    // default's two names are listed.
    EXPECT_EQ(next.UserTreatments->GetTreatmentNames(ttWorm),
              (QStringList{QStringLiteral("Ivermectin"), QStringLiteral("moxidectin")}));
    // Constructing the next holder makes the user breeds again, so they can be loaded from the
    // JSON file written at shut-down.
    GUserBreeds()->LoadUserBreedsFromJsonFile(TBreeds::UserBreedsFileName());
    QStringList names;
    next.GetBreedsAvailableCombined(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Mountain cob")});
}

TEST_F(LnvClassesTest, EmptyUserBreedsLeaveTheFileAndAFailedSaveKeepsTheOldFile)
{
    TRecordingNotifier notifier;
    QDir().mkpath(QFileInfo(TBreeds::UserBreedsFileName()).absolutePath());
    // The user breeds stay empty, so closing leaves this file's bytes as they are.
    WriteFileBytes(TBreeds::UserBreedsFileName(), QByteArray("as the preferences wrote it"));
    TLnvClasses holder;
    holder.InitTreatments();
    // A folder in place of the treatment file makes its save fail.
    QDir().mkpath(UserTreatmentsFileName());
    holder.UserTreatments->AddUserTreatment(ttVet, QStringLiteral("Dental check"));
    // The empty quick-list collection is still written.
    EXPECT_TRUE(holder.CloseUserFeedListCollection());
    EXPECT_TRUE(holder.CloseBreeds());
    // The failed treatment save returns false and raises one message. The treatments are released
    // anyway.
    EXPECT_FALSE(holder.CloseTreatments());
    EXPECT_EQ(ReadFileBytes(TBreeds::UserBreedsFileName()), QByteArray("as the preferences wrote it"));
    EXPECT_TRUE(QFileInfo(UserTreatmentsFileName()).isDir());
    EXPECT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(UserFeedListCollectionFileName()));
    EXPECT_FALSE(holder.UserTreatments);
}

TEST_F(LnvClassesTest, DamagedFilesAreReportedAndStartUpGoesOnEmpty)
{
    TRecordingNotifier notifier;
    QDir().mkpath(QFileInfo(UserFeedListCollectionFileName()).absolutePath());
    WriteFileBytes(UserFeedListCollectionFileName(), QByteArray("<FeedListCollection><FeedList>"));
    QDir().mkpath(QFileInfo(UserTreatmentsFileName()).absolutePath());
    WriteFileBytes(UserTreatmentsFileName(), QByteArray("<Treatments><Country>"));

    // Each damaged file gives one message and an empty collection. Its bytes are kept under the
    // same name with "_Error" appended.
    TLnvClasses holder;
    holder.InitTreatments();
    EXPECT_EQ(holder.UserFeedListCollection->Count(), 0);
    EXPECT_TRUE(holder.UserTreatments->GetCountryList().isEmpty());
    EXPECT_EQ(notifier.Messages.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(UserFeedListCollectionFileName() + QStringLiteral("_Error")));
    EXPECT_TRUE(QFileInfo::exists(UserTreatmentsFileName() + QStringLiteral("_Error")));
}

// A quick-list file of another top element is set aside at start, once, and the shut-down
// writes no empty collection in its place; lists the user makes meanwhile are written.
TEST_F(LnvClassesTest, AQuickListFileSetAsideIsNotReplacedByAnEmptyCollection)
{
    QDir().mkpath(QFileInfo(UserFeedListCollectionFileName()).absolutePath());
    const QByteArray other = "<?xml version=\"1.0\"?><FeedLists><FeedList><Name>SGF5</Name></FeedList></FeedLists>";
    for (const bool addList : {false, true}) {
        SCOPED_TRACE(addList ? "a list made meanwhile" : "nothing made");
        // The old "_Error" file is removed first, so the check below reads this pass's copy.
        QFile::remove(UserFeedListCollectionFileName() + QStringLiteral("_Error"));
        WriteFileBytes(UserFeedListCollectionFileName(), other);
        TRecordingNotifier notifier;
        {
            TLnvClasses holder;
            EXPECT_EQ(holder.UserFeedListCollection->Count(), 0);
            ASSERT_EQ(notifier.Messages.size(), 1);
            if (addList)
                holder.UserFeedListCollection->AddFeedList(std::make_shared<TFeedList>(QStringLiteral("Winter")));
            EXPECT_TRUE(holder.CloseUserFeedListCollection());
        }
        EXPECT_EQ(ReadFileBytes(UserFeedListCollectionFileName() + QStringLiteral("_Error")), other);
        // A quick-list file is written only when a list was made meanwhile.
        EXPECT_EQ(QFileInfo::exists(UserFeedListCollectionFileName()), addList);
        EXPECT_EQ(notifier.Messages.size(), 1);
        TLnvClasses next;
        EXPECT_EQ(next.UserFeedListCollection->Count(), addList ? 1 : 0);
        // The next start raises no new message, whichever file it finds.
        EXPECT_EQ(notifier.Messages.size(), 1);
        next.CloseUserFeedListCollection();
        // The file is removed so the next pass starts from the other top element again.
        QFile::remove(UserFeedListCollectionFileName());
    }
}

} // namespace
