// The horse window's ration page and nutrient graphics pages offscreen: the ration grid,
// the price message, the sheet button, comments and saving the sheet; the diet help
// list with its panels, the two charts and the allocation page's dry-matter gauge.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"
#include "foundation/ui/frmMemoDlg.h"
#include "horsewindows/horse/HorseNutrientGraphPages.h"
#include "horsewindows/horse/HorseRationPage.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/stable/uHorseReportFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for the ration and nutrient graphics pages; each test builds its horse through OpenOn,
// which fills the three fields at the end.
class HorseRationPagesTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        // Once the base setup has failed fatally, the graphed nutrients are not set, so nothing is
        // added to the user settings.
        if (HasFatalFailure())
            return;
        SetGraphed({"Calcium", "Phosphorus", "Energy"});
    }
    // Adds each key to the user's nutrient list (Add returns the entry) and marks it visible in
    // the ration graphs; the diet help test calls it again after SetReported.
    static void SetGraphed(std::initializer_list<const char*> Keys)
    {
        for (const char* key : Keys)
            GUserSettings()->UserNutrients().UserNutrientInfos().Add(QString::fromLatin1(key))->SetShowInRationGraphs(
                nvVisible);
    }
    // Bella of the yard with hay and oats (2.5 kg at 3.20), the window open on Page.
    TfrmHorse* OpenOn(THorsePage Page, bool PastureOnly = false)
    {
        // Both rations use the same horse, acMaintenance at 500; only the feeds given to it
        // differ.
        auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
        if (PastureOnly) {
            // The pasture-only ration has one pasture feed and no grain; Hay and Oats keep their
            // default of zero.
            GiveFeed(*horse, QStringLiteral("Spring pasture"), pasture, 20, {{"Calcium", 1}});
        } else {
            Hay = GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 8, {{"Calcium", 4}, {"Energy", 8}});
            // Oats carry the price 3.20, so at 2.5 kg the grid's cost column reads 8.00 (2.5 ×
            // 3.20); the hay gets no price and its cost shows as 0.
            Oats = GiveFeed(*horse, QStringLiteral("Oats"), grain, 2.5, {{"Calcium", 0.8}, {"Phosphorus", 3.5}}, {}, 3.20);
        }
        // PagesAdd takes the horse and returns a reference to it; Bella keeps its address for the
        // tests.
        Bella = &PagesAdd(std::move(horse));
        TfrmHorse* w = PagesOpen(*Bella);
        if (!w)
            return nullptr;
        // The feeding page is shown before Page every time, so each test reaches its page through
        // the same sequence.
        w->ShowPage(hpFeeding);
        w->ShowPage(Page);
        return w;
    }

    // Set by OpenOn; null until it has run.
    THorse* Bella = nullptr;
    // Feed ids returned by GiveFeed, used to read the oats' price back from the horse's feed list.
    int Hay = 0;
    int Oats = 0;
};

} // namespace

// Checks the ration grid's text, the info files written for the sheet, and that two price edits of
// the oats give a single message, and only once the focus leaves the grid.
TEST_F(HorseRationPagesTest, RationGridPricesAndTheMessage)
{
    TfrmHorse* w = OpenOn(hpRation);
    ASSERT_NE(w, nullptr);
    auto* page = qobject_cast<THorseRationPage*>(w->Page(hpRation));
    auto* lbRationHorseInformation = PagesChild<QListWidget>(w, "lbRationHorseInformation");
    auto* otRation = PagesChild<QTableView>(w, "otRation");
    auto* btnSimpleRationsheet = PagesChild<QPushButton>(w, "btnSimpleRationsheet");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(w->IsPageShown(hpRation));
    THorseRationModel* model = page->RationModel();
    // Two rows: hay first, then oats, in the order OpenOn gave them.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("  2.5 kg  Oats"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("  8.00"));
    // The hay has no price, so its cost column shows zero padded to six characters.
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("     0"));
    // The sheet shown at first is info file 9, and file 8 exists beside it; the sheet button
    // switches between these two.
    EXPECT_EQ(page->CurrentRationFileShown(), PathHorseInfoFileName(*Bella, 9));
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(*Bella, 8)));
    EXPECT_EQ(PagesViews.Named(QStringLiteral("wbForplan"))->CurrentUrl(), QUrl::fromLocalFile(PathHorseInfoFileName(*Bella, 9)));
    EXPECT_FALSE(lbRationHorseInformation->count() == 0);
    SaveShot(*w, QStringLiteral("horse-ration"));

    // Two price edits typed in the grid, then the focus leaves it: one message.
    PagesArea.activateWindow();
    // The window must be active for the focus changes below to reach the grid and the button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&PagesArea));
    otRation->setFocus();
    QApplication::processEvents();
    // The second price is typed with a decimal comma and is read as 5.5.
    for (const char* price : {"4", "5,5"}) {
        otRation->setCurrentIndex(model->index(1, THorseRationModel::colPrice));
        // Deferred deletes are flushed first, so the previous editor is gone and findChild returns
        // the one that edit opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        otRation->edit(otRation->currentIndex());
        auto* editor = otRation->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(price));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // 5.5 × 2.5 kg gives 13.75 in the cost column.
    EXPECT_DOUBLE_EQ(Bella->FeedList->GetPrice(Oats), 5.5);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral(" 13.75"));
    // No message yet while the focus is still in the grid.
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
    btnSimpleRationsheet->setFocus();
    QApplication::processEvents();
    // Moving the focus out of the grid to the button gives one message for both edits, naming the
    // horse.
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_EQ(PagesNotifier.Messages[0], PagesText("PriceChangedLocallyAtTxt") + QStringLiteral(" \"Bella\".\r") +
                                             PagesText("UseStableFeedPricesGloballyTxt") + u'!');
    // A second round of focus in and out with no new edit adds no message.
    otRation->setFocus();
    btnSimpleRationsheet->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(PagesNotifier.Messages.size(), 1);
    // A negative price is refused.
    EXPECT_FALSE(model->setData(model->index(1, THorseRationModel::colPrice), QStringLiteral("-2")));
    EXPECT_DOUBLE_EQ(Bella->FeedList->GetPrice(Oats), 5.5);
}

// Toggles the sheet button through the simple, complete and back states, adds and clears comments,
// and saves the sheet through a replaced save dialog.
TEST_F(HorseRationPagesTest, SheetButtonCommentsAndSaving)
{
    TfrmHorse* w = OpenOn(hpRation);
    ASSERT_NE(w, nullptr);
    auto* page = qobject_cast<THorseRationPage*>(w->Page(hpRation));
    auto* btnSimpleRationsheet = PagesChild<QPushButton>(w, "btnSimpleRationsheet");
    auto* btnAddRationComments = PagesChild<QPushButton>(w, "btnAddRationComments");
    auto* btnClearRationComments = PagesChild<QPushButton>(w, "btnClearRationComments");
    auto* miSaveRationToFile = PagesChild<QAction>(w, "miSaveRationToFile");
    ASSERT_NE(page, nullptr);
    TRecordingHtmlView* sheet = PagesViews.Named(QStringLiteral("wbForplan"));
    QPushButton* button = btnSimpleRationsheet;
    EXPECT_EQ(button->text(), PagesText("SimpleRationTxt"));
    // The first click shows info file 8, and the button then offers the complete sheet.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sheet->CurrentUrl(), QUrl::fromLocalFile(PathHorseInfoFileName(*Bella, 8)));
    EXPECT_EQ(button->text(), PagesText("CompleteRationTxt"));
    // A link to the page of extra nutrients inside the sheet: the button leads back.
    sheet->LoadUrl(QUrl(QStringLiteral("file:///data/44/extranutrients.html")));
    // Loading any other page into the sheet view turns the button into Back; its click returns to
    // file 9 and the simple label.
    EXPECT_EQ(button->text(), PagesText("BackTxt"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sheet->CurrentUrl(), QUrl::fromLocalFile(PathHorseInfoFileName(*Bella, 9)));
    EXPECT_EQ(button->text(), PagesText("SimpleRationTxt"));

    // Comments: each line escaped with its own "<br>", then one more.
    auto comment = [&](const QString& Text) {
        // The memo dialog is modal, so its text is set and accepted from a zero timer that runs
        // inside the dialog's event loop once the click has opened it.
        QTimer::singleShot(0, [Text] {
            frmMemo()->meTekst->setPlainText(Text);
            frmMemo()->accept();
        });
        QTest::mouseClick(btnAddRationComments, Qt::LeftButton);
    };
    comment(QStringLiteral("Hay before oats\nCa < P is wrong"));
    // The text is HTML-escaped (< becomes &lt;), each line ends with <br>, one more <br> closes
    // the comment, and the next comment is appended after it.
    EXPECT_EQ(Bella->AgentMessage, QStringLiteral("Hay before oats<br>Ca &lt; P is wrong<br><br>"));
    comment(QStringLiteral("Water"));
    EXPECT_EQ(Bella->AgentMessage, QStringLiteral("Hay before oats<br>Ca &lt; P is wrong<br><br>Water<br><br>"));
    // The escaped comment is also written into info file 9.
    QFile extended(PathHorseInfoFileName(*Bella, 9));
    ASSERT_TRUE(extended.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(extended.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Ca &lt; P is wrong"))) << text.toStdString();
    extended.close();
    // Clearing empties the horse's comment text.
    QTest::mouseClick(btnClearRationComments, Qt::LeftButton);
    EXPECT_TRUE(Bella->AgentMessage.isEmpty());

    // Saving the sheet: the save dialog proposes the report folder and file name.
    QString title, folder, proposed;
    // The replaced dialog records what it was offered and returns this path, so no dialog is
    // shown.
    const QString target = PagesRoot.Documents() + QStringLiteral("/Bella ration.htm");
    SetSaveFileNameFunc([&](QWidget*, const QString& Title, const QString&, const QString&, const QString& Folder,
                            const QString& Name) {
        title = Title;
        folder = Folder;
        proposed = Name;
        return target;
    });
    ASSERT_NE(miSaveRationToFile, nullptr);
    miSaveRationToFile->trigger();
    // The function is reset right after the trigger, so it does not outlive this test.
    SetSaveFileNameFunc({});
    EXPECT_EQ(title, PagesText("SaveRationfiletoTxt"));
    EXPECT_EQ(folder, HorseReportsFolder(*Bella));
    // The proposed name is info file 1, in the horse's reports folder.
    EXPECT_EQ(proposed, HorseInfoFileName(*Bella, 1));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file holds the ration, checked by the hay's name.
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("Meadow hay")));
}

// With only pasture the ration page is shown, but the meal sheet tab stays hidden.
TEST_F(HorseRationPagesTest, PastureOnlyRationKeepsTheMealSheetHidden)
{
    TfrmHorse* w = OpenOn(hpRation, true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsPageShown(hpRation));
    EXPECT_FALSE(w->IsPageTabVisible(hpMealSheet));
}

TEST_F(HorseRationPagesTest, DietHelpListPanelsAndCharts)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    // The gauge of the allocation page.
    auto* gauge = PagesChild<QLabel>(w, "imgTotalDMAllocation");
    // The allocation page's dry-matter gauge is visible, has a drawn pixmap, and its description
    // starts with the intake text.
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_FALSE(gauge->pixmap().isNull());
    EXPECT_TRUE(gauge->accessibleDescription().startsWith(PagesText("IntakeTxt") + QStringLiteral(": ")));

    auto* graphs = qobject_cast<THorseNutrientGraphPages*>(w->Page(hpNutrientGraphics));
    auto* vlbNutrients = PagesChild<QListWidget>(w, "vlbNutrients");
    auto* lbConstituents = PagesChild<QListWidget>(w, "lbConstituents");
    auto* pcNutrientGraph = PagesChild<QTabWidget>(w, "pcNutrientGraph");
    auto* tsForplanSoyler = PagesChild<QWidget>(w, "tsForplanSoyler");
    auto* paNutrientInfo = PagesChild<QFrame>(w, "paNutrientInfo");
    auto* imgReportGraphNutrientColumns = PagesChild<QLabel>(w, "imgReportGraphNutrientColumns");
    auto* imgReportGraphNutrientContributions = PagesChild<QLabel>(w, "imgReportGraphNutrientContributions");
    auto* tsDiethelp = PagesChild<QWidget>(w, "tsDiethelp");
    auto* tsNutrientContribution = PagesChild<QWidget>(w, "tsNutrientContribution");
    ASSERT_NE(graphs, nullptr);
    SetReported({"Calcium"}); // no constituent reported
    SetGraphed({"Calcium", "Phosphorus", "Energy"});
    // The diet help list built here has one line per nutrient in the page's figures.
    graphs->ShowSubPage(true);
    EXPECT_TRUE(w->IsPageShown(hpNutrientGraphics));
    const TRationFigures& figures = graphs->Figures();
    ASSERT_EQ(vlbNutrients->count(), figures.Nutrients.size());
    for (int i = 0; i < figures.Nutrients.size(); ++i) {
        // A nutrient flagged green is drawn black, every other flag red.
        const QColor expected = figures.Nutrients[i].Flag == fcGreen ? QColor(0, 0, 0) : QColor(255, 0, 0);
        EXPECT_EQ(vlbNutrients->item(i)->foreground().color(), expected) << i;
    }
    EXPECT_TRUE(lbConstituents->isHidden());
    // The charts tab is hidden at first; the test makes it visible further down.
    EXPECT_FALSE(pcNutrientGraph->isTabVisible(pcNutrientGraph->indexOf(tsForplanSoyler)));
    // The first red line is chosen and opened: its contribution table is shown.
    ASSERT_GE(vlbNutrients->currentRow(), 0);
    // A red line is chosen, so the info panel is open and its view loads nutrientinfo.html from
    // the temp folder.
    EXPECT_FALSE(paNutrientInfo->isHidden());
    EXPECT_EQ(PagesViews.Named(QStringLiteral("wbNutrientInfo"))->CurrentUrl(),
              QUrl::fromLocalFile(TPreferences::TempFolder() + QStringLiteral("nutrientinfo.html")));
    SaveShot(*w, QStringLiteral("horse-diet-help"));

    // Return on a line does what a double-click does.
    vlbNutrients->setCurrentRow(1);
    // Return on row 1 rewrites nutrientinfo.html for that nutrient, checked by its display name.
    QTest::keyClick(vlbNutrients, Qt::Key_Return);
    QFile info(TPreferences::TempFolder() + QStringLiteral("nutrientinfo.html"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains(figures.Nutrients[1].DisplayName));

    // The charts' sub-pages.
    pcNutrientGraph->setTabVisible(pcNutrientGraph->indexOf(tsForplanSoyler), true);
    // Once the charts tab is current both chart images are drawn, and the diet help tab is hidden.
    pcNutrientGraph->setCurrentWidget(tsForplanSoyler);
    EXPECT_FALSE(imgReportGraphNutrientColumns->pixmap().isNull());
    EXPECT_FALSE(imgReportGraphNutrientContributions->pixmap().isNull());
    EXPECT_FALSE(pcNutrientGraph->isTabVisible(pcNutrientGraph->indexOf(tsDiethelp)));
    // The columns chart's description names the graphed nutrients, Calcium among them.
    EXPECT_TRUE(imgReportGraphNutrientColumns->accessibleDescription().contains(QStringLiteral("Calcium")));
    SaveShot(*w, QStringLiteral("horse-coverage-chart"));
    pcNutrientGraph->setCurrentWidget(tsNutrientContribution);
    // The contribution sub-page is only captured in a shot, not checked.
    SaveShot(*w, QStringLiteral("horse-contribution-chart"));
}

// The overview's header over the short daily ration: the ration's date, or that it is missing.
TEST_F(HorseRationPagesTest, OverviewShortRationHeader)
{
    // A horse with no feed, in another yard, so its overview header calls the daily ration
    // missing.
    auto empty = MakeHorse(QStringLiteral("Empty"), acMaintenance, 500);
    THorse& nobody = PagesAdd(std::move(empty), QStringLiteral("Other yard"));
    TfrmHorse* first = PagesOpen(nobody);
    ASSERT_NE(first, nullptr);
    first->ShowPage(hpOverview);
    first->Page(hpOverview)->Shown(true);
    auto* header = PagesChild<QLabel>(first, "paDailyRationHeader");
    ASSERT_NE(header, nullptr);
    // The missing text follows the header word with its first letter lowered.
    EXPECT_EQ(header->text(), PagesText("DailyRationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt")));

    TfrmHorse* w = OpenOn(hpRation);
    ASSERT_NE(w, nullptr);
    // Setting the last-updated date switches the header to the latest-ration wording followed by
    // that date in day/month/year form.
    Bella->SetLastUpdated(QDate(2026, 3, 1));
    w->ShowPage(hpOverview);
    // The header is read only after Shown(true) on the overview page.
    w->Page(hpOverview)->Shown(true);
    EXPECT_EQ(PagesChild<QLabel>(w, "paDailyRationHeader")->text(),
              PagesText("LatestTxt") + u' ' + TranslateNoun(QStringLiteral("DailyRationTxt")) + QStringLiteral(" 01/03/2026"));
}
