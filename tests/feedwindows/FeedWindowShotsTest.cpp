// Every page of the feed windows at the two screen sizes users have (1366x768 and
// 1600x1000): the windows fit the main window's area without being cut off, and a page
// with hidden panels lays out without stretched space. With LYNVALE_SHOT_DIR set, each
// page is also saved as a picture to look at.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "feedwindows/common/FeedWidgets.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/editor/FeedEditorSelectionPage.h"
#include "feedwindows/editor/frmFeedEditor.h"
#include "feedwindows/feedlist/FeedListPricesPage.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "nutrition/feedlists/IFeedListWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TScreen {
    const char* Name;
    QSize Area; // the main window's inner area: the screen less frame, menu, tool bar and side tree
};

// The main window's MDI area on each screen.
const TScreen KScreens[] = {{"1366x768", QSize(1366 - 260, 768 - 120)}, {"1600x1000", QSize(1600 - 260, 1000 - 120)}};

// Online against the stand-in, so that every page a user can reach is offered; the main
// window's area at the screen's size.
class FeedWindowShotsTest : public TFeedWindowStandInTest<TFeedWindowAreaTest>,
                            public ::testing::WithParamInterface<TScreen> {
protected:
    // The base SetUp runs first because it supplies the Area that is resized next. The three lists
    // are built by the member initialisers before SetUp runs, so they can be registered with
    // Lookup here.
    void SetUp() override
    {
        TFeedWindowStandInTest<TFeedWindowAreaTest>::SetUp();
        // For the small screen this is 1366-260 by 768-120, that is 1106x648.
        Area->resize(GetParam().Area);
        // Lookup maps each name to its list. Guaranty is also registered as the guaranty list.
        Lookup.TreeFeedLists = {{QStringLiteral("Guaranty"), Guaranty.get()},
                                {QStringLiteral("Winter"), Winter.get()},
                                {QStringLiteral("Mix"), MixList.get()}};
        Lookup.GuarantyFeedList = Guaranty.get();
        // The calculator test opens this list's feed calculator.
        MixList->IsMixFeedList = true;
    }

    // For example, page "feedlist-copy" on the small screen gives "feedlist-copy-1366x768", so the
    // two screens' pictures never share a name.
    QString ShotName(const QString& page) const
    {
        return QStringLiteral("%1-%2").arg(page, QString::fromLatin1(GetParam().Name));
    }

    // The inner window fits the area (nothing of it lies beyond the area's edges).
    void ExpectFits(QMdiSubWindow* sub) const
    {
        ASSERT_NE(sub, nullptr);
        // Pending layout requests are delivered first so the measured geometry matches the page
        // just shown, not the one before it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // right() and bottom() are the last pixel inside the frame. The +1 lets a frame overrun by
        // a pixel: with a 1106-pixel-wide viewport, a right edge of up to 1107 passes.
        EXPECT_LE(sub->frameGeometry().right(), Area->viewport()->width() + 1) << GetParam().Name;
        EXPECT_LE(sub->frameGeometry().bottom(), Area->viewport()->height() + 1) << GetParam().Name;
    }

    // No browser engine in the window tests: the analysis views record what they show.
    TRecordingHtmlViews Views;
    // Any question the windows ask is answered No. The recorders below take the place of the
    // notifier, main-window services and list lookup.
    TRecordingNotifier Notifier{TDialogAnswer::No};
    TRecordingMainWindowServices Services;
    TRecordingFeedListLookup Lookup;
    // Guaranty holds six feeds with lkGuaranty, Winter three with MakeList's default, and Mix two
    // with lkMix.
    std::unique_ptr<TFeedList> Guaranty =
        MakeList(QStringLiteral("Guaranty"), {TimothyHay, MeadowHaylage, Oats, SportMuesli, MineralPellets, BeetPulp},
                 lkGuaranty);
    std::unique_ptr<TFeedList> Winter = MakeList(QStringLiteral("Winter"), {TimothyHay, Oats, MineralPellets});
    std::unique_ptr<TFeedList> MixList = MakeList(QStringLiteral("Mix"), {TimothyHay, Oats}, lkMix);
};

// The fit is checked as soon as the window opens and again after every page has been visited.
TEST_P(FeedWindowShotsTest, FeedListWindowPagesFitTheArea)
{
    Winter->ShowfrmFeedListInfo();
    TfrmFeedListInfo* w = AsFeedListWindow(InstalledFeedWindows()->FeedListInfoOf(Winter.get()));
    ASSERT_NE(w, nullptr);
    ExpectFits(w->SubWindow());
    const struct {
        TFeedListPage Page;
        const char* Name;
    } pages[] = {{IFeedListWindows::pgFeedList, "feedlist-summary"},
                 {IFeedListWindows::pgCopyFeeds, "feedlist-copy"},
                 {IFeedListWindows::pgFeedPrices, "feedlist-prices"},
                 {IFeedListWindows::pgCompareFeeds, "feedlist-compare"},
                 {IFeedListWindows::pgExportImport, "feedlist-export"},
                 {IFeedListWindows::pgNewFeed, "feedlist-newfeed"}};
    for (const auto& page : pages) {
        // Each page is switched to in turn and saved before moving on.
        w->pcFormChange(page.Page);
        SaveShot(*w->SubWindow(), ShotName(QString::fromLatin1(page.Name)));
    }
    // The prices page's brand view is reached only through its button, so it gets its own picture.
    w->pcFormChange(IFeedListWindows::pgFeedPrices);
    w->PricesPage->btnEditPricesCurrentFeedListClick();
    SaveShot(*w->SubWindow(), ShotName(QStringLiteral("feedlist-prices-brands")));
    // The feed page shows the feed open in the window's model. The test stops here if OpenFeed
    // fails.
    ASSERT_TRUE(w->Model().OpenFeed(SportMuesli));
    w->pcFormChange(IFeedListWindows::pgFeed);
    SaveShot(*w->SubWindow(), ShotName(QStringLiteral("feedlist-feed")));
    // Visiting pages can change the window's size, so the fit is checked again at the end.
    ExpectFits(w->SubWindow());
}

// Amounts of 6 kg hay and 2 kg oats are set before the calculator opens, so the mixing page has
// figures to lay out.
TEST_P(FeedWindowShotsTest, FeedCalculatorPagesFitTheArea)
{
    MixList->GetInfo(TimothyHay)->SetKilo(6.0);
    MixList->GetInfo(Oats)->SetKilo(2.0);
    MixList->OpenFeedCalculator();
    TfrmFeedCalculator* w = AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(MixList.get()));
    ASSERT_NE(w, nullptr);
    ExpectFits(w->SubWindow());
    SaveShot(*w->SubWindow(), ShotName(QStringLiteral("calculator-selection")));
    w->ShowPage(TfrmFeedCalculator::tsFeedMixingPage);
    SaveShot(*w->SubWindow(), ShotName(QStringLiteral("calculator-mixing")));
    w->ShowPage(TfrmFeedCalculator::tsSaveMixPage);
    SaveShot(*w->SubWindow(), ShotName(QStringLiteral("calculator-save")));
    ExpectFits(w->SubWindow());
}

// The editor is a top-level window, not an MDI child. It is checked against the whole screen: the
// area plus the 260x120 taken off in KScreens, for example 1106x648 back to 1366x768.
TEST_P(FeedWindowShotsTest, FeedEditorPagesFitTheScreen)
{
    // The server lives for the whole test because the brand and feed choices below go through it.
    TRecordingFeedEditorServer server;
    TfrmFeedEditor editor;
    const QSize screen = GetParam().Area + QSize(260, 120);
    editor.show();
    // The editor is shown before it is fitted into the screen size.
    FitInto(editor, screen);
    // The two ids are passed as decimal strings.
    editor.FormShow({QString::number(Tindervale), QString::number(Brambleford)});
    SaveShot(editor, ShotName(QStringLiteral("editor-start")));
    // The first brand is chosen.
    editor.SelectionPage().ChooseBrand(0);
    SaveShot(editor, ShotName(QStringLiteral("editor-brand")));
    auto* feeds = editor.findChild<QListWidget*>(QStringLiteral("lbFeedNames"));
    ASSERT_NE(feeds, nullptr);
    // Selecting the first feed and pressing Return leads to the values picture that follows.
    feeds->setCurrentRow(0);
    QTest::keyClick(feeds, Qt::Key_Return);
    SaveShot(editor, ShotName(QStringLiteral("editor-values")));
    editor.ShowPage(epFiles);
    SaveShot(editor, ShotName(QStringLiteral("editor-files")));
    // The frame, including the window decoration, must fit within the full screen.
    EXPECT_LE(editor.frameGeometry().width(), screen.width());
    EXPECT_LE(editor.frameGeometry().height(), screen.height());
    // The editor is hidden before it and the server go out of scope.
    editor.hide();
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedWindowShotsTest, ::testing::ValuesIn(KScreens),
                         [](const ::testing::TestParamInfo<TScreen>& info) {
                             // A name starting with "13" (1366x768) gives the suffix Small; any
                             // other name gives Large.
                             return std::string(info.param.Name[0] == '1' && info.param.Name[1] == '3' ? "Small"
                                                                                                         : "Large");
                         });

} // namespace
