// The feed list window's price, comparison, export and user-feed pages as the user meets
// them.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "common/ShippedTexts.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "common/ui/UntypedCellVisits.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/feedlist/FeedListComparePage.h"
#include "feedwindows/feedlist/FeedListExportPage.h"
#include "feedwindows/feedlist/FeedListPricesPage.h"
#include "feedwindows/feedlist/FeedListUserFeedsPage.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/frmPickString.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {


class FeedListPagesWindowTest : public TFeedWindowAreaTest {
protected:
    void SetUp() override
    {
        TFeedWindowAreaTest::SetUp();
        SetServerOnline(true);
        QDir().mkpath(FeedListFilePath());
    }
    void TearDown() override
    {
        TFeedWindowAreaTest::TearDown();
        SetServerOnline(false);
    }
    // Ticks the feed nodes of IDs in a feed tree.
    static void TickFeeds(QTreeWidget* tree, std::initializer_list<int> ids)
    {
        for (int id : ids)
            if (QTreeWidgetItem* node = FindFeedNode(tree, id))
                ToggleNodeCheck(node);
    }
    // Ticks the nutrient nodes named.
    static void TickNutrients(TFeedComparePage& page, const QStringList& names)
    {
        QTreeWidgetItem* root = page.tvSelectNutrients->topLevelItem(0);
        for (int g = 0; g < root->childCount(); ++g)
            for (int i = 0; i < root->child(g)->childCount(); ++i)
                if (names.contains(root->child(g)->child(i)->text(0)))
                    page.tvSelectNutrientsClick(root->child(g)->child(i));
    }

    // Opens the price grid of one brand's feeds, as choosing the brand in the list does.
    static void OpenBrandPrices(TFeedPricesPage& page, int brand)
    {
        page.btnEditPricesCurrentFeedListClick();
        for (int i = 0; i < page.lbFeedListBrands->count(); ++i)
            if (page.lbFeedListBrands->item(i)->data(Qt::UserRole).toInt() == brand)
                page.lbFeedListBrands->setCurrentItem(page.lbFeedListBrands->item(i));
        page.lbFeedListBrandsDblClick();
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingHtmlViews Views;
};

} // namespace

TEST_F(FeedListPagesWindowTest, PriceTableEditsSortsAndGuardsMissingPrices)
{
    auto list = MakeList(QStringLiteral("Prices"), {MeadowHaylage, SportMuesli, MineralPellets, Oats});
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgFeedPrices);
    ASSERT_TRUE(form);
    TFeedPricesPage& page = *form->PricesPage;
    for (int id : {MeadowHaylage, SportMuesli, MineralPellets, Oats})
        list->SetPrice(id, 0.0);

    // Without prices the price list and the export stop with the missing-prices message.
    page.btnShowPrintFeedPricesClick();
    page.btnExportFeedPricesClick();
    ASSERT_EQ(Notifier.Messages.size(), 2);
    EXPECT_EQ(Notifier.Messages[0], QStringLiteral("Prices:\r\n") + T("FeedPricesTxt") + " " +
                                        TranslateTextLowerFirst("MissingTxt"));
    EXPECT_EQ(Notifier.Messages[1], Notifier.Messages[0]);
    EXPECT_FALSE(page.paShareFeedPrices->isVisible());

    page.btnEditPricesCurrentFeedListClick();
    EXPECT_TRUE(page.paFeedPriceBrandSelection->isVisible());
    QListWidgetItem* tindervale = nullptr;
    for (int i = 0; i < page.lbFeedListBrands->count(); ++i)
        if (page.lbFeedListBrands->item(i)->data(Qt::UserRole).toInt() == Tindervale)
            tindervale = page.lbFeedListBrands->item(i);
    ASSERT_TRUE(tindervale);
    page.lbFeedListBrands->setCurrentItem(tindervale);
    page.lbFeedListBrandsDblClick();
    ASSERT_EQ(page.PriceModel->rowCount(), 3);
    EXPECT_TRUE(page.otFeedprices->isVisible());
    SaveShot(*form, QStringLiteral("feedlist-prices"));

    // Typing prices through the table, then by price and back.
    const double prices[] = {0.3, 2.0, 1.1};
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(page.PriceModel->setData(page.PriceModel->index(r, 1), prices[r], Qt::EditRole));
    EXPECT_DOUBLE_EQ(list->GetPrice(MeadowHaylage), 0.3);
    EXPECT_FALSE(page.PriceModel->setData(page.PriceModel->index(0, 1), -1.0, Qt::EditRole));
    auto rows = [&] {
        QList<QPair<QString, double>> r;
        for (int i = 0; i < page.PriceModel->rowCount(); ++i)
            r << qMakePair(page.PriceModel->index(i, 0).data().toString(),
                           page.PriceModel->index(i, 1).data(Qt::EditRole).toDouble());
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto before = rows();
    page.btnSortPriceAlphabeticClick();
    EXPECT_EQ(page.btnSortPriceAlphabetic->text(), T("SortAlphabeticTxt"));
    EXPECT_EQ(page.PriceModel->FeedID(0), MineralPellets);
    EXPECT_EQ(rows(), before);
    page.btnSortPriceAlphabeticClick();
    EXPECT_EQ(page.PriceModel->FeedID(0), MeadowHaylage);
    EXPECT_EQ(rows(), before);

    // The sharing area shows only the priced feeds.
    page.btnExportFeedPricesClick();
    EXPECT_TRUE(page.paShareFeedPrices->isVisible());
    EXPECT_FALSE(page.paFeedPriceBrandSelection->isVisible());
    EXPECT_TRUE(FindFeedNode(page.tvSelectSharePriceFeeds, SportMuesli));
    EXPECT_FALSE(FindFeedNode(page.tvSelectSharePriceFeeds, Oats));
    SaveShot(*form, QStringLiteral("feedlist-price-sharing"));

    page.btnClearBrandPricesClick();
    EXPECT_DOUBLE_EQ(list->GetPrice(MineralPellets), 0.0);
    EXPECT_DOUBLE_EQ(page.PriceModel->index(1, 1).data(Qt::EditRole).toDouble(), 0.0);
}

TEST_F(FeedListPagesWindowTest, PriceEnterMovesDownAndWrapsToTheFirstRow)
{
    auto list = MakeList(QStringLiteral("Enter"), {MeadowHaylage, SportMuesli});
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgFeedPrices);
    ASSERT_TRUE(form);
    TFeedPricesPage& page = *form->PricesPage;
    OpenBrandPrices(page, Tindervale);
    ASSERT_EQ(page.PriceModel->rowCount(), 2);
    page.otFeedprices->setCurrentIndex(page.PriceModel->index(1, 1)); // opens the editor
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first row's editor
    auto* editor = page.otFeedprices->viewport()->findChild<QLineEdit*>(QStringLiteral("nfFeedPrice"));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // what the store queued runs
    EXPECT_DOUBLE_EQ(list->GetPrice(page.PriceModel->FeedID(1)), 4.0);
    EXPECT_EQ(page.otFeedprices->currentIndex().row(), 0);
    // Each price the move opens, left without typing, stays as it was.
    const double first = list->GetPrice(page.PriceModel->FeedID(0));
    QWidget* opened = page.otFeedprices->indexWidget(page.PriceModel->index(0, 1));
    ASSERT_TRUE(opened);
    QTest::keyClick(opened, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->GetPrice(page.PriceModel->FeedID(0)), first);
    EXPECT_DOUBLE_EQ(list->GetPrice(page.PriceModel->FeedID(1)), 4.0);
}

// A price opened (F2, a double-click) and left without typing (Return, Tab, a click away)
// stays as it was, in each row, and the list does not count as changed.
TEST_F(FeedListPagesWindowTest, APriceOpenedAndLeftWithoutTypingChangesNothing)
{
    auto list = MakeList(QStringLiteral("Untyped"), {MeadowHaylage, SportMuesli});
    // Prices the editor shows rounded to the currency's decimals.
    list->SetPrice(MeadowHaylage, 3.256);
    list->SetPrice(SportMuesli, 0.754);
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgFeedPrices);
    ASSERT_TRUE(form);
    TFeedPricesPage& page = *form->PricesPage;
    OpenBrandPrices(page, Tindervale);
    ASSERT_EQ(page.PriceModel->rowCount(), 2);
    QApplication::setActiveWindow(form->window());
    const int checksum = list->CheckSumNow();
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        VisitCellUntyped(page.otFeedprices, page.PriceModel->index(row, 1), page.lbFeedListBrands, [&] {
            EXPECT_EQ(list->GetPrice(MeadowHaylage), 3.256);
            EXPECT_EQ(list->GetPrice(SportMuesli), 0.754);
            EXPECT_EQ(list->CheckSumNow(), checksum);
        });
    }
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(FeedListPagesWindowTest, CompareShowsMessagesSortsAndArrangesButtons)
{
    auto list = MakeList(QStringLiteral("Compare"), {TimothyHay, Oats, MeadowHaylage});
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgCompareFeeds);
    ASSERT_TRUE(form);
    TFeedComparePage& page = *form->ComparePage;
    auto* view = Views.Named(QStringLiteral("EdgeCompare"));
    ASSERT_TRUE(view);

    page.btnCompareClick();
    EXPECT_EQ(Notifier.Messages, QStringList{T("SelectionNotCompletedTxt") + ". " + T("SelectFeedTxt")});
    TickFeeds(page.tvSelectCompareFeeds, {TimothyHay, Oats});
    Notifier.Messages.clear();
    page.btnCompareClick();
    EXPECT_EQ(Notifier.Messages,
              QStringList{T("SelectionNotCompletedTxt") + ". " + T("SelectNutrientTxt")});
    EXPECT_EQ(view->Loads, 0);

    const QString energy = GNutrientOrganizer()->GetName(QStringLiteral("Energy"));
    const QString protein = GNutrientOrganizer()->GetName(QStringLiteral("Protein"));
    TickNutrients(page, {energy});
    page.btnCompareClick();
    EXPECT_EQ(view->Loads, 1);
    EXPECT_TRUE(page.grbResults->isVisible());
    EXPECT_FALSE(page.grbPickFeeds->isVisible());
    page.btnCloseCompareClick();
    SaveShot(*form, QStringLiteral("feedlist-compare-pick"));
    page.btnCompareClick();
    EXPECT_TRUE(page.btnToggleDisplay->isVisible());
    EXPECT_FALSE(page.btnToggleSortDirection->isVisible());

    // One nutrient sorts at once.
    page.btnCloseCompareClick();
    page.btnSortOnNutrientClick();
    EXPECT_EQ(page.CompareState.SortMode, smByNutrient);
    EXPECT_EQ(page.CompareState.SortNutrient, energy);
    EXPECT_TRUE(view->CurrentHtml().contains(QStringLiteral("href=\"sort:")));
    EXPECT_FALSE(page.btnToggleDisplay->isVisible());
    EXPECT_TRUE(page.btnToggleSortDirection->isVisible());

    // Several open the pick dialog; cancelling keeps the table.
    TickNutrients(page, {protein});
    const QString shown = view->CurrentHtml();
    const int loads = view->Loads;
    bool dialogSeen = false;
    QTimer::singleShot(50, [&] {
        if (auto* dialog = qobject_cast<TfrmPickFromStringList*>(QApplication::activeModalWidget())) {
            dialogSeen = dialog->lbSelectionStrings->count() == 2;
            dialog->reject();
        }
    });
    page.btnSortOnNutrientClick();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(view->Loads, loads);
    EXPECT_EQ(view->CurrentHtml(), shown);
    EXPECT_EQ(page.CompareState.SortNutrient, energy);

    // A sort link re-sorts by its nutrient in feeds-in-rows layout.
    page.CompareState.LayoutMode = lmNutrientsInRows;
    emit view->SchemeLinkClicked(QUrl(QStringLiteral("sort:") + QString::fromUtf8(QUrl::toPercentEncoding(protein))));
    EXPECT_EQ(page.CompareState.SortNutrient, protein);
    EXPECT_EQ(page.CompareState.LayoutMode, lmFeedsInRows);
    EXPECT_EQ(page.CompareState.SelectedFeeds, (QList<int>{Oats, TimothyHay}));
}

TEST_F(FeedListPagesWindowTest, ExportWritesOverwritesReportsAFailureAndOpensTheFolder)
{
    TRecordingDesktop desktop;
    auto list = MakeList(QStringLiteral("a/b"), {Oats});
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgExportImport);
    ASSERT_TRUE(form);
    TFeedListExportPage& page = *form->ExportPage;
    const QString file = ExportImportFileName(*list);
    EXPECT_TRUE(file.startsWith(TPreferences::ExportImportFolder()));
    for (int round = 0; round < 2; ++round) {
        page.btnExportFeedListClick();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_TRUE(page.lblExportFeedListFilename->text().endsWith(QFileInfo(file).fileName()));
    }
    SaveShot(*form, QStringLiteral("feedlist-export"));
    page.btnFindExportFileClick();
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(desktop.Opened.first().toLocalFile(), QFileInfo(file).absolutePath() + "/");

    // A folder in the file's place: a message, and no file named.
    QFile::remove(file);
    QDir().mkpath(file);
    Notifier.Messages.clear();
    page.btnExportFeedListClick();
    EXPECT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_EQ(page.lblExportFeedListFilename->text(), T("FileNameTxt"));
}

TEST_F(FeedListPagesWindowTest, UserFeedsSelectByYearAndShowTheActions)
{
    TRecordingMainWindowServices main;
    TRecordingFeedListLookup lookup;
    SetFixedClock(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    GFeedCollection()->GetFeedProperties(MyHaylage)->Updated = QDateTime(QDate(2025, 2, 1), QTime(8, 0));
    auto list = MakeList(QStringLiteral("My feeds"), {MyHaylage, MyOats, MyMix}, lkUser);
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgManageUserFeeds);
    ASSERT_TRUE(form);
    TUserFeedsPage& page = *form->UserFeedsPage;
    ASSERT_EQ(page.clbYears->count(), 7);
    EXPECT_EQ(page.clbYears->item(1)->text(), QStringLiteral("2025   [1]"));
    EXPECT_TRUE(page.lblUserdataStatistics->text().startsWith("3 "));

    page.btnStartSelectionClick();
    EXPECT_EQ(Notifier.Messages, QStringList{NoYearSelectedMessage()});
    EXPECT_EQ(page.clbSelectedFeeds->count(), 0);

    page.clbYears->item(0)->setCheckState(Qt::Checked);
    page.btnStartSelectionClick();
    ASSERT_EQ(page.clbSelectedFeeds->count(), 3);
    EXPECT_FALSE(page.paUserfeedActions->isVisible());
    page.clbSelectedFeeds->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(page.paUserfeedActions->isVisible());
    EXPECT_TRUE(page.lblSelectedfeedsSummary->text().startsWith("1 "));
    SaveShot(*form, QStringLiteral("feedlist-userfeeds"));
    page.SelectAllFeeds(false);
    EXPECT_FALSE(page.paUserfeedActions->isVisible());
}

// Until a brand is chosen the price panel's header stays one band high: the hidden table
// leaves no stretched space.
TEST_F(FeedListPagesWindowTest, ThePriceHeaderStaysOneBandHighUntilABrandIsChosen)
{
    auto list = MakeList(QStringLiteral("Prices"), {MeadowHaylage, SportMuesli, MineralPellets, Oats});
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgFeedPrices);
    ASSERT_TRUE(form);
    TFeedPricesPage& page = *form->PricesPage;
    page.btnEditPricesCurrentFeedListClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_TRUE(page.paFeedPriceBrandSelection->isVisible());
    ASSERT_FALSE(page.otFeedprices->isVisible());
    EXPECT_LE(page.paBrandHeader->height(), 2 * page.paBrandHeader->sizeHint().height());
    EXPECT_GT(page.lbFeedListBrands->height(), 4 * page.paBrandHeader->height());
}

// A language switch reaches an open price grid: its heading and its column titles, in the
// main window's way of translating open windows.
TEST_F(FeedListPagesWindowTest, AnOpenPriceGridFollowsALanguageSwitch)
{
    UseShippedTexts(47);
    auto list = MakeList(QStringLiteral("Prices"), {MeadowHaylage, SportMuesli, MineralPellets, Oats});
    TfrmFeedListInfo* form = OpenOn(*list, IFeedListWindows::pgFeedPrices);
    ASSERT_TRUE(form);
    TFeedPricesPage& page = *form->PricesPage;
    OpenBrandPrices(page, Tindervale);
    ASSERT_TRUE(page.otFeedprices->isVisible());
    const auto column = [&page] { return page.PriceModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(); };
    const QString brand = page.paFeedPricesHeader->text().section(QStringLiteral(": "), 1);
    EXPECT_EQ(page.paFeedPricesHeader->text(), QStringLiteral("Fôrpriser: ") + brand);
    EXPECT_EQ(column(), QStringLiteral("Fôr"));

    GLanguageOrganizer()->SetActiveCountry(44);
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* w : Area->subWindowList())
        if (AsFeedListWindow(w) == form)
            sub = w;
    ASSERT_TRUE(sub);
    FeedListInnerWindows()->RetranslateWindow(sub);
    EXPECT_EQ(page.paFeedPricesHeader->text(), QStringLiteral("Feed prices: ") + brand);
    EXPECT_EQ(column(), QStringLiteral("Feed"));
    SaveShot(*form, QStringLiteral("feedlist-prices-after-language-switch"));
}
