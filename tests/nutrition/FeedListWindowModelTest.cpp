// The feed list window's decisions without a window: pages, dispatcher, close rule,
// opening a feed, the feed page's edit rules, colours, basis, dry matter, help and links.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/requirements/uEnergyProtein.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {


// "1" for a visible tab, "0" for a hidden one, in page order.
QString VisibleTabs(const TFeedListWindowModel& model)
{
    QString text;
    // The string is built in the order of model.Visible, so character i stands for page i. Visible
    // {true, false, true} gives "101", the form the case tables below use.
    for (bool visible : model.Visible)
        text += visible ? u'1' : u'0';
    return text;
}

// Each test gets a fresh notifier built with TDialogAnswer::Yes. Tests read what it recorded in
// Messages and Questions, and put the replies they want in Answers before the call that asks.
class FeedListWindowModelTest : public FeedWindowTest {
protected:
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
};

} // namespace

// ---- pages ----------------------------------------------------------------------------------

TEST_F(FeedListWindowModelTest, VisibleTabsFollowListKindOnlineStateAndActivePage)
{
    // Tabs: summary, copy, feed, new feed, prices, comparison, export, user feeds.
    const struct {
        // One row per window state. Visible is the expected VisibleTabs string in the tab order of
        // the comment above, so position 3 is the new feed tab and position 7 the user feeds tab.
        TListKind Kind;
        bool Online;
        TFeedListPage Page;
        // Quick rows apply default quick list options after showing, the way a quick list window
        // is set up.
        bool Quick;
        // OpenFeed rows open Oats before dispatching, because the feed tab can only show with a
        // feed open.
        bool OpenFeed;
        const char* Visible;
    } cases[] = {
        {lkGuaranty, true, IFeedListWindows::pgFeedList, false, false, "10000100"},
        {lkUser, true, IFeedListWindows::pgFeedList, false, false, "10010101"},
        {lkStable, true, IFeedListWindows::pgFeedList, false, false, "11011110"},
        {lkOther, true, IFeedListWindows::pgCompareFeeds, false, false, "11011110"},
        {lkOther, true, IFeedListWindows::pgFeed, false, true, "11111110"},
        {lkOther, true, IFeedListWindows::pgFeedList, false, true, "11011110"},
        {lkQuick, true, IFeedListWindows::pgCopyFeeds, true, false, "01001010"},
        {lkGuaranty, false, IFeedListWindows::pgFeedList, false, false, "10010000"},
        {lkUser, false, IFeedListWindows::pgFeedList, false, false, "10010000"},
        {lkStable, false, IFeedListWindows::pgNewFeed, false, false, "10010000"},
        {lkOther, false, IFeedListWindows::pgFeed, false, true, "10110000"},
    };
    // Each row builds its own list and model, so no visibility left over from one row affects the
    // next.
    for (const auto& c : cases) {
        auto list = MakeList(QStringLiteral("List"), {TimothyHay, Oats}, c.Kind);
        TFeedListWindowModel model(list.get());
        // FormCreate comes before FormShow as in a real window. FormShow takes the online state
        // that decides which tabs exist at all.
        model.FormCreate();
        model.FormShow(c.Online);
        if (c.Quick)
            model.ApplyQuickListOptions({});
        if (c.OpenFeed) {
            ASSERT_TRUE(model.OpenFeed(Oats));
        }
        // Dispatch can change the tab set for the page it lands on. For example, lkOther offline
        // with Oats open and pgFeed gives "10110000": summary, feed and new feed. Online, the same
        // row gives "11111110".
        model.Dispatch(c.Page, c.Online);
        // The failure message names the kind, the online state and the page, so a failing row can
        // be found in the table.
        EXPECT_EQ(VisibleTabs(model), QString::fromLatin1(c.Visible))
            << "kind " << c.Kind << (c.Online ? " online" : " offline") << " page " << c.Page;
    }
}

// Two redirections: the feed page without an open feed goes to the summary without filling it. The
// new feed page with a feed open goes to that feed's page, after asking the user to continue.
TEST_F(FeedListWindowModelTest, DispatcherRedirectsNewFeedToTheOpenFeedAndFeedWithoutOneToTheSummary)
{
    auto list = MakeList(QStringLiteral("List"), {Oats});
    TFeedListWindowModel model(list.get());
    model.FormShow(true);

    // Nothing is open yet, so pgFeed falls back to pgFeedList. It leaves Fill false and records
    // the single message checked below.
    const TPageDispatch noFeed = model.Dispatch(IFeedListWindows::pgFeed, true);
    EXPECT_EQ(noFeed.Page, IFeedListWindows::pgFeedList);
    EXPECT_FALSE(noFeed.Fill);
    EXPECT_EQ(model.ActivePage, IFeedListWindows::pgFeedList);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("No feed is selected")});

    ASSERT_TRUE(model.OpenFeed(Oats));
    // The open feed takes the place of a new one. The model moves to pgFeed, asks for it to be
    // filled, and makes its tab visible.
    const TPageDispatch newFeed = model.Dispatch(IFeedListWindows::pgNewFeed, true);
    EXPECT_EQ(newFeed.Page, IFeedListWindows::pgFeed);
    EXPECT_TRUE(newFeed.Fill);
    EXPECT_EQ(model.ActivePage, IFeedListWindows::pgFeed);
    EXPECT_TRUE(model.IsVisible(IFeedListWindows::pgFeed));
    // The size is asserted first so that indexing Questions[0] cannot run past an empty list.
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::Continue);
    EXPECT_EQ(Notifier.Questions[0].Caption, T("YouAreNowWorkingWithTxt") + QStringLiteral(" \"Oats\""));
    EXPECT_TRUE(Notifier.Questions[0].Text.startsWith(T("SaveAndCloseTxt") + QStringLiteral(" \"Oats\"")));
}

// Each list kind has its own pair of image indexes. The summary page's image is always the list's
// own icon, whatever the kind.
TEST_F(FeedListWindowModelTest, KindPicturesFollowTheListKind)
{
    const struct {
        TListKind Kind;
        int Flag40, Icon20;
    } cases[] = {{lkGuaranty, 32, 32}, {lkUser, 83, 91}, {lkStable, 33, 33},
                 {lkQuick, 77, 85},    {lkMix, 34, 34},  {lkOther, 30, 30}};
    for (const auto& c : cases) {
        // An empty list is enough here, because the images depend only on the kind.
        auto list = MakeList(QStringLiteral("List"), {}, c.Kind);
        const TFeedListKindImages images = FeedListKindImages(*list);
        EXPECT_EQ(images.Flag40, c.Flag40) << c.Kind;
        EXPECT_EQ(images.Icon20, c.Icon20) << c.Kind;
        EXPECT_EQ(FeedListPageImage(IFeedListWindows::pgFeedList, *list), list->FeedListIcon());
    }
}

// ---- close ----------------------------------------------------------------------------------

TEST_F(FeedListWindowModelTest, CloseRuleAsksSavesRestoresOrKeepsTheWindow)
{
    // One row per close scenario. Lists start with two entries, TimothyHay and Oats, and a change
    // adds SportMuesli as a third. CountAfter 3 means the change was kept and 2 means the mirror
    // was restored.
    struct TCloseCase {
        const char* Name;
        TListKind Kind;
        bool Change;
        bool Quick;
        QList<TDialogAnswer> Answers;
        int Questions;
        bool CanClose;
        bool MirrorKept;
        bool FileWritten;
        int CountAfter; // entries of the list afterwards
    };
    // Reading the rows: cancel keeps the window and the mirror and writes nothing. Yes writes the
    // file and drops the mirror. Stable and quick-from-preferences lists close without a question
    // even when changed.
    const TCloseCase cases[] = {
        {"unchanged", lkOther, false, false, {}, 0, true, false, false, 2},
        {"cancel", lkOther, true, false, {TDialogAnswer::Cancel}, 1, false, true, false, 3},
        {"yes", lkOther, true, false, {TDialogAnswer::Yes}, 1, true, false, true, 3},
        // No writes the list back as it was: another save may have written the change.
        {"no", lkOther, true, false, {TDialogAnswer::No}, 1, true, false, true, 2},
        {"stable list", lkStable, true, false, {}, 0, true, false, false, 3},
        {"quick list from the preferences", lkQuick, true, true, {}, 0, true, false, false, 3},
    };
    for (const TCloseCase& c : cases) {
        // SCOPED_TRACE adds the row's name to every failure inside this iteration.
        SCOPED_TRACE(c.Name);
        // Notifier is shared by all rows, so questions from the previous row are cleared first.
        Notifier.Questions.clear();
        auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay, Oats}, c.Kind);
        // The mirror is written before any change, so it holds the list as opened. Restoring from
        // it is what brings the count back to 2 for "no".
        const QString mirror = MirrorFileName(*list);
        ASSERT_TRUE(SaveFeedListToFile(*list, mirror));
        // Any list file left by an earlier row is removed, so FileWritten measures only what this
        // CloseQuery writes.
        QFile::remove(FeedListFileName(*list));
        TFeedListWindowModel model(list.get());
        // This flag marks the window as opened from the preferences. The quick-list row uses it to
        // show that such a close asks nothing.
        model.StartfrmPrefOnClose = c.Quick;
        if (c.Change)
            list->Add(SportMuesli, std::make_unique<TFeedInfo>(1.0, 2.0));
        // The answers are queued after the change so that the close finds them.
        Notifier.Answers = c.Answers;

        const TFeedListWindowModel::TCloseVerdict verdict = model.CloseQuery();
        EXPECT_EQ(Notifier.Questions.size(), c.Questions);
        // The question's kind, caption and text are checked only for rows that ask.
        if (c.Questions) {
            EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNoCancel);
            EXPECT_EQ(Notifier.Questions[0].Caption, T("FeedListTxt"));
            EXPECT_TRUE(Notifier.Questions[0].Text.startsWith(QStringLiteral("Winter list")));
        }
        EXPECT_EQ(verdict.CanClose, c.CanClose);
        EXPECT_EQ(QFile::exists(mirror), c.MirrorKept);
        EXPECT_EQ(QFile::exists(FeedListFileName(*list)), c.FileWritten);
        EXPECT_EQ(list->Count(), c.CountAfter);
        // After a save or a restore the list matches what was stored, so a second CloseQuery must
        // pass without a question.
        if (c.CanClose && c.Questions) {
            // Saved or restored: a second close asks nothing.
            Notifier.Questions.clear();
            EXPECT_TRUE(model.CloseQuery().CanClose);
            EXPECT_TRUE(Notifier.Questions.isEmpty());
        }
    }
}

// A stable's feed list is stored with its stable's data (the user's data): a change asks at
// the close (Yes stores, and a store that fails keeps the window; No restores the mirror
// and stores that, and a store that fails is told and closes),
// and StoreList stores at once, after which the close asks nothing. A stable list without
// its stable is the window's to keep only.
TEST_F(FeedListWindowModelTest, AStablesFeedListIsStoredWithItsStable)
{
    // Counts each StoreWithOwner call and returns Works, so each row can make the stable's store
    // succeed or fail.
    struct TRecordingOwner : IFeedListOwner {
        int OwnerID() const override { return 7; }
        bool StoreWithOwner() override
        {
            ++Stored;
            return Works;
        }
        int Stored = 0;
        bool Works = true;
    };
    // Stored is how many times the owner was asked to store, and CountAfter the list's entries
    // afterwards. For example, "no, the save fails" restores two entries, tries once, and still
    // closes.
    const struct {
        const char* Name;
        TDialogAnswer Answer;
        bool Works;
        bool CanClose;
        int Stored;
        int CountAfter;
    } cases[] = {
        {"yes", TDialogAnswer::Yes, true, true, 1, 3},
        {"yes, the save fails", TDialogAnswer::Yes, false, false, 1, 3},
        {"no", TDialogAnswer::No, true, true, 1, 2},
        {"no, the save fails", TDialogAnswer::No, false, true, 1, 2},
        {"cancel", TDialogAnswer::Cancel, true, false, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Notifier.Questions.clear();
        // The owner is declared before the list, so it is destroyed after the list that points to
        // it.
        TRecordingOwner owner;
        owner.Works = c.Works;
        auto list = MakeList(QStringLiteral("Feed list_Hill farm"), {TimothyHay, Oats}, lkStable);
        list->OwnerStable = &owner;
        // The mirror is saved before the change, as at opening, so No can restore the two-entry
        // list.
        ASSERT_TRUE(SaveFeedListToFile(*list, MirrorFileName(*list)));
        TFeedListWindowModel model(list.get());
        // StoresList is true only because OwnerStable is set. The loose list at the end shows the
        // false case.
        EXPECT_TRUE(model.StoresList());
        list->Add(SportMuesli, std::make_unique<TFeedInfo>(1.0, 2.0));
        Notifier.Answers = {c.Answer};
        EXPECT_EQ(model.CloseQuery().CanClose, c.CanClose);
        ASSERT_EQ(Notifier.Questions.size(), 1);
        EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNoCancel);
        EXPECT_EQ(owner.Stored, c.Stored);
        EXPECT_EQ(list->Count(), c.CountAfter);
        // The mirror is removed exactly when the window may close. A refused close (cancel, or Yes
        // with a failing store) keeps it for a later try.
        EXPECT_EQ(QFile::exists(MirrorFileName(*list)), !c.CanClose);
        // A stable's list is stored only through its owner, so in every row no list file appears.
        EXPECT_FALSE(QFile::exists(FeedListFileName(*list))); // never a file of its own
    }

    // Stored at once: the close then asks nothing.
    TRecordingOwner owner;
    // A second, separate setup, built after the loop, shows that StoreList clears the pending
    // change.
    auto list = MakeList(QStringLiteral("Feed list_Hill farm"), {TimothyHay}, lkStable);
    list->OwnerStable = &owner;
    TFeedListWindowModel model(list.get());
    list->SetPrice(TimothyHay, 10.5);
    Notifier.Questions.clear();
    // StoreList stores through the owner at once. After that the list counts as unchanged, so the
    // close below asks nothing.
    EXPECT_TRUE(model.StoreList());
    EXPECT_EQ(owner.Stored, 1);
    EXPECT_TRUE(model.CloseQuery().CanClose);
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    // A price typed on the price page and not saved there is a change the close asks about.
    {
        // Its own owner and list, so the Stored count below concerns only this case.
        TRecordingOwner pricedOwner;
        auto priced = MakeList(QStringLiteral("Feed list_Hill farm"), {TimothyHay}, lkStable);
        priced->OwnerStable = &pricedOwner;
        priced->SetPrice(TimothyHay, 9.8);
        // The start checksum is taken after the first price. That makes only the second price, 9.8
        // to 10.5, the change the close must ask about.
        priced->StartChecksum = priced->CheckSumNow();
        ASSERT_TRUE(SaveFeedListToFile(*priced, MirrorFileName(*priced)));
        TFeedListWindowModel pricedModel(priced.get());
        priced->SetPrice(TimothyHay, 10.5);
        Notifier.Questions.clear();
        Notifier.Answers = {TDialogAnswer::Yes};
        // Yes stores through the owner, once, and the window closes.
        EXPECT_TRUE(pricedModel.CloseQuery().CanClose);
        EXPECT_EQ(Notifier.Questions.size(), 1);
        EXPECT_EQ(pricedOwner.Stored, 1);
        Notifier.Questions.clear();
    }

    // Without its stable nothing stores it and nothing is asked.
    auto loose = MakeList(QStringLiteral("Feed list_Gone"), {TimothyHay}, lkStable);
    TFeedListWindowModel looseModel(loose.get());
    EXPECT_FALSE(looseModel.StoresList());
    loose->SetPrice(TimothyHay, 3.0);
    EXPECT_FALSE(looseModel.StoreList());
    EXPECT_TRUE(looseModel.CloseQuery().CanClose);
    // Questions was cleared at the end of the price case, so this checks only the loose list's
    // close.
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

// Yes is answered, but the file cannot be written. The window must stay open, the mirror must
// stay, and the list must still count as changed.
TEST_F(FeedListWindowModelTest, AFailedSaveKeepsTheWindowAndTheMirror)
{
    auto list = MakeList(QStringLiteral("Spring list"), {TimothyHay});
    const QString mirror = MirrorFileName(*list);
    ASSERT_TRUE(SaveFeedListToFile(*list, mirror));
    // A folder where the file should go: the save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(FeedListFileName(*list)));
    TFeedListWindowModel model(list.get());
    list->Add(Oats, std::make_unique<TFeedInfo>());
    Notifier.Answers = {TDialogAnswer::Yes};

    EXPECT_FALSE(model.CloseQuery().CanClose);
    EXPECT_TRUE(QFile::exists(mirror));
    // The start checksum is not moved to the changed list when the save fails, so the next close
    // will ask again.
    EXPECT_NE(list->StartChecksum, list->CheckSumNow());
    // The failed save is reported through a message.
    EXPECT_FALSE(Notifier.Messages.isEmpty());
}

TEST_F(FeedListWindowModelTest, OnlyTheGuarantyListOpensWithoutAMirror)
{
    TRecordingFeedListWindows windows;
    // A guaranty list and an ordinary list are opened the same way. Only the ordinary one must
    // leave a mirror file.
    for (TListKind kind : {lkGuaranty, lkOther}) {
        // The kind is part of the name, so the two lists have different names.
        auto list = MakeList(QStringLiteral("List %1").arg(kind), {TimothyHay}, kind);
        list->ShowfrmFeedListInfo();
        EXPECT_EQ(QFile::exists(MirrorFileName(*list)), kind != lkGuaranty) << kind;
    }
}

TEST_F(FeedListWindowModelTest, AChangedOpenFeedIsDroppedOnlyWhenTheUserSaysSo)
{
    auto list = MakeList(QStringLiteral("List"), {MyHaylage, Oats});
    TFeedListWindowModel model(list.get());
    // MyHaylage is opened first so that replacing it can be tested unchanged and then changed.
    ASSERT_TRUE(model.OpenFeed(MyHaylage));

    // Unchanged: replaced without a question.
    ASSERT_TRUE(model.OpenFeed(Oats));
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    ASSERT_TRUE(model.OpenFeed(MyHaylage));

    // Calcium set to 9.0 marks the open feed as changed. Both the next OpenFeed and CloseQuery now
    // ask.
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Calcium")));
    model.DoneEdit(QStringLiteral("Calcium"), 9.0);
    Notifier.Answers = {TDialogAnswer::No};
    // Answering No keeps the changed feed: OpenFeed fails and MyHaylage stays open.
    EXPECT_FALSE(model.OpenFeed(Oats));
    EXPECT_EQ(model.EdFeed()->FeedName(), QStringLiteral("My haylage"));
    Notifier.Answers = {TDialogAnswer::No};
    // No at the close keeps the window and asks to go back to the feed page, where the unsaved
    // edit is.
    const TFeedListWindowModel::TCloseVerdict keep = model.CloseQuery();
    EXPECT_FALSE(keep.CanClose);
    EXPECT_TRUE(keep.BackToFeedPage);

    Notifier.Answers = {TDialogAnswer::Yes};
    // Yes drops the edit and opens Oats.
    EXPECT_TRUE(model.OpenFeed(Oats));
    EXPECT_EQ(model.EdFeed()->FeedName(), QStringLiteral("Oats"));
    // Three questions in all: the refused open, the refused close and the accepted open. The
    // unchanged switches asked none.
    EXPECT_EQ(Notifier.Questions.size(), 3);
}

// ---- opening a feed ---------------------------------------------------------------------------

TEST_F(FeedListWindowModelTest, OpeningAFeedCopiesItAndConvertsAForeignOrigin)
{
    auto list = MakeList(QStringLiteral("List"), {Oats, NorwegianHay});
    TFeedListWindowModel model(list.get());

    // An id the collection does not have is refused and leaves no feed open.
    EXPECT_FALSE(model.OpenFeed(4242));
    EXPECT_EQ(model.EdFeed(), nullptr);

    ASSERT_TRUE(model.OpenFeed(Oats));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    // The open feed is a copy, not the collection's object. Edits on the page cannot reach the
    // collection before a save.
    EXPECT_NE(model.EdFeed(), Fixture(Oats).get());
    EXPECT_EQ(model.EdFeed()->Origin(), 44);
    EXPECT_DOUBLE_EQ(model.EdFeed()->GetNutrient(QStringLiteral("Energy"))->Value(),
                     Fixture(Oats)->GetNutrient(QStringLiteral("Energy"))->Value());
    // The price shown for the open feed comes from the list's entry for Oats.
    EXPECT_DOUBLE_EQ(model.EdFeedTempFeedPrice, 1.5);

    // Precondition: origins 47 and 44 do not share their energy and protein string. Opening
    // NorwegianHay must therefore convert it and say so.
    ASSERT_FALSE(SameCountryDefaultEPString(47, 44));
    // Opening a feed of origin 47 gives exactly one message. It names both origins by their native
    // names and says energy and protein will be edited in the home land's units.
    ASSERT_TRUE(model.OpenFeed(NorwegianHay));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_EQ(Notifier.Messages[0], T("OriginTxt") + QStringLiteral(" ") + CountryNativeName(47) + QStringLiteral(" ") +
                                        T("DiffersFromTxt") + QStringLiteral(" ") + CountryNativeName(44) +
                                        QStringLiteral("\r\n") + T("EnergyAndProteinWillBeEditedInHomeLandUnitsTxt") +
                                        QStringLiteral(" ") + CountryNativeName(44));
    // The original origin is remembered, while the copy is moved to origin 44.
    EXPECT_EQ(model.InitialOriginForEdFeed, 47);
    EXPECT_EQ(model.EdFeed()->Origin(), 44);
    // After the move, the copy's stored Energy and Protein equal what the collection's feed
    // returns from GetNutrientValue.
    for (const QString& key : {QStringLiteral("Energy"), QStringLiteral("Protein")})
        EXPECT_DOUBLE_EQ(model.EdFeed()->GetNutrient(key)->Value(), Fixture(NorwegianHay)->GetNutrientValue(key))
            << key.toStdString();
    // The collection's feed is left as it was.
    EXPECT_EQ(Fixture(NorwegianHay)->Origin(), 47);
}

// ---- the feed page's rules --------------------------------------------------------------------

TEST_F(FeedListWindowModelTest, GuarantyFeedsAreLockedAndGreen)
{
    // TimothyHay and SportMuesli are both guaranty feeds. In an ordinary list each one is locked.
    auto list = MakeList(QStringLiteral("List"), {TimothyHay, SportMuesli});
    TFeedListWindowModel model(list.get());
    for (int id : {TimothyHay, SportMuesli}) {
        Notifier.Messages.clear();
        ASSERT_TRUE(model.OpenFeed(id));
        // The edit is refused with the single locked message. The colours show why: light green
        // value on a white name.
        EXPECT_FALSE(model.BeginEdit(QStringLiteral("Calcium")));
        EXPECT_EQ(Notifier.Messages, QStringList{T("FeedAnalysesLockedTxt")});
        const TNutrientCellColours colours = model.CellColours(QStringLiteral("Calcium"));
        EXPECT_EQ(colours.Value, FeedCellLightGreen);
        EXPECT_EQ(colours.Name, QColor(Qt::white));
        EXPECT_EQ(model.EdFeed()->FeedSource(), guaranty);
    }
}

TEST_F(FeedListWindowModelTest, ACommercialFeedWithoutAgreementWarnsOnceAndBecomesOwn)
{
    // Checked in both an ordinary and a guaranty list. Only the guaranty list puts an extra text
    // before the warning.
    for (TListKind kind : {lkOther, lkGuaranty}) {
        Notifier.Messages.clear();
        auto list = MakeList(QStringLiteral("List"), {SportMuesli}, kind);
        TFeedListWindowModel model(list.get());
        ASSERT_TRUE(model.OpenFeed(SportMuesli));
        // The first edit is allowed and turns the open copy into an own feed.
        EXPECT_TRUE(model.BeginEdit(QStringLiteral("Calcium"), 6));
        EXPECT_EQ(model.EdFeed()->FeedSource(), ownersource);
        // Its other values, analysed by the maker, stay editable.
        EXPECT_TRUE(model.BeginEdit(QStringLiteral("Phosphorus"), 7));
        EXPECT_TRUE(model.BeginEdit(QStringLiteral("Phosphorus")));
        // One message after three edits: the warning is given only on the first.
        ASSERT_EQ(Notifier.Messages.size(), 1) << kind;
        EXPECT_TRUE(Notifier.Messages[0].endsWith(T("WarningFeedInfoTxt")));
        EXPECT_EQ(Notifier.Messages[0].startsWith(T("GuarantyFeedlistTxt")), kind == lkGuaranty);
        // The collection's feed stays a guaranty feed.
        EXPECT_EQ(Fixture(SportMuesli)->FeedSource(), guaranty);
    }
}

TEST_F(FeedListWindowModelTest, OwnFeedsShowThreeColoursAndRefuseAnalysedValues)
{
    auto list = MakeList(QStringLiteral("List"), {MyHaylage});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(MyHaylage));
    // Expected colours and editability per nutrient of the own feed. Sodium is absent from the
    // feed and still shows salmon and is editable.
    const struct {
        const char* Key;
        QColor Name, Value;
        bool Editable;
    } rows[] = {
        {"Energy", Qt::white, FeedCellLightGreen, false},
        {"Protein", FeedCellButtonFace, FeedCellYellow, true},
        {"Calcium", FeedCellButtonFace, FeedCellSalmon, true},
        {"Sodium", FeedCellButtonFace, FeedCellSalmon, true}, // missing
    };
    for (const auto& r : rows) {
        const QString key = QString::fromLatin1(r.Key);
        const TNutrientCellColours colours = model.CellColours(key);
        EXPECT_EQ(colours.Name, r.Name) << r.Key;
        EXPECT_EQ(colours.Value, r.Value) << r.Key;
        Notifier.Questions.clear();
        EXPECT_EQ(model.BeginEdit(key), r.Editable) << r.Key;
        // A refused edit is explained by exactly one question, and an allowed edit asks nothing.
        EXPECT_EQ(Notifier.Questions.size(), r.Editable ? 0 : 1) << r.Key;
        if (!r.Editable) {
            EXPECT_EQ(Notifier.Questions[0].Text, T("AnalysedNutrientTxt") + QStringLiteral("\r\n") + T("ChangeNotAllowedTxt"));
        }
    }
}

TEST_F(FeedListWindowModelTest, FinishingAnEditKeepsAnUnchangedTemplatedValueAndMarksOthersUserDefined)
{
    auto list = MakeList(QStringLiteral("List"), {MyOats});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(MyOats));
    TFeed& feed = *model.EdFeed();
    // Reads the current source of a nutrient on the open copy.
    const auto source = [&feed](const char* key) { return feed.GetNutrient(QString::fromLatin1(key))->NutrientSource(); };

    // Re-entered unchanged: still templated (yellow).
    const double calcium = model.ShownValue(QStringLiteral("Calcium"));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Calcium")));
    model.DoneEdit(QStringLiteral("Calcium"), calcium);
    EXPECT_EQ(source("Calcium"), nsTemplated);
    EXPECT_EQ(model.CellColours(QStringLiteral("Calcium")).Value, FeedCellYellow);

    // Changed: user-defined (salmon).
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Phosphorus")));
    // A different value makes the nutrient user-defined and salmon, and stores it as typed.
    model.DoneEdit(QStringLiteral("Phosphorus"), 3.75);
    EXPECT_EQ(source("Phosphorus"), nsUserdefined);
    EXPECT_DOUBLE_EQ(feed.GetNutrient(QStringLiteral("Phosphorus"))->Value(), 3.75);
    EXPECT_EQ(model.CellColours(QStringLiteral("Phosphorus")).Value, FeedCellSalmon);

    // A missing nutrient is added as user-defined.
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Zinc")));
    model.DoneEdit(QStringLiteral("Zinc"), 40.0);
    ASSERT_NE(feed.GetNutrient(QStringLiteral("Zinc")), nullptr);
    EXPECT_EQ(source("Zinc"), nsUserdefined);

    // An edit begun on a templated value and abandoned leaves no value behind for the
    // next edit: Phosphorus entered with Lysine's old value stays user-defined.
    const double lysine = model.ShownValue(QStringLiteral("Lysine"));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Lysine")));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Phosphorus")));
    model.DoneEdit(QStringLiteral("Phosphorus"), lysine);
    EXPECT_EQ(source("Phosphorus"), nsUserdefined);
}

TEST_F(FeedListWindowModelTest, ProteinFillsTheThreeAminoAcids)
{
    auto list = MakeList(QStringLiteral("List"), {MyHaylage});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(MyHaylage));
    TFeed& feed = *model.EdFeed();
    // Lysine is absent at first, so the loop below proves the protein edit creates it.
    ASSERT_EQ(feed.GetNutrient(QStringLiteral("Lysine")), nullptr);
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Protein")));
    model.DoneEdit(QStringLiteral("Protein"), 90.0);
    for (const QString& key : {QStringLiteral("Lysine"), QStringLiteral("MetCys"), QStringLiteral("Threonine")}) {
        const TNutrient* nutrient = feed.GetNutrient(key);
        ASSERT_NE(nutrient, nullptr) << key.toStdString();
        // Each amino acid gets the value the feed derives from the new protein of 90. It is
        // positive and user-defined.
        EXPECT_DOUBLE_EQ(nutrient->Value(), feed.GetAminoAcidWhenProteinIsChanged(key, 90.0)) << key.toStdString();
        EXPECT_GT(nutrient->Value(), 0.0) << key.toStdString();
        EXPECT_EQ(nutrient->NutrientSource(), nsUserdefined);
    }
}

TEST_F(FeedListWindowModelTest, DryMatterMustLieAboveZeroAndAtMostHundred)
{
    auto list = MakeList(QStringLiteral("List"), {MyHaylage});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(MyHaylage));
    const struct {
        double Value;
        bool Taken;
    } cases[] = {{0.0, false}, {101.0, false}, {-5.0, false}, {100.0, true}, {35.5, true}};
    for (const auto& c : cases) {
        Notifier.Messages.clear();
        const double before = model.EdFeed()->DryMatter();
        EXPECT_EQ(model.SetDryMatter(c.Value), c.Taken) << c.Value;
        // A refused value leaves the dry matter as it was, and only a refused one gives the
        // interval message.
        EXPECT_DOUBLE_EQ(model.EdFeed()->DryMatter(), c.Taken ? c.Value : before) << c.Value;
        EXPECT_EQ(Notifier.Messages,
                  c.Taken ? QStringList{} : QStringList{TFeedListWindowModel::DryMatterIntervalMessage()})
            << c.Value;
    }
    // The message names the interval as " 1 - 100%".
    EXPECT_TRUE(TFeedListWindowModel::DryMatterIntervalMessage().contains(QStringLiteral(" 1 - 100%")));
}

TEST_F(FeedListWindowModelTest, PerKgDryMatterAndBackGivesTheSameValues)
{
    auto list = MakeList(QStringLiteral("List"), {MyHaylage});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(MyHaylage));
    // All nutrient values are recorded per kg feed, so the round trip through per kg dry matter
    // can be compared.
    QMap<QString, double> before;
    for (const auto& [key, nutrient] : model.EdFeed()->NutrientDict())
        before[key] = nutrient->Value();
    // Dry matter is editable only while values are shown per kg dry matter.
    EXPECT_FALSE(model.DryMatterEditable());
    model.SetPerKgDM(true);
    EXPECT_TRUE(model.DryMatterEditable());
    // Calcium 3.3 per kg feed at 60% dry matter becomes 3.3 × 100 / 60 = 5.5 per kg dry matter.
    EXPECT_NEAR(model.EdFeed()->GetNutrient(QStringLiteral("Calcium"))->Value(), 3.3 * 100.0 / 60.0, 1e-9);
    model.SetPerKgDM(false);
    // Converting back gives every value as before, within 1e-9.
    for (const auto& [key, nutrient] : model.EdFeed()->NutrientDict())
        EXPECT_NEAR(nutrient->Value(), before.value(key), 1e-9) << key.toStdString();

    // ControlsToFeed goes back to per kg feed first and copies the controls.
    model.SetPerKgDM(true);
    // The name and user text are given with spaces, and the feed must get them trimmed. The dry
    // matter changes from 60 to 58.
    model.ControlsToFeed({QStringLiteral("  Haylage 2026  "), 58.0, hay, QStringLiteral(" Feed wet "), false});
    EXPECT_FALSE(model.PerKgDM());
    // Calcium is back at 3.3 because the return to per kg feed uses the old 60: 5.5 × 60 / 100 =
    // 3.3.
    EXPECT_NEAR(model.EdFeed()->GetNutrient(QStringLiteral("Calcium"))->Value(), 3.3, 1e-9);
    EXPECT_EQ(model.EdFeed()->FeedName(), QStringLiteral("Haylage 2026"));
    EXPECT_DOUBLE_EQ(model.EdFeed()->DryMatter(), 58.0);
    EXPECT_EQ(model.EdFeed()->FeedType(), hay);
    EXPECT_EQ(model.EdFeed()->UserText(), QStringLiteral("Feed wet"));
}

TEST_F(FeedListWindowModelTest, ThePriceGoesToTheListThatHoldsTheFeed)
{
    auto list = MakeList(QStringLiteral("List"), {Oats});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(Oats));
    // The edited price is written into the list's entry for the open feed.
    model.SetEditPrice(3.25);
    EXPECT_DOUBLE_EQ(list->GetPrice(Oats), 3.25);
    // BeetPulp opens from the collection although the list does not hold it, so its shown price is
    // 0.
    ASSERT_TRUE(model.OpenFeed(BeetPulp));
    EXPECT_DOUBLE_EQ(model.EdFeedTempFeedPrice, 0.0);
    // Setting a price for a feed outside the list does not add it to the list.
    model.SetEditPrice(9.0);
    EXPECT_FALSE(list->HasFeedID(BeetPulp));
}

// ---- texts, help and links ------------------------------------------------------------------

TEST_F(FeedListWindowModelTest, TheExplanationNamesTheFeedKind)
{
    // Each icon with its expected explanation. Every non-empty text gets "\r\n[321]" added from
    // the second argument, and icons 48 and 5 give an empty string without the suffix.
    const struct {
        int Icon;
        QString Text;
    } cases[] = {
        {6, T("CommercialFeedNoAgreementTxt")},
        {7, T("CommercialFeedNoAgreementTxt")},
        {36, T("GenericFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt")},
        {39, T("GenericFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt")},
        {40, T("CommercialFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt")},
        {43, T("CommercialFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt")},
        {44, T("MyFeedTxt")},
        {47, T("MyFeedTxt")},
        {48, QString()},
        {5, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeedExplanationText(c.Icon, 321), c.Text.isEmpty() ? QString() : c.Text + QStringLiteral("\r\n[321]"))
            << c.Icon;
}

TEST_F(FeedListWindowModelTest, HelpButtonsLeadToTheirManualPages)
{
    // Every help URL is this manual path followed by the page's path.
    const QString manual = TPreferences::CorvelManualPath();
    const QString help = T("HelpTxt") + QStringLiteral(": ");
    const struct {
        TFeedListHelp Button;
        TFeedSource Source;
        QString Caption;
        const char* Path;
    } cases[] = {
        {TFeedListHelp::FeedList, guaranty, help + T("FeedListTxt"), "/3feed-lists"},
        {TFeedListHelp::FeedPage, ownersource, help + T("FeedTxt"), "/3feed-lists/3nutritioncolors"},
        {TFeedListHelp::FeedPage, guaranty, help + T("FeedTxt"), "/3feed-lists/3change-feed"},
        {TFeedListHelp::FeedPage, publicsource, help + T("FeedTxt"), "/3feed-lists/3change-feed"},
        {TFeedListHelp::FeedColors, guaranty, help + T("FeedTxt"), "/3feed-lists/3nutritioncolors"},
        {TFeedListHelp::OwnAnalysedFeed, guaranty, help + T("ReadLaboratoryFeedAnalysisFromFileTxt"),
         "/3feed-lists/3importfeedanalysis"},
        {TFeedListHelp::NewFeed, guaranty, help + T("NewFeedTxt"), "/3feed-lists/3template-feeds"},
        {TFeedListHelp::FeedAnalysisPDF, guaranty, help + QStringLiteral("PDF-") + TranslateTextLowerFirst(QStringLiteral("ReportTxt")),
         "/3feed-lists/3analyze"},
        {TFeedListHelp::FeedMix, guaranty, help + T("FeedMixTxt"), "/3feed-lists/3feedmix"},
        {TFeedListHelp::FeedPrices, guaranty, help + T("FeedPricesTxt"), "/3feed-lists/3feedprices"},
        {TFeedListHelp::Selection, guaranty,
         T("CompareTxt") + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("FeedsTxt")),
         "/3feed-lists/3compare-feed"},
    };
    for (const auto& c : cases) {
        const THelpTarget target = FeedListHelpTarget(c.Button, c.Source);
        EXPECT_EQ(target.Caption, c.Caption) << c.Path;
        EXPECT_EQ(target.URL, manual + QString::fromLatin1(c.Path));
    }
}

TEST_F(FeedListWindowModelTest, LinksOpenOnlyWebAddressesThatAnswer)
{
    // Tindervale gets a web address and Brambleford a file address, for the cases below.
    GBrands().GetBrand(Tindervale)->BrandURL = QStringLiteral("https://tindervale.example/");
    GBrands().GetBrand(Brambleford)->BrandURL = QStringLiteral("file:///etc/passwd");
    const QString invalid = T("FeedTxt") + QStringLiteral("-URL ") + TranslateTextLowerFirst(QStringLiteral("InvalidTxt"));
    // The exists lambda answers only for these addresses, so the test decides which addresses
    // "answer" without any network.
    const QStringList answering = {QStringLiteral("https://tindervale.example/muesli"),
                                   QStringLiteral("https://tindervale.example/"), QStringLiteral("file:///etc/passwd")};
    const auto exists = [&answering](const QString& url) { return answering.contains(url); };

    // Logo cases: the feed's own page when it answers, else the brand's page. An address that is
    // not a web address, or a brand without a page, gives the invalid-URL message.
    const struct {
        const char* Name;
        int Feed;
        QString Url;
        TLinkAction::TKind Kind;
        QString Address;
    } logo[] = {
        {"feed page answers", SportMuesli, QString(), TLinkAction::OpenAddress,
         QStringLiteral("https://tindervale.example/muesli")},
        {"brand page", MeadowHaylage, QString(), TLinkAction::OpenAddress, QStringLiteral("https://tindervale.example/")},
        {"feed page does not answer", MeadowHaylage, QStringLiteral("https://tindervale.example/gone"),
         TLinkAction::OpenAddress, QStringLiteral("https://tindervale.example/")},
        {"not a web address", AlfalfaPellets, QStringLiteral("javascript:alert(1)"), TLinkAction::Message, QString()},
        {"brand without page", TimothyHay, QString(), TLinkAction::Message, QString()},
    };
    for (const auto& c : logo) {
        auto feed = Fixture(c.Feed)->GetFeedCopy();
        // A null Url keeps the fixture's own feed address. Only rows with an address replace it.
        if (!c.Url.isNull())
            feed->SetFeedUrl(c.Url);
        const TLinkAction action = BrandLogoLinkAction(*feed, exists);
        EXPECT_EQ(action.Kind, c.Kind) << c.Name;
        EXPECT_EQ(action.Address, c.Address) << c.Name;
        // Text is checked only for messages, since the address rows carry none.
        if (c.Kind == TLinkAction::Message) {
            EXPECT_EQ(action.Text, invalid) << c.Name;
        }
    }

    const QString national = TPreferences::NationalWebPage();
    const struct {
        const char* Name;
        int Feed;
        TFeedWebLink Link;
        QString Url;
        TLinkAction::TKind Kind;
        QString Address;
        QString Text;
        // Defaults to false. Only the public-feed-of-a-maker row sets it, and it moves the feed
        // under Brambleford.
        bool MakerBrand = false; // the fixture under a maker's brand
    } page[] = {
        {"generic", TimothyHay, TFeedWebLink::GenericFeeds, QString(), TLinkAction::HelpWindow,
         national + QStringLiteral("news/genericfeeds"), T("GenericFeedTxt")},
        {"my feeds", MyHaylage, TFeedWebLink::MyFeeds, QString(), TLinkAction::HelpWindow, national + QStringLiteral("news/myfeeds"),
         T("MyFeedsTxt")},
        {"own brand with page", MyMix, TFeedWebLink::ReadMore, QString(), TLinkAction::HelpWindow,
         QStringLiteral("https://example.org/my-mix"), QStringLiteral("My mix")},
        {"generic public feed", BeetPulp, TFeedWebLink::GenericFeeds, QString(), TLinkAction::HelpWindow,
         national + QStringLiteral("news/genericfeeds"), T("GenericFeedTxt")},
        {"public feed of a maker", BeetPulp, TFeedWebLink::ReadMore, QString(), TLinkAction::Message, QString(),
         T("NonPaidFeedTxt") + QStringLiteral(". ") + T("WebpageNotShownTxt"), true},
        {"guaranty with page", SportMuesli, TFeedWebLink::ReadMore, QString(), TLinkAction::HelpWindow,
         QStringLiteral("https://tindervale.example/muesli"), QStringLiteral("Sport muesli")},
        {"guaranty without page", MeadowHaylage, TFeedWebLink::ReadMore, QString(), TLinkAction::Message, QString(),
         QStringLiteral("URL ") + TranslateTextLowerFirst(QStringLiteral("MissingTxt")) + QStringLiteral("/") +
             TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"))},
        {"guaranty with a local file", SportMuesli, TFeedWebLink::ReadMore, QStringLiteral("file:///etc/passwd"),
         TLinkAction::Message, QString(), invalid},
    };
    for (const auto& c : page) {
        auto feed = Fixture(c.Feed)->GetFeedCopy();
        if (c.MakerBrand)
            feed->SetBrandID(Brambleford);
        if (!c.Url.isNull())
            feed->SetFeedUrl(c.Url);
        // Each feed is first sorted into its kind of link, then the action for that kind is
        // checked.
        EXPECT_EQ(FeedWebLinkOf(*feed), c.Link) << c.Name;
        const TLinkAction action = FeedWebPageLinkAction(*feed);
        EXPECT_EQ(action.Kind, c.Kind) << c.Name;
        EXPECT_EQ(action.Address, c.Address) << c.Name;
        // A help window carries its title in Caption and a message carries its words in Text, so
        // each kind checks its own field.
        if (c.Kind == TLinkAction::HelpWindow)
            EXPECT_EQ(action.Caption, c.Text) << c.Name;
        else
            EXPECT_EQ(action.Text, c.Text) << c.Name;
    }

    // The DCAB link opens a help window at the national resource's DCAB anchor.
    const TLinkAction dcab = DCABLinkAction();
    EXPECT_EQ(dcab.Kind, TLinkAction::HelpWindow);
    EXPECT_EQ(dcab.Caption, T("DCABInFeedTxt"));
    EXPECT_EQ(dcab.Address, TPreferences::VarnholdNationalResourceURL(QStringLiteral("extranutrients.html#DCAB")));
}

TEST_F(FeedListWindowModelTest, TheMailFileOfAFeedStaysInTheTempFolder)
{
    auto list = MakeList(QStringLiteral("List"), {MyHaylage});
    TFeedListWindowModel model(list.get());
    ASSERT_TRUE(model.OpenFeed(MyHaylage));
    // Names with a slash and with ".." must still give a file directly in the temp folder, ending
    // in ".html".
    for (const QString& name : {QStringLiteral("a/b"), QStringLiteral("../../x"), QStringLiteral("Haylage")}) {
        model.EdFeed()->SetFeedName(name);
        const TFeedListWindowModel::TFeedMail mail = model.FeedAnalysisMail();
        EXPECT_EQ(QFileInfo(mail.FileName).absolutePath() + u'/', QFileInfo(TPreferences::TempFolder()).absoluteFilePath())
            << name.toStdString();
        EXPECT_TRUE(mail.FileName.endsWith(QStringLiteral(".html")));
        // The subject carries the feed name as typed.
        EXPECT_EQ(mail.Subject, T("NutrientTxt") + QStringLiteral(" ") +
                                    TranslateTextLowerFirst(QStringLiteral("CompositionTxt")) + QStringLiteral(": ") + name);
    }
}
