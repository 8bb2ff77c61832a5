// The feed editor as the user meets it: brands and lists, the tasks through the buttons,
// the template picker, publishing and deleting through the recording exchanges, the
// values page's controls and tables, the URL test, leaving a feed and the one close rule.

#include "FeedEditorTestSupport.h"

#include "common/RecordingDesktop.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "common/ui/UntypedCellVisits.h"
#include "feedwindows/editor/frmPickFeedFromTree.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feedpages/NutrientTable.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// The editor fixture with a brand that has no feeds, the helpers the tests share, and the
// recording notifier, server and desktop. Tests load Notifier.Answers, Server.PublishAnswers or
// Server.DeleteAnswers before the action that consumes them, then read Questions, Messages,
// Published, Deleted or Opened to see what the window did.
class FeedEditorWindowTest : public TFeedEditorTest {
protected:
    // The ID under which SetUp adds the brand Quietmoor; tests pass it to Show to reach the path
    // where a chosen brand has no feeds.
    static constexpr int NoFeedsBrand = 31;

    void SetUp() override
    {
        // The base SetUp runs first, so the editor already exists when the brand is added; the
        // brand reaches the window only later, through the IDs a test gives to Show.
        TFeedEditorTest::SetUp();
        AddBrand(NoFeedsBrand, QStringLiteral("Quietmoor"));
    }

    // Breadth-first search from the first top-level item for the first node of the given kind, or
    // null when there is none. Children go to the back of the queue, so a shallower node always
    // wins over a deeper one: a brand node is found before any feed node beneath it. Only the
    // subtree of the first top-level item is searched.
    static QTreeWidgetItem* FirstOfKind(QTreeWidget* tree, TFeedTreeNodeKind kind)
    {
        QList<QTreeWidgetItem*> pending{tree->topLevelItem(0)};
        while (!pending.isEmpty()) {
            QTreeWidgetItem* item = pending.takeFirst();
            // topLevelItem(0) is null on an empty tree; skipping it lets the loop end and the
            // method return null.
            if (!item)
                continue;
            if (NodeKind(item) == kind)
                return item;
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
        }
        return nullptr;
    }
    // The two brands shown, Tindervale chosen.
    void ShowTindervaleOfTwo()
    {
        Show({QString::number(Brambleford), QString::number(Tindervale)});
        // Index 1 is reached by Home and then one Down, as PickBrand presses them; the assert
        // makes every test that starts here fail at once if the model did not follow the box.
        PickBrand(1);
        ASSERT_EQ(Editor->Model().SelectedBrandID(), Tindervale);
    }
    // isVisible is false when any ancestor is hidden, so a control inside a hidden panel or page
    // reads as not visible too.
    bool Visible(const char* Name) const { return Child<QWidget>(Name)->isVisible(); }
    // The current text of the named line edit, read after processEvents so what was typed is
    // already in it.
    QString Text(const char* Line) const { return Child<QLineEdit>(Line)->text(); }

    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
    TRecordingDesktop Desktop;
};

// With one usable brand the editor selects it and lists its feeds; with two it selects none and
// waits, naming both brands in a label.
TEST_F(FeedEditorWindowTest, OneUsableBrandLandsOnItsFeedsTwoBrandsWaitForAChoice)
{
    // The second entry is not a plain brand number, so only Tindervale ends up in the box.
    Show({QString::number(Tindervale), QStringLiteral("\"LV-17\"")});
    EXPECT_EQ(Editor->windowTitle(), T("FeedEditorTxt") + " (1.2)");
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentText(), "Tindervale Mills");
    EXPECT_EQ(Texts("lbFeedNames"), QStringList({"Digestive aid", "Meadow haylage", "Mineral pellets", "Sport muesli"}));
    EXPECT_TRUE(Visible("paFeedEditorControlsAndFeed"));
    EXPECT_FALSE(Visible("lbLastUpdates"));
    EXPECT_FALSE(TabVisible("tsFeedValues"));
    EXPECT_FALSE(TabVisible("tsFeedInternationalization"));
    // A brand that has feeds never asks whether to start a new one.
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    // Show runs again on the same window; FormShow rebuilds the box from the new list, so the
    // earlier selection does not carry over.
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    EXPECT_EQ(Child<QComboBox>("cbBrand")->count(), 2);
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentIndex(), -1);
    EXPECT_FALSE(Visible("paFeedEditorControlsAndFeed"));
    // The label joins the brands' names with a comma and a space, in the order they were given.
    EXPECT_EQ(Child<QLabel>("lblBrandsForEdit")->text(), "Brambleford Feeds, Tindervale Mills");
}

// A brand without feeds asks at once whether to start a new feed: Cancel leaves no brand selected,
// Yes opens a new feed on the values page.
TEST_F(FeedEditorWindowTest, ABrandWithoutFeedsStartsANewFeedOnYesAndKeepsNoBrandOnCancel)
{
    // Cancel: no brand.
    Notifier.Answers = {TDialogAnswer::Cancel};
    // Cancel is the only queued answer, consumed by the new-feed question.
    Show({QString::number(NoFeedsBrand)});
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentIndex(), -1);
    // Brand ID 0 is what the model reports when no brand is selected.
    EXPECT_EQ(Editor->Model().SelectedBrandID(), 0);
    EXPECT_FALSE(Editor->Model().HasFeed());

    // Yes: a new feed at once (no template).
    Notifier.Answers = {TDialogAnswer::Yes, TDialogAnswer::No};
    // Yes answers the new-feed question and No the template question that follows it.
    Show({QString::number(NoFeedsBrand)});
    ASSERT_TRUE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->Model().HandlingType(), fhNewFeed);
    EXPECT_TRUE(OnTab("tsFeedValues"));
    // The default name is the brand's name, a space, then the translated new-feed text.
    EXPECT_EQ(Text("edFeedname"), "Quietmoor " + T("NewFeedTxt"));
    // A new feed starts on the per-kg-DM basis, so the dry-matter field is open for input.
    EXPECT_TRUE(Child<QRadioButton>("rbPerKgDM")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>("nfFeedEditorDMValue")->isEnabled());
    // A new feed has no history, so the event log panel stays hidden.
    EXPECT_FALSE(Visible("paEventLog"));
    // The steps of a new feed stand on the page, not in a box.
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    // The message uses CRLF line breaks; they become LF before the comparison with the label's
    // text.
    EXPECT_TRUE(Child<QLabel>("lblFeedHandlingInfo")
                    ->text()
                    .startsWith(QString(TFeedEditorModel::NewFeedMessage()).replace("\r\n", "\n")));
}

// The last-updates list, hidden until its button is clicked, has one line per feed, newest first;
// a double-click opens that feed for editing.
TEST_F(FeedEditorWindowTest, LastUpdatesListTheNewestDayFirstAndADoubleClickOpensTheFeed)
{
    // Dating Mineral pellets after the other fixtures puts it at the top of the list.
    Fixture(MineralPellets)->SetLastUpDated(QDateTime(QDate(2026, 2, 28), QTime(7, 0)));
    Show({QString::number(Tindervale)});
    Click("btnShowUpdate");
    ASSERT_TRUE(Visible("lbLastUpdates"));
    ASSERT_EQ(Texts("lbLastUpdates").size(), 4);
    // Each line is the date as dd/MM/yyyy, five spaces, then the feed name.
    EXPECT_EQ(Texts("lbLastUpdates").first(), "28/02/2026     Mineral pellets");

    // Open selects the line first, then double-clicks it.
    Open("lbLastUpdates", "28/02/2026     Mineral pellets");
    // On failure the notifier's messages are printed to show why no feed opened.
    ASSERT_TRUE(Editor->Model().HasFeed()) << Notifier.Messages.join("|").toStdString();
    EXPECT_EQ(Editor->Model().EditFeed()->VarnholdID(), MineralPellets);
    EXPECT_TRUE(OnTab("tsFeedValues"));
    EXPECT_TRUE(Visible("paEventLog"));
    // Exactly one event-log request goes to the server, for the opened feed.
    EXPECT_EQ(Server.EventLogRequests, QList<int>{MineralPellets});
}

// Editing an existing feed shows its stored recommendation and sends it along, unchanged, when the
// renamed feed is published.
TEST_F(FeedEditorWindowTest, EditFeedKeepsTheRecommendationWhenPublished)
{
    Fixture(SportMuesli)->SetUserText("Half a scoop with every meal");
    EditFeedOf({QString::number(Tindervale)}, "Sport muesli");
    ASSERT_EQ(Editor->Model().HandlingType(), fhEditFeed);
    EXPECT_TRUE(Visible("paEventLog"));
    EXPECT_EQ(Child<QPlainTextEdit>("edFeedRecommendation")->toPlainText(), "Half a scoop with every meal");
    Type("edFeedname", "Tindervale Mills Sport muesli");

    TScriptedTextInput log({QStringLiteral("new name")});
    // One queued outcome, reporting an update of the same feed ID, for the one publish below.
    Server.PublishAnswers = {TRecordingFeedEditorServer::Updated(SportMuesli)};
    Click("btnSaveAndPublishEditFeed");
    ASSERT_EQ(Server.Published.size(), 1u);
    EXPECT_EQ(Server.Published[0]->UserText(), "Half a scoop with every meal");
    EXPECT_EQ(Server.Published[0]->FeedName(), "Tindervale Mills Sport muesli");
    EXPECT_EQ(Server.UpdateLogs, QStringList{"new name"});
    // Back on the selection page with the list refreshed.
    EXPECT_TRUE(OnTab("tsSelectFeed"));
    // After a successful publish the values page is hidden and no feed stays open.
    EXPECT_FALSE(TabVisible("tsFeedValues"));
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_TRUE(Texts("lbFeedNames").contains("Tindervale Mills Sport muesli"));
    // The new name also reached the feed in the collection, not only the list.
    EXPECT_EQ(Fixture(SportMuesli)->FeedName(), "Tindervale Mills Sport muesli");
}

// A failed publish shows the server's text and changes nothing; a second publish that succeeds
// stores the feed under the ID the server returns and lists it.
TEST_F(FeedEditorWindowTest, AFailedPublishKeepsTheValuesPageAndStoresNothing)
{
    ShowTindervaleOfTwo();
    // The only queued answer goes to the template question that a new feed asks.
    Notifier.Answers = {TDialogAnswer::No}; // no template
    Click("btnNewFeed");
    ASSERT_TRUE(Editor->Model().HasFeed());
    Type("edFeedname", "Tindervale Mills Winter mix");
    // The one question of each publish, with its description.
    TScriptedTextInput publish({QStringLiteral("first try"), QStringLiteral("second try")});
    // Fields as the test reads them: not published, no ID, status 500 and the text to show.
    Server.PublishAnswers = {TFeedPublishOutcome{false, 0, 500, QStringLiteral("Not published: 500")}};
    const int feeds = GFeedCollection()->FeedCount();
    // Cleared so the only messages left afterwards are the ones publishing shows.
    Notifier.Messages.clear();
    Click("btnSaveAndPublishEditFeed");
    EXPECT_EQ(publish.Questions.size(), 1);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("Not published: 500")});
    EXPECT_TRUE(OnTab("tsFeedValues"));
    EXPECT_EQ(Editor->Model().HandlingType(), fhNewFeed);
    EXPECT_EQ(GFeedCollection()->FeedCount(), feeds);
    // The typed name survives the failure, so the user can try again without retyping.
    EXPECT_EQ(Text("edFeedname"), "Tindervale Mills Winter mix");

    // A second try that the server takes: one result, and the brand's list shows the new feed.
    Server.PublishAnswers = {TRecordingFeedEditorServer::Created(7002)};
    Click("btnSaveAndPublishEditFeed");
    EXPECT_EQ(publish.Questions.size(), 2);
    // Both descriptions reached the server in order, the failed try's included.
    EXPECT_EQ(Server.UpdateLogs, QStringList({"first try", "second try"}));
    ASSERT_EQ(Notifier.Messages.size(), 2);
    // The success message is the name, the new ID in brackets, a CRLF and then the translated
    // saved text; with ID 7002 it starts "Tindervale Mills Winter mix [ID = 7002]:".
    EXPECT_TRUE(Notifier.Messages[1].startsWith("Tindervale Mills Winter mix [ID = 7002]:\r\n" +
                                                T("ChangesArePublishedAndSavedTxt")));
    EXPECT_TRUE(OnTab("tsSelectFeed"));
    // The feed is stored under 7002, the ID from Created, not under any local number.
    ASSERT_TRUE(GFeedCollection()->GetFeed(7002));
    EXPECT_EQ(GFeedCollection()->GetFeed(7002)->FeedName(), "Tindervale Mills Winter mix");
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentText(), "Tindervale Mills");
    EXPECT_TRUE(Texts("lbFeedNames").contains("Tindervale Mills Winter mix"));
}

// Deletion asks first; No sends nothing and clears the selection, a 404 keeps the feed and shows
// the status text, and a 204 removes it.
TEST_F(FeedEditorWindowTest, DeletingThroughTheButtonAsksAndFollowsTheStatus)
{
    ShowTindervaleOfTwo();
    // No: the list deselected, the feed stays.
    Select("lbFeedNames", "Mineral pellets");
    Notifier.Answers = {TDialogAnswer::No};
    Click("btnDeleteFeed");
    EXPECT_TRUE(Child<QListWidget>("lbFeedNames")->selectedItems().isEmpty());
    EXPECT_TRUE(GFeedCollection()->HasFeedProperty(MineralPellets));
    EXPECT_TRUE(Server.Deleted.isEmpty());

    // 404: kept, its status shown.
    Select("lbFeedNames", "Mineral pellets");
    Notifier.Answers = {TDialogAnswer::Yes};
    // Each queued answer pairs an HTTP status with its text.
    Server.DeleteAnswers = {{404, "Not Found"}};
    Click("btnDeleteFeed");
    EXPECT_TRUE(GFeedCollection()->HasFeedProperty(MineralPellets));
    // The shown message ends with the server's status text.
    EXPECT_TRUE(Notifier.Messages.last().endsWith("Not Found"));

    // 204: gone from the collection and the list, selection cleared, the brand still shown.
    Select("lbFeedNames", "Mineral pellets");
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.DeleteAnswers = {{204, "No Content"}};
    Click("btnDeleteFeed");
    EXPECT_FALSE(GFeedCollection()->HasFeedProperty(MineralPellets));
    EXPECT_FALSE(Texts("lbFeedNames").contains("Mineral pellets"));
    // Four feeds before, three after the 204.
    EXPECT_EQ(Texts("lbFeedNames").size(), 3);
    EXPECT_EQ(Editor->Model().HandlingType(), fhNone);
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentText(), "Tindervale Mills");
    // Two requests were sent, the 404 and the 204; the answer No sent none.
    EXPECT_EQ(Server.Deleted, QList<int>({MineralPellets, MineralPellets}));
}

// Dry matter can be typed only on the per-kg-DM basis. 0 and 100.1 are refused with a message and
// keep the focus in the field; 100 is taken and the basis goes back to per kg feed.
TEST_F(FeedEditorWindowTest, TheDryMatterFieldRefusesValuesOutsideTheIntervalAndKeepsTheFocus)
{
    EditFeedOf({QString::number(Tindervale)}, "Sport muesli");
    auto* field = Child<QLineEdit>("nfFeedEditorDMValue");
    // An existing feed opens on the per-kg-feed basis, where the field is disabled.
    EXPECT_FALSE(field->isEnabled());
    Child<QRadioButton>("rbPerKgDM")->click();
    ASSERT_TRUE(field->isEnabled());
    Editor->activateWindow();
    // hasFocus is true only inside the active window, so the window is made active before focus is
    // checked.
    QApplication::setActiveWindow(Editor.get());
    for (const char* refused : {"0", "100.1"}) {
        Type("nfFeedEditorDMValue", QString::fromLatin1(refused));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(field->hasFocus()) << refused;
        // A refused value leaves the stored 90 in place.
        EXPECT_DOUBLE_EQ(Editor->Model().EditFeed()->DryMatter(), 90.0);
        EXPECT_EQ(Notifier.Messages.last(), FeedEditorDryMatterIntervalMessage());
    }
    Type("nfFeedEditorDMValue", "100");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Editor->Model().EditFeed()->DryMatter(), 100.0);
    // Taking a value switches to the per-kg-feed button and puts the focus on it, which disables
    // the field again.
    EXPECT_TRUE(Child<QRadioButton>("rbPerKgFeed")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("rbPerKgFeed")->hasFocus());
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(Child<QLabel>("lblEditFeedDM")->text(), FeedEditorDryMatterText(100.0));
}

// The composition grid shows energy with its unit, each grid's accessible name is its translated
// caption, and typed values become analysed values as the cursor moves through the rows.
TEST_F(FeedEditorWindowTest, TablesShowTheFeedAndTakeTypedValues)
{
    Fixture(SportMuesli)->SetOrigin(49);
    EditFeedOf({QString::number(Tindervale)}, "Sport muesli");
    auto* composition = Child<TGridView>("otFeedEditorComposition");
    auto* model = static_cast<TNutrientTableModel*>(composition->model());
    // Rows are found by nutrient key rather than position, so the check holds whatever order the
    // table uses.
    const int energyRow = static_cast<int>(model->Keys().indexOf("Energy"));
    ASSERT_GE(energyRow, 0);
    // Column 2 of the energy row ends in " ME" for this fixture, whose origin is set to 49 above.
    EXPECT_TRUE(model->index(energyRow, 2).data().toString().endsWith(" ME"));
    // The grids read their captions aloud.
    for (const auto& [name, caption] : {std::pair{"otFeedEditorComposition", "CompositionTxt"},
                                        std::pair{"otFeedEditorMinerals", "MineralsTxt"},
                                        std::pair{"otFeedEditorVitamins", "VitaminsTxt"}}) {
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Child<TGridView>(name));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->text(QAccessible::Name), TranslateText(QString::fromLatin1(caption))) << name;
    }

    // A click on a name goes to its value; a typed value is analysed; Enter in the last
    // row goes to the first.
    Editor->activateWindow();
    // The clicks and keys below need the window active to give the grid focus.
    QApplication::setActiveWindow(Editor.get());
    auto* vitamins = Child<TGridView>("otFeedEditorVitamins");
    const int last = vitamins->model()->rowCount() - 1;
    ASSERT_GE(last, 0);
    QTest::mouseClick(vitamins->viewport(), Qt::LeftButton, {},
                      vitamins->visualRect(vitamins->model()->index(last, 0)).center());
    // A click on a name in column 0 makes the value cell in column 1 of the same row current.
    EXPECT_EQ(vitamins->currentIndex(), vitamins->model()->index(last, 1));
    const QString key = static_cast<TNutrientTableModel*>(vitamins->model())->KeyOfRow(last);
    // The first digit opens the editor, which takes the rest.
    QTest::keyClick(vitamins, Qt::Key_1);
    ASSERT_TRUE(vitamins->IsEditing());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && vitamins->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("2.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Editor->Model().EditFeed()->HasNutrient(key));
    EXPECT_DOUBLE_EQ(Editor->Model().EditFeed()->GetNutrient(key)->Value(), 12.5);
    // A typed value is recorded as analysed, whatever its source was before.
    EXPECT_EQ(Editor->Model().EditFeed()->GetNutrient(key)->NutrientSource(), nsAnalysed);
    // Return in the last row wraps to row 0, and Return in row 0 moves on to row 1.
    EXPECT_EQ(vitamins->currentIndex().row(), 0);
    QTest::keyClick(vitamins, Qt::Key_Return);
    EXPECT_EQ(vitamins->currentIndex().row(), 1);
}

// Only a web address is opened: the empty text and a file URL are refused with a message, and a
// bare host name gets an https scheme.
TEST_F(FeedEditorWindowTest, TheURLTestOpensOnlyWebAddressesOnTheDesktop)
{
    EditFeedOf({QString::number(Tindervale)}, "Sport muesli");
    for (const char* text : {"", "file:///etc/passwd", "www.example.org"}) {
        Type("edFeedURL", QString::fromLatin1(text));
        Click("btnTestURL");
    }
    // One URL opened, with https added in front of the host name.
    EXPECT_EQ(Desktop.Opened, QList<QUrl>{QUrl("https://www.example.org")});
    // Two refusals, each showing the same invalid-URL message.
    EXPECT_EQ(Notifier.Messages.count(T("FeedTxt") + "-URL " + TranslateTextLowerFirst("InvalidTxt")), 2);
}

// The template picker is driven through RunPicker: a brand node is only named, a feed node is
// picked, Ready repeats the last pick, and Cancel clears it.
TEST_F(FeedEditorWindowTest, TheTemplatePickerPicksConfirmsAndForgets)
{
    Show({QString::number(Tindervale)});
    int runs = 0;
    // Each run: what the user does in the picker, then its result.
    std::function<void(TfrmPickFeedFromTree&)> action;
    // The dialog starts Rejected and is shown without a modal loop, so the test's action runs at
    // once and its result is returned as the picker's answer.
    Editor->RunPicker = [&](TfrmPickFeedFromTree& picker) {
        ++runs;
        picker.setResult(QDialog::Rejected);
        picker.show();
        action(picker);
        return picker.result();
    };

    // No: no template, no picker.
    Notifier.Answers = {TDialogAnswer::No};
    // No to the template question returns no feed without running the picker.
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(runs, 0);

    // A brand node names the node; Return on a feed node picks it and takes it (Ready has
    // the focus when the key reaches the dialog).
    action = [&](TfrmPickFeedFromTree& picker) {
        // The first brand node found breadth-first, reached before any feed node beneath it.
        QTreeWidgetItem* brand = FirstOfKind(picker.tvFeedPicker, ftnBrand);
        ASSERT_TRUE(brand);
        picker.tvFeedPicker->setCurrentItem(brand);
        picker.tvFeedPickerDblClick();
        EXPECT_TRUE(Notifier.Messages.last().contains(brand->text(0)));
        // A brand node sets no pick; ID 0 means nothing is picked.
        EXPECT_EQ(FeedIDPicked(), 0);
        QTreeWidgetItem* feed = FirstOfKind(picker.tvFeedPicker, ftnFeed);
        ASSERT_TRUE(feed);
        picker.tvFeedPicker->setCurrentItem(feed);
        // Counted before Return so the next check can show no message box followed.
        const qsizetype messages = Notifier.Messages.size();
        QTest::keyClick(picker.tvFeedPicker, Qt::Key_Return);
        // The pick is named in the picker, not confirmed in a box.
        EXPECT_EQ(Notifier.Messages.size(), messages);
        EXPECT_EQ(picker.lblInstruction->text(), T("SelectedFeedTxt") + ": " + feed->text(0));
        // After the pick the focus sits on Ready, so the next Return confirms.
        EXPECT_EQ(picker.focusWidget(), picker.imgReady);
        EXPECT_EQ(picker.result(), QDialog::Accepted);
    };
    Notifier.Answers = {TDialogAnswer::Yes};
    const TFeedPtr picked = Editor->PickTemplateFeed();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->BrandID(), Tindervale);
    // The first feed node in this tree is not of type digestive.
    EXPECT_NE(picked->FeedType(), digestive);
    // The returned feed is the collection's own entry for the picked ID.
    EXPECT_EQ(picked, GFeedCollection()->GetFeed(FeedIDPicked()));
    // The picker outlives its run, and its label still names the pick.
    EXPECT_EQ(Editor->Picker()->lblInstruction->text(), T("SelectedFeedTxt") + ": " + picked->FeedName());

    // Ready (Return on it) without a new pick confirms the previous one.
    action = [](TfrmPickFeedFromTree& picker) {
        picker.imgReady->setFocus();
        QTest::keyClick(picker.imgReady, Qt::Key_Return);
    };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_EQ(Editor->PickTemplateFeed(), picked);

    // Cancel forgets it; the next Ready cancels with the message.
    action = [](TfrmPickFeedFromTree& picker) { picker.btnCancelClick(); };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(FeedIDPicked(), 0);
    // Ready with no pick left returns no feed and shows the not-selected message.
    action = [](TfrmPickFeedFromTree& picker) { picker.imgReadyClick(); };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(Notifier.Messages.last(), T("FeedNotSelectedTxt"));
}

// For a brand without feeds the picker tree holds its top node with no children, and Ready returns
// no feed.
TEST_F(FeedEditorWindowTest, WithoutEditableFeedsThePickerShowsTheTopNodeOnly)
{
    // Declines the new-feed question on Show, so the editor is idle when the picker is called.
    Notifier.Answers = {TDialogAnswer::Cancel}; // no new feed now
    Show({QString::number(NoFeedsBrand)});
    int topLevel = -1;
    int children = -1;
    Editor->RunPicker = [&](TfrmPickFeedFromTree& picker) {
        topLevel = picker.tvFeedPicker->topLevelItemCount();
        // -1 when there is no top node, so an empty tree is not mistaken for a childless top node.
        children = topLevel > 0 ? picker.tvFeedPicker->topLevelItem(0)->childCount() : -1;
        picker.imgReadyClick();
        return picker.result();
    };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(topLevel, 1);
    EXPECT_EQ(children, 0);
    EXPECT_EQ(Notifier.Messages.last(), T("FeedNotSelectedTxt"));
}

// A feed picked as a template becomes a new, unsaved copy on the per-kg-DM basis, its values
// converted to that basis.
TEST_F(FeedEditorWindowTest, NewFeedFromAPickedTemplateIsACopyPerKgDM)
{
    Show({QString::number(Tindervale)});
    // The action double-clicks Sport muesli to pick it, then clicks Ready to accept.
    Editor->RunPicker = [](TfrmPickFeedFromTree& picker) {
        QTreeWidgetItem* feed = FindFeedNode(picker.tvFeedPicker, SportMuesli);
        picker.tvFeedPicker->setCurrentItem(feed);
        picker.tvFeedPickerDblClick();
        picker.imgReadyClick();
        return picker.result();
    };
    Notifier.Answers = {TDialogAnswer::Yes};
    Click("btnNewFeed");
    const TFeed* feed = Editor->Model().EditFeed();
    ASSERT_TRUE(feed);
    // ID 0: the copy is not yet on the server.
    EXPECT_EQ(feed->VarnholdID(), 0);
    EXPECT_EQ(feed->FeedType(), concentrate);
    EXPECT_TRUE(Child<QRadioButton>("rbPerKgDM")->isChecked());
    // The template's 4.5 per kg feed at 90 percent dry matter becomes 4.5 × 100 / 90 = 5.0 per kg
    // DM.
    EXPECT_NEAR(feed->GetNutrient("Calcium")->Value(), 4.5 * 100.0 / 90.0, 1e-9);
    // Index 1 of the feed-type box is the concentrate type copied from the template.
    EXPECT_EQ(Child<QComboBox>("cbFeedType")->currentIndex(), 1);
}

// Help opens a fixed file name in the temp folder on the desktop.
TEST_F(FeedEditorWindowTest, HelpOpensTheDocumentOfTheTempFolder)
{
    Show({QString::number(Tindervale)});
    // The folder may not exist yet; without it the file below could not be created.
    QDir().mkpath(TPreferences::TempFolder());
    const QString file = QDir(TPreferences::TempFolder()).filePath("44FeedEditorHelp.pdf");
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // A minimal PDF header is written so a file exists at the path.
    pdf.write("%PDF-1.4\n");
    pdf.close();
    Click("btnFeedEditorHelp");
    // The file is handed to the desktop as a local-file URL.
    EXPECT_EQ(Desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(file)});
}

// The close button, Escape and the close box follow one rule: a question only when work
// would be lost (Cancel keeps the window and the work), no other question, and the
// working collection rebuilt on the way out (offline here: the old one stays).
TEST_F(FeedEditorWindowTest, EveryWayOfClosingFollowsOneRule)
{
    TRecordingMainWindowServices mainWindow;
    enum TWay { wyButton, wyEscape, wyCloseBox };
    enum TWork { wkNone, wkLookedAt, wkTypedName };
    struct TCase {
        const char* Label;
        TWay Way;
        TWork Work;
    };
    // Seven cases across way and work; the button is tried only with nothing open.
    const TCase cases[] = {{"button, nothing open", wyButton, wkNone},
                           {"Escape, nothing open", wyEscape, wkNone},
                           {"close box, nothing open", wyCloseBox, wkNone},
                           {"Escape, a feed looked at", wyEscape, wkLookedAt},
                           {"close box, a feed looked at", wyCloseBox, wkLookedAt},
                           {"Escape, a name typed", wyEscape, wkTypedName},
                           {"close box, a name typed", wyCloseBox, wkTypedName}};
    // The same window is reused in every case; each case shows it again before closing it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // The collection pointer before this case, compared after the close to show the same
        // collection stays.
        const auto old = GFeedCollection();
        if (c.Work == wkNone)
            Show({QString::number(Tindervale)});
        else
            EditFeedOf({QString::number(Tindervale)}, "Sport muesli");
        // Questions and answers from opening are dropped, so only those asked while closing count.
        Notifier.Questions.clear();
        Notifier.Answers.clear();
        if (c.Work == wkTypedName)
            Type("edFeedname", "Tindervale Mills Sport muesli plus");
        // The three ways of closing, each followed by processEvents so queued work from the close
        // runs before the checks.
        const auto close = [&] {
            switch (c.Way) {
            case wyButton:
                Click("btnCloseFeedEditor");
                break;
            case wyEscape:
                QTest::keyClick(Editor.get(), Qt::Key_Escape);
                break;
            case wyCloseBox:
                Editor->close();
                break;
            }
            QCoreApplication::processEvents();
        };
        if (c.Work == wkTypedName) {
            // Asked; Cancel keeps the window and what was typed.
            Notifier.Answers = {TDialogAnswer::Cancel};
            close();
            EXPECT_TRUE(Editor->isVisible());
            ASSERT_EQ(Notifier.Questions.size(), 1);
            EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesCancel);
            EXPECT_EQ(Notifier.Questions[0].Text, T("CloseFeedEditorTxt") + "?");
            EXPECT_EQ(Text("edFeedname"), "Tindervale Mills Sport muesli plus");
            ASSERT_TRUE(Editor->Model().HasFeed());
            // Yes is queued for the second close below, which then goes through.
            Notifier.Answers = {TDialogAnswer::Yes};
        }
        close();
        EXPECT_FALSE(Editor->isVisible());
        // The typed case asks twice, once answered Cancel and once Yes; the others never ask.
        EXPECT_EQ(Notifier.Questions.size(), c.Work == wkTypedName ? 2 : 0);
        EXPECT_FALSE(Editor->Model().HasFeed());
        EXPECT_FALSE(mainWindow.Calls.contains("UpdateFeedsFromServer"));
        // Offline the catalogue cannot be had: the old collection stays.
        EXPECT_EQ(GFeedCollection(), old);
    }
}

// Avbryt answered Yes on an unchanged feed: back on the selection page with the same
// brand in the box and its feeds in the list.
TEST_F(FeedEditorWindowTest, AfterCancelTheBrandAndItsFeedsStayShown)
{
    // Cancel on an open feed asks; No keeps the feed, and Yes goes back to the selection page with
    // the brand and its list as they were.
    ShowTindervaleOfTwo();
    Select("lbFeedNames", "Sport muesli");
    Click("btnEditFeed");
    ASSERT_TRUE(Editor->Model().HasFeed());
    // No keeps the feed open.
    Notifier.Answers = {TDialogAnswer::No};
    Click("btnCancelFeedEdit");
    EXPECT_TRUE(Editor->Model().HasFeed());
    EXPECT_TRUE(OnTab("tsFeedValues"));
    Notifier.Answers = {TDialogAnswer::Yes};
    Click("btnCancelFeedEdit");
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_TRUE(OnTab("tsSelectFeed"));
    EXPECT_FALSE(TabVisible("tsFeedValues"));
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentText(), "Tindervale Mills");
    EXPECT_TRUE(Visible("paFeedEditorControlsAndFeed"));
    // All four Tindervale feeds listed again.
    EXPECT_EQ(Texts("lbFeedNames").size(), 4);
    EXPECT_TRUE(Child<QListWidget>("lbFeedNames")->selectedItems().isEmpty());
    // The edit button stays enabled though no item is selected.
    EXPECT_TRUE(Child<QPushButton>("btnEditFeed")->isEnabled());
    EXPECT_EQ(Editor->Model().SelectedBrandID(), Tindervale);
}

// The selection tab while a feed is open: an unchanged feed closes unasked, the brand
// stays; unsaved work asks the cancel question, No goes back to the draft, Yes drops it.
TEST_F(FeedEditorWindowTest, TheSelectionTabAsksBeforeANewFeedIsDropped)
{
    // Leaving through the selection tab: an unchanged feed closes without a question; a typed new
    // feed asks, No returns to it and Yes drops it.
    ShowTindervaleOfTwo();
    Select("lbFeedNames", "Sport muesli");
    Click("btnEditFeed");
    ASSERT_TRUE(Editor->Model().HasFeed());
    // ClickTab runs the events posted by the page change, so the feed is closed by the time the
    // checks run.
    ClickTab("tsSelectFeed");
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_FALSE(TabVisible("tsFeedValues"));
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentText(), "Tindervale Mills");
    EXPECT_EQ(Texts("lbFeedNames").size(), 4);

    Notifier.Answers = {TDialogAnswer::No}; // no template
    Click("btnNewFeed");
    ASSERT_EQ(Editor->Model().HandlingType(), fhNewFeed);
    Type("edFeedname", "Tindervale Mills Winter mix");
    // No to the cancel question keeps the new feed open.
    Notifier.Answers = {TDialogAnswer::No};
    Click("btnCancelFeedEdit");
    ASSERT_TRUE(Editor->Model().HasFeed());

    // Earlier questions are dropped so the next count is this tab click's alone.
    Notifier.Questions.clear();
    Notifier.Answers = {TDialogAnswer::No};
    ClickTab("tsSelectFeed");
    // One question, containing the translated text that unsaved changes will be lost.
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(T("ChangesNotSavedToServerWillBeLostTxt")));
    EXPECT_TRUE(OnTab("tsFeedValues"));
    ASSERT_TRUE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->Model().HandlingType(), fhNewFeed);
    EXPECT_EQ(Text("edFeedname"), "Tindervale Mills Winter mix");

    Notifier.Answers = {TDialogAnswer::Yes};
    ClickTab("tsSelectFeed");
    // Yes is the second question since the clear; the feed goes without being published.
    EXPECT_EQ(Notifier.Questions.size(), 2);
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_TRUE(OnTab("tsSelectFeed"));
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentText(), "Tindervale Mills");
    EXPECT_TRUE(Server.Published.empty());
}

// Clearing the selection drops the feed and the brand and hides the controls panel.
TEST_F(FeedEditorWindowTest, ClearSelectionLetsGoOfTheFeedAndTheBrand)
{
    ShowTindervaleOfTwo();
    Select("lbFeedNames", "Meadow haylage");
    // Selecting an item names it in the label after the translated selected-feed text.
    EXPECT_EQ(Child<QLabel>("lblSelectedFeed")->text(), T("SelectedFeedTxt") + ": Meadow haylage");
    Click("btnClearFeedSelection");
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->Model().HandlingType(), fhNone);
    EXPECT_EQ(Child<QComboBox>("cbBrand")->currentIndex(), -1);
    EXPECT_FALSE(Visible("paFeedEditorControlsAndFeed"));
    EXPECT_EQ(Child<QLabel>("lblSelectedFeed")->text(), T("FeedNotSelectedTxt"));
}

// The start page without a brand shows its header one line high and the brand box beside
// its label; no hidden panel leaves stretched space.
TEST_F(FeedEditorWindowTest, TheStartPageKeepsItsHeaderOneLineHighAndTheBrandBoxBesideItsLabel)
{
    // With no brand chosen the start page keeps a compact header and keeps the brand box close to
    // its label.
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    Editor->resize(1180, 780);
    // Runs the pending layout requests so the geometry reflects the new size before it is
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_FALSE(Visible("paFeedEditorControlsAndFeed"));
    auto* header = Child<QLabel>("paFeedEditorTaskHandler");
    // At most twice the header's preferred height.
    EXPECT_LE(header->height(), 2 * header->sizeHint().height());
    // The gap from the label's right edge to the box's left edge is at most 40 pixels.
    EXPECT_LE(Child<QWidget>("cbBrand")->geometry().left() - Child<QWidget>("lblBrand")->geometry().right(), 40);
}

// The value column names the basis of the values; energy and protein read in the units
// the unit column names, converted from the feed's origin units.
TEST_F(FeedEditorWindowTest, TheValueColumnNamesItsBasisAndEnergyReadsInTheNamedUnit)
{
    // Values are shown per kg feed by default, converted from the feed's origin units; the value
    // column's header names the basis and changes with it.
    Show({QString::number(Generic47), QString::number(Tindervale)});
    // Index 0 selects the first brand in the box.
    PickBrand(0);
    Select("lbFeedNames", "Norwegian hay");
    Click("btnEditFeed");
    ASSERT_TRUE(Editor->Model().HasFeed());
    auto* model = static_cast<TNutrientTableModel*>(Child<TGridView>("otFeedEditorComposition")->model());
    EXPECT_EQ(model->headerData(TNutrientTableModel::colValue, Qt::Horizontal, Qt::DisplayRole).toString(),
              T("PerKgFeedTxt"));
    const int energyRow = static_cast<int>(model->Keys().indexOf("Energy"));
    ASSERT_GE(energyRow, 0);
    // EditRole gives the number rather than the display text.
    const double shown = model->index(energyRow, TNutrientTableModel::colValue).data(Qt::EditRole).toDouble();
    EXPECT_NEAR(shown, Fixture(NorwegianHay)->GetNutrientValue("Energy"), 1e-6);
    // The shown value differs from the stored one by more than 0.01, so a conversion took place.
    EXPECT_GT(std::abs(shown - Fixture(NorwegianHay)->GetNutrient("Energy")->Value()), 0.01);

    // Switching to per kg DM renames the value column's header.
    Child<QRadioButton>("rbPerKgDM")->click();
    EXPECT_EQ(model->headerData(TNutrientTableModel::colValue, Qt::Horizontal, Qt::DisplayRole).toString(),
              T("PerKgDMTxt"));
}

// By keys alone: the brand chosen in its box, Tab to the list, a feed opened with Return,
// a value typed and Enter, Escape asks before the work goes.
TEST_F(FeedEditorWindowTest, AKeyboardUserOpensAFeedTypesAValueAndIsAskedOnEscape)
{
    // Opening a feed and entering a value with keys alone, then Escape asking before the typed
    // value is lost.
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    Editor->activateWindow();
    QApplication::setActiveWindow(Editor.get());
    QCoreApplication::processEvents();
    const auto focus = [] { return QApplication::focusWidget(); };
    // The editor starts at the brand box.
    ASSERT_EQ(focus(), Child<QWidget>("cbBrand"));
    PickBrand(1);
    // Tab from the brand box reaches the feed list.
    for (int step = 0; step < 12 && focus() != Child<QWidget>("lbFeedNames"); ++step)
        QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(focus(), Child<QWidget>("lbFeedNames"));
    QTest::keyClick(focus(), Qt::Key_Down);
    // Down makes an item current and Return opens it, as a double-click would.
    QTest::keyClick(focus(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Editor->Model().HasFeed());
    EXPECT_TRUE(OnTab("tsFeedValues"));
    // The opened feed starts at its name.
    EXPECT_EQ(focus(), Child<QWidget>("edFeedname"));

    auto* composition = Child<TGridView>("otFeedEditorComposition");
    for (int step = 0; step < 12 && focus() != composition; ++step)
        QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(focus(), composition);
    // The grid starts on its first value.
    EXPECT_EQ(composition->currentIndex(), composition->model()->index(0, TNutrientTableModel::colValue));
    const QString key = static_cast<TNutrientTableModel*>(composition->model())->KeyOfRow(0);
    // The digit opens the editor; Return commits it and moves to row 1.
    QTest::keyClicks(composition, QStringLiteral("3"));
    QTest::keyClick(focus(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(composition->currentIndex().row(), 1);
    // A value typed this way is stored as analysed.
    EXPECT_EQ(Editor->Model().EditFeed()->GetNutrient(key)->NutrientSource(), nsAnalysed);

    // Cancel answers the question Escape asks, so the window stays open.
    Notifier.Answers = {TDialogAnswer::Cancel};
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_TRUE(Editor->isVisible());
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Text, T("CloseFeedEditorTxt") + "?");
}

// A value cell opened (F2 or a double-click) and left without typing (Return, Tab, a click
// away) in each of the feed's tables changes nothing: its value and source stay, and
// Escape then closes without asking.
TEST_F(FeedEditorWindowTest, AValueOpenedAndLeftWithoutTypingChangesNothing)
{
    // In each of the three grids the first row's value cell is visited without typing; afterwards
    // Escape closes without a question.
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    Editor->activateWindow();
    QApplication::setActiveWindow(Editor.get());
    PickBrand(1);
    auto* list = Child<QListWidget>("lbFeedNames");
    list->setFocus();
    // The same Down and Return as a keyboard user, opening the feed from the list.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Editor->Model().HasFeed());
    // The field the visit clicks to leave the cell.
    QWidget* elsewhere = Child<QWidget>("edFeedname");
    for (const char* name : {"otFeedEditorComposition", "otFeedEditorMinerals", "otFeedEditorVitamins"}) {
        SCOPED_TRACE(name);
        auto* grid = Child<TGridView>(name);
        ASSERT_TRUE(grid);
        // The grid's own tab shown.
        for (QWidget* w = grid; w && w->parentWidget(); w = w->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(w);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->isVisible());
        auto* model = static_cast<TNutrientTableModel*>(grid->model());
        const TNutrient* nutrient = Editor->Model().EditFeed()->GetNutrient(model->KeyOfRow(0));
        // Defaults for a nutrient the feed lacks; they are compared only when both before and
        // after are present.
        const double value = nutrient ? nutrient->Value() : 0;
        const auto source = nutrient ? nutrient->NutrientSource() : nsAnalysed;
        // The check runs with the cell left: presence must match what was read before, and value
        // and source when both exist.
        VisitCellUntyped(grid, model->index(0, TNutrientTableModel::colValue), elsewhere, [&] {
            const TNutrient* now = Editor->Model().EditFeed()->GetNutrient(model->KeyOfRow(0));
            EXPECT_EQ(now != nullptr, nutrient != nullptr);
            if (now && nutrient) {
                EXPECT_EQ(now->Value(), value);
                EXPECT_EQ(now->NutrientSource(), source);
            }
        });
    }
    // Nothing changed: Escape asks nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_FALSE(Editor->isVisible());
}

} // namespace
