// The price page's sharing without a window: the recipients, a price edit passed on and
// written, the share and its summary.

#include "common/AnsweringCloseAsker.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/feedpages/uFeedPriceSharing.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uStable.h"
#include "register/stablepages/uStableFeeding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Own is the source list: hay at 0.4, oats at 0.5, muesli unpriced. The other lists are the
// guaranty list, "Winter list", "Mix", the stable Yard's list with hay at 0.1, and Bella's ration
// of 3 kg hay at 0.1. Lookup hands the code under test the guaranty list and the tree lists by
// name.
class FeedPriceSharingTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        // The folders must exist before any list file is written.
        QDir().mkpath(FeedListFilePath());
        QDir().mkpath(TPreferences::ExportImportFolder());
        Own = MakeList(QStringLiteral("My prices"), {TimothyHay, Oats, SportMuesli});
        Own->SetPrice(TimothyHay, 0.4);
        Own->SetPrice(Oats, 0.5);
        Guaranty = MakeList(QStringLiteral("Guaranty"), {TimothyHay, Oats}, lkGuaranty);
        Other = MakeList(QStringLiteral("Winter list"), {TimothyHay});
        Mix = MakeList(QStringLiteral("Mix"), {Oats}, lkMix);
        Yard = std::make_unique<TStable>(QStringLiteral("Yard"));
        Yard->StableFeedList().Add(TimothyHay, std::make_unique<TFeedInfo>(0.0, 0.1));
        auto horse = std::make_unique<THorse>(QStringLiteral("Bella"));
        horse->FeedList->Add(TimothyHay, std::make_unique<TFeedInfo>(3.0, 0.1));
        Yard->AddHorse(std::move(horse));
        // The stable list's name comes from the stable, so the tests refer to it through YardList.
        YardList = Yard->StableFeedList().FeedListName;

        // The global classes are replaced, so the user collection holds only "Quick oats".
        // TearDown resets them so it does not carry into other tests.
        GLnvClasses() = std::make_unique<TLnvClasses>();
        auto quick = std::make_shared<TFeedList>(QStringLiteral("Quick oats"));
        quick->IsQuickFeedList = true;
        quick->Add(Oats, std::make_unique<TFeedInfo>(1.0, 0.2));
        GLnvClasses()->UserFeedListCollection->AddFeedList(quick);

        Lookup.GuarantyFeedList = Guaranty.get();
        // This order is the order in which recipients come back at 402.
        Lookup.TreeFeedLists = {{Own->FeedListName, Own.get()},
                                {Guaranty->FeedListName, Guaranty.get()},
                                {YardList, &Yard->StableFeedList()},
                                {Other->FeedListName, Other.get()},
                                {Mix->FeedListName, Mix.get()}};
    }
    void TearDown() override
    {
        ResetLnvClasses();
        FeedWindowTest::TearDown();
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    std::unique_ptr<TFeedList> Own, Guaranty, Other, Mix;
    std::unique_ptr<TStable> Yard;
    QString YardList;
};

// Builds "F1" to "Fcount" for the name-format checks.
QStringList ShareNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("F%1").arg(i);
    return names;
}

} // namespace

TEST_F(FeedPriceSharingTest, RecipientsByKindNeverHoldTheGuarantyOrTheOwnList)
{
    const struct {
        int Kind;
        QStringList Names;
    } cases[] = {
        {rkAllFeedLists, {YardList, QStringLiteral("Winter list"), QStringLiteral("Mix"), QStringLiteral("Quick oats")}},
        {rkStableFeedLists, {YardList}},
        {rkQuickFeedLists, {QStringLiteral("Quick oats")}},
        {rkGlobalFeedLists, {QStringLiteral("Winter list"), QStringLiteral("Mix")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // Own, the source, and Guaranty are left out of every kind. The quick list, held in the
        // user collection, comes after the tree lists.
        EXPECT_EQ(PriceRecipientNames(c.Kind, *Own), c.Names);
    }
    // A name that matches no list gives -1.
    EXPECT_EQ(PriceRecipientGlyph(QStringLiteral("Quick oats")), 85);
    EXPECT_EQ(PriceRecipientGlyph(QStringLiteral("Mix")), 34);
    EXPECT_EQ(PriceRecipientGlyph(YardList), 33);
    EXPECT_EQ(PriceRecipientGlyph(QStringLiteral("Winter list")), 30);
    EXPECT_EQ(PriceRecipientGlyph(QStringLiteral("Gone")), -1);
}

TEST_F(FeedPriceSharingTest, PriceEditIsWrittenToTickedRecipientsAtOnce)
{
    const QString otherFile = FeedListFileName(*Other);
    const QString ownFile = FeedListFileName(*Own);
    // The source and each ticked list holding the feed take 0.75 at once and are written to their
    // files. Mix lacks hay, so it neither gains it nor gets a file.
    EditFeedPrice(*Own, TimothyHay, 0.75, false, {YardList, QStringLiteral("Winter list"), QStringLiteral("Mix")});
    EXPECT_DOUBLE_EQ(Own->GetPrice(TimothyHay), 0.75);
    EXPECT_DOUBLE_EQ(Yard->StableFeedList().GetPrice(TimothyHay), 0.75);
    EXPECT_DOUBLE_EQ(Other->GetPrice(TimothyHay), 0.75);
    EXPECT_FALSE(Mix->HasFeedID(TimothyHay)); // a recipient without the feed is left alone
    EXPECT_TRUE(QFile::exists(Yard->StableFileName()));
    EXPECT_TRUE(QFile::exists(otherFile));
    EXPECT_FALSE(QFile::exists(FeedListFileName(*Mix)));
    EXPECT_FALSE(QFile::exists(ownFile)); // the window's own list waits for its close
    // Without the horse option the horses keep their price.
    EXPECT_DOUBLE_EQ(Yard->GetHorse(QStringLiteral("Bella"))->FeedList->GetPrice(TimothyHay), 0.1);

    // Reading the file back proves the price reached the disk and not only memory.
    TFeedList reread;
    LoadFeedListFromFile(reread, otherFile);
    EXPECT_DOUBLE_EQ(reread.GetPrice(TimothyHay), 0.75);

    // With the horse option on, the price goes through the stable's list to Bella's ration too.
    EditFeedPrice(*Own, TimothyHay, 0.9, true, {YardList});
    EXPECT_DOUBLE_EQ(Yard->GetHorse(QStringLiteral("Bella"))->FeedList->GetPrice(TimothyHay), 0.9);
}

TEST_F(FeedPriceSharingTest, TwoFeedsOfOneNameKeepTheirOwnPrices)
{
    // After the rename, two feeds share the name "Oats". Edits and shares go by feed ID, so Own's
    // Oats keeps 0.5. Mix's Oats keeps 1.5, while SportMuesli is added to Mix at 1.2.
    Fixture(SportMuesli)->SetFeedName(QStringLiteral("Oats"));
    Refresh(SportMuesli);
    EditFeedPrice(*Own, SportMuesli, 1.2, false, {});
    EXPECT_DOUBLE_EQ(Own->GetPrice(SportMuesli), 1.2);
    EXPECT_DOUBLE_EQ(Own->GetPrice(Oats), 0.5);
    SharePrices(*Own, {SportMuesli}, {QStringLiteral("Mix")}, true, false);
    EXPECT_DOUBLE_EQ(Mix->GetPrice(Oats), 1.5);
    EXPECT_DOUBLE_EQ(Mix->GetPrice(SportMuesli), 1.2);
}

TEST_F(FeedPriceSharingTest, ShareSetsHoldersAddsMissingFeedsAndWritesTopLevelLists)
{
    // Sharing without adding missing feeds but with horses gives these results. Other gets hay at
    // 0.4 and no oats entry. The quick list's oats becomes 0.5, and Bella's hay becomes 0.4
    // through the stable. Other's file is written; the quick list's file is not.
    SharePrices(*Own, {TimothyHay, Oats}, {QStringLiteral("Winter list"), QStringLiteral("Quick oats"), YardList},
                false, true);
    EXPECT_DOUBLE_EQ(Other->GetPrice(TimothyHay), 0.4);
    EXPECT_FALSE(Other->HasFeedID(Oats));
    auto quick = GLnvClasses()->UserFeedListCollection->GetFeedList(QStringLiteral("Quick oats"));
    EXPECT_DOUBLE_EQ(quick->GetPrice(Oats), 0.5);
    EXPECT_DOUBLE_EQ(Yard->GetHorse(QStringLiteral("Bella"))->FeedList->GetPrice(TimothyHay), 0.4);
    EXPECT_TRUE(QFile::exists(FeedListFileName(*Other)));
    EXPECT_FALSE(QFile::exists(FeedListFileName(*quick))); // quick lists are kept at shut-down

    // With missing feeds added, Other gains oats at 0 kg and 0.5, and its file on disk holds it.
    SharePrices(*Own, {Oats}, {QStringLiteral("Winter list")}, true, false);
    ASSERT_TRUE(Other->HasFeedID(Oats));
    EXPECT_DOUBLE_EQ(Other->GetKilo(Oats), 0.0);
    EXPECT_DOUBLE_EQ(Other->GetPrice(Oats), 0.5);
    TFeedList reread;
    LoadFeedListFromFile(reread, FeedListFileName(*Other));
    EXPECT_TRUE(reread.HasFeedID(Oats));
}

// A recipient whose window is open (its mirror written) with a change of its own: a price
// typed with the recipient ticked, or shared, reaches its file without that change, and a
// No at its close keeps the price and undoes the change.
TEST_F(FeedPriceSharingTest, AnOpenRecipientKeepsThePriceThroughItsNoAndItsFileLacksItsOwnChange)
{
    // Runs once with the price shared and once with it typed. Each pass builds and removes its own
    // open list.
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share ? "shared" : "typed");
        auto open = MakeList(QStringLiteral("Open list"), {TimothyHay, Oats});
        // The file and the mirror hold the list before its own change. The 4 kg of oats is a
        // change made only in memory.
        ASSERT_TRUE(SaveFeedListToFile(*open, FeedListFileName(*open)));
        ASSERT_TRUE(SaveMirrorXMLFile(*open));
        open->GetInfo(Oats)->SetKilo(4.0);
        // Registered only for this pass and removed at 491, so the next pass does not find two
        // lists of one name.
        Lookup.TreeFeedLists << qMakePair(open->FeedListName, open.get());
        if (share)
            EXPECT_TRUE(SharePrices(*Own, {TimothyHay}, {open->FeedListName}, false, false).isEmpty());
        else
            EditFeedPrice(*Own, TimothyHay, 0.4, false, {open->FeedListName});
        Lookup.TreeFeedLists.removeLast();

        // The file holds the new price but oats still at 0 kg, so the window's own change is not
        // written. That change also keeps the list's checksum off its start value.
        TFeedList stored;
        LoadFeedListFromFile(stored, FeedListFileName(*open));
        EXPECT_DOUBLE_EQ(stored.GetPrice(TimothyHay), 0.4);
        EXPECT_DOUBLE_EQ(stored.GetKilo(Oats), 0.0);
        EXPECT_NE(open->StartChecksum, open->CheckSumNow());
        // Reloading the mirror plays the No: the price stays 0.4, oats goes back to 0 kg, and the
        // checksum matches its start again.
        ReloadMirrorXML(*open);
        EXPECT_DOUBLE_EQ(open->GetPrice(TimothyHay), 0.4);
        EXPECT_DOUBLE_EQ(open->GetKilo(Oats), 0.0);
        EXPECT_EQ(open->StartChecksum, open->CheckSumNow());
        // Removing the mirror leaves nothing for the next pass.
        DeleteMirrorXMLFile(*open);
    }
}

// A price passed on to the horses of a stable while a horse's window is open: the window's
// last saved version takes it too. A window changed by nothing else closes without a
// question; No puts back only what was changed in the window and keeps the price.
TEST_F(FeedPriceSharingTest, PricesPassedToAnOpenHorseWindowSurviveItsNo)
{
    const struct {
        const char* Name;
        std::function<void()> Pass; // 7.5 for the timothy hay
    } passes[] = {
        {"shared",
         [this] {
             Own->SetPrice(TimothyHay, 7.5);
             EXPECT_TRUE(SharePrices(*Own, {TimothyHay}, {YardList}, false, true).isEmpty());
         }},
        {"typed with the stable's list ticked",
         [this] { EditFeedPrice(*Own, TimothyHay, 7.5, true, {YardList}); }},
        {"typed in the stable's list",
         [this] { EditFeedPrice(Yard->StableFeedList(), TimothyHay, 7.5, true, {}); }},
        {"the stable's prices given to its horses",
         [this] {
             Yard->StableFeedList().SetPrice(TimothyHay, 7.5);
             EXPECT_EQ(SyncStableFeedPrices(*Yard), 1);
         }},
    };
    // Each of the four passes runs with each of the three closes, twelve runs in all.
    const struct {
        const char* Name;
        bool Changed; // 3 kg of hay to 3.5 kg in the window
        THorseCloseChoice Answer;
        int Questions;
        double Kilo; // afterwards
    } closes[] = {
        {"unchanged", false, hcCancel, 0, 3.0},
        {"changed, no", true, hcKeepLastSaved, 1, 3.0},
        {"changed, yes", true, hcSave, 1, 3.5},
    };
    for (const auto& pass : passes)
        for (const auto& close : closes) {
            SCOPED_TRACE(std::string(pass.Name) + ", " + close.Name);
            THorse& bella = *Yard->GetHorse(QStringLiteral("Bella"));
            // Each run resets Bella's price, her kilos and her start checksum, so runs do not
            // depend on earlier ones.
            bella.FeedList->SetPrice(TimothyHay, 0.25);
            bella.FeedList->GetInfo(TimothyHay)->SetKilo(3.0);
            bella.ChecksumStart = bella.CheckSumNow();
            TAnsweringCloseAsker asker;
            asker.Answer = close.Answer;
            // The session opens before the kilo change and the pass. Changed reports the kilo
            // change only, not the price passed in.
            THorseWindowSession window(&bella);
            if (close.Changed)
                bella.FeedList->GetInfo(TimothyHay)->SetKilo(3.5);

            pass.Pass();

            EXPECT_DOUBLE_EQ(bella.FeedList->GetPrice(TimothyHay), 7.5);
            EXPECT_EQ(window.Changed(), close.Changed);
            // Every close query ends in hoClose. The unchanged row answers Cancel yet closes with
            // no question asked. After No the hay is back to 3 kg, after Yes it is 3.5, and the
            // price is 7.5 either way.
            EXPECT_EQ(window.FormCloseQuery(), hoClose);
            EXPECT_EQ(asker.Asked.size(), close.Questions);
            EXPECT_DOUBLE_EQ(bella.FeedList->GetPrice(TimothyHay), 7.5);
            EXPECT_DOUBLE_EQ(bella.FeedList->GetKilo(TimothyHay), close.Kilo);
            window.LetGo();
        }
}

TEST_F(FeedPriceSharingTest, SummaryNameFormats)
{
    const QString word = QStringLiteral("feeds");
    // Three or nine names go one per line; nine give eight breaks. Twelve go four per line. Of 45
    // names, the first ten go one per line, followed by ".... + 35 feeds" (45 - 10).
    EXPECT_EQ(FormatShareNames(ShareNames(3), word), QStringLiteral("F1\r\nF2\r\nF3"));
    EXPECT_EQ(FormatShareNames(ShareNames(9), word).count(QStringLiteral("\r\n")), 8);
    EXPECT_EQ(FormatShareNames(ShareNames(12), word),
              QStringLiteral("F1, F2, F3, F4,\r\nF5, F6, F7, F8,\r\nF9, F10, F11, F12"));
    const QString forty5 = FormatShareNames(ShareNames(45), word);
    EXPECT_TRUE(forty5.startsWith(QStringLiteral("F1\r\nF2\r\n")));
    EXPECT_TRUE(forty5.endsWith(QStringLiteral("F10\r\n.... + 35 feeds"))) << forty5.toStdString();

    // The summary starts with the translated list label and the quoted list name, then the feed
    // names one per line, then a line beginning "1 ".
    const QString summary = ShareSummary(*Own, {TimothyHay, Oats}, {QStringLiteral("Winter list")});
    EXPECT_TRUE(summary.startsWith(TranslateText(QStringLiteral("FeedListTxt")) + QStringLiteral(" \"My prices\"\r\n")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Timothy hay\r\nOats\r\n1 ")));

    // (1, 1) gives no message. (0, 0) gives two "- " items under one not-completed text.
    EXPECT_TRUE(ShareMissingMessage(1, 1).isEmpty());
    EXPECT_EQ(ShareMissingMessage(0, 0).count(QStringLiteral("- ")), 2);
    EXPECT_EQ(ShareMissingMessage(0, 0).count(TranslateText(QStringLiteral("SelectionNotCompletedTxt"))), 1);
}

TEST_F(FeedPriceSharingTest, ClearingBrandPricesAndThePricedList)
{
    Own->SetPrice(SportMuesli, 2.0);
    // Clearing the brand's prices sets SportMuesli from 2.0 to 0 and keeps Oats at 0.5. The priced
    // list then holds hay and oats only, named after the source plus " - ".
    ClearBrandPrices(*Own, Tindervale);
    EXPECT_DOUBLE_EQ(Own->GetPrice(SportMuesli), 0.0);
    EXPECT_DOUBLE_EQ(Own->GetPrice(Oats), 0.5);
    const auto priced = PricedFeedList(*Own);
    EXPECT_EQ(priced->FeedIDs(), (QList<int>{TimothyHay, Oats}));
    EXPECT_TRUE(priced->FeedListName.startsWith(QStringLiteral("My prices - ")));
}

TEST_F(FeedPriceSharingTest, BrandTableByNameByPriceAndBackKeepsItsRows)
{
    auto list = MakeList(QStringLiteral("Brand list"), {MeadowHaylage, SportMuesli, MineralPellets, Oats});
    list->SetPrice(MeadowHaylage, 0.3);
    list->SetPrice(SportMuesli, 1.1);
    list->SetPrice(MineralPellets, 2.0);
    const QList<int> byName{MeadowHaylage, MineralPellets, SportMuesli};
    // By name the rows come alphabetically. By price they come from highest to lowest: 2.0, 1.1,
    // 0.3. Oats is not among the rows. Switching back to name gives the same rows in the first
    // order.
    EXPECT_EQ(BrandPriceRows(*list, Tindervale, true), byName);
    EXPECT_EQ(BrandPriceRows(*list, Tindervale, false), (QList<int>{MineralPellets, SportMuesli, MeadowHaylage}));
    EXPECT_EQ(BrandPriceRows(*list, Tindervale, true), byName);
}
