// The feed editor's event-log panel (fetch, update, print), its page of texts per country
// against the stand-in server, and its files page, as the user meets them.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/DevServer.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingNotifier.h"
#include "common/ui/ShotSupport.h"
#include "feedwindows/editor/frmFeedEditor.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {


// 3104 is a feed of brand 40 that the stand-in's user 1001 may edit, with sample texts.
constexpr int KPagesTextsFeed = 3104;

class FeedEditorServerPagesTest : public FeedWindowTest {
protected:
    static void SetUpTestSuite()
    {
        Stand = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Stand->Start()) << Stand->Error().toStdString();
    }
    static void TearDownTestSuite() { Stand.reset(); }

    void SetUp() override
    {
        FeedWindowTest::SetUp();
        ASSERT_TRUE(Stand && Stand->Running());
        Stand->UseForClient();
        ASSERT_TRUE(Stand->ClearFaults());
        UserAccount().UserID = 1001;
        QDir().mkpath(TPreferences::TempFolder());
        AddFixture(KPagesTextsFeed, QStringLiteral("Tindervale Mills Conditioning Mix"), concentrate, Tindervale,
                   guaranty, 88.0);
        Editor = std::make_unique<TfrmFeedEditor>();
        Editor->resize(1180, 780);
    }
    void TearDown() override
    {
        Editor.reset();
        TDevServerProcess::RestoreClient();
        FeedWindowTest::TearDown();
    }

    // The editor on Tindervale's feeds with Name open for editing.
    void OpenForEdit(const QString& name)
    {
        Editor->FormShow({QString::number(Tindervale)});
        Editor->show();
        const auto items = Editor->lbFeedNames->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        Editor->lbFeedNames->setCurrentItem(items.first());
        items.first()->setSelected(true);
        QTest::mouseClick(Editor->btnEditFeed, Qt::LeftButton);
        ASSERT_TRUE(Editor->Model().HasFeed());
    }

    int RowOf(int country) const { return static_cast<int>(Editor->Texts().TranslateCountries().indexOf(country)); }

    static inline std::unique_ptr<TDevServerProcess> Stand;
    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
    std::unique_ptr<TfrmFeedEditor> Editor;
};

TEST_F(FeedEditorServerPagesTest, TheEventLogIsShownNewestFirstKeptOnAFailureAndPrinted)
{
    Server.EventLogAnswers = {{TFeedEvent(feNewFeed, QDate(2023, 11, 2), "Desk", "Created"),
                               TFeedEvent(feUpdateContent, QDate(2024, 2, 14), "Kari", "New analysis")}};
    OpenForEdit("Sport muesli");
    EXPECT_TRUE(Editor->paEventLog->isVisible());
    const QString shown = Editor->meLogg->toPlainText();
    EXPECT_TRUE(shown.startsWith("14/02/2024")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Created"));
    SaveShot(*Editor, "feed-editor-event-log");

    // Update without an answer: the memo keeps what it showed, the user is told.
    QTest::mouseClick(Editor->btnUpdateLog, Qt::LeftButton);
    EXPECT_EQ(Editor->meLogg->toPlainText(), shown);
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
    QTest::mouseClick(Editor->btnPrintEventLog, Qt::LeftButton);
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
    Editor->pcForm->setCurrentWidget(Editor->tsFeedInternationalization);
    ASSERT_TRUE(Editor->otMetaInfo->isVisible());
    EXPECT_FALSE(Editor->paTextEdit->isVisible());
    QAbstractItemModel* table = Editor->otMetaInfo->model();
    ASSERT_EQ(table->rowCount(), 13); // origin 44 has no row
    EXPECT_TRUE(Editor->rbTextSource[itFeedDescription]->isChecked());
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), T("DescriptionTxt"));
    EXPECT_EQ(table->index(RowOf(49), 1).data().toString(), "Heu/Stroh zuerst f\u00fcttern.\r\nDann das M\u00fcsli.");
    EXPECT_EQ(table->index(RowOf(45), 0).data().toString(), "[45] " + CountryNativeName(45));

    // A double-click opens the row's text; Cancel at the question sends nothing.
    Editor->otMetaInfo->setCurrentIndex(table->index(RowOf(45), 1));
    Editor->otMetaInfoDblClick();
    ASSERT_TRUE(Editor->paTextEdit->isVisible());
    Editor->edInternationalization->setPlainText("Giv foderet i to m\u00e5ltider.");
    const auto posts = [] {
        return Stand->SettledLogLines().filter("POST /feed/localized_text/").size();
    };
    Notifier.Answers = {TDialogAnswer::Cancel};
    QTest::mouseClick(Editor->btnEditMetaInfoOK, Qt::LeftButton);
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(Editor->paTextEdit->isVisible());

    // 500: told, not stored, the text stays in the open panel.
    ASSERT_TRUE(Stand->AddFault("feed/localized_text/:1:status=500"));
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(Editor->btnEditMetaInfoOK, Qt::LeftButton);
    EXPECT_TRUE(Notifier.Messages.last().startsWith(T("ErrorFromServerTxt")));
    EXPECT_TRUE(table->index(RowOf(45), 1).data().toString().isEmpty());
    EXPECT_TRUE(Editor->paTextEdit->isVisible());
    EXPECT_EQ(Editor->edInternationalization->toPlainText(), "Giv foderet i to m\u00e5ltider.");

    // 200: stored, shown, the panel closes.
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(Editor->btnEditMetaInfoOK, Qt::LeftButton);
    EXPECT_EQ(table->index(RowOf(45), 1).data().toString(), "Giv foderet i to m\u00e5ltider.");
    EXPECT_FALSE(Editor->paTextEdit->isVisible());
    EXPECT_EQ(Notifier.Questions.last().Kind, TDialogKind::Continue);
    SaveShot(*Editor, "feed-editor-texts");

    // The name kind starts from the feed's own name; the description kind keeps the text.
    Editor->otMetaInfoDblClick();
    Editor->edInternationalization->setPlainText("typed");
    Editor->rbTextSource[itFeedName]->click();
    EXPECT_EQ(Editor->edInternationalization->toPlainText(), "Tindervale Mills Conditioning Mix");
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), T("FeedNameTxt"));
    Editor->edInternationalization->setPlainText("typed");
    Editor->rbTextSource[itFeedDescription]->click();
    EXPECT_EQ(Editor->edInternationalization->toPlainText(), "typed");

    // Ready goes back to the values page.
    QTest::mouseClick(Editor->btnInternationalizationReady, Qt::LeftButton);
    EXPECT_EQ(Editor->pcForm->currentWidget(), Editor->tsFeedValues);
}

TEST_F(FeedEditorServerPagesTest, TheFilesPageReadsATableAndACollectionFile)
{
    Editor->FormShow({QString::number(Tindervale)});
    Editor->show();
    QTest::mouseClick(Editor->btnSaveBrandAsExcelFile, Qt::LeftButton);
    const QStringList written = QDir(TPreferences::UserCSVFilesFolder()).entryList({"*.csv"});
    ASSERT_EQ(written.size(), 1);

    QString asked;
    SetOpenFileNameFunc([&](QWidget*, const QString&, const QString& filter, const QString& folder, bool) {
        asked = filter;
        return QStringList{QDir(folder).filePath(written.first())};
    });
    Editor->pcForm->setCurrentWidget(Editor->tsHandleExcelFeeds);
    QTest::mouseClick(Editor->btnLoadFromCSVFile, Qt::LeftButton);
    EXPECT_TRUE(asked.contains("*.csv"));
    EXPECT_EQ(Editor->lbReadFeeds->count(), 5);
    EXPECT_TRUE(Notifier.Messages.last().startsWith("** Import done **"));
    SaveShot(*Editor, "feed-editor-files");

    // Sending asks first; the recording exchanges take every feed.
    Notifier.Answers = {TDialogAnswer::Yes};
    Server.PublishAnswers = QList<TFeedPublishOutcome>(5, TRecordingFeedEditorServer::Updated(1));
    QTest::mouseClick(Editor->btnPostFeedsFromCSVFile, Qt::LeftButton);
    EXPECT_EQ(Server.Published.size(), 5u);

    QTest::mouseClick(Editor->btnClear, Qt::LeftButton);
    EXPECT_EQ(Editor->lbReadFeeds->count(), 0);
    EXPECT_TRUE(Editor->Import().Feeds().empty());
    SetOpenFileNameFunc(nullptr);
}

} // namespace
