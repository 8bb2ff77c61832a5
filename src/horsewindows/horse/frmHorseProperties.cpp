// The horse window's properties page: its controls, how they map to the page model's
// working copy, and the handlers of its single inputs.
#include "foundation/ui/WidgetNames.h"
#include "horsewindows/horse/frmHorse.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uFrameExercise.h"
#include "horsewindows/frames/uLevelLabel.h"
#include "output/mail/uDesktopServices.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseProperties.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QUrl>
#include <QValidator>
#include <QVBoxLayout>

namespace {


// Refuses the characters a horse's name may not hold, as typed and as pasted.
class THorseNameValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Checks every character of the whole proposed text, so a paste is handled like typing. A
    // single refused character returns Invalid, which makes the line edit drop that edit in full.
    // The result is never Intermediate, and empty text is Acceptable. The cursor position is not
    // used.
    State validate(QString& Input, int&) const override
    {
        for (QChar c : Input)
            if (IsRefusedHorseNameCharacter(c))
                return Invalid;
        return Acceptable;
    }
};

// Builds a read-only information label. Plain-text format stops text coming from the page model
// from being read as rich text. Wrapping with top-left alignment lets long texts fill a tall cell
// from its top.
QLabel* InfoLabel(QWidget* Parent, const char* Name)
{
    auto* l = Named(new QLabel(Parent), Name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return l;
}

// The display format comes from the global format settings when the picker is created. The
// calendar popup is also what dtpBirthDateChange listens to.
QDateEdit* DatePicker(QWidget* Parent, const char* Name)
{
    auto* d = Named(new QDateEdit(Parent), Name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(GFormatSettings().ShortDateFormat);
    return d;
}

// An invalid date gives an empty string rather than passing through the formatter.
QString ShortDateText(const QDate& Date)
{
    return Date.isValid() ? Date.toString(GFormatSettings().ShortDateFormat) : QString();
}

} // namespace

// ---------------------------------------------------------------- building

void TfrmHorse::BuildPropertiesPage()
{
    // Everything is built into tsHorseProperties, so that page must exist before this runs.
    QWidget* page = tsHorseProperties;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(Header(QStringLiteral("paHorseIdentificationHeader"), page));

    auto* top = new QHBoxLayout;
    auto* ident = new QFormLayout;
    // Creates a named label with a buddy. The label's mnemonic then moves focus to the field
    // beside it.
    auto label = [page](const char* Name, QWidget* Buddy) {
        auto* l = Named(new QLabel(page), Name);
        l->setBuddy(Buddy);
        return l;
    };
    edHorseName = Named(new QLineEdit(page), "edHorseName");
    // The validator is parented to the edit, so it is deleted along with it.
    edHorseName->setValidator(new THorseNameValidator(edHorseName));
    ident->addRow(label("lblEdHorseName", edHorseName), edHorseName);
    dtpBirthDate = DatePicker(page, "dtpBirthDate");
    ident->addRow(label("lblBirthDate", dtpBirthDate), dtpBirthDate);
    auto* sexRow = new QHBoxLayout;
    paMale = Named(new QPushButton(page), "paMale");
    paFemale = Named(new QPushButton(page), "paFemale");
    // The two buttons are checkable but not auto-exclusive. CopyToControls sets each one from
    // SelectedSex, so both can stay unchecked.
    for (QPushButton* b : {paMale, paFemale}) {
        b->setCheckable(true);
        b->setAutoExclusive(false);
        sexRow->addWidget(b);
    }
    ident->addRow(Named(new QLabel(page), "lblGender"), sexRow);
    // edHorseOwner and lbHorseOwner are used in the next two rows, so they must be set by the time
    // BuildOwnerField returns.
    QWidget* ownerRow = BuildOwnerField(page);
    ident->addRow(label("lblHorseOwner", edHorseOwner), ownerRow);
    // A row with an empty label puts lbHorseOwner in the field column, under the owner field.
    ident->addRow(QString(), lbHorseOwner);
    edFathersName = Named(new QLineEdit(page), "edFathersName");
    ident->addRow(label("lblFathersName", edFathersName), edFathersName);
    edMothersName = Named(new QLineEdit(page), "edMothersName");
    ident->addRow(label("lblMothersName", edMothersName), edMothersName);
    // Stretch factors 3 and 2 give the identification form three fifths of the spare width and the
    // breed group two fifths.
    top->addLayout(ident, 3);

    grbBreedData = Named(new QGroupBox(page), "grbBreedData");
    auto* breed = new QFormLayout(grbBreedData);
    lblSelectedBreed = InfoLabel(grbBreedData, "lblSelectedBreed");
    lblBreedBloodType = InfoLabel(grbBreedData, "lblBreedBloodType");
    cbStandardBreed = Named(new QComboBox(grbBreedData), "cbStandardBreed");
    cbUserDefinedBreed = Named(new QComboBox(grbBreedData), "cbUserDefinedBreed");
    lblUserDefinedBreed = Named(new QLabel(grbBreedData), "lblUserDefinedBreed");
    lblUserDefinedBreed->setBuddy(cbUserDefinedBreed);
    breed->addRow(lblSelectedBreed);
    breed->addRow(lblBreedBloodType);
    breed->addRow(cbStandardBreed);
    breed->addRow(lblUserDefinedBreed, cbUserDefinedBreed);
    top->addWidget(grbBreedData, 2);
    outer->addLayout(top);

    outer->addWidget(Header(QStringLiteral("paCurrentHorseDataHeader"), page));
    pcCategory = Named(new QTabWidget(page), "pcCategory");
    // Tabs get empty titles here. The order of the calls below fixes each tab's index, and
    // CopyToControls selects a tab by using SelectedCategory directly as the index. The order must
    // therefore follow the category values.
    auto tab = [this](const char* Name) {
        auto* w = Named(new QWidget, Name);
        pcCategory->addTab(w, QString());
        return w;
    };
    QWidget* tsYoungHorse = tab("tsYoungHorse");
    QWidget* tsMaintenance = tab("tsMaintenance");
    QWidget* tsExercise = tab("tsExercise");
    QWidget* tspregnant = tab("tspregnant");
    QWidget* tsLactating = tab("tsLactating");
    QWidget* tsStallion = tab("tsStallion");
    QWidget* tsHorseImage = tab("tsHorseImage");

    // young horse
    {
        auto* g = new QGridLayout(tsYoungHorse);
        cbYoungHorseWorkIntensity = Named(new QComboBox(tsYoungHorse), "cbYoungHorseWorkIntensity");
        cbYoungHorseWeightGainRate = Named(new QComboBox(tsYoungHorse), "cbYoungHorseWeightGainRate");
        edExpectedAdultWeight = Named(new QLineEdit(tsYoungHorse), "edExpectedAdultWeight");
        edExpectedAdultWeight->setAlignment(Qt::AlignRight);
        edExpectedAdultWeight->setMaximumWidth(80);
        cbActiveYoung = Named(new QCheckBox(tsYoungHorse), "cbActiveYoung");
        lblLastRegisteredBW = InfoLabel(tsYoungHorse, "lblLastRegisteredBW");
        lblTodaysTheoreticalBW = InfoLabel(tsYoungHorse, "lblTodaysTheoreticalBW");
        lblYoungHorseSelection = InfoLabel(tsYoungHorse, "lblYoungHorseSelection");
        // The weights stay on one line each; the choices as wide as their longest item.
        lblLastRegisteredBW->setWordWrap(false);
        lblTodaysTheoreticalBW->setWordWrap(false);
        // AdjustToContents sizes each combo to its longest item, which is only known after
        // InitPropertyLists fills them.
        cbYoungHorseWorkIntensity->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cbYoungHorseWeightGainRate->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* form = new QFormLayout;
        form->addRow(label("lblYoungHorseWorkIntensity", cbYoungHorseWorkIntensity), cbYoungHorseWorkIntensity);
        form->addRow(label("lblYoungHorseWeightGainRate", cbYoungHorseWeightGainRate), cbYoungHorseWeightGainRate);
        form->addRow(label("lblExpectedAdultWeight", edExpectedAdultWeight), edExpectedAdultWeight);
        form->addRow(cbActiveYoung);
        form->addRow(lblLastRegisteredBW);
        form->addRow(lblTodaysTheoreticalBW);
        g->addLayout(form, 0, 0);
        g->addWidget(lblYoungHorseSelection, 0, 1);
        // Column 1 takes all spare width, so the selection text widens with the window while the
        // form keeps its natural size.
        g->setColumnStretch(1, 1);
    }
    // maintenance
    {
        auto* v = new QVBoxLayout(tsMaintenance);
        cbActiveMaintenance = Named(new QCheckBox(tsMaintenance), "cbActiveMaintenance");
        lblMaintenanceSelectionInfo = InfoLabel(tsMaintenance, "lblMaintenanceSelectionInfo");
        v->addWidget(cbActiveMaintenance);
        v->addWidget(lblMaintenanceSelectionInfo, 1);
    }
    // exercise: the level slider, minimum at the top, with its labels
    {
        auto* h = new QHBoxLayout(tsExercise);
        tbExerciseLevel = Named(new QSlider(Qt::Vertical, tsExercise), "tbExerciseLevel");
        // Range 1 to 125: a single step moves 5, a page step moves 20, and ticks are 25 apart.
        tbExerciseLevel->setRange(1, 125);
        tbExerciseLevel->setPageStep(20);
        tbExerciseLevel->setSingleStep(5);
        tbExerciseLevel->setTickInterval(25);
        tbExerciseLevel->setTickPosition(QSlider::TicksBothSides);
        // Inverting both the appearance and the controls puts the minimum at the top, while arrow
        // and page keys still move the handle in the direction they point on screen.
        tbExerciseLevel->setInvertedAppearance(true);
        tbExerciseLevel->setInvertedControls(true);
        tbExerciseLevel->setMinimumHeight(180);
        // Each level label is a clickable TLevelLabel. The handlers below move the slider to that
        // label's level.
        auto level = [tsExercise](const char* Name) {
            auto* l = Named(new TLevelLabel(tsExercise), Name);
            l->setStyleSheet(QStringLiteral("color: #0000C0; font-weight: bold;"));
            return l;
        };
        lbl00 = level("lbl00");
        lblLightTraining = level("lblLightTraining");
        lblModerateTraining = level("lblModerateTraining");
        lblHardTraining = level("lblHardTraining");
        lblIntenseTraining = level("lblIntenseTraining");
        auto* levels = new QVBoxLayout;
        // The stretch factors between and after the labels add up to 124, the slider's span from 1
        // to 125. The labels therefore sit roughly at 1, 25, 50, 75 and 100 down the slider's
        // height.
        levels->setSpacing(0);
        levels->addWidget(lbl00);
        levels->addStretch(24);
        levels->addWidget(lblLightTraining);
        levels->addStretch(25);
        levels->addWidget(lblModerateTraining);
        levels->addStretch(25);
        levels->addWidget(lblHardTraining);
        levels->addStretch(25);
        levels->addWidget(lblIntenseTraining);
        levels->addStretch(25);
        meExerciseExamples = Named(new QPlainTextEdit(tsExercise), "meExerciseExamples");
        // ShowCategoryInformation(acTraining) fills this box.
        meExerciseExamples->setReadOnly(true);
        h->addWidget(tbExerciseLevel);
        h->addLayout(levels);
        h->addWidget(meExerciseExamples, 1);
    }
    // pregnant
    {
        auto* g = new QGridLayout(tspregnant);
        btnHorseIsCovered = Named(new QPushButton(tspregnant), "btnHorseIsCovered");
        gbMatingDates = Named(new QGroupBox(tspregnant), "gbMatingDates");
        auto* md = new QFormLayout(gbMatingDates);
        dtpMatingDate = DatePicker(gbMatingDates, "dtpMatingDate");
        cbGestationLength = Named(new QComboBox(gbMatingDates), "cbGestationLength");
        md->addRow(label("lblMatingDate", dtpMatingDate), dtpMatingDate);
        md->addRow(label("lblLengthOfGestation", cbGestationLength), cbGestationLength);
        rgPregnancyExerciseLevel = Named(new QGroupBox(tspregnant), "rgPregnancyExerciseLevel");
        auto* rg = new QVBoxLayout(rgPregnancyExerciseLevel);
        // The three radio buttons share one parent, so Qt keeps only one of them checked. Their
        // index i is the value passed to rgPregnancyExerciseLevelClick.
        for (int i = 0; i < 3; ++i) {
            rbPregnancyLevel[i] = new QRadioButton(rgPregnancyExerciseLevel);
            rbPregnancyLevel[i]->setObjectName(QStringLiteral("rbPregnancyLevel%1").arg(i));
            rg->addWidget(rbPregnancyLevel[i]);
        }
        // The frame starts hidden. CopyToControls shows it according to
        // PregnantExerciseFrameVisible.
        FramePregnantExercise = new TFrameExercise(tspregnant);
        FramePregnantExercise->setObjectName(QStringLiteral("FramePregnantExercise"));
        FramePregnantExercise->hide();
        lblPregnantSelectionInfo = InfoLabel(tspregnant, "lblPregnantSelectionInfo");
        g->addWidget(btnHorseIsCovered, 0, 0);
        g->addWidget(gbMatingDates, 1, 0);
        g->addWidget(rgPregnancyExerciseLevel, 2, 0);
        // The frame spans all three rows of column 1. Column 2, holding the information text,
        // takes the spare width.
        g->addWidget(FramePregnantExercise, 0, 1, 3, 1);
        g->addWidget(lblPregnantSelectionInfo, 0, 2, 3, 1);
        g->setColumnStretch(2, 1);
    }
    // lactating
    {
        auto* g = new QGridLayout(tsLactating);
        dtpPartusDate = DatePicker(tsLactating, "dtpPartusDate");
        gbNewMatingDate = Named(new QGroupBox(tsLactating), "gbNewMatingDate");
        auto* nm = new QVBoxLayout(gbNewMatingDate);
        cbLactatingHorseMatedAgain = Named(new QCheckBox(gbNewMatingDate), "cbLactatingHorseMatedAgain");
        dtpNewMatingDate = DatePicker(gbNewMatingDate, "dtpNewMatingDate");
        nm->addWidget(cbLactatingHorseMatedAgain);
        nm->addWidget(dtpNewMatingDate);
        btnTerminateLactation = Named(new QPushButton(tsLactating), "btnTerminateLactation");
        cbActiveLactating = Named(new QCheckBox(tsLactating), "cbActiveLactating");
        lblLactationSelectionInfo = InfoLabel(tsLactating, "lblLactationSelectionInfo");
        auto* form = new QFormLayout;
        form->addRow(label("lblPartusDate", dtpPartusDate), dtpPartusDate);
        form->addRow(gbNewMatingDate);
        form->addRow(btnTerminateLactation);
        form->addRow(cbActiveLactating);
        g->addLayout(form, 0, 0);
        g->addWidget(lblLactationSelectionInfo, 0, 1);
        g->setColumnStretch(1, 1);
    }
    // stallion
    {
        auto* g = new QGridLayout(tsStallion);
        cbStallionInActiveService = Named(new QCheckBox(tsStallion), "cbStallionInActiveService");
        // The breeding period, shown while the stallion is in service.
        gbStallionInActiveBreeding = Named(new QGroupBox(tsStallion), "gbStallionInActiveBreeding");
        auto* period = new QFormLayout(gbStallionInActiveBreeding);
        dtpBreedingPeriodStart = DatePicker(gbStallionInActiveBreeding, "dtpBreedingPeriodStart");
        dtpBreedingPeriodEnd = DatePicker(gbStallionInActiveBreeding, "dtpBreedingPeriodEnd");
        period->addRow(label("lblBreedingPeriodStart", dtpBreedingPeriodStart), dtpBreedingPeriodStart);
        period->addRow(label("lblBreedingPeriodEnd", dtpBreedingPeriodEnd), dtpBreedingPeriodEnd);
        // Hidden until cbStallionInActiveService is checked. Its toggled handler shows the group.
        gbStallionInActiveBreeding->hide();
        cbActiveStallion = Named(new QCheckBox(tsStallion), "cbActiveStallion");
        lblStallionSelectionInfo = InfoLabel(tsStallion, "lblStallionSelectionInfo");
        auto* form = new QFormLayout;
        form->addRow(cbStallionInActiveService);
        form->addRow(gbStallionInActiveBreeding);
        form->addRow(cbActiveStallion);
        g->addLayout(form, 0, 0);
        g->addWidget(lblStallionSelectionInfo, 0, 1);
        g->setColumnStretch(1, 1);
    }
    // picture
    {
        auto* v = new QVBoxLayout(tsHorseImage);
        imgHorseMain = Named(new QLabel(tsHorseImage), "imgHorseMain");
        imgHorseMain->setAlignment(Qt::AlignCenter);
        v->addWidget(imgHorseMain, 1);
    }
    outer->addWidget(pcCategory, 1);

    // ---- handlers
    edHorseName->installEventFilter(this);
    dtpBirthDate->installEventFilter(this);
    edExpectedAdultWeight->installEventFilter(this);
    // Return in the name field moves focus on to the birth date.
    connect(edHorseName, &QLineEdit::returnPressed, this, [this] { dtpBirthDate->setFocus(); });
    // Every user change of the date raises this flag, whether typed or picked. CopyToControls and
    // InitPropertyLists set the date under a QSignalBlocker and then clear the flag, so loading
    // never counts as an edit.
    connect(dtpBirthDate, &QDateEdit::dateChanged, this, [this] { FBirthDateEdited = true; });
    connect(dtpBirthDate, &QDateEdit::editingFinished, this, [this] { dtpBirthDateChange(); });
    // A popup click is handled through a queued call. It therefore runs after the click has
    // finished updating the editor's date and the flag.
    if (QCalendarWidget* calendar = dtpBirthDate->calendarWidget())
        connect(calendar, &QCalendarWidget::clicked, this, [this] { dtpBirthDateChange(); }, Qt::QueuedConnection);
    // Return commits the weight at once instead of waiting for focus to leave.
    connect(edExpectedAdultWeight, &QLineEdit::returnPressed, this, [this] { edExpectedAdultWeightExit(); });
    connect(paMale, &QPushButton::clicked, this, [this] { actGenderExecute(seMale); });
    connect(paFemale, &QPushButton::clicked, this, [this] { actGenderExecute(seFemale); });
    // CopyToControls sets this tab's index without blocking signals, so actCategoryExecute also
    // runs while FLoadingProperties is true.
    connect(pcCategory, &QTabWidget::currentChanged, this, [this](int Index) { actCategoryExecute(Index); });
    connect(tbExerciseLevel, &QSlider::valueChanged, this, [this](int Position) {
        // While loading, CopyToControls sets the slider from the copy. Skipping here keeps that
        // value from being written back into the model.
        if (FLoadingProperties || !FProperties)
            return;
        FProperties->tbExerciseLevelChange(Position);
        ShowCategoryInformation(acTraining);
    });
    // Maps each level label to the exercise level it stands for.
    const std::pair<TLevelLabel*, TExerciseLabel> levels[] = {{lbl00, elMinimal},
                                                             {lblLightTraining, elLight},
                                                             {lblModerateTraining, elModerate},
                                                             {lblHardTraining, elHard},
                                                             {lblIntenseTraining, elIntense}};
    for (const auto& [l, level] : levels)
        connect(l, &TLevelLabel::clicked, this, [this, lv = level] {
            const int position = ExerciseLabelPosition(lv);
            // setValue emits valueChanged only when the position really changes. The explicit call
            // below makes a click on the level already shown still reach the model.
            tbExerciseLevel->setValue(position);
            if (FProperties) {
                FProperties->tbExerciseLevelChange(position);
                ShowCategoryInformation(acTraining);
            }
        });
    // A double click on the moderate label is re-emitted as its clicked signal and takes the same
    // path.
    connect(lblModerateTraining, &TLevelLabel::doubleClicked, lblModerateTraining, &TLevelLabel::clicked);
    for (int i = 0; i < 3; ++i)
        connect(rbPregnancyLevel[i], &QRadioButton::clicked, this, [this, i] {
            if (!FProperties)
                return;
            // The page model takes the radio index 0 to 2. Refreshing every control afterwards
            // shows what that choice changed, such as the exercise frame's visibility.
            FProperties->rgPregnancyExerciseLevelClick(i);
            CopyToControls();
        });
    connect(FramePregnantExercise, &TFrameExercise::FrameExerciseChanged, this, [this](QObject*, double Value) {
        if (FLoadingProperties || !FProperties)
            return;
        FProperties->FramePregnantExerciseChanged(Value);
        // Falls back to the pregnant category when no horse is loaded.
        ShowCategoryInformation(FHO ? FHO->Data.AnimalCategory : acPregnant);
    });
    // All four boxes go through cbActiveMaintenanceClick. Its result, not the click, decides the
    // shown state. The blocker keeps the correcting setChecked from emitting toggled.
    for (QCheckBox* box : {cbActiveYoung, cbActiveMaintenance, cbActiveLactating, cbActiveStallion})
        connect(box, &QCheckBox::clicked, this, [this, box](bool Checked) {
            if (!FProperties)
                return;
            const bool shown = FProperties->cbActiveMaintenanceClick(Checked);
            const QSignalBlocker block(box);
            box->setChecked(shown);
            ShowCategoryInformation(FProperties->Copy.SelectedCategory);
        });
    connect(btnHorseIsCovered, &QPushButton::clicked, this, [this] {
        if (!FProperties)
            return;
        // The typed values are copied in first, so the model acts on what is on screen. The
        // controls are then refreshed from its result.
        ControlsToCopy();
        FProperties->btnHorseIsCoveredClick();
        CopyToControls();
    });
    connect(btnTerminateLactation, &QPushButton::clicked, this, [this] {
        if (!FProperties)
            return;
        ControlsToCopy();
        FProperties->TerminateLactation();
        CopyToControls();
    });
    connect(cbLactatingHorseMatedAgain, &QCheckBox::toggled, this, [this](bool Checked) {
        // The date picker follows the box even while loading. The model is only written for a
        // user's change.
        dtpNewMatingDate->setEnabled(Checked);
        if (FProperties && !FLoadingProperties) {
            FProperties->Copy.LactatingHorseMatedAgain = Checked;
            ShowCategoryInformation(acLactating);
        }
    });
    connect(cbStallionInActiveService, &QCheckBox::toggled, this, [this](bool Checked) {
        // Enabling and showing the period follows the box at all times. The handler only runs
        // while not loading.
        dtpBreedingPeriodStart->setEnabled(Checked);
        dtpBreedingPeriodEnd->setEnabled(Checked);
        gbStallionInActiveBreeding->setVisible(Checked);
        if (FProperties && !FLoadingProperties)
            cbStallionInActiveServiceClick(Checked);
    });
    // currentChanged only gives the new page, so FPropertiesLeftFrom remembers the previous one.
    // The write-back runs only when that previous page was the properties page and the new one is
    // not.
    connect(pcForm, &QTabWidget::currentChanged, this, [this] {
        // Leaving the properties page writes it back.
        if (FPropertiesLeftFrom == tsHorseProperties && pcForm->currentWidget() != tsHorseProperties)
            tsHorsePropertiesExit();
        FPropertiesLeftFrom = pcForm->currentWidget();
    });
}

// ---------------------------------------------------------------- copy and controls

void TfrmHorse::InitPropertyLists()
{
    // Without a horse nothing is built. The page model is created once, bound to *FHO, and reused
    // by later calls. Its callback is replaced on each call.
    if (!FHO)
        return;
    if (!FProperties)
        FProperties = std::make_unique<THorsePropertiesPage>(*FHO);
    FProperties->OnCategoryChangeNotice = [this](const QString& Caption, const QString& Text) {
        AskShowCategoryChangeNotice(Caption, Text);
    };
    FProperties->InitPropertyLists();
    // The blockers last to the end of the function. Clearing and refilling these three combos
    // therefore emits no index changes. The breed combos are not blocked.
    const QSignalBlocker b1(cbYoungHorseWorkIntensity), b2(cbYoungHorseWeightGainRate), b3(cbGestationLength);
    cbYoungHorseWorkIntensity->clear();
    cbYoungHorseWorkIntensity->addItems(YoungHorseWorkIntensityItems());
    cbYoungHorseWeightGainRate->clear();
    cbYoungHorseWeightGainRate->addItems(YoungHorseWeightGainRateItems());
    QStringList standard, user;
    // Both breed lists are filtered by the active country. A missing registry leaves its list
    // empty.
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
        // 14600 days is 40 years, so the picker reaches from 40 years back up to today. Dates
        // outside are clamped by QDateEdit.
        dtpBirthDate->setDateRange(today.addDays(-14600), today);
    }
    FBirthDateEdited = false;
    // CopyToControls hides cbActiveYoung further when ActiveYoungVisible is false.
    for (QCheckBox* box : {cbActiveYoung, cbActiveMaintenance, cbActiveLactating, cbActiveStallion}) {
        box->setVisible(FProperties->Copy.ActiveBoxesVisible);
        box->setText(T("ActiveHorseTxt"));
    }
}

// The model fills Copy from the horse first. Every display step below reads from that Copy.
void TfrmHorse::HorseToPropertyControls()
{
    if (!FHO || !FProperties)
        return;
    FProperties->HorseToPropertyControls();
    CopyToControls();
    ShowSelectedBreed();
    ShowExpectedAdultWeight();
    ShowCategoryInformation(FHO->Data.AnimalCategory);
}

void TfrmHorse::CopyToControls()
{
    if (!FProperties)
        return;
    // While the flag is set, the handlers skip writing back and ShowCategoryInformation returns at
    // once. That is why the single information refresh comes after the flag is cleared.
    FLoadingProperties = true;
    const THorsePropertyCopy& c = FProperties->Copy;
    const QString owner = c.HorseOwner;
    edHorseName->setText(c.HorseName);
    edHorseOwner->setText(owner);
    edFathersName->setText(c.FathersName);
    edMothersName->setText(c.MothersName);
    {
        const QSignalBlocker block(dtpBirthDate);
        // A date outside the picker's reach is shown at its edge and stays stored as it is.
        dtpBirthDate->setDate(c.BirthDate.isValid() ? c.BirthDate : dtpBirthDate->minimumDate());
    }
    FBirthDateEdited = false;
    // A castrate is neither of the two.
    for (QPushButton* b : {paMale, paFemale}) {
        // A sex other than male or female, such as a castrate, leaves both buttons unchecked and
        // not bold.
        const bool chosen = (b == paMale && c.SelectedSex == seMale) || (b == paFemale && c.SelectedSex == seFemale);
        b->setChecked(chosen);
        QFont f = b->font();
        f.setBold(chosen);
        b->setFont(f);
    }
    pcCategory->setCurrentIndex(c.SelectedCategory);
    // The enum values are used directly as combo indices, matching the item order
    // InitPropertyLists added.
    cbYoungHorseWorkIntensity->setCurrentIndex(c.SelectedYoungHorseWorkIntensity);
    cbYoungHorseWeightGainRate->setCurrentIndex(c.SelectedYoungHorseWeightGainRate);
    tbExerciseLevel->setValue(c.ExercisePosition);
    cbActiveYoung->setChecked(c.ActiveYoung);
    cbActiveYoung->setVisible(c.ActiveBoxesVisible && c.ActiveYoungVisible);
    cbActiveMaintenance->setChecked(c.ActiveMaintenance);
    cbActiveLactating->setChecked(c.ActiveLactating);
    cbActiveStallion->setChecked(c.ActiveStallion);
    btnHorseIsCovered->setText(c.MatingRegistered ? T("TerminatePregnancyTxt") : T("MareIsCoveredTxt"));
    gbMatingDates->setVisible(c.MatingDatesVisible);
    // An unset date shows today. ControlsToCopy reads this picker back only when a mating is
    // registered and the group is shown, so the placeholder is otherwise never stored.
    dtpMatingDate->setDate(c.MatingDate.isValid() ? c.MatingDate : ClockToday());
    cbGestationLength->setCurrentIndex(c.GestationLengthIndex);
    // Only indices 0 to 2 select a button. Any other value, such as -1, leaves the previous choice
    // checked.
    if (c.PregnancyExerciseItem >= 0 && c.PregnancyExerciseItem < 3)
        rbPregnancyLevel[c.PregnancyExerciseItem]->setChecked(true);
    FramePregnantExercise->setVisible(c.PregnantExerciseFrameVisible);
    if (c.PregnantExerciseFrameVisible) {
        // Only the work factor is passed to the frame. All other exercise fields keep their
        // defaults.
        TExerciseStatus status;
        status.WorkFactor = c.SelectedUserdefinedWorkIntensity;
        FramePregnantExercise->SetExerciseDataFromHorse(status);
    }
    dtpPartusDate->setDate(c.SelectedParturitionDate.isValid() ? c.SelectedParturitionDate : ClockToday());
    // The new-mating group is only offered while the lactating category is selected.
    gbNewMatingDate->setVisible(c.SelectedCategory == acLactating);
    cbLactatingHorseMatedAgain->setChecked(c.LactatingHorseMatedAgain);
    dtpNewMatingDate->setDate(c.NewMatingDate.isValid() ? c.NewMatingDate : ClockToday());
    dtpNewMatingDate->setEnabled(c.LactatingHorseMatedAgain);
    cbStallionInActiveService->setChecked(c.StallionInActiveService);
    dtpBreedingPeriodStart->setDate(c.SelectedBreedingPeriodStart.isValid() ? c.SelectedBreedingPeriodStart : ClockToday());
    dtpBreedingPeriodEnd->setDate(c.SelectedBreedingPeriodEnd.isValid() ? c.SelectedBreedingPeriodEnd : ClockToday());
    FLoadingProperties = false;
    ShowCategoryInformation(c.SelectedCategory);
}

// Copies back only fields with no handler of their own. Name, sex, category, birth date and
// exercise level reach the model through their handlers instead.
void TfrmHorse::ControlsToCopy()
{
    if (!FProperties)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    c.HorseName = edHorseName->text();
    c.HorseOwner = edHorseOwner->text();
    c.FathersName = edFathersName->text();
    c.MothersName = edMothersName->text();
    // An empty combo has index -1. The copy then keeps its previous value instead of being cast
    // from -1.
    if (cbYoungHorseWorkIntensity->currentIndex() >= 0)
        c.SelectedYoungHorseWorkIntensity = static_cast<TYoungHorseWorkIntensity>(cbYoungHorseWorkIntensity->currentIndex());
    if (cbYoungHorseWeightGainRate->currentIndex() >= 0)
        c.SelectedYoungHorseWeightGainRate = static_cast<TYoungHorseWeightGainRate>(cbYoungHorseWeightGainRate->currentIndex());
    c.ActiveYoung = cbActiveYoung->isChecked();
    c.ActiveMaintenance = cbActiveMaintenance->isChecked();
    c.ActiveLactating = cbActiveLactating->isChecked();
    c.ActiveStallion = cbActiveStallion->isChecked();
    c.LactatingHorseMatedAgain = cbLactatingHorseMatedAgain->isChecked();
    c.NewMatingDate = dtpNewMatingDate->date();
    // isVisibleTo is checked against the page rather than the screen. It holds even while another
    // tab or page is in front, as long as the group itself is not hidden.
    if (c.MatingRegistered && gbMatingDates->isVisibleTo(tsHorseProperties))
        c.SelectedMatingDate = dtpMatingDate->date();
    c.StallionInActiveService = cbStallionInActiveService->isChecked();
    // The period is stored only while the stallion is in service. Otherwise the stored period is
    // left as it was.
    if (c.StallionInActiveService) {
        c.SelectedBreedingPeriodStart = dtpBreedingPeriodStart->date();
        c.SelectedBreedingPeriodEnd = dtpBreedingPeriodEnd->date();
    }
}

void TfrmHorse::PropertyControlsToHorse()
{
    if (!FHO || !FProperties)
        return;
    // The copy must be filled from the controls before the model writes it to the horse.
    ControlsToCopy();
    FProperties->PropertyControlsToHorse();
}

void TfrmHorse::tsHorsePropertiesExit()
{
    // A failing write-back is reported as a message instead of escaping the tab-change handler.
    // The page switch still takes place.
    try {
        PropertyControlsToHorse();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

void TfrmHorse::ShowCategoryInformation(TAnimalCategory Category)
{
    // Nothing is shown while loading. CopyToControls calls this once it has finished.
    if (!FProperties || FLoadingProperties)
        return;
    const QString text = FProperties->CategoryInformationText(Category);
    switch (Category) {
    case acYoung: lblYoungHorseSelection->setText(text); break;
    case acMaintenance: lblMaintenanceSelectionInfo->setText(text); break;
    // The training text goes into the read-only text box beside the slider. The other categories
    // use labels. A category without a case here shows nothing.
    case acTraining: meExerciseExamples->setPlainText(text); break;
    case acPregnant: lblPregnantSelectionInfo->setText(text); break;
    case acLactating: lblLactationSelectionInfo->setText(text); break;
    case acBreedingMale: lblStallionSelectionInfo->setText(text); break;
    }
}

void TfrmHorse::ShowSelectedBreed()
{
    if (!FProperties)
        return;
    // The user-defined combo and its label are hidden when the user has no breeds.
    const bool hasUser = cbUserDefinedBreed->count() > 0;
    cbUserDefinedBreed->setVisible(hasUser);
    lblUserDefinedBreed->setVisible(hasUser);
    const TBreed* breed = FProperties->Copy.SelectedBreed;
    const QSignalBlocker b1(cbStandardBreed), b2(cbUserDefinedBreed);
    if (breed) {
        const QString name = breed->DisplayName(TPreferences::ActiveCountry());
        lblSelectedBreed->setText(T("BreedTxt") + QStringLiteral(": ") + name);
        lblBreedBloodType->setText(T("BloodTypeTxt") + QStringLiteral(": ") + BloodTypeName(breed->BloodType));
        // findText returns -1 when the name is missing, and std::max turns that into the first
        // item. For example, a standard breed not in the user list selects user entry 0.
        cbUserDefinedBreed->setCurrentIndex(std::max(0, cbUserDefinedBreed->findText(name)));
        // While the user-defined combo has focus, the standard combo keeps its selection.
        if (!cbUserDefinedBreed->hasFocus())
            cbStandardBreed->setCurrentIndex(std::max(0, cbStandardBreed->findText(name)));
    } else {
        lblSelectedBreed->setText(T("SelectTxt") + u' ' + T("BreedTxt"));
        lblBreedBloodType->clear();
        // Without a breed, both combos show their first entry, or nothing when empty.
        cbStandardBreed->setCurrentIndex(cbStandardBreed->count() ? 0 : -1);
        cbUserDefinedBreed->setCurrentIndex(hasUser ? 0 : -1);
    }
}

void TfrmHorse::ShowLastAndTheoreticalBodyWeight()
{
    // Without a horse or any registered weight, the labels keep their earlier text.
    if (!FHO || FHO->BodyWeights.Count() == 0)
        return;
    const TWeight* last = FHO->LastRegisteredBodyWeight();
    lblLastRegisteredBW->setText(last ? T("BWLastRegisteredTxt") + u' ' + last->DateKgText() : T("BWNotRegisteredTxt"));
    // The theoretical weight is taken at the current clock time and rounded to whole kilograms, so
    // 451.5 shows as 452 kg.
    lblTodaysTheoreticalBW->setText(T("TheoreticalBodyWeightTxt") + u' ' +
                                    TranslateTextLowerFirst(QStringLiteral("TodayTxt")) + QStringLiteral(": ") +
                                    QString::number(qRound(FHO->TheoreticalBodyWeightAt(DateTimeToDelphiSerial(ClockNow())))) +
                                    QStringLiteral(" kg"));
}

void TfrmHorse::ShowExpectedAdultWeight()
{
    if (!FProperties)
        return;
    // qRound rounds to the nearest whole kilogram, so 452.6 shows as 453.
    edExpectedAdultWeight->setText(QString::number(qRound(FProperties->Copy.SelectedExpectedAdultWeight)));
    ShowLastAndTheoreticalBodyWeight();
}

void TfrmHorse::SetYoungHorseComboHints()
{
    // Only the prefix is translated. The list of percentages is fixed text.
    cbYoungHorseWorkIntensity->setToolTip(T("EnergyRequirementTxt") +
                                          QStringLiteral(": No 0, Light +20%, Moderate +40%, Max +60%, "));
    cbYoungHorseWeightGainRate->setToolTip(T("RapidWeightGainTxt"));
}

// ---------------------------------------------------------------- single inputs

void TfrmHorse::edHorseNameExit()
{
    if (!FHO || !FProperties)
        return;
    const QString text = edHorseName->text();
    // Unchanged text does nothing, so leaving the field without editing triggers no checks.
    if (text == FOriginalHorseName)
        return;
    // The field and FOriginalHorseName are reset to the horse's stored name whatever the result. A
    // rejected name therefore snaps back to the old one.
    const bool accepted = FProperties->HorseNameExit(text, FOriginalHorseName);
    edHorseName->setText(FHO->Name());
    FOriginalHorseName = FHO->Name();
    if (!accepted)
        return;
    lblHorseName->setText(FHO->Name());
    SetScreenCaption();
    // Each ampersand is doubled so the menu shows it instead of treating it as a shortcut marker.
    // For example, A&B becomes A&&B.
    miHorse->setTitle(T("HorseTxt") + QStringLiteral(": \"") + QString(FHO->Name()).replace(u'&', QStringLiteral("&&")) +
                      u'"');
}

void TfrmHorse::dtpBirthDateChange()
{
    if (!FProperties || !FHO)
        return;
    // Only a date the user changed counts: a stored date beyond the picker's reach stays.
    const QDate picked = dtpBirthDate->date();
    // Both editingFinished and a calendar click can call this. Once the first call clears the
    // flag, the second returns here.
    if (!FBirthDateEdited || picked == FProperties->Copy.BirthDate)
        return;
    FBirthDateEdited = false;
    // When the model refuses the date, or the date lies after today, the picker is put back to the
    // stored date without signals. An unset stored date shows as the picker's minimum.
    if (!FProperties->BirthDateChange(picked) || picked > ClockToday()) {
        const QSignalBlocker block(dtpBirthDate);
        const QDate keep = FProperties->Copy.BirthDate;
        dtpBirthDate->setDate(keep.isValid() ? keep : dtpBirthDate->minimumDate());
    }
    // Only a young horse's expected weight and information depend on the birth date.
    if (FProperties->Copy.SelectedCategory == acYoung) {
        ShowExpectedAdultWeight();
        ShowCategoryInformation(acYoung);
    }
}

void TfrmHorse::edExpectedAdultWeightExit()
{
    if (!FProperties)
        return;
    // When the model refuses the text, focus stays in the field so the value can be corrected.
    if (!FProperties->ExpectedAdultWeightExit(edExpectedAdultWeight->text())) {
        edExpectedAdultWeight->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowExpectedAdultWeight();
    ShowCategoryInformation(acYoung);
    edExpectedAdultWeight->clearFocus();
}

bool TfrmHorse::AskShowCategoryChangeNotice(const QString& Caption, const QString& Text)
{
    // Both branches return true. When a notifier is installed, its answer is not used.
    if (InstalledUserNotifier()) {
        UserNotifier().Ask(TDialogKind::Continue, Caption, Text);
        return true;
    }
    QMessageBox box(this);
    box.setWindowTitle(Caption);
    // A modal box with a single Continue button. It only informs and offers no way to cancel.
    box.setText(T("ChangeTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("CategoryTxt")) + QStringLiteral(" ?"));
    box.setInformativeText(Text);
    box.setIcon(QMessageBox::NoIcon);
    box.addButton(T("ContinueTxt"), QMessageBox::AcceptRole);
    box.exec();
    return true;
}

void TfrmHorse::imgHorseDblClick()
{
    // Does nothing without a page model, or for the hiCaveHorse picture type.
    if (!FProperties || FProperties->Copy.SelectedImageFileType == hiCaveHorse)
        return;
    // Only a picture inside the user's picture folder, and one that reads as a picture.
    const QString folder = QDir(TPreferences::UserDataImageFolder()).canonicalPath();
    const QFileInfo file(QDir(TPreferences::UserDataImageFolder()).filePath(FProperties->Copy.SelectedHorseImageFileName));
    // canonicalFilePath resolves links and ".." parts, and it is empty for a file that does not
    // exist. Adding the slash stops a sibling folder whose name starts the same way from matching.
    const QString path = file.canonicalFilePath();
    if (folder.isEmpty() || path.isEmpty() || !path.startsWith(folder + u'/'))
        return;
    // An empty format means Qt cannot read the file as an image, so it is not opened.
    if (QImageReader(path).format().isEmpty())
        return;
    DesktopServices().OpenUrl(QUrl::fromLocalFile(path));
}
