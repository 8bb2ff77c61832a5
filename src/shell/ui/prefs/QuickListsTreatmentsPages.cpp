#include "shell/ui/prefs/PrefsContentPages.h"

#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "foundation/settings/PreferencesObj.h"
#include "shell/ui/prefs/PrefsPages.h"
#include "shell/prefs/QuickListsAndTreatments.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QToolButton* ListToolButton(QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    return button;
}

TFeedListCollection* QuickLists()
{
    TLnvClasses* holder = GLnvClasses().get();
    return holder ? holder->UserFeedListCollection.get() : nullptr;
}

TTreatmentDescriptorsOrganizer* TreatmentNames()
{
    TLnvClasses* holder = GLnvClasses().get();
    return holder ? holder->UserTreatments.get() : nullptr;
}

// Asks for the name of a new quick list; false when cancelled.
bool AskQuickListName(QString& Name)
{
    TfrmStringEdit* dialog = frmStringEdit();
    dialog->setWindowTitle(TranslateText(QStringLiteral("QuickFeedListTxt")));
    dialog->SetExplanation(TranslateText(QStringLiteral("NameTxt")) + u':');
    dialog->SetDefaultName(Name);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        Name = dialog->DefaultName();
    return ok;
}

} // namespace

// ---- quick feed lists ----

TQuickFeedListsPage::TQuickFeedListsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsQuickFeedLists"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(MakeHeaderPanel(lblHeader, this));
    auto* tools = new QHBoxLayout;
    btnNewQuickFeedList = ListToolButton(this, QStyle::SP_FileIcon);
    btnEditQuickFeedList = ListToolButton(this, QStyle::SP_FileDialogDetailedView);
    btnDeleteQuickFeedList = ListToolButton(this, QStyle::SP_TrashIcon);
    btnDeleteAllQuickFeedLists = ListToolButton(this, QStyle::SP_DialogDiscardButton);
    btnHelpQuickFeedList = ListToolButton(this, QStyle::SP_MessageBoxQuestion);
    for (QToolButton* b : {btnNewQuickFeedList, btnEditQuickFeedList, btnDeleteQuickFeedList, btnDeleteAllQuickFeedLists,
                           btnHelpQuickFeedList})
        tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);
    // The lists and the chosen list's feeds side by side, each under its label, tops level.
    auto* lists = new QGridLayout;
    lblQuickLists = new QLabel(this);
    lblQuickLists->setObjectName(QStringLiteral("lblQuickLists"));
    lblQuickListFeeds = new QLabel(this);
    lblQuickListFeeds->setObjectName(QStringLiteral("lblQuickListFeeds"));
    lbFeedListCollectionLists = new QListWidget(this);
    lbFeedListCollectionLists->setMaximumWidth(320);
    lblQuickLists->setBuddy(lbFeedListCollectionLists);
    lblShortListMissingRoughage = new QLabel(this);
    lblShortListMissingRoughage->setWordWrap(true);
    QFont bold = lblShortListMissingRoughage->font();
    bold.setBold(true);
    lblShortListMissingRoughage->setFont(bold);
    lbFeeds = new QListWidget(this);
    lbFeeds->setMaximumWidth(420);
    lblQuickListFeeds->setBuddy(lbFeeds);
    lists->addWidget(lblQuickLists, 0, 0);
    lists->addWidget(lblQuickListFeeds, 0, 1);
    lists->addWidget(lbFeedListCollectionLists, 1, 0);
    lists->addWidget(lbFeeds, 1, 1);
    lists->addWidget(lblShortListMissingRoughage, 2, 1);
    lists->setRowStretch(1, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    lists->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    lists->setColumnStretch(2, 1);
    outer->addLayout(lists, 1);

    connect(lbFeedListCollectionLists, &QListWidget::itemClicked, this,
            &TQuickFeedListsPage::lbFeedListCollectionListsClick);
    connect(lbFeedListCollectionLists, &QListWidget::itemDoubleClicked, this,
            &TQuickFeedListsPage::lbFeedListCollectionListsDblClick);
    connect(btnNewQuickFeedList, &QToolButton::clicked, this, &TQuickFeedListsPage::NewQuickFeedList);
    connect(btnEditQuickFeedList, &QToolButton::clicked, this, &TQuickFeedListsPage::lbFeedListCollectionListsDblClick);
    connect(btnDeleteQuickFeedList, &QToolButton::clicked, this, &TQuickFeedListsPage::DeleteQuickFeedList);
    connect(btnDeleteAllQuickFeedLists, &QToolButton::clicked, this, &TQuickFeedListsPage::DeleteAllQuickFeedLists);
    connect(btnHelpQuickFeedList, &QToolButton::clicked, this, [] {
        ShowHelpScreen(TranslateText(QStringLiteral("HelpTxt")), TPreferences::QuickFeedListHelpURL());
    });
    actControlVisibilityExecute();
}

void TQuickFeedListsPage::Oversett()
{
    lblHeader->setText(TranslateText(QStringLiteral("QuickFeedListTxt")));
    lblQuickLists->setText(TranslateText(QStringLiteral("QuickFeedListsTxt")) + u':');
    lblQuickListFeeds->setText(TranslateText(QStringLiteral("FeedsTxt")) + u':');
    btnNewQuickFeedList->setToolTip(TranslateText(QStringLiteral("NewFeedListTxt")));
    btnDeleteQuickFeedList->setToolTip(TranslateText(QStringLiteral("DeleteFeedListTxt")));
    btnDeleteAllQuickFeedLists->setToolTip(TranslateText(QStringLiteral("DeleteAllTxt")));
    btnEditQuickFeedList->setToolTip(TranslateText(QStringLiteral("EditFeedListTxt")));
    btnHelpQuickFeedList->setToolTip(TranslateText(QStringLiteral("HelpTxt")));
}

void TQuickFeedListsPage::ShowQuickFeedListsPage()
{
    lbFeedListCollectionLists->clear();
    if (const TFeedListCollection* lists = QuickLists()) {
        QStringList names;
        lists->GetFeedListNameList(names);
        lbFeedListCollectionLists->addItems(names);
    }
    lbFeeds->clear();
    lblShortListMissingRoughage->clear();
    actControlVisibilityExecute();
}

void TQuickFeedListsPage::actControlVisibilityExecute()
{
    const bool selected = lbFeedListCollectionLists->currentItem() && lbFeedListCollectionLists->currentItem()->isSelected();
    btnEditQuickFeedList->setEnabled(selected);
    btnDeleteQuickFeedList->setEnabled(selected);
}

bool TQuickFeedListsPage::SelectList(const QString& Name)
{
    const auto found = lbFeedListCollectionLists->findItems(Name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    lbFeedListCollectionLists->setCurrentItem(found.first());
    lbFeedListCollectionListsClick();
    return true;
}

void TQuickFeedListsPage::lbFeedListCollectionListsClick()
{
    lbFeeds->clear();
    lblShortListMissingRoughage->clear();
    const QListWidgetItem* item = lbFeedListCollectionLists->currentItem();
    const TFeedListCollection* lists = QuickLists();
    const std::shared_ptr<TFeedList> list = item && lists ? lists->GetFeedList(item->text()) : nullptr;
    if (list) {
        lbFeeds->addItems(QuickFeedListFeedNames(*list));
        lblShortListMissingRoughage->setText(QuickFeedListRoughageLine(*list));
    }
    actControlVisibilityExecute();
}

namespace {
// Opens List in the feed list window for a quick list; Closed runs when it closes.
bool OpenQuickFeedListWindow(TFeedList* List, std::function<void()> Closed)
{
    IFeedListWindows* windows = FeedListWindows();
    if (!windows || !List)
        return false;
    IFeedListWindows::TQuickListWindowOptions options;
    FeedListLookup().GetAllFeedListNames(options.DonorNames);
    options.DonorIndex = 0;
    return windows->ShowQuickFeedListWindow(List, options, std::move(Closed));
}
}

void TQuickFeedListsPage::lbFeedListCollectionListsDblClick()
{
    const QListWidgetItem* item = lbFeedListCollectionLists->currentItem();
    TFeedListCollection* lists = QuickLists();
    const std::shared_ptr<TFeedList> list = item && lists ? lists->GetFeedList(item->text()) : nullptr;
    if (!list)
        return;
    QPointer<TQuickFeedListsPage> self(this);
    if (OpenQuickFeedListWindow(list.get(), [self] {
            if (self)
                emit self->ListWindowClosed();
        }))
        emit ListOpened();
}

void TQuickFeedListsPage::NewQuickFeedList()
{
    TFeedListCollection* lists = QuickLists();
    if (!lists)
        return;
    QString name = ProposeQuickFeedListName(*lists);
    do {
        if (!AskQuickListName(name))
            return;
    } while (!QuickFeedListNameUsable(*lists, name));
    auto list = std::make_shared<TFeedList>(name);
    list->IsQuickFeedList = true;
    lists->AddFeedList(list);
    ShowQuickFeedListsPage();
    SelectList(name);
    QPointer<TQuickFeedListsPage> self(this);
    OpenQuickFeedListWindow(list.get(), [self] {
        if (self)
            emit self->ListWindowClosed();
    });
    emit ListOpened();
}

void TQuickFeedListsPage::DeleteQuickFeedList()
{
    const QListWidgetItem* item = lbFeedListCollectionLists->currentItem();
    TFeedListCollection* lists = QuickLists();
    if (!item || !lists)
        return;
    lists->RemoveFeedList(item->text());
    ShowQuickFeedListsPage();
}

void TQuickFeedListsPage::DeleteAllQuickFeedLists()
{
    TFeedListCollection* lists = QuickLists();
    if (!lists)
        return;
    for (int i = 0; i < lbFeedListCollectionLists->count(); ++i)
        lists->RemoveFeedList(lbFeedListCollectionLists->item(i)->text());
    ShowQuickFeedListsPage();
}

// ---- treatments ----

TTreatmentsPage::TTreatmentsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsTreatments"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(MakeHeaderPanel(lblHeader, this));
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    lblTreatmentType = new QLabel(this);
    cbTreatmentTypes = new QComboBox(this);
    lblTreatmentNames = new QLabel(this);
    lbTreatmentNames = new QListWidget(this);
    lbTreatmentNames->setSortingEnabled(true);
    left->addWidget(lblTreatmentType);
    left->addWidget(cbTreatmentTypes);
    left->addWidget(lblTreatmentNames);
    left->addWidget(lbTreatmentNames, 1);
    auto* buttons = new QHBoxLayout;
    btnAddTreatment = new QPushButton(this);
    btnDeleteTreatment = new QPushButton(this);
    buttons->addWidget(btnAddTreatment);
    buttons->addWidget(btnDeleteTreatment);
    buttons->addStretch(1);
    left->addLayout(buttons);
    auto* days = new QHBoxLayout;
    lblForwardReportingDays = new QLabel(this);
    sfForwardReportingDays = new QSpinBox(this);
    sfForwardReportingDays->setRange(0, 999);
    // The caption is read in full: it wraps beside its field.
    lblForwardReportingDays->setWordWrap(true);
    lblForwardReportingDays->setBuddy(sfForwardReportingDays);
    days->addWidget(lblForwardReportingDays, 1);
    days->addWidget(sfForwardReportingDays, 0, Qt::AlignTop);
    left->addLayout(days);
    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    leftBox->setMaximumWidth(380);
    body->addWidget(leftBox, 1);

    auto* right = new QVBoxLayout;
    gbTreatmentedit = new QGroupBox(this);
    auto* group = new QVBoxLayout(gbTreatmentedit);
    lblTreatmentName = new QLabel(gbTreatmentedit);
    edTreatmentName = new QLineEdit(gbTreatmentedit);
    lblTreatmentURL = new QLabel(gbTreatmentedit);
    edTreatmentURL = new QLineEdit(gbTreatmentedit);
    group->addWidget(lblTreatmentName);
    group->addWidget(edTreatmentName);
    group->addWidget(lblTreatmentURL);
    group->addWidget(edTreatmentURL);
    auto* groupButtons = new QHBoxLayout;
    btnSaveTreatment = new QPushButton(gbTreatmentedit);
    btnCancelTreatment = new QPushButton(gbTreatmentedit);
    groupButtons->addWidget(btnSaveTreatment);
    groupButtons->addWidget(btnCancelTreatment);
    groupButtons->addStretch(1);
    group->addLayout(groupButtons);
    gbTreatmentedit->setMinimumWidth(380);
    gbTreatmentedit->hide();
    right->addWidget(gbTreatmentedit);
    right->addStretch(1);
    imgTreatmentsready = ListToolButton(this, QStyle::SP_DialogApplyButton);
    right->addWidget(imgTreatmentsready, 0, Qt::AlignRight);
    body->addLayout(right, 1);

    connect(cbTreatmentTypes, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FFilling)
            cbTreatmentTypesChange(index);
    });
    connect(lbTreatmentNames, &QListWidget::itemDoubleClicked, this, &TTreatmentsPage::lbTreatmentNamesDblClick);
    connect(lbTreatmentNames, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SelectedTreatmentName = item ? item->text() : QString(); });
    connect(btnAddTreatment, &QPushButton::clicked, this, &TTreatmentsPage::btnAddTreatmentClick);
    connect(btnSaveTreatment, &QPushButton::clicked, this, [this] { btnSaveTreatmentClick(true); });
    connect(btnCancelTreatment, &QPushButton::clicked, this, [this] { btnSaveTreatmentClick(false); });
    connect(btnDeleteTreatment, &QPushButton::clicked, this, &TTreatmentsPage::btnDeleteTreatmentClick);
    connect(sfForwardReportingDays, &QSpinBox::valueChanged, this, [this](int days) {
        if (TUserPreferences* prefs = GUserPreferences(); prefs && !FFilling)
            prefs->SetForwardReportingDays(days);
    });
    connect(imgTreatmentsready, &QToolButton::clicked, this, &TTreatmentsPage::CloseRequested);
}

void TTreatmentsPage::Oversett()
{
    lblHeader->setText(TranslateText(QStringLiteral("TreatmentsTxt")));
    lblTreatmentType->setText(TranslateText(QStringLiteral("TreatmentTypeTxt")));
    lblTreatmentNames->setText(TranslateText(QStringLiteral("TreatmentNameTxt")));
    lbTreatmentNames->setToolTip(TranslateText(QStringLiteral("DblClickToEditTxt")));
    gbTreatmentedit->setTitle(TranslateText(QStringLiteral("ChangeTreatmentInformationTxt")));
    lblTreatmentName->setText(TranslateText(QStringLiteral("TreatmentNameTxt")));
    lblTreatmentURL->setText(TranslateText(QStringLiteral("WebAdressTxt")) + QStringLiteral(": ")
                             + TranslateText(QStringLiteral("TreatmentsTxt")));
    btnSaveTreatment->setText(TranslateText(QStringLiteral("SaveTxt")));
    btnCancelTreatment->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnAddTreatment->setText(TranslateText(QStringLiteral("NewTreatmentTxt")));
    btnDeleteTreatment->setText(TranslateText(QStringLiteral("DeleteTreatmentTxt")));
    lblForwardReportingDays->setText(TranslateText(QStringLiteral("ForwardReportingDaysTxt")));
    imgTreatmentsready->setToolTip(TranslateText(QStringLiteral("ClickWhenReadyTxt")));
}

void TTreatmentsPage::ShowTreatmentsPage()
{
    FFilling = true;
    cbTreatmentTypes->clear();
    for (int type = 0; type < TreatmentTypeCount; ++type)
        cbTreatmentTypes->addItem(TreatmentTypeName(type));
    cbTreatmentTypes->setCurrentIndex(0);
    const TUserPreferences* prefs = GUserPreferences();
    sfForwardReportingDays->setValue(prefs ? prefs->ForwardReportingDays() : 0);
    FFilling = false;
    cbTreatmentTypesChange(0);
}

void TTreatmentsPage::cbTreatmentTypesChange(int Index)
{
    if (Index < 0 || Index >= TreatmentTypeCount)
        return;
    SelectedTreatmentType = static_cast<TTreatmentType>(Index);
    FillNames();
}

void TTreatmentsPage::FillNames()
{
    lbTreatmentNames->clear();
    SelectedTreatmentName.clear();
    if (const TTreatmentDescriptorsOrganizer* names = TreatmentNames())
        lbTreatmentNames->addItems(names->GetTreatmentNames(SelectedTreatmentType));
    if (lbTreatmentNames->count() > 0) {
        lbTreatmentNames->setCurrentRow(0);
        SelectedTreatmentName = lbTreatmentNames->item(0)->text();
    }
}

void TTreatmentsPage::lbTreatmentNamesDblClick()
{
    const QListWidgetItem* item = lbTreatmentNames->currentItem();
    const bool selected = item && item->isSelected();
    SelectedTreatmentName = selected ? item->text() : TranslateText(QStringLiteral("MyTreatmentTxt"));
    FEditedName = selected ? item->text() : QString();
    edTreatmentName->setText(SelectedTreatmentName);
    edTreatmentURL->clear();
    gbTreatmentedit->show();
    edTreatmentName->setFocus();
}

void TTreatmentsPage::btnAddTreatmentClick()
{
    lbTreatmentNames->clearSelection();
    lbTreatmentNames->setCurrentRow(-1);
    lbTreatmentNamesDblClick();
}

bool TTreatmentsPage::btnSaveTreatmentClick(bool Save)
{
    if (Save) {
        TTreatmentDescriptorsOrganizer* names = TreatmentNames();
        if (!names)
            return false;
        // The web address is not stored.
        const TTreatmentNameCheck check =
            SaveTreatmentName(*names, SelectedTreatmentType, edTreatmentName->text(), FEditedName);
        if (check != TTreatmentNameCheck::Ok) {
            UserNotifier().ShowMessage(IllegalTreatmentNameText());
            edTreatmentName->setFocus();
            return false;
        }
    }
    gbTreatmentedit->hide();
    FEditedName.clear();
    FillNames();
    return true;
}

void TTreatmentsPage::btnDeleteTreatmentClick()
{
    const QListWidgetItem* item = lbTreatmentNames->currentItem();
    const QString name = item && item->isSelected() ? item->text() : QString();
    if (gbTreatmentedit->isVisible())
        btnSaveTreatmentClick(false);
    TTreatmentDescriptorsOrganizer* names = TreatmentNames();
    if (name.isEmpty() || !names)
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("TreatmentTxt")),
                           TranslateText(QStringLiteral("DeleteTxt")) + QStringLiteral(" \"") + name
                               + QStringLiteral("\" ?"))
        != TDialogAnswer::Yes)
        return;
    names->DeleteNameAndURL(SelectedTreatmentType, name);
    ShowTreatmentsPage();
}
