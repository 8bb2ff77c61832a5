#include "MailForm.h"

#include "foundation/text/LineEnds.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/ui/frmInfo_Child.h"
#include "output/mail/uDesktopServices.h"
#include "register/horse/uHorse.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"
#include "output/horsemail/uHorsemailService.h"
#include "output/horsemail/uMailComposer.h"
#include "register/draw/uRationGraphic.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/reports/uStableReports.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString TN(const char* key) { return TranslateNoun(QString::fromLatin1(key)); }
QString LowerFirstLetter(const QString& S) { return S.isEmpty() ? S : S.left(1).toLower() + S.mid(1); }

const char* const KStableReportKeys[] = {"SummaryOfHorsesTxt", "FeedUseStableTxt",  "MealChartTxt",
                                         "HorseRations_StableSummaryTxt", "TreatmentsTxt", "ExpectedFoalingTxt"};

struct THorseReportItem {
    const char* CaptionKey;
    const char* Code; // an attachment whose file name starts with it ticks the item
};
const THorseReportItem KHorseReports[] = {
    {"DiaryTxt", "00"},          {"SimpleRationTxt", "08"}, {"RationTxt", "01"},     {"RationGraphicsTxt", "02"},
    {"RequirementsTxt", "03"},   {"MealChartTxt", "04"},    {"BodyWeightTxt", "05"}, {"TreatmentListTxt", "06"}};

QLabel* HeaderLabel(QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(143, 188, 143); color: black; "
                                        "font-weight: bold; padding: 5px; }"));
    return label;
}

QListWidget* CheckList(QWidget* Parent)
{
    auto* list = new QListWidget(Parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void FillCheckList(QListWidget* List, const QStringList& Captions)
{
    List->clear();
    for (const QString& caption : Captions) {
        auto* item = new QListWidgetItem(caption, List);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool IsTicked(const QListWidget* List, int Row)
{
    const QListWidgetItem* item = List->item(Row);
    return item && item->checkState() == Qt::Checked;
}

void UntickAll(QListWidget* List)
{
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(Qt::Unchecked);
}

QPointer<TfrmMail>& MailWindowSlot()
{
    static QPointer<TfrmMail> window;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetMailWindow(); });
    (void)resetRegistered;
    return window;
}

} // namespace

// ---- the attachment list ------------------------------------------------------------------

QStringList TMailAttachmentList::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* TMailAttachmentList::mimeData(const QList<QTreeWidgetItem*>& Items) const
{
    QList<QUrl> urls;
    for (const QTreeWidgetItem* item : Items)
        if (item)
            urls << QUrl::fromLocalFile(item->data(0, Qt::UserRole).toString());
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// ---- the window ---------------------------------------------------------------------------

TfrmMail::TfrmMail(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMail"));
    // The window holds the stable and horse it was opened for: while it is open, the
    // program's other windows, which could delete them, wait.
    setWindowModality(Qt::ApplicationModal);
    resize(900, 560);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    pcMail = new QTabWidget(this);
    outer->addWidget(pcMail);

    // First page: reports, horses and recipients.
    tsHorseMail = new QWidget;
    auto* page1 = new QVBoxLayout(tsHorseMail);
    paHorseAndStableMailHeader = HeaderLabel(tsHorseMail);
    page1->addWidget(paHorseAndStableMailHeader);
    auto* body = new QHBoxLayout;
    page1->addLayout(body, 1);

    paControls = new QWidget(tsHorseMail);
    auto* controls = new QVBoxLayout(paControls);
    controls->setContentsMargins(0, 0, 0, 0);
    btnExecute = new QPushButton(paControls);
    btnNullStill = new QPushButton(paControls);
    btnCancelEmail = new QPushButton(paControls);
    gbIncludeRecipients = new QGroupBox(paControls);
    auto* recipients = new QVBoxLayout(gbIncludeRecipients);
    cbStableowner = new QCheckBox(gbIncludeRecipients);
    cbHorseowner = new QCheckBox(gbIncludeRecipients);
    recipients->addWidget(cbStableowner);
    recipients->addWidget(cbHorseowner);
    btnEmailHelp = new QPushButton(QStringLiteral("?"), paControls);
    btnEmailHelp->setFixedWidth(32);
    controls->addWidget(btnExecute);
    controls->addWidget(btnNullStill);
    controls->addWidget(btnCancelEmail);
    controls->addSpacing(12);
    controls->addWidget(gbIncludeRecipients);
    controls->addStretch(1);
    controls->addWidget(btnEmailHelp);
    paControls->setFixedWidth(190);
    body->addWidget(paControls);

    paStableMail = new QWidget(tsHorseMail);
    auto* stable = new QVBoxLayout(paStableMail);
    stable->setContentsMargins(0, 0, 0, 0);
    paStableMailHeader = HeaderLabel(paStableMail);
    lblStable_Reports = new QLabel(paStableMail);
    OvcCheckStableReports = CheckList(paStableMail);
    cbIncludeStableObjectFile = new QCheckBox(paStableMail);
    stable->addWidget(paStableMailHeader);
    stable->addWidget(lblStable_Reports);
    stable->addWidget(OvcCheckStableReports, 1);
    stable->addWidget(cbIncludeStableObjectFile);
    body->addWidget(paStableMail, 1);

    paHorseMail = new QWidget(tsHorseMail);
    auto* horse = new QVBoxLayout(paHorseMail);
    horse->setContentsMargins(0, 0, 0, 0);
    paHorseMailHeader = HeaderLabel(paHorseMail);
    horse->addWidget(paHorseMailHeader);
    auto* lists = new QHBoxLayout;
    auto* horses = new QVBoxLayout;
    lblSelectHorses = new QLabel(paHorseMail);
    OvcCheckSelectHorses = CheckList(paHorseMail);
    horses->addWidget(lblSelectHorses);
    horses->addWidget(OvcCheckSelectHorses, 1);
    auto* reports = new QVBoxLayout;
    lblHorse_Reports = new QLabel(paHorseMail);
    OvcCheckUtskrift = CheckList(paHorseMail);
    reports->addWidget(lblHorse_Reports);
    reports->addWidget(OvcCheckUtskrift, 1);
    lists->addLayout(horses, 1);
    lists->addLayout(reports, 1);
    horse->addLayout(lists, 1);
    cbIncludeHorseObjectFile = new QCheckBox(paHorseMail);
    cbIncludeTodaysRations = new QCheckBox(paHorseMail);
    horse->addWidget(cbIncludeHorseObjectFile);
    horse->addWidget(cbIncludeTodaysRations);
    body->addWidget(paHorseMail, 2);
    pcMail->addTab(tsHorseMail, QString());

    // Second page: the attachments and how to put them into a mail.
    tsEmailResources = new QWidget;
    auto* page2 = new QVBoxLayout(tsEmailResources);
    paEmailResourcesHeader = HeaderLabel(tsEmailResources);
    lblAttachmentInfo = new QLabel(tsEmailResources);
    lvAttachments = new TMailAttachmentList(tsEmailResources);
    lvAttachments->setColumnCount(2);
    lvAttachments->setRootIsDecorated(false);
    lvAttachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAttachments->setDragEnabled(true);
    lvAttachments->setDragDropMode(QAbstractItemView::DragOnly);
    lvAttachments->header()->setStretchLastSection(true);
    auto* buttons = new QHBoxLayout;
    btnAddAttachmentsToMail = new QPushButton(tsEmailResources);
    imgEmailResourcesReady = new QToolButton(tsEmailResources);
    imgEmailResourcesReady->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    imgEmailResourcesReady->setAutoRaise(true);
    btnEmailCorvelHelp = new QPushButton(tsEmailResources);
    buttons->addWidget(btnAddAttachmentsToMail);
    buttons->addStretch(1);
    buttons->addWidget(btnEmailCorvelHelp);
    buttons->addWidget(imgEmailResourcesReady);
    meEMailInformation = new QPlainTextEdit(tsEmailResources);
    meEMailInformation->setReadOnly(true);
    page2->addWidget(paEmailResourcesHeader);
    page2->addWidget(lblAttachmentInfo);
    page2->addWidget(lvAttachments, 2);
    page2->addLayout(buttons);
    page2->addWidget(meEMailInformation, 1);
    pcMail->addTab(tsEmailResources, QString());

    connect(btnExecute, &QPushButton::clicked, this, [this] { btnExecuteClick(); });
    connect(btnNullStill, &QPushButton::clicked, this, [this] { btnNullStillClick(); });
    connect(btnCancelEmail, &QPushButton::clicked, this, [this] { btnCancelEmailClick(); });
    connect(btnEmailHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
    paControls->installEventFilter(this);
    connect(btnEmailCorvelHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(btnAddAttachmentsToMail, &QPushButton::clicked, this, [this] { btnAddAttachmentsToMailClick(); });
    connect(imgEmailResourcesReady, &QToolButton::clicked, this, [this] { pcMail->setCurrentWidget(tsHorseMail); });
    connect(lvAttachments, &QTreeWidget::itemDoubleClicked, this, [this] { lvAttachmentsDblClick(); });
    connect(pcMail, &QTabWidget::currentChanged, this, [this](int Index) {
        if (pcMail->widget(Index) == tsEmailResources)
            FillAttachmentPage();
    });
    Oversett();
}

TfrmMail::~TfrmMail() = default;

void TfrmMail::Oversett()
{
    setWindowTitle(T("EmailTxt"));
    pcMail->setTabText(pcMail->indexOf(tsHorseMail), T("SelectReportsHorseAndStableTxt"));
    paStableMailHeader->setText(T("StableInfoTxt"));
    paHorseMailHeader->setText(T("HorseInfoTxt"));
    paHorseAndStableMailHeader->setText(T("EmailTxt") + QStringLiteral(": ") + T("StableTxt") + u' '
                                        + LowerFirstLetter(T("AndTxt")) + u' ' + TN("HorsesTxt"));
    lblStable_Reports->setText(T("StableReportTxt"));
    lblHorse_Reports->setText(T("HorseReportTxt"));
    lblSelectHorses->setText(T("SelectHorsesTxt"));
    lblAttachmentInfo->setText(T("DoubleClickAttachmentToDisplayFileTxt"));
    btnExecute->setText(T("ExecuteMailTxt"));
    cbIncludeStableObjectFile->setText(T("IncludeStableObjectFileTxt"));
    cbIncludeHorseObjectFile->setText(T("IncludeHorseObjectFileTxt"));
    btnNullStill->setText(T("ResetTxt"));
    btnCancelEmail->setText(T("CancelTxt"));
    gbIncludeRecipients->setTitle(T("InCludeRecipientsInMailTxt"));
    cbStableowner->setText(T("StableOwnerTxt"));
    cbHorseowner->setText(T("HorseOwnerTxt"));
    cbIncludeTodaysRations->setText(T("IncludeTodaysRationsTxt"));
    const QString information = T("EmailTxt") + u' ' + TLower("InformationTxt");
    paEmailResourcesHeader->setText(information);
    pcMail->setTabText(pcMail->indexOf(tsEmailResources), information);
    // Double-click opens the file (the list is dragged from, not copied).
    lvAttachments->setToolTip(T("DoubleClickAttachmentToDisplayFileTxt"));
    btnEmailHelp->setToolTip(T("HelpOnEmailTxt"));
    imgEmailResourcesReady->setToolTip(T("CloseTxt"));
    btnAddAttachmentsToMail->setText(T("AddAttachmentsToMailTxt"));
    btnEmailCorvelHelp->setText(T("HelpOnEmailTxt"));
    btnEmailCorvelHelp->setToolTip(T("HelpSendingLynvaleEmailsTxt"));
}

void TfrmMail::ShowWindow()
{
    // The window is made before the translations are read at start-up: its captions
    // follow the language in use each time it opens.
    Oversett();
    show();
    raise();
    activateWindow();
}

void TfrmMail::showEvent(QShowEvent* event)
{
    pcMail->setCurrentWidget(tsHorseMail);
    QWidget::showEvent(event);
}

void TfrmMail::closeEvent(QCloseEvent* event)
{
    RemoveMailTempFolder();
    event->accept(); // hides; the window stays for the next mail
}

void TfrmMail::Horsemail(THorse* AHorse, const QString& AttachFileName)
{
    FHorse = AHorse;
    btnNullStillClick();
    ShowWindow();
    if (!AttachFileName.isEmpty())
        AddAttachment(AttachFileName);
    if (!AHorse)
        return;
    FStable = AHorse->OwnerStablePtr;
    FillStablePanel();
    FillHorsePanel();
    setWindowTitle(TranslateTextUpperFirst(QStringLiteral("EmailTxt")) + QStringLiteral(": ") + AHorse->GetName() + QStringLiteral(" - ")
                   + (FStable ? FStable->Name() : QString()));
    cbHorseowner->setChecked(true);
    cbStableowner->setChecked(false);
    paStableMail->setVisible(false);
    paHorseMail->setVisible(true);
}

void TfrmMail::Stablemail(TStable* Stable, const QString& AttachFileName)
{
    if (!Stable) {
        UserNotifier().ShowMessage(T("StableTxt") + u' ' + T("InvalidTxt") + KCRLF + T("TaskAbortedTxt"));
        return;
    }
    FHorse = nullptr;
    btnNullStillClick();
    ShowWindow();
    FStable = Stable;
    if (!AttachFileName.isEmpty())
        AddAttachment(AttachFileName);
    FillStablePanel();
    FillHorsePanel();
    setWindowTitle(T("EmailTxt") + QStringLiteral(": ") + Stable->Name());
    cbHorseowner->setChecked(false);
    cbStableowner->setChecked(true);
    paStableMail->setVisible(true);
    paHorseMail->setVisible(true);
}

void TfrmMail::FillStablePanel()
{
    QStringList reports;
    for (const char* key : KStableReportKeys)
        reports << T(key);
    FillCheckList(OvcCheckStableReports, reports);
    if (FStable) {
        paStableMailHeader->setText(T("StableInfoTxt") + QStringLiteral(": ") + FStable->Name());
        FillCheckList(OvcCheckSelectHorses, FStable->ActiveHorseList());
        cbIncludeStableObjectFile->setChecked(FAttachments.contains(FStable->ExportImportFileName()));
    } else {
        // A horse of no stable: the list holds the horse alone.
        FillCheckList(OvcCheckSelectHorses, FHorse ? QStringList{FHorse->GetName()} : QStringList());
    }
    paStableMail->setVisible(true);
    paHorseMail->setVisible(true);
}

void TfrmMail::FillHorsePanel()
{
    paHorseMailHeader->setText(T("HorseInfoTxt") + u' ' + (FHorse ? FHorse->GetName() : TN("HorsesTxt")));
    if (FHorse) {
        for (int i = 0; i < OvcCheckSelectHorses->count(); ++i) {
            QListWidgetItem* item = OvcCheckSelectHorses->item(i);
            item->setCheckState(item->text() == FHorse->GetName() ? Qt::Checked : Qt::Unchecked);
        }
        const QString exportFile = FHorse->ExportImportFileName();
        cbIncludeHorseObjectFile->setChecked(!exportFile.isEmpty() && FAttachments.contains(exportFile));
    }
    QStringList captions;
    for (const THorseReportItem& report : KHorseReports)
        captions << T(report.CaptionKey);
    FillCheckList(OvcCheckUtskrift, captions);
    for (int i = 0; i < OvcCheckUtskrift->count(); ++i)
        for (const QString& file : FAttachments)
            if (QFileInfo(file).fileName().startsWith(QLatin1String(KHorseReports[i].Code)))
                OvcCheckUtskrift->item(i)->setCheckState(Qt::Checked);
}

void TfrmMail::AddAttachment(const QString& FileName) { AddMailAttachment(FAttachments, FileName); }

void TfrmMail::btnNullStillClick()
{
    UntickAll(OvcCheckStableReports);
    UntickAll(OvcCheckUtskrift);
    UntickAll(OvcCheckSelectHorses);
    cbIncludeStableObjectFile->setChecked(false);
    cbIncludeHorseObjectFile->setChecked(false);
    cbStableowner->setChecked(false);
    cbHorseowner->setChecked(false);
    FAttachments.clear();
    Frl.clear();
    RemoveMailTempFolder();
}

void TfrmMail::btnCancelEmailClick()
{
    btnNullStillClick();
    hide();
}

QString TfrmMail::WriteHorseReport(THorse& AHorse, int Item)
{
    bool written = false;
    int kind = -1;
    switch (Item) {
    case 0: {
        const QString path = HorseDiaryAsRtfFile(AHorse, &written);
        return written ? path : QString();
    }
    case 1:
        written = LagRationSimpleAsHtmlFil(AHorse);
        kind = 8;
        break;
    case 2:
        written = LagForplanExtendedAsHTMLFil(AHorse, GUserPreferences() && GUserPreferences()->NutrientErrorsInPrint());
        kind = 9;
        break;
    case 3:
        written = DrawGraphicRationImageAsPNGFile(AHorse);
        kind = 2;
        break;
    case 4:
        written = RequirementsAsHTMLFile(AHorse);
        kind = 3;
        break;
    case 5:
        written = MealChartAsHtmlFile(AHorse);
        kind = 4;
        break;
    case 6:
        written = WeightDevelopmentGraphicAsHTMLFile(AHorse);
        kind = 5;
        break;
    case 7: {
        const QString path = TreatmentListAsHTMLFile(AHorse, &written);
        return written ? path : QString();
    }
    default:
        break;
    }
    return written && kind >= 0 ? PathHorseInfoFileName(AHorse, kind) : QString();
}

void TfrmMail::btnExecuteClick()
{
    try {
        Execute();
    } catch (const std::exception&) {
        UserNotifier().ShowMessage(T("EmailTxt") + u' ' + T("NotAvailableTxt"));
    }
}

void TfrmMail::Execute()
{
    if (!ServerOnline()) {
        UserNotifier().ShowMessage(T("EmailTxt") + u' ' + TLower("NotAvailableTxt"));
        return;
    }
    FAttachments.clear();
    Frl.clear();
    const auto addWhenFile = [this](const QString& Path) {
        if (!Path.isEmpty() && QFileInfo(Path).isFile()) {
            AddAttachment(Path);
            return true;
        }
        return false;
    };
    // An export file that cannot be written is told and left out.
    const auto addExportFile = [&addWhenFile](const std::function<QString()>& Save) {
        try {
            addWhenFile(Save());
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(e.Message());
        }
    };

    if (FStable) {
        for (int i = 0; i < OvcCheckStableReports->count(); ++i)
            if (IsTicked(OvcCheckStableReports, i) && Store_StallInfoFileAsHTML(*FStable, i))
                addWhenFile(PathStableInfoFileName(*FStable, i));
        if (cbIncludeStableObjectFile->isChecked())
            addExportFile([this] { return FStable->SaveAsExportFile(true); });
        if (cbStableowner->isChecked())
            if (TContact* contact = GetContactForMail(FStable->StableOwner())) {
                FStable->SetStableOwner(contact->Name);
                FStable->OwnerEmail = contact->Email;
                Frl << contact->Email;
            }
    }

    THorse* const openedFor = FHorse;
    for (int row = 0; row < OvcCheckSelectHorses->count(); ++row) {
        if (!IsTicked(OvcCheckSelectHorses, row))
            continue;
        const QString name = OvcCheckSelectHorses->item(row)->text();
        THorse* horse = FStable ? FStable->GetHorse(name)
                                : (openedFor && openedFor->GetName() == name ? openedFor : nullptr);
        if (!horse)
            continue;
        FHorse = horse;
        for (int item = 0; item < OvcCheckUtskrift->count(); ++item) {
            if (!IsTicked(OvcCheckUtskrift, item))
                continue;
            const QString file = WriteHorseReport(*horse, item);
            if (addWhenFile(file))
                for (const QString& picture : MakeLocalPicturesAttachable(file))
                    AddAttachment(picture);
        }
        if (cbIncludeHorseObjectFile->isChecked() && !cbIncludeStableObjectFile->isChecked())
            addExportFile([horse] { return horse->SaveAsExportFile(true); });
        if ((IsTicked(OvcCheckUtskrift, 1) || IsTicked(OvcCheckUtskrift, 2)) && cbIncludeTodaysRations->isChecked())
            for (const QString& file : TodaysRationFiles(*horse))
                AddAttachment(file);
        if (cbHorseowner->isChecked())
            if (TContact* contact = GetContactForMail(horse->HorseOwner)) {
                horse->HorseOwner = contact->Name;
                horse->SetOwnerEmail(contact->Email);
                Frl << contact->Email;
            }
    }

    const QString headerName = FHorse ? FHorse->GetName() : FStable ? FStable->Name() : QString();
    const QString title = T("EmailTxt");
    const QString subject = QStringLiteral("Lynvale: ") + title;
    const quint8 channel = EmailChannel();
    QString body;
    switch (channel) {
    case 1:
    case 4:
        body = BuildMailToBody(headerName, title);
        break;
    case 2:
        body = THorseEmailer::BuildStandardMailBodyHTML(headerName, title, HtmlAttachmentsBody(FAttachments));
        break;
    default:
        break;
    }
    QStringList addresses;
    for (const QString& address : Frl)
        if (!address.trimmed().isEmpty())
            addresses << address.trimmed();
    const QString recipients = addresses.isEmpty() ? MailPlaceholderAddress() : addresses.join(u';');
    SendEmailViaChannel(recipients, QString(), QString(), subject, body, channel, FAttachments);
    if (channel != 2)
        ShowAttachmentPage();
}

void TfrmMail::ShowAttachmentPage()
{
    if (pcMail->currentWidget() == tsEmailResources)
        FillAttachmentPage();
    else
        pcMail->setCurrentWidget(tsEmailResources);
}

void TfrmMail::FillAttachmentPage()
{
    lvAttachments->clear();
    lvAttachments->setHeaderLabels({T("FileTxt"), T("PathTxt")});
    lvAttachments->setColumnWidth(0, 100);
    for (const QString& path : FAttachments) {
        auto* item = new QTreeWidgetItem(lvAttachments, {MailAttachmentKindText(path), path});
        item->setData(0, Qt::UserRole, path);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    meEMailInformation->setPlainText(MailAttachmentHelpText(EmailChannel()));
}

void TfrmMail::lvAttachmentsDblClick()
{
    if (FAttachments.isEmpty()) {
        UserNotifier().ShowMessage(T("AttachmentsTxt") + u' ' + TLower("MissingTxt"));
        return;
    }
    const QTreeWidgetItem* item = lvAttachments->currentItem();
    if (!item)
        return;
    const QString path = item->data(0, Qt::UserRole).toString();
    if (!QFileInfo(path).isFile()) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + u':' + KCRLF + path);
        return;
    }
    DesktopServices().OpenUrl(QUrl::fromLocalFile(path));
}

bool TfrmMail::HasMailTempFolder() const { return FMailFolder && FMailFolder->isValid(); }

QString TfrmMail::GetMailTempFolder()
{
    if (!HasMailTempFolder())
        FMailFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/LynvaleMail-XXXXXX"));
    if (!FMailFolder->isValid()) {
        FMailFolder.reset();
        return QString();
    }
    QFile::setPermissions(FMailFolder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return FMailFolder->path();
}

void TfrmMail::RemoveMailTempFolder() { FMailFolder.reset(); }

void TfrmMail::btnAddAttachmentsToMailClick()
{
    if (FAttachments.isEmpty()) {
        UserNotifier().ShowMessage(T("AttachmentsTxt") + u' ' + TLower("MissingTxt"));
        return;
    }
    UserNotifier().ShowMessage(T("AttachmentsAreReadyTxt") + KCRLF + T("ExplorerWillOpenWithAllFilesSelectedTxt") + KCRLF
                               + T("DragAllFilesIntoTheOpenEMailTxt"));
    const QString folder = GetMailTempFolder();
    if (folder.isEmpty()) {
        UserNotifier().ShowMessage(T("AttachmentsTxt") + u' ' + TLower("NotAvailableTxt"));
        return;
    }
    // The copies of an earlier use go first; the folder itself stays ours.
    QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    QStringList failed;
    for (const QString& path : FAttachments) {
        QFile source(path);
        const QString target = dir.filePath(QFileInfo(path).fileName());
        if (!source.open(QIODevice::ReadOnly) || !SaveFileAtomically(target, source.readAll()))
            failed << path;
    }
    if (!failed.isEmpty())
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + u':' + KCRLF + failed.join(KCRLF));
    OpenFolderInFileManager(folder);
}

void TfrmMail::HelpClick() { ShowHelpScreen(T("HelpOnEmailTxt"), TPreferences::CorvelEmailHelp()); }

bool TfrmMail::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == paControls && Event->type() == QEvent::MouseButtonPress)
        HelpClick();
    return QWidget::eventFilter(Watched, Event);
}

// ---- the window of the run ------------------------------------------------------------------

TfrmMail& frmMail()
{
    QPointer<TfrmMail>& window = MailWindowSlot();
    if (!window)
        window = new TfrmMail;
    return *window;
}

void InstallMailWindow() { SetMailWindow(&frmMail()); }

void ResetMailWindow()
{
    if (MailWindow() == MailWindowSlot().data())
        SetMailWindow(nullptr);
    delete MailWindowSlot().data();
    MailWindowSlot() = nullptr;
}
