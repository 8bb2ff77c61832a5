#include "shell/ui/prefs/PrefsContentPages.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/text/LineEnds.h"
#include "foundation/settings/PreferencesObj.h"
#include "shell/ui/prefs/PrefsPages.h"
#include "shell/prefs/UserBreedEditor.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/frmInfo_Child.h"
#include "register/breeds/uBreeds.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int KMaleRow = 0;
constexpr int KFemaleRow = 1;
constexpr int KBloodTypeRow = 2;
constexpr int KFirstCountryRow = 4;

QToolButton* PageToolButton(QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    return button;
}

int ActiveCountry() { return TPreferences::ActiveCountry(); }

QString NotFoundLine()
{
    return TranslateText(QStringLiteral("BreedTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"));
}

QString NotSelectedMessage()
{
    return TranslateText(QStringLiteral("BreedTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt"));
}

TBreeds& UserBreeds()
{
    if (!GUserBreeds())
        GUserBreeds() = std::make_unique<TBreeds>();
    return *GUserBreeds();
}

TBreeds& StandardBreeds()
{
    if (!GStandardBreeds())
        GStandardBreeds() = std::make_unique<TBreeds>();
    return *GStandardBreeds();
}
} // namespace

TUserBreedsPage::TUserBreedsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsUserBreeds"));
    auto* outer = new QHBoxLayout(this);

    // The standard breeds to pick from (hidden until asked for).
    paStandardBreeds = new QFrame(this);
    paStandardBreeds->setFixedWidth(225);
    auto* standard = new QVBoxLayout(paStandardBreeds);
    standard->setContentsMargins(0, 0, 0, 0);
    standard->addWidget(MakeHeaderPanel(lblStandardHeader, paStandardBreeds));
    lblStandardHeader->setWordWrap(true);
    lbStandardBreeds = new QListWidget(paStandardBreeds);
    standard->addWidget(lbStandardBreeds, 1);
    imgStandardBreedsReady = PageToolButton(paStandardBreeds, QStyle::SP_DialogApplyButton);
    standard->addWidget(imgStandardBreedsReady, 0, Qt::AlignRight);
    outer->addWidget(paStandardBreeds);
    paStandardBreeds->hide();

    // The user's breeds.
    auto* userSide = new QVBoxLayout;
    userSide->addWidget(MakeHeaderPanel(lblHeader, this));
    auto* tools = new QHBoxLayout;
    btnNewUserBreed = PageToolButton(this, QStyle::SP_FileIcon);
    btnCopyStandardBreed = PageToolButton(this, QStyle::SP_FileDialogNewFolder);
    btnEditUserBreed = PageToolButton(this, QStyle::SP_FileDialogDetailedView);
    btnDeleteUserBreed = PageToolButton(this, QStyle::SP_TrashIcon);
    btnUserBreedsHelp = PageToolButton(this, QStyle::SP_MessageBoxQuestion);
    imgUserBreedsReady = PageToolButton(this, QStyle::SP_DialogApplyButton);
    for (QToolButton* b : {btnNewUserBreed, btnCopyStandardBreed, btnEditUserBreed, btnDeleteUserBreed, btnUserBreedsHelp})
        tools->addWidget(b);
    tools->addStretch(1);
    tools->addWidget(imgUserBreedsReady);
    userSide->addLayout(tools);
    lblNoUserBreeds = new QLabel(this);
    lblNoUserBreeds->setObjectName(QStringLiteral("lblNoUserBreeds"));
    lblNoUserBreeds->setWordWrap(true);
    lblNoUserBreeds->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    userSide->addWidget(lblNoUserBreeds);
    lbUserBreeds = new QListWidget(this);
    lbUserBreeds->setMinimumWidth(260);
    userSide->addWidget(lbUserBreeds, 1);
    outer->addLayout(userSide, 1);

    // The editor.
    paBreedEdit = new QFrame(this);
    auto* edit = new QVBoxLayout(paBreedEdit);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->addWidget(MakeHeaderPanel(lblBreedEditHeader, paBreedEdit));
    auto* nameRow = new QHBoxLayout;
    lblUserBreedName = new QLabel(paBreedEdit);
    edUserBreedName = new QLineEdit(paBreedEdit);
    nameRow->addWidget(lblUserBreedName);
    nameRow->addWidget(edUserBreedName, 1);
    edit->addLayout(nameRow);
    auto* copyRow = new QHBoxLayout;
    lblCopyBreedInfo = new QLabel(paBreedEdit);
    cbCopyBreedInfo = new QComboBox(paBreedEdit);
    cbCopyBreedInfo->setMaxVisibleItems(15);
    copyRow->addWidget(lblCopyBreedInfo);
    copyRow->addWidget(cbCopyBreedInfo, 1);
    edit->addLayout(copyRow);
    const int rows = KFirstCountryRow + int(BreedEditCountries().size());
    vlBreedEdit = new QTableWidget(rows, 2, paBreedEdit);
    vlBreedEdit->verticalHeader()->hide();
    vlBreedEdit->setColumnWidth(0, 153);
    vlBreedEdit->setColumnWidth(1, 204);
    vlBreedEdit->horizontalHeader()->setStretchLastSection(true);
    vlBreedEdit->setSelectionMode(QAbstractItemView::SingleSelection);
    vlBreedEdit->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    vlBreedEdit->setWordWrap(false);
    const int rowHeight = fontMetrics().height() + 6;
    vlBreedEdit->verticalHeader()->setDefaultSectionSize(rowHeight);
    vlBreedEdit->verticalHeader()->setMinimumSectionSize(rowHeight);
    vlBreedEdit->setFixedHeight(rowHeight * (rows + 2));
    cbBloodType = new QComboBox(vlBreedEdit);
    vlBreedEdit->setCellWidget(KBloodTypeRow, 1, cbBloodType);
    edit->addWidget(vlBreedEdit);
    auto* editButtons = new QHBoxLayout;
    btnSaveSelectedBreed = PageToolButton(paBreedEdit, QStyle::SP_DialogSaveButton);
    btnCancelSelectedBreed = PageToolButton(paBreedEdit, QStyle::SP_DialogCancelButton);
    for (QToolButton* b : {btnSaveSelectedBreed, btnCancelSelectedBreed})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    editButtons->addWidget(btnSaveSelectedBreed);
    editButtons->addWidget(btnCancelSelectedBreed);
    editButtons->addStretch(1);
    edit->addLayout(editButtons);
    edit->addStretch(1);
    outer->addWidget(paBreedEdit, 1);
    paBreedEdit->hide();
    vlBreedEdit->installEventFilter(this);

    connect(btnNewUserBreed, &QToolButton::clicked, this, &TUserBreedsPage::btnNewUserBreedClick);
    connect(btnCopyStandardBreed, &QToolButton::clicked, this, &TUserBreedsPage::btnCopyStandardBreedClick);
    connect(lbStandardBreeds, &QListWidget::itemDoubleClicked, this, &TUserBreedsPage::lbStandardBreedsDblClick);
    connect(imgStandardBreedsReady, &QToolButton::clicked, this, &TUserBreedsPage::imgStandardBreedsReadyClick);
    connect(imgUserBreedsReady, &QToolButton::clicked, this, &TUserBreedsPage::imgUserBreedsReadyClick);
    connect(lbUserBreeds, &QListWidget::itemClicked, this, &TUserBreedsPage::lbUserBreedsClick);
    connect(lbUserBreeds, &QListWidget::itemDoubleClicked, this, &TUserBreedsPage::btnEditUserBreedClick);
    connect(btnEditUserBreed, &QToolButton::clicked, this, &TUserBreedsPage::btnEditUserBreedClick);
    connect(btnDeleteUserBreed, &QToolButton::clicked, this, &TUserBreedsPage::btnDeleteUserBreedClick);
    connect(btnSaveSelectedBreed, &QToolButton::clicked, this, [this] { btnSaveSelectedBreedClick(); });
    connect(btnCancelSelectedBreed, &QToolButton::clicked, this, &TUserBreedsPage::btnCancelSelectedBreedClick);
    connect(cbCopyBreedInfo, &QComboBox::activated, this, &TUserBreedsPage::cbCopyBreedInfoChange);
    connect(btnUserBreedsHelp, &QToolButton::clicked, this, [] {
        ShowHelpScreen(TranslateText(QStringLiteral("HelpTxt")), TPreferences::UserBreedsHelpURL());
    });
    connect(edUserBreedName, &QLineEdit::textChanged, this, [this] { SetEditHeader(); });
    connect(edUserBreedName, &QLineEdit::returnPressed, this, [this] {
        const int row = CountryRow(ActiveCountry());
        if (row < 0)
            return;
        vlBreedEdit->item(row, 1)->setText(edUserBreedName->text());
        vlBreedEdit->setCurrentCell(row, 1);
        vlBreedEdit->setFocus();
    });
    connect(vlBreedEdit, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (FFillingGrid || column != 1 || row != CountryRow(ActiveCountry()))
            return;
        const QString text = vlBreedEdit->item(row, 1)->text();
        if (edUserBreedName->text() != text)
            edUserBreedName->setText(text);
    });
    connect(vlBreedEdit, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0 && row >= KFirstCountryRow - 1) {
            vlBreedEdit->setCurrentCell(row, 1);
            if (row >= KFirstCountryRow)
                vlBreedEdit->editItem(vlBreedEdit->item(row, 1));
        }
    });
    UpdateButtons();
}

void TUserBreedsPage::Oversett()
{
    lblHeader->setText(TranslateText(QStringLiteral("FavouriteTxt")) + u' ' + TranslateNoun(QStringLiteral("BreedsTxt")));
    btnNewUserBreed->setToolTip(TranslateText(QStringLiteral("NewBreedTxt")));
    btnDeleteUserBreed->setToolTip(TranslateText(QStringLiteral("DeleteBreedTxt")));
    btnEditUserBreed->setToolTip(TranslateText(QStringLiteral("EditBreedTxt")));
    btnCopyStandardBreed->setToolTip(TranslateText(QStringLiteral("AddTxt")) + u' '
                                     + TranslateNoun(QStringLiteral("BreedsTxt")));
    btnUserBreedsHelp->setToolTip(TranslateText(QStringLiteral("HelpTxt")));
    imgUserBreedsReady->setToolTip(TranslateText(QStringLiteral("ClickWhenReadyTxt")));
    lblStandardHeader->setText(TranslateText(QStringLiteral("CopyTxt")) + QStringLiteral(": - ")
                               + TranslateText(QStringLiteral("SelectBreedTxt")));
    lbStandardBreeds->setToolTip(TranslateText(QStringLiteral("DblClickToSelectTxt")));
    imgStandardBreedsReady->setToolTip(TranslateText(QStringLiteral("ClickWhenReadyTxt")));
    lblUserBreedName->setText(TranslateText(QStringLiteral("BreedNameTxt")));
    lblCopyBreedInfo->setText(TranslateText(QStringLiteral("CopyInformationTxt")));
    vlBreedEdit->setHorizontalHeaderLabels({TranslateText(QStringLiteral("PropertyTxt")),
                                            TranslateText(QStringLiteral("BodyWeightTxt")) + QStringLiteral(" / ")
                                                + TranslateText(QStringLiteral("BreedNameTxt"))});
    btnSaveSelectedBreed->setText(TranslateText(QStringLiteral("SaveTxt")));
    btnCancelSelectedBreed->setText(TranslateText(QStringLiteral("CancelTxt")));
    const int blood = cbBloodType->currentIndex();
    cbBloodType->clear();
    for (TBloodType t : {btColdBlood, btWarmBlood, btFullBlood})
        cbBloodType->addItem(BloodTypeName(t));
    cbBloodType->setCurrentIndex(blood < 0 ? 0 : blood);
    SetEditHeader();
}

int TUserBreedsPage::CountryRow(int Country) const
{
    const qsizetype at = BreedEditCountries().indexOf(Country);
    return at < 0 ? -1 : KFirstCountryRow + int(at);
}

void TUserBreedsPage::SetEditHeader()
{
    lblBreedEditHeader->setText(TranslateText(QStringLiteral("EditBreedTxt")) + u' ' + edUserBreedName->text());
}

void TUserBreedsPage::RefreshUserList(const QString& Select)
{
    lbUserBreeds->clear();
    QStringList names;
    UserBreeds().GetBreedNames(ActiveCountry(), names);
    lbUserBreeds->addItems(names);
    lblNoUserBreeds->setText(NotFoundLine());
    lblNoUserBreeds->setVisible(names.isEmpty());
    lbUserBreeds->setCurrentRow(-1);
    lbUserBreeds->clearSelection();
    if (!Select.isEmpty() && !names.isEmpty()) {
        const auto found = lbUserBreeds->findItems(Select, Qt::MatchExactly);
        if (!found.isEmpty())
            lbUserBreeds->setCurrentItem(found.first());
    }
    UpdateButtons();
}

void TUserBreedsPage::ShowUserBreedsPage()
{
    RefreshUserList();
    QStringList standard;
    StandardBreeds().GetBreedNames(ActiveCountry(), standard);
    lbStandardBreeds->clear();
    lbStandardBreeds->addItems(standard);
    {
        const QSignalBlocker block(cbCopyBreedInfo);
        cbCopyBreedInfo->clear();
        cbCopyBreedInfo->addItems(standard);
        cbCopyBreedInfo->setCurrentIndex(standard.isEmpty() ? -1 : 0);
    }
    paStandardBreeds->hide();
    Oversett();
    UpdateButtons();
}

QString TUserBreedsPage::SelectedUserName() const
{
    const QListWidgetItem* item = lbUserBreeds->currentItem();
    if (!item || !item->isSelected() || UserBreeds().Count() == 0)
        return QString();
    return item->text();
}

void TUserBreedsPage::UpdateButtons()
{
    btnDeleteUserBreed->setEnabled(!SelectedUserName().isEmpty());
}

void TUserBreedsPage::btnNewUserBreedClick()
{
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("BuildYourShortlistOfStandardBreedsTxt")) + QStringLiteral(": ")
                               + TranslateText(QStringLiteral("ClickTxt")) + QStringLiteral("  \"")
                               + btnCopyStandardBreed->toolTip() + u'"' + KCRLF + KCRLF
                               + TranslateText(QStringLiteral("UsersCannotCreateNewBreedsInThisVersionOfLynvaleTxt")) + KCRLF
                               + TranslateText(QStringLiteral("ContactUsWithInformationForAdditionOfMissingBreedsTxt")));
}

void TUserBreedsPage::btnCopyStandardBreedClick()
{
    if (paBreedEdit->isVisible() || FSelectedBreed)
        CloseEditor();
    paStandardBreeds->show();
}

void TUserBreedsPage::lbStandardBreedsDblClick(QListWidgetItem* Item)
{
    if (!Item)
        return;
    const QString name = Item->text();
    if (UserBreeds().HasBreed(name, ActiveCountry()))
        return;
    const TBreed* standard = StandardBreeds().GetBreed(name, ActiveCountry());
    if (!standard)
        return;
    UserBreeds().AddBreed(StandardBreeds().GetBreedPtr(standard->BreedID));
    RefreshUserList(name);
}

void TUserBreedsPage::imgStandardBreedsReadyClick() { paStandardBreeds->hide(); }

void TUserBreedsPage::imgUserBreedsReadyClick()
{
    if (!WriteUserBreedsFile(UserBreeds()))
        return;  // told by the save; the dialog stays open
    QStringList names;
    UserBreeds().GetBreedNames(ActiveCountry(), names);
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("MyBreedsTxt")) + QStringLiteral(": ")
                               + QString::number(UserBreeds().Count()) + u' ' + TranslateNoun(QStringLiteral("BreedsTxt"))
                               + u' ' + TranslateTextLowerFirst(QStringLiteral("SavedTxt")) + KCRLF + KCRLF
                               + names.join(KCRLF));
    emit CloseRequested();
}

void TUserBreedsPage::lbUserBreedsClick()
{
    // Only selects: the editor keeps the breed it opened.
    UpdateButtons();
}

void TUserBreedsPage::btnEditUserBreedClick()
{
    const QString name = SelectedUserName();
    TBreed* breed = name.isEmpty() ? nullptr : UserBreeds().GetBreed(name, ActiveCountry());
    if (breed) {
        FSelectedBreed = breed;
        FEditingExistingBreed = true;
        paStandardBreeds->hide();
        paBreedEdit->show();
        edUserBreedName->setText(name);
        SetEditHeader();
        FillGrid(*breed);
        vlBreedEdit->setFocus();
    } else {
        UserNotifier().ShowMessage(NotSelectedMessage());
    }
    lbUserBreeds->clearSelection();
    lbUserBreeds->setCurrentRow(-1);
    UpdateButtons();
}

void TUserBreedsPage::FillGrid(const TBreed& Breed)
{
    FFillingGrid = true;
    const auto set = [this](int row, const QString& key, const QString& value, bool editable) {
        auto* keyItem = new QTableWidgetItem(key);
        keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        vlBreedEdit->setItem(row, 0, keyItem);
        auto* valueItem = new QTableWidgetItem(value);
        valueItem->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                     : Qt::ItemIsEnabled);
        vlBreedEdit->setItem(row, 1, valueItem);
    };
    const QString bodyWeight = TranslateText(QStringLiteral("BodyWeightTxt"));
    set(KMaleRow, bodyWeight + u' ' + TranslateText(QStringLiteral("StallionTxt")), BreedWeightCell(Breed.MaleWeight), true);
    set(KFemaleRow, bodyWeight + u' ' + TranslateText(QStringLiteral("FemaleTxt")), BreedWeightCell(Breed.FemaleWeight),
        true);
    vlBreedEdit->item(KMaleRow, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vlBreedEdit->item(KFemaleRow, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    set(KBloodTypeRow, TranslateText(QStringLiteral("BloodTypeTxt")), QString(), false);
    cbBloodType->setCurrentIndex(int(Breed.BloodType));
    set(KBloodTypeRow + 1, QString(), QString(), false);
    const std::map<int, QString> names = BreedEditNames(Breed, ActiveCountry());
    for (int country : BreedEditCountries())
        set(CountryRow(country), Breed.AliasCountryKey(country), names.at(country), true);
    vlBreedEdit->setCurrentCell(KMaleRow, 1);
    FFillingGrid = false;
}

void TUserBreedsPage::CloseEditor()
{
    FSelectedBreed = nullptr;
    FEditingExistingBreed = false;
    paBreedEdit->hide();
}

void TUserBreedsPage::btnDeleteUserBreedClick()
{
    const QString name = SelectedUserName();
    TBreed* breed = name.isEmpty() ? nullptr : UserBreeds().GetBreed(name, ActiveCountry());
    if (!breed) {
        UserNotifier().ShowMessage(NotSelectedMessage());
        return;
    }
    if (UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("BreedTxt")),
                           TranslateText(QStringLiteral("DeleteTxt")) + u' ' + breed->DisplayName(ActiveCountry()))
        != TDialogAnswer::Yes)
        return;
    if (breed == FSelectedBreed)
        CloseEditor();
    UserBreeds().RemoveBreed(breed->BreedID);
    WriteUserBreedsFile(UserBreeds());
    RefreshUserList();
}

bool TUserBreedsPage::btnSaveSelectedBreedClick()
{
    if (!FSelectedBreed)
        return false;
    TBreedEditInput input;
    input.NameEdit = edUserBreedName->text();
    input.MaleWeight = vlBreedEdit->item(KMaleRow, 1)->text();
    input.FemaleWeight = vlBreedEdit->item(KFemaleRow, 1)->text();
    input.BloodTypeIndex = cbBloodType->currentIndex();
    input.ActiveCountry = ActiveCountry();
    for (int country : BreedEditCountries())
        input.Names[country] = vlBreedEdit->item(CountryRow(country), 1)->text();
    const TBreedEditValues values = ReadBreedEdit(input);
    const TBreedEditCheck check = CheckBreedEdit(input, values);
    switch (check) {
    case TBreedEditCheck::EmptyName:
        UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("WarningTxt")),
                           BreedEditCheckMessage(check, input.NameEdit));
        edUserBreedName->setFocus();
        return false;
    case TBreedEditCheck::WeightOutOfRange:
        UserNotifier().ShowMessage(BreedEditCheckMessage(check, input.NameEdit));
        return false;
    case TBreedEditCheck::MissingUkName:
        UserNotifier().ShowMessage(BreedEditCheckMessage(check, input.NameEdit));
        vlBreedEdit->setCurrentCell(CountryRow(44), 1);
        return false;
    case TBreedEditCheck::Ok: break;
    }
    ApplyBreedEdit(*FSelectedBreed, values);
    if (!FEditingExistingBreed && !UserBreeds().HasBreed(FSelectedBreed->BreedID)) {
        TBreedPtr owned = StandardBreeds().GetBreedPtr(FSelectedBreed->BreedID);
        if (owned)
            UserBreeds().AddBreed(owned);
    }
    if (!WriteUserBreedsFile(UserBreeds()))
        return false;  // told by the save; the editor stays open
    CloseEditor();
    RefreshUserList();
    return true;
}

void TUserBreedsPage::btnCancelSelectedBreedClick()
{
    CloseEditor();
    RefreshUserList();
}

void TUserBreedsPage::cbCopyBreedInfoChange(int Index)
{
    if (!FSelectedBreed || Index < 0)
        return;
    const TBreed* source = StandardBreeds().GetBreed(cbCopyBreedInfo->itemText(Index), ActiveCountry());
    if (source)
        FillGrid(*source);
}

bool TUserBreedsPage::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == vlBreedEdit && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int next = (vlBreedEdit->currentRow() + 1) % vlBreedEdit->rowCount();
            vlBreedEdit->setCurrentCell(next, 1);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
