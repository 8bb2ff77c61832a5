// Formulating a named ration against the stand-in server: the ration made sure on the
// server, the three-way choice, a new ration under a unique name, vanished feeds, and the
// failures that must leave the ration as it was.
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFormulateRation.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

namespace {

// Fixed IDs for the only two feeds SetUp puts in the collection. IDs such as 99001 are missing
// from it on purpose.
constexpr int KFormulateHay = 7101;
constexpr int KFormulateOats = 7102;

class HorseFormulateRationTest : public TUserStandInTest {
protected:
    void SetUp() override
    {
        TUserStandInTest::SetUp();
        // If the base SetUp failed an assertion, nothing here should touch the server or the
        // global collection.
        if (HasFatalFailure())
            return;
        SetServerOnline(true);
        // Kept before the swap so TearDown can put the installation's collection back.
        FormulateSavedCollection = GFeedCollection();
        auto collection = std::make_shared<TFeedCollection>();
        for (auto [id, name, type] : {std::tuple{KFormulateHay, "Hay", hay}, std::tuple{KFormulateOats, "Oats", grain}}) {
            auto feed = std::make_shared<TFeed>();
            feed->SetVarnholdID(id);
            feed->SetFeedName(QString::fromLatin1(name));
            feed->SetFeedType(type);
            feed->SetDryMatter(88);
            collection->AddFeed(id, feed);
        }
        GFeedCollection() = collection;
        FormulateStable = std::make_unique<TStable>(QStringLiteral("Formulate Yard"));
        // FormulateHorse needs the stable's server ID for ServerCreate, so the stable must exist
        // on the server first.
        ASSERT_TRUE(GServerStableCollection().ServerCreateStable(KSampleUser, *FormulateStable).Success);
    }
    void TearDown() override
    {
        // The collection is restored before the base TearDown so the base class finds the state it
        // set up.
        GFeedCollection() = FormulateSavedCollection;
        TUserStandInTest::TearDown();
    }

    // A horse on the server; its ration (named Ration, holding Feeds) created there when Created.
    THorse& FormulateHorse(const QList<int>& Feeds, bool Created)
    {
        auto horse = std::make_unique<THorse>(QStringLiteral("Mira"));
        THorse& h = *horse;
        // The stable takes ownership of the horse; the returned reference lives as long as
        // FormulateStable.
        FormulateStable->AddHorse(std::move(horse));
        EXPECT_TRUE(h.ServerCreate(FormulateStable->ServerID()).Success);
        for (int id : Feeds)
            h.FeedList->Add(id, std::make_unique<TFeedInfo>(2.0, 0.0));
        if (Created) {
            // Named with the translated RationTxt, which is the name the questions and the "(2)"
            // suggestion are built from.
            h.FeedList->FeedListName = TranslateText(QStringLiteral("RationTxt"));
            h.CreateRationOnServer();
            EXPECT_GT(h.FeedList->ServerID(), 0);
        }
        return h;
    }
    // Counts the settled server log lines containing Text. Tests compare counts taken before and
    // after a call to find the requests that call made.
    int FormulateRequests(const QString& Text) { return static_cast<int>(Server->SettledLogLines().filter(Text).size()); }
    // Answers the three-way question with Choice and counts the questions.
    TRationChoiceAsker Answer(TRationChoice Choice)
    {
        // Records the question's title, checks it offers three buttons, and gives back the fixed
        // choice without showing anything.
        return [this, Choice](const QString&, const QString& Title, const QStringList& Buttons) {
            Questions << Title;
            EXPECT_EQ(Buttons.size(), 3);
            return Choice;
        };
    }
    // Takes the suggested name, or cancels.
    TNameConflictAsker NameAnswer(bool Accept)
    {
        // Records the suggested name and writes it back as the accepted one. Returning false plays
        // the user cancelling the name dialog.
        return [this, Accept](const QString&, const QString& Suggested, QString& Accepted) {
            Suggestions << Suggested;
            Accepted = Suggested;
            return Accept;
        };
    }
    // What the user was told of a new ration.
    QStringList InfoCalls() const
    {
        // Keeps only the ShowInfoToUser calls that mention the NameOfTxt text, which is the
        // message about a new ration's name.
        return Services.Calls.filter(QStringLiteral("ShowInfoToUser:")).filter(TranslateText(QStringLiteral("NameOfTxt")));
    }

    TTempDataRoot FormulateRoot;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    std::shared_ptr<TFeedCollection> FormulateSavedCollection;
    std::unique_ptr<TStable> FormulateStable;
    QStringList Questions;
    QStringList Suggestions;
};

TEST_F(HorseFormulateRationTest, AnUnnamedEmptyRationIsNamedAndCreatedWithoutAQuestion)
{
    THorse& h = FormulateHorse({}, false);
    // Counted before the call, so the check after it proves exactly one ration was created.
    const int creates = FormulateRequests(QStringLiteral("POST /horse_api/ration/create/"));
    const TFormulateRationResult r = FormulateRation(h, Answer(TRationChoice::Yes), NameAnswer(true));
    EXPECT_EQ(h.FeedList->FeedListName, TranslateText(QStringLiteral("RationTxt")));
    EXPECT_GT(h.FeedList->ServerID(), 0);
    // The horse's ration dictionary is keyed by server ID and holds the new ration once.
    EXPECT_EQ(h.RationDictionary().count(h.FeedList->ServerID()), 1u);
    EXPECT_EQ(FormulateRequests(QStringLiteral("POST /horse_api/ration/create/")), creates + 1);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_FALSE(r.Cancelled);
    EXPECT_FALSE(r.ToAllocation);
    EXPECT_TRUE(InfoCalls().isEmpty());
}

TEST_F(HorseFormulateRationTest, CancelAndNoLeaveTheRation)
{
    THorse& h = FormulateHorse({KFormulateHay, KFormulateOats}, true);
    const int rationID = h.FeedList->ServerID();
    const int puts = FormulateRequests(QStringLiteral("PUT /horse_api/ration/update/"));
    TFormulateRationResult r = FormulateRation(h, Answer(TRationChoice::Cancel), NameAnswer(true));
    EXPECT_TRUE(r.Cancelled);
    ASSERT_EQ(Questions.size(), 1);
    // The title is built as: RationTxt, then "RationTxt" in quotes, then ExistsTxt with a
    // lowercase first letter.
    EXPECT_EQ(Questions.first(), TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(" \"") +
                                     TranslateText(QStringLiteral("RationTxt")) + QStringLiteral("\" ") +
                                     TranslateTextLowerFirst(QStringLiteral("ExistsTxt")));
    EXPECT_EQ(h.FeedList->Count(), 2);
    EXPECT_FALSE(h.FeedList->GetInfo(KFormulateHay)->Selected());

    // Answering No keeps the ration and its server ID, sends no update and asks for no name.
    r = FormulateRation(h, Answer(TRationChoice::No), NameAnswer(true));
    EXPECT_FALSE(r.Cancelled);
    EXPECT_FALSE(r.NewRation);
    EXPECT_TRUE(r.ToAllocation); // hay is roughage: every feed selected, on to the amounts
    EXPECT_TRUE(h.FeedList->GetInfo(KFormulateHay)->Selected());
    EXPECT_TRUE(h.FeedList->GetInfo(KFormulateOats)->Selected());
    EXPECT_EQ(h.FeedList->ServerID(), rationID);
    EXPECT_EQ(FormulateRequests(QStringLiteral("PUT /horse_api/ration/update/")), puts);
    EXPECT_TRUE(Suggestions.isEmpty());
}

TEST_F(HorseFormulateRationTest, YesStoresTheOldRationAndStartsANamedOne)
{
    // Answering Yes stores the old ration with a PUT and creates a new one with a POST, leaving
    // the ration empty. The suggested name gets " (2)" because RationTxt is already taken.
    THorse& h = FormulateHorse({KFormulateHay}, true);
    const int oldID = h.FeedList->ServerID();
    const int puts = FormulateRequests(QStringLiteral("PUT /horse_api/ration/update/"));
    const int creates = FormulateRequests(QStringLiteral("POST /horse_api/ration/create/"));
    const TFormulateRationResult r = FormulateRation(h, Answer(TRationChoice::Yes), NameAnswer(true));
    EXPECT_TRUE(r.NewRation);
    EXPECT_FALSE(r.ToAllocation);
    EXPECT_EQ(FormulateRequests(QStringLiteral("PUT /horse_api/ration/update/")), puts + 1);
    EXPECT_EQ(FormulateRequests(QStringLiteral("POST /horse_api/ration/create/")), creates + 1);
    EXPECT_EQ(h.FeedList->Count(), 0);
    const QString name = TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(" (2)");
    ASSERT_EQ(Suggestions.size(), 1);
    EXPECT_EQ(Suggestions.first(), name);
    EXPECT_EQ(h.FeedList->FeedListName, name);
    EXPECT_GT(h.FeedList->ServerID(), 0);
    EXPECT_NE(h.FeedList->ServerID(), oldID);
    EXPECT_EQ(h.RationDictionary().size(), 2u);
    // The exact wording: the horse's name, ". ", NameOfTxt, the ration noun, then the new name in
    // quotes.
    EXPECT_EQ(InfoCalls(), QStringList({QStringLiteral("ShowInfoToUser:") + h.Name() + QStringLiteral(". ") +
                                        TranslateText(QStringLiteral("NameOfTxt")) + u' ' +
                                        TranslateNoun(QStringLiteral("RationTxt")) + QStringLiteral(": \"") + name +
                                        u'"'}));
}

TEST_F(HorseFormulateRationTest, ACancelledNameOrAFailedUpdateKeepsTheRation)
{
    THorse& h = FormulateHorse({KFormulateHay, KFormulateOats}, true);
    const int oldID = h.FeedList->ServerID();
    const QString oldName = h.FeedList->FeedListName;
    const int puts = FormulateRequests(QStringLiteral("PUT /horse_api/ration/update/"));

    // Declining the suggested name stops the process before the old ration is sent: no PUT is
    // counted.
    TFormulateRationResult r = FormulateRation(h, Answer(TRationChoice::Yes), NameAnswer(false));
    EXPECT_TRUE(r.NewRationRefused);
    EXPECT_EQ(FormulateRequests(QStringLiteral("PUT /horse_api/ration/update/")), puts);

    // A fault that makes the ration update endpoint answer with status 500.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/ration/update/:50:status=500")));
    r = FormulateRation(h, Answer(TRationChoice::Yes), NameAnswer(true));
    // A failed update also refuses the new ration. The user is told through the notifier, and the
    // old name, ID and both feeds stay. Hay is roughage, so the page goes on to the amounts.
    EXPECT_TRUE(r.NewRationRefused);
    EXPECT_FALSE(r.NewRation);
    EXPECT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(r.ToAllocation);
    EXPECT_EQ(h.FeedList->Count(), 2);
    EXPECT_EQ(h.FeedList->FeedListName, oldName);
    EXPECT_EQ(h.FeedList->ServerID(), oldID);
    EXPECT_TRUE(InfoCalls().isEmpty());
}

TEST_F(HorseFormulateRationTest, AHorseThatDidNotComeBackGetsNoSecondRation)
{
    THorse& h = FormulateHorse({KFormulateHay}, true);
    const int oldID = h.FeedList->ServerID();
    // Emptying the local dictionary leaves the horse with no record of its existing ration.
    h.RationDictionary().clear(); // as if the records were lost here
    const int creates = FormulateRequests(QStringLiteral("POST /horse_api/ration/create/"));
    // While the horse endpoint fails, the horse's rations cannot be fetched again, so no second
    // ration is created and the old server ID stays.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/:5:status=500")));
    FormulateRation(h, Answer(TRationChoice::No), NameAnswer(true));
    EXPECT_EQ(FormulateRequests(QStringLiteral("POST /horse_api/ration/create/")), creates);
    EXPECT_EQ(h.FeedList->ServerID(), oldID);

    // The horse answers again: the records are the server's once more.
    ASSERT_TRUE(Server->ClearFaults());
    // With the faults gone, the dictionary is fetched from the server again and holds the old
    // ration.
    EXPECT_TRUE(h.ServerUpdateOfRationDictionary());
    EXPECT_EQ(h.RationDictionary().count(oldID), 1u);
}

TEST_F(HorseFormulateRationTest, VanishedFeedsAreRemovedAndCounted)
{
    THorse& h = FormulateHorse({KFormulateOats, 99001, 99002}, true);
    // Counts the ration's IDs that the collection lacks: 99001 and 99002 give 2.
    h.FeedList->InitMissingFeedCount();
    ASSERT_EQ(h.FeedList->MissingFeedCount(), 2);
    // Answering No still removes the two vanished feeds, leaving only oats. The single notice
    // starts with the horse's name and reports the count on a new line as "2 ".
    const TFormulateRationResult r = FormulateRation(h, Answer(TRationChoice::No), NameAnswer(true));
    EXPECT_EQ(r.RemovedFeeds, 2);
    EXPECT_EQ(h.FeedList->Count(), 1);
    EXPECT_EQ(h.FeedList->MissingFeedCount(), 0);
    EXPECT_FALSE(r.ToAllocation); // oats alone: no roughage
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages.first().contains(QStringLiteral("\n2 "))) << Notifier.Messages.first().toStdString();
    EXPECT_TRUE(Notifier.Messages.first().startsWith(h.Name() + QStringLiteral(": ")));
}

} // namespace
