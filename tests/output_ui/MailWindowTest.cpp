// The mail window: opening on a horse or a stable, what executing attaches and sends by
// channel, the recipients, the pictures of the reports, today's rations, and the private
// folder of copies.
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "common/FullFileSystem.h"
#include "common/HorseReportTestSupport.h"
#include "common/MailDraftReader.h"
#include "output/ui/mail/MailForm.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/SafeFiles.h"
#include "common/TestFiles.h"
#include "foundation/text/TextFileCodec.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"
#include "output/horsemail/uHorsemailService.h"
#include "output/horsemail/uMailComposer.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"

#include <QApplication>
#include <QRegularExpression>
#include <QGroupBox>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {


// Ticked collects the rows of checked items in ascending row order, so a test can compare it with
// an exact list such as {2}; an empty result means no box is ticked.
QList<int> Ticked(const QListWidget* List)
{
    QList<int> rows;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            rows << i;
    return rows;
}

// Tick only checks boxes and never clears one, so rows ticked earlier stay ticked; every row given
// must exist in the list, because QListWidget::item returns null for a row out of range.
void Tick(QListWidget* List, std::initializer_list<int> Rows)
{
    for (int row : Rows)
        List->item(row)->setCheckState(Qt::Checked);
}

// Each test starts with the server online, a recording desktop that has a mail handler, e-mail
// channel 1, a contact Kari with an address, and the stable Yard holding Star (horse row 0) and
// Starlight (horse row 1), both owned by Kari.
class MailWindowTest : public HorseReportTest {
protected:
    void SetUp() override
    {
        HorseReportTest::SetUp();
        // Executing while offline only notifies and writes and sends nothing, as
        // RecipientsAndOffline shows, so tests that expect a mail need this.
        SetServerOnline(true);
        // Every URL the window hands to the desktop, whether a mailto address, a draft file or a
        // folder, lands in FDesktop.Opened for the tests to read.
        FDesktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird"), true);
        // Channel 1 opens a mailto URL with a plain-text body; channel 2 opens a draft file with
        // an HTML body (see TheBodyFollowsTheChannel).
        SetEmailChannel(1);
        // Kari's address becomes the To of a horse's mail while cbHorseowner is ticked.
        Contacts().Add(QStringLiteral("Kari"))->Email = QStringLiteral("kari@example.org");
        FStable = std::make_unique<TStable>(QStringLiteral("Yard"));
        FStar = AddHorse(QStringLiteral("Star"));
        FStarlight = AddHorse(QStringLiteral("Starlight"));
    }
    void TearDown() override
    {
        ResetMailWindow(); // before the stable it points at
        FStable.reset();
        HorseReportTest::TearDown();
    }

    // The stable takes ownership of the new mare; the returned pointer stays valid until FStable
    // is reset in TearDown.
    THorse* AddHorse(const QString& Name)
    {
        auto horse = MakeMare(Name);
        horse->HorseOwner = QStringLiteral("Kari");
        THorse* h = horse.get();
        FStable->AddHorse(std::move(horse));
        return h;
    }

    // The mailto address handed to the desktop.
    QUrl Mailto() const { return FDesktop.Opened.isEmpty() ? QUrl() : FDesktop.Opened.last(); }

    TRecordingDesktop FDesktop;
    TRecordingNotifier FNotifier;
    // FStable owns every horse added; FStar and FStarlight only point into it.
    std::unique_ptr<TStable> FStable;
    THorse* FStar = nullptr;
    THorse* FStarlight = nullptr;
};

TEST_F(MailWindowTest, OpensOnTheHorseWithItsAttachmentTicked)
{
    TfrmMail& w = frmMail();
    // Opening with Star's report file of index 1 ticks report row 2 and no other row, and makes
    // that file the only attachment.
    const QString ration = PathHorseInfoFileName(*FStar, 1);
    w.Horsemail(FStar, ration);
    EXPECT_TRUE(w.isVisible());
    // The title is the translated EmailTxt followed by the horse and its stable.
    EXPECT_EQ(w.windowTitle(), TranslateTextUpperFirst(QStringLiteral("EmailTxt")) + QStringLiteral(": Star - Yard"));
    EXPECT_EQ(Ticked(w.OvcCheckUtskrift), QList<int>{2});
    EXPECT_EQ(Ticked(w.OvcCheckSelectHorses), QList<int>{0});
    EXPECT_EQ(w.OvcCheckSelectHorses->count(), 2);
    EXPECT_TRUE(w.cbHorseowner->isChecked());
    EXPECT_FALSE(w.cbStableowner->isChecked());
    // The stable-mail panel stays hidden while the window is on a horse.
    EXPECT_TRUE(w.paStableMail->isHidden());
    EXPECT_EQ(w.AttachMentFileList(), QStringList{ration});

    // The horse's export file among the attachments ticks its box; the e-mailer opens the
    // installed window on the horse without attachment.
    w.Horsemail(FStarlight, FStarlight->ExportImportFileName());
    // Passing a horse's export file ticks the export box, and the horse list switches to
    // Starlight's row alone.
    EXPECT_TRUE(w.cbIncludeHorseObjectFile->isChecked());
    EXPECT_EQ(Ticked(w.OvcCheckSelectHorses), QList<int>{1});
    // Once installed, the e-mailer opens this same window, so the following checks read w again.
    InstallMailWindow();
    THorseEmailer::SendBasicHorseInfo(*FStar);
    EXPECT_EQ(w.Horse(), FStar);
    EXPECT_TRUE(w.AttachMentFileList().isEmpty());
    EXPECT_TRUE(Ticked(w.OvcCheckUtskrift).isEmpty());

    // No stable: told, nothing opens.
    w.hide();
    // A null stable only shows a notice, which is recorded with its CRLF line break, and the
    // hidden window stays hidden.
    w.Stablemail(nullptr, QString());
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("Stable Invalid\r\nThe task was aborted")});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MailWindowTest, TheStableFileStandsInForTheHorseFiles)
{
    // With the stable file ticked, only the stable's export file is attached, even though the
    // horse export box is also ticked; without it, the ticked horse's export file is attached.
    struct TCase {
        bool StableFile;
        bool HorseFileAttached;
    } cases[] = {{true, false}, {false, true}};
    for (const TCase& c : cases) {
        TfrmMail& w = frmMail();
        w.Stablemail(FStable.get(), QString());
        EXPECT_FALSE(w.paStableMail->isHidden());
        // Star's row is ticked so that a horse file could go along in both cases.
        Tick(w.OvcCheckSelectHorses, {0});
        w.cbIncludeStableObjectFile->setChecked(c.StableFile);
        w.cbIncludeHorseObjectFile->setChecked(true);
        w.btnExecute->click();
        EXPECT_EQ(w.AttachMentFileList().contains(FStable->ExportImportFileName()), c.StableFile);
        EXPECT_EQ(w.AttachMentFileList().contains(FStar->ExportImportFileName()), c.HorseFileAttached);
        // Whichever export file is expected must also have been written to disk by executing.
        EXPECT_TRUE(QFileInfo(c.StableFile ? FStable->ExportImportFileName() : FStar->ExportImportFileName()).isFile());
    }
}

TEST_F(MailWindowTest, TheBodyFollowsTheChannel)
{
    // The ampersand in the name checks escaping: the HTML draft must carry &amp;, and the mailto
    // body must decode back to a plain &.
    THorse* horse = AddHorse(QStringLiteral("A & B"));
    // Channel 2 runs first and then channel 1; clearing Opened each time makes the single URL of
    // each run the one checked.
    for (quint8 channel : {2, 1}) {
        FDesktop.Opened.clear();
        SetEmailChannel(channel);
        TfrmMail& w = frmMail();
        w.Horsemail(horse, QString());
        // Ticking rows 2 and 4 must attach exactly report files 3 and 9, in the order listed in
        // expected.
        Tick(w.OvcCheckUtskrift, {2, 4});
        w.btnExecute->click();
        const QStringList expected{PathHorseInfoFileName(*horse, 3), PathHorseInfoFileName(*horse, 9)};
        ASSERT_EQ(w.AttachMentFileList(), expected);
        ASSERT_EQ(FDesktop.Opened.size(), 1);
        if (channel == 2) {
            // On channel 2 the desktop receives a local draft file, which is parsed into headers,
            // an HTML body and attachment names.
            const TMailDraft draft = ReadMailDraft(FDesktop.Opened[0].toLocalFile());
            EXPECT_EQ(draft.Headers.value("To"), QStringLiteral("kari@example.org"));
            EXPECT_EQ(draft.Headers.value("Subject"), QStringLiteral("Lynvale: ") + T("EmailTxt"));
            for (const QString& path : expected) {
                const QString name = QFileInfo(path).fileName();
                // Each attached page is inlined after a rule and its escaped file name in bold,
                // and is also attached under that name.
                EXPECT_TRUE(draft.Html.contains(QStringLiteral("<hr><p><b>") + name.toHtmlEscaped()
                                                + QStringLiteral("</b></p>") + ReadTextFileAutoDetect(path)))
                    << name.toStdString();
                EXPECT_TRUE(draft.AttachmentNames.contains(name));
            }
            EXPECT_TRUE(draft.Html.contains(QStringLiteral("<b>A &amp; B</b>")));
            // Channel 2 leaves the horse tab current, whereas channel 1 switches to the resources
            // tab listing the attachments.
            EXPECT_EQ(w.pcMail->currentWidget(), w.tsHorseMail);
        } else {
            // The mailto path is the recipient, and the body is the horse's name, the translated
            // EmailTxt and a blank line, separated by CRLF.
            const QUrlQuery query(Mailto());
            EXPECT_EQ(Mailto().path(), QStringLiteral("kari@example.org"));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                      QStringLiteral("A & B\r\n") + T("EmailTxt") + QStringLiteral("\r\n\r\n"));
            EXPECT_EQ(w.pcMail->currentWidget(), w.tsEmailResources);
            ASSERT_EQ(w.lvAttachments->topLevelItemCount(), 2);
            // Column 1 of a resources row holds the file's full path and column 0 holds its kind.
            EXPECT_EQ(w.lvAttachments->topLevelItem(1)->text(1), expected[1]);
            EXPECT_EQ(w.lvAttachments->topLevelItem(1)->text(0), T("ReportTxt"));
            EXPECT_EQ(w.meEMailInformation->toPlainText(),
                      MailAttachmentHelpText(1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
    }
    // Neither channel may raise a notice; on failure the joined messages are printed.
    EXPECT_TRUE(FNotifier.Messages.isEmpty()) << FNotifier.Messages.join(u'|').toStdString();
}

TEST_F(MailWindowTest, RecipientsAndOffline)
{
    TfrmMail& w = frmMail();
    w.Horsemail(FStar, QString());
    // Open, it keeps the other windows (which could delete its horse) waiting.
    EXPECT_EQ(QApplication::activeModalWidget(), &w);
    // With the owner unticked there is no recipient, so the mailto goes to
    // MailPlaceholderAddress().
    w.cbHorseowner->setChecked(false);
    w.btnExecute->click();
    EXPECT_EQ(Mailto().path(), MailPlaceholderAddress());

    // Offline: told, nothing written, nothing sent.
    FDesktop.Opened.clear();
    SetServerOnline(false);
    w.Horsemail(FStarlight, QString());
    // The two report files checked below belong to these rows and must not be written while
    // offline.
    Tick(w.OvcCheckUtskrift, {4, 6});
    w.btnExecute->click();
    EXPECT_EQ(FNotifier.Messages, QStringList{T("EmailTxt") + QStringLiteral(" not available")});
    EXPECT_TRUE(FDesktop.Opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(PathHorseInfoFileName(*FStarlight, 3)));
    EXPECT_FALSE(QFileInfo::exists(PathHorseInfoFileName(*FStarlight, 5)));
}

TEST_F(MailWindowTest, AReportItsWriterFailedOnIsNotAttached)
{
    // The stable's report folder is a link to a small file system made read-only after
    // an older requirement page of today was put there.
    TFullFileSystem disk;
    // The test needs a small file system it can make read-only, so it is skipped where none can be
    // mounted.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString folder = TPreferences::UserReportsFolder() + QStringLiteral("Yard");
    ASSERT_TRUE(QDir().mkpath(TPreferences::UserReportsFolder()));
    // A symbolic link named after the stable stands in for its report folder, and the assert
    // confirms the report path lies inside it.
    ASSERT_TRUE(QFile::link(disk.Path(), folder));
    const QString older = PathHorseInfoFileName(*FStar, 3);
    ASSERT_TRUE(older.startsWith(folder + u'/'));
    // The older page is written before the disk turns read-only, so the writer cannot replace it:
    // the report is left out, the old bytes remain, and the mail still opens with no attachments.
    ASSERT_TRUE(SaveFileAtomically(older, "older"));
    ASSERT_TRUE(disk.MakeReadOnly());

    TfrmMail& w = frmMail();
    w.Horsemail(FStar, QString());
    Tick(w.OvcCheckUtskrift, {4});
    w.btnExecute->click();
    EXPECT_TRUE(w.AttachMentFileList().isEmpty());
    EXPECT_EQ(ReadFileBytes(older), QByteArray("older"));
    EXPECT_EQ(FDesktop.Opened.size(), 1);
}

TEST_F(MailWindowTest, PicturesAndTodaysRationsGoAlong)
{
    // The body weight page shows the graph by its full path.
    const QString graph = PathHorseInfoFileName(*FStar, 13);
    // An 8 x 8 blue PNG at report file 13 acts as the weight graph.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(graph, "PNG"));
    // Earlier pages of today: Star's requirements, Starlight's extended ration.
    ASSERT_TRUE(RequirementsAsHTMLFile(*FStar));
    ASSERT_TRUE(LagForplanExtendedAsHTMLFil(*FStarlight, false));

    TfrmMail& w = frmMail();
    w.Horsemail(FStar, QString());
    Tick(w.OvcCheckUtskrift, {1, 6});
    // Today's rations adds the pages written earlier today; only Star's requirements page (file 3)
    // joins, because the mail is about Star and Starlight's ration is not expected.
    w.cbIncludeTodaysRations->setChecked(true);
    w.btnExecute->click();
    const QString weight = PathHorseInfoFileName(*FStar, 5);
    QStringList expected{weight, graph, PathHorseInfoFileName(*FStar, 8), PathHorseInfoFileName(*FStar, 3)};
    // The attachment list comes out in path order, so the expected list is sorted before
    // comparing.
    expected.sort();
    EXPECT_EQ(w.AttachMentFileList(), expected);
    const QString page = ReadTextFileAutoDetect(weight);
    // The weight page must refer to the graph by its bare file name, not by its full path, so it
    // resolves next to the page once both are attached.
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"") + QFileInfo(graph).fileName().toHtmlEscaped() + u'"'))
        << page.toStdString();
    EXPECT_FALSE(page.contains(graph.toHtmlEscaped()));
}

TEST_F(MailWindowTest, CopiesGoToAPrivateFolderThatCloseRemoves)
{
    TfrmMail& w = frmMail();
    w.Horsemail(FStar, QString());
    // With nothing attached, the button only shows a notice and creates no temporary folder.
    w.btnAddAttachmentsToMail->click();
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("Attachments missing")});
    EXPECT_FALSE(w.HasMailTempFolder());

    const QString file = TPreferences::TempFolder() + QStringLiteral("notes.txt");
    ASSERT_TRUE(SaveFileAtomically(file, "notes"));
    w.Horsemail(FStar, file);
    FNotifier.Messages.clear();
    w.btnAddAttachmentsToMail->click();
    // Copying the one attachment raises exactly one notice.
    EXPECT_EQ(FNotifier.Messages.size(), 1);
    const QString folder = w.GetMailTempFolder();
    EXPECT_TRUE(folder.startsWith(QDir::tempPath() + QStringLiteral("/LynvaleMail-")));
    // Only owner and user permission bits may be set on the folder, so group and others get no
    // access.
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFileDevice::Permissions());
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/notes.txt")), QByteArray("notes"));
    // After the copy, the desktop opens the private folder itself.
    EXPECT_EQ(FDesktop.Opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // The list is a drag source of the files' addresses.
    w.pcMail->setCurrentWidget(w.tsEmailResources);
    ASSERT_EQ(w.lvAttachments->topLevelItemCount(), 1);
    // DragData returns a new QMimeData that the caller owns; its URL is the original file, not the
    // copy in the private folder.
    std::unique_ptr<QMimeData> drag(w.lvAttachments->DragData({w.lvAttachments->topLevelItem(0)}));
    EXPECT_EQ(drag->urls(), QList<QUrl>{QUrl::fromLocalFile(file)});

    // A double-click opens the file; a file gone since is told.
    w.lvAttachments->setCurrentItem(w.lvAttachments->topLevelItem(0));
    w.lvAttachmentsDblClick();
    EXPECT_EQ(FDesktop.Opened.last(), QUrl::fromLocalFile(file));
    ASSERT_TRUE(QFile::remove(file));
    FNotifier.Messages.clear();
    // Once the file is gone, a double-click only shows a notice naming its path.
    w.lvAttachmentsDblClick();
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("File not found:\r\n") + file});

    // Closing hides the window and deletes the private folder, yet frmMail() still returns the
    // same instance afterwards.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(&frmMail(), &w);
}

TEST_F(MailWindowTest, HeadersAreColoured)
{
    TfrmMail& w = frmMail();
    w.Stablemail(FStable.get(), PathHorseInfoFileName(*FStar, 3));
    const QImage shot = w.grab().toImage();
    // When LYNVALE_MAIL_SHOT is set, both tabs are saved as -1.png and -2.png for inspection, and
    // the horse tab is made current again.
    if (qEnvironmentVariableIsSet("LYNVALE_MAIL_SHOT")) {
        shot.save(qEnvironmentVariable("LYNVALE_MAIL_SHOT") + QStringLiteral("-1.png"));
        w.pcMail->setCurrentWidget(w.tsEmailResources);
        w.grab().toImage().save(qEnvironmentVariable("LYNVALE_MAIL_SHOT") + QStringLiteral("-2.png"));
        w.pcMail->setCurrentWidget(w.tsHorseMail);
    }
    // Pixel (2, 2) of each of the three headers must have the colour (143, 188, 143).
    for (QLabel* header : {w.paHorseAndStableMailHeader, w.paStableMailHeader, w.paHorseMailHeader})
        EXPECT_EQ(header->grab().toImage().pixelColor(2, 2), QColor(143, 188, 143));
}

} // namespace

TEST_F(MailWindowTest, AWindowMadeBeforeTheTranslationsShowsWordsOfTheLanguageInUse)
{
    // The window is made at start-up, before the translations are read.
    ResetMailWindow();
    // With an empty organizer the button shows its raw key, which proves the window was built
    // before any translation was read.
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    TfrmMail& mail = frmMail();
    ASSERT_EQ(mail.btnExecute->text(), QStringLiteral("ExecuteMailTxt"));

    // Loading the translations and choosing country 47 must make Stablemail refresh the words
    // already on the window.
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(47);
    mail.Stablemail(FStable.get(), QString());
    EXPECT_EQ(mail.btnExecute->text(), QStringLiteral("Lag e-post"));
    EXPECT_EQ(mail.btnCancelEmail->text(), QStringLiteral("Avbryt"));
    // Any word ending in Txt counts as an untranslated key; the title and the texts of buttons
    // (with their tooltips), labels, group boxes and tabs are searched, and the ones found are
    // listed on failure.
    static const QRegularExpression key(QStringLiteral("\\b[A-Za-z_]+Txt\\b"));
    QStringList keys;
    const auto check = [&](const QString& Where, const QString& Text) {
        if (key.match(Text).hasMatch())
            keys << Where + QStringLiteral(": ") + Text;
    };
    check(QStringLiteral("title"), mail.windowTitle());
    for (const QAbstractButton* b : mail.findChildren<QAbstractButton*>())
        check(b->objectName(), b->text() + u' ' + b->toolTip());
    for (const QLabel* l : mail.findChildren<QLabel*>())
        check(l->objectName(), l->text());
    for (const QGroupBox* g : mail.findChildren<QGroupBox*>())
        check(g->objectName(), g->title());
    for (const QTabWidget* t : mail.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            check(t->objectName(), t->tabText(i));
    EXPECT_TRUE(keys.isEmpty()) << keys.join(u'\n').toStdString();
}
