/*
 * Gives a horse window a small panel of three buttons for the files named in the horse's diary: a
 * picker over all of them, opening every PDF report, and importing the XML feed analyses.
 * FindWebHorseFiles matches the diary lines against the user image folder and the feed-analysis
 * folder. It stores the result in the horse's WebHorseFileNames and shows or hides the panel and
 * buttons from what it found. The click handlers read that stored list back, and each returns
 * quietly when the window has no horse or the list was never made. Opening goes through
 * OpenAttachment, which refuses paths outside the two folders.
 */
#include "frmHorseWebHorse.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmPickString.h"
#include "horsewindows/horse/frmHorse.h"
#include "output/mail/uDesktopServices.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uWebHorseAttachments.h"

#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {


// The two folders an attachment may lie in; OpenAttachment checks every path against this list, so
// it has to name the same folders FindWebHorseFiles searches.
QStringList AttachmentFolders() { return {TPreferences::UserDataImageFolder(), TPreferences::MyFeedAnalysesFolder()}; }

} // namespace

// The object is parented to Window and the panel to RapidButtons, so each is deleted with its
// parent.
THorseAttachments::THorseAttachments(TfrmHorse& Window, QWidget* RapidButtons) : QObject(&Window), FWindow(Window)
{
    setObjectName(QStringLiteral("Attachments"));
    paWebControls = new QFrame(RapidButtons);
    paWebControls->setObjectName(QStringLiteral("paWebControls"));
    auto* layout = new QVBoxLayout(paWebControls);
    layout->setContentsMargins(0, 6, 0, 0);
    // Makes a button inside the panel with its object name set from Name and stacks it in the
    // panel's vertical layout.
    auto button = [this, layout](const char* Name) {
        auto* b = new QPushButton(paWebControls);
        b->setObjectName(QString::fromLatin1(Name));
        layout->addWidget(b);
        return b;
    };
    btnShowWebHorseFiles = button("btnShowWebHorseFiles");
    btnShowPDFFiles = button("btnShowPDFFiles");
    btnEnterFeedXML = button("btnEnterFeedXML");
    // The panel joins RapidButtons' layout only when it has one; otherwise it stays a plain child
    // of RapidButtons.
    if (RapidButtons->layout())
        RapidButtons->layout()->addWidget(paWebControls);
    // Stays hidden until FindWebHorseFiles finds at least one file.
    paWebControls->hide();
    connect(btnShowWebHorseFiles, &QPushButton::clicked, this, [this] { btnShowWebHorseFilesClick(); });
    connect(btnShowPDFFiles, &QPushButton::clicked, this, [this] { btnShowPDFFilesClick(); });
    connect(btnEnterFeedXML, &QPushButton::clicked, this, [this] { btnEnterFeedXMLClick(); });
}

void THorseAttachments::Oversett()
{
    btnShowWebHorseFiles->setText(QStringLiteral("Attachments"));
    // Only the base words come from the translation table, at each call, so Oversett has to run
    // again after a language change.
    btnShowPDFFiles->setText(T("ReportsTxt") + QStringLiteral(" (PDF)"));
    btnEnterFeedXML->setText(T("FeedTxt") + QStringLiteral(" (XML)"));
}

void THorseAttachments::FindWebHorseFiles()
{
    // Starts from the empty state: picker disabled, the two kind buttons and the whole panel
    // hidden, so no horse or no files leaves nothing clickable.
    btnShowWebHorseFiles->setEnabled(false);
    btnShowPDFFiles->hide();
    btnEnterFeedXML->hide();
    paWebControls->hide();
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    // The list is made on first use and replaced as a whole on each call, so it never keeps names
    // from an earlier diary.
    if (!horse->WebHorseFileNames)
        horse->WebHorseFileNames = std::make_unique<QStringList>();
    *horse->WebHorseFileNames = ::FindWebHorseFiles(FWindow.DiaryLines(), TPreferences::UserDataImageFolder(),
                                                    TPreferences::MyFeedAnalysesFolder());
    const QStringList& files = *horse->WebHorseFileNames;
    if (files.isEmpty())
        return;
    btnShowWebHorseFiles->setEnabled(true);
    // Each kind button shows only when WebHorseFilesOfKind returns something for its suffix; for
    // example, a PDF and an image show the PDF button but not the XML one.
    btnShowPDFFiles->setVisible(!WebHorseFilesOfKind(files, QStringLiteral(".pdf")).isEmpty());
    btnEnterFeedXML->setVisible(!WebHorseFilesOfKind(files, QStringLiteral(".xml")).isEmpty());
    paWebControls->show();
}

bool THorseAttachments::OpenAttachment(const QString& Path)
{
    // Gives false without opening anything when Path lies in neither folder; callers treat false
    // as not found.
    if (!IsFileInsideFolders(Path, AttachmentFolders()))
        return false;
    // The path is made absolute before it becomes a file URL, so a relative entry still opens.
    DesktopServices().OpenUrl(QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()));
    return true;
}

void THorseAttachments::btnShowWebHorseFilesClick()
{
    THorse* horse = FWindow.HO();
    // Built up front because an empty list and a failed open show the same message.
    const QString notFound = T("InformationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"));
    // With no horse or no list yet, lines stays empty and only the message shows.
    const QStringList lines = horse && horse->WebHorseFileNames
                                  ? WebHorsePickerLines(*horse->WebHorseFileNames, TPreferences::UserDataImageFolder())
                                  : QStringList();
    if (lines.isEmpty()) {
        UserNotifier().ShowMessage(notFound);
        return;
    }
    // The picker's list and SelectedString are cleared before filling, so nothing from a former
    // use of the dialog carries over.
    TfrmPickFromStringList* picker = frmPickFromStringList();
    picker->SelectOneElementText = T("DblClickToSelectTxt") + u' ' + TranslateNoun(QStringLiteral("FileTxt"));
    picker->setWindowTitle(QStringLiteral("Webhorse - ") + TranslateTextLowerFirst(QStringLiteral("FilesTxt")));
    picker->lbSelectionStrings->clear();
    picker->lbSelectionStrings->addItems(lines);
    picker->SelectedString.clear();
    // SelectedString is read after exec returns and before the dialog is closed.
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
    THorse* horse = FWindow.HO();
    if (!horse || !horse->WebHorseFileNames)
        return;
    const QStringList pdfs = WebHorseFilesOfKind(*horse->WebHorseFileNames, QStringLiteral(".pdf"));
    // With more than one report the user is first told the count, for example 3 followed by the
    // reports word, and then all of them are opened.
    if (pdfs.size() > 1)
        UserNotifier().ShowMessage(QString::number(pdfs.size()) + u' ' + T("ReportsTxt") + u' ' +
                                   TranslateTextLowerFirst(QStringLiteral("AvailableTxt")));
    // Files that fail to open are gathered and named together in one message after the loop,
    // rather than one message per file.
    QStringList missing;
    for (const QString& pdf : pdfs)
        if (!OpenAttachment(pdf))
            missing << pdf;
    if (!missing.isEmpty())
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral(":\r\n") + missing.join(QStringLiteral("\r\n")));
}

void THorseAttachments::btnEnterFeedXMLClick()
{
    THorse* horse = FWindow.HO();
    if (!horse || !horse->WebHorseFileNames)
        return;
    // Runs only once FindWebHorseFiles has made the list for this horse.
    ImportWebHorseFeedAnalyses(*horse);
    // The overview's short ration shows the new entries.
    if (FWindow.pcForm->currentWidget() && FWindow.pcForm->currentWidget()->objectName() == QLatin1String("tsHorseOverview"))
        FWindow.pcFormChange();
}
