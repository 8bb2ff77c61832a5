// The laboratory import dialogs, driven offscreen.
#include "nutrition/ui/dialogs/AcceptXMLFeed.h"
#include "nutrition/ui/dialogs/FeedSample_XMLFeed.h"
#include "nutrition/ui/dialogs/LabDryMatterInput.h"
#include "nutrition/ui/dialogs/uSelectUserTemplate.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/core/ShellServices.h"
#include "foundation/ui/frmEditDlg.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/lab/uLabAnalysis.h"

#include "../nutrition/LabTestSupport.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingFeedListLookup.h"
#include "foundation/ui/VCLRoutinesWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs Action on the next modal dialog of type T once it is shown (polling), so that
// a test can answer a dialog that exec() is waiting on. Gives up after two seconds and
// closes whatever modal dialog is then open.
// Clicks a check box or radio button on its indicator (a click in the middle of a wide
// button misses it).
void ClickItem(QAbstractButton* item) { QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2)); }

// The repeating 10 ms timer has the application as its parent, so it keeps firing while a later
// exec() blocks in its own event loop. Call this before exec(), because exec() returns only once
// the dialog closes. The poll count is held in a shared_ptr that the lambda captures by value, so
// every timeout adds to the same counter.
template <class T>
void WhenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer(qApp);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, polls, action] {
        // qobject_cast accepts only a visible modal widget of type T or a subclass of it. Any
        // other dialog on top is left alone, and polling goes on.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            // The timer is stopped before the action runs. An action that opens a nested modal
            // dialog starts a new event loop, and this stop keeps that loop from firing the action
            // a second time. deleteLater frees the timer once control is back in an event loop.
            timer->deleteLater();
            action(dialog);
            // A dialog the action left open is closed later, so no test hangs.
            QTimer::singleShot(3000, dialog, [dialog] {
                // The single shot uses the dialog as its context object, so it is dropped if the
                // dialog is destroyed first. A dialog still visible after three seconds counts as
                // a failure and is cancelled, so the waiting exec() returns.
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "dialog left open";
                    dialog->done(mrCancel);
                }
            });
            return;
        }
        // 200 polls at 10 ms each make the two-second limit. On giving up, any modal QDialog still
        // open is cancelled, so the blocked exec() returns and the test run goes on.
        if (++*polls > 200) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "expected modal dialog did not appear";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->done(mrCancel);
        }
    });
    timer->start(10);
}

} // namespace

// ---- the roughage kind ---------------------------------------------------------------------------

TEST(LabDialogs, FeedSampleDialogAsksForAKindAndKeepsOpenWithoutOne)
{
    // Expected captions are built with TranslateText while this country-44 scope exists, so they
    // match the text the dialog looked up, whatever its language.
    TLabTranslationScope translations(44);
    // Messages the dialog shows end up in notifier.Messages. The action checks that list right
    // after the empty OK.
    TRecordingNotifier notifier;
    TfrmFeedSample_XMLFeed dialog;
    dialog.SampleName = QStringLiteral("Top field hay");
    // Item 2 is set before exec(), but the action expects -1, so showing the dialog clears any
    // earlier choice.
    dialog.SetItemIndex(2); // left over from an earlier use

    int result = -1;
    // The action is registered before exec() because exec() blocks until the action has closed the
    // dialog.
    WhenModal<TfrmFeedSample_XMLFeed>([&](TfrmFeedSample_XMLFeed* shown) {
        EXPECT_EQ(shown->ItemIndex(), -1);
        EXPECT_EQ(shown->windowTitle(),
                  QStringLiteral("Top field hay: ") + TranslateText(QStringLiteral("SelectMatcingFeedTypeTxt")));
        EXPECT_EQ(shown->rgFeedType->title(), TranslateText(QStringLiteral("SelectMatcingFeedTypeTxt")));
        EXPECT_EQ(shown->rgFeedTypeItems[1]->text(), TranslateText(QStringLiteral("HayCloverBasesRoughagesTxt")));
        EXPECT_EQ(shown->btnCancel->text(), TranslateText(QStringLiteral("CancelTxt")));
        // With no item chosen, OK leaves the dialog visible and yields exactly one
        // SelectionRequiredTxt message.
        QTest::mouseClick(shown->btnOK, Qt::LeftButton); // nothing chosen: stays open
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(notifier.Messages, QStringList{TranslateText(QStringLiteral("SelectionRequiredTxt"))});
        // ClickItem clicks at x = 6, on the radio indicator. Item 3 is the straw kind, as the
        // checks after exec() show.
        ClickItem(shown->rgFeedTypeItems[3]);
        QTest::mouseClick(shown->btnOK, Qt::LeftButton);
    });
    // exec() returns only after the second OK, which had item 3 chosen, so the result is mrOk.
    result = dialog.exec();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.ItemIndex(), 3);
    EXPECT_EQ(dialog.ItemText(), TranslateText(QStringLiteral("StrawSeedhayBasedRoughagesTxt")));
    // The chosen index maps to a template: 3 gives TemplateFeed_Straw.
    EXPECT_EQ(FeedSampleItemTemplate(dialog.ItemIndex()), TemplateFeed_Straw);

    // The same dialog object is shown again. Escape closes it with mrCancel.
    WhenModal<TfrmFeedSample_XMLFeed>(
        [](TfrmFeedSample_XMLFeed* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), mrCancel);
}

// Indexes 0 to 3 map in order to the four templates. -1, meaning nothing chosen, falls back to
// NotTemplate, the same as item 0.
TEST(LabDialogs, FeedSampleItemsNameTheirTemplates)
{
    EXPECT_EQ(FeedSampleItemTemplate(0), TemplateFeed_NotTemplate);
    EXPECT_EQ(FeedSampleItemTemplate(1), TemplateFeed_HayCloverMediumCut);
    EXPECT_EQ(FeedSampleItemTemplate(2), TemplateFeed_AlfAlfa);
    EXPECT_EQ(FeedSampleItemTemplate(3), TemplateFeed_Straw);
    EXPECT_EQ(FeedSampleItemTemplate(-1), TemplateFeed_NotTemplate);
    // Two calls return the same pointer, so the accessor hands out one shared instance.
    EXPECT_EQ(frmFeedSample_XMLFeed(), frmFeedSample_XMLFeed());
}

// ---- the corrected dry matter through the shared one-line dialog ----------------------------------

TEST(LabDialogs, DryMatterIsCorrectedInTheOneLineDialog)
{
    TLabTranslationScope translations(44);
    // The notifier is built with a Yes answer, so any yes/no question raised while the value is
    // checked is answered Yes.
    TRecordingNotifier notifier(TDialogAnswer::Yes);
    // InstallLabDryMatterInput routes the dry matter question to the shared TfrmStringEdit
    // one-line dialog. The SetDryMatterInputAsker({}) call at the end resets the asker with an
    // empty function, so later tests do not get this dialog.
    InstallLabDryMatterInput();
    // A QPointer turns null when the dialog object is destroyed. That lets the test show the
    // dialog is freed once CheckDryMatterValue has returned.
    QPointer<TfrmStringEdit> used;
    WhenModal<TfrmStringEdit>([&](TfrmStringEdit* shown) {
        used = shown;
        EXPECT_EQ(shown->windowTitle(), TranslateText(QStringLiteral("ProvideCorrectValueTxt")) + u' ' +
                                            TranslateTextLowerFirst(QStringLiteral("DryMatterPercentageTxt")));
        // The explanation states the accepted range, written with a comma decimal separator: 1,0
        // to 100.
        EXPECT_TRUE(shown->lblExplanation->text().contains(QStringLiteral("1,0 - 100")));
        // The field is not prefilled with the checked value "0". It holds five spaces.
        EXPECT_EQ(shown->edText->text(), QStringLiteral("     "));
        // The comma form "86,5" is read back as 86.5 below.
        shown->edText->setText(QStringLiteral("86,5"));
        QTest::mouseClick(shown->btnOK, Qt::LeftButton);
    });
    double dryMatter = 0.0;
    // Value "0" with unit "%" is outside 1,0 to 100, so the dialog asks for a new value. The
    // answer 86,5 is accepted, the call returns true, and 86.5 is written into dryMatter.
    EXPECT_TRUE(CheckDryMatterValue(QStringLiteral("0"), QStringLiteral("%"), dryMatter));
    EXPECT_DOUBLE_EQ(dryMatter, 86.5);
    EXPECT_TRUE(used.isNull()); // freed after the answer

    WhenModal<TfrmStringEdit>([](TfrmStringEdit* shown) { QTest::mouseClick(shown->btnCancel, Qt::LeftButton); });
    // Cancel in the one-line dialog makes the check return false.
    EXPECT_FALSE(CheckDryMatterValue(QString(), QString(), dryMatter));
    SetDryMatterInputAsker({});
}

// ---- the accept dialog ---------------------------------------------------------------------------

TEST(LabDialogs, AcceptDialogNoTemplateAndCaptions)
{
    TLabTranslationScope translations(44);
    TfrmAcceptXMLFeed dialog;
    dialog.EditFornavn = QStringLiteral("Top field hay");
    // A leftover feed name and Lynvale selection are set before exec(). Choosing no template must
    // reset the selection and empty the name.
    dialog.SelectedFeed_Name = QStringLiteral("left over");
    dialog.TemplateFeedSelection = tsLynvaleSelected;
    WhenModal<TfrmAcceptXMLFeed>([](TfrmAcceptXMLFeed* shown) {
        // The title is the translated FeedAnalysisTxt, then ": ", then EditFornavn.
        EXPECT_EQ(shown->windowTitle(), TranslateText(QStringLiteral("FeedAnalysisTxt")) + QStringLiteral(": Top field hay"));
        EXPECT_EQ(shown->btnLynvaleSelects->text(), TranslateText(QStringLiteral("LynvaleSelectsTemplateTxt")));
        EXPECT_EQ(shown->gbSelectionControls->title(), TranslateText(QStringLiteral("TemplateSelectionModeTxt")));
        EXPECT_TRUE(shown->lblSelectTemplatefeedInfo->wordWrap());
        EXPECT_TRUE(shown->btnLynvaleSelects->font().bold());
        // btnNoTemplateFeed ends this dialog with mrOk, not mrCancel, and records tsUseNoTemplate.
        QTest::mouseClick(shown->btnNoTemplateFeed, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    EXPECT_EQ(dialog.TemplateFeedSelection, tsUseNoTemplate);
    EXPECT_TRUE(dialog.SelectedFeed_Name.isEmpty());

    WhenModal<TfrmAcceptXMLFeed>([](TfrmAcceptXMLFeed* shown) { QTest::mouseClick(shown->btnCancel, Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), mrCancel);
}

TEST(LabDialogs, AcceptDialogLetsTheSystemChooseForARoughageKind)
{
    TLabTranslationScope translations(44);
    TRecordingNotifier notifier;
    TfrmAcceptXMLFeed dialog;
    dialog.EditFornavn = QStringLiteral("Clover bales");
    // The inner WhenModal is registered before the click that opens the sample dialog. That click
    // does not return until the inner dialog closes.
    WhenModal<TfrmAcceptXMLFeed>([](TfrmAcceptXMLFeed* shown) {
        WhenModal<TfrmFeedSample_XMLFeed>([](TfrmFeedSample_XMLFeed* sample) {
            EXPECT_TRUE(sample->windowTitle().startsWith(QStringLiteral("Clover bales: ")));
            // Item 1 is the hay and clover kind, which maps to TemplateFeed_HayCloverMediumCut.
            ClickItem(sample->rgFeedTypeItems[1]);
            QTest::mouseClick(sample->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(shown->btnLynvaleSelects, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    // The accept dialog copies the sample dialog's index into SelectedFeedSampleIndex and the item
    // text into SelectedFeed_Name.
    EXPECT_EQ(dialog.TemplateFeedSelection, tsLynvaleSelected);
    EXPECT_EQ(dialog.SelectedFeedSampleIndex, 1);
    EXPECT_EQ(dialog.SelectedFeed_Name, TranslateText(QStringLiteral("HayCloverBasesRoughagesTxt")));
    EXPECT_EQ(FeedSampleItemTemplate(dialog.SelectedFeedSampleIndex), TemplateFeed_HayCloverMediumCut);

    // OK without a kind keeps the question open; Cancel there cancels the import.
    dialog.TemplateFeedSelection = tsUseNoTemplate;
    // Both nested lambdas capture the notifier by reference. The message count is checked while
    // the sample dialog is still open.
    WhenModal<TfrmAcceptXMLFeed>([&notifier](TfrmAcceptXMLFeed* shown) {
        WhenModal<TfrmFeedSample_XMLFeed>([&notifier](TfrmFeedSample_XMLFeed* sample) {
            QTest::mouseClick(sample->btnOK, Qt::LeftButton);
            EXPECT_TRUE(sample->isVisible());
            EXPECT_EQ(notifier.Messages.size(), 1);
            QTest::mouseClick(sample->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(shown->btnLynvaleSelects, Qt::LeftButton);
    });
    // Cancel in the sample dialog ends the accept dialog with mrCancel. TemplateFeedSelection
    // keeps the value set before exec().
    EXPECT_EQ(dialog.exec(), mrCancel);
    EXPECT_EQ(dialog.TemplateFeedSelection, tsUseNoTemplate);
}

TEST(LabDialogs, AcceptDialogLetsTheUserPickAFeed)
{
    TLabTranslationScope translations(44);
    TRecordingNotifier notifier;
    // The feed list lookup starts with no lists and counts how often the picker asks for the list
    // names.
    TRecordingFeedListLookup tree;
    TfrmAcceptXMLFeed dialog;
    dialog.EditFornavn = QStringLiteral("Meadow hay");
    dialog.EditForType = hay;
    // No feed lists in the tree: nothing can be picked; Accept says so, Cancel ends it.
    WhenModal<TfrmAcceptXMLFeed>([&notifier](TfrmAcceptXMLFeed* shown) {
        WhenModal<TfrmSelectUserTemplate>([&notifier](TfrmSelectUserTemplate* picker) {
            // The import's EditForType reaches the picker as FortypeXMLFeed.
            EXPECT_EQ(picker->FortypeXMLFeed, hay);
            EXPECT_EQ(picker->cbTemplateFeedLists->count(), 0);
            QTest::mouseClick(picker->btnAccept, Qt::LeftButton);
            EXPECT_TRUE(picker->isVisible());
            EXPECT_EQ(notifier.Messages, QStringList{TranslateText(QStringLiteral("FeedNotSelectedTxt"))});
            // btnNoTemplateFeed in the picker closes it. As the checks after exec() show, the
            // accept dialog then returns mrCancel.
            QTest::mouseClick(picker->btnNoTemplateFeed, Qt::LeftButton);
        });
        QTest::mouseClick(shown->btnUserselects, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    // Exactly one request for the list names is made while the picker is shown.
    EXPECT_EQ(tree.NameListRequests, 1);
}

// ---- the template-feed picker over the main window's feed lists ----------------------------------

namespace {

// A working collection with a few feeds, two feed lists holding some of them, and the
// lists in the main window's tree (guaranty list of country 44 among them).
class LabTemplatePicker : public ::testing::Test {
protected:
    // Two brands are registered and the global feed collection is replaced with a fresh one before
    // it is filled. The guaranty list gets feeds 101, 102 and 104: two hay feeds and one
    // concentrate. The own list gets 103 (pasture) and 105, a hay feed that shares the name of 101
    // under brand 6.
    void SetUp() override
    {
        GBrands().AddBrand(1044, std::make_unique<TBrand>(1044, QStringLiteral("GENERIC44")));
        GBrands().AddBrand(6, std::make_unique<TBrand>(6, QStringLiteral("MYFEED")));
        GFeedCollection() = std::make_shared<TFeedCollection>();
        AddFeed(101, "Meadow hay", hay, 1044);
        AddFeed(102, "Oat straw", hay, 1044);
        AddFeed(103, "Spring grass", pasture, 1044);
        AddFeed(104, "Sweet mix", concentrate, 1044);
        AddFeed(105, "Meadow hay", hay, 6); // same name, other brand
        for (int id : {101, 102, 104})
            FGuaranty.Add(id, std::make_unique<TFeedInfo>());
        for (int id : {103, 105})
            FOwn.Add(id, std::make_unique<TFeedInfo>());
        FTree.TreeFeedLists = {{QStringLiteral("My feeds"), &FOwn},
                                {QStringLiteral("UK Ireland Guaranty Feeds"), &FGuaranty}};
        // Country 44 makes "UK Ireland Guaranty Feeds" the guaranty list, as the picker tests
        // expect it preselected.
        SetGuarantyFeedListName(44);
    }
    void AddFeed(int id, const char* name, TFeedType type, int brand)
    {
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(QString::fromLatin1(name));
        feed->SetFeedType(type);
        feed->SetBrandID(brand);
        GFeedCollection()->AddFeed(id, feed);
    }

    // Returns the first exact text match whose depth equals level. Depth counts parents, so a
    // top-level item has depth 0. Feed nodes sit at depth 3, with their brand node as parent. If
    // no match has that depth, the result is nullptr.
    static QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& text, int level)
    {
        for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive)) {
            int depth = 0;
            for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
                ++depth;
            if (depth == level)
                return item;
        }
        return nullptr;
    }

    TLabTranslationScope FTranslations{44};
    TRecordingNotifier FNotifier;
    // TreeFeedLists holds raw pointers to FOwn and FGuaranty, so those lists must exist for as
    // long as the tree is read.
    TRecordingFeedListLookup FTree;
    TFeedList FGuaranty{QStringLiteral("UK Ireland Guaranty Feeds")};
    TFeedList FOwn{QStringLiteral("My feeds")};
};

} // namespace

TEST_F(LabTemplatePicker, OpensOnTheGuarantyListAndShowsTheFeedClass)
{
    TfrmSelectUserTemplate picker;
    // The active list is the own list, yet the guaranty list is still selected first.
    picker.ActiveFeedListPtr = &FOwn; // the guaranty list still comes first
    picker.FortypeXMLFeed = hay;
    WhenModal<TfrmSelectUserTemplate>([](TfrmSelectUserTemplate* shown) {
        // The tree holds two lists, so the combo holds two entries.
        EXPECT_EQ(shown->cbTemplateFeedLists->count(), 2);
        EXPECT_EQ(shown->cbTemplateFeedLists->currentText(), QStringLiteral("UK Ireland Guaranty Feeds"));
        EXPECT_EQ(shown->windowTitle(), TranslateText(QStringLiteral("SelectFeedTxt")));
        // Roughage: green strip, white text; the concentrate of the list is not shown.
        EXPECT_EQ(shown->paSelectTemplateHeader->palette().color(QPalette::Window), QColor(Qt::darkGreen));
        EXPECT_EQ(shown->paSelectTemplateHeader->palette().color(QPalette::WindowText), QColor(Qt::white));
        // For a hay import, "Oat straw" (hay) appears as a feed node, while the concentrate "Sweet
        // mix" is left out of the tree.
        EXPECT_NE(FindNode(shown->tvSelectTemplateFeed, QStringLiteral("Oat straw"), 3), nullptr);
        EXPECT_EQ(FindNode(shown->tvSelectTemplateFeed, QStringLiteral("Sweet mix"), 3), nullptr);
        shown->done(mrCancel);
    });
    EXPECT_EQ(picker.exec(), mrCancel);

    // Without the guaranty list the import's own list is shown; without either the first.
    SetGuarantyFeedListName(47);
    // With country 47 no list matches the guaranty name, even with a third entry added that points
    // at the same list. The active "My feeds" is therefore selected.
    FTree.TreeFeedLists.append({QStringLiteral("Third"), &FGuaranty});
    picker.FortypeXMLFeed = concentrate;
    WhenModal<TfrmSelectUserTemplate>([](TfrmSelectUserTemplate* shown) {
        EXPECT_EQ(shown->cbTemplateFeedLists->currentText(), QStringLiteral("My feeds"));
        // A concentrate import colours the header yellow.
        EXPECT_EQ(shown->paSelectTemplateHeader->palette().color(QPalette::Window), QColor(Qt::yellow));
        shown->done(mrCancel);
    });
    picker.exec();
    // Without an active list and without a guaranty match, the first entry is selected.
    picker.ActiveFeedListPtr = nullptr;
    WhenModal<TfrmSelectUserTemplate>([](TfrmSelectUserTemplate* shown) {
        EXPECT_EQ(shown->cbTemplateFeedLists->currentIndex(), 0);
        shown->done(mrCancel);
    });
    picker.exec();
}

TEST_F(LabTemplatePicker, AcceptNeedsAFeedNode)
{
    TfrmSelectUserTemplate picker;
    picker.FortypeXMLFeed = haylage;
    // The leftover id 7 must be replaced by the accepted feed's id.
    picker.SelectedFeedID = 7; // left over
    WhenModal<TfrmSelectUserTemplate>([this](TfrmSelectUserTemplate* shown) {
        QTreeWidget* tree = shown->tvSelectTemplateFeed;
        // A brand node is no feed.
        QTreeWidgetItem* brand = FindNode(tree, QStringLiteral("Meadow hay"), 3)->parent();
        tree->setCurrentItem(brand);
        QTest::mouseClick(shown->btnAccept, Qt::LeftButton);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(FNotifier.Messages, QStringList{TranslateText(QStringLiteral("FeedNotSelectedTxt"))});
        // A click on a feed marks it; Accept takes it.
        QTreeWidgetItem* straw = FindNode(tree, QStringLiteral("Oat straw"), 3);
        // scrollToItem brings the row into view, so visualItemRect gives a point inside the
        // viewport and the click lands on the straw row.
        tree->scrollToItem(straw);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(straw).center());
        EXPECT_TRUE(shown->IsNodeMarked(straw));
        // A double-click shows the feed's nutrient page; on a brand node nothing.
        QStringList shownReports;
        // ShowFeedReport is replaced, so the report's html and caption are captured here rather
        // than shown.
        shown->ShowFeedReport = [&shownReports](const QString& html, const QString& caption) {
            EXPECT_TRUE(html.contains(QStringLiteral("Oat straw")));
            shownReports << caption;
        };
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(straw).center());
        tree->setCurrentItem(brand);
        // The signal is emitted directly for the brand node. Since the handler does nothing for
        // brand nodes, shownReports keeps only the straw caption.
        emit tree->itemDoubleClicked(brand, 0);
        EXPECT_EQ(shownReports, QStringList{QStringLiteral("Oat straw")});
        tree->setCurrentItem(straw);
        // Marking follows clicks, not the current item: "Meadow hay" was only made current, never
        // clicked.
        EXPECT_FALSE(shown->IsNodeMarked(FindNode(tree, QStringLiteral("Meadow hay"), 3)));
        QTest::mouseClick(shown->btnAccept, Qt::LeftButton);
    });
    EXPECT_EQ(picker.exec(), mrOk);
    // Accept takes the current feed node, straw, whose id 102 was set in AddFeed.
    EXPECT_EQ(picker.SelectedFeedID, 102);
    EXPECT_EQ(picker.SelectedFeedName, QStringLiteral("Oat straw"));
    // The last message confirms the pick as the translated SelectedTxt, then ": " and the feed
    // name.
    EXPECT_EQ(FNotifier.Messages.last(), TranslateText(QStringLiteral("SelectedTxt")) + QStringLiteral(": Oat straw"));
}

TEST_F(LabTemplatePicker, AcceptDialogTakesThePickedFeed)
{
    TfrmAcceptXMLFeed dialog;
    dialog.EditForType = pasture;
    // SelectedFeedListPTR is handed to the picker as ActiveFeedListPtr.
    dialog.SelectedFeedListPTR = &FOwn;
    WhenModal<TfrmAcceptXMLFeed>([this](TfrmAcceptXMLFeed* shown) {
        WhenModal<TfrmSelectUserTemplate>([this](TfrmSelectUserTemplate* picker) {
            EXPECT_EQ(picker->ActiveFeedListPtr, &FOwn);
            // Changing the combo text selects the own list, so the tree shows its feeds, including
            // "Spring grass" (103, pasture).
            picker->cbTemplateFeedLists->setCurrentText(QStringLiteral("My feeds"));
            QTreeWidgetItem* grass = FindNode(picker->tvSelectTemplateFeed, QStringLiteral("Spring grass"), 3);
            ASSERT_NE(grass, nullptr);
            picker->tvSelectTemplateFeed->setCurrentItem(grass);
            QTest::mouseClick(picker->btnAccept, Qt::LeftButton);
        });
        QTest::mouseClick(shown->btnUserselects, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    // A pick in the picker gives tsUserSelectedTemplate, and the feed's id and name are copied
    // into the dialog.
    EXPECT_EQ(dialog.TemplateFeedSelection, tsUserSelectedTemplate);
    EXPECT_EQ(dialog.SelectedFeedID, 103);
    EXPECT_EQ(dialog.SelectedFeed_Name, QStringLiteral("Spring grass"));
}
