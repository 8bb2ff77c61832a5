// The feed editor's event-log panel (fetch, update, print), its page of texts per country
// against the stand-in server, its files page, and the working collection rebuilt by
// every way of closing, as the user meets them.

#include "FeedEditorTestSupport.h"

#include "common/DevServer.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "common/ScriptedTextInput.h"
#include "common/ShippedTexts.h"
#include "common/ui/ShotSupport.h"
#include "feedwindows/editor/FeedEditorFilesPage.h"
#include "feedwindows/editor/FeedEditorTextsPage.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {


// 3104 is a feed of brand 40 that the stand-in's user 1001 may edit, with sample texts.
constexpr int KPagesTextsFeed = 3104;

class FeedEditorServerPagesTest : public TFeedEditorTest {
protected:
    static void SetUpTestSuite()
    {
        Stand = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Stand->Start()) << Stand->Error().toStdString();
    }
    static void TearDownTestSuite() { Stand.reset(); }

    void SetUp() override
    {
        TFeedEditorTest::SetUp();
        ASSERT_TRUE(Stand && Stand->Running());
        Stand->UseForClient();
        ASSERT_TRUE(Stand->ClearFaults());
        UserAccount().UserID = 1001;
        QDir().mkpath(TPreferences::TempFolder());
        AddFixture(KPagesTextsFeed, QStringLiteral("Tindervale Mills Conditioning Mix"), concentrate, Tindervale,
                   guaranty, 88.0);
        Editor->resize(1180, 780);
    }
    void TearDown() override
    {
        Editor.reset();
        TDevServerProcess::RestoreClient();
        TFeedEditorTest::TearDown();
    }

    // The editor on Tindervale's feeds with Name open for editing.
    void OpenForEdit(const QString& name)
    {
        EditFeedOf({QString::number(Tindervale)}, name);
        ASSERT_TRUE(Editor->Model().HasFeed());
    }

    int RowOf(int country) const
    {
        return static_cast<int>(Editor->TextsPage().Model().Texts().TranslateCountries().indexOf(country));
    }
    QPlainTextEdit* Memo(const char* Name) const { return Child<QPlainTextEdit>(Name); }

    static inline std::unique_ptr<TDevServerProcess> Stand;
    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
};

TEST_F(FeedEditorServerPagesTest, TheEventLogIsShownNewestFirstKeptOnAFailureAndPrinted)
{
    Server.EventLogAnswers = {{TFeedEvent(feNewFeed, QDate(2023, 11, 2), "Desk", "Created"),
                               TFeedEvent(feUpdateContent, QDate(2024, 2, 14), "Kari", "New analysis")}};
    OpenForEdit("Sport muesli");
    EXPECT_TRUE(Child<QWidget>("paEventLog")->isVisible());
    const QString shown = Memo("meLogg")->toPlainText();
    EXPECT_TRUE(shown.startsWith("14/02/2024")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Created"));
    SaveShot(*Editor, "feed-editor-event-log");

    // Update without an answer: the memo keeps what it showed, the user is told.
    Click("btnUpdateLog");
    EXPECT_EQ(Memo("meLogg")->toPlainText(), shown);
    EXPECT_EQ(Notifier.Messages.last(), "no answer");
    EXPECT_EQ(Server.EventLogRequests.size(), 2);

    // Print: the file printed holds the heading after 15 blanks, then an empty line.
    QStringList printed;
    const QString pdf = QDir(TPreferences::TempFolder()).filePath("log.pdf");
    const QString logFile = QDir(TPreferences::TempFolder()).filePath("FeedLog.txt");
    SetPrintDialogFunc([&](QPrinter* printer, QWidget*) {
        QFile file(logFile);
        if (file.open(QIODevice::ReadOnly))
            printed = QString::fromUtf8(file.readAll()).split("\r\n");
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    Click("btnPrintEventLog");
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed[0], QString(15, u' ') + T("FeedLogTxt") + " Sport muesli");
    EXPECT_EQ(printed[1], "");
    EXPECT_EQ(printed[2], QString(15, u' ') + shown.split('\n').first());
    EXPECT_FALSE(QFile::exists(logFile));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(4) == "%PDF");
    SetPrintDialogFunc(nullptr);
}

TEST_F(FeedEditorServerPagesTest, TheTextsPageListsTheCountriesAndSavesATextTheServerTook)
{
    SetServerOnline(true);
    OpenForEdit("Tindervale Mills Conditioning Mix");
    ClickTab("tsFeedInternationalization");
    auto* grid = Child<QTableView>("otMetaInfo");
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(Child<QWidget>("paTextEdit")->isVisible());
    QAbstractItemModel* table = grid->model();
    ASSERT_EQ(table->rowCount(), 13); // origin 44 has no row
    EXPECT_TRUE(Child<QRadioButton>("rgTextSource1")->isChecked());
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), T("DescriptionTxt"));
    EXPECT_EQ(table->index(RowOf(49), 1).data().toString(), "Heu/Stroh zuerst f\u00fcttern.\r\nDann das M\u00fcsli.");
    EXPECT_EQ(table->index(RowOf(45), 0).data().toString(), "[45] " + CountryNativeName(45));

    // Return on a row opens its text (as a double-click does); Cancel at the question
    // sends nothing.
    grid->setFocus();
    grid->setCurrentIndex(table->index(RowOf(45), 1));
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Child<QWidget>("paTextEdit")->isVisible());
    EXPECT_EQ(Child<QLabel>("paEditTextHeader")->text(), T("EditTextTxt") + ": " + CountryNativeName(45));
    QPlainTextEdit* edit = Memo("edInternationalization");
    edit->setPlainText("Giv foderet i to m\u00e5ltider.");
    const auto posts = [] {
        return Stand->SettledLogLines().filter("POST /feed/localized_text/").size();
    };
    Notifier.Answers = {TDialogAnswer::Cancel};
    Click("btnEditMetaInfoOK");
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(Child<QWidget>("paTextEdit")->isVisible());

    // 500: told, not stored, the text stays in the open panel.
    ASSERT_TRUE(Stand->AddFault("feed/localized_text/:1:status=500"));
    Notifier.Answers = {TDialogAnswer::Yes};
    Click("btnEditMetaInfoOK");
    EXPECT_TRUE(Notifier.Messages.last().startsWith(T("ErrorFromServerTxt")));
    EXPECT_TRUE(table->index(RowOf(45), 1).data().toString().isEmpty());
    EXPECT_TRUE(Child<QWidget>("paTextEdit")->isVisible());
    EXPECT_EQ(edit->toPlainText(), "Giv foderet i to m\u00e5ltider.");

    // 200: stored, shown, the panel closes.
    Notifier.Answers = {TDialogAnswer::Yes};
    Click("btnEditMetaInfoOK");
    EXPECT_EQ(table->index(RowOf(45), 1).data().toString(), "Giv foderet i to m\u00e5ltider.");
    EXPECT_FALSE(Child<QWidget>("paTextEdit")->isVisible());
    EXPECT_EQ(Notifier.Questions.last().Kind, TDialogKind::Continue);
    SaveShot(*Editor, "feed-editor-texts");

    // A key typed on a row opens its text too (nothing is edited in the table).
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Child<QWidget>("paTextEdit")->isVisible());
    EXPECT_EQ(edit->toPlainText(), "Giv foderet i to m\u00e5ltider.");
    // Escape in the panel cancels the panel; the editor stays.
    Editor->activateWindow();
    QApplication::setActiveWindow(Editor.get());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Child<QWidget>("paTextEdit")->isVisible());
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_TRUE(Notifier.Questions.last().Kind == TDialogKind::Continue);
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Child<QWidget>("paTextEdit")->isVisible());

    // The name kind starts from the feed's own name; the description kind keeps the text.
    edit->setPlainText("typed");
    Child<QRadioButton>("rgTextSource0")->click();
    EXPECT_EQ(edit->toPlainText(), "Tindervale Mills Conditioning Mix");
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), T("FeedNameTxt"));
    edit->setPlainText("typed");
    Child<QRadioButton>("rgTextSource1")->click();
    EXPECT_EQ(edit->toPlainText(), "typed");

    // Ready goes back to the values page.
    Click("btnInternationalizationReady");
    EXPECT_TRUE(OnTab("tsFeedValues"));
}

TEST_F(FeedEditorServerPagesTest, TheFilesPageReadsATableAndACollectionFile)
{
    Show({QString::number(Tindervale)});
    Click("btnSaveBrandAsExcelFile");
    const QStringList written = QDir(TPreferences::UserCSVFilesFolder()).entryList({"*.csv"});
    ASSERT_EQ(written.size(), 1);

    QString asked;
    SetOpenFileNameFunc([&](QWidget*, const QString&, const QString& filter, const QString& folder, bool) {
        asked = filter;
        return QStringList{QDir(folder).filePath(written.first())};
    });
    ClickTab("tsHandleExcelFeeds");
    Click("btnLoadFromCSVFile");
    EXPECT_TRUE(asked.contains("*.csv"));
    EXPECT_EQ(Texts("lbReadFeeds").size(), 5);
    EXPECT_TRUE(Notifier.Messages.last().startsWith("** Import done **"));
    SaveShot(*Editor, "feed-editor-files");

    // Sending asks first; the recording exchanges take every feed.
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.PublishAnswers = QList<TFeedPublishOutcome>(5, TRecordingFeedEditorServer::Updated(1));
    Click("btnPostFeedsFromCSVFile");
    EXPECT_EQ(Server.Published.size(), 5u);

    // A double-click on a read feed shows it.
    Open("lbReadFeeds", Texts("lbReadFeeds").first());
    EXPECT_TRUE(Notifier.Messages.last().startsWith(T("FeedAsXmlTxt")));

    Click("btnClear");
    EXPECT_EQ(Texts("lbReadFeeds").size(), 0);
    EXPECT_TRUE(Editor->FilesPage().Model().Import().Feeds().empty());
    SetOpenFileNameFunc(nullptr);
}

// Publish with the server gone (a Norwegian user): one question, then one message that
// says the feed is not published, that the server cannot be reached and that the changes
// stay; no address, no token, no text of the network library. The feed stays open as
// typed, and its header keeps its date: nothing claims an update.
TEST_F(FeedEditorServerPagesTest, APublishWithTheServerGoneIsOneMessageAndKeepsTheFeedAsTyped)
{
    UseShippedTexts(47);
    SetServerOnline(true); // the program was online when the server went
    SetFeedEditorServer(&ServerFeedEditorExchanges());
    Fixture(KPagesTextsFeed)->SetLastUpDated(QDateTime(QDate(2025, 6, 15), QTime(9, 30)));
    OpenForEdit(QStringLiteral("Tindervale Mills Conditioning Mix"));
    const QString renamed = QStringLiteral("Tindervale Mills Conditioning Mix Plus");
    Type("edFeedname", renamed);
    Notifier.Messages.clear();

    TDevServerProcess::PointClientAt(ClosedPort());
    TScriptedTextInput question({QStringLiteral("Ny oppskrift")});
    Click("btnSaveAndPublishEditFeed");
    ASSERT_EQ(question.Questions.size(), 1);
    EXPECT_TRUE(question.Questions[0].Prompt.contains(renamed));
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    ASSERT_EQ(Notifier.Messages.size(), 1) << Notifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(Notifier.Messages[0], T("FeedNotPublishedTxt").arg(renamed) + QStringLiteral("\r\n")
                                        + T("ServerRefusedConnectionTxt") + QStringLiteral("\r\n")
                                        + T("FeedChangesKeptInEditorTxt") + QStringLiteral("\r\n")
                                        + T("TryAgainWhenServerReachableTxt"))
        << Notifier.Messages[0].toStdString();
    for (const char* foreign : {"URL", "http", "Nekta", "lynvale_upload"})
        EXPECT_FALSE(Notifier.Messages[0].contains(QLatin1String(foreign))) << foreign;

    EXPECT_TRUE(OnTab("tsFeedValues"));
    EXPECT_EQ(Child<QLineEdit>("edFeedname")->text(), renamed);
    const QString header = Child<QLabel>("paFeedEditorHeader")->text();
    EXPECT_TRUE(header.contains(ShownDateText(QDate(2025, 6, 15)))) << header.toStdString();
    EXPECT_FALSE(header.contains(ShownDateText(ClockToday()))) << header.toStdString();
    EXPECT_EQ(Fixture(KPagesTextsFeed)->FeedName(), QStringLiteral("Tindervale Mills Conditioning Mix"));
    SetFeedEditorServer(&Server);
}

// The close button, Escape and the close box each rebuild the working collection from
// the user's catalogue on the server.
TEST_F(FeedEditorServerPagesTest, EveryWayOfClosingRebuildsTheWorkingCollection)
{
    SetServerOnline(true);
    for (const char* way : {"button", "Escape", "close box"}) {
        SCOPED_TRACE(way);
        const auto old = GFeedCollection();
        Show({QString::number(Tindervale)});
        if (QLatin1String(way) == QLatin1String("button"))
            Click("btnCloseFeedEditor");
        else if (QLatin1String(way) == QLatin1String("Escape"))
            QTest::keyClick(Editor.get(), Qt::Key_Escape);
        else
            Editor->close();
        EXPECT_FALSE(Editor->isVisible());
        EXPECT_TRUE(Notifier.Questions.isEmpty());
        ASSERT_TRUE(GFeedCollection());
        EXPECT_NE(GFeedCollection(), old);
        EXPECT_TRUE(GFeedCollection()->FeedsExpressedPerKgDM());
        EXPECT_GT(GFeedCollection()->FeedPropertyCount(), 0);
    }
}

} // namespace
