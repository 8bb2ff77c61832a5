#include "feedwindows/feedlist/FeedListExportPage.h"

#include "feedwindows/common/FeedWidgets.h"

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

TFeedListExportPage::TFeedListExportPage(IFeedListPageHost& Host, QWidget* Parent) : TFeedListPageWidget(Host, "tsExportImport", Parent)
{
    auto* layout = new QVBoxLayout(this);
    AddReadyButton(layout, "imgReadyExportImport");
    paFeedListExportHeader = NewHeader(this, "paFeedListExportHeader", KGreenHeader);
    meFeedListExportHelp = NewNamed<QPlainTextEdit>(this, "meFeedListExportHelp");
    meFeedListExportHelp->setReadOnly(true);
    meFeedListExportHelp->setMaximumHeight(180);
    btnExportFeedList = NewNamed<QPushButton>(this, "btnExportFeedList");
    lblExportFeedListFilename = NewNamed<QLabel>(this, "lblExportFeedListFilename");
    lblExportFeedListFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnFindExportFile = NewNamed<QPushButton>(this, "btnFindExportFile");
    layout->addWidget(paFeedListExportHeader);
    layout->addWidget(meFeedListExportHelp);
    auto* row = new QHBoxLayout;
    row->addWidget(btnExportFeedList);
    row->addWidget(btnFindExportFile);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(lblExportFeedListFilename);
    layout->addStretch();
    connect(btnExportFeedList, &QPushButton::clicked, this, [this] { btnExportFeedListClick(); });
    connect(btnFindExportFile, &QPushButton::clicked, this, [this] { btnFindExportFileClick(); });
    Oversett();
}

void TFeedListExportPage::Oversett()
{
    paFeedListExportHeader->setText(T("ExportFeedListTxt"));
    meFeedListExportHelp->setPlainText(T("FeedlistExportHelp1Txt") + QStringLiteral("\n\n") +
                                       T("FeedlistExportHelp2Txt") + QStringLiteral("\n\n") +
                                       T("FeedlistExportHelp3Txt"));
    meFeedListExportHelp->setAccessibleName(T("ExportFeedListTxt"));
    btnExportFeedList->setText(T("CreateFileTxt"));
    btnFindExportFile->setText(T("ShowFileTxt"));
    lblExportFeedListFilename->setText(T("FileNameTxt"));
}

void TFeedListExportPage::btnExportFeedListClick()
{
    const TFeedList* list = FHost.List();
    if (!list)
        return;
    const TFeedListExport result = ExportFeedList(*list);
    lblExportFeedListFilename->setText(result.Label);
    if (!result.Written)
        UserNotifier().ShowMessage(result.Error);
}

void TFeedListExportPage::btnFindExportFileClick()
{
    if (const TFeedList* list = FHost.List())
        OpenFolderInFileManager(FeedListExportFolder(*list));
}
