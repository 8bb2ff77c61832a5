#include "uNewHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/WidgetNames.h"
#include "register/seams/INewHorseDialog.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"
#include "register/horse/uWeight.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int KFormWidth = 290;


int ActiveCountry() { return TPreferences::ActiveCountry(); }

// Rounded to the nearest whole number, halves to even.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

QLabel* HeaderPanel(QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(205, 133, 63));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(32);
    label->setWordWrap(true);
    return label;
}

QPushButton* ChoicePanel(QWidget* Parent)
{
    auto* button = new QPushButton(Parent);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setMinimumHeight(36);
    return button;
}

QPushButton* ActionButton(QWidget* Parent)
{
    auto* button = new QPushButton(Parent);
    button->setAutoDefault(false);
    return button;
}

void SetChosen(QPushButton* Chosen, QPushButton* Partner)
{
    for (QPushButton* button : {Chosen, Partner}) {
        QFont font = button->font();
        font.setBold(button == Chosen);
        button->setFont(font);
        button->setChecked(button == Chosen);
    }
}

// A weight as the weight field shows it: at most one decimal, no trailing zeros.
QString WeightText(double Weight)
{
    QString text = FloatToTextNoExponent(7, 1, Weight).trimmed();
    const QString zero = QString(GFormatSettings().DecimalSeparator) + QStringLiteral("0");
    if (text.endsWith(zero))
        text.chop(zero.size());
    return text;
}

QString AgeItem(int Number) { return QStringLiteral("%1").arg(Number, 4); }

void SetIndexOrNone(QComboBox* Combo, int Index)
{
    Combo->setCurrentIndex(Index >= 0 && Index < Combo->count() ? Index : -1);
}

class TNewHorseDialogWidgets : public INewHorseDialog {
public:
    bool ShowfrmNewHorse(THorse& Horse) override
    {
        TfrmNewHorse dialog(DialogParent(), &Horse);
        dialog.exec();
        return dialog.HorseAccept == 1;
    }
};

} // namespace

TfrmNewHorse::TfrmNewHorse(QWidget* AOwner, THorse* HP)
    : QDialog(AOwner)
    , HO(HP)
{
    setWindowTitle(T("NewHorseTxt"));
    if (HO && HO->OwnerStablePtr) {
        FHorseID = HO->OwnerStablePtr->GetHorseID(HO->Name());
        setWindowIcon(dmImageLists().Image20(HO->OwnerStablePtr->IsModelHorseStable ? 25 : 24));
    }
    setFixedWidth(KFormWidth);

    Pages = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pages);

    // ---- step 1
    paStart = new QWidget(Pages);
    paStartHeader = HeaderPanel(paStart);
    paYoung = ChoicePanel(paStart);
    paAdult = ChoicePanel(paStart);
    paMale = ChoicePanel(paStart);
    paFemale = ChoicePanel(paStart);
    lvStatus = new QTreeWidget(paStart);
    lvStatus->setColumnCount(2);
    lvStatus->setHeaderHidden(true);
    lvStatus->setRootIsDecorated(false);
    lvStatus->setSelectionMode(QAbstractItemView::NoSelection);
    lvStatus->setFocusPolicy(Qt::NoFocus);
    lvStatus->setFixedHeight(66);
    paBreeds = new QWidget(paStart);
    lblStandardBreeds = new QLabel(paBreeds);
    cbStandardBreed = Named(new QComboBox(paBreeds), "cbStandardBreed");
    lblUserBreed = new QLabel(paBreeds);
    cbUserBreeds = new QComboBox(paBreeds);
    for (QComboBox* combo : {cbStandardBreed, cbUserBreeds}) {
        combo->setMaxVisibleItems(20);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto* breedLayout = new QVBoxLayout(paBreeds);
    breedLayout->setContentsMargins(0, 0, 0, 0);
    breedLayout->addWidget(lblStandardBreeds);
    breedLayout->addWidget(cbStandardBreed);
    breedLayout->addWidget(lblUserBreed);
    breedLayout->addWidget(cbUserBreeds);
    btnStartReady = Named(ActionButton(paStart), "btnStartReady");
    btnCancelHorse0 = ActionButton(paStart);

    auto* startLayout = new QVBoxLayout(paStart);
    startLayout->addWidget(paStartHeader);
    auto* ages = new QHBoxLayout;
    ages->addWidget(paYoung);
    ages->addWidget(paAdult);
    startLayout->addLayout(ages);
    auto* sexes = new QHBoxLayout;
    sexes->addWidget(paMale);
    sexes->addWidget(paFemale);
    startLayout->addLayout(sexes);
    startLayout->addWidget(lvStatus);
    startLayout->addWidget(paBreeds);
    startLayout->addStretch();
    auto* startButtons = new QHBoxLayout;
    startButtons->addWidget(btnStartReady);
    startButtons->addWidget(btnCancelHorse0);
    startLayout->addLayout(startButtons);
    Pages->addWidget(paStart);

    // ---- step 2
    paDetails = new QWidget(Pages);
    paDetailsHeader = HeaderPanel(paDetails);
    lblHorseName = new QLabel(paDetails);
    edHorsename = new QLineEdit(paDetails);
    lblBreed = new QLabel(paDetails);
    lblBreed->setWordWrap(true);
    lblBodyWeightToday = new QLabel(paDetails);
    edBWNow = new QLineEdit(paDetails);
    grbAgeData = new QGroupBox(paDetails);
    lblBirthDate = new QLabel(grbAgeData);
    dtpBirthDate = Named(new TDateEdit(grbAgeData), "dtpBirthDate");
    dtpBirthDate->setCalendarPopup(true);
    lblAgeDef = new QLabel(grbAgeData);
    lblYears = new QLabel(grbAgeData);
    cbYears = new QComboBox(grbAgeData);
    lblMonths = new QLabel(grbAgeData);
    cbMonths = new QComboBox(grbAgeData);
    for (QComboBox* combo : {cbYears, cbMonths}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    edBWNow->installEventFilter(this);
    auto* ageLayout = new QGridLayout(grbAgeData);
    ageLayout->addWidget(lblBirthDate, 0, 0);
    ageLayout->addWidget(dtpBirthDate, 0, 1, 1, 3);
    ageLayout->addWidget(lblAgeDef, 1, 0);
    ageLayout->addWidget(cbYears, 1, 1);
    ageLayout->addWidget(lblYears, 1, 2);
    ageLayout->addWidget(cbMonths, 2, 1);
    ageLayout->addWidget(lblMonths, 2, 2);
    ageLayout->setColumnStretch(3, 1);
    btnDetailsReady = ActionButton(paDetails);
    btnCancelHorse = ActionButton(paDetails);

    auto* detailsLayout = new QVBoxLayout(paDetails);
    detailsLayout->addWidget(paDetailsHeader);
    detailsLayout->addWidget(lblHorseName);
    detailsLayout->addWidget(edHorsename);
    detailsLayout->addWidget(lblBreed);
    detailsLayout->addWidget(lblBodyWeightToday);
    detailsLayout->addWidget(edBWNow);
    detailsLayout->addWidget(grbAgeData);
    detailsLayout->addStretch();
    auto* detailsButtons = new QHBoxLayout;
    detailsButtons->addWidget(btnDetailsReady);
    detailsButtons->addWidget(btnCancelHorse);
    detailsLayout->addLayout(detailsButtons);
    Pages->addWidget(paDetails);

    connect(paYoung, &QPushButton::clicked, this, [this] { actAgeExecute(paYoung); });
    connect(paAdult, &QPushButton::clicked, this, [this] { actAgeExecute(paAdult); });
    connect(paMale, &QPushButton::clicked, this, [this] { actGenderExecute(paMale); });
    connect(paFemale, &QPushButton::clicked, this, [this] { actGenderExecute(paFemale); });
    connect(cbStandardBreed, &QComboBox::activated, this, [this] { cbStandardBreedChange(cbStandardBreed); });
    connect(cbUserBreeds, &QComboBox::activated, this, [this] { cbStandardBreedChange(cbUserBreeds); });
    connect(btnStartReady, &QPushButton::clicked, this, &TfrmNewHorse::btnStartReadyClick);
    connect(btnDetailsReady, &QPushButton::clicked, this, &TfrmNewHorse::btnDetailsReadyClick);
    connect(btnCancelHorse0, &QPushButton::clicked, this, &TfrmNewHorse::btnCancelClick);
    connect(btnCancelHorse, &QPushButton::clicked, this, &TfrmNewHorse::btnCancelClick);
    // Return answers the step's "ready" button; Escape cancels (the dialog's own key).
    btnStartReady->setDefault(true);
    connect(Pages, &QStackedWidget::currentChanged, this,
            [this] { (Pages->currentWidget() == paDetails ? btnDetailsReady : btnStartReady)->setDefault(true); });
    connect(dtpBirthDate, &QDateEdit::dateChanged, this, &TfrmNewHorse::dtpBirthDateChange);
    connect(cbYears, &QComboBox::activated, this, &TfrmNewHorse::cbAgeChange);
    connect(cbMonths, &QComboBox::activated, this, &TfrmNewHorse::cbAgeChange);

    if (THorseStableWindowBook* book = RegisteredHorseStableWindowBook())
        book->NewHorseWindowOpened(HO, this);
    connect(this, &QDialog::finished, this, [this] {
        if (THorseStableWindowBook* book = RegisteredHorseStableWindowBook())
            book->WindowClosed(this);
    });
}

void TfrmNewHorse::HorseFreed()
{
    HO = nullptr;
    HorseAccept = 0;
    reject();
}

void TfrmNewHorse::showEvent(QShowEvent* event)
{
    if (!FShown) {
        FShown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmNewHorse::FormShow()
{
    Pages->setCurrentWidget(paStart);
    dtpBirthDate->setDisplayFormat(GFormatSettings().ShortDateFormat);
    const int country = ActiveCountry();
    QStringList names;
    if (GStandardBreeds())
        GStandardBreeds()->GetBreedNames(country, names);
    cbStandardBreed->clear();
    cbStandardBreed->addItems(names);
    cbStandardBreed->setCurrentIndex(-1);
    const bool userBreeds = GUserBreeds() && GUserBreeds()->Count() > 0;
    cbUserBreeds->clear();
    if (userBreeds) {
        names.clear();
        GUserBreeds()->GetBreedNames(country, names);
        cbUserBreeds->addItems(names);
    }
    cbUserBreeds->setCurrentIndex(-1);
    cbUserBreeds->setVisible(userBreeds);
    lblUserBreed->setVisible(userBreeds);

    const TStable* stable = HO ? HO->OwnerStablePtr : nullptr;
    if (stable && !stable->PreSelectedBreedGlobalName().isEmpty()) {
        const QString global = stable->PreSelectedBreedGlobalName();
        TBreed* breed = GStandardBreeds() ? GStandardBreeds()->GetBreed(global) : nullptr;
        if (!breed && GUserBreeds())
            breed = GUserBreeds()->GetBreed(global);
        if (breed) {
            SelectedBreed = breed;
            const QString display = breed->DisplayName(country);
            cbStandardBreed->setCurrentIndex(cbStandardBreed->findText(display, Qt::MatchExactly));
            cbUserBreeds->setCurrentIndex(cbUserBreeds->findText(display, Qt::MatchExactly));
        }
    }

    paStartHeader->setText(T("AgeTxt") + QStringLiteral(" ") + T("SexTxt") + QStringLiteral(" ") + T("BreedTxt"));
    paYoung->setText(T("YoungHorseTxt"));
    paAdult->setText(T("AdultTxt"));
    paMale->setText(SexName(seMale));
    paFemale->setText(SexName(seFemale));
    btnDetailsReady->setText(T("SaveTxt"));
    btnCancelHorse->setText(T("CancelTxt"));
    btnCancelHorse0->setText(T("CancelTxt"));
    btnStartReady->setText(T("ClickWhenReadyTxt"));
    lblStandardBreeds->setText(T("StandardBreedsTxt"));
    lblUserBreed->setText(T("MyBreedsTxt"));
    SelectBreedText = T("SelectTxt") + QStringLiteral(" ") + LowerFirst(T("BreedTxt"));
    cbStandardBreed->setPlaceholderText(SelectBreedText);
    cbUserBreeds->setPlaceholderText(SelectBreedText);
    paDetailsHeader->setText(T("NameTxt") + QStringLiteral(" - ") + T("BirthDateTxt") + QStringLiteral(" - ") +
                             T("BodyWeightTxt"));
    lblHorseName->setText(T("NameTxt"));
    grbAgeData->setTitle(T("AgeTxt"));
    lblBirthDate->setText(T("BirthDateTxt"));
    lblAgeDef->setText(T("AgeTxt"));
    lblYears->setText(T("YearTxt"));
    lblMonths->setText(T("MonthTxt"));
    lblBodyWeightToday->setText(T("BodyWeightTxt") + QStringLiteral(" (kg)"));

    actAgeExecute(paAdult);
    actGenderExecute(paFemale);
}

void TfrmNewHorse::actAgeExecute(QPushButton* Sender)
{
    SetChosen(Sender, Sender == paYoung ? paAdult : paYoung);
    SelectedCategory = Sender == paYoung ? acYoung : acMaintenance;
    RefreshStatusList();
}

void TfrmNewHorse::actGenderExecute(QPushButton* Sender)
{
    SetChosen(Sender, Sender == paMale ? paFemale : paMale);
    SelectedSex = Sender == paMale ? seMale : seFemale;
    RefreshStatusList();
}

const TBreeds* TfrmNewHorse::CollectionOf(QComboBox* Combo) const
{
    return Combo == cbUserBreeds ? GUserBreeds().get() : GStandardBreeds().get();
}

void TfrmNewHorse::cbStandardBreedChange(QComboBox* Sender)
{
    const TBreeds* breeds = CollectionOf(Sender);
    SelectedBreed = breeds ? breeds->GetBreed(Sender->currentText(), ActiveCountry()) : nullptr;
    RefreshStatusList();
}

void TfrmNewHorse::RefreshStatusList()
{
    lvStatus->clear();
    const int quarter = lvStatus->width() / 4;
    lvStatus->setColumnWidth(0, quarter - 2);
    lvStatus->setColumnWidth(1, quarter * 3 - 2);
    const auto add = [this](const QString& Caption, const QString& Value) {
        new QTreeWidgetItem(lvStatus, {Caption, Value});
    };
    add(T("SexTxt"), SexName(SelectedSex));
    add(T("AgeTxt"), SelectedCategory == acYoung ? T("YoungHorseTxt") : T("AdultTxt"));
    add(T("BreedTxt"), SelectedBreed ? SelectedBreed->DisplayName(ActiveCountry()) : T("NotSelectedTxt"));
}

void TfrmNewHorse::RefuseWithoutBreed()
{
    UserNotifier().ShowMessage(T("SelectTxt") + QStringLiteral(" ") + LowerFirst(T("BreedTxt")) +
                               QStringLiteral("!"));
    cbStandardBreed->setFocus();
}

double TfrmNewHorse::BreedAdultWeight() const
{
    return BreedAdultWeightForSex(SelectedBreed, SelectedSex);
}

QString TfrmNewHorse::EstimatedWeightText() const
{
    const double weight = TheoreticalBodyWeightCurve(DateToDelphiSerial(ClockToday()),
                                                     DateToDelphiSerial(dtpBirthDate->date()), BreedAdultWeight());
    return FloatToTextNoExponent(4, 0, weight);
}

void TfrmNewHorse::SetBirthDate(const QDate& Date)
{
    const QSignalBlocker blocker(dtpBirthDate);
    dtpBirthDate->setDate(Date);
}

void TfrmNewHorse::btnStartReadyClick()
{
    if (!HO)
        return;
    if (!SelectedBreed) {
        RefuseWithoutBreed();
        return;
    }
    HO->BreedID = SelectedBreed->BreedID;
    HO->Data.ExpectedAdultWeight = BreedAdultWeight();
    Pages->setCurrentWidget(paDetails);

    const bool young = SelectedCategory == acYoung;
    {
        const QSignalBlocker years(cbYears);
        const QSignalBlocker months(cbMonths);
        cbYears->clear();
        for (int n = young ? 0 : 3; n <= (young ? 2 : 40); ++n)
            cbYears->addItem(AgeItem(n));
        cbMonths->clear();
        for (int n = 0; n <= 11; ++n)
            cbMonths->addItem(AgeItem(n));
    }
    edHorsename->setText(HO->Name());
    const QDate today = ClockToday();
    if (young) {
        SetBirthDate(today.addMonths(-6));
        lblMonths->show();
        cbMonths->show();
        cbYears->setCurrentIndex(0);
        cbMonths->setCurrentIndex(6);
        edBWNow->setText(EstimatedWeightText());
    } else {
        SetBirthDate(today.addMonths(-60));
        cbYears->setCurrentIndex(2);
        lblMonths->hide();
        cbMonths->hide();
        edBWNow->setText(WeightText(BreedAdultWeight()));
    }
    HO->Data.BirthDate = dtpBirthDate->date();
    lblBreed->setText(T("BreedTxt") + QStringLiteral(": ") + SelectedBreed->DisplayName(ActiveCountry()));
    edHorsename->setFocus();
}

void TfrmNewHorse::AfterAgeChange()
{
    if (SelectedCategory == acYoung)
        edBWNow->setText(EstimatedWeightText());
}

void TfrmNewHorse::dtpBirthDateChange()
{
    const QDate today = ClockToday();
    const QDate birth = dtpBirthDate->date();
    if (birth > today) {
        UserNotifier().ShowMessage(T("IllegalBirthdateTxt"));
        SetBirthDate(today);
        dtpBirthDate->setFocus();
        return;
    }
    const double days = static_cast<double>(birth.daysTo(today));
    const int years = RoundEven(days / 365);
    SetIndexOrNone(cbYears, SelectedCategory == acYoung ? years : years - 3);
    SetIndexOrNone(cbMonths, RoundEven((days - 365.0 * years) / 30.4));
    AfterAgeChange();
}

void TfrmNewHorse::BirthDateFromCombos()
{
    const int years = std::max(0, cbYears->currentIndex());
    const int months = std::max(0, cbMonths->currentIndex());
    const double days = SelectedCategory == acYoung ? years * 365.4 + months * 30.4 : (years + 3) * 365.4;
    const QDateTime now = ClockNow();
    SetBirthDate(now.addSecs(-static_cast<qint64>(std::llround(days * 86400.0))).date());
}

void TfrmNewHorse::cbAgeChange()
{
    BirthDateFromCombos();
    AfterAgeChange();
}

void TfrmNewHorse::cbYearsKeyPress()
{
    const bool young = SelectedCategory == acYoung;
    for (QComboBox* combo : {cbYears, cbMonths}) {
        const QString typed = combo->currentText().trimmed();
        int found = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).trimmed() == typed)
                found = i;
        const QSignalBlocker blocker(combo);
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo == cbYears)
            combo->setCurrentIndex(young ? 1 : 2);
        else if (young)
            combo->setCurrentIndex(6);
    }
    cbAgeChange();
}

bool TfrmNewHorse::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Watched == edBWNow) {
                dtpBirthDate->setFocus();
                return true;
            }
            for (QComboBox* combo : {cbYears, cbMonths})
                if (Watched == combo || Watched == combo->lineEdit()) {
                    cbYearsKeyPress();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmNewHorse::btnDetailsReadyClick()
{
    if (!HO)
        return;
    const QString name = edHorsename->text().trimmed();
    TStable* stable = HO->OwnerStablePtr;
    bool taken = stable && stable->HasHorse(name);
    if (!taken && stable && ServerOnline()) {
        QStringList serverNames;
        GServerStableCollection().ServerGetListOfHorseNames(UserAccount().UserID, *stable, serverNames);
        taken = serverNames.contains(name, Qt::CaseInsensitive);
    }
    const bool missing = name.isEmpty();
    const bool illegal = !missing && !CheckIllegalNameChars(name);
    if (taken || illegal || missing) {
        QString message;
        if (taken)
            message = DoubleQuoted(name) + QStringLiteral(": ") + T("NameTxt") + QStringLiteral(" ") +
                      LowerFirst(T("ExistsTxt")) + QStringLiteral(". ") + T("ChangeTxt") + QStringLiteral(" ") +
                      LowerFirst(T("HorseNameTxt")) + KCRLF;
        if (illegal)
            message += T("NameHasIllegalCharactersTxt");
        if (missing)
            message += T("NameTxt") + QStringLiteral(": ") + LowerFirst(T("MissingTxt"));
        UserNotifier().ShowMessage(message);
        edHorsename->setText(HO->Name());
        edHorsename->setFocus();
        return;
    }
    if (!SelectedBreed) {
        RefuseWithoutBreed();
        return;
    }
    HO->SetName(name);
    HO->Data.BirthDate = dtpBirthDate->date();
    HO->Data.Sex = SelectedSex;
    HO->Data.AnimalCategory = SelectedCategory;
    HO->BreedID = SelectedBreed->BreedID;
    HO->Data.ExpectedAdultWeight = BreedAdultWeight();

    const double weight = TextToFloat(edBWNow->text());
    if (weight < KMinWeight || weight > KMaxWeight) {
        UserNotifier().ShowMessage(T("InvalidWeightTxt") + KCRLF + T("ValidRangeTxt") +
                                   QStringLiteral(": 20 <-> 1200 kg"));
        edBWNow->setFocus();
        return;
    }
    const double today = DateToDelphiSerial(ClockToday());
    HO->BodyWeights.Clear();
    if (SelectedCategory == acYoung) {
        HO->InitializeYoungHorseBodyWeights();
        if (EstimatedWeightText().compare(edBWNow->text(), Qt::CaseInsensitive) != 0) {
            HO->BodyWeights.Delete(1);
            HO->BodyWeights.Add(today, weight, 1);
        }
    } else {
        HO->BodyWeights.Add(today, weight, 1);
    }
    HorseAccept = 1;
    accept();
}

void TfrmNewHorse::btnCancelClick()
{
    HorseAccept = 0;
    accept();
}

void InstallNewHorseDialog()
{
    static TNewHorseDialogWidgets dialog;
    SetNewHorseDialog(&dialog);
}
