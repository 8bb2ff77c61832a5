#include "frmVarnholdBackupData.h"
#include "foundation/ui/WaitCursor.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WindowCloseKeys.h"
#include "shell/backup/uVarnholdBackupData.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {


} // namespace

TfrmVarnholdBackupData::TfrmVarnholdBackupData(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVarnholdBackupData"));
    resize(620, 520);

    lblLog = new QLabel(this);
    lblLog->setObjectName(QStringLiteral("lblLog"));
    meLogg = new QPlainTextEdit(this);
    meLogg->setObjectName(QStringLiteral("meLogg"));
    meLogg->setReadOnly(true);
    meLogg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    paControls = new QWidget(this);
    paControls->setObjectName(QStringLiteral("paControls"));
    btnPostBackupXML = new QPushButton(paControls);
    btnPostBackupXML->setObjectName(QStringLiteral("btnPostBackupXML"));
    btnGetUserBackupList = new QPushButton(paControls);
    btnGetUserBackupList->setObjectName(QStringLiteral("btnGetUserBackupList"));
    auto* controls = new QVBoxLayout(paControls);
    controls->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {btnPostBackupXML, btnGetUserBackupList})
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controls->addWidget(btnPostBackupXML);
    controls->addWidget(btnGetUserBackupList);
    controls->addStretch();
    paControls->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    paActivateBackup = new QWidget(this);
    paActivateBackup->setObjectName(QStringLiteral("paActivateBackup"));
    lblSelectedBackup = new QLabel(paActivateBackup);
    lblSelectedBackup->setObjectName(QStringLiteral("lblSelectedBackup"));
    QFont bold = lblSelectedBackup->font();
    bold.setBold(true);
    lblSelectedBackup->setFont(bold);
    lblInstallBackup = new QLabel(paActivateBackup);
    lblInstallBackup->setObjectName(QStringLiteral("lblInstallBackup"));
    btnInstallBackup = new QPushButton(paActivateBackup);
    btnInstallBackup->setObjectName(QStringLiteral("btnInstallBackup"));
    lblCancel = new QLabel(paActivateBackup);
    lblCancel->setObjectName(QStringLiteral("lblCancel"));
    btnCancelInstall = new QPushButton(paActivateBackup);
    btnCancelInstall->setObjectName(QStringLiteral("btnCancelInstall"));
    auto* activate = new QGridLayout(paActivateBackup);
    activate->setContentsMargins(0, 0, 0, 0);
    activate->addWidget(lblSelectedBackup, 0, 0, 1, 2);
    activate->addWidget(lblInstallBackup, 1, 0);
    activate->addWidget(btnInstallBackup, 1, 1);
    activate->addWidget(lblCancel, 2, 0);
    activate->addWidget(btnCancelInstall, 2, 1);
    activate->setColumnStretch(0, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(paControls);
    middle->addWidget(paActivateBackup, 1);
    middle->addStretch();

    paGetBackupfile = new QWidget(this);
    paGetBackupfile->setObjectName(QStringLiteral("paGetBackupfile"));
    lvSelectBackup = new QTreeWidget(paGetBackupfile);
    lvSelectBackup->setObjectName(QStringLiteral("lvSelectBackup"));
    lvSelectBackup->setColumnCount(3);
    lvSelectBackup->setRootIsDecorated(false);
    lvSelectBackup->setUniformRowHeights(true);
    lvSelectBackup->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSelectBackup->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSelectBackup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSelectBackup->setColumnWidth(colID, 80);
    lvSelectBackup->setColumnWidth(colDate, 100);
    lvSelectBackup->setColumnWidth(colSize, 150);
    lvSelectBackup->header()->setStretchLastSection(false);
    lvSelectBackup->header()->setDefaultAlignment(Qt::AlignCenter);
    auto* listLayout = new QVBoxLayout(paGetBackupfile);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(lvSelectBackup);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLog);
    layout->addWidget(meLogg, 2);
    layout->addLayout(middle);
    layout->addWidget(paGetBackupfile, 3);

    connect(btnPostBackupXML, &QPushButton::clicked, this, [this] { btnPostBackupXMLClick(); });
    connect(btnGetUserBackupList, &QPushButton::clicked, this, [this] { btnGetUserBackupListClick(); });
    connect(btnInstallBackup, &QPushButton::clicked, this, [this] { btnInstallBackupClick(); });
    connect(btnCancelInstall, &QPushButton::clicked, this, [this] { btnCancelInstallClick(); });
    connect(lvSelectBackup, &QTreeWidget::itemSelectionChanged, this, [this] { lvSelectBackupSelectItem(); });
    // Only a double-click on a row downloads; one below the last row reaches no item.
    connect(lvSelectBackup, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
        lvSelectBackup->setCurrentItem(Item);
        lvSelectBackupDblClick();
    });

    new TWindowCloseKeys(*this);

    Oversett();
    paActivateBackup->hide();
    paGetBackupfile->hide();
}

void TfrmVarnholdBackupData::Oversett()
{
    setWindowTitle(T("BackupOnServerTxt") + QStringLiteral(": ") + T("StablesTxt") + QStringLiteral(" + ")
                   + TLower("HorsesTxt") + QStringLiteral(" + ") + TLower("FeedListsTxt"));
    btnPostBackupXML->setText(T("BackupTxt") + QStringLiteral(" ") + TLower("ToTxt") + QStringLiteral(" ")
                              + LowerFirst(T("ServerTxt")));
    btnGetUserBackupList->setText(T("AvailableBackupFilesTxt"));
    lblLog->setText(T("InformationTxt"));
    lblInstallBackup->setText(T("DeleteCurrentDataTxt") + QStringLiteral(" - ") + T("InstallBackupTxt"));
    lblCancel->setText(T("CancelBackupInstallationTxt"));
    btnCancelInstall->setText(T("CancelTxt"));
    btnInstallBackup->setText(T("InstallBackupTxt"));
    lvSelectBackup->setHeaderLabels({QStringLiteral("ID"), T("BackupDateTxt"), T("FileSizeTxt")});
    lvSelectBackup->setToolTip(T("DblClickToDownloadTxt") + QStringLiteral(" ") + TLower("BackupTxt"));
}

void TfrmVarnholdBackupData::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmVarnholdBackupData::FormShow()
{
    Oversett();
    meLogg->clear();
    Append(SelectTaskText());
    SelectedBackupItem = nullptr;
    lvSelectBackup->clear();
    DownloadedFile.clear();
    UpdateControls();
    paGetBackupfile->hide();
    btnPostBackupXML->setFocus();
}

void TfrmVarnholdBackupData::Append(const QString& Text)
{
    // The memo's lines are its paragraphs: CR LF becomes a line break.
    QString text = Text;
    text.replace(KCRLF, QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    meLogg->appendPlainText(text);
}

void TfrmVarnholdBackupData::btnPostBackupXMLClick()
{
    TWaitCursor wait;
    Append(PostVarnholdBackup().LogText);
}

void TfrmVarnholdBackupData::btnGetUserBackupListClick()
{
    meLogg->clear();
    paGetBackupfile->show();
    TBackupListFetch fetch;
    {
        TWaitCursor wait;
        fetch = FetchBackupList();
    }
    if (!fetch.Answered200) {
        UserNotifier().ShowMessage(fetch.Message);
        return;
    }
    FillList(fetch.Reading);
    Append(QString::number(lvSelectBackup->topLevelItemCount()) + QStringLiteral(" ") + T("AvailableBackupFilesTxt"));
    Append(T("DblClickToDownloadTxt") + QStringLiteral(" ") + TLower("BackupTxt"));
}

void TfrmVarnholdBackupData::FillList(const TBackupListReading& Reading)
{
    if (Reading.IsArray) {
        SelectedBackupItem = nullptr;
        DownloadedFile.clear();
        lvSelectBackup->clear();
    }
    for (const TBackupListEntry& entry : Reading.Entries) {
        auto* item = new QTreeWidgetItem(lvSelectBackup);
        item->setText(colID, entry.IDText);
        item->setText(colDate, DateToDMYSlash(entry.Date));
        item->setData(colDate, Qt::UserRole, entry.Date);
        item->setText(colSize, ByteSizeText(entry.Size));
        item->setTextAlignment(colDate, Qt::AlignCenter);
        item->setTextAlignment(colSize, Qt::AlignCenter);
        BackupDate = entry.Date;
        BackupDateString = QString(entry.DateString).remove(u'"').trimmed();
    }
    if (!Reading.Error.isEmpty())
        UserNotifier().ShowMessage(BackupListErrorText(Reading.Error));
}

void TfrmVarnholdBackupData::lvSelectBackupSelectItem()
{
    const QList<QTreeWidgetItem*> selected = lvSelectBackup->selectedItems();
    SelectedBackupItem = selected.isEmpty() ? nullptr : selected.first();
}

void TfrmVarnholdBackupData::lvSelectBackupDblClick()
{
    if (!SelectedBackupItem)
        return;
    BackupID = SelectedBackupItem->text(colID).toInt();
    BackupDate = SelectedBackupItem->data(colDate, Qt::UserRole).toDate();
    DownloadedFile.clear();
    TBackupDownload download;
    {
        TWaitCursor wait;
        download = DownloadVarnholdBackup(BackupID);
    }
    if (download.Ready) {
        DownloadedFile = download.FileName;
        Append(download.LogText);
    } else {
        UserNotifier().ShowMessage(download.Message);
    }
    UpdateControls();
}

void TfrmVarnholdBackupData::btnInstallBackupClick()
{
    if (DownloadedFile.isEmpty())
        return;
    if (InstallVarnholdBackup(DownloadedFile, BackupDate).Installed)
        close();
}

void TfrmVarnholdBackupData::btnCancelInstallClick() { close(); }

void TfrmVarnholdBackupData::UpdateControls()
{
    btnPostBackupXML->setEnabled(true);
    btnGetUserBackupList->setEnabled(true);
    // An install is offered only for a backup that was downloaded and checked.
    const bool offer = lvSelectBackup->topLevelItemCount() > 0 && SelectedBackupItem && !DownloadedFile.isEmpty();
    paActivateBackup->setVisible(offer);
    if (offer) {
        lblSelectedBackup->setText(T("SelectedTxt") + QStringLiteral(" ") + TLower("BackupTxt")
                                   + QStringLiteral(": ID = ") + QString::number(BackupID) + QStringLiteral(", ")
                                   + T("DateTxt") + QStringLiteral(" = ") + DateToDMYSlash(BackupDate));
        for (const char* key : {"PleaseObserveTxt", "BackupLine1Txt", "BackupLine2Txt", "BackupLine3Txt"})
            Append(T(key));
    }
    Oversett();
    paControls->setVisible(!offer);
}
