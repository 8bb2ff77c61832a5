// The feed editor as the user meets it: brands and lists, the tasks through the buttons,
// the template picker, publishing and deleting through the recording exchanges, the
// values page's controls and tables, the URL test and the close questions.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "feedwindows/editor/frmFeedEditor.h"
#include "feedwindows/editor/frmPickFeedFromTree.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {


class FeedEditorWindowTest : public FeedWindowTest {
protected:
    static constexpr int NoFeedsBrand = 31;

    void SetUp() override
    {
        FeedWindowTest::SetUp();
        AddBrand(NoFeedsBrand, QStringLiteral("Quietmoor"));
        Editor = std::make_unique<TfrmFeedEditor>();
    }
    void TearDown() override
    {
        Editor.reset();
        FeedWindowTest::TearDown();
    }

    void Show(const QStringList& brands)
    {
        Editor->FormShow(brands);
        Editor->show();
    }

    static QStringList Texts(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    static void Select(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }

    bool TabVisible(QWidget* page) const { return Editor->pcForm->isTabVisible(Editor->pcForm->indexOf(page)); }

    static QTreeWidgetItem* FirstOfKind(QTreeWidget* tree, TFeedTreeNodeKind kind)
    {
        QList<QTreeWidgetItem*> pending{tree->topLevelItem(0)};
        while (!pending.isEmpty()) {
            QTreeWidgetItem* item = pending.takeFirst();
            if (!item)
                continue;
            if (NodeKind(item) == kind)
                return item;
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
        }
        return nullptr;
    }

    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
    TRecordingDesktop Desktop;
    std::unique_ptr<TfrmFeedEditor> Editor;
};

TEST_F(FeedEditorWindowTest, OneUsableBrandLandsOnItsFeedsTwoBrandsWaitForAChoice)
{
    Show({QString::number(Tindervale), QStringLiteral("\"LV-17\"")});
    EXPECT_EQ(Editor->windowTitle(), T("FeedEditorTxt") + " (1.2)");
    EXPECT_EQ(Editor->cbBrand->currentText(), "Tindervale Mills");
    EXPECT_EQ(Texts(Editor->lbFeedNames),
              QStringList({"Digestive aid", "Meadow haylage", "Mineral pellets", "Sport muesli"}));
    EXPECT_TRUE(Editor->paFeedEditorControlsAndFeed->isVisible());
    EXPECT_FALSE(Editor->lbLastUpdates->isVisible());
    EXPECT_FALSE(TabVisible(Editor->tsFeedValues));
    EXPECT_FALSE(TabVisible(Editor->tsFeedInternationalization));
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    Show({QString::number(Brambleford), QString::number(Tindervale)});
    EXPECT_EQ(Editor->cbBrand->count(), 2);
    EXPECT_EQ(Editor->cbBrand->currentIndex(), -1);
    EXPECT_FALSE(Editor->paFeedEditorControlsAndFeed->isVisible());
    EXPECT_EQ(Editor->lblBrandsForEdit->text(), "Brambleford Feeds, Tindervale Mills");
}

TEST_F(FeedEditorWindowTest, ABrandWithoutFeedsStartsANewFeedOnYesAndKeepsNoBrandOnCancel)
{
    // Cancel: no brand.
    Notifier.Answers = {TDialogAnswer::Cancel};
    Show({QString::number(NoFeedsBrand)});
    EXPECT_EQ(Editor->cbBrand->currentIndex(), -1);
    EXPECT_EQ(Editor->Model().SelectedBrandID(), 0);
    EXPECT_FALSE(Editor->Model().HasFeed());

    // Yes: a new feed at once (no template).
    Notifier.Answers = {TDialogAnswer::Yes, TDialogAnswer::No};
    Show({QString::number(NoFeedsBrand)});
    ASSERT_TRUE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->Model().HandlingType(), fhNewFeed);
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsFeedValues);
    EXPECT_EQ(Editor->edFeedname->text(), "Quietmoor " + T("NewFeedTxt"));
    EXPECT_TRUE(Editor->rbPerKgDM->isChecked());
    EXPECT_TRUE(Editor->nfFeedEditorDMValue->isEnabled());
    EXPECT_FALSE(Editor->paEventLog->isVisible());
    // The steps of a new feed stand on the page, not in a box.
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Editor->lblFeedHandlingInfo->text().startsWith(
        QString(TFeedEditorModel::NewFeedMessage()).replace("\r\n", "\n")));
}

TEST_F(FeedEditorWindowTest, LastUpdatesListTheNewestDayFirstAndADoubleClickOpensTheFeed)
{
    Fixture(MineralPellets)->SetLastUpDated(QDateTime(QDate(2026, 2, 28), QTime(7, 0)));
    Show({QString::number(Tindervale)});
    QTest::mouseClick(Editor->btnShowUpdate, Qt::LeftButton);
    ASSERT_TRUE(Editor->lbLastUpdates->isVisible());
    ASSERT_EQ(Editor->lbLastUpdates->count(), 4);
    EXPECT_EQ(Editor->lbLastUpdates->item(0)->text(), "28/02/2026     Mineral pellets");

    Editor->lbLastUpdates->setCurrentRow(0);
    QListWidget* list = Editor->lbLastUpdates;
    const QRect rect = list->visualItemRect(list->item(0));
    // A press, then the double-click on the same item.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(Editor->Model().HasFeed()) << Notifier.Messages.join("|").toStdString();
    EXPECT_EQ(Editor->Model().EditFeed()->VarnholdID(), MineralPellets);
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsFeedValues);
    EXPECT_TRUE(Editor->paEventLog->isVisible());
    EXPECT_EQ(Server.EventLogRequests, QList<int>{MineralPellets});
}

TEST_F(FeedEditorWindowTest, EditFeedKeepsTheRecommendationWhenPublished)
{
    Fixture(SportMuesli)->SetUserText("Half a scoop with every meal");
    Show({QString::number(Tindervale)});
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_EQ(Editor->Model().HandlingType(), fhEditFeed);
    EXPECT_TRUE(Editor->paEventLog->isVisible());
    EXPECT_EQ(Editor->edFeedRecommendation->toPlainText(), "Half a scoop with every meal");
    Editor->edFeedname->setText("Tindervale Mills Sport muesli");

    TScriptedTextInput log({QStringLiteral("new name")});
    Server.PublishAnswers = {TRecordingFeedEditorServer::Updated(SportMuesli)};
    QTest::mouseClick(Editor->btnSaveAndPublishEditFeed, Qt::LeftButton);
    ASSERT_EQ(Server.Published.size(), 1u);
    EXPECT_EQ(Server.Published[0]->UserText(), "Half a scoop with every meal");
    EXPECT_EQ(Server.UpdateLogs, QStringList{"new name"});
    // Back on the selection page with the list refreshed.
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsSelectFeed);
    EXPECT_FALSE(TabVisible(Editor->tsFeedValues));
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_TRUE(Texts(Editor->lbFeedNames).contains("Tindervale Mills Sport muesli"));
    EXPECT_EQ(Fixture(SportMuesli)->FeedName(), "Tindervale Mills Sport muesli");
}

TEST_F(FeedEditorWindowTest, AFailedPublishKeepsTheValuesPageAndStoresNothing)
{
    Show({QString::number(Tindervale)});
    Notifier.Answers = {TDialogAnswer::No}; // no template
    QTest::mouseClick(Editor->btnNewFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    Editor->edFeedname->setText("Tindervale Mills Winter mix");
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.PublishAnswers = {TFeedPublishOutcome{false, 0, 500}};
    const int feeds = GFeedCollection()->FeedCount();
    QTest::mouseClick(Editor->btnSaveAndPublishEditFeed, Qt::LeftButton);
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsFeedValues);
    EXPECT_EQ(Editor->Model().HandlingType(), fhNewFeed);
    EXPECT_EQ(GFeedCollection()->FeedCount(), feeds);
    EXPECT_FALSE(Notifier.Messages.join("|").contains(T("ChangesArePublishedAndSavedTxt")));

    // A second try that the server takes.
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.PublishAnswers = {TRecordingFeedEditorServer::Created(7002)};
    QTest::mouseClick(Editor->btnSaveAndPublishEditFeed, Qt::LeftButton);
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsSelectFeed);
    ASSERT_TRUE(GFeedCollection()->GetFeed(7002));
    EXPECT_EQ(GFeedCollection()->GetFeed(7002)->FeedName(), "Tindervale Mills Winter mix");
    EXPECT_TRUE(Texts(Editor->lbFeedNames).contains("Tindervale Mills Winter mix"));
}

TEST_F(FeedEditorWindowTest, DeletingThroughTheButtonAsksAndFollowsTheStatus)
{
    Show({QString::number(Tindervale)});
    // No: both lists deselected, the feed stays.
    Select(Editor->lbFeedNames, "Mineral pellets");
    Notifier.Answers = {TDialogAnswer::No};
    QTest::mouseClick(Editor->btnDeleteFeed, Qt::LeftButton);
    EXPECT_TRUE(Editor->lbFeedNames->selectedItems().isEmpty());
    EXPECT_TRUE(GFeedCollection()->HasFeedProperty(MineralPellets));
    EXPECT_TRUE(Server.Deleted.isEmpty());

    // 404: kept, its status shown.
    Select(Editor->lbFeedNames, "Mineral pellets");
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.DeleteAnswers = {{404, "Not Found"}};
    QTest::mouseClick(Editor->btnDeleteFeed, Qt::LeftButton);
    EXPECT_TRUE(GFeedCollection()->HasFeedProperty(MineralPellets));
    EXPECT_TRUE(Notifier.Messages.last().endsWith("Not Found"));

    // 204: gone from the collection and the list, selection cleared.
    Select(Editor->lbFeedNames, "Mineral pellets");
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.DeleteAnswers = {{204, "No Content"}};
    QTest::mouseClick(Editor->btnDeleteFeed, Qt::LeftButton);
    EXPECT_FALSE(GFeedCollection()->HasFeedProperty(MineralPellets));
    EXPECT_FALSE(Texts(Editor->lbFeedNames).contains("Mineral pellets"));
    EXPECT_EQ(Editor->Model().HandlingType(), fhNone);
    EXPECT_EQ(Server.Deleted, QList<int>({MineralPellets, MineralPellets}));
}

TEST_F(FeedEditorWindowTest, TheDryMatterFieldRefusesValuesOutsideTheIntervalAndKeepsTheFocus)
{
    Show({QString::number(Tindervale)});
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    EXPECT_FALSE(Editor->nfFeedEditorDMValue->isEnabled());
    Editor->rbPerKgDM->click();
    ASSERT_TRUE(Editor->nfFeedEditorDMValue->isEnabled());
    Editor->activateWindow();
    for (const char* refused : {"0", "100.1"}) {
        Editor->nfFeedEditorDMValue->setText(QString::fromLatin1(refused));
        EXPECT_FALSE(Editor->nfFeedEditorDMValueExit()) << refused;
        EXPECT_TRUE(Editor->nfFeedEditorDMValue->hasFocus() || QApplication::focusWidget() == nullptr);
        EXPECT_DOUBLE_EQ(Editor->Model().EditFeed()->DryMatter(), 90.0);
    }
    Editor->nfFeedEditorDMValue->setText("100");
    EXPECT_TRUE(Editor->nfFeedEditorDMValueExit());
    EXPECT_TRUE(Editor->rbPerKgFeed->isChecked());
    EXPECT_FALSE(Editor->nfFeedEditorDMValue->isEnabled());
    EXPECT_EQ(Editor->lblEditFeedDM->text(), FeedEditorDryMatterText(100.0));
}

TEST_F(FeedEditorWindowTest, TablesShowTheFeedAndTakeTypedValues)
{
    Fixture(SportMuesli)->SetOrigin(49);
    Show({QString::number(Tindervale)});
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    TGridView* view = Editor->otFeedEditorComposition;
    auto* model = view->model();
    const int energyRow = static_cast<TNutrientTableModel*>(model)->Keys().indexOf("Energy");
    ASSERT_GE(energyRow, 0);
    EXPECT_TRUE(model->index(energyRow, 2).data().toString().endsWith(" ME"));

    // A locked cell moves to the value; a typed value is analysed; Enter in the last row
    // goes to the first.
    TGridView* vitamins = Editor->otFeedEditorVitamins;
    const int last = vitamins->model()->rowCount() - 1;
    ASSERT_GE(last, 0);
    vitamins->setFocus();
    QTest::mouseClick(vitamins->viewport(), Qt::LeftButton, {},
                      vitamins->visualRect(vitamins->model()->index(last, 0)).center());
    EXPECT_EQ(vitamins->currentIndex(), vitamins->model()->index(last, 1));
    const QString key = static_cast<TNutrientTableModel*>(vitamins->model())->KeyOfRow(last);
    vitamins->model()->setData(vitamins->model()->index(last, 1), QStringLiteral("12.5"), Qt::EditRole);
    ASSERT_TRUE(Editor->Model().EditFeed()->HasNutrient(key));
    EXPECT_EQ(Editor->Model().EditFeed()->GetNutrient(key)->NutrientSource(), nsAnalysed);
    QTest::keyClick(vitamins, Qt::Key_Return);
    EXPECT_EQ(vitamins->currentIndex().row(), 0);
}

TEST_F(FeedEditorWindowTest, TheURLTestOpensOnlyWebAddressesOnTheDesktop)
{
    Show({QString::number(Tindervale)});
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    for (const char* text : {"", "file:///etc/passwd", "www.example.org"}) {
        Editor->edFeedURL->setText(QString::fromLatin1(text));
        QTest::mouseClick(Editor->btnTestURL, Qt::LeftButton);
    }
    EXPECT_EQ(Desktop.Opened, QList<QUrl>{QUrl("https://www.example.org")});
    EXPECT_EQ(Notifier.Messages.count(T("FeedTxt") + "-URL " + TranslateTextLowerFirst("InvalidTxt")), 2);
}

TEST_F(FeedEditorWindowTest, TheTemplatePickerPicksConfirmsAndForgets)
{
    Show({QString::number(Tindervale)});
    int runs = 0;
    // Each run: what the user does in the picker, then its result.
    std::function<void(TfrmPickFeedFromTree&)> action;
    Editor->RunPicker = [&](TfrmPickFeedFromTree& picker) {
        ++runs;
        picker.setResult(QDialog::Rejected);
        picker.show();
        action(picker);
        return picker.result();
    };

    // No: no template, no picker.
    Notifier.Answers = {TDialogAnswer::No};
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(runs, 0);

    // A brand node names the node; a feed node picks; Ready confirms.
    action = [&](TfrmPickFeedFromTree& picker) {
        QTreeWidgetItem* brand = FirstOfKind(picker.tvFeedPicker, ftnBrand);
        ASSERT_TRUE(brand);
        picker.tvFeedPicker->setCurrentItem(brand);
        picker.tvFeedPickerDblClick();
        EXPECT_TRUE(Notifier.Messages.last().contains(brand->text(0)));
        EXPECT_EQ(FeedIDPicked(), 0);
        QTreeWidgetItem* feed = FirstOfKind(picker.tvFeedPicker, ftnFeed);
        ASSERT_TRUE(feed);
        picker.tvFeedPicker->setCurrentItem(feed);
        const qsizetype messages = Notifier.Messages.size();
        QTest::keyClick(picker.tvFeedPicker, Qt::Key_Return);
        // The pick is named in the picker, not confirmed in a box.
        EXPECT_EQ(Notifier.Messages.size(), messages);
        EXPECT_EQ(picker.lblInstruction->text(), T("SelectedFeedTxt") + ": " + feed->text(0));
        picker.imgReadyClick();
    };
    Notifier.Answers = {TDialogAnswer::Yes};
    const TFeedPtr picked = Editor->PickTemplateFeed();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->BrandID(), Tindervale);
    EXPECT_NE(picked->FeedType(), digestive);
    EXPECT_EQ(picked, GFeedCollection()->GetFeed(FeedIDPicked()));
    EXPECT_EQ(Editor->Picker()->lblInstruction->text(), T("SelectedFeedTxt") + ": " + picked->FeedName());

    // Ready without a new pick confirms the previous one.
    action = [](TfrmPickFeedFromTree& picker) { picker.imgReadyClick(); };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_EQ(Editor->PickTemplateFeed(), picked);

    // Cancel forgets it; the next Ready cancels with the message.
    action = [](TfrmPickFeedFromTree& picker) { picker.btnCancelClick(); };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(FeedIDPicked(), 0);
    action = [](TfrmPickFeedFromTree& picker) { picker.imgReadyClick(); };
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_FALSE(Editor->PickTemplateFeed());
    EXPECT_EQ(Notifier.Messages.last(), T("FeedNotSelectedTxt"));
}

TEST_F(FeedEditorWindowTest, WithoutEditableFeedsThePickerShowsTheTopNodeOnly)
{
    Notifier.Answers = {TDialogAnswer::Cancel}; // no new feed now
    Show({QString::number(NoFeedsBrand)});
    int topLevel = -1;
    int children = -1;
    Editor->RunPicker = [&](TfrmPickFeedFromTree& picker) {
        topLevel = picker.tvFeedPicker->topLevelItemCount();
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

TEST_F(FeedEditorWindowTest, NewFeedFromAPickedTemplateIsACopyPerKgDM)
{
    Show({QString::number(Tindervale)});
    Editor->RunPicker = [](TfrmPickFeedFromTree& picker) {
        QTreeWidgetItem* feed = FindFeedNode(picker.tvFeedPicker, SportMuesli);
        picker.tvFeedPicker->setCurrentItem(feed);
        picker.tvFeedPickerDblClick();
        picker.imgReadyClick();
        return picker.result();
    };
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(Editor->btnNewFeed, Qt::LeftButton);
    const TFeed* feed = Editor->Model().EditFeed();
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->VarnholdID(), 0);
    EXPECT_EQ(feed->FeedType(), concentrate);
    EXPECT_TRUE(Editor->rbPerKgDM->isChecked());
    EXPECT_NEAR(feed->GetNutrient("Calcium")->Value(), 4.5 * 100.0 / 90.0, 1e-9);
    EXPECT_EQ(Editor->cbFeedType->currentIndex(), 1);
}

TEST_F(FeedEditorWindowTest, TheCloseBoxOffersTheFeedUpdateAndAsksToCloseOnlyWithUnsavedWork)
{
    TRecordingMainWindowServices mainWindow;
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    // Nothing open: only the synchronisation question; Cancel there keeps the window, no brand.
    Notifier.Answers = {TDialogAnswer::Cancel};
    Editor->close();
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Editor->cbBrand->currentIndex(), -1);
    EXPECT_FALSE(mainWindow.Calls.contains("UpdateFeedsFromServer"));
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNoCancel);

    // A typed value: the close question comes first; Cancel there keeps the window.
    Editor->cbBrand->setCurrentIndex(1);
    Editor->cbBrandChange();
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    Editor->DoneNutrientEdit("Calcium", 9.0);
    Notifier.Answers = {TDialogAnswer::Cancel};
    QTest::keyClick(Editor.get(), Qt::Key_Escape);
    EXPECT_TRUE(Editor->isVisible());
    ASSERT_EQ(Notifier.Questions.size(), 2);
    EXPECT_EQ(Notifier.Questions[1].Kind, TDialogKind::YesCancel);
    // Yes, Yes: the feed update runs and the window closes.
    Notifier.Answers = {TDialogAnswer::Yes, TDialogAnswer::Yes};
    Editor->close();
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(mainWindow.Calls.count("UpdateFeedsFromServer"), 1);
    EXPECT_EQ(Notifier.Questions.size(), 4);
}

} // namespace

namespace {

TEST_F(FeedEditorWindowTest, HelpOpensTheDocumentOfTheTempFolder)
{
    Show({QString::number(Tindervale)});
    QDir().mkpath(TPreferences::TempFolder());
    const QString file = QDir(TPreferences::TempFolder()).filePath("44FeedEditorHelp.pdf");
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    QTest::mouseClick(Editor->btnFeedEditorHelp, Qt::LeftButton);
    EXPECT_EQ(Desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(file)});
}

TEST_F(FeedEditorWindowTest, TheCloseButtonAsksOnlyWithUnsavedWorkAndKeepsACollectionItCannotReplace)
{
    Show({QString::number(Tindervale)});
    const auto old = GFeedCollection();
    // An open feed with a changed name: asked; Cancel keeps the window.
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    Editor->edFeedname->setText("Tindervale Sport muesli plus");
    Notifier.Answers = {TDialogAnswer::Cancel};
    QTest::mouseClick(Editor->btnCloseFeedEditor, Qt::LeftButton);
    EXPECT_TRUE(Editor->isVisible());
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Text, T("CloseFeedEditorTxt") + "?");
    // Offline the catalogue cannot be had: the old collection stays, the window closes.
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(Editor->btnCloseFeedEditor, Qt::LeftButton);
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(GFeedCollection(), old);
    EXPECT_EQ(Notifier.Questions.size(), 2);
}

TEST_F(FeedEditorWindowTest, TheCloseButtonClosesUnaskedWithNothingChanged)
{
    Show({QString::number(Tindervale)});
    // A feed opened and looked at only.
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    QTest::mouseClick(Editor->btnCloseFeedEditor, Qt::LeftButton);
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

} // namespace

namespace {

TEST_F(FeedEditorWindowTest, ClearSelectionAndTheSelectionPageCloseTheOpenFeed)
{
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    Editor->cbBrand->setCurrentIndex(1);
    Editor->cbBrandChange();
    ASSERT_EQ(Editor->Model().SelectedBrandID(), Tindervale);

    // Back to the selection tab: the feed is closed and the brand let go.
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    Editor->pcForm->setCurrentWidget(Editor->tsSelectFeed);
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->Model().HandlingType(), fhNone);
    EXPECT_FALSE(TabVisible(Editor->tsFeedValues));
    EXPECT_EQ(Editor->Model().SelectedBrandID(), 0);

    // Clear selection: no feed, no task, nothing selected.
    Editor->cbBrand->setCurrentIndex(1);
    Editor->cbBrandChange();
    Select(Editor->lbFeedNames, "Meadow haylage");
    Editor->btnNewFeedClick(TfrmFeedEditor::tkEditFeed);
    ASSERT_TRUE(Editor->Model().HasFeed());
    Editor->btnNewFeedClick(TfrmFeedEditor::tkClearSelection);
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->Model().HandlingType(), fhNone);
    EXPECT_TRUE(Editor->lbFeedNames->selectedItems().isEmpty());
    EXPECT_EQ(Editor->cbBrand->currentIndex(), -1);
    EXPECT_EQ(Editor->lblSelectedFeed->text(), T("FeedNotSelectedTxt"));
}

} // namespace

namespace {

// The start page without a brand shows its header one line high and the brand box beside
// its label; no hidden panel leaves stretched space.
TEST_F(FeedEditorWindowTest, TheStartPageKeepsItsHeaderOneLineHighAndTheBrandBoxBesideItsLabel)
{
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    Editor->resize(1180, 780);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_FALSE(Editor->paFeedEditorControlsAndFeed->isVisible());
    EXPECT_LE(Editor->paFeedEditorTaskHandler->height(), 2 * Editor->paFeedEditorTaskHandler->sizeHint().height());
    EXPECT_LE(Editor->cbBrand->geometry().left() - Editor->lblBrand->geometry().right(), 40);
}

// The value column names the basis of the values; energy and protein read in the units
// the unit column names, converted from the feed's origin units.
TEST_F(FeedEditorWindowTest, TheValueColumnNamesItsBasisAndEnergyReadsInTheNamedUnit)
{
    Show({QString::number(Generic47), QString::number(Tindervale)});
    Editor->cbBrand->setCurrentIndex(0);
    Editor->cbBrandChange();
    Select(Editor->lbFeedNames, "Norwegian hay");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    auto* model = static_cast<TNutrientTableModel*>(Editor->otFeedEditorComposition->model());
    EXPECT_EQ(model->headerData(TNutrientTableModel::colValue, Qt::Horizontal, Qt::DisplayRole).toString(),
              T("PerKgFeedTxt"));
    const int energyRow = static_cast<int>(model->Keys().indexOf("Energy"));
    ASSERT_GE(energyRow, 0);
    const double shown = model->index(energyRow, TNutrientTableModel::colValue).data(Qt::EditRole).toDouble();
    EXPECT_NEAR(shown, Fixture(NorwegianHay)->GetNutrientValue("Energy"), 1e-6);
    EXPECT_GT(std::abs(shown - Fixture(NorwegianHay)->GetNutrient("Energy")->Value()), 0.01);

    Editor->rbPerKgDM->click();
    EXPECT_EQ(model->headerData(TNutrientTableModel::colValue, Qt::Horizontal, Qt::DisplayRole).toString(),
              T("PerKgDMTxt"));
}

// Cancel leaves the brand box and the brand's lists agreeing: no brand, no brand's feeds.
TEST_F(FeedEditorWindowTest, AfterCancelTheBrandBoxAndTheFeedListAgree)
{
    Show({QString::number(Brambleford), QString::number(Tindervale)});
    Editor->cbBrand->setCurrentIndex(1);
    Editor->cbBrandChange();
    Select(Editor->lbFeedNames, "Sport muesli");
    QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
    ASSERT_TRUE(Editor->Model().HasFeed());
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(Editor->btnCancelFeedEdit, Qt::LeftButton);
    EXPECT_FALSE(Editor->Model().HasFeed());
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsSelectFeed);
    EXPECT_EQ(Editor->cbBrand->currentIndex(), -1);
    EXPECT_FALSE(Editor->paFeedEditorControlsAndFeed->isVisible());
    // A brand chosen again shows its feeds.
    Editor->cbBrand->setCurrentIndex(1);
    Editor->cbBrandChange();
    EXPECT_TRUE(Editor->paFeedEditorControlsAndFeed->isVisible());
    EXPECT_EQ(Texts(Editor->lbFeedNames).size(), 4);
}

} // namespace
