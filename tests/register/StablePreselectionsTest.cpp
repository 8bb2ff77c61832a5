// The stable window's feed-list and preselection decisions without widgets: the price
// synchronisation into the horses' rations, the quick list label and the breed
// preselection by the name shown in the active country.
#include "StableTestSupport.h"

#include "common/TempDataRoot.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/holder/uLNVClasses.h"
#include "register/stablepages/uStableFeeding.h"

namespace {

class StablePreselectionsTest : public StableFixture {
protected:
    // Builds a breed with the given ID and global name. The local name becomes an alias for the
    // active country only when it is non-empty, so an empty Local gives a breed with no alias, as
    // the user breed below has.
    static std::shared_ptr<TBreed> PsBreed(int Id, const QString& Global, const QString& Local)
    {
        auto b = std::make_shared<TBreed>();
        b->BreedID = Id;
        b->GlobalName = Global;
        if (!Local.isEmpty())
            b->AddAlias(TPreferences::ActiveCountry(), Local);
        return b;
    }
    // Held as a member so it lasts for the whole of each test.
    TTempDataRoot PsRoot;
};

// Ann eats feed 12 at 4 kg and price 1, as the expectations below show. The stable lists feed 12
// at price 3 and feed 13 at price 0. Old eats the same feed but is archived.
TEST_F(StablePreselectionsTest, PriceSyncTakesNonZeroStablePricesIntoActiveRations)
{
    TStable yard(QStringLiteral("Yard"));
    yard.StableFeedList().Add(12, std::make_unique<TFeedInfo>(0.0, 3.0));
    yard.StableFeedList().Add(13, std::make_unique<TFeedInfo>(0.0, 0.0));
    auto ann = Eating(QStringLiteral("Ann"), 12, 4.0, 1.0);
    ann->FeedList->Add(13, std::make_unique<TFeedInfo>(1.0, 2.0));
    ann->FeedList->Add(14, std::make_unique<TFeedInfo>(1.0, 5.0));
    THorse& a = *ann;
    yard.AddHorse(std::move(ann));
    auto old = Eating(QStringLiteral("Old"), 12, 4.0, 1.0, true);
    THorse& o = *old;
    yard.AddHorse(std::move(old));

    // Only Ann's feed 12 changes. The stable's price for 13 is zero, 14 is missing from the stable
    // list, and Old is archived. The result of 1 matches that single change.
    EXPECT_EQ(SyncStableFeedPrices(yard), 1);
    EXPECT_DOUBLE_EQ(a.FeedList->GetPrice(12), 3.0);
    EXPECT_DOUBLE_EQ(a.FeedList->GetPrice(13), 2.0); // the stable's price is 0
    EXPECT_DOUBLE_EQ(a.FeedList->GetPrice(14), 5.0); // not in the stable list
    // The sync replaces only the price; the kilos of the ration stay as they were.
    EXPECT_DOUBLE_EQ(a.FeedList->GetInfo(12)->Kilo(), 4.0);
    EXPECT_DOUBLE_EQ(o.FeedList->GetPrice(12), 1.0); // archived
}

// Checks the three states of the label: the name matches no list, the user has lists but not this
// one, and the name matches a user list.
TEST_F(StablePreselectionsTest, QuickListLabelFollowsTheUsersLists)
{
    TStable yard(QStringLiteral("Yard"));
    yard.QuickFeedListName = QStringLiteral("Winter");
    // Built from the translated texts, so the check holds in any shown language. Only the start is
    // compared because the label may carry more after it.
    const QString missing = TranslateText(QStringLiteral("QuickFeedListTxt")) + u' ' +
                            TranslateTextLowerFirst(QStringLiteral("MissingTxt"));
    EXPECT_TRUE(SelectedQuickListText(yard).startsWith(missing));

    // A fresh holder with a single user list named Summer. ResetLnvClasses at the end undoes this
    // global change for later tests.
    GLnvClasses() = std::make_unique<TLnvClasses>();
    GLnvClasses()->UserFeedListCollection->AddFeedList(std::make_shared<TFeedList>(QStringLiteral("Summer")));
    // Winter is no longer among the user's lists.
    EXPECT_EQ(StableQuickFeedListSource(yard), nullptr);
    EXPECT_EQ(SelectedQuickListText(yard), TranslateText(QStringLiteral("QuickFeedListTxt")) + u' ' +
                                               TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt")));

    yard.QuickFeedListName = QStringLiteral("Summer");
    ASSERT_NE(StableQuickFeedListSource(yard), nullptr);
    // Once the name matches a user list, the label switches to the feed-list text, then ": " and
    // the list's name.
    EXPECT_EQ(SelectedQuickListText(yard), TranslateText(QStringLiteral("FeedListTxt")) + QStringLiteral(": Summer"));
    // The offered names are exactly the user's lists.
    EXPECT_EQ(QuickFeedListNames(), QStringList{QStringLiteral("Summer")});
    ResetLnvClasses();
}

TEST_F(StablePreselectionsTest, BreedIsChosenByItsShownNameAndStoredByItsGlobalName)
{
    // Clears both breed collections so breeds from other tests cannot match the names used here.
    ResetBreedCollections();
    GStandardBreeds()->AddBreed(PsBreed(17, QStringLiteral("Hanoverian"), QStringLiteral("Hannoveraner")));
    GUserBreeds()->AddBreed(PsBreed(-1, QStringLiteral("Pony1"), QString()));
    TStable yard(QStringLiteral("Yard"));
    // No name has been stored yet, so there is no breed, and the label's last line is the dash
    // placeholder.
    EXPECT_EQ(PreselectedStableBreed(yard), nullptr);
    EXPECT_TRUE(PreselectedBreedLabel(yard, nullptr).endsWith(QStringLiteral("\r\n-----")));

    // Each case gives the shown name, whether the user breeds are searched, and the global name
    // expected to be stored afterwards.
    struct TCase {
        const char* Shown;
        bool User;
        const char* Stored; // null: refused, the former choice stays
    };
    const TCase cases[] = {
        {"Hannoveraner", false, "Hanoverian"},
        {"Pony1", false, nullptr}, // a user breed is not looked up among the standard ones
        {"Pony1", true, "Pony1"},
        {"Unknown", true, nullptr},
    };
    // Carries over between cases, so a refused case expects the value from the case before it to
    // stay unchanged.
    QString stored;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        const TBreed* breed = PreselectStableBreed(yard, QString::fromLatin1(c.Shown), c.User);
        // A breed is returned exactly when the choice is accepted.
        EXPECT_EQ(breed != nullptr, c.Stored != nullptr);
        if (c.Stored)
            stored = QString::fromLatin1(c.Stored);
        EXPECT_EQ(yard.PreSelectedBreedGlobalName(), stored);
    }
    // Stored directly by global name. The lookup then returns the very object held by the standard
    // collection. The label and the update text end with the active country's alias, not with the
    // global name.
    yard.SetPreSelectedBreedGlobalName(QStringLiteral("Hanoverian"));
    ASSERT_EQ(PreselectedStableBreed(yard), GStandardBreeds()->GetBreed(QStringLiteral("Hanoverian")));
    EXPECT_TRUE(PreselectedBreedLabel(yard, PreselectedStableBreed(yard)).endsWith(QStringLiteral("\r\nHannoveraner")));
    EXPECT_TRUE(StableFeedListUpdateText(yard).endsWith(QStringLiteral(": Hannoveraner")));
}

} // namespace
