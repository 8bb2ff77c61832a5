// The web-horse center against the stand-in server: counts, loading, the period box,
// filters and the sorting of the list.
#include "common/StandInServerTest.h"

#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "common/ShippedTexts.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "shell/ui/webhorse/frmWebHorseCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Fixture for the web-horse center, with user 1001 and a temporary root. Its helpers read the
// table cells and the dates behind each row.
class WebHorseCenterTest : public TStandInServerTest {
protected:
    // Runs the base setup, asserts that the root is valid and sets user ID 1001 before any form is
    // built in a test.
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        ASSERT_TRUE(FRoot.IsValid());
        UserAccount().UserID = 1001;
    }
    // Collects the texts of one column from top to bottom. Every cell of that column must have an
    // item, since a missing one is dereferenced.
    static QStringList Column(const TfrmWebHorse& Form, int Column)
    {
        QStringList texts;
        for (int row = 0; row < Form.lvWebHorses->rowCount(); ++row)
            texts << Form.lvWebHorses->item(row, Column)->text();
        return texts;
    }
    // Maps each row key, in table order, to its info record and takes either the handled or the
    // created date. A key with no record would be dereferenced as null.
    static QList<QDate> Dates(const TfrmWebHorse& Form, bool Handled)
    {
        QList<QDate> dates;
        for (int key : Form.RowKeys()) {
            const TWebHorseInfo* info = Form.WebHorseInfoCollection->GetWebHorseInfo(key);
            dates << (Handled ? info->HandledDate : info->CreateDate);
        }
        return dates;
    }
    // Checks the order by comparing the list with a stable-sorted copy, reversed for newest first.
    // Example: dates 5, 3, 3 sort to 3, 3, 5 and reverse to 5, 3, 3, so they count as newest
    // first. A list whose dates are all equal passes both ways.
    static bool Sorted(QList<QDate> Dates, bool NewestFirst)
    {
        QList<QDate> sorted = Dates;
        std::stable_sort(sorted.begin(), sorted.end());
        if (NewestFirst)
            std::reverse(sorted.begin(), sorted.end());
        return sorted == Dates;
    }

    // Temporary data root; SetUp asserts that it is valid.
    TTempDataRoot FRoot;
};

// The server data holds 8 horses, 6 of them new. Because the new-cases box starts checked, loading
// lists 6 rows with an empty handled-by column, the time scope on tsLast300 and no wait window.
// Labels show raw text keys such as RegionTxt here.
TEST_F(WebHorseCenterTest, LoadingShowsTheUnhandledHorsesOfTheLast300)
{
    TfrmWebHorse form;
    form.show();
    EXPECT_EQ(form.FTotalWebHorses, 8);
    EXPECT_EQ(form.FNewWebHorses, 6);
    EXPECT_TRUE(form.cbShowNewHorseCases->isChecked());
    EXPECT_TRUE(form.imgWebHorses->property("newWaiting").toBool());
    EXPECT_FALSE(form.paHorseHandling->isVisible());
    EXPECT_GE(form.minimumWidth(), 1040);

    form.btnLoadOverviewClick();
    EXPECT_TRUE(form.paHorseHandling->isVisible());
    EXPECT_EQ(form.cbTimeScope->currentIndex(), int(tsLast300));
    EXPECT_EQ(form.lvWebHorses->rowCount(), 6);
    EXPECT_TRUE(Column(form, TfrmWebHorse::colHandledBy).join(QString()).isEmpty());
    EXPECT_EQ(form.lvWebHorses->horizontalHeaderItem(TfrmWebHorse::colRegion)->text(), QStringLiteral("RegionTxt"));
    EXPECT_TRUE(form.lblHorseCount->text().startsWith(QStringLiteral("6 HorsesTxt")));
    EXPECT_EQ(form.WaitWindowShowCount, 0);
    SaveShot(form, QStringLiteral("webhorse-center"));

    // All horses; then the region box filters on its entry, "-----" on that text.
    form.cbShowNewHorseCases->setChecked(false);
    EXPECT_EQ(form.lvWebHorses->rowCount(), 8);
    const int viken = form.cbRegions->findText(QStringLiteral("Viken"));
    ASSERT_GT(viken, 0);
    form.cbRegions->setCurrentIndex(viken);
    // setCurrentIndex does not emit activated, which QComboBox sends only for user picks, so the
    // signal is emitted by hand to run the region filter.
    emit form.cbRegions->activated(viken);
    EXPECT_EQ(Column(form, TfrmWebHorse::colRegion), QStringList(2, QStringLiteral("Viken")));
    EXPECT_EQ(form.RegionSelectionText, QStringLiteral("Viken"));
    // Entry 0 filters on its own text, which no horse has, so the table empties.
    form.cbRegions->setCurrentIndex(0);
    emit form.cbRegions->activated(0);
    EXPECT_EQ(form.lvWebHorses->rowCount(), 0);
    EXPECT_FALSE(form.cbCustomers->isVisible());
    form.btnResetSelectionsClick();
    EXPECT_EQ(form.lvWebHorses->rowCount(), 8);

    // Selecting all rows enables only the clearing button.
    form.btnSelectHorses->click();
    EXPECT_FALSE(form.btnSelectHorses->isEnabled());
    EXPECT_TRUE(form.btnUnselectHorses->isEnabled());
    EXPECT_TRUE(form.lblHorseCount->text().contains(QStringLiteral("8 Selected_nTxt")));
}

// Switches between shipped texts 44 and 47. Oversett retranslates the open form in place, and the
// count label and log follow the switch.
TEST_F(WebHorseCenterTest, CountsAndTheLogFollowALanguageSwitch)
{
    UseShippedTexts(44);
    TfrmWebHorse form;
    form.show();
    EXPECT_EQ(form.lblWebHorseCount->text(), QStringLiteral("Web horses: Total 8, new 6"));
    EXPECT_TRUE(form.meLogg->toPlainText().startsWith(QStringLiteral("Horse owners register")));

    UseShippedTexts(47);
    form.Oversett();
    EXPECT_TRUE(form.lblWebHorseCount->text().startsWith(T("WebHorsesTxt") + QStringLiteral(": ")));
    // This check makes sure the 47 text differs from the 44 one, so the prefix check above really
    // proves a switch took place.
    EXPECT_NE(T("WebHorsesTxt"), QStringLiteral("Web horses"));
    EXPECT_TRUE(form.meLogg->toPlainText().startsWith(T("WebHorseStartHelp1Txt")));

    // Once the list is loaded the log tells what can be selected, in the language in use.
    form.btnLoadOverviewClick();
    form.cbTimeScope->setCurrentIndex(int(tsThisMonth));
    UseShippedTexts(44);
    form.Oversett();
    // The chosen time-scope index survives retranslation, while its text changes language.
    EXPECT_EQ(form.cbTimeScope->currentIndex(), int(tsThisMonth));
    EXPECT_EQ(form.cbTimeScope->currentText(), QStringLiteral("This month"));
    EXPECT_TRUE(form.meLogg->toPlainText().startsWith(QStringLiteral("Horses available for selection: 6")))
        << form.meLogg->toPlainText().toStdString();
}

TEST_F(WebHorseCenterTest, TabGoesThroughTheFiltersLeftToRight)
{
    TfrmWebHorse form;
    form.show();
    form.btnLoadOverviewClick();
    // Lets pending show and layout events run, so the visibility tests in the lambda see the final
    // state.
    QApplication::processEvents();
    // The next widget Tab reaches after Widget (its own inner editor not counted).
    const auto next = [](QWidget* Widget) {
        QWidget* w = Widget->nextInFocusChain();
        while (w != Widget && (Widget->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
                               || !w->isVisible()))
            w = w->nextInFocusChain();
        return w;
    };
    const QList<QWidget*> row{form.btnSelectHorses, form.cbTimeScope, form.cbRegions, form.cbCustomers,
                              form.cbConsultants, form.btnResetSelections};
    for (int i = 0; i + 1 < row.size(); ++i) {
        SCOPED_TRACE(i);
        QWidget* reached = next(row[i]);
        // Reaching the expected widget, or a child of it, counts as a match.
        EXPECT_TRUE(reached == row[i + 1] || row[i + 1]->isAncestorOf(reached));
    }
}

TEST_F(WebHorseCenterTest, TheWaitWindowAppearsAbove500Horses)
{
    TfrmWebHorse form;
    form.show();
    // 500 must give no wait window and 501 exactly one. The row count stays 6 both times, since
    // only the stored total is changed.
    for (int total : {500, 501}) {
        SCOPED_TRACE(total);
        form.WaitWindowShowCount = 0;
        form.FTotalWebHorses = total;
        form.btnLoadOverviewClick();
        EXPECT_EQ(form.WaitWindowShowCount, total > 500 ? 1 : 0);
        EXPECT_EQ(form.lvWebHorses->rowCount(), 6);
    }
}

TEST_F(WebHorseCenterTest, DateColumnsAlternateAndCategoriesSortYoungFirst)
{
    TfrmWebHorse form;
    form.show();
    form.btnLoadOverviewClick();
    form.cbShowNewHorseCases->setChecked(false);
    ASSERT_EQ(form.lvWebHorses->rowCount(), 8);

    // Each call on a date column flips the direction, whichever date column it is: ordered gives
    // newest first, ordered again oldest first, handled newest first, then ordered oldest first.
    // The FALSE check needs the dates not to be all equal.
    form.RedrawSortedWebHorses(TfrmWebHorse::colOrdered);
    EXPECT_TRUE(Sorted(Dates(form, false), true));
    form.RedrawSortedWebHorses(TfrmWebHorse::colOrdered);
    EXPECT_TRUE(Sorted(Dates(form, false), false));
    EXPECT_FALSE(Sorted(Dates(form, false), true));
    form.RedrawSortedWebHorses(TfrmWebHorse::colHandled);
    EXPECT_TRUE(Sorted(Dates(form, true), true));
    form.RedrawSortedWebHorses(TfrmWebHorse::colOrdered);
    EXPECT_TRUE(Sorted(Dates(form, false), false));
    // The ID and attachment columns do not sort.
    const QList<int> keys = form.RowKeys();
    form.RedrawSortedWebHorses(TfrmWebHorse::colAttachments);
    EXPECT_EQ(form.RowKeys(), keys);

    // Own records: young first, customers by character code within a category.
    form.WebHorseInfoCollection = std::make_unique<TWebHorseInfoCollection>();
    const struct {
        const char* Category;
        const char* Owner;
    } records[] = {{"Maintenance", "bob"}, {"Young", "anna"}, {"Young", "Zed"}, {"Stallion", "Al"},
                   {"Unknown", "Carl"}, {"Maintenance", "Bob"}};
    for (const auto& r : records) {
        auto info = std::make_unique<TWebHorseInfo>();
        info->Category = QString::fromLatin1(r.Category);
        info->OwnerName = QString::fromLatin1(r.Owner);
        info->CreateDate = QDate::currentDate();
        form.WebHorseInfoCollection->AddWebHorseInfo(std::move(info));
    }
    form.FilterList(nullptr);
    ASSERT_EQ(form.lvWebHorses->rowCount(), 6);
    // The expected order is Carl (Unknown), then the Young owners, then Maintenance and Stallion.
    // Within Young, "Zed" comes before "anna" because uppercase Z has a lower character code than
    // lowercase a.
    form.RedrawSortedWebHorses(TfrmWebHorse::colCategory);
    EXPECT_EQ(Column(form, TfrmWebHorse::colCustomer),
              (QStringList{"Carl", "Zed", "anna", "Bob", "bob", "Al"}));
    // Sorting by customer uses the same code order, so every capitalised name precedes "anna" and
    // "bob".
    form.RedrawSortedWebHorses(TfrmWebHorse::colCustomer);
    EXPECT_EQ(Column(form, TfrmWebHorse::colCustomer), (QStringList{"Al", "Bob", "Carl", "Zed", "anna", "bob"}));
    // Without regions the region box hides.
    EXPECT_FALSE(form.cbRegions->isVisible());
}

// The memo's count of the horses that can be selected is the number the list holds, as
// the count above the list says, whatever the filters leave.
TEST_F(WebHorseCenterTest, TheHorsesThatCanBeSelectedAreThoseListed)
{
    TfrmWebHorse form;
    form.show();
    form.btnLoadOverviewClick();
    // Checks that the first log line and the count label's prefix both give the number of table
    // rows. The row-count assert returns from the lambda only, and the calls after it still run.
    const auto expectCounts = [&form](int Listed) {
        ASSERT_EQ(form.lvWebHorses->rowCount(), Listed);
        EXPECT_EQ(form.meLogg->toPlainText().section(u'\n', 0, 0),
                  QStringLiteral("HorsesAvailableForSelectionTxt: %1").arg(Listed));
        EXPECT_TRUE(form.lblHorseCount->text().startsWith(QStringLiteral("%1 HorsesTxt").arg(Listed)))
            << form.lblHorseCount->text().toStdString();
    };
    ASSERT_TRUE(form.cbShowNewHorseCases->isChecked());
    expectCounts(6); // the unhandled of 8
    // Clicking, rather than setChecked, goes through the user path; unchecked, all 8 horses list,
    // then the region filter narrows them to Viken's 2.
    form.cbShowNewHorseCases->click();
    expectCounts(8);
    const int viken = form.cbRegions->findText(QStringLiteral("Viken"));
    ASSERT_GT(viken, 0);
    form.cbRegions->setCurrentIndex(viken);
    emit form.cbRegions->activated(viken);
    expectCounts(2);
    form.cbShowNewHorseCases->click();
    expectCounts(6);
}

// A lost server (Norwegian user): "Load from server" tells one message that says so and
// what stays, and nothing else (no search message, no parser text, no advice to call
// anyone); the window stays in front. Once the server is back the counts follow the list.
TEST_F(WebHorseCenterTest, ALostServerIsOneMessageAndTheCountsFollowTheList)
{
    // Chooses language 47 and points the client at a closed port before the form exists, so the
    // count label starts at total 0, new 0.
    UseShippedTexts(47);
    TRecordingNotifier notifier;
    TDevServerProcess::PointClientAt(ClosedPort());
    TfrmWebHorse form;
    form.show();
    QApplication::setActiveWindow(&form);
    // Builds the count label as it should read, with the "new" word lowercased, from the given
    // total and new counts.
    const auto counts = [](int Total, int New) {
        return T("WebHorsesTxt") + QStringLiteral(": ") + T("TotalTxt") + QStringLiteral(" %1, ").arg(Total)
               + TLower("New_nTxt") + QStringLiteral(" %1").arg(New);
    };
    EXPECT_EQ(form.lblWebHorseCount->text(), counts(0, 0));

    const QString lost = T("WebHorseOverviewNotFetchedTxt") + QStringLiteral("\r\n") + T("ServerRefusedConnectionTxt");
    const QString tryAgain = QStringLiteral("\r\n") + T("TryAgainWhenServerReachableTxt");
    form.btnLoadOverview->click();
    // Exactly one message is shown, made of the lost-server text and the try-again line joined
    // with CRLF. The handling panel stays hidden and the form stays active.
    EXPECT_EQ(notifier.Messages, QStringList{lost + tryAgain});
    EXPECT_FALSE(form.paHorseHandling->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &form);

    // The server is back: the list loads and the counts are the list's.
    Server->UseForClient();
    form.btnLoadOverview->click();
    EXPECT_EQ(form.lvWebHorses->rowCount(), 6);
    EXPECT_EQ(form.lblWebHorseCount->text(), counts(8, 6));
    EXPECT_TRUE(form.imgWebHorses->property("newWaiting").toBool());
    EXPECT_EQ(notifier.Messages.size(), 1);

    // Lost again: the list shown stays, and the message says so.
    TDevServerProcess::PointClientAt(ClosedPort());
    form.btnLoadOverview->click();
    ASSERT_EQ(notifier.Messages.size(), 2);
    // The second message puts the list-kept line between the lost text and the try-again line,
    // while the 6 rows and the counts from the earlier load stay shown.
    EXPECT_EQ(notifier.Messages[1], lost + QStringLiteral("\r\n") + T("WebHorseListShownKeptTxt") + tryAgain);
    EXPECT_EQ(form.lvWebHorses->rowCount(), 6);
    EXPECT_TRUE(form.paHorseHandling->isVisible());
    EXPECT_EQ(form.lblWebHorseCount->text(), counts(8, 6));
    // None of these fragments may appear in any message recorded during the test.
    for (const QString& message : notifier.Messages)
        for (const char* foreign : {"JSON", "Nekta", "http", "ContactLynvale"})
            EXPECT_FALSE(message.contains(QLatin1String(foreign))) << message.toStdString();
    EXPECT_FALSE(notifier.Messages.join(u'|').contains(T("ContactLynvaleForHelpTxt")));
}

// Escape and Ctrl+W close the window from its list.
TEST_F(WebHorseCenterTest, EscapeAndCtrlWCloseTheWindow)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // A fresh form is built for each key, since the previous key closed its form. The list is
        // loaded and focused first, so the key is sent from the table.
        TfrmWebHorse form;
        form.show();
        form.btnLoadOverviewClick();
        QApplication::setActiveWindow(&form);
        form.lvWebHorses->setFocus();
        QTest::keyClick(form.lvWebHorses, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(form.isVisible());
    }
}

} // namespace
