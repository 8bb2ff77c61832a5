// The horse window's ration page and nutrient graphics pages offscreen: the ration grid,
// the price message, the sheet button, comments and saving the sheet; the diet help
// list with its panels, the two charts and the allocation page's dry-matter gauge.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"
#include "foundation/ui/frmMemoDlg.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseNutrientGraphs.h"
#include "horsewindows/horse/frmHorseRation.h"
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

class HorseRationPagesTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        if (HasFatalFailure())
            return;
        SetGraphed({"Calcium", "Phosphorus", "Energy"});
    }
    static void SetGraphed(std::initializer_list<const char*> Keys)
    {
        for (const char* key : Keys)
            GUserSettings()->UserNutrients().UserNutrientInfos().Add(QString::fromLatin1(key))->SetShowInRationGraphs(
                nvVisible);
    }
    // Bella of the yard with hay and oats (2.5 kg at 3.20), the window open on Page.
    TfrmHorse* OpenOn(const char* Page, bool PastureOnly = false)
    {
        auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
        if (PastureOnly) {
            GiveFeed(*horse, QStringLiteral("Spring pasture"), pasture, 20, {{"Calcium", 1}});
        } else {
            Hay = GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 8, {{"Calcium", 4}, {"Energy", 8}});
            Oats = GiveFeed(*horse, QStringLiteral("Oats"), grain, 2.5, {{"Calcium", 0.8}, {"Phosphorus", 3.5}}, {}, 3.20);
        }
        Bella = &PagesAdd(std::move(horse));
        TfrmHorse* w = PagesOpen(*Bella);
        if (!w)
            return nullptr;
        QWidget* feeding = w->findChild<QWidget*>(QStringLiteral("tsFeedsAndfeeding"));
        w->pcForm->setTabVisible(w->pcForm->indexOf(feeding), true);
        w->pcForm->setCurrentWidget(feeding);
        w->ShowFeedingPage(QString::fromLatin1(Page));
        return w;
    }
    static TRecordingHtmlView* View(IHtmlView* View) { return dynamic_cast<TRecordingHtmlView*>(View); }

    THorse* Bella = nullptr;
    int Hay = 0;
    int Oats = 0;
};

} // namespace

TEST_F(HorseRationPagesTest, RationGridPricesAndTheMessage)
{
    TfrmHorse* w = OpenOn("tsRation");
    ASSERT_NE(w, nullptr);
    THorseRationPage* page = w->FeedingPages()->RationPage();
    EXPECT_EQ(w->pcFeeding->currentWidget()->objectName(), QStringLiteral("tsRation"));
    THorseRationModel* model = page->RationModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("  2.5 kg  Oats"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("  8.00"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("     0"));
    EXPECT_EQ(page->CurrentRationFileShown(), PathHorseInfoFileName(*Bella, 9));
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(*Bella, 8)));
    EXPECT_EQ(View(page->wbForplan)->CurrentUrl(), QUrl::fromLocalFile(PathHorseInfoFileName(*Bella, 9)));
    EXPECT_FALSE(page->lbRationHorseInformation->count() == 0);
    SaveShot(*w, QStringLiteral("horse-ration"));

    // Two price edits typed in the grid, then the focus leaves it: one message.
    PagesArea.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&PagesArea));
    page->otRation->setFocus();
    QApplication::processEvents();
    for (const char* price : {"4", "5,5"}) {
        page->otRation->setCurrentIndex(model->index(1, THorseRationModel::colPrice));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        page->otRation->edit(page->otRation->currentIndex());
        auto* editor = page->otRation->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(price));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_DOUBLE_EQ(Bella->FeedList->GetPrice(Oats), 5.5);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral(" 13.75"));
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
    page->btnSimpleRationsheet->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_EQ(PagesNotifier.Messages[0], PagesText("PriceChangedLocallyAtTxt") + QStringLiteral(" \"Bella\".\r") +
                                             PagesText("UseStableFeedPricesGloballyTxt") + u'!');
    page->otRation->setFocus();
    page->btnSimpleRationsheet->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(PagesNotifier.Messages.size(), 1);
    // A negative price is refused.
    EXPECT_FALSE(model->setData(model->index(1, THorseRationModel::colPrice), QStringLiteral("-2")));
    EXPECT_DOUBLE_EQ(Bella->FeedList->GetPrice(Oats), 5.5);
}

TEST_F(HorseRationPagesTest, SheetButtonCommentsAndSaving)
{
    TfrmHorse* w = OpenOn("tsRation");
    ASSERT_NE(w, nullptr);
    THorseRationPage* page = w->FeedingPages()->RationPage();
    TRecordingHtmlView* sheet = View(page->wbForplan);
    QPushButton* button = page->btnSimpleRationsheet;
    EXPECT_EQ(button->text(), PagesText("SimpleRationTxt"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sheet->CurrentUrl(), QUrl::fromLocalFile(PathHorseInfoFileName(*Bella, 8)));
    EXPECT_EQ(button->text(), PagesText("CompleteRationTxt"));
    // A link to the page of extra nutrients inside the sheet: the button leads back.
    sheet->LoadUrl(QUrl(QStringLiteral("file:///data/44/extranutrients.html")));
    EXPECT_EQ(button->text(), PagesText("BackTxt"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sheet->CurrentUrl(), QUrl::fromLocalFile(PathHorseInfoFileName(*Bella, 9)));
    EXPECT_EQ(button->text(), PagesText("SimpleRationTxt"));

    // Comments: each line escaped with its own "<br>", then one more.
    auto comment = [&](const QString& Text) {
        QTimer::singleShot(0, [Text] {
            frmMemo()->meTekst->setPlainText(Text);
            frmMemo()->accept();
        });
        QTest::mouseClick(page->btnAddRationComments, Qt::LeftButton);
    };
    comment(QStringLiteral("Hay before oats\nCa < P is wrong"));
    EXPECT_EQ(Bella->AgentMessage, QStringLiteral("Hay before oats<br>Ca &lt; P is wrong<br><br>"));
    comment(QStringLiteral("Water"));
    EXPECT_EQ(Bella->AgentMessage, QStringLiteral("Hay before oats<br>Ca &lt; P is wrong<br><br>Water<br><br>"));
    QFile extended(PathHorseInfoFileName(*Bella, 9));
    ASSERT_TRUE(extended.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(extended.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Ca &lt; P is wrong"))) << text.toStdString();
    extended.close();
    QTest::mouseClick(page->btnClearRationComments, Qt::LeftButton);
    EXPECT_TRUE(Bella->AgentMessage.isEmpty());

    // Saving the sheet: the save dialog proposes the report folder and file name.
    QString title, folder, proposed;
    const QString target = PagesRoot.Documents() + QStringLiteral("/Bella ration.htm");
    SetSaveFileNameFunc([&](QWidget*, const QString& Title, const QString&, const QString&, const QString& Folder,
                            const QString& Name) {
        title = Title;
        folder = Folder;
        proposed = Name;
        return target;
    });
    ASSERT_NE(page->miSaveRationToFile, nullptr);
    page->miSaveRationToFile->trigger();
    SetSaveFileNameFunc({});
    EXPECT_EQ(title, PagesText("SaveRationfiletoTxt"));
    EXPECT_EQ(folder, HorseReportsFolder(*Bella));
    EXPECT_EQ(proposed, HorseInfoFileName(*Bella, 1));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("Meadow hay")));
}

TEST_F(HorseRationPagesTest, PastureOnlyRationKeepsTheMealSheetHidden)
{
    TfrmHorse* w = OpenOn("tsRation", true);
    ASSERT_NE(w, nullptr);
    QWidget* meal = w->pcFeeding->findChild<QWidget*>(QStringLiteral("tsMealSheet"));
    EXPECT_EQ(w->pcFeeding->currentWidget()->objectName(), QStringLiteral("tsRation"));
    EXPECT_FALSE(w->pcFeeding->isTabVisible(w->pcFeeding->indexOf(meal)));
}

TEST_F(HorseRationPagesTest, DietHelpListPanelsAndCharts)
{
    TfrmHorse* w = OpenOn("tsAllocateFeed");
    ASSERT_NE(w, nullptr);
    THorseFeedingPages* feeding = w->FeedingPages();
    // The gauge of the allocation page.
    EXPECT_FALSE(feeding->imgTotalDMAllocation->isHidden());
    EXPECT_FALSE(feeding->imgTotalDMAllocation->pixmap().isNull());
    EXPECT_TRUE(feeding->imgTotalDMAllocation->accessibleDescription().startsWith(PagesText("IntakeTxt") + QStringLiteral(": ")));

    THorseNutrientGraphPages* graphs = feeding->NutrientGraphs();
    SetReported({"Calcium"}); // no constituent reported
    SetGraphed({"Calcium", "Phosphorus", "Energy"});
    graphs->pcNutrientGraph->setCurrentWidget(graphs->tsDiethelp);
    w->ShowFeedingPage(QStringLiteral("tsNutrientGraphics"));
    EXPECT_EQ(w->pcFeeding->currentWidget()->objectName(), QStringLiteral("tsNutrientGraphics"));
    const TRationFigures& figures = graphs->Figures();
    ASSERT_EQ(graphs->vlbNutrients->count(), figures.Nutrients.size());
    for (int i = 0; i < figures.Nutrients.size(); ++i) {
        const QColor expected = figures.Nutrients[i].Flag == fcGreen ? QColor(0, 0, 0) : QColor(255, 0, 0);
        EXPECT_EQ(graphs->vlbNutrients->item(i)->foreground().color(), expected) << i;
    }
    EXPECT_TRUE(graphs->lbConstituents->isHidden());
    EXPECT_FALSE(graphs->pcNutrientGraph->isTabVisible(graphs->pcNutrientGraph->indexOf(graphs->tsForplanSoyler)));
    // The first red line is chosen and opened: its contribution table is shown.
    ASSERT_GE(graphs->vlbNutrients->currentRow(), 0);
    EXPECT_FALSE(graphs->paNutrientInfo->isHidden());
    EXPECT_EQ(View(graphs->wbNutrientInfo)->CurrentUrl(),
              QUrl::fromLocalFile(TPreferences::TempFolder() + QStringLiteral("nutrientinfo.html")));
    SaveShot(*w, QStringLiteral("horse-diet-help"));

    // Return on a line does what a double-click does.
    graphs->vlbNutrients->setCurrentRow(1);
    QTest::keyClick(graphs->vlbNutrients, Qt::Key_Return);
    QFile info(TPreferences::TempFolder() + QStringLiteral("nutrientinfo.html"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains(figures.Nutrients[1].DisplayName));

    // The charts' sub-pages.
    graphs->pcNutrientGraph->setTabVisible(graphs->pcNutrientGraph->indexOf(graphs->tsForplanSoyler), true);
    graphs->pcNutrientGraph->setCurrentWidget(graphs->tsForplanSoyler);
    EXPECT_FALSE(graphs->imgReportGraphNutrientColumns->pixmap().isNull());
    EXPECT_FALSE(graphs->imgReportGraphNutrientContributions->pixmap().isNull());
    EXPECT_FALSE(graphs->pcNutrientGraph->isTabVisible(graphs->pcNutrientGraph->indexOf(graphs->tsDiethelp)));
    EXPECT_TRUE(graphs->imgReportGraphNutrientColumns->accessibleDescription().contains(QStringLiteral("Calcium")));
    SaveShot(*w, QStringLiteral("horse-coverage-chart"));
    graphs->pcNutrientGraph->setCurrentWidget(graphs->tsNutrientContribution);
    SaveShot(*w, QStringLiteral("horse-contribution-chart"));
}

// The overview's header over the short daily ration: the ration's date, or that it is missing.
TEST_F(HorseRationPagesTest, OverviewShortRationHeader)
{
    auto empty = MakeHorse(QStringLiteral("Empty"), acMaintenance, 500);
    THorse& nobody = PagesAdd(std::move(empty), QStringLiteral("Other yard"));
    TfrmHorse* first = PagesOpen(nobody);
    ASSERT_NE(first, nullptr);
    first->pcForm->setCurrentIndex(0);
    first->ShowShortRation();
    auto* header = PagesChild<QLabel>(first, "paDailyRationHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), PagesText("DailyRationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt")));

    TfrmHorse* w = OpenOn("tsRation");
    ASSERT_NE(w, nullptr);
    Bella->SetLastUpdated(QDate(2026, 3, 1));
    w->pcForm->setCurrentIndex(0);
    w->ShowShortRation();
    EXPECT_EQ(PagesChild<QLabel>(w, "paDailyRationHeader")->text(),
              PagesText("LatestTxt") + u' ' + TranslateNoun(QStringLiteral("DailyRationTxt")) + QStringLiteral(" 01/03/2026"));
}
