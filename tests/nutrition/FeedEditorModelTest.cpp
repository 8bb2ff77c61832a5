// The feed editor without a window: brands and lists, the tasks, publishing and deleting
// through the recording exchanges, the values page's rules, the URL test.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingNotifier.h"
#include "common/ShippedTexts.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feedpages/FeedEditor.h"

#include <gtest/gtest.h>

namespace {


class FeedEditorModelTest : public FeedWindowTest {
protected:
    // Added with no feeds by SetUp; it drives the no-feeds question, the template list and the
    // name rule.
    static constexpr int Abcd = 30;        // a brand without feeds
    // The lower-case first letter shows that FeedNames sorts without regard to case.
    static constexpr int AppleCubes = 110; // Tindervale, lower-case name

    void SetUp() override
    {
        FeedWindowTest::SetUp();
        AddBrand(Abcd, QStringLiteral("Abcd"));
        AddFixture(AppleCubes, QStringLiteral("apple cubes"), concentrate, Tindervale, guaranty, 89.0);
    }

    // An editor on Tindervale's feeds with Feed open for editing.
    void OpenForEdit(int feed)
    {
        // The editor shows only the brands whose IDs are passed as strings; ChooseBrand(0) then
        // picks the first. The ASSERTs end only this helper on failure, not the calling test.
        Model.FormShow({QString::number(Tindervale)});
        ASSERT_EQ(Model.ChooseBrand(0), TFeedEditorModel::bcFeeds);
        ASSERT_EQ(Model.OpenFeed(feed), TFeedEditorModel::orOpened);
    }

    TFeedEditorControls ControlsOfOpenFeed() const
    {
        TFeedEditorControls c;
        // A name that passes the brand's name rule.
        c.Name = "Tindervale Mills " + Model.EditFeed()->FeedName();
        // The group index is taken from the feed's own type, so reading these controls keeps the
        // stored type.
        c.GroupIndex = FeedEditorGroupIndex(Model.EditFeed()->FeedType());
        c.SourceIndex = Model.EditFeed()->FeedSource();
        c.DryMatter = Model.EditFeed()->DryMatter();
        c.Recommendation = Model.EditFeed()->UserText();
        c.URL = Model.EditFeed()->FeedUrl();
        return c;
    }

    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
    TFeedEditorModel Model;
};

TEST_F(FeedEditorModelTest, BrandsComeFromTheEditListInItsOrderAndOnlyKnownOnes)
{
    // The quoted entry and the unknown ID 999 are dropped. The rest keep the list's order:
    // Brambleford first, then Tindervale.
    const QList<TBrandEntry> brands =
        FeedEditorBrandEntries({QString::number(Brambleford), QStringLiteral("\"LV-17\""), QStringLiteral("999"),
                                QString::number(Tindervale)});
    ASSERT_EQ(brands.size(), 2);
    EXPECT_EQ(brands[0].BrandID, Brambleford);
    EXPECT_EQ(brands[1].Name, "Tindervale Mills");
}

TEST_F(FeedEditorModelTest, ABrandWithoutFeedsOffersANewFeed)
{
    Model.FormShow({QString::number(Abcd), QString::number(Tindervale)});
    // Choosing Abcd asks whether to make a new feed. Cancel gives bcNoBrand with no brand
    // selected, and Yes gives bcNewFeed with Abcd selected. Choosing Tindervale, which has feeds,
    // asks nothing, so the count stays at two.
    Notifier.Answers = {TDialogAnswer::Cancel, TDialogAnswer::Yes};
    EXPECT_EQ(Model.ChooseBrand(0), TFeedEditorModel::bcNoBrand);
    EXPECT_EQ(Model.SelectedBrandID(), 0);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_TRUE(Notifier.Questions[0].Text.startsWith("Abcd: " + T("BrandHasNoFeedsTxt")));
    EXPECT_EQ(Model.ChooseBrand(0), TFeedEditorModel::bcNewFeed);
    EXPECT_EQ(Model.SelectedBrandID(), Abcd);
    EXPECT_EQ(Model.ChooseBrand(1), TFeedEditorModel::bcFeeds);
    EXPECT_EQ(Notifier.Questions.size(), 2);
}

TEST_F(FeedEditorModelTest, FeedNamesSortWithoutCaseAndLastUpdatesShowTheNewestDayFirst)
{
    QStringList names;
    for (const auto& e : TFeedEditorModel::FeedNames(Tindervale))
        names << e.Text;
    // A case-sensitive sort would put every upper-case name before "apple cubes".
    EXPECT_EQ(names, QStringList({"apple cubes", "Digestive aid", "Meadow haylage", "Mineral pellets",
                                  "Sport muesli"}));

    Fixture(MeadowHaylage)->SetLastUpDated(QDateTime(QDate(2026, 2, 20), QTime(8, 0)));
    Fixture(SportMuesli)->SetLastUpDated(QDateTime(QDate(2025, 12, 1), QTime(23, 0)));
    Fixture(AppleCubes)->SetLastUpDated(QDateTime(QDate(2026, 3, 1), QTime(1, 0)));
    const auto updates = TFeedEditorModel::LastUpdates(Tindervale);
    ASSERT_EQ(updates.size(), 5);
    // The day is shown as dd/MM/yyyy, then five blanks and the name. The newest update, 1 March
    // 2026, comes first.
    EXPECT_EQ(updates[0].Text, "01/03/2026     apple cubes");
    EXPECT_EQ(updates[0].FeedID, AppleCubes);
    EXPECT_EQ(updates[1].Text, "20/02/2026     Meadow haylage");
    // Sport muesli, dated 1 December 2025, is the oldest and comes last.
    EXPECT_EQ(updates[4].Text, "01/12/2025     Sport muesli");
}

TEST_F(FeedEditorModelTest, DateSortListSortsByDayStablyAndRefusesAnIndexOutOfRange)
{
    TDateSortList list;
    list.Add(std::make_unique<TDateSort>("b", 2, QDateTime(QDate(2026, 1, 2), QTime(23, 0))));
    list.Add(std::make_unique<TDateSort>("a", 1, QDateTime(QDate(2026, 1, 2), QTime(1, 0))));
    list.Add(std::make_unique<TDateSort>("c", 3, QDateTime(QDate(2025, 5, 5), QTime(12, 0))));
    // Sort compares days only, oldest first. "b" at 23:00 and "a" at 01:00 share a day and keep
    // their order of adding, though a time sort would swap them.
    list.Sort();
    EXPECT_EQ(list.GetDateSortByIndex(0)->Fname, "c");
    EXPECT_EQ(list.GetDateSortByIndex(1)->Fname, "b"); // same day: order kept
    EXPECT_EQ(list.GetDateSortByIndex(2)->Fname, "a");
    // Index 3 is one past the end and -1 is below zero; both throw rather than return null.
    EXPECT_THROW(list.GetDateSortByIndex(3), ELynvaleException);
    EXPECT_THROW(list.GetDateSortByIndex(-1), ELynvaleException);
}

TEST_F(FeedEditorModelTest, NewFeedsStartFromTheTemplateOrEmpty)
{
    struct Case {
        const char* Label;
        int Template; // 0: none
        TFeedType Type;
        double DryMatter;
    };
    // A recommendation and a URL on the template let the test show that neither is copied into the
    // new feed.
    Fixture(SportMuesli)->SetUserText("Half a scoop with every meal");
    ASSERT_FALSE(Fixture(SportMuesli)->FeedUrl().isEmpty());
    // Sport muesli as template gives a concentrate at 90 % dry matter. No template gives a
    // concentrate at 100 %. Meadow haylage gives haylage at 55 %.
    for (const Case& c : {Case{"template", SportMuesli, concentrate, 90.0}, Case{"none", 0, concentrate, 100.0},
                          Case{"roughage template", MeadowHaylage, haylage, 55.0}}) {
        SCOPED_TRACE(c.Label);
        Model.FormShow({QString::number(Tindervale)});
        // PickTemplate stands in for the user's choice; a null pointer means no template.
        Model.PickTemplate = [&] { return c.Template ? Fixture(c.Template) : TFeedPtr(); };
        ASSERT_TRUE(Model.StartNewFeed());
        const TFeed* feed = Model.EditFeed();
        ASSERT_TRUE(feed);
        EXPECT_EQ(Model.HandlingType(), fhNewFeed);
        EXPECT_EQ(Model.SelectedBrandID(), Tindervale);
        EXPECT_EQ(feed->VarnholdID(), 0);
        EXPECT_EQ(feed->FeedSource(), guaranty);
        EXPECT_EQ(feed->FeedTemplate(), TemplateFeed_NotTemplate);
        EXPECT_EQ(feed->BrandID(), Tindervale);
        EXPECT_EQ(feed->FeedName(), "Tindervale Mills " + T("NewFeedTxt"));
        EXPECT_EQ(feed->Origin(), 44);
        // A new feed is dated by the clock's day, unlike an opened feed, which keeps its stored
        // date.
        EXPECT_EQ(feed->LastUpDated().date(), QDate(2026, 3, 5));
        EXPECT_EQ(feed->FeedType(), c.Type);
        EXPECT_DOUBLE_EQ(feed->DryMatter(), c.DryMatter);
        // The template's web address and recommendation belong to its own feed.
        EXPECT_TRUE(feed->FeedUrl().isEmpty());
        EXPECT_TRUE(feed->UserText().isEmpty());
        EXPECT_TRUE(Model.Controls().URL.isEmpty());
        EXPECT_TRUE(Model.Controls().Recommendation.isEmpty());
        if (c.Template) {
            const double perKgFeed = Fixture(c.Template)->GetNutrient("Calcium")->Value();
            Model.SetPerKgDM(true);
            // Per kg DM = per kg feed × 100 / dry matter %. For Sport muesli: 4.5 × 100 / 90 =
            // 5.0.
            EXPECT_NEAR(feed->GetNutrient("Calcium")->Value(), perKgFeed * 100.0 / c.DryMatter, 1e-9);
            // The template itself is left alone.
            EXPECT_DOUBLE_EQ(Fixture(c.Template)->GetNutrient("Calcium")->Value(), perKgFeed);
            EXPECT_EQ(Fixture(SportMuesli)->UserText(), "Half a scoop with every meal");
        }
    }
}

TEST_F(FeedEditorModelTest, WithoutABrandNoFeedIsPrepared)
{
    // With no brand shown, StartNewFeed refuses and only asks the user to select a brand.
    Model.FormShow({});
    EXPECT_FALSE(Model.StartNewFeed());
    EXPECT_FALSE(Model.HasFeed());
    EXPECT_EQ(Notifier.Messages, QStringList{T("SelectBrandTxt")});
}

TEST_F(FeedEditorModelTest, OpeningAMissingFeedSaysNotFound)
{
    Model.FormShow({QString::number(Tindervale)});
    // 4711 is in no collection, so nothing opens and one message names the missing feed.
    EXPECT_EQ(Model.OpenFeed(4711), TFeedEditorModel::orNotFound);
    EXPECT_FALSE(Model.HasFeed());
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].contains(T("FeedTxt")));
}

TEST_F(FeedEditorModelTest, PublishingFollowsTheServersAnswer)
{
    struct Case {
        const char* Label;
        bool NewFeed;
        QList<TDialogAnswer> Answers;
        QList<TFeedPublishOutcome> Outcomes;
        TFeedEditorModel::TPublishResult Result;
        int StoredID; // 0: nothing stored
    };
    // A 202 with ID 7001 creates the new feed. A 204 updates the opened one. Cancel sends nothing.
    // A 500 fails with the server's message. A 202 without an ID also fails, since a new feed
    // cannot be stored without one.
    const QList<Case> cases{
        {"new, 202", true, {TDialogAnswer::Yes}, {TRecordingFeedEditorServer::Created(7001)},
         TFeedEditorModel::prPublished, 7001},
        {"edit, 204", false, {TDialogAnswer::Yes}, {TRecordingFeedEditorServer::Updated(SportMuesli)},
         TFeedEditorModel::prPublished, SportMuesli},
        {"cancelled", false, {TDialogAnswer::Cancel}, {}, TFeedEditorModel::prCancelled, 0},
        {"server failure", true, {TDialogAnswer::Yes}, {TFeedPublishOutcome{false, 0, 500, "not published"}},
         TFeedEditorModel::prFailed, 0},
        {"202 without an ID", true, {TDialogAnswer::Yes}, {TFeedPublishOutcome{true, 0, 202, {}}},
         TFeedEditorModel::prFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case reads its own notifier, server and model, so queued answers and recordings of
        // one case do not reach the next.
        TRecordingNotifier notifier;
        TRecordingFeedEditorServer server;
        TFeedEditorModel model;
        model.FormShow({QString::number(Tindervale)});
        ASSERT_EQ(model.ChooseBrand(0), TFeedEditorModel::bcFeeds);
        if (c.NewFeed) {
            model.PickTemplate = [] { return Fixture(SportMuesli); };
            ASSERT_TRUE(model.StartNewFeed());
        } else {
            ASSERT_EQ(model.OpenFeed(SportMuesli), TFeedEditorModel::orOpened);
        }
        TFeedEditorControls controls;
        controls.Name = "Tindervale Mills Power mix";
        controls.GroupIndex = 1;
        controls.DryMatter = 90.0;
        controls.Recommendation = "Two scoops a day";
        controls.URL = "https://tindervale.example/power";
        notifier.Answers = c.Answers;
        server.PublishAnswers = c.Outcomes;
        const int feedsBefore = GFeedCollection()->FeedCount();
        // Taken while the values are shown per kg feed, the editor's default basis.
        const double calciumShown = model.EditFeed()->GetNutrient("Calcium")->Value();

        EXPECT_EQ(model.Publish(controls), c.Result);

        // One question, and one message for the result.
        const bool published = c.Result == TFeedEditorModel::prPublished;
        // Every case asks exactly one confirming question before any send.
        EXPECT_EQ(notifier.Questions.size(), 1);
        if (c.Result == TFeedEditorModel::prCancelled) {
            EXPECT_TRUE(notifier.Messages.isEmpty());
            EXPECT_TRUE(server.Published.empty());
            continue;
        }
        ASSERT_EQ(notifier.Messages.size(), 1) << notifier.Messages.join("|").toStdString();
        EXPECT_EQ(notifier.Messages[0].contains(T("ChangesArePublishedAndSavedTxt")), published);
        // A failure message from the server reaches the user unchanged.
        if (!c.Outcomes.first().Message.isEmpty()) {
            EXPECT_EQ(notifier.Messages[0], c.Outcomes.first().Message);
        }
        // A new feed is named with the ID the server gave it.
        EXPECT_EQ(notifier.Messages[0].startsWith("Tindervale Mills Power mix [ID = 7001]:"), c.StoredID == 7001);
        ASSERT_EQ(server.Published.size(), 1u);
        // Values shown per kg feed go to the server per kg dry matter.
        EXPECT_NEAR(server.Published[0]->GetNutrient("Calcium")->Value(), calciumShown * 100.0 / 90.0, 1e-9);
        EXPECT_EQ(server.Published[0]->UserText(), "Two scoops a day");
        // The open feed stays as shown.
        EXPECT_DOUBLE_EQ(model.EditFeed()->GetNutrient("Calcium")->Value(), calciumShown);
        // The feed is dated today only once the server took it.
        EXPECT_EQ(model.EditFeed()->LastUpDated().date() == QDate(2026, 3, 5), published || c.NewFeed);
        if (published) {
            // After a successful publish the feed counts as stored, so a later publish edits it
            // rather than creating another.
            EXPECT_EQ(model.HandlingType(), fhEditFeed);
            EXPECT_EQ(model.EditFeed()->VarnholdID(), c.StoredID);
            const TFeedPtr stored = GFeedCollection()->GetFeed(c.StoredID);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->FeedName(), "Tindervale Mills Power mix");
            // The collection holds its own copy, per kg feed, apart from the feed still open in
            // the editor.
            EXPECT_NE(stored.get(), model.EditFeed());
            EXPECT_DOUBLE_EQ(stored->GetNutrient("Calcium")->Value(), calciumShown);
        } else {
            // Every failing case is a new feed: nothing is added, no feed with ID 0 appears, and
            // it stays new with ID 0.
            EXPECT_EQ(GFeedCollection()->FeedCount(), feedsBefore);
            EXPECT_FALSE(GFeedCollection()->HasFeed(0));
            EXPECT_EQ(model.HandlingType(), fhNewFeed);
            EXPECT_EQ(model.EditFeed()->VarnholdID(), 0);
        }
    }
}

TEST_F(FeedEditorModelTest, ANameErrorStopsPublishingWithTheErrorLine)
{
    OpenForEdit(SportMuesli);
    TFeedEditorControls controls = ControlsOfOpenFeed();
    // Two blanks after the brand break the one-blank rule. Publishing stops before the question,
    // with the fixed first line and then each error.
    controls.Name = "Tindervale Mills  Sport muesli";
    EXPECT_EQ(Model.Publish(controls), TFeedEditorModel::prNameErrors);
    EXPECT_TRUE(Server.Published.empty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_EQ(Notifier.Messages[0], T("CorrectErrorsAndRetryTxt") + "\r\n" + T("OneBlankAfterBrandNameTxt"));
}

TEST_F(FeedEditorModelTest, APublishAtAPerKgDMBasisSendsTheValuesAsTheyAre)
{
    OpenForEdit(SportMuesli);
    // Values already shown per kg DM are sent unchanged.
    Model.SetPerKgDM(true);
    const double perKgDM = Model.EditFeed()->GetNutrient("Calcium")->Value();
    Server.PublishAnswers = {TRecordingFeedEditorServer::Updated(SportMuesli)};
    ASSERT_EQ(Model.Publish(ControlsOfOpenFeed()), TFeedEditorModel::prPublished);
    EXPECT_DOUBLE_EQ(Server.Published[0]->GetNutrient("Calcium")->Value(), perKgDM);
    // The working collection holds values per kg feed.
    EXPECT_NEAR(Fixture(SportMuesli)->GetNutrient("Calcium")->Value(), perKgDM * 90.0 / 100.0, 1e-9);
}

TEST_F(FeedEditorModelTest, DeletingFollowsTheAnswerAndTheStatus)
{
    struct Case {
        const char* Label;
        TDialogAnswer Answer;
        TFeedDeleteOutcome Outcome;
        TFeedEditorModel::TOpenResult Result;
        bool Kept;
        int Feed;
    };
    // A 204 removes Mineral pellets. A 404 keeps Meadow haylage and reports failure. No keeps
    // Digestive aid without any call to the server.
    for (const Case& c :
         {Case{"204", TDialogAnswer::Yes, {204, "No Content"}, TFeedEditorModel::orDeleted, false, MineralPellets},
          Case{"404", TDialogAnswer::Yes, {404, "Not Found"}, TFeedEditorModel::orDeleteFailed, true, MeadowHaylage},
          Case{"no", TDialogAnswer::No, {}, TFeedEditorModel::orDeleteDeclined, true, DigestiveAid}}) {
        SCOPED_TRACE(c.Label);
        TRecordingNotifier notifier;
        TRecordingFeedEditorServer server;
        TFeedEditorModel model;
        model.FormShow({QString::number(Tindervale)});
        model.ChooseBrand(0);
        // In delete handling, OpenFeed asks and then deletes instead of opening the feed.
        model.SetHandlingType(fhDeleteFeed);
        notifier.Answers = {c.Answer};
        server.DeleteAnswers = {c.Outcome};
        EXPECT_EQ(model.OpenFeed(c.Feed), c.Result);
        // A deletion removes both the feed and its feed property; otherwise both stay.
        EXPECT_EQ(GFeedCollection()->HasFeedProperty(c.Feed), c.Kept);
        EXPECT_EQ(GFeedCollection()->HasFeed(c.Feed), c.Kept);
        EXPECT_EQ(server.Deleted.size(), c.Answer == TDialogAnswer::Yes ? 1 : 0);
        if (c.Answer == TDialogAnswer::Yes) {
            ASSERT_EQ(notifier.Messages.size(), 1);
            // The server's status text ends the message whether or not the feed was deleted.
            EXPECT_TRUE(notifier.Messages[0].endsWith(T("StatusTxt") + ": " + c.Outcome.StatusText));
            // Only a deletion says that the feed is deleted.
            EXPECT_EQ(notifier.Messages[0].contains(T("IsDeletedTxt")), !c.Kept);
        }
        // After a failed deletion the handling type is left unchecked; after a deletion or a No it
        // is reset.
        if (c.Result != TFeedEditorModel::orDeleteFailed) {
            EXPECT_EQ(model.HandlingType(), fhNone);
        }
        EXPECT_FALSE(model.HasFeed());
    }
}

TEST_F(FeedEditorModelTest, WithoutInstalledExchangesNothingIsPublishedOrDeleted)
{
    // With no server installed, publishing, reading the event log and deleting each fail with the
    // not-available text. A delete's status is never 204 in this state.
    SetFeedEditorServer(nullptr);
    OpenForEdit(SportMuesli);
    EXPECT_EQ(Model.Publish(ControlsOfOpenFeed()), TFeedEditorModel::prFailed);
    EXPECT_TRUE(Notifier.Messages.contains(FeedEditorServerNotAvailableText()));
    TFeedLogg log;
    QString error;
    EXPECT_FALSE(FeedEditorServer().DownloadFeedEventLog(SportMuesli, log, error));
    EXPECT_EQ(error, FeedEditorServerNotAvailableText());
    EXPECT_NE(FeedEditorServer().DeleteFeedOnServer(*Fixture(SportMuesli)).Status, 204);
    // The fixture's server is put back before the test ends.
    SetFeedEditorServer(&Server);
}

TEST_F(FeedEditorModelTest, DryMatterIsTakenWithinTheIntervalAndConvertsThroughIt)
{
    OpenForEdit(Oats); // 88 % dry matter
    // Dry matter of 0 or below and anything above 100 is refused, and the feed keeps 88 %; 100
    // itself is taken below.
    for (double refused : {0.0, 100.1, -5.0}) {
        EXPECT_FALSE(Model.SetDryMatter(refused)) << refused;
        EXPECT_DOUBLE_EQ(Model.EditFeed()->DryMatter(), 88.0);
    }
    // Each refusal shows one interval message.
    EXPECT_EQ(Notifier.Messages.size(), 3);
    EXPECT_EQ(Notifier.Messages[0], FeedEditorDryMatterIntervalMessage());

    const double perKgFeed = Model.EditFeed()->GetNutrient("Calcium")->Value();
    Model.SetPerKgDM(true);
    const double perKgDM = Model.EditFeed()->GetNutrient("Calcium")->Value();
    // Changing dry matter while values are shown per kg DM switches the view back to per kg feed.
    // The per kg feed values are scaled by new over old dry matter, x × 90 / 88, so the per kg DM
    // values stay as they were.
    ASSERT_TRUE(Model.SetDryMatter(90.0));
    EXPECT_FALSE(Model.PerKgDM());
    EXPECT_NEAR(Model.EditFeed()->GetNutrient("Calcium")->Value(), perKgFeed * 90.0 / 88.0, 1e-9);
    Model.SetPerKgDM(true);
    EXPECT_NEAR(Model.EditFeed()->GetNutrient("Calcium")->Value(), perKgDM, 1e-9);
    EXPECT_TRUE(Model.SetDryMatter(100.0));
    // One decimal for %, then two blanks and g/kg as % × 10: 88.0 gives 880.
    EXPECT_EQ(FeedEditorDryMatterText(88.0), T("DryMatterTxt") + " 88.0 %  (880 g/kg)");
}

TEST_F(FeedEditorModelTest, TheNameRuleWantsTheBrandAndOneBlank)
{
    UseShippedTexts(47);
    struct Case {
        QString Name;
        QStringList Errors; // empty: passes
    };
    const QString brand = T("FeedNameMustStartWithBrandTxt").arg("Abcd");
    const QString missing = T("FeedNameAfterBrandMissingTxt");
    const QString oneSpace = T("OneBlankAfterBrandNameTxt");
    // "Abcd Oats" passes. A missing or doubled blank breaks only the one-blank rule. "Abcd" alone
    // also lacks a name after the brand. "Abce" fails the brand rule only. "Ab" breaks all three
    // rules.
    for (const Case& c : {Case{"Abcd Oats", {}}, Case{"AbcdOats", {oneSpace}}, Case{"Abcd  Oats", {oneSpace}},
                          Case{"Abcd", {missing, oneSpace}}, Case{"Abce Oats", {brand}},
                          Case{"Ab", {brand, missing, oneSpace}}}) {
        // Errors are appended after what the list already holds, never replacing it.
        QStringList errors{"earlier"};
        EXPECT_EQ(CheckFeedName(c.Name, Abcd, errors), c.Errors.isEmpty()) << c.Name.toStdString();
        EXPECT_EQ(errors, QStringList{"earlier"} + c.Errors) << c.Name.toStdString();
    }
    // Sentences of the user's language, each with its own key.
    for (const QString& text : {brand, missing, oneSpace}) {
        // Each text must be a translated sentence, not its raw key ending in "Txt".
        EXPECT_FALSE(text.endsWith("Txt")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u'.')) << text.toStdString();
    }
    QStringList errors;
    // For Generic44 the brand prefix is not required, so a plain name passes without errors.
    EXPECT_TRUE(CheckFeedName("Rolled oats", Generic44, errors));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FeedEditorModelTest, TypedValuesAreAnalysedAndEnergyOfOrigin49ReadsME)
{
    OpenForEdit(SportMuesli);
    // The " ME" suffix is shown only for Energy and only once Origin is 49.
    EXPECT_TRUE(Model.NutrientUnitSuffix("Energy").isEmpty());
    Model.EditFeed()->SetOrigin(49);
    EXPECT_EQ(Model.NutrientUnitSuffix("Energy"), " ME");
    EXPECT_TRUE(Model.NutrientUnitSuffix("Protein").isEmpty());

    ASSERT_FALSE(Model.EditFeed()->HasNutrient("Zinc"));
    // A typed value adds a missing nutrient and marks it analysed. A templated nutrient that is
    // typed over becomes analysed as well.
    Model.DoneNutrientEdit("Zinc", 55.5);
    ASSERT_TRUE(Model.EditFeed()->HasNutrient("Zinc"));
    EXPECT_EQ(Model.EditFeed()->GetNutrient("Zinc")->NutrientSource(), nsAnalysed);
    EXPECT_DOUBLE_EQ(Model.NutrientValue("Zinc"), 55.5);
    Model.EditFeed()->GetNutrient("Calcium")->SetNutrientSource(nsTemplated);
    Model.DoneNutrientEdit("Calcium", 6.0);
    EXPECT_EQ(Model.EditFeed()->GetNutrient("Calcium")->NutrientSource(), nsAnalysed);
    EXPECT_DOUBLE_EQ(Model.NutrientValue("Calcium"), 6.0);
    // The working collection's feed is not touched before publishing.
    EXPECT_DOUBLE_EQ(Fixture(SportMuesli)->GetNutrient("Calcium")->Value(), 4.5);
}

TEST_F(FeedEditorModelTest, TheStoredTypeStaysUnlessTheGroupChanged)
{
    struct Case {
        int Feed;
        int GroupIndex;
        TFeedType Expected;
    };
    // Meadow haylage with group 0, or Oats with group 1, keeps its stored type; any other group
    // replaces it. Index -1 means no group was chosen, and the type stays.
    for (const Case& c : {Case{MeadowHaylage, 0, haylage}, Case{MeadowHaylage, 1, concentrate},
                          Case{Oats, 1, grain}, Case{Oats, 2, vitminmix}, Case{SportMuesli, -1, concentrate}}) {
        SCOPED_TRACE(c.Feed);
        OpenForEdit(c.Feed);
        TFeedEditorControls controls = ControlsOfOpenFeed();
        controls.GroupIndex = c.GroupIndex;
        Model.ReadFeedFromControls(controls);
        EXPECT_EQ(Model.EditFeed()->FeedType(), c.Expected);
    }
}

TEST_F(FeedEditorModelTest, ReadingTheControlsCopiesEveryField)
{
    OpenForEdit(SportMuesli);
    TFeedEditorControls controls;
    controls.Name = "Tindervale Mills Muesli plus";
    controls.GroupIndex = 1;
    // The origin is chosen by its shown country name and read back as the number 47.
    controls.OriginName = CountryNativeName(47);
    controls.SourceIndex = publicsource;
    controls.DryMatter = 91.0;
    controls.Recommendation = "Feed with hay";
    controls.URL = "https://tindervale.example/plus";
    Model.ReadFeedFromControls(controls);
    const TFeed& feed = *Model.EditFeed();
    EXPECT_EQ(feed.FeedName(), controls.Name);
    EXPECT_EQ(feed.Origin(), 47);
    EXPECT_EQ(feed.FeedSource(), publicsource);
    EXPECT_DOUBLE_EQ(feed.DryMatter(), 91.0);
    EXPECT_EQ(feed.UserText(), "Feed with hay");
    EXPECT_EQ(feed.FeedUrl(), controls.URL);
    // Dated today once the server took it, not before.
    EXPECT_EQ(feed.LastUpDated().date(), QDate(2026, 1, 15));
}

TEST_F(FeedEditorModelTest, TheURLTestOpensOnlyWebAddresses)
{
    // An address without a scheme gets https, and blanks around it are trimmed; an http address is
    // kept.
    EXPECT_EQ(FeedEditorTestUrl("www.example.org"), QUrl("https://www.example.org"));
    EXPECT_EQ(FeedEditorTestUrl(" http://tindervale.example/a "), QUrl("http://tindervale.example/a"));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    // Only web addresses open: an empty text and the file, javascript and ftp schemes are refused,
    // each with one message.
    for (const QString& refused : {QString(), QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                   QStringLiteral("ftp://example.org/x")})
        EXPECT_FALSE(FeedEditorTestUrl(refused)) << refused.toStdString();
    ASSERT_EQ(Notifier.Messages.size(), 4);
    EXPECT_EQ(Notifier.Messages[0], T("FeedTxt") + "-URL " + TranslateTextLowerFirst("InvalidTxt"));
}

TEST_F(FeedEditorModelTest, TheTemplateListHoldsTheEditableBrandsFeedsAfterYes)
{
    // The answers are used in call order. No returns nothing at all. Yes for Brambleford gives its
    // one feed and drops the quoted entry. Yes for Abcd gives an empty list that still exists.
    Notifier.Answers = {TDialogAnswer::No, TDialogAnswer::Yes, TDialogAnswer::Yes};
    EXPECT_FALSE(TemplateFeedCandidates({QString::number(Tindervale)}));
    const auto list = TemplateFeedCandidates({QString::number(Brambleford), QStringLiteral("\"LV-17\"")});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_TRUE(list->HasFeedID(AlfalfaPellets));
    const auto none = TemplateFeedCandidates({QString::number(Abcd)});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(Notifier.Questions[0].Caption, T("TemplateFeedTxt"));
}

} // namespace
