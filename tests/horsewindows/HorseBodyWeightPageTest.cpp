// The horse window's body weight page, offscreen: the weights table, the question about
// an unobserved weight, the chart's picture and its use by the horse's reports.
#include "HorsePagesTestSupport.h"
#include "common/FullFileSystem.h"
#include "common/ui/ShotSupport.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "horsewindows/horse/HorseBodyWeightPage.h"
#include "register/draw/uWeightGraph.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseBodyWeight.h"

#include <QApplication>
#include <QChartView>
#include <QHeaderView>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QXYSeries>
#include <QChart>

#include <unistd.h>

namespace {

// Opens horses on the body weight page through the page fixture's window area, notifier and texts,
// which all tests here share.
class HorseBodyWeightPageTest : public THorsePagesTest {
protected:
    // The window of Horse on its body weight page.
    THorseBodyWeightPage* BwOpen(THorse& Horse)
    {
        // Returns null when the window does not open or the body weight page is not shown after
        // its button is clicked, so each caller asserts on the result.
        TfrmHorse* w = PagesOpen(Horse);
        if (!w)
            return nullptr;
        PagesChild<QPushButton>(w, "btnBodyWeight")->click();
        return w->IsPageShown(hpBodyWeight) ? qobject_cast<THorseBodyWeightPage*>(w->Page(hpBodyWeight)) : nullptr;
    }
    // Turns a date into the Delphi serial that the body weight list stores and that Add takes.
    static double BwSerial(const QDate& Date) { return DateToDelphiSerial(Date); }

    // The girth field and its OK button of a new horse's page, the horse's stored girth 180.
    struct TGirthField {
        // All three fields start null, so a failed open returns an empty struct, which the callers
        // reject with ASSERT_TRUE(Field && OK).
        THorse* Horse = nullptr;
        QLineEdit* Field = nullptr;
        QPushButton* OK = nullptr;
    };
    TGirthField GirthFieldAt180()
    {
        THorse& h = PagesAdd(MakeHorse(QStringLiteral("Girth"), acMaintenance, 500));
        THorseBodyWeightPage* page = BwOpen(h);
        if (!page)
            return {};
        // The girth of 180 is stored only after the page has opened, so the field shows the page's
        // own girth and not 180; ReturnComputesOnlyATypedGirth relies on this.
        h.Data.ChestGirth = 180;
        return {&h, PagesChild<QLineEdit>(page->Page(), "nfChestGirth"), PagesChild<QPushButton>(page->Page(), "btnNfChestGirthOK")};
    }
};

TEST_F(HorseBodyWeightPageTest, HorseWithoutWeightsGetsOneOf500KgToday)
{
    // The horse is made with a weight of 0 so that it has no weights; opening the page adds one of
    // 500 kg dated today with registration 0.
    THorse& h = PagesAdd(MakeHorse(QStringLiteral("Light"), acMaintenance, 0));
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    auto* otWeights = PagesChild<QTableView>(page->Page(), "otWeights");
    auto* paWeightGraph = PagesChild<QWidget>(page->Page(), "paWeightGraph");
    auto* paBWAdjustments = PagesChild<QWidget>(page->Page(), "paBWAdjustments");
    ASSERT_EQ(h.BodyWeights.Count(), 1);
    const TWeight* w = h.BodyWeights.GetWeight(0);
    EXPECT_DOUBLE_EQ(w->Weight, 500);
    EXPECT_EQ(DelphiSerialToDate(w->Date), ClockToday());
    EXPECT_EQ(w->WeightRegistration, 0);
    EXPECT_EQ(otWeights->model()->rowCount(), 1);
    EXPECT_EQ(otWeights->currentIndex().row(), 0);
    EXPECT_TRUE(paWeightGraph->isVisible());
    EXPECT_TRUE(paBWAdjustments->isVisible());
}

TEST_F(HorseBodyWeightPageTest, TheColumnsFillTheTableWithAndWithoutAScrollBar)
{
    // Three weights fit in the table, while thirty need a vertical scroll bar; in both cases the
    // three column widths must add up to the viewport's width.
    for (const int weights : {3, 30}) {
        SCOPED_TRACE(weights);
        auto horse = MakeHorse(QStringLiteral("Columns %1").arg(weights), acMaintenance, 0);
        for (int i = 0; i < weights; ++i)
            horse->BodyWeights.Add(BwSerial(ClockToday().addDays(i - weights)), 480 + i, 1);
        THorseBodyWeightPage* page = BwOpen(PagesAdd(std::move(horse)));
        ASSERT_NE(page, nullptr);
        auto* table = PagesChild<QTableView>(page->Page(), "otWeights");
        // The window is resized and the events are processed so that the layout and the column
        // widths are settled before they are read.
        table->window()->resize(1200, 800);
        QCoreApplication::processEvents();
        const int sum = table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2);
        EXPECT_EQ(sum, table->viewport()->width());
        EXPECT_GT(table->columnWidth(1), 0);
        SaveShot(*table->window(), QStringLiteral("horse-body-weight-%1").arg(weights));
    }
}

TEST_F(HorseBodyWeightPageTest, UnobservedLastWeightIsAskedAboutForAnAdultOnly)
{
    struct TCase {
        bool Young;
        TDialogAnswer Answer;
        int Questions;
        int Registration;
    } cases[] = {{false, TDialogAnswer::Yes, 1, 1}, {false, TDialogAnswer::No, 1, 0}, {true, TDialogAnswer::Yes, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Young ? "young" : "adult");
        // The notifier belongs to the fixture and lives across cases, so its questions are cleared
        // and one answer is queued for each case.
        PagesNotifier.Questions.clear();
        PagesNotifier.Answers = {c.Answer};
        auto horse = c.Young ? MakeYoungHorse() : MakeHorse(QStringLiteral("Adult"), acMaintenance, 0);
        // A weight dated today with registration 0 is the unobserved weight that may be asked
        // about.
        horse->BodyWeights.Add(BwSerial(ClockToday()), c.Young ? 320 : 510, 0);
        THorse& h = PagesAdd(std::move(horse), c.Young ? QStringLiteral("Young yard") : QStringLiteral("Adult yard"));
        THorseBodyWeightPage* page = BwOpen(h);
        ASSERT_NE(page, nullptr);
        // Called directly, as if the focus had left the table.
        page->otWeightsExit();
        EXPECT_EQ(PagesNotifier.Questions.size(), c.Questions);
        if (c.Questions > 0) {
            EXPECT_EQ(PagesNotifier.Questions.at(0).Caption, PagesText("UncheckedWeightsAreNotSavedTxt"));
        }
        EXPECT_EQ(h.BodyWeights.GetLast()->WeightRegistration, c.Registration);
    }
}

// "New weight" clicked from the table adds an unobserved weight and puts the focus back in
// the table, asking nothing; leaving the table then asks about it.
TEST_F(HorseBodyWeightPageTest, ANewWeightIsAskedAboutWhenTheTableIsLeftAfterIt)
{
    auto horse = MakeHorse(QStringLiteral("Added"), acMaintenance, 0);
    // An observed weight from 30 days ago, so that the only unobserved weight is the one added
    // below.
    horse->BodyWeights.Add(BwSerial(ClockToday().addDays(-30)), 480, 1);
    THorse& h = PagesAdd(std::move(horse));
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    // The window area is made active so the click below can give the grid the focus.
    PagesArea.activateWindow();
    QApplication::setActiveWindow(&PagesArea);
    auto* grid = PagesChild<QTableView>(page->Page(), "otWeights");
    const QRect cell = grid->visualRect(grid->model()->index(0, TBodyWeightsModel::colWeight));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(grid->hasFocus());
    // No is queued in case a question comes; the expectations require that none comes when the
    // weight is added.
    PagesNotifier.Answers = {TDialogAnswer::No};
    QTest::mouseClick(PagesChild<QPushButton>(page->Page(), "btnAddWeight"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_TRUE(grid->hasFocus());

    // Clicking the girth field takes the focus out of the grid, which asks the one question; with
    // No the new weight stays unregistered (0).
    QTest::mouseClick(PagesChild<QLineEdit>(page->Page(), "nfChestGirth"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Caption, PagesText("UncheckedWeightsAreNotSavedTxt"));
    EXPECT_EQ(h.BodyWeights.GetLast()->WeightRegistration, 0);
}

TEST_F(HorseBodyWeightPageTest, DateMovedBeforeAnotherSortsTheRowsAndTheRowFollows)
{
    auto horse = MakeHorse(QStringLiteral("Sorted"), acMaintenance, 0);
    // Two weights: 480 kg twenty days ago in row 0, and 500 kg today in row 1.
    horse->BodyWeights.Add(BwSerial(ClockToday().addDays(-20)), 480, 1);
    horse->BodyWeights.Add(BwSerial(ClockToday()), 500, 1);
    THorse& h = PagesAdd(std::move(horse));
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    auto* otWeights = PagesChild<QTableView>(page->Page(), "otWeights");
    auto* VektGraf = PagesChild<QChartView>(page->Page(), "VektGraf");
    QAbstractItemModel* model = otWeights->model();
    ASSERT_EQ(model->rowCount(), 2);
    // Row 1 (500 kg) is moved to 30 days ago, before the 480 kg weight. The rows sort so that 500
    // is in row 0, the current row follows it there, and the latest weight becomes 480.
    ASSERT_TRUE(model->setData(model->index(1, TBodyWeightsModel::colDate), ClockToday().addDays(-30)));
    EXPECT_EQ(model->index(0, TBodyWeightsModel::colWeight).data().toInt(), 500);
    EXPECT_EQ(otWeights->currentIndex().row(), 0);
    EXPECT_DOUBLE_EQ(h.GetLastBW(), 480);
    // The chart follows the sorted list.
    const auto* series = static_cast<QXYSeries*>(VektGraf->chart()->series().at(0));
    ASSERT_EQ(series->count(), 2);
    EXPECT_LT(series->at(0).x(), series->at(1).x());
    EXPECT_DOUBLE_EQ(series->at(1).y(), 480);
}

// A weight deleted from the middle: the grid shows the weights left, one row each and no
// more (also after leaving the page and coming back), its current cell on a real row, the
// chart their points; a click on the last row the user sees and F2 570 Return change that
// row's weight, not another cell.
TEST_F(HorseBodyWeightPageTest, AfterADeleteTheGridShowsTheWeightsLeftAndKeysGoWhereTheUserSees)
{
    auto horse = MakeHorse(QStringLiteral("Blakken"), acTraining, 0);
    const QDate days[] = {ClockToday().addDays(-90), ClockToday().addDays(-30), ClockToday().addDays(-2)};
    const double kg[] = {574, 566, 568};
    for (int i = 0; i < 3; ++i)
        horse->BodyWeights.Add(BwSerial(days[i]), kg[i], 1);
    THorse& h = PagesAdd(std::move(horse));
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    TfrmHorse* window = nullptr;
    // The parents are walked up from the page to find its horse window, which is needed to switch
    // pages further on.
    for (QWidget* w = page->Page(); w && !window; w = w->parentWidget())
        window = qobject_cast<TfrmHorse*>(w);
    ASSERT_NE(window, nullptr);
    PagesArea.activateWindow();
    QApplication::setActiveWindow(&PagesArea);
    auto* grid = PagesChild<QTableView>(page->Page(), "otWeights");
    auto* chart = PagesChild<QChartView>(page->Page(), "VektGraf");
    const auto* points = static_cast<QXYSeries*>(chart->chart()->series().at(0));
    // The rows the user sees, as the grid draws them: date and kg of each.
    const auto shown = [grid] {
        QStringList rows;
        for (int row = 0; row < grid->verticalHeader()->count(); ++row)
            rows << grid->model()->index(row, TBodyWeightsModel::colDate).data().toDate().toString(Qt::ISODate) +
                        u' ' + grid->model()->index(row, TBodyWeightsModel::colWeight).data().toString();
        return rows.join(QStringLiteral(" / ")).toStdString();
    };
    const auto rows = [](const QStringList& Rows) { return Rows.join(QStringLiteral(" / ")).toStdString(); };
    // The centre of a cell in viewport coordinates, which is where the mouse clicks land.
    const auto cell = [grid](int Row, int Column) {
        return QPoint(grid->columnViewportPosition(Column) + grid->columnWidth(Column) / 2,
                      grid->verticalHeader()->sectionViewportPosition(Row) + grid->verticalHeader()->sectionSize(Row) / 2);
    };
    const QString first = days[0].toString(Qt::ISODate) + QStringLiteral(" 574");
    const QString last = days[2].toString(Qt::ISODate) + QStringLiteral(" 568");

    // The middle weight (566 kg) is selected and then deleted.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(1, TBodyWeightsModel::colDate));
    ASSERT_EQ(grid->currentIndex().row(), 1);
    QTest::mouseClick(PagesChild<QPushButton>(page->Page(), "btnDeleteWeight"), Qt::LeftButton);
    EXPECT_EQ(h.BodyWeights.Count(), 2);
    EXPECT_EQ(shown(), rows({first, last}));
    EXPECT_TRUE(grid->currentIndex().isValid());
    EXPECT_LT(grid->currentIndex().row(), 2);
    EXPECT_EQ(points->count(), 2);

    // The last row the grid draws is clicked in its weight column; F2 must open an editor inside
    // the grid, which then takes "570" and Return.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cell(grid->verticalHeader()->count() - 1, TBodyWeightsModel::colWeight));
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("570"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(shown(), rows({first, days[2].toString(Qt::ISODate) + QStringLiteral(" 570")}));
    // The edit went to the latest weight, so it is now 570.
    EXPECT_DOUBLE_EQ(h.GetLastBW(), 570);

    // Two deleted, the page left and shown again: one row, the weight that is left.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(0, TBodyWeightsModel::colWeight));
    QTest::mouseClick(PagesChild<QPushButton>(page->Page(), "btnDeleteWeight"), Qt::LeftButton);
    ASSERT_EQ(h.BodyWeights.Count(), 1);
    // The page is left for the overview and opened again with its button, so the grid is filled
    // again from the horse.
    window->ShowPage(hpOverview);
    PagesChild<QPushButton>(window, "btnBodyWeight")->click();
    EXPECT_EQ(shown(), rows({days[2].toString(Qt::ISODate) + QStringLiteral(" 570")}));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(points->count(), 1);

    // The last one deleted: no row and no weight made up, until the page is shown again.
    QTest::mouseClick(PagesChild<QPushButton>(page->Page(), "btnDeleteWeight"), Qt::LeftButton);
    EXPECT_EQ(h.BodyWeights.Count(), 0);
    EXPECT_EQ(shown(), rows({}));
    EXPECT_TRUE(PagesChild<QLineEdit>(page->Page(), "nfChestGirth")->text().isEmpty());
    // No chart: its header keeps its line.
    QApplication::processEvents();
    auto* header = PagesChild<QLabel>(page->Page(), "paWeightHelpHeader");
    // Without a chart the header must stay under twice its preferred height, that is, on one line.
    EXPECT_LT(header->height(), 2 * header->sizeHint().height());
    window->ShowPage(hpOverview);
    PagesChild<QPushButton>(window, "btnBodyWeight")->click();
    // Showing the page again adds the 500 kg weight for today, as for a horse without weights.
    EXPECT_EQ(shown(), rows({ClockToday().toString(Qt::ISODate) + QStringLiteral(" 500")}));
}

TEST_F(HorseBodyWeightPageTest, ChartIsSavedAsAPngOfItsSize)
{
    THorse& h = PagesAdd(MakeHorse(QStringLiteral("Pictured"), acMaintenance, 505));
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    auto* VektGraf = PagesChild<QChartView>(page->Page(), "VektGraf");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.png"));
    // The saved PNG must have the size of the chart view on the page.
    ASSERT_TRUE(page->SaveWeightGraphToPNG(file));
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), VektGraf->size());

    // The horse's reports take the open window's chart.
    const QString report = dir.filePath(QStringLiteral("report.png"));
    // With the horse's window open, the report picture is taken from that chart: it has the chart
    // view's size and not the constant graph size.
    ASSERT_TRUE(GenerateWeightGraphToPNG(h, report));
    EXPECT_EQ(QImage(report).size(), VektGraf->size());
    EXPECT_NE(VektGraf->size(), QSize(KWeightGraphWidth, KWeightGraphHeight));
}

TEST_F(HorseBodyWeightPageTest, UnwritableFolderKeepsTheOldPictureAndTellsTheUser)
{
    TFullFileSystem disk;
    QTemporaryDir dir;
    // As root, file permissions do not stop a write, so a read-only mounted file system is used
    // instead; the test is skipped when that file system is not mounted.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString folder = asRoot ? disk.Path() : dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/chart.png");
    {
        // An old picture is written first so the test can check that a failed save leaves it as it
        // was.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    if (asRoot)
        ASSERT_TRUE(disk.MakeReadOnly());
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    THorse& h = PagesAdd(MakeHorse(QStringLiteral("Locked"), acMaintenance, 505));
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    PagesNotifier.Messages.clear();
    bool saved = true;
    // The save must not throw and must return false. The old bytes must stay, and exactly one
    // message must be shown: ErrorSavingTxt, CRLF, then the file's path.
    EXPECT_NO_THROW(saved = page->SaveWeightGraphToPNG(file));
    EXPECT_FALSE(saved);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old picture"));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_EQ(PagesNotifier.Messages.at(0), PagesText("ErrorSavingTxt") + QStringLiteral("\r\n") + file);
    if (!asRoot)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(HorseBodyWeightPageTest, GirthOutOfRangeIsRefusedOnThePage)
{
    const TGirthField girth = GirthFieldAt180();
    ASSERT_TRUE(girth.Field && girth.OK);
    THorse& h = *girth.Horse;
    QLineEdit* nfChestGirth = girth.Field;
    QPushButton* btnNfChestGirthOK = girth.OK;
    PagesNotifier.Messages.clear();
    // 361 is one over the range of 64 to 360 cm: it is refused, the stored girth stays 180, and
    // the message ends with that range.
    nfChestGirth->setText(QStringLiteral("361"));
    btnNfChestGirthOK->click();
    EXPECT_DOUBLE_EQ(h.Data.ChestGirth, 180);
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages.at(0).endsWith(QStringLiteral(" 64 - 360 cm")));
    // The box takes digits only.
    nfChestGirth->clear();
    // The field's input takes digits only, so "1a9-0" becomes "190".
    QTest::keyClicks(nfChestGirth, QStringLiteral("1a9-0"));
    EXPECT_EQ(nfChestGirth->text(), QStringLiteral("190"));
}

// Return in the girth field computes a girth the user typed; on the girth the page shows it
// asks nothing and stores nothing. The OK button computes the girth shown as well.
TEST_F(HorseBodyWeightPageTest, ReturnComputesOnlyATypedGirth)
{
    const TGirthField girth = GirthFieldAt180();
    ASSERT_TRUE(girth.Field && girth.OK);
    THorse& h = *girth.Horse;
    QLineEdit* nfChestGirth = girth.Field;
    QPushButton* btnNfChestGirthOK = girth.OK;
    // The text shown is the page's own girth and not the stored 180, so Return on it changes
    // nothing.
    const QString shown = nfChestGirth->text();
    ASSERT_NE(shown, QStringLiteral("180"));
    // Two No answers are queued, for the two questions the test expects: one after the typed girth
    // and one after the OK button.
    PagesNotifier.Answers = {TDialogAnswer::No, TDialogAnswer::No};
    nfChestGirth->setFocus();
    QTest::keyClick(nfChestGirth, Qt::Key_Return);
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_DOUBLE_EQ(h.Data.ChestGirth, 180);
    nfChestGirth->selectAll();
    QTest::keyClicks(nfChestGirth, QStringLiteral("190"));
    // A girth typed and entered asks one question, and the girth is stored as 190.
    QTest::keyClick(nfChestGirth, Qt::Key_Return);
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_DOUBLE_EQ(h.Data.ChestGirth, 190);
    // Computed: Return on it again asks nothing more.
    QTest::keyClick(nfChestGirth, Qt::Key_Return);
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    // The OK button asks again even though the girth shown has already been computed.
    btnNfChestGirthOK->click();
    EXPECT_EQ(PagesNotifier.Questions.size(), 2);
}

// A stored condition factor of 0 (never set) reads as the average condition: the page's
// girth and its weight from a girth are those of an average horse, never the largest girth
// for any weight nor a weight of 0.
TEST_F(HorseBodyWeightPageTest, ConditionFactorZeroReadsAsAverageCondition)
{
    THorse& h = PagesAdd(MakeHorse(QStringLiteral("Unset"), acMaintenance, 500));
    // A stored factor of 0 is what the page has to read as average condition.
    h.Data.BodyConditionFactor = 0;
    THorseBodyWeightPage* page = BwOpen(h);
    ASSERT_NE(page, nullptr);
    auto* nfChestGirth = PagesChild<QLineEdit>(page->Page(), "nfChestGirth");
    const int girth = nfChestGirth->text().toInt();
    // The girth shown must equal the expected girth for 500 kg with a condition factor of 1.
    EXPECT_EQ(girth, ExpectedChestGirth(h, 500, 1));
    // Strictly inside the girth range, and more than 2 below its maximum, so it is not the largest
    // girth.
    EXPECT_GT(girth, KMinChestGirth);
    EXPECT_LT(girth, KMaxChestGirth - 2);
    // Turning the shown girth back into a weight must succeed and come within 15 kg of 500, never
    // 0.
    const TGirthWeight back = ChestGirthToBodyWeight(h, QString::number(girth), h.HullIndex());
    ASSERT_TRUE(back.Ok);
    EXPECT_NEAR(back.Weight, 500, 15);
}

} // namespace
