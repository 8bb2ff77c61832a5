/*
 * Builds the feed list window's export page and handles its two buttons. One button writes the
 * current list's export file through ExportFeedList and shows the label it returns; the other
 * opens that list's export folder in the file manager. The page keeps a pointer to its owning form
 * and asks it for the current list on every click, so neither button does anything while the form
 * has no list. All texts come from Oversett, which the constructor calls last, and BuildExportPage
 * places the page inside the form's export/import tab.
 */
#include "frmFeedListExport.h"

#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/uFeedListExport.h"
#include "output/mail/uDesktopServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
} // namespace

// The form pointer is only stored, not owned; every widget is parented to this page, so Qt deletes
// them together with it.
TFeedListExportPage::TFeedListExportPage(TfrmFeedListInfo* Form, QWidget* Parent) : QWidget(Parent), FForm(Form)
{
    setObjectName(QStringLiteral("FeedListExportPage"));
    auto* layout = new QVBoxLayout(this);
    paFeedListExportHeader = new QLabel(this);
    paFeedListExportHeader->setObjectName(QStringLiteral("paFeedListExportHeader"));
    paFeedListExportHeader->setAlignment(Qt::AlignCenter);
    paFeedListExportHeader->setStyleSheet(
        QStringLiteral("QLabel { background-color: #2E5E3E; color: white; font-weight: bold; padding: 3px; }"));
    meFeedListExportHelp = new QPlainTextEdit(this);
    meFeedListExportHelp->setObjectName(QStringLiteral("meFeedListExportHelp"));
    meFeedListExportHelp->setReadOnly(true);
    // The height cap makes long help text scroll inside the box instead of pushing the buttons
    // down the page.
    meFeedListExportHelp->setMaximumHeight(180);
    btnExportFeedList = new QPushButton(this);
    btnExportFeedList->setObjectName(QStringLiteral("btnExportFeedList"));
    lblExportFeedListFilename = new QLabel(this);
    lblExportFeedListFilename->setObjectName(QStringLiteral("lblExportFeedListFilename"));
    // Selectable so the user can copy whatever label btnExportFeedListClick writes here after an
    // export.
    lblExportFeedListFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnFindExportFile = new QPushButton(this);
    btnFindExportFile->setObjectName(QStringLiteral("btnFindExportFile"));
    layout->addWidget(paFeedListExportHeader);
    layout->addWidget(meFeedListExportHelp);
    auto* row = new QHBoxLayout;
    row->addWidget(btnExportFeedList);
    row->addWidget(btnFindExportFile);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(lblExportFeedListFilename);
    layout->addStretch();
    // With this page as the connection context, the connections are dropped when the page is
    // destroyed.
    connect(btnExportFeedList, &QPushButton::clicked, this, [this] { btnExportFeedListClick(); });
    connect(btnFindExportFile, &QPushButton::clicked, this, [this] { btnFindExportFileClick(); });
    // Oversett must run after all widgets exist because it writes into each of them.
    Oversett();
}

// Sets every visible text from translation keys and can be called again to re-translate; the help
// box joins three help paragraphs separated by blank lines.
void TFeedListExportPage::Oversett()
{
    paFeedListExportHeader->setText(T("ExportFeedListTxt"));
    meFeedListExportHelp->setPlainText(T("FeedlistExportHelp1Txt") + QStringLiteral("\n\n") +
                                       T("FeedlistExportHelp2Txt") + QStringLiteral("\n\n") +
                                       T("FeedlistExportHelp3Txt"));
    meFeedListExportHelp->setAccessibleName(T("ExportFeedListTxt"));
    btnExportFeedList->setText(T("CreateFileTxt"));
    btnFindExportFile->setText(T("ShowFileTxt"));
    // This resets the label to its generic caption, replacing any result label shown by an earlier
    // export.
    lblExportFeedListFilename->setText(T("FileNameTxt"));
}

void TFeedListExportPage::btnExportFeedListClick()
{
    // Without a current list the click is silently ignored.
    const TFeedList* list = FForm->List();
    if (!list)
        return;
    const TFeedListExport result = ExportFeedList(*list);
    // The returned label is shown whether or not the file was written; on failure the error text
    // is additionally shown as a message.
    lblExportFeedListFilename->setText(result.Label);
    if (!result.Written)
        UserNotifier().ShowMessage(result.Error);
}

void TFeedListExportPage::btnFindExportFileClick()
{
    // The folder is derived from the list, so with no current list nothing is opened.
    if (const TFeedList* list = FForm->List())
        OpenFolderInFileManager(FeedListExportFolder(*list));
}

void TfrmFeedListInfo::BuildExportPage()
{
    // The export/import tab must already have a layout, because the page is added to it directly.
    QWidget* page = Pages[IFeedListWindows::pgExportImport];
    ExportPage = new TFeedListExportPage(this, page);
    page->layout()->addWidget(ExportPage);
}
