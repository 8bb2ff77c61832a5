// The export-stables window over a stand-in main window holding five stables: the two
// modes, the selection count and enabled states, the collection and per-stable files, the
// e-mail file and mail, and deleting after the question.
#include "common/ui/ModalAnswerer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "register/seams/IStableMail.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "common/TempDataRoot.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/ui/stables/uExportStables.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registers itself as the stable mail sender for its own lifetime and unregisters in the
// destructor, so it covers only the test body that declares it. Each send bumps Sent and keeps the
// last arguments. Attachments are read when SendEmail is called, so the test sees the file as it
// was handed over.
class TRecordingMail : public IStableMail {
public:
    TRecordingMail() { SetStableMail(this); }
    ~TRecordingMail() override { SetStableMail(nullptr); }
    void SendEmail(const QString& ATo, const QString& ACC, const QString& ABCC, const QString& ASubject,
                   const QString& ABody, const QStringList& AAttachments) override
    {
        ++Sent;
        To = ATo;
        // CC and BCC are joined, so one emptiness check proves neither was filled.
        Copies = ACC + ABCC;
        Subject = ASubject;
        Body = ABody;
        Attachments = AAttachments;
        for (const QString& file : AAttachments) {
            QFile f(file);
            // A file that cannot be opened adds an empty array, so AttachmentBytes keeps one entry
            // per attachment.
            AttachmentBytes << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        // The throw comes after everything is recorded, so a failed hand-over still counts in Sent
        // and keeps its arguments.
        if (!Failure.isEmpty())
            throw ELynvaleException(Failure);
    }
    int Sent = 0;
    QString To, Copies, Subject, Body, Failure;
    QStringList Attachments;
    QList<QByteArray> AttachmentBytes;
};

// Registers as the progress reporter for its lifetime and turns each call into one "Kind text"
// line. A test can then compare the whole sequence with one list. ClearControls and
// InitProgressBar leave no line, so they never show up in the expected lists.
class TRecordingProgress : public IProgressReporter {
public:
    TRecordingProgress() { SetProgressReporter(this); }
    ~TRecordingProgress() override { SetProgressReporter(nullptr); }
    void Init(const QString& Caption) override { Lines << QStringLiteral("Init ") + Caption; }
    void ClearControls() override {}
    void InitProgressBar() override {}
    void SetMax(int Max) override { Lines << QStringLiteral("Max %1").arg(Max); }
    void ReportTask(const QString& Task) override { Lines << QStringLiteral("Task ") + Task; }
    void ReportTaskProgress(const QString& Text) override { Lines << QStringLiteral("TaskProgress ") + Text; }
    void ReportLogg(const QString& Line) override { Lines << QStringLiteral("Log ") + Line; }
    void ReportProgress(int Position) override { Lines << QStringLiteral("Position %1").arg(Position); }
    void JobDone() override { Lines << QStringLiteral("JobDone"); }
    void HideProgress() override { Lines << QStringLiteral("Hide"); }
    QStringList Lines;
};

class ExportStablesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Translations, active country, decimal separator and offline mode are fixed here because
        // every caption and message below is compared word for word.
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
        GFormatSettings().DecimalSeparator = u'.';
        SetServerOnline(false);
        const char* names[] = {"North yard", "South yard", "Hilltop", "Meadow", "River"};
        for (int i = 0; i < 5; ++i) {
            auto* stable = new TStable(QString::fromLatin1(names[i]));
            // Stable i gets i % 3 + 1 horses: North yard 1, South yard 2, Hilltop 3, Meadow 1,
            // River 2. The mail test's "1 horses" and River's count of 2 follow from this.
            for (int h = 0; h <= i % 3; ++h)
                stable->AddHorse(std::make_unique<THorse>(QStringLiteral("Horse %1").arg(h + 1)));
            FMain.AddStableToRunningLynvale(stable);
        }
        // Setup calls are cleared, so counts such as GetStableNames == 1 cover only what the
        // dialog itself asks for.
        FMain.Calls.clear();
        FDialog = new TfrmExportStables;
        // Set to zero so the export tests do not wait on it.
        FDialog->ProgressDonePauseMs = 0;
    }
    // FDialog is a QPointer. If the window has already freed itself, as in the cancel test, data()
    // is null and the delete does nothing.
    void TearDown() override { delete FDialog.data(); }

    void Show(TfrmExportStablesMode Mode)
    {
        // The mode is set before showing, so the first exposed frame already has the right panels.
        FDialog->SetFormMode(Mode);
        FDialog->show();
        // This ASSERT only leaves Show, not the calling test. The test then goes on with a window
        // that may not be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FDialog.data()));
    }
    // Checks the entries named, by clicking their check boxes.
    void Check(const QStringList& Names)
    {
        for (const QString& name : Names) {
            // Each name must match exactly one entry. The check state is set on the item directly,
            // and the selection count is expected to follow it.
            const QList<QListWidgetItem*> found = FDialog->clStables->findItems(name, Qt::MatchExactly);
            // A failed match ends only this helper, so any names after it stay unchecked.
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            found.first()->setCheckState(Qt::Checked);
        }
    }
    static QString Shots()
    {
        const QString folder = qEnvironmentVariable("LYNVALE_SHOT_DIR");
        // Screenshots are optional. An unset LYNVALE_SHOT_DIR, or one that cannot be created,
        // gives an empty string, and the tests skip saving.
        return !folder.isEmpty() && QDir().mkpath(folder) ? folder : QString();
    }
    // filter matches substrings, so every recorded call whose text contains DeleteStableByNode is
    // kept, with its stable name.
    QStringList DeleteCalls() const { return FMain.Calls.filter(QStringLiteral("DeleteStableByNode")); }

    TTempDataRoot FDataRoot;
    TRecordingMainWindowServices FMain;
    QPointer<TfrmExportStables> FDialog;
};

TEST_F(ExportStablesDialogTest, EachModeShowsOnlyItsPanelAndCaption)
{
    Show(esModeDelete);
    EXPECT_FALSE(FDialog->paExport->isVisible());
    EXPECT_TRUE(FDialog->paDelete->isVisible());
    EXPECT_TRUE(FDialog->paSelections->isVisible());
    EXPECT_EQ(FDialog->windowTitle(), QStringLiteral("Delete stables"));
    EXPECT_EQ(FDialog->btnDeleteSelected->text(), QStringLiteral("Delete selected"));
    if (const QString shots = Shots(); !shots.isEmpty())
        FDialog->grab().save(QDir(shots).filePath(QStringLiteral("delete-stables.png")));

    // The mode is switched on the window while it is still shown, so both directions of the panel
    // toggle are checked without hiding it.
    FDialog->SetFormMode(esModeExport);
    EXPECT_TRUE(FDialog->paExport->isVisible());
    EXPECT_FALSE(FDialog->paDelete->isVisible());
    EXPECT_EQ(FDialog->windowTitle(), QStringLiteral("Export stables"));
    EXPECT_EQ(FDialog->btnSaveExportFile->text(), QStringLiteral("Save export file"));
    EXPECT_EQ(FDialog->btnEmail->text(), QStringLiteral("E-mail stables"));
    EXPECT_EQ(FDialog->cbSaveAsIndividualFiles->text(), QStringLiteral("Save as individual files"));
}

TEST_F(ExportStablesDialogTest, TheCountAndTheButtonsFollowTheChecks)
{
    Show(esModeExport);
    EXPECT_EQ(FMain.Count(QStringLiteral("GetStableNames")), 1);
    ASSERT_EQ(FDialog->clStables->count(), 5);
    EXPECT_EQ(FDialog->clStables->item(0)->text(), QStringLiteral("North yard"));
    // Order: save, e-mail, delete, clear, select all. With nothing checked only Select all is
    // enabled; with all 5 checked only Select all is disabled.
    const auto buttons = [&] {
        return QList<bool>{FDialog->btnSaveExportFile->isEnabled(), FDialog->btnEmail->isEnabled(),
                           FDialog->btnDeleteSelected->isEnabled(), FDialog->btnClearSelections->isEnabled(),
                           FDialog->btnSelectAll->isEnabled()};
    };
    EXPECT_EQ(FDialog->lblSelectedCount->text(), QStringLiteral("0/5 stables selected"));
    EXPECT_EQ(buttons(), (QList<bool>{false, false, false, false, true}));

    Check({QStringLiteral("North yard"), QStringLiteral("Hilltop"), QStringLiteral("River")});
    EXPECT_EQ(FDialog->lblSelectedCount->text(), QStringLiteral("3/5 stables selected"));
    EXPECT_EQ(buttons(), (QList<bool>{true, true, true, true, true}));

    FDialog->btnSelectAll->click();
    EXPECT_EQ(FDialog->lblSelectedCount->text(), QStringLiteral("5/5 stables selected"));
    EXPECT_EQ(buttons(), (QList<bool>{true, true, true, true, false}));

    FDialog->btnClearSelections->click();
    EXPECT_EQ(FDialog->lblSelectedCount->text(), QStringLiteral("0/5 stables selected"));
    EXPECT_TRUE(FDialog->CheckedStableNames().isEmpty());
    EXPECT_EQ(buttons(), (QList<bool>{false, false, false, false, true}));

    // Two columns side by side.
    Check({QStringLiteral("North yard"), QStringLiteral("Hilltop"), QStringLiteral("River")});
    // visualItemRect is meaningful only after the layout pass has run.
    QCoreApplication::processEvents(); // the list lays its entries out from the event loop
    const QRect first = FDialog->clStables->visualItemRect(FDialog->clStables->item(0));
    const QRect second = FDialog->clStables->visualItemRect(FDialog->clStables->item(1));
    const QRect third = FDialog->clStables->visualItemRect(FDialog->clStables->item(2));
    // Entries flow left to right in two columns. Entries 0 and 1 share a row, and entry 2 starts
    // the next row under entry 0.
    EXPECT_EQ(first.top(), second.top());
    EXPECT_GT(second.left(), first.left());
    EXPECT_EQ(third.left(), first.left());
    EXPECT_GT(third.top(), first.top());
    if (const QString shots = Shots(); !shots.isEmpty())
        FDialog->grab().save(QDir(shots).filePath(QStringLiteral("export-stables.png")));

    // An empty tree.
    FMain.Tree.clear();
    // With the window already shown, the list is refilled and the controls refreshed by calling
    // them directly. An empty list switches the label to the "0 Stables" form and disables Select
    // all.
    FDialog->FillStableList();
    FDialog->UpdateSelectionControls();
    EXPECT_EQ(FDialog->lblSelectedCount->text(), QStringLiteral("0 Stables"));
    EXPECT_FALSE(FDialog->btnSelectAll->isEnabled());
}

TEST_F(ExportStablesDialogTest, SavingTwoWritesOneCollectionFileAndNamesItsPath)
{
    TRecordingNotifier notifier;
    Show(esModeExport);
    Check({QStringLiteral("South yard"), QStringLiteral("River")});
    FDialog->btnSaveExportFile->click();

    // The collection file name carries the count, so 2 checked stables give
    // "StableCollection[2-Stables].xml". The folder is joined by plain concatenation.
    const QString file = TPreferences::ExportImportFolder() + QStringLiteral("StableCollection[2-Stables].xml");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(TStableCollection::IsXMLExportFile(file));
    ASSERT_EQ(notifier.Messages.size(), 1);
    // The message has two CRLFs, then the path with native separators.
    EXPECT_EQ(notifier.Messages.first(), QStringLiteral("2 Stables saved as a collection of stables\r\n\r\n") +
                                             QDir::toNativeSeparators(file));
    TStableCollection read;
    ASSERT_TRUE(read.LoadFromExportFile(file));
    ASSERT_EQ(read.TotalCount(), 2);
    EXPECT_EQ(read.Stables().at(0)->Name(), QStringLiteral("South yard"));
    EXPECT_EQ(read.Stables().at(1)->Name(), QStringLiteral("River"));
    // River is stable 4, and 4 % 3 + 1 gives 2 horses.
    EXPECT_EQ(read.Stables().at(1)->ActiveHorseCount(), 2);
    EXPECT_TRUE(DeleteCalls().isEmpty());

    // One file per stable, without a message.
    FDialog->cbSaveAsIndividualFiles->setChecked(true);
    // Saving as individual files writes one "<name>_StableExportImport.xml" per checked stable and
    // adds no message, so the count stays at 1.
    FDialog->btnSaveExportFile->click();
    EXPECT_EQ(notifier.Messages.size(), 1);
    for (const char* name : {"South yard", "River"})
        EXPECT_TRUE(TStable::IsXMLExportFile(TPreferences::ExportImportFolder() + QString::fromLatin1(name) +
                                             QStringLiteral("_StableExportImport.xml")))
            << name;
    // Showing the window again unchecks the individual files.
    FDialog->hide();
    // Hiding and showing again is expected to uncheck the individual-files box.
    FDialog->show();
    EXPECT_FALSE(FDialog->cbSaveAsIndividualFiles->isChecked());
}

TEST_F(ExportStablesDialogTest, MailCarriesTheFileAndTheNames)
{
    TRecordingNotifier notifier;
    TRecordingMail mail;
    TRecordingProgress progress;
    Show(esModeExport);
    Check({QStringLiteral("North yard"), QStringLiteral("Meadow")});
    FDialog->btnEmail->click();

    // The mail attachment gets its own name, "StableCollection_2 Stables.xml", different from the
    // saved collection's.
    const QString file = TPreferences::ExportImportFolder() + QStringLiteral("StableCollection_2 Stables.xml");
    ASSERT_EQ(mail.Sent, 1);
    EXPECT_EQ(mail.To, QStringLiteral("recipient@example.invalid;"));
    EXPECT_TRUE(mail.Copies.isEmpty());
    EXPECT_EQ(mail.Subject, QStringLiteral("StableCollection"));
    EXPECT_EQ(mail.Body, QStringLiteral("File for import in recipient's Lynvale program containing stables:\r\n"
                                        "North yard\r\nMeadow"));
    EXPECT_EQ(mail.Attachments, QStringList{file});
    ASSERT_EQ(mail.AttachmentBytes.size(), 1);
    const QByteArray bytes = mail.AttachmentBytes.first();
    // The file's exact head is pinned: declaration, CRLF line endings and two-space indentation.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<StableExportCollection>\r\n"
                                 "  <Stable>\r\n"));
    QDomDocument document;
    ASSERT_TRUE(LoadXmlDocumentFromText(QString::fromUtf8(bytes), document));
    // The collection root carries no FileVersion element.
    EXPECT_TRUE(document.documentElement().firstChildElement(QStringLiteral("FileVersion")).isNull());
    TStableCollection read;
    ASSERT_TRUE(read.LoadFromExportFile(file));
    EXPECT_EQ(read.TotalCount(), 2);
    EXPECT_TRUE(notifier.Messages.isEmpty());

    // Max is 1 although two stables are exported, while Position counts 1 and 2. Each stable logs
    // "name", four spaces, then its horse count: North yard and Meadow have 1 each.
    EXPECT_EQ(progress.Lines, (QStringList{QStringLiteral("Init Export a collection of stables"), QStringLiteral("Max 1"),
                                           QStringLiteral("Position 1"), QStringLiteral("TaskProgress 1/2 - North yard"),
                                           QStringLiteral("Log North yard    1 horses"), QStringLiteral("Position 2"),
                                           QStringLiteral("TaskProgress 2/2 - Meadow"),
                                           QStringLiteral("Log Meadow    1 horses"), QStringLiteral("JobDone")}));

    // A mail that cannot be handed over is shown.
    mail.Failure = QStringLiteral("no mail program");
    // The throw from SendEmail is expected to become one message, "Error", CRLF, then the failure
    // text, with no other messages.
    FDialog->btnEmail->click();
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("Error\r\nno mail program")});
}

TEST_F(ExportStablesDialogTest, DeletingAsksFirstAndDeletesEachCheckedStableByNode)
{
    Show(esModeDelete);
    Check({QStringLiteral("South yard"), QStringLiteral("Meadow")});
    {
        // The answerer is created before the click, so it is in place when the question opens.
        // Seen records the box it met.
        TModalAnswerer answer(QStringLiteral("No"));
        FDialog->btnDeleteSelected->click();
        ASSERT_TRUE(answer.Seen.Shown);
        EXPECT_TRUE(answer.Seen.ButtonFound);
        EXPECT_EQ(answer.Seen.WindowTitle, QStringLiteral("Stables"));
        EXPECT_EQ(answer.Seen.Text, QStringLiteral("Delete 2 stables?"));
        EXPECT_EQ(answer.Seen.InformativeText,
                  QStringLiteral("All horses of these stables will be deleted!\r\nDo you want to delete them?"));
    }
    // Answering No changes nothing: no delete calls, all 5 stables remain, and the checks are
    // kept.
    EXPECT_TRUE(DeleteCalls().isEmpty());
    EXPECT_EQ(GStableCollection().TotalCount(), 5);
    EXPECT_EQ(FDialog->CheckedStableNames(), (QStringList{QStringLiteral("South yard"), QStringLiteral("Meadow")}));

    {
        TModalAnswerer answer(QStringLiteral("Yes"));
        FDialog->btnDeleteSelected->click();
        EXPECT_TRUE(answer.Seen.ButtonFound);
    }
    // Yes deletes each checked stable by node, in list order. The collection drops from 5 to 3,
    // the list is refilled with 3 entries and no checks remain.
    EXPECT_EQ(DeleteCalls(), (QStringList{QStringLiteral("DeleteStableByNode South yard"),
                                          QStringLiteral("DeleteStableByNode Meadow")}));
    EXPECT_EQ(GStableCollection().TotalCount(), 3);
    ASSERT_EQ(FDialog->clStables->count(), 3);
    EXPECT_TRUE(FDialog->CheckedStableNames().isEmpty());
    EXPECT_EQ(FDialog->lblSelectedCount->text(), QStringLiteral("0/3 stables selected"));
}

TEST_F(ExportStablesDialogTest, CancelClosesAndFreesTheWindow)
{
    Show(esModeDelete);
    // The spy must exist before the click to catch FormClosed.
    QSignalSpy closed(FDialog.data(), &TfrmExportStables::FormClosed);
    FDialog->btnClose->click();
    EXPECT_EQ(closed.count(), 1);
    // The window is expected to free itself through a deferred delete. Running those events is
    // what makes the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FDialog.isNull());
}

} // namespace
