// The feed-mix calculator without a window: the type suggestion, the cost line, shares,
// scaling and spinning, page visibility, the grid model, the analysis file, the close
// rule, and saving or copying the mix list.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feedpages/uFeedCalculator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {


// Runs without a window. Mix builds a list flagged as a mix, with each feed at the given kilos and
// price 0.
class FeedCalculatorTest : public FeedWindowTest {
protected:
    // A mix list of the given feeds and kilos (price 0).
    static std::unique_ptr<TFeedList> Mix(std::initializer_list<std::pair<int, double>> entries)
    {
        auto list = std::make_unique<TFeedList>(QStringLiteral("Mix"));
        list->IsMixFeedList = true;
        for (const auto& [id, kilo] : entries)
            list->Add(id, std::make_unique<TFeedInfo>(kilo, 0.0));
        return list;
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
};

} // namespace

// The last AddFixture argument lines up with the dry-matter ratios in the case labels (20 gives
// 0.2). Without amounts the type follows feed counts: two roughages beat one concentrate, a
// one-to-one tie goes to concentrate, and two minerals give vitminmix. With amounts, dry matter
// decides, so 1 kg of hay against 5 kg of oats gives concentrate.
TEST_F(FeedCalculatorTest, TheSuggestedTypeFollowsCountsWithoutAmountsAndDryMatterWithThem)
{
    AddFixture(201, QStringLiteral("Salt lick"), vitminmix, Tindervale, guaranty, 95.0);
    AddFixture(202, QStringLiteral("Wet grass"), pasture, Generic44, guaranty, 20.0);
    AddFixture(203, QStringLiteral("Wet grass 2"), pasture, Generic44, guaranty, 20.0);
    AddFixture(204, QStringLiteral("Half dry"), haylage, Generic44, guaranty, 50.0);
    AddFixture(205, QStringLiteral("Half dry 2"), haylage, Generic44, guaranty, 50.0);
    AddFixture(206, QStringLiteral("Dry"), hay, Generic44, guaranty, 80.0);
    AddFixture(207, QStringLiteral("Dry 2"), hay, Generic44, guaranty, 80.0);
    const struct {
        const char* Case;
        std::unique_ptr<TFeedList> List;
        TFeedType Expected;
    } cases[] = {
        {"two roughages, one concentrate", Mix({{TimothyHay, 0}, {MeadowHaylage, 0}, {Oats, 0}}), hay},
        {"one roughage, one concentrate", Mix({{TimothyHay, 0}, {Oats, 0}}), concentrate},
        {"two minerals, one roughage", Mix({{MineralPellets, 0}, {201, 0}, {TimothyHay, 0}}), vitminmix},
        {"dry-matter ratio 0.2", Mix({{202, 5}, {203, 5}}), pasture},
        {"dry-matter ratio 0.5", Mix({{204, 5}, {205, 5}}), haylage},
        {"dry-matter ratio 0.8", Mix({{206, 5}, {207, 5}}), hay},
        {"concentrate-led dry matter", Mix({{TimothyHay, 1}, {Oats, 5}}), concentrate},
        {"mineral-led dry matter", Mix({{TimothyHay, 1}, {MineralPellets, 5}}), vitminmix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(SuggestFeedType(*c.List), c.Expected);
    }
}

TEST_F(FeedCalculatorTest, TheCostLineGivesPricePerKgTotalAndCostInTheCurrency)
{
    UserAccount().Country = 44;
    auto mix = Mix({{TimothyHay, 3}, {Oats, 1}});
    // With every price at 0, the cost line says not available instead of showing a price of 0.
    EXPECT_EQ(FeedMixCostText(*mix, 44, 44),
              T("FeedMixCostTxt") + QStringLiteral(" ") + LowerFirst(T("NotAvailableTxt")));
    EXPECT_EQ(MixPricePerKg(*mix), 0.0);

    mix->SetPrice(TimothyHay, 2.0);
    mix->SetPrice(Oats, 6.0);
    // 3 kg at 2 and 1 kg at 6 give (3·2 + 1·6)/4 = 3.0 per kg. The total part of the line is then
    // 4.0 kg × 3.00 = 12.00.
    EXPECT_DOUBLE_EQ(MixPricePerKg(*mix), 3.0);
    const QString pound = CurrencySymbol(44, 44);
    EXPECT_EQ(FeedMixCostText(*mix, 44, 44), T("FeedMixCostTxt") + QStringLiteral(" 3.00 ") + pound +
                                                 QStringLiteral("/kg.   4.0 kg = 12.00 ") + pound);
    // Country 36 has money without decimals.
    const QString forint = CurrencySymbol(36, 44);
    EXPECT_EQ(FeedMixCostText(*mix, 36, 44), T("FeedMixCostTxt") + QStringLiteral(" 3 ") + forint +
                                                 QStringLiteral("/kg.   4.0 kg = 12 ") + forint);

    // Prices without amounts are no cost either.
    mix->ClearKilos();
    // With prices but no kilos there is nothing to weight the prices by, so the line again says
    // not available.
    EXPECT_TRUE(FeedMixCostText(*mix, 44, 44).endsWith(LowerFirst(T("NotAvailableTxt"))));
}

TEST_F(FeedCalculatorTest, SharesScalingAndTheSpinnerKeepAmountsSound)
{
    // A share of 0 out of 0 prints "0%" without decimals instead of dividing by zero.
    EXPECT_EQ(FeedMixShareText(10, 40), QStringLiteral("25.00%"));
    EXPECT_EQ(FeedMixShareText(30, 40), QStringLiteral("75.00%"));
    EXPECT_EQ(FeedMixShareText(0, 0), QStringLiteral("0%"));

    auto mix = Mix({{TimothyHay, 10}, {Oats, 30}});
    // Scaling keeps each feed's share: going from 40 kg to 50 kg multiplies every amount by 1.25,
    // so 10 becomes 12.5 and 30 becomes 37.5.
    EXPECT_TRUE(ScaleMixToTotal(*mix, 50));
    EXPECT_DOUBLE_EQ(mix->GetKilo(TimothyHay), 12.5);
    EXPECT_DOUBLE_EQ(mix->GetKilo(Oats), 37.5);
    EXPECT_FALSE(ScaleMixToTotal(*mix, 0)); // a total of 0 does not wipe the mix
    EXPECT_DOUBLE_EQ(mix->TotalKiloFeed(), 50.0);

    auto empty = Mix({{TimothyHay, 0}, {Oats, 0}});
    // A mix of all zero amounts has no shares to keep, so scaling returns false and leaves the
    // total at 0.
    EXPECT_FALSE(ScaleMixToTotal(*empty, 50));
    EXPECT_EQ(empty->TotalKiloFeed(), 0.0);

    // From the rows: step index 1 moves by 0.1 (0.05 up to 0.15, 0.3 down to 0.2) and index 2 by
    // 0.01 (2.0 down to 1.99). A step that would go below zero lands on 0 (0.05 down, and 1.0 down
    // at index 0). EXPECT_GE checks this lower bound on every row.
    const struct {
        double Kilo;
        int StepIndex;
        bool Up;
        double Expected;
    } spins[] = {{0.05, 1, false, 0.0}, {0.05, 1, true, 0.15}, {1.0, 0, false, 0.0},
                 {0.3, 1, false, 0.2},  {2.0, 2, false, 1.99}, {0.0, 0, false, 0.0}};
    for (const auto& s : spins) {
        SCOPED_TRACE(testing::Message() << s.Kilo << (s.Up ? " up " : " down ") << AmountStepOfIndex(s.StepIndex));
        EXPECT_NEAR(SpinAmount(s.Kilo, AmountStepOfIndex(s.StepIndex), s.Up), s.Expected, 1e-12);
        EXPECT_GE(SpinAmount(s.Kilo, AmountStepOfIndex(s.StepIndex), s.Up), 0.0);
    }
}

TEST_F(FeedCalculatorTest, PagesShowByFeedCountAndTotal)
{
    // Read position by position, the table turns the first flag on for two feeds, the second for
    // two feeds with a total above 0, and the third for any feed with a total above 0.
    const struct {
        int Feeds;
        double Total;
        TMixPageVisibility Expected;
    } cases[] = {
        {0, 0, {false, false, false}}, {1, 0, {false, false, false}}, {1, 5, {false, false, true}},
        {2, 0, {true, false, false}},  {2, 5, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Feeds << " feeds, " << c.Total << " kg");
        EXPECT_EQ(UpdatePageVisibility(c.Feeds, c.Total), c.Expected);
    }
}

TEST_F(FeedCalculatorTest, TheGridEditsTheMixAndRefusesNegativeAmounts)
{
    auto mix = Mix({{Oats, 30}, {TimothyHay, 10}});
    TFeedMixTableModel model;
    int edits = 0;
    model.Edited = [&edits] { ++edits; };
    model.SetMix(mix.get(), 44, 44);
    ASSERT_EQ(model.rowCount(), 2);
    // Type order: the hay before the grain.
    EXPECT_EQ(model.FeedIDOfRow(0), TimothyHay);
    EXPECT_EQ(model.data(model.index(0, TFeedMixTableModel::colName)).toString(), QStringLiteral("Timothy hay"));
    EXPECT_EQ(model.data(model.index(0, TFeedMixTableModel::colShare)).toString(), QStringLiteral("25.00%"));
    EXPECT_EQ(model.data(model.index(1, TFeedMixTableModel::colShare)).toString(), QStringLiteral("75.00%"));

    // Negative kilos, negative prices and any write to the share column are refused. Each refusal
    // leaves the mix as it was and does not call Edited.
    const QModelIndex kilo = model.index(0, TFeedMixTableModel::colKilo);
    EXPECT_FALSE(model.setData(kilo, -1.0));
    EXPECT_FALSE(model.setData(model.index(0, TFeedMixTableModel::colPrice), -1.0));
    EXPECT_FALSE(model.setData(model.index(0, TFeedMixTableModel::colShare), 5.0));
    EXPECT_EQ(mix->GetKilo(TimothyHay), 10.0);
    EXPECT_EQ(edits, 0);

    // Accepted edits go straight into the mix list. Hay is now 30 of 60 kg, so its share reads
    // 50.00%, and Edited ran once per accepted edit.
    EXPECT_TRUE(model.setData(kilo, 30.0));
    EXPECT_TRUE(model.setData(model.index(1, TFeedMixTableModel::colPrice), 2.5));
    EXPECT_EQ(mix->GetKilo(TimothyHay), 30.0);
    EXPECT_EQ(mix->GetPrice(Oats), 2.5);
    EXPECT_EQ(model.data(model.index(0, TFeedMixTableModel::colShare)).toString(), QStringLiteral("50.00%"));
    EXPECT_EQ(edits, 2);
    EXPECT_FALSE(model.flags(model.index(0, TFeedMixTableModel::colName)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(kilo) & Qt::ItemIsEditable);
}

// The analysis file (shown and printed) is UTF-8 behind its mark, which the browser obeys
// over the iso-8859-1 of the classic head: "Fôrblanding1" reads as written.
TEST_F(FeedCalculatorTest, TheAnalysisFileHoldsThePageHeadAndTheRecipe)
{
    auto mix = Mix({{TimothyHay, 3}, {Oats, 1}});
    mix->FeedListName = QStringLiteral("F\u00f4rblanding1");
    const auto fileBytes = [] {
        QFile file(FeedMixFileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    // The UTF-8 byte order mark the file must start with.
    const QByteArray bom("\xEF\xBB\xBF", 3);
    ASSERT_TRUE(WriteFeedMixAnalysis(*mix));
    EXPECT_EQ(QFileInfo(FeedMixFileName()).fileName(), QStringLiteral("tempmix.htm"));
    QByteArray bytes = fileBytes();
    ASSERT_TRUE(bytes.startsWith(bom));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // After the mark comes the classic head with a CRLF, and somewhere after it the recipe HTML
    // built from the same mix.
    EXPECT_TRUE(text.startsWith(HtmlClassicHead() + QStringLiteral("\r\n")));
    const QString recipe = FeedMixRecipeAndFeedAnalysisAsHTML(*mix, QString());
    ASSERT_FALSE(recipe.isEmpty());
    EXPECT_TRUE(text.contains(recipe));
    EXPECT_TRUE(text.contains(QStringLiteral("Timothy hay")));
    EXPECT_TRUE(text.contains(QStringLiteral("F\u00f4rblanding1")));

    // Writing again with the extra arguments overwrites the same file, which still starts with the
    // mark and still holds the list name.
    ASSERT_TRUE(WriteFeedMixAnalysis(*mix, true, QStringLiteral("Kveldsblanding")));
    bytes = fileBytes();
    ASSERT_TRUE(bytes.startsWith(bom));
    EXPECT_TRUE(QString::fromUtf8(bytes.mid(3)).contains(QStringLiteral("F\u00f4rblanding1")));
}

TEST_F(FeedCalculatorTest, ClosingAsksOnlyAfterChangesAndNeverLosesTheList)
{
    auto mix = Mix({{TimothyHay, 3}, {Oats, 1}});
    QDir().mkpath(FeedListFilePath());
    const QString file = FeedListFileName(*mix);
    // The file is removed, so the first No below finds no saved list.
    QFile::remove(file);
    // Setting StartChecksum to the current checksum marks the list as unchanged.
    mix->StartChecksum = mix->CheckSumNow();

    // Unchanged: no question.
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Close);
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    // Cancel keeps the window; No without a file keeps the list as it is, for the window
    // to drop the mix that was never saved.
    mix->GetInfo(Oats)->SetKilo(2);
    // Answers are used one per question, in order: Cancel on the first close, No on the second.
    Notifier.Answers = {TDialogAnswer::Cancel, TDialogAnswer::No};
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Keep);
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Drop);
    ASSERT_EQ(Notifier.Questions.size(), 2);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNoCancel);
    EXPECT_EQ(Notifier.Questions[0].Caption, QStringLiteral("Mix"));
    EXPECT_EQ(mix->GetKilo(Oats), 2.0);

    // Yes writes the file.
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Close);
    ASSERT_TRUE(QFile::exists(file));
    // After Yes the list is saved and StartChecksum is updated, so the list counts as unchanged
    // again.
    EXPECT_EQ(mix->StartChecksum, mix->CheckSumNow());

    // No reloads the saved list.
    mix->GetInfo(Oats)->SetKilo(9);
    mix->RemoveInfo(TimothyHay);
    Notifier.Answers = {TDialogAnswer::No};
    // No after a save reloads the file: the removed hay comes back at 3 kg and oats return to 2
    // kg.
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Close);
    EXPECT_EQ(mix->Count(), 2);
    EXPECT_EQ(mix->GetKilo(Oats), 2.0);
    EXPECT_EQ(mix->GetKilo(TimothyHay), 3.0);

    // No with a damaged file keeps the list and says so.
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("<FeedList><broken");
    }
    // The file now holds broken XML, so the reload fails. The edited list (oats at 7 kg) stays,
    // and one message naming the file is shown.
    mix->GetInfo(Oats)->SetKilo(7);
    Notifier.Messages.clear();
    Notifier.Answers = {TDialogAnswer::No};
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Close);
    EXPECT_EQ(mix->Count(), 2);
    EXPECT_EQ(mix->GetKilo(Oats), 7.0);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].contains(file));
}

// A new mix is stored empty when it is made; closed as it was made it is dropped without a
// question, No to saving its feeds drops it, while a mix saved with feeds goes back to them.
TEST_F(FeedCalculatorTest, NoOnAMixNeverSavedWithFeedsDropsIt)
{
    QDir().mkpath(FeedListFilePath());
    auto mix = Mix({});
    const QString file = FeedListFileName(*mix);
    ASSERT_TRUE(SaveFeedListToFile(*mix, file));
    mix->StartChecksum = mix->CheckSumNow();
    // The freshly saved empty mix, closed unchanged, is dropped without any question.
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Drop);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    mix->Add(TimothyHay, std::make_unique<TFeedInfo>(4.0, 0.0));
    Notifier.Answers = {TDialogAnswer::No};
    // After a feed is added, No still drops the mix, because its saved file holds no feeds.
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Drop);

    mix->Add(Oats, std::make_unique<TFeedInfo>(1.0, 0.0));
    ASSERT_TRUE(SaveFeedListToFile(*mix, file));
    mix->StartChecksum = mix->CheckSumNow();
    mix->GetInfo(Oats)->SetKilo(5.0);
    Notifier.Answers = {TDialogAnswer::No};
    // Once the mix is saved with feeds, No reloads them: oats go back from 5 kg to 1 kg and the
    // window closes.
    EXPECT_EQ(FeedCalculatorCloseQuery(*mix), TMixClose::Close);
    EXPECT_EQ(mix->GetKilo(Oats), 1.0);
}

TEST_F(FeedCalculatorTest, SavingAndCopyingTheMixList)
{
    auto mix = Mix({{TimothyHay, 3}, {Oats, 1}});
    mix->IsMixFeedList = false;
    QDir().mkpath(FeedListFilePath());
    TFeedMixSaveModel save(*mix);

    // A StartChecksum of 0 makes the list count as changed before SaveList runs.
    mix->StartChecksum = 0;
    // SaveList flags the list as a mix, records the feed type, writes the file and resets the
    // checksum. The reread file carries the same type and amounts, and one message ends with the
    // file path.
    ASSERT_TRUE(save.SaveList(grain));
    EXPECT_TRUE(mix->IsMixFeedList);
    EXPECT_EQ(mix->FeedMixFeedType, grain);
    EXPECT_EQ(mix->StartChecksum, mix->CheckSumNow());
    ASSERT_TRUE(QFile::exists(FeedListFileName(*mix)));
    TFeedList reread;
    LoadFeedListFromFile(reread, FeedListFileName(*mix));
    EXPECT_EQ(reread.FeedMixFeedType, grain);
    EXPECT_EQ(reread.GetKilo(TimothyHay), 3.0);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(QStringLiteral("Mix ")));
    EXPECT_TRUE(Notifier.Messages[0].endsWith(FeedListFileName(*mix)));

    // A copy takes the first free name made from "Mix_copy", joins the tree and its file;
    // the mix's own unsaved changes stay unsaved.
    mix->GetInfo(Oats)->SetKilo(4);
    const int unsaved = mix->StartChecksum;
    TFeedList* copy = save.CopyList(grain);
    ASSERT_NE(copy, nullptr);
    // The lookup was asked once for a free name based on "Mix_copy", and the first copy got that
    // name back. The copy is then found in the tree under it.
    EXPECT_EQ(Lookup.FirstFreeRequests, QStringList({QStringLiteral("Mix_copy")}));
    EXPECT_EQ(copy->FeedListName, QStringLiteral("Mix_copy"));
    EXPECT_EQ(Lookup.FindFeedListNode(QStringLiteral("Mix_copy")), copy);
    EXPECT_TRUE(copy->IsMixFeedList);
    EXPECT_EQ(copy->GetKilo(Oats), 4.0);
    EXPECT_TRUE(QFile::exists(FeedListFileName(*copy)));
    EXPECT_EQ(mix->StartChecksum, unsaved);

    // Setting FirstFreeName makes the lookup hand out "Mix_copy1" for the second copy, which gets
    // its own file.
    Lookup.FirstFreeName = QStringLiteral("Mix_copy1");
    TFeedList* second = save.CopyList(grain);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FeedListName, QStringLiteral("Mix_copy1"));
    EXPECT_TRUE(QFile::exists(FeedListFileName(*second)));
}

TEST_F(FeedCalculatorTest, TargetListsLeaveOutTheGuarantyTheUserFeedsAndTheMix)
{
    auto mix = Mix({{TimothyHay, 3}});
    auto guaranty = MakeList(QStringLiteral("Guaranty"), {}, lkGuaranty);
    auto mine = MakeList(QStringLiteral("My feeds"), {}, lkUser);
    auto yard = MakeList(QStringLiteral("Yard"), {}, lkStable);
    auto plain = MakeList(QStringLiteral("Winter"), {});
    Lookup.TreeFeedLists = {{QStringLiteral("Guaranty"), guaranty.get()},
                            {QStringLiteral("My feeds"), mine.get()},
                            {QStringLiteral("Yard"), yard.get()},
                            {QStringLiteral("Mix"), mix.get()},
                            {QStringLiteral("Winter"), plain.get()}};
    TFeedMixSaveModel save(*mix);
    // The guaranty list, the user's own list and the mix itself are left out. With true, only the
    // lkStable list Yard remains.
    EXPECT_EQ(save.TargetFeedListNames(false), QStringList({QStringLiteral("Yard"), QStringLiteral("Winter")}));
    EXPECT_EQ(save.TargetFeedListNames(true), QStringList({QStringLiteral("Yard")}));

    // Nothing saved yet: no horse feed, so adding does nothing; without ticks the user is
    // asked first and Yes goes back to ticking.
    bool askedToTick = false;
    // No feed has been saved yet, so adding returns an empty report. With no ticked lists the
    // SaveTo question comes first, and the answer Yes sets askedToTick.
    EXPECT_TRUE(save.AddToFeedLists({}, false, &askedToTick).isEmpty());
    EXPECT_TRUE(askedToTick);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Caption, T("SaveToTxt") + QStringLiteral("?"));
    // With a tick but still no saved feed, nothing is added to Winter.
    EXPECT_TRUE(save.AddToFeedLists({QStringLiteral("Winter")}, false).isEmpty());
    EXPECT_EQ(plain->Count(), 0);
    EXPECT_FALSE(save.MixSavedAndUnchanged());
    // Before any save, the suggested feed name is the translated HorseFeedTxt text.
    EXPECT_EQ(save.DefaultFeedName(), T("HorseFeedTxt"));
}
