// Return in the feed windows' grids: a value typed and Return, its store showing the grid
// anew (as the page does when the list changes) and making a server call (whose loop runs
// what is queued) before the commit is over. The value is stored, no editor is left, and
// the view says nothing about an editor it no longer owns. The first amount of a new mix,
// whose analysis fetches the feeds from the server, is among them.
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/ui/GridCommitChecks.h"
#include "common/ui/RecordingHtmlView.h"
#include "feedwindows/calculator/FeedCalculatorPages.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListPricesPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feedpages/NutrientTable.h"
#include "nutrition/feedpages/uFeedCalculator.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FeedGridReturnTest : public TFeedWindowAreaTest {
protected:
    void SetUp() override
    {
        TFeedWindowAreaTest::SetUp();
        Lookup.TreeFeedLists = {{QStringLiteral("Guaranty"), Guaranty.get()}, {QStringLiteral("Mix"), MixList.get()}};
        Lookup.GuarantyFeedList = Guaranty.get();
        MixList->IsMixFeedList = true;
    }

    // A grid with a cell to type into and how the page shows the grid anew.
    struct TGridCell {
        TGridView* Grid = nullptr;
        QModelIndex Cell;
        std::function<void()> ShowAnew;
    };

    // A new mix of two feeds without amounts, on the calculator's mixing page; its grid
    // shown anew when ShowAnew (the page itself does not on an amount: its analysis makes
    // the server call).
    TGridCell NewMix(int Column, bool ShowAnew)
    {
        MixList->Add(TimothyHay, std::make_unique<TFeedInfo>(0.0, 0.0));
        MixList->Add(Oats, std::make_unique<TFeedInfo>(0.0, 0.0));
        MixList->OpenFeedCalculator();
        TfrmFeedCalculator* w = AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(MixList.get()));
        if (!w)
            return {};
        w->btnFeedMixlistOKClick();
        if (w->ActivePage() != TfrmFeedCalculator::tsFeedMixingPage)
            return {};
        TMixAmountsPage* page = w->Mixing;
        if (!ShowAnew)
            return {page->otFeedMix, page->FeedMixModel->index(0, Column), nullptr};
        return {page->otFeedMix, page->FeedMixModel->index(0, Column), [this, page] {
                    page->FeedMixModel->SetMix(MixList.get(), UserAccount().Country, UserAccount().Country);
                }};
    }

    // The price grid of a list's Tindervale feeds.
    TGridCell BrandPrices()
    {
        TfrmFeedListInfo* form = OpenOn(*Priced, IFeedListWindows::pgFeedPrices);
        if (!form)
            return {};
        TFeedPricesPage* page = form->PricesPage;
        page->btnEditPricesCurrentFeedListClick();
        for (int i = 0; i < page->lbFeedListBrands->count(); ++i)
            if (page->lbFeedListBrands->item(i)->data(Qt::UserRole).toInt() == Tindervale)
                page->lbFeedListBrands->setCurrentItem(page->lbFeedListBrands->item(i));
        page->lbFeedListBrandsDblClick();
        if (page->PriceModel->rowCount() < 2)
            return {};
        return {page->otFeedprices, page->PriceModel->index(0, 1), [this, page] {
                    page->PriceModel->SetRows(Priced.get(), {page->PriceModel->FeedID(0), page->PriceModel->FeedID(1)});
                }};
    }

    // The minerals of an own feed on the feed page of its list's window.
    TGridCell OwnFeedMinerals()
    {
        TfrmFeedListInfo* form = OpenOn(*Own, IFeedListWindows::pgFeedList);
        if (!form)
            return {};
        QList<QTreeWidgetItem*> pending;
        for (int i = 0; i < form->SummaryPage->tvRoughages->topLevelItemCount(); ++i)
            pending << form->SummaryPage->tvRoughages->topLevelItem(i);
        QTreeWidgetItem* feed = nullptr;
        while (!pending.isEmpty() && !feed) {
            QTreeWidgetItem* item = pending.takeFirst();
            if (NodeKind(item) == ftnFeed && NodeID(item) == MyHaylage)
                feed = item;
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
        }
        if (!feed)
            return {};
        form->SummaryPage->OpenFeedOfItem(feed);
        if (form->ActivePage() != IFeedListWindows::pgFeed)
            return {};
        TGridView* grid = form->FeedPage->otMinerals;
        auto* model = static_cast<TNutrientTableModel*>(grid->model());
        return {grid, model->index(0, TNutrientTableModel::colValue), [model] { model->SetKeys(model->Keys()); }};
    }

    TRecordingHtmlViews Views;
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    std::unique_ptr<TFeedList> Guaranty = MakeList(QStringLiteral("Guaranty"), {TimothyHay, Oats}, lkGuaranty);
    std::unique_ptr<TFeedList> MixList = std::make_unique<TFeedList>(QStringLiteral("Mix"));
    std::unique_ptr<TFeedList> Priced = MakeList(QStringLiteral("Priced"), {MeadowHaylage, SportMuesli});
    std::unique_ptr<TFeedList> Own = MakeList(QStringLiteral("Own"), {MyHaylage});
};

} // namespace

TEST_F(FeedGridReturnTest, EveryGridTakesAValueItsStoreShowsAnew)
{
    struct TCase {
        const char* Name;
        std::function<TGridCell()> Open;
    };
    const TCase cases[] = {
        {"the first amount of a new mix", [this] { return NewMix(TFeedMixTableModel::colKilo, false); }},
        {"a price in a new mix", [this] { return NewMix(TFeedMixTableModel::colPrice, true); }},
        {"a feed list's prices", [this] { return BrandPrices(); }},
        {"an own feed's minerals", [this] { return OwnFeedMinerals(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEditorWarnings warnings;
        const TGridCell at = c.Open();
        ASSERT_NE(at.Grid, nullptr);
        QWidget* editor = OpenCellEditor(at.Grid, at.Cell);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("4"));
        {
            const TServerCallInStore call(at.Grid, at.ShowAnew);
            QTest::keyClick(edit, Qt::Key_Return);
            RunProgramLoop();
            EXPECT_TRUE(call.Stored());
        }
        EXPECT_DOUBLE_EQ(at.Grid->model()->index(at.Cell.row(), at.Cell.column()).data(Qt::EditRole).toDouble(), 4.0);
        EXPECT_EQ(at.Grid->indexWidget(at.Grid->model()->index(at.Cell.row(), at.Cell.column())), nullptr);
        EXPECT_FALSE(StrayEditorShown(at.Grid));
        EXPECT_TRUE(warnings.Messages.isEmpty()) << warnings.Messages.join(u'\n').toStdString();
    }
}
