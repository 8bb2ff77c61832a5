// The feed editor's page models without a window: what the editor's state tells its
// pages, the selection page's brand, lists and tasks, leaving a feed and the one close
// rule, the values page's typed controls, dry matter and publish, the texts page's panel
// and the files page's collection.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/FeedEditorFiles.h"
#include "nutrition/feedpages/FeedEditorPages.h"
#include "nutrition/feedpages/FeedEditorTexts.h"
#include "nutrition/feeds/FeedCollectionFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class FeedEditorPagesModelTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        // The lambda ORs each emitted change into Told, so the signals from one command add up
        // until a test sets Told back to empty.
        QObject::connect(&Editor, &TFeedEditorModel::Changed, [this](TFeedEditorChanges What) { Told |= What; });
        // No template for a new feed.
        Editor.PickTemplate = [] { return TFeedPtr(); };
    }

    // The two brands shown, Tindervale chosen.
    void TindervaleOfTwo()
    {
        // FormShow takes brand IDs as strings. Index 1 of this list is the second brand, which
        // ChooseBrand(1) picks, and the ASSERT checks that the pick landed on it.
        Editor.FormShow({QString::number(Brambleford), QString::number(Tindervale)});
        Selection.ChooseBrand(1);
        ASSERT_EQ(Editor.SelectedBrandID(), Tindervale);
    }
    // Tindervale's Feed open for editing from its list.
    void EditOfTwo(int Feed)
    {
        TindervaleOfTwo();
        // A feed must be selected before the edit task runs, because the task opens the selected
        // feed; HasFeed then confirms the editor holds it.
        Selection.SelectFeed(Feed);
        Selection.RunTask(TFeedEditorSelectionModel::tkEditFeed);
        ASSERT_TRUE(Editor.HasFeed());
    }
    // Keeps only each entry's display text, in list order, so tests can compare plain string
    // lists.
    static QStringList Names(const QList<TFeedEditorListEntry>& Entries)
    {
        QStringList names;
        for (const TFeedEditorListEntry& e : Entries)
            names << e.Text;
        return names;
    }

    // The recording doubles work from queues: Answers are used up one per dialog, and Questions,
    // Messages, PublishAnswers, Published and Deleted record or script each exchange.
    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
    // Editor must stay declared before Selection and Values, because members are built in
    // declaration order and both page models are constructed from it.
    TFeedEditorModel Editor;
    TFeedEditorSelectionModel Selection{Editor};
    TFeedEditorValuesModel Values{Editor};
    TFeedEditorChanges Told;
};

TEST_F(FeedEditorPagesModelTest, TheEditorTellsItsPagesWhatChanged)
{
    struct TCase {
        const char* Label;
        std::function<void()> Command;
        TFeedEditorChanges Expected;
    };
    // The cases run in order on shared state: each starts from what the case before it left, e.g.
    // the feed is opened only after a brand is chosen.
    const TCase cases[] = {
        {"showing", [&] { Editor.FormShow({QString::number(Tindervale)}); }, TFeedEditorChange::All},
        {"a brand", [&] { Selection.ChooseBrand(0); }, TFeedEditorChange::Brand},
        {"a feed opened", [&] { Selection.OpenFeed(SportMuesli); }, TFeedEditorChange::Feed},
        {"the basis", [&] { Values.SetPerKgDM(true); }, TFeedEditorChange::Values},
        {"a typed value", [&] { Values.DoneNutrientEdit("Zinc", 40.0); }, TFeedEditorChange::Values},
        {"a typed name", [&] { Values.SetName("Tindervale Mills Sport muesli 2"); }, {}},
        {"published", [&] {
             // Publish asks a yes/no question first, and the queued Yes confirms it; the server's
             // scripted answer reports the feed as updated.
             Notifier.Answers = {TDialogAnswer::Yes};
             Server.PublishAnswers = {TRecordingFeedEditorServer::Updated(SportMuesli)};
             Values.Publish();
         },
         TFeedEditorChange::Feeds | TFeedEditorChange::Feed},
        {"the brand let go", [&] { Selection.RunTask(TFeedEditorSelectionModel::tkClearSelection); },
         TFeedEditorChange::Brand},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        Told = {};
        c.Command();
        // The mask only requires that every expected flag was raised, so extra flags pass; for the
        // empty expectation of a typed name, it passes trivially.
        EXPECT_EQ(Told & c.Expected, c.Expected);
        // Hence the extra check that typing a name told the pages nothing at all.
        if (!c.Expected) {
            EXPECT_FALSE(Told);
        }
    }
    // Only the publish case reaches the server, and it does so once.
    EXPECT_EQ(Server.Published.size(), 1u);
}

// Cancel on an unchanged feed and leaving one for the selection page keep the brand
// chosen and its feeds listed.
TEST_F(FeedEditorPagesModelTest, CancelAndLeavingAFeedKeepTheBrandAndItsLists)
{
    // Both ways run on the same fixture; EditOfTwo shows the brands and opens the feed again, so
    // the second round starts from a freshly opened feed.
    for (const char* way : {"cancel", "leave"}) {
        SCOPED_TRACE(way);
        EditOfTwo(SportMuesli);
        // Clears the questions from opening the feed so that the count below reflects only the
        // cancel or the leave.
        Notifier.Questions.clear();
        // The Yes is for the cancel question; leaving asks nothing, so the answer goes unused
        // there.
        Notifier.Answers = {TDialogAnswer::Yes};
        EXPECT_TRUE(QLatin1String(way) == QLatin1String("cancel") ? Values.Cancel() : Editor.LeaveFeed());
        EXPECT_FALSE(Editor.HasFeed());
        EXPECT_EQ(Editor.HandlingType(), fhNone);
        EXPECT_EQ(Selection.BrandIndex(), 1);
        EXPECT_TRUE(Selection.BrandChosen());
        EXPECT_TRUE(Selection.FeedTasksEnabled());
        // The chosen brand's four feeds are still listed, in this order.
        EXPECT_EQ(Names(Selection.FeedNames()),
                  QStringList({"Digestive aid", "Meadow haylage", "Mineral pellets", "Sport muesli"}));
        EXPECT_EQ(Selection.SelectedFeedID(), 0);
        // Cancel asks even for an unchanged feed; leaving one asks nothing.
        EXPECT_EQ(Notifier.Questions.size(), QLatin1String(way) == QLatin1String("cancel") ? 1 : 0);
    }
}

// A new feed with a typed name left for the selection page: the cancel question decides,
// No keeps the draft as typed.
TEST_F(FeedEditorPagesModelTest, LeavingUnsavedWorkAsksAndNoKeepsTheDraft)
{
    TindervaleOfTwo();
    // The new-feed task opens an empty draft, with values shown per kg dry matter (checked below).
    Selection.RunTask(TFeedEditorSelectionModel::tkNewFeed);
    ASSERT_EQ(Editor.HandlingType(), fhNewFeed);
    EXPECT_TRUE(Values.PerKgDM());
    Values.SetName("Tindervale Mills Winter mix");

    // No to the lost-changes question makes LeaveFeed return false and keeps the draft open with
    // its typed name.
    Notifier.Answers = {TDialogAnswer::No};
    EXPECT_FALSE(Editor.LeaveFeed());
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNo);
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(T("ChangesNotSavedToServerWillBeLostTxt")));
    ASSERT_TRUE(Editor.HasFeed());
    EXPECT_EQ(Values.Controls().Name, "Tindervale Mills Winter mix");

    // Answering Yes the second time leaves the draft without publishing, and the brand stays
    // chosen.
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_TRUE(Editor.LeaveFeed());
    EXPECT_FALSE(Editor.HasFeed());
    EXPECT_EQ(Editor.SelectedBrandID(), Tindervale);
    EXPECT_TRUE(Server.Published.empty());
}

// One rule for every way of closing: asked only when work would be lost; Cancel keeps
// the editor and the work.
TEST_F(FeedEditorPagesModelTest, TheCloseRuleAsksOnlyWhenWorkWouldBeLost)
{
    struct TCase {
        const char* Label;
        std::function<void()> Work;
        bool Asked;
    };
    const TCase cases[] = {
        {"nothing open", [&] { TindervaleOfTwo(); }, false},
        {"a feed looked at", [&] { EditOfTwo(SportMuesli); }, false},
        {"a name typed", [&] { EditOfTwo(SportMuesli); Values.SetName("Tindervale Mills Muesli"); }, true},
        {"an address typed", [&] { EditOfTwo(SportMuesli); Values.SetURL("https://tindervale.example/new"); }, true},
        {"another source", [&] { EditOfTwo(SportMuesli); Values.SetSourceIndex(publicsource); }, true},
        {"a value typed", [&] { EditOfTwo(SportMuesli); Values.DoneNutrientEdit("Calcium", 7.0); }, true},
        {"a new feed", [&] { TindervaleOfTwo(); Selection.RunTask(TFeedEditorSelectionModel::tkNewFeed); }, true},
    };
    // Cases run one after another without a reset; each Work shows the brands again or reopens a
    // feed itself.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        c.Work();
        Notifier.Questions.clear();
        // The close question is asked exactly when HasUnsavedChanges is true, so the two
        // expectations share one flag.
        EXPECT_EQ(Editor.HasUnsavedChanges(), c.Asked);
        // Cancel makes MayClose return false and leaves the feed open, which the checks after the
        // question confirm.
        Notifier.Answers = {TDialogAnswer::Cancel};
        EXPECT_EQ(Editor.MayClose(), !c.Asked);
        EXPECT_EQ(Notifier.Questions.size(), c.Asked ? 1 : 0);
        if (!c.Asked)
            continue;
        EXPECT_EQ(Notifier.Questions[0].Text, T("CloseFeedEditorTxt") + "?");
        EXPECT_TRUE(Editor.HasFeed());
        // Asked again, Yes lets the editor close.
        Notifier.Answers = {TDialogAnswer::Yes};
        EXPECT_TRUE(Editor.MayClose());
        // Offline the catalogue cannot be had: the feed goes, the old collection stays.
        const auto old = GFeedCollection();
        // Close takes the user's ID.
        Editor.Close(UserAccount().UserID);
        EXPECT_FALSE(Editor.HasFeed());
        EXPECT_EQ(GFeedCollection(), old);
    }
}

TEST_F(FeedEditorPagesModelTest, TheValuesPagePublishesWhatWasTypedAndTheFeedClosesAfter)
{
    EditOfTwo(SportMuesli);
    // Opening the feed shows its event log and requests it once, for that feed only.
    EXPECT_TRUE(Values.EventLogShown());
    EXPECT_EQ(Server.EventLogRequests, QList<int>{SportMuesli});
    EXPECT_EQ(Values.Controls().Name, "Sport muesli");
    EXPECT_EQ(Values.Controls().OriginName, CountryNativeName(44));
    Values.SetName("Tindervale Mills Sport muesli");
    Values.SetOriginName(CountryNativeName(47));
    Values.SetRecommendation("With hay");
    Values.SetURL("https://tindervale.example/sport");
    // Group index 2 becomes the vitminmix feed type in the published feed.
    Values.SetGroupIndex(2);

    Notifier.Answers = {TDialogAnswer::Yes};
    Server.PublishAnswers = {TRecordingFeedEditorServer::Updated(SportMuesli)};
    EXPECT_EQ(Values.Publish(), TFeedEditorModel::prPublished);
    ASSERT_EQ(Server.Published.size(), 1u);
    // The feed the server received carries every field typed on the page.
    const TFeed& sent = *Server.Published[0];
    EXPECT_EQ(sent.FeedName(), "Tindervale Mills Sport muesli");
    EXPECT_EQ(sent.Origin(), 47);
    EXPECT_EQ(sent.UserText(), "With hay");
    EXPECT_EQ(sent.FeedUrl(), "https://tindervale.example/sport");
    EXPECT_EQ(sent.FeedType(), vitminmix);
    // Back on the brand's lists, the published name among them.
    EXPECT_FALSE(Editor.HasFeed());
    EXPECT_EQ(Editor.SelectedBrandID(), Tindervale);
    EXPECT_TRUE(Names(Selection.FeedNames()).contains("Tindervale Mills Sport muesli"));

    // A name the rule refuses keeps the feed open with what was typed.
    EditOfTwo(MineralPellets);
    Values.SetName("TindervaleMills Pellets");
    // This time the publish result is prNameErrors rather than prPublished.
    EXPECT_EQ(Values.Publish(), TFeedEditorModel::prNameErrors);
    EXPECT_TRUE(Editor.HasFeed());
    EXPECT_EQ(Values.Controls().Name, "TindervaleMills Pellets");
}

TEST_F(FeedEditorPagesModelTest, TheDryMatterFieldReadsTheProgramsNumbersAndRefusesTheRest)
{
    EditOfTwo(Oats); // 88 % dry matter
    // This feed opens with values per kg feed.
    EXPECT_FALSE(Values.PerKgDM());
    Values.SetPerKgDM(true);
    ASSERT_TRUE(Values.PerKgDM());
    struct TCase {
        QChar Separator;
        QString Text;
        bool Taken;
        double DryMatter;
    };
    // The separator is global, so it is saved here and restored after the loop; otherwise later
    // tests would parse numbers with the last case's separator.
    const QChar was = GFormatSettings().DecimalSeparator;
    // The cases are traced in order: "90,5" with a comma gives 90.5 and "91.5" gives 91.5. Then
    // "abc", "0" and "100.1" are each refused and leave 91.5, while "100" is taken. So accepted
    // values run above zero up to and including 100.
    for (const TCase& c : {TCase{u',', "90,5", true, 90.5}, TCase{u'.', "91.5", true, 91.5},
                           TCase{u'.', "abc", false, 91.5}, TCase{u'.', "0", false, 91.5},
                           TCase{u'.', "100.1", false, 91.5}, TCase{u'.', "100", true, 100.0}}) {
        SCOPED_TRACE(c.Text.toStdString());
        GFormatSettings().DecimalSeparator = c.Separator;
        // A taken value switches the view back to per kg feed, so each round turns per kg dry
        // matter on again first.
        Values.SetPerKgDM(true);
        Notifier.Messages.clear();
        EXPECT_EQ(Values.TakeDryMatter(c.Text), c.Taken);
        EXPECT_DOUBLE_EQ(Editor.EditFeed()->DryMatter(), c.DryMatter);
        // Each refusal shows the interval message once; a value that is taken shows nothing.
        EXPECT_EQ(Notifier.Messages, c.Taken ? QStringList() : QStringList{FeedEditorDryMatterIntervalMessage()});
        // A dry matter taken shows the values per kg feed again.
        EXPECT_EQ(Values.PerKgDM(), !c.Taken);
    }
    GFormatSettings().DecimalSeparator = was;
    // After the last case, which took 100, the label and the field show that value, with one
    // decimal in the field.
    EXPECT_EQ(Values.DryMatterLabel(), FeedEditorDryMatterText(100.0));
    EXPECT_EQ(Values.DryMatterFieldText(), "100.0");
}

TEST_F(FeedEditorPagesModelTest, TheSelectionPageListsTheBrandsFeedsAndRunsItsTasks)
{
    UserAccount().Name = "Kari Brand";
    TindervaleOfTwo();
    // The rights text is the account name followed by the translated rights phrase.
    EXPECT_EQ(Selection.UserRightsText(), "Kari Brand " + T("HasRightsToTxt"));
    // Both shown brands are named, joined by a comma and a space.
    EXPECT_EQ(Selection.BrandsForEditText(), "Brambleford Feeds, Tindervale Mills");
    EXPECT_FALSE(Selection.LastUpdatesShown());
    Selection.ShowLastUpdates();
    // Once shown, the chosen brand's last updates hold four entries.
    EXPECT_EQ(Selection.LastUpdates().size(), 4);
    Selection.SelectFeed(MeadowHaylage);
    EXPECT_EQ(Selection.SelectedFeedText(), T("SelectedFeedTxt") + ": Meadow haylage");
    // Another brand starts with no selection and no last updates.
    Selection.ChooseBrand(0);
    EXPECT_FALSE(Selection.LastUpdatesShown());
    EXPECT_EQ(Selection.SelectedFeedID(), 0);
    EXPECT_EQ(Selection.SelectedFeedText(), T("FeedNotSelectedTxt"));

    // Delete without a selection opens nothing; with one it asks (No: nothing selected).
    Selection.ChooseBrand(1);
    // Delete with nothing selected opens no question.
    Selection.RunTask(TFeedEditorSelectionModel::tkDeleteFeed);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    Selection.SelectFeed(MineralPellets);
    Notifier.Answers = {TDialogAnswer::No};
    // Answering No keeps the feed on the server but still clears the selection.
    Selection.RunTask(TFeedEditorSelectionModel::tkDeleteFeed);
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Selection.SelectedFeedID(), 0);
    EXPECT_TRUE(Server.Deleted.isEmpty());

    // Clear selection lets go of the brand; a single brand is chosen again at once.
    Selection.RunTask(TFeedEditorSelectionModel::tkClearSelection);
    EXPECT_FALSE(Selection.BrandChosen());
    EXPECT_TRUE(Selection.FeedNames().isEmpty());
    // With only one brand shown, clearing the selection chooses it again at once, so the index
    // stays 0.
    Editor.FormShow({QString::number(Tindervale)});
    Selection.ChooseBrand(0);
    Selection.RunTask(TFeedEditorSelectionModel::tkClearSelection);
    EXPECT_EQ(Selection.BrandIndex(), 0);
}

TEST_F(FeedEditorPagesModelTest, TheTextsPageTakesTheValuesPagesFieldsAndOpensOneCountryAtATime)
{
    TFeedEditorTextsModel texts(Editor);
    // With no feed open, Prepare yields an empty table, and no row can be opened.
    texts.Prepare();
    EXPECT_EQ(texts.Table().rowCount(), 0);
    EXPECT_FALSE(texts.OpenRow(0));

    EditOfTwo(SportMuesli);
    Values.SetName("Tindervale Mills Sport muesli");
    Values.SetOriginName(CountryNativeName(47));
    // Prepare copies the name and origin typed on the values page into the edit feed before it
    // builds the table.
    texts.Prepare();
    EXPECT_EQ(Editor.EditFeed()->FeedName(), "Tindervale Mills Sport muesli");
    EXPECT_EQ(Editor.EditFeed()->Origin(), 47);
    EXPECT_EQ(texts.Table().rowCount(), 13);
    // The feed's own origin country gets no translation row.
    EXPECT_FALSE(texts.Texts().TranslateCountries().contains(47));
    EXPECT_EQ(texts.Kind(), itFeedDescription);
    EXPECT_EQ(texts.OriginHint(), T("OriginTextTxt") + " (" + CountryNativeName(47) + ")");
    EXPECT_TRUE(texts.HeaderText().startsWith(T("InternationalizeFeedInformationForExportUseTxt") + ": "));

    // The name kind starts from the feed's own name; the description keeps the panel's text.
    EXPECT_EQ(texts.ChooseKind(itFeedName), std::optional<QString>("Tindervale Mills Sport muesli"));
    EXPECT_EQ(texts.ChooseKind(itFeedDescription), std::nullopt);

    // A row is found through the country's position in the translate list, so the table rows
    // follow that list's order.
    const int row = static_cast<int>(texts.Texts().TranslateCountries().indexOf(45));
    texts.Texts().SetLocalizedText(itFeedDescription, 45, "Dansk tekst");
    // A row past the table's end is refused.
    EXPECT_FALSE(texts.OpenRow(99));
    ASSERT_TRUE(texts.OpenRow(row));
    EXPECT_TRUE(texts.PanelOpen());
    EXPECT_EQ(texts.PanelHeader(), T("EditTextTxt") + ": " + CountryNativeName(45));
    EXPECT_EQ(texts.PanelStartText(), "Dansk tekst");
    // Cancel at the question keeps the panel open; nothing is sent.
    Notifier.Answers = {TDialogAnswer::Cancel};
    // Cancel at the save question returns srCancelled, keeps the panel open and leaves the stored
    // text as it was.
    EXPECT_EQ(texts.Save("Ny tekst"), TFeedEditorTexts::srCancelled);
    EXPECT_TRUE(texts.PanelOpen());
    EXPECT_EQ(texts.Texts().LocalizedText(itFeedDescription, 45), "Dansk tekst");
    texts.ClosePanel();
    EXPECT_FALSE(texts.PanelOpen());
    // Once closed, the header drops the country part.
    EXPECT_EQ(texts.PanelHeader(), T("EditTextTxt"));
}

TEST_F(FeedEditorPagesModelTest, TheFilesPageNamesACollectionsFeedsAndShowsOne)
{
    TFeedEditorFilesModel files;
    // Before any load, the count text is empty rather than reading zero.
    EXPECT_TRUE(files.CollectionCountText().isEmpty());
    const QString file = QDir(TPreferences::TempFolder()).filePath("collection.xml");
    // The temp folder must exist before the atomic save can write into it.
    QDir().mkpath(TPreferences::TempFolder());
    ASSERT_TRUE(SaveFileAtomically(file, FeedCollectionFileBytes({Fixture(Oats).get(), Fixture(SportMuesli).get()})));
    files.LoadCollection(file);
    EXPECT_EQ(files.CollectionFeedNames(), QStringList({"Oats", "Sport muesli"}));
    // The count text is the number and a space, followed by two translated texts joined with no
    // separator.
    EXPECT_EQ(files.CollectionCountText(), "2 " + T("FeedsTxt") + T("DblClickToShowTxt"));
    // The name lookup ignores case, and true selects the loaded collection.
    files.ShowFeedXML(true, "sport MUESLI");
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // The message is the translated heading, two CRLF line breaks, then the feed's XML.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(TranslateText(QStringLiteral("FeedAsXmlTxt")) + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(Notifier.Messages[0].contains("Sport muesli"));
    // A read table has no such feed.
    files.ShowFeedXML(false, "Sport muesli");
    EXPECT_EQ(Notifier.Messages.size(), 1);
    // A file that cannot be read leaves an empty collection.
    files.LoadCollection(QDir(TPreferences::TempFolder()).filePath("missing.xml"));
    EXPECT_TRUE(files.CollectionFeedNames().isEmpty());
    EXPECT_EQ(files.CollectionCountText(), "0 " + T("FeedsTxt") + T("DblClickToShowTxt"));
}

} // namespace
