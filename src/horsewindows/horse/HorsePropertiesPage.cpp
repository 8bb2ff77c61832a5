// The properties page: identification, owner and breed, the working copy's mapping to
// the controls and the handlers of the single inputs. Its category pages are built in
// HorsePropertiesCategories.cpp.
#include "HorsePropertiesPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/LineEnds.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/Mnemonics.h"
#include "horsewindows/frames/uFrameExercise.h"
#include "horsewindows/frames/uOwnerField.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseExercisePanel.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/HorsePicturePanel.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"
#include "shell/ui/prefs/frmPreferences.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <exception>

namespace {

// Refuses the characters a horse's name may not hold, as typed and as pasted.
class THorseNameValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Every call scans the whole input, so a paste that holds even one refused character is
    // rejected as a whole; an empty input is Acceptable, and the cursor position is not used.
    State validate(QString& Input, int&) const override
    {
        for (QChar c : Input)
            if (IsRefusedHorseNameCharacter(c))
                return Invalid;
        return Acceptable;
    }
};

// Shows the exception's text through the user notifier, so the handlers that catch here report the
// failure instead of letting it leave the Qt event handler.
void Report(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

} // namespace

// The change flags given to the base are the horse changes this page hears of in HorseChanged. The
// controls are built first and only then connected, because each connection needs the widget
// pointers the builders set.
THorsePropertiesPage::THorsePropertiesPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpProperties, Page,
                       THorseChange::Properties | THorseChange::Name | THorseChange::Weight | THorseChange::Owner |
                           THorseChange::Picture | THorseChange::Ration)
{
    // Without a horse there is no model, and the handlers that need the copy check FModel and
    // return early.
    if (Horse()) {
        FModel = std::make_unique<THorsePropertiesModel>(*Horse());
        // The model reports a category change through this callback; the page shows the notice and
        // does not use its return value.
        FModel->OnCategoryChangeNotice = [this](const QString& Caption, const QString& Text) {
            AskShowCategoryChangeNotice(Caption, Text);
        };
    }
    auto* outer = new QVBoxLayout(Page);
    outer->setContentsMargins(6, 6, 6, 6);
    paHorseIdentificationHeader = NewHeader(Page, "paHorseIdentificationHeader");
    outer->addWidget(paHorseIdentificationHeader);
    outer->addLayout(BuildIdentification(Page));
    // The category header and pages: one panel the current-data rule shows and hides.
    paCurrentHorseData = NewNamed<QWidget>(Page, "paCurrentHorseData");
    auto* current = new QVBoxLayout(paCurrentHorseData);
    current->setContentsMargins(0, 0, 0, 0);
    paCurrentHorseDataHeader = NewHeader(paCurrentHorseData, "paCurrentHorseDataHeader");
    current->addWidget(paCurrentHorseDataHeader);
    pcCategory = NewNamed<QTabWidget>(paCurrentHorseData, "pcCategory");
    current->addWidget(pcCategory, 1);
    outer->addWidget(paCurrentHorseData, 1);
    // While the category panel is hidden the room stays below, not in the header above.
    outer->addStretch(0);
    BuildCategoryPages();
    auto* ready = new QHBoxLayout;
    ready->addStretch(1);
    imgHorsePropertiesReady = new TReadyImage(QStringLiteral("imgHorsePropertiesReady"), Page);
    ready->addWidget(imgHorsePropertiesReady);
    outer->addLayout(ready);
    // Clicking the ready image tells the window this page is done, with the rtOverviewWithTabRule
    // choice.
    connect(imgHorsePropertiesReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtOverviewWithTabRule); });
    ConnectIdentification();
    ConnectCategoryPages();
    ConnectReproduction();
}

THorsePropertiesPage::~THorsePropertiesPage() = default;

// Builds the identification form on the left and the breed panel on the right, with stretch 3 to
// 2. The label helper records each label with a caption function in FCaptions, so Retranslate can
// set its text again in the current language.
QLayout* THorsePropertiesPage::BuildIdentification(QWidget* Page)
{
    auto* top = new QHBoxLayout;
    auto* ident = new QFormLayout;
    auto label = [this, Page](const char* Name, std::function<QString()> Caption, QWidget* Buddy) {
        QLabel* l = NewBuddyLabel(Page, Name, Buddy);
        FCaptions.append({l, std::move(Caption)});
        return l;
    };
    // Returns a function, not a text, so the key is translated each time Retranslate runs rather
    // than once at build time.
    auto key = [](const char* Key) { return [Key] { return T(Key); }; };
    edHorseName = NewNamed<QLineEdit>(Page, "edHorseName");
    edHorseName->setValidator(new THorseNameValidator(edHorseName));
    ident->addRow(label("lblEdHorseName", key("NameTxt"), edHorseName), edHorseName);
    dtpBirthDate = NewDatePicker(Page, "dtpBirthDate");
    ident->addRow(label("lblBirthDate", key("BirthDateTxt"), dtpBirthDate), dtpBirthDate);
    auto* sexRow = new QHBoxLayout;
    paMale = NewNamed<QPushButton>(Page, "paMale");
    paFemale = NewNamed<QPushButton>(Page, "paFemale");
    // The two buttons are checkable but not auto-exclusive, so both can be unchecked at once;
    // CopyToControls sets their checked state itself.
    for (QPushButton* b : {paMale, paFemale}) {
        b->setCheckable(true);
        b->setAutoExclusive(false);
        sexRow->addWidget(b);
    }
    lblGender = NewNamed<QLabel>(Page, "lblGender");
    ident->addRow(lblGender, sexRow);
    QWidget* ownerRow = BuildOwnerField(Page);
    // BuildOwnerField sets edHorseOwner, so it has to run before this label is made with
    // edHorseOwner as its buddy.
    ident->addRow(label("lblHorseOwner", key("HorseOwnerTxt"), edHorseOwner), ownerRow);
    // The owner field's list gets its own row with no label, directly under the owner edit.
    ident->addRow(QString(), FOwnerField->List());
    edFathersName = NewNamed<QLineEdit>(Page, "edFathersName");
    // The caption joins two translations, such as the father's word followed by the stallion's
    // word in brackets.
    ident->addRow(label("lblFathersName", [] { return T("FatherTxt") + QStringLiteral(" (") + T("StallionTxt") + u')'; },
                        edFathersName), edFathersName);
    edMothersName = NewNamed<QLineEdit>(Page, "edMothersName");
    ident->addRow(label("lblMothersName", [] { return T("MotherTxt") + QStringLiteral(" (") + T("MareTxt") + u')'; },
                        edMothersName), edMothersName);
    top->addLayout(ident, 3);
    top->addWidget(BuildBreedPanel(Page), 2);
    return top;
}

QWidget* THorsePropertiesPage::BuildOwnerField(QWidget* Page)
{
    // The owner field makes the edit and the list itself, under the given object names; the page
    // keeps the edit as edHorseOwner.
    FOwnerField = new TOwnerField(Page, QStringLiteral("edHorseOwner"), QStringLiteral("lbHorseOwner"));
    edHorseOwner = FOwnerField->Edit();
    btnRegisterOwner = NewNamed<QPushButton>(Page, "btnRegisterOwner");
    btnResetOwner = NewNamed<QPushButton>(Page, "btnResetOwner");
    auto* row = new QWidget(Page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edHorseOwner, 1);
    layout->addWidget(btnRegisterOwner);
    layout->addWidget(btnResetOwner);
    // The list follows the edit in the tab order; the buttons come after it.
    QWidget::setTabOrder(edHorseOwner, FOwnerField->List());
    QWidget::setTabOrder(FOwnerField->List(), btnRegisterOwner);
    QWidget::setTabOrder(btnRegisterOwner, btnResetOwner);

    // These callbacks let the owner field ask whether a horse exists and what its stored owner is,
    // without holding the horse.
    FOwnerField->HasOwnerObject = [this] { return Horse() != nullptr; };
    FOwnerField->CurrentOwner = [this] { return Horse() ? Horse()->HorseOwner : QString(); };
    // The field shows what it gives the horse: the notifier's word of it changes nothing here.
    FOwnerField->TakeOwner = [this](const QString& Name) {
        // The TOwnCommand object is held for the whole model call and is released when the lambda
        // returns.
        const TOwnCommand own(*this);
        if (FModel)
            FModel->TakeOwner(Name);
    };
    // A contact choice passes an e-mail address along with the name; a plain owner name passes
    // none.
    FOwnerField->TakeContact = [this](const QString& Name, const QString& Email) {
        const TOwnCommand own(*this);
        if (FModel)
            FModel->TakeOwner(Name, &Email);
    };
    // After Enter in the owner edit or a choice from its list, focus moves to the name edit.
    FOwnerField->FocusAfterEnter = edHorseName;
    FOwnerField->FocusAfterChoice = edHorseName;
    // Pressing either button is no exit that asks about the typed name first.
    FOwnerField->NoExitFor = {btnResetOwner, btnRegisterOwner};
    connect(btnRegisterOwner, &QPushButton::clicked, this, [this] { FOwnerField->RegisterOwner(); });
    connect(btnResetOwner, &QPushButton::clicked, this, [this] { ClearHorseOwner(); });
    return row;
}

// Builds the breed group: two information labels, the edit button, both breed lists and a row with
// the OK, Cancel and My breeds buttons.
QWidget* THorsePropertiesPage::BuildBreedPanel(QWidget* Page)
{
    grbBreedData = NewNamed<QGroupBox>(Page, "grbBreedData");
    auto* breed = new QFormLayout(grbBreedData);
    lblSelectedBreed = NewInfoLabel(grbBreedData, "lblSelectedBreed");
    lblBreedBloodType = NewInfoLabel(grbBreedData, "lblBreedBloodType");
    cbStandardBreed = NewNamed<QComboBox>(grbBreedData, "cbStandardBreed");
    cbUserDefinedBreed = NewNamed<QComboBox>(grbBreedData, "cbUserDefinedBreed");
    lblUserDefinedBreed = NewBuddyLabel(grbBreedData, "lblUserDefinedBreed", cbUserDefinedBreed);
    // Only this label's caption comes from FCaptions; the other texts in the group are set in
    // Retranslate and ShowSelectedBreed.
    FCaptions.append({lblUserDefinedBreed, [] { return T("UserDefinedBreedsTxt"); }});
    btnEditBreedData = NewNamed<QPushButton>(grbBreedData, "btnEditBreedData");
    auto* row = new QHBoxLayout;
    // NewButtons stores each new button through its pointer and adds it to the row.
    NewButtons(grbBreedData, {{&btnBreedOk, "btnBreedOk"}, {&btnBreedCancel, "btnBreedCancel"},
                              {&btnMyBreeds, "btnMyBreeds"}}, row);
    breed->addRow(lblSelectedBreed);
    breed->addRow(lblBreedBloodType);
    breed->addRow(btnEditBreedData);
    breed->addRow(cbStandardBreed);
    breed->addRow(lblUserDefinedBreed, cbUserDefinedBreed);
    breed->addRow(row);
    return grbBreedData;
}

void THorsePropertiesPage::ConnectIdentification()
{
    // The filter lets the name edit record the original name on focus-in, and lets the date picker
    // handle Enter and ask its question for young horses.
    for (QWidget* w : {static_cast<QWidget*>(edHorseName), static_cast<QWidget*>(dtpBirthDate)})
        w->installEventFilter(this);
    // The callback runs when TFieldEdit commits the edit; ControlsToCopy forces that commit for
    // the parent fields.
    TFieldEdit::Watch(edHorseName, [this] { edHorseNameExit(); });
    // Enter moves on as Tab does.
    connect(edHorseName, &QLineEdit::returnPressed, this, [this] { dtpBirthDate->setFocus(Qt::TabFocusReason); });
    // The parents are the copy's as the user types them.
    TFieldEdit::Watch(edFathersName, [this] {
        if (FModel)
            FModel->Copy.FathersName = edFathersName->text();
    });
    TFieldEdit::Watch(edMothersName, [this] {
        if (FModel)
            FModel->Copy.MothersName = edMothersName->text();
    });
    // Signals are blocked wherever the page sets the date itself, so this flag is raised only by
    // changes made in the picker; dtpBirthDateChange acts only while it is set.
    connect(dtpBirthDate, &QDateEdit::dateChanged, this, [this] { FBirthDateEdited = true; });
    TFieldEdit::Watch(dtpBirthDate, [this] { dtpBirthDateChange(); });
    // The queued connection defers the handler until the click's own handling is finished, so it
    // reads the picker's date after the click.
    if (QCalendarWidget* calendar = dtpBirthDate->calendarWidget())
        connect(calendar, &QCalendarWidget::clicked, this, [this] { dtpBirthDateChange(); }, Qt::QueuedConnection);
    connect(paMale, &QPushButton::clicked, this, [this] { actGenderExecute(seMale); });
    connect(paFemale, &QPushButton::clicked, this, [this] { actGenderExecute(seFemale); });
    connect(btnEditBreedData, &QPushButton::clicked, this, [this] { btnEditBreedDataClick(); });
    connect(btnBreedOk, &QPushButton::clicked, this, [this] { btnBreedOkClick(); });
    connect(btnBreedCancel, &QPushButton::clicked, this, [this] { btnBreedCancelClick(); });
    connect(btnMyBreeds, &QPushButton::clicked, this, [this] {
        // The breeds are managed in preferences; afterwards the selected breed is shown again.
        ShowPreferences(TPrefsCommand::BreedsMenu);
        ShowSelectedBreed();
    });
    // activated is emitted only for a user's choice, so the setCurrentIndex calls in
    // ShowSelectedBreed do not call this handler again.
    connect(cbStandardBreed, &QComboBox::activated, this, [this] { BreedListChoice(false); });
    connect(cbUserDefinedBreed, &QComboBox::activated, this, [this] { BreedListChoice(true); });
    // Qt has no idle actions: the current-data rule runs on every edit it reads.
    const auto update = [this] { ActionList1Update(); };
    connect(edHorseName, &QLineEdit::textChanged, this, update);
    connect(dtpBirthDate, &QDateEdit::dateChanged, this, update);
    for (QComboBox* list : {cbStandardBreed, cbUserDefinedBreed})
        connect(list, &QComboBox::activated, this, update);
    for (QPushButton* b : {btnBreedOk, btnBreedCancel})
        connect(b, &QPushButton::clicked, this, update);
}

// ---- captions ------------------------------------------------------------------------------

void THorsePropertiesPage::Retranslate()
{
    // Fixed captions are set directly; the labels made through the label helper get theirs from
    // FCaptions.
    paHorseIdentificationHeader->setText(T("HorseInformationTxt"));
    paCurrentHorseDataHeader->setText(T("CategoryTxt"));
    for (const auto& [label, caption] : FCaptions)
        label->setText(caption());
    SetCaption(btnRegisterOwner, T("ContactsTxt"));
    SetCaption(btnResetOwner, T("ClearTxt"));
    SetCaption(paMale, SexName(seMale));
    SetCaption(paFemale, SexName(seFemale));
    // The gender label holds the horse's sex description, or nothing after the colon when there is
    // no horse.
    lblGender->setText(T("SexTxt") + QStringLiteral(": ") + (Horse() ? Horse()->SexDescription() : QString()));
    grbBreedData->setTitle(T("BreedTxt"));
    SetCaption(btnEditBreedData, T("EditTxt"));
    SetCaption(btnBreedOk, T("OKTxt"));
    SetCaption(btnBreedCancel, T("CancelTxt"));
    SetCaption(btnMyBreeds, T("MyBreedsTxt"));
    FOwnerField->List()->setAccessibleName(T("ContactsTxt"));
    // The texts shown by these calls contain translated words, so they are rebuilt after every
    // language change.
    CategoryCaptions();
    SetYoungHorseComboHints();
    ShowLastAndTheoreticalBodyWeight();
    ShowSelectedBreed();
    imgHorsePropertiesReady->SetHint(T("ClickWhenReadyTxt"));
}

// ---- showing and storing -------------------------------------------------------------------

void THorsePropertiesPage::Refresh()
{
    // The page is the horse's editor: it loads the horse whenever it is shown.
    InitPropertyLists();
    // The lists are filled first, so that CopyToControls can select entries in them; then the
    // model loads the horse into the copy and the copy goes to the controls.
    FModel->HorseToPropertyControls();
    CopyToControls();
    ShowSelectedBreed();
    ShowExpectedAdultWeight();
    ShowCategoryInformation(Horse()->Data.AnimalCategory);
    FExercise->Refresh();
    FPicture->ShowPicture();
}

void THorsePropertiesPage::OnShown()
{
    // The current-data rule is run again each time the page is shown, before the window applies
    // its tab rule for this page.
    ActionList1Update();
    Window.ApplyTabRule(tpProperties);
}

void THorsePropertiesPage::HorseChanged(THorseChanges What)
{
    // While shown, the page's own handlers changed the horse: the copy stays; what the
    // exercise and young-horse panels show of the ration and the weights follows.
    if (What.testFlag(THorseChange::Ration) && FModel)
        FExercise->RationChanged();
    // A weight change only refreshes the weight display; the copy itself is not touched.
    if (What.testFlag(THorseChange::Weight))
        ShowLastAndTheoreticalBodyWeight();
    // An owner given elsewhere (the overview's contact button) is the page's owner too.
    if (What.testFlag(THorseChange::Owner) && FModel && FModel->Copy.HorseOwner != Horse()->HorseOwner) {
        // The owner edit is updated too, because ControlsToCopy reads the owner from the edit; a
        // stale text there would write the old owner back.
        FModel->Copy.HorseOwner = Horse()->HorseOwner;
        FOwnerField->ShowOwner(Horse()->HorseOwner);
    }
}

// Copies the horse's picture, picture source, category and breed into the copy. A breed with an
// empty global name is treated as no breed, so the breed panel asks for a selection.
void THorsePropertiesPage::TakeHorsePicture()
{
    if (!FModel)
        return;
    THorsePropertyCopy& c = FModel->Copy;
    c.SelectedHorseImageFileName = Horse()->Data.ImageFileName;
    c.SelectedImageFileType = Horse()->Data.HorseImageSource;
    c.SelectedCategory = Horse()->Data.AnimalCategory;
    TBreed* breed = Horse()->GetBreed();
    c.SelectedBreed = breed && !breed->GlobalName.isEmpty() ? breed : nullptr;
}

// Moves the data from the controls into the copy and then into the horse; it does nothing without
// a horse or a model.
void THorsePropertiesPage::PropertyControlsToHorse()
{
    if (!Horse() || !FModel)
        return;
    ControlsToCopy();
    FModel->PropertyControlsToHorse();
}

void THorsePropertiesPage::tsHorsePropertiesExit()
{
    // Leaving the page stores the edits; a failure is reported to the user and not passed on to
    // Qt.
    try {
        PropertyControlsToHorse();
    } catch (const std::exception& e) {
        Report(e);
    }
}

void THorsePropertiesPage::StartRename()
{
    // Focuses the name edit and selects its text, so that typing replaces the name.
    edHorseName->setFocus();
    edHorseName->selectAll();
}

void THorsePropertiesPage::InitPropertyLists()
{
    FModel->InitPropertyLists();
    // The blockers stay in place until the function returns, so clearing and refilling these lists
    // sends no signals to their handlers.
    const QSignalBlocker b1(cbYoungHorseWorkIntensity), b2(cbYoungHorseWeightGainRate), b3(cbGestationLength);
    cbYoungHorseWorkIntensity->clear();
    cbYoungHorseWorkIntensity->addItems(YoungHorseWorkIntensityItems());
    cbYoungHorseWeightGainRate->clear();
    cbYoungHorseWeightGainRate->addItems(YoungHorseWeightGainRateItems());
    QStringList standard, user;
    // Both breed lists are filled for the active country; a registry that does not exist leaves
    // its list empty.
    const int country = TPreferences::ActiveCountry();
    if (GStandardBreeds())
        GStandardBreeds()->GetBreedNames(country, standard);
    if (GUserBreeds())
        GUserBreeds()->GetBreedNames(country, user);
    cbStandardBreed->clear();
    cbStandardBreed->addItems(standard);
    cbUserDefinedBreed->clear();
    cbUserDefinedBreed->addItems(user);
    cbGestationLength->clear();
    cbGestationLength->addItems(GestationLengthItems());
    const QDate today = ClockToday();
    {
        const QSignalBlocker block(dtpBirthDate);
        // Setting the range can move the date into it, which would emit dateChanged and mark it as
        // edited; the blocker prevents that. The range runs from 14600 days before today up to
        // today.
        dtpBirthDate->setDateRange(today.addDays(-14600), today);
    }
    // A new load starts with no user edit of the birth date.
    FBirthDateEdited = false;
    // Each active box is shown or hidden as the copy says, and its caption is set here.
    for (QCheckBox* box : cbActive) {
        box->setVisible(FModel->Copy.ActiveBoxesVisible);
        box->setText(T("ActiveHorseTxt"));
    }
}

void THorsePropertiesPage::CopyToControls()
{
    if (!FModel)
        return;
    // FLoading is true only while the controls are filled; it is lowered before the category
    // information is shown.
    FLoading = true;
    const THorsePropertyCopy& c = FModel->Copy;
    edHorseName->setText(c.HorseName);
    FOwnerField->ShowOwner(c.HorseOwner);
    edFathersName->setText(c.FathersName);
    edMothersName->setText(c.MothersName);
    {
        const QSignalBlocker block(dtpBirthDate);
        // A date outside the picker's reach is shown at its edge and stays stored as it is.
        dtpBirthDate->setDate(c.BirthDate.isValid() ? c.BirthDate : dtpBirthDate->minimumDate());
    }
    // The date was set with its signals blocked, and a new load starts with no user edit.
    FBirthDateEdited = false;
    // A castrate is neither of the two.
    for (QPushButton* b : {paMale, paFemale}) {
        // For example, seMale checks paMale, makes it bold and unchecks paFemale; any other sex
        // leaves both buttons unchecked.
        const bool chosen = (b == paMale && c.SelectedSex == seMale) || (b == paFemale && c.SelectedSex == seFemale);
        b->setChecked(chosen);
        QFont f = b->font();
        f.setBold(chosen);
        b->setFont(f);
    }
    // The category value is used directly as the tab index, so the tab order has to follow the
    // category values.
    pcCategory->setCurrentIndex(c.SelectedCategory);
    CopyCategoryToControls();
    FLoading = false;
    ShowCategoryInformation(c.SelectedCategory);
}

void THorsePropertiesPage::ControlsToCopy()
{
    if (!FModel)
        return;
    // A parent's name typed and not yet left goes into the copy; one the user did not type
    // stays the horse's.
    for (QLineEdit* parent : {edFathersName, edMothersName})
        if (TFieldEdit* typed = TFieldEdit::Of(parent))
            typed->Commit();
    THorsePropertyCopy& c = FModel->Copy;
    c.HorseName = edHorseName->text();
    c.HorseOwner = edHorseOwner->text();
    // An empty list has index -1 and leaves the copy's value as it was; otherwise the index is
    // cast to the enum, so the list order has to match the enum order.
    if (cbYoungHorseWorkIntensity->currentIndex() >= 0)
        c.SelectedYoungHorseWorkIntensity = static_cast<TYoungHorseWorkIntensity>(cbYoungHorseWorkIntensity->currentIndex());
    if (cbYoungHorseWeightGainRate->currentIndex() >= 0)
        c.SelectedYoungHorseWeightGainRate = static_cast<TYoungHorseWeightGainRate>(cbYoungHorseWeightGainRate->currentIndex());
    // The four active boxes are read by position: young, maintenance, lactating and stallion.
    c.ActiveYoung = cbActive[0]->isChecked();
    c.ActiveMaintenance = cbActive[1]->isChecked();
    c.ActiveLactating = cbActive[2]->isChecked();
    c.ActiveStallion = cbActive[3]->isChecked();
    c.LactatingHorseMatedAgain = cbLactatingHorseMatedAgain->isChecked();
    // The picker holds a date only where the copy has one: a lactating mare's.
    if (c.SelectedCategory == acLactating)
        c.NewMatingDate = dtpNewMatingDate->date();
    // The mating date is read only when a mating is registered and its group is visible on the
    // page.
    if (c.MatingRegistered && gbMatingDates->isVisibleTo(Page()))
        c.SelectedMatingDate = dtpMatingDate->date();
    c.StallionInActiveService = cbStallionInActiveService->isChecked();
    // The breeding period is read only for a stallion in active service; otherwise the copy keeps
    // its earlier dates.
    if (c.StallionInActiveService) {
        c.SelectedBreedingPeriodStart = dtpBreedingPeriodStart->date();
        c.SelectedBreedingPeriodEnd = dtpBreedingPeriodEnd->date();
    }
}

// Gives the date in the picker, which may differ from the copy's date until dtpBirthDateChange has
// accepted it.
QDate THorsePropertiesPage::PageBirthDate() const { return dtpBirthDate->date(); }

void THorsePropertiesPage::ShowSelectedBreed()
{
    if (!FModel)
        return;
    // The user-defined list and its label are hidden when the user has no breeds of their own.
    const bool hasUser = cbUserDefinedBreed->count() > 0;
    cbUserDefinedBreed->setVisible(hasUser);
    lblUserDefinedBreed->setVisible(hasUser);
    const TBreed* breed = FModel->Copy.SelectedBreed;
    // Both lists are blocked, so selecting the shown breed here sends no signals.
    const QSignalBlocker b1(cbStandardBreed), b2(cbUserDefinedBreed);
    if (breed) {
        const QString name = breed->DisplayName(TPreferences::ActiveCountry());
        lblSelectedBreed->setText(T("BreedTxt") + QStringLiteral(": ") + name);
        lblBreedBloodType->setText(T("BloodTypeTxt") + QStringLiteral(": ") + BloodTypeName(breed->BloodType));
        // findText gives -1 when the name is missing, and std::max turns that into 0; for example,
        // a standard breed missing from the user list leaves the user list on its first entry.
        cbUserDefinedBreed->setCurrentIndex(std::max(0, cbUserDefinedBreed->findText(name)));
        // While the user-defined list has focus, the standard list keeps its current entry.
        if (!cbUserDefinedBreed->hasFocus())
            cbStandardBreed->setCurrentIndex(std::max(0, cbStandardBreed->findText(name)));
    } else {
        lblSelectedBreed->setText(T("SelectTxt") + u' ' + T("BreedTxt"));
        lblBreedBloodType->clear();
        // With no breed, each list shows its first entry, or nothing when it is empty.
        cbStandardBreed->setCurrentIndex(cbStandardBreed->count() ? 0 : -1);
        cbUserDefinedBreed->setCurrentIndex(hasUser ? 0 : -1);
    }
}

void THorsePropertiesPage::ActionList1Update()
{
    if (!FModel)
        return;
    const TBreed* breed = FModel->Copy.SelectedBreed;
    // The category panel is shown or hidden from the typed name, the selected breed's global name,
    // the picker's date and today's date.
    paCurrentHorseData->setVisible(IsCurrentHorseDataShown(edHorseName->text(), breed ? breed->GlobalName : QString(),
                                                           dtpBirthDate->date(), ClockToday()));
}

bool THorsePropertiesPage::AskShowCategoryChangeNotice(const QString& Caption, const QString& Text)
{
    // With an installed notifier the notice goes through it as a Continue question; otherwise a
    // modal message box on the window shows it. The result is true either way.
    if (InstalledUserNotifier()) {
        UserNotifier().Ask(TDialogKind::Continue, Caption, Text);
        return true;
    }
    QMessageBox box(Window.DialogParent());
    box.setWindowTitle(Caption);
    box.setText(T("ChangeTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("CategoryTxt")) + QStringLiteral(" ?"));
    box.setInformativeText(Text);
    box.setIcon(QMessageBox::NoIcon);
    // Ampersands in the translation are doubled so that Qt shows them as text, not as a mnemonic;
    // value(0) gives an empty caption if the list comes back empty.
    box.addButton(WithUniqueMnemonics({T("ContinueTxt").replace(u'&', QStringLiteral("&&"))}).value(0),
                  QMessageBox::AcceptRole);
    box.exec();
    return true;
}

// ---- single inputs -------------------------------------------------------------------------

bool THorsePropertiesPage::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    try {
        if (Watched == edHorseName) {
            // The name at focus-in is the one the exit handler compares against, so an unchanged
            // name does nothing.
            if (type == QEvent::FocusIn)
                FOriginalHorseName = Horse() ? Horse()->Name() : QString();
        } else if (Watched == dtpBirthDate) {
            if (type == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                // Enter takes the typed date, runs the change handler and consumes the event, so
                // it does not reach the date edit.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    TakeTypedDateTime(dtpBirthDate);
                    dtpBirthDateChange();
                    return true;
                }
            } else if (type == QEvent::FocusIn && IsUserFocusChange(*static_cast<QFocusEvent*>(Event)) && Horse() &&
                       Horse()->Data.AnimalCategory == acYoung) {
                // The question in the text, where no title bar can cut it.
                const TDialogAnswer answer = UserNotifier().Ask(
                    TDialogKind::YesNo, Horse()->Name(),
                    T("EditTxt") + u' ' + TLower("BirthDateTxt") + u'?' + KCRLF + T("ExistingBodyWeightsWillBeDeletedTxt"));
                if (answer != TDialogAnswer::Yes)
                    edHorseName->setFocus(Qt::OtherFocusReason);
            }
        }
    } catch (const std::exception& e) {
        Report(e);
    }
    // Every event, handled here or not, also goes to the base class filter, except the Enter key
    // taken above.
    return THorseWindowPage::eventFilter(Watched, Event);
}

void THorsePropertiesPage::edHorseNameExit()
{
    if (!Horse() || !FModel)
        return;
    const QString text = edHorseName->text();
    // An unchanged name does nothing, so leaving the field twice renames only once.
    if (text == FOriginalHorseName)
        return;
    // The window's caption and menu follow the name through the notifier.
    FModel->HorseNameExit(text, FOriginalHorseName);
    // The edit then shows the horse's actual name, which can differ from the typed text after the
    // model's rename. Recording it as the original makes the next exit compare against it.
    edHorseName->setText(Horse()->Name());
    FOriginalHorseName = Horse()->Name();
}

void THorsePropertiesPage::dtpBirthDateChange()
{
    if (!FModel || !Horse())
        return;
    // Only a date the user changed counts: a stored date beyond the picker's reach stays.
    const QDate picked = dtpBirthDate->date();
    // A date set by the page, or one equal to the copy's date, returns without any change.
    if (!FBirthDateEdited || picked == FModel->Copy.BirthDate)
        return;
    FBirthDateEdited = false;
    // If the model refuses the date, or the date lies after today, the picker goes back to the
    // copy's date, or to the picker's minimum when that date is invalid, with its signals blocked.
    if (!FModel->BirthDateChange(picked) || picked > ClockToday()) {
        const QSignalBlocker block(dtpBirthDate);
        const QDate keep = FModel->Copy.BirthDate;
        dtpBirthDate->setDate(keep.isValid() ? keep : dtpBirthDate->minimumDate());
    }
    // For a young horse the expected adult weight and the category information depend on the birth
    // date, so both are shown again.
    if (FModel->Copy.SelectedCategory == acYoung) {
        ShowExpectedAdultWeight();
        ShowCategoryInformation(acYoung);
    }
}

void THorsePropertiesPage::edExpectedAdultWeightExit()
{
    if (!FModel)
        return;
    // A value the model refuses keeps the focus in the field; an accepted one is shown again and
    // the focus leaves the field.
    if (!FModel->ExpectedAdultWeightExit(edExpectedAdultWeight->text())) {
        edExpectedAdultWeight->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowExpectedAdultWeight();
    ShowCategoryInformation(acYoung);
    edExpectedAdultWeight->clearFocus();
}

void THorsePropertiesPage::ClearHorseOwner()
{
    if (!Horse() || !FModel)
        return;
    // Passes an empty name and an empty e-mail address, so the model clears the owner and the
    // contact. The field is cleared next and the focus goes back to the owner edit.
    const QString none;
    FModel->TakeOwner(none, &none);
    FOwnerField->ClearField();
    edHorseOwner->setFocus(Qt::OtherFocusReason);
}

void THorsePropertiesPage::imgHorseDblClick()
{
    if (FPicture)
        FPicture->OpenUserPicture();
}

// ---- breed ---------------------------------------------------------------------------------

void THorsePropertiesPage::btnEditBreedDataClick()
{
    if (!FModel)
        return;
    const TBreed* breed = FModel->Copy.SelectedBreed;
    // Records the breed to return to on Cancel; a null string means no breed to return to was
    // recorded.
    FFallbackBreedName = breed ? breed->GlobalName : QString();
    for (QWidget* w : std::initializer_list<QWidget*>{cbStandardBreed, cbUserDefinedBreed, btnBreedOk, btnBreedCancel,
                                                      btnMyBreeds})
        w->setEnabled(true);
}

void THorsePropertiesPage::BreedListChoice(bool UserDefined)
{
    if (!FModel)
        return;
    QComboBox* list = UserDefined ? cbUserDefinedBreed : cbStandardBreed;
    TBreeds* breeds = UserDefined ? GUserBreeds().get() : GStandardBreeds().get();
    // The first list choice records the current breed if nothing was recorded yet; an empty but
    // non-null string stands for no breed selected before.
    if (FFallbackBreedName.isNull()) {
        const TBreed* before = FModel->Copy.SelectedBreed;
        FFallbackBreedName = before ? before->GlobalName : QStringLiteral("");
    }
    // A name found in neither registry for the active country leaves the selection as it was.
    if (breeds)
        if (TBreed* breed = breeds->GetBreed(list->currentText(), TPreferences::ActiveCountry()))
            FModel->Copy.SelectedBreed = breed;
    ShowSelectedBreed();
}

void THorsePropertiesPage::btnBreedOkClick()
{
    if (!FModel || !Horse())
        return;
    // With no breed selected, OK only reports it and forgets the recorded breed.
    if (!FModel->Copy.SelectedBreed) {
        UserNotifier().ShowMessage(T("BreedTxt") + u' ' + TLower("MissingTxt"));
        FFallbackBreedName = QString();
        return;
    }
    const TBreed* stored = Horse()->GetBreed();
    // The fallback is the breed recorded at the start of editing or, if none was recorded, the
    // horse's stored breed.
    const QString fallback = FFallbackBreedName.isNull() ? (stored ? stored->GlobalName : QString()) : FFallbackBreedName;
    // The model applies the breed with the picker's birth date, which may not yet be in the copy.
    FModel->ApplySelectedBreed(PageBirthDate(), fallback);
    if (FModel->Copy.SelectedCategory == acYoung)
        ShowExpectedAdultWeight();
    FPicture->ShowPicture();
    // Forgetting the recorded breed ends the edit, so the next list choice records a new one.
    FFallbackBreedName = QString();
    ShowSelectedBreed();
}

void THorsePropertiesPage::btnBreedCancelClick()
{
    if (!FModel)
        return;
    const QString fallback = FFallbackBreedName;
    const TBreed* selected = FModel->Copy.SelectedBreed;
    // Cancel restores only when a breed was recorded and the selection now differs from it.
    if (!fallback.isNull() && (selected ? selected->GlobalName : QString()) != fallback) {
        TBreed* breed = nullptr;
        // An empty fallback restores no breed. User breeds are searched first, so a name found in
        // both registries gives the user's breed.
        if (!fallback.isEmpty()) {
            if (GUserBreeds())
                breed = GUserBreeds()->GetBreed(fallback);
            if (!breed && GStandardBreeds())
                breed = GStandardBreeds()->GetBreed(fallback);
        }
        FModel->Copy.SelectedBreed = breed;
    }
    FFallbackBreedName = QString();
    ShowSelectedBreed();
}
