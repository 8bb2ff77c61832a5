// The comparison page's browser: a nutrient header link re-sorts the table, and the
// print button prints through the print dialog.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingNotifier.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/feedlist/FeedListComparePage.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "foundation/server/uServerBase.h"
#include "foundation/ui/uHtmlView.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The fixture goes online, opens a three-feed list's window on the compare page, ticks all three
// feeds, and selects the Energy and Protein nutrients.
class FeedCompareBrowserTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        // The server is set online before the feed windows are installed, and is set back offline
        // last in TearDown.
        SetServerOnline(true);
        Area.resize(1300, 850);
        Area.show();
        InstallFeedWindows(Area);
        List = MakeList(QStringLiteral("Compare in browser"), {TimothyHay, Oats, MeadowHaylage});
        List->ShowfrmFeedListInfo();
        Form = AsFeedListWindow(FeedListWindows()->FeedListInfoOf(List.get()));
        // An ASSERT in SetUp ends SetUp only. TearDown still runs and uses Form.
        ASSERT_TRUE(Form);
        Form->pcFormChange(IFeedListWindows::pgCompareFeeds);
        Page = Form->ComparePage;
        // Each feed's node in the compare tree is toggled once, starting from unticked.
        for (int id : {TimothyHay, Oats, MeadowHaylage})
            ToggleNodeCheck(FindFeedNode(Page->tvSelectCompareFeeds, id));
        // The names come from the nutrient organiser because the tree items are matched by their
        // shown text.
        Energy = GNutrientOrganizer()->GetName(QStringLiteral("Energy"));
        Protein = GNutrientOrganizer()->GetName(QStringLiteral("Protein"));
        // The tree is walked two levels below its first top item, groups and then nutrients. Only
        // items whose text equals Energy or Protein are clicked.
        QTreeWidgetItem* root = Page->tvSelectNutrients->topLevelItem(0);
        for (int g = 0; g < root->childCount(); ++g)
            for (int i = 0; i < root->child(g)->childCount(); ++i)
                if (const QString text = root->child(g)->child(i)->text(0); text == Energy || text == Protein)
                    Page->tvSelectNutrientsClick(root->child(g)->child(i));
    }
    // The print hook is cleared first, because the tests' hooks capture their locals by reference.
    // The form lets go of the list before its window closes. Deferred deletes are flushed so the
    // windows are gone before the server goes offline.
    void TearDown() override
    {
        SetPrintDialogFunc({});
        Form->LetGoOfList();
        Area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetServerOnline(false);
        FeedWindowTest::TearDown();
    }
    // The table sorted by Energy, loaded in the browser.
    void ShowSortedByEnergy()
    {
        // The sort state is set directly and then the comparison is redrawn. An ASSERT failing
        // inside this helper returns only from the helper, not from the test.
        Page->CompareState.SortMode = smByNutrient;
        Page->CompareState.SortNutrient = Energy;
        Page->ShowComparison();
        ASSERT_TRUE(Page->EdgeCompare->WaitForLoaded());
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    QMdiArea Area;
    std::unique_ptr<TFeedList> List;
    TfrmFeedListInfo* Form = nullptr;
    TFeedComparePage* Page = nullptr;
    QString Energy;
    QString Protein;
};

} // namespace

TEST_F(FeedCompareBrowserTest, ANutrientLinkWithBlankAndParenthesesReSortsByIt)
{
    // The link is found by exact text, so this precondition makes sure the name really carries a
    // blank and parentheses.
    ASSERT_TRUE(Protein.contains(u' ') && Protein.contains(u'(')) << Protein.toStdString();
    ShowSortedByEnergy();
    // The layout is set to nutrients in rows so the check below can show that the link click
    // switched it to feeds in rows.
    Page->CompareState.LayoutMode = lmNutrientsInRows;
    Page->EdgeCompare->RunJavaScript(
        QStringLiteral("Array.from(document.querySelectorAll('a')).find(a => a.textContent === '%1').click();")
            .arg(Protein));
    // The click reaches CompareState through the browser asynchronously, so the test waits up to
    // 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Page->CompareState.SortNutrient == Protein; }, 30000));
    EXPECT_EQ(Page->CompareState.SortMode, smByNutrient);
    EXPECT_EQ(Page->CompareState.LayoutMode, lmFeedsInRows);
    // Protein per kg feed: Oats 84, Meadow haylage 83, Timothy hay 82.
    EXPECT_EQ(Page->CompareState.SelectedFeeds, (QList<int>{Oats, MeadowHaylage, TimothyHay}));
    EXPECT_TRUE(Page->EdgeCompare->CurrentHtml().contains(QStringLiteral("#4FFFFF")));
}

TEST_F(FeedCompareBrowserTest, ThePrintButtonPrintsThroughTheDialog)
{
    ShowSortedByEnergy();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("compare.pdf"));
    int asked = 0;
    // The hook stands in for the print dialog. It counts calls, points the printer at a PDF in the
    // temporary folder, and returns true as if the user accepted.
    SetPrintDialogFunc([&](QPrinter* printer, QWidget*) {
        ++asked;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    Page->btnPrintFeedComparisonClick();
    // The test waits until the dialog was asked exactly once and the file has content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && QFile(pdf).size() > 0; }, 30000));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The pattern counts page objects only: "[^s]" excludes "/Type /Pages", so at least one real
    // page must be present.
    EXPECT_GE(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}
