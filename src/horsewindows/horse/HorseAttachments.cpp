/*
 * Shows a small panel of buttons in the overview's shortcut area for a horse whose diary names
 * attached files, and acts on those buttons. FindWebHorseFiles must run for each horse before the
 * buttons are used. It resets the panel, fills the horse's WebHorseFileNames from the diary lines,
 * and shows the PDF and XML buttons only when files of that kind exist. The click handlers later
 * read that same list through the window's current horse. The picker and the PDF button open files
 * only through OpenAttachment, which passes to the desktop just the paths inside the user image
 * folder or the feed-analysis folder.
 */
#include "HorseAttachments.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmPickString.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "output/mail/uDesktopServices.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uWebHorseAttachments.h"

#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These are the only two folders an attachment may lie in. OpenAttachment refuses any path outside
// both of them.
QStringList AttachmentFolders() { return {TPreferences::UserDataImageFolder(), TPreferences::MyFeedAnalysesFolder()}; }

} // namespace

THorseAttachments::THorseAttachments(IHorseWindow& HorseWindow, QWidget* RapidButtons)
    : QObject(RapidButtons), Window(HorseWindow)
{
    paWebControls = NewNamed<QFrame>(RapidButtons, "paWebControls");
    auto* layout = new QVBoxLayout(paWebControls);
    layout->setContentsMargins(0, 6, 0, 0);
    NewButtons(paWebControls, {{&btnShowWebHorseFiles, "btnShowWebHorseFiles"}, {&btnShowPDFFiles, "btnShowPDFFiles"},
                               {&btnEnterFeedXML, "btnEnterFeedXML"}}, layout);
    // The panel joins RapidButtons only when that widget already has a layout. It starts hidden
    // until FindWebHorseFiles finds files.
    if (RapidButtons->layout())
        RapidButtons->layout()->addWidget(paWebControls);
    paWebControls->hide();
    connect(btnShowWebHorseFiles, &QPushButton::clicked, this, [this] { btnShowWebHorseFilesClick(); });
    connect(btnShowPDFFiles, &QPushButton::clicked, this, [this] { btnShowPDFFilesClick(); });
    connect(btnEnterFeedXML, &QPushButton::clicked, this, [this] { btnEnterFeedXMLClick(); });
}

void THorseAttachments::Retranslate()
{
    btnShowWebHorseFiles->setText(T("AttachmentsTxt"));
    btnShowPDFFiles->setText(T("ReportsTxt") + QStringLiteral(" (PDF)"));
    btnEnterFeedXML->setText(T("FeedTxt") + QStringLiteral(" (XML)"));
}

void THorseAttachments::FindWebHorseFiles(const QStringList& DiaryLines)
{
    // Everything is reset first. A horse without attachments, or no current horse at all, leaves
    // the attachments button disabled and the whole panel hidden.
    btnShowWebHorseFiles->setEnabled(false);
    btnShowPDFFiles->hide();
    btnEnterFeedXML->hide();
    paWebControls->hide();
    THorse* horse = Window.HO();
    if (!horse)
        return;
    // The list read on the next line is the one this call leaves on the horse. The click handlers
    // read the same list again later.
    UpdateWebHorseFileNames(*horse, DiaryLines);
    const QStringList& files = *horse->WebHorseFileNames;
    if (files.isEmpty())
        return;
    btnShowWebHorseFiles->setEnabled(true);
    // Each kind's button shows only when at least one file of that kind exists. For example, two
    // PDFs and no XML show the reports button and hide the feed button.
    btnShowPDFFiles->setVisible(!WebHorseFilesOfKind(files, QStringLiteral(".pdf")).isEmpty());
    btnEnterFeedXML->setVisible(!WebHorseFilesOfKind(files, QStringLiteral(".xml")).isEmpty());
    paWebControls->show();
}

bool THorseAttachments::OpenAttachment(const QString& Path)
{
    if (!IsFileInsideFolders(Path, AttachmentFolders()))
        return false;
    // The path is made absolute before it becomes a file URL, so a relative line still resolves
    // against the current directory.
    DesktopServices().OpenUrl(QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()));
    return true;
}

void THorseAttachments::btnShowWebHorseFilesClick()
{
    THorse* horse = Window.HO();
    // The message is built up front because both an empty picker list and a failed open report it.
    const QString notFound = T("InformationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"));
    const QStringList lines = horse && horse->WebHorseFileNames
                                  ? WebHorsePickerLines(*horse->WebHorseFileNames, TPreferences::UserDataImageFolder())
                                  : QStringList();
    if (lines.isEmpty()) {
        UserNotifier().ShowMessage(notFound);
        return;
    }
    // The shared picker is cleared and refilled on every use. SelectedString is emptied so that a
    // choice from an earlier use cannot come back here.
    TfrmPickFromStringList* picker = frmPickFromStringList();
    picker->SelectOneElementText = T("DblClickToSelectTxt") + u' ' + TranslateNoun(QStringLiteral("FileTxt"));
    picker->setWindowTitle(T("WebHorseTxt") + QStringLiteral(" - ") + TranslateTextLowerFirst(QStringLiteral("FilesTxt")));
    picker->lbSelectionStrings->clear();
    picker->lbSelectionStrings->addItems(lines);
    picker->SelectedString.clear();
    const bool chosen = picker->exec() == QDialog::Accepted;
    const QString line = picker->SelectedString;
    picker->close();
    if (!chosen)
        return;
    // A header or empty line, or anything outside the two folders, is no attachment.
    if (!OpenAttachment(line))
        UserNotifier().ShowMessage(notFound);
}

void THorseAttachments::btnShowPDFFilesClick()
{
    THorse* horse = Window.HO();
    if (!horse || !horse->WebHorseFileNames)
        return;
    const QStringList pdfs = WebHorseFilesOfKind(*horse->WebHorseFileNames, QStringLiteral(".pdf"));
    // With more than one report, the user is first told how many there are; all of them are then
    // opened in turn.
    if (pdfs.size() > 1)
        UserNotifier().ShowMessage(QString::number(pdfs.size()) + u' ' + T("ReportsTxt") + u' ' +
                                   TranslateTextLowerFirst(QStringLiteral("AvailableTxt")));
    // Every PDF is tried. Those that cannot be opened are collected and named together in one
    // message instead of one message per file.
    QStringList missing;
    for (const QString& pdf : pdfs)
        if (!OpenAttachment(pdf))
            missing << pdf;
    if (!missing.isEmpty())
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral(":\r\n") + missing.join(QStringLiteral("\r\n")));
}

void THorseAttachments::btnEnterFeedXMLClick()
{
    // The import tells the views of the new ration entries.
    if (THorse* horse = Window.HO(); horse && horse->WebHorseFileNames)
        ImportWebHorseFeedAnalyses(*horse);
}
