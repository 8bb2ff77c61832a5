// The ration page's headless half: grid texts and price edits, the message latch, the
// sheet button's captions, comments, writing and saving the sheets.
#include "common/HorseReportTestSupport.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseRationPage.h"
#include "register/notify/uRegisterNotifier.h"

#include <QSignalSpy>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Texts are compared by their keys: a language of country 44 without texts.
class HorseRationPageTest : public HorseReportTest {
protected:
    // Replaces the global language organizer with a fresh one holding only country 44, so
    // translated texts come back as their keys, such as "SimpleRationTxt". The price header reads
    // "£/kg".
    void SetUp() override
    {
        HorseReportTest::SetUp();
        GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
        GLanguageOrganizer()->AddCountry(44);
        GLanguageOrganizer()->SetActiveCountry(44);
    }
};

// Reads a cell's text through data() with the default display role.
QString RationCell(const THorseRationModel& Model, int Row, int Column)
{
    return Model.data(Model.index(Row, Column)).toString();
}

} // namespace

TEST_F(HorseRationPageTest, GridTextsAndPriceEdits)
{
    // The cost is kilo times price with two decimals, right-aligned to six characters, and a zero
    // cost shows as a bare 0. For example, 2.5 × 3.20 = 8.00 gives "  8.00", and 12 × 10.5 =
    // 126.00 fills all six places.
    const std::tuple<double, double, const char*> costs[] = {
        {2.5, 3.20, "  8.00"}, {2.5, 0.0, "     0"}, {0.05, 40.0, "  2.00"}, {12, 10.5, "126.00"}};
    for (const auto& [kilo, price, text] : costs)
        EXPECT_EQ(RationCostText(kilo, price), QString::fromLatin1(text)) << kilo << " " << price;
    // With the second argument false, 2.5 kg stays in kg; with it true, 0.05 kg shows as " 50.0
    // g".
    EXPECT_EQ(RationFeedText(2.5, false, QStringLiteral("Oats")), QStringLiteral("  2.5 kg  Oats"));
    EXPECT_EQ(RationFeedText(0.05, true, QStringLiteral("Mineral mix")), QStringLiteral(" 50.0  g  Mineral mix"));

    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    const int oats = GiveFeed(*horse, QStringLiteral("Oats"), grain, 2.5, {{"Energy", 13}}, {}, 3.20);
    GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 8, {{"Energy", 8}});
    THorseRationModel model;
    model.SetHorse(horse.get());
    QSignalSpy edited(&model, &THorseRationModel::PriceEdited);
    QSignalSpy told(&RegisterNotifier(), &TRegisterNotifier::RationChanged);
    // Hay comes out as row 0 although oats was given first, so row 1 is oats. Hay has no price, so
    // its cost is "     0", while oats shows 2.5 × 3.20.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(RationCell(model, 0, 0), QStringLiteral("  8.0 kg  Meadow hay"));
    EXPECT_EQ(RationCell(model, 0, 1), QStringLiteral("     0"));
    EXPECT_EQ(RationCell(model, 1, 1), QStringLiteral("  8.00"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("£/kg"));
    // Only the price per kg in column 2 can be edited; the cost in column 1 is computed.
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);

    // Prices of 0 or more only; the ration's own price changes.
    const std::pair<QVariant, bool> inputs[] = {{QStringLiteral("4,5"), true},  {QStringLiteral("-1"), false},
                                                {QStringLiteral("abc"), false}, {QStringLiteral("nan"), false},
                                                {QStringLiteral("inf"), false}, {0.0, true}};
    // "4,5" is taken with a comma as the decimal mark. A negative number, text, nan or inf is
    // refused and leaves the price as it was. The last input, 0.0, leaves the price at 0.
    for (const auto& [input, accepted] : inputs) {
        const double before = horse->FeedList->GetPrice(oats);
        EXPECT_EQ(model.setData(model.index(1, 2), input), accepted) << input.toString().toStdString();
        if (!accepted) {
            EXPECT_EQ(horse->FeedList->GetPrice(oats), before);
        }
    }
    EXPECT_EQ(horse->FeedList->GetPrice(oats), 0.0);
    // PriceEdited fires once for each accepted edit, with the feed's id as its first argument.
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.at(0).at(0).toInt(), oats);
    EXPECT_EQ(edited.at(1).at(0).toInt(), oats);
    // A new price is the ration's change; the same price again is none.
    EXPECT_EQ(told.count(), 2);
    // Setting the same price of 0 again is still accepted, but no RationChanged follows.
    EXPECT_TRUE(model.setData(model.index(1, 2), 0.0));
    EXPECT_EQ(told.count(), 2);
    EXPECT_FALSE(model.setData(model.index(1, 1), 2.0)); // the cost is not typed
}

TEST_F(HorseRationPageTest, OneMessagePerSeriesOfPriceEdits)
{
    // Take returns true once after any number of PriceEdited calls, then false until the next
    // edit. Reset drops an edit still pending, so a series of edits gives one message.
    TPriceMessageLatch latch;
    EXPECT_FALSE(latch.Take());
    latch.PriceEdited();
    latch.PriceEdited();
    EXPECT_TRUE(latch.Take());
    EXPECT_FALSE(latch.Take());
    latch.PriceEdited();
    latch.Reset();
    EXPECT_FALSE(latch.Take());
    // The horse's name is quoted, and "\r" separates the two sentences.
    EXPECT_EQ(PriceChangedMessage(QStringLiteral("Bella")),
              QStringLiteral("PriceChangedLocallyAtTxt \"Bella\".\rUseStableFeedPricesGloballyTxt!"));
}

TEST_F(HorseRationPageTest, SheetButtonCaptions)
{
    struct TCase {
        const char* Caption;
        TRationSheetKind Kind;
        const char* After;
    };
    // A click returns the sheet to show and sets the button's next caption: simple and extended
    // alternate, and BackTxt shows the extended sheet again while offering the simple one. An
    // unknown caption gives rskNone and keeps its text.
    const TCase cases[] = {
        {"SimpleRationTxt", rskSimple, "CompleteRationTxt"},
        {"CompleteRationTxt", rskExtended, "SimpleRationTxt"},
        {"BackTxt", rskExtended, "SimpleRationTxt"},
        {"Other", rskNone, "Other"},
    };
    for (const TCase& c : cases) {
        QString after;
        EXPECT_EQ(RationSheetClick(QString::fromLatin1(c.Caption), after), c.Kind) << c.Caption;
        EXPECT_EQ(after, QString::fromLatin1(c.After)) << c.Caption;
    }
    // A loaded URL ending in extranutrients.html turns the button into BackTxt; any other URL
    // leaves the caption as it was.
    EXPECT_EQ(RationSheetCaptionAfterLoad(QStringLiteral("SimpleRationTxt"), QStringLiteral("file:///x/44/extranutrients.html")),
              QStringLiteral("BackTxt"));
    EXPECT_EQ(RationSheetCaptionAfterLoad(QStringLiteral("SimpleRationTxt"), QStringLiteral("file:///x/Bella_Ration_Ext.htm")),
              QStringLiteral("SimpleRationTxt"));
}

TEST_F(HorseRationPageTest, CommentsAreEscapedLineByLine)
{
    // Each comment line is HTML-escaped and followed by <br>, and one more <br> closes the block.
    // Older text stays in front, and an empty list returns the text unchanged.
    EXPECT_EQ(AppendRationComments(QString(), {QStringLiteral("Hay first"), QStringLiteral("Ca < P & more")}),
              QStringLiteral("Hay first<br>Ca &lt; P &amp; more<br><br>"));
    EXPECT_EQ(AppendRationComments(QStringLiteral("Old<br><br>"), {QStringLiteral("New")}),
              QStringLiteral("Old<br><br>New<br><br>"));
    EXPECT_EQ(AppendRationComments(QStringLiteral("Old<br>"), {}), QStringLiteral("Old<br>"));
}

// A sheet that cannot be written is not shown from an older file: its HTML comes from
// memory. A saved sheet is the extended sheet in UTF-8.
TEST_F(HorseRationPageTest, SheetsWrittenShownAndSaved)
{
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    GiveFeed(*horse, QStringLiteral("Havre ø"), grain, 2.5, {{"Energy", 13}});
    // AgentMessage already holds escaped HTML, in the form AppendRationComments makes.
    horse->AgentMessage = QStringLiteral("Ca &lt; P<br><br>");
    QString path, html;
    // No stable, so no report folder: nothing can be written (the writers say so).
    TRecordingNotifier notifier;
    // The call fails and leaves the path empty, yet the HTML is still built in memory, comments
    // included.
    EXPECT_FALSE(WriteRationSheet(*horse, rskExtended, false, path, html));
    EXPECT_FALSE(notifier.Messages.isEmpty());
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("Ca &lt; P")));
    EXPECT_FALSE(WriteRationSheet(*horse, rskSimple, false, path, html));
    EXPECT_TRUE(html.contains(QStringLiteral("Havre ø")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.htm"));
    // Saving to a chosen file path works without any stable folder.
    ASSERT_TRUE(SaveRationSheetToFile(*horse, false, file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The sheet's head says iso-8859-1: the UTF-8 mark makes a browser read "ø" as written.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three BOM bytes are skipped before decoding.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.contains(QStringLiteral("Havre ø")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ca &lt; P")));
    QString error;
    // The path names a folder, so saving fails; the error text goes to the optional pointer.
    EXPECT_FALSE(SaveRationSheetToFile(*horse, false, dir.path(), &error)); // a folder, not a file
}
