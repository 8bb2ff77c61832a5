// The properties page's category pages: young horse, maintenance, exercise, pregnant,
// lactating, stallion and picture, their part of the working copy's mapping and their
// handlers (sex, category, reproduction dates and months, the stallion's service).
#include "horsewindows/horse/HorsePropertiesPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "horsewindows/frames/uFrameExercise.h"
#include "horsewindows/frames/uLevelLabel.h"
#include "horsewindows/horse/HorseExercisePanel.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/HorsePicturePanel.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "register/horse/uHorse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The category texts' labels by category (the exercise page shows its text in a memo).
const char* const KSelectionInfo[] = {"lblYoungHorseSelection",   "lblMaintenanceSelectionInfo", nullptr,
                                      "lblPregnantSelectionInfo", "lblLactationSelectionInfo",   "lblStallionSelectionInfo"};
// The active-horse boxes: young, maintenance, lactating, stallion.
const char* const KActiveBoxes[] = {"cbActiveYoung", "cbActiveMaintenance", "cbActiveLactating", "cbActiveStallion"};
// The exercise level labels, top to bottom.
const std::pair<const char*, TExerciseLabel> KLevels[] = {{"lbl00", elMinimal},
                                                          {"lblLightTraining", elLight},
                                                          {"lblModerateTraining", elModerate},
                                                          {"lblHardTraining", elHard},
                                                          {"lblIntenseTraining", elIntense}};

} // namespace

// ---- building ------------------------------------------------------------------------------

void THorsePropertiesPage::BuildCategoryPages()
{
    // The tabs are added in this order so that each tab's index equals its TAnimalCategory value.
    // widget(c), setTabText(c) and setTabVisible(Category) all rely on that, and the picture tab
    // comes last, so CategoryCaptions reaches it as count() - 1.
    QWidget* young = NewTab(pcCategory, "tsYoungHorse");
    QWidget* maintenance = NewTab(pcCategory, "tsMaintenance");
    QWidget* exercise = NewTab(pcCategory, "tsExercise");
    QWidget* pregnant = NewTab(pcCategory, "tspregnant");
    QWidget* lactating = NewTab(pcCategory, "tsLactating");
    QWidget* stallion = NewTab(pcCategory, "tsStallion");
    QWidget* picture = NewTab(pcCategory, "tsHorseImage");
    // The exercise page (index 2 in KSelectionInfo) has a null name, so it gets no info label
    // here; its category text goes to meExerciseExamples instead.
    for (int c = acYoung; c <= acBreedingMale; ++c)
        if (KSelectionInfo[c])
            lblSelectionInfo[c] = NewInfoLabel(pcCategory->widget(c), KSelectionInfo[c]);
    // Box i goes to the young, maintenance, lactating or stallion page, matching KActiveBoxes. The
    // boxes must exist before the Build*Page calls below, which put cbActive[0], [2] and [3] into
    // their layouts.
    for (int i = 0; i < 4; ++i)
        cbActive[i] = NewNamed<QCheckBox>(pcCategory->widget(i == 0 ? acYoung : i == 1 ? acMaintenance : i == 2 ? acLactating : acBreedingMale), KActiveBoxes[i]);
    BuildYoungPage(young);
    // The maintenance page is built here: its active box sits above the info label, which takes
    // the rest of the height.
    auto* m = new QVBoxLayout(maintenance);
    m->addWidget(cbActive[1]);
    m->addWidget(lblSelectionInfo[acMaintenance], 1);
    BuildExercisePage(exercise);
    BuildPregnantPage(pregnant);
    BuildLactatingPage(lactating);
    BuildStallionPage(stallion);
    // Without a model there is no picture panel; FPicture then stays null, which CategoryCaptions
    // checks for.
    if (FModel)
        FPicture = new THorsePicturePanel(Window, *FModel, picture);
}

void THorsePropertiesPage::BuildYoungPage(QWidget* Tab)
{
    // BuildExercisePage later casts this page's layout to QGridLayout, so it has to stay a grid
    // and be built first.
    auto* g = new QGridLayout(Tab);
    cbYoungHorseWorkIntensity = NewNamed<QComboBox>(Tab, "cbYoungHorseWorkIntensity");
    cbYoungHorseWeightGainRate = NewNamed<QComboBox>(Tab, "cbYoungHorseWeightGainRate");
    edExpectedAdultWeight = NewNamed<QLineEdit>(Tab, "edExpectedAdultWeight");
    edExpectedAdultWeight->setAlignment(Qt::AlignRight);
    edExpectedAdultWeight->setMaximumWidth(80);
    lblLastRegisteredBW = NewInfoLabel(Tab, "lblLastRegisteredBW");
    lblTodaysTheoreticalBW = NewInfoLabel(Tab, "lblTodaysTheoreticalBW");
    // The weights stay on one line each; the choices as wide as their longest item.
    lblLastRegisteredBW->setWordWrap(false);
    lblTodaysTheoreticalBW->setWordWrap(false);
    cbYoungHorseWorkIntensity->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbYoungHorseWeightGainRate->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Pairs each label with the function that makes its caption and keeps the pair in FCaptions;
    // no text is set on the label here.
    auto label = [this, Tab](const char* Name, std::function<QString()> Caption, QWidget* Buddy) {
        QLabel* l = NewBuddyLabel(Tab, Name, Buddy);
        FCaptions.append({l, std::move(Caption)});
        return l;
    };
    auto* form = new QFormLayout;
    form->addRow(label("lblYoungHorseWorkIntensity", [] { return T("ExerciseTxt"); }, cbYoungHorseWorkIntensity),
                 cbYoungHorseWorkIntensity);
    form->addRow(label("lblYoungHorseWeightGainRate", [] { return T("RaisingIntensityTxt"); }, cbYoungHorseWeightGainRate),
                 cbYoungHorseWeightGainRate);
    form->addRow(label("lblExpectedAdultWeight", [] { return T("AdultWeightExpectedTxt") + QStringLiteral(" kg"); },
                       edExpectedAdultWeight),
                 edExpectedAdultWeight);
    form->addRow(cbActive[0]);
    form->addRow(lblLastRegisteredBW);
    form->addRow(lblTodaysTheoreticalBW);
    // The form sits at the top left, the info text fills the stretching column 1, and the body
    // weight button sits under the form.
    g->addLayout(form, 0, 0);
    g->addWidget(lblSelectionInfo[acYoung], 0, 1);
    g->setColumnStretch(1, 1);
    btnEditBWData = NewNamed<QPushButton>(Tab, "btnEditBWData");
    g->addWidget(btnEditBWData, 1, 0, Qt::AlignTop);
}

void THorsePropertiesPage::BuildExercisePage(QWidget* Tab)
{
    // The level slider, minimum at the top, with its labels.
    auto* h = new QHBoxLayout(Tab);
    tbExerciseLevel = NewNamed<QSlider>(Tab, "tbExerciseLevel");
    tbExerciseLevel->setOrientation(Qt::Vertical);
    // The range is 1..125 with a tick every 25. Inverted appearance puts the minimum at the top,
    // and inverted controls make the keys and wheel move the same way the slider looks.
    tbExerciseLevel->setRange(1, 125);
    tbExerciseLevel->setPageStep(20);
    tbExerciseLevel->setSingleStep(5);
    tbExerciseLevel->setTickInterval(25);
    tbExerciseLevel->setTickPosition(QSlider::TicksBothSides);
    tbExerciseLevel->setInvertedAppearance(true);
    tbExerciseLevel->setInvertedControls(true);
    tbExerciseLevel->setMinimumHeight(180);
    auto* levels = new QVBoxLayout;
    levels->setSpacing(0);
    for (int i = 0; i < 5; ++i) {
        lblLevels[i] = NewNamed<TLevelLabel>(Tab, KLevels[i].first);
        lblLevels[i]->setStyleSheet(QStringLiteral("color: #0000C0; font-weight: bold;"));
        levels->addWidget(lblLevels[i]);
        // The stretch is 24 after the first label and 25 after each of the others; the 124 in
        // total matches the slider's span of 125 - 1, so the labels spread in step with the
        // 25-step ticks.
        levels->addStretch(i == 0 ? 24 : 25);
    }
    meExerciseExamples = NewNamed<QPlainTextEdit>(Tab, "meExerciseExamples");
    meExerciseExamples->setReadOnly(true);
    h->addWidget(tbExerciseLevel);
    h->addLayout(levels);
    h->addWidget(meExerciseExamples, 1);
    auto* column = new QVBoxLayout;
    h->addLayout(column);
    // The exercise panel also gets the young page and its grid. The static_cast relies on
    // BuildYoungPage having already given that page a QGridLayout.
    if (FModel) {
        QWidget* young = pcCategory->widget(acYoung);
        FExercise = new THorseExercisePanel(Window, *FModel, [this] { return PageBirthDate(); }, Tab, column, young,
                                            static_cast<QGridLayout*>(young->layout()));
    }
}

void THorsePropertiesPage::BuildPregnantPage(QWidget* Tab)
{
    auto* g = new QGridLayout(Tab);
    btnHorseIsCovered = NewNamed<QPushButton>(Tab, "btnHorseIsCovered");
    gbMatingDates = NewNamed<QGroupBox>(Tab, "gbMatingDates");
    auto* md = new QFormLayout(gbMatingDates);
    dtpMatingDate = NewDatePicker(gbMatingDates, "dtpMatingDate");
    cbGestationLength = NewNamed<QComboBox>(gbMatingDates, "cbGestationLength");
    cbPregnancyMonth = NewNamed<QComboBox>(gbMatingDates, "cbPregnancyMonth");
    cbPregnancyMonth->addItems(PregnancyMonthItems());
    // Each row is a label name, a translation key and a field; the null key marks the gestation
    // length, whose caption is made of two translated words with the days in parentheses.
    const std::tuple<const char*, const char*, QWidget*> rows[] = {
        {"lblMatingDate", "MatingDateTxt", dtpMatingDate},
        {"lblLengthOfGestation", nullptr, cbGestationLength},
        {"lblPregnancyMonth", "PregnancyMonthTxt", cbPregnancyMonth}};
    for (const auto& [name, key, field] : rows) {
        QLabel* l = NewBuddyLabel(gbMatingDates, name, field);
        // The key, a pointer to a string literal, is captured by value, so the caption function
        // stays valid after the loop.
        if (key)
            FCaptions.append({l, [k = key] { return T(k); }});
        else
            FCaptions.append({l, [] { return T("LengthOfGestationTxt") + QStringLiteral(" (") + T("DaysTxt") + u')'; }});
        md->addRow(l, field);
    }
    rgPregnancyExerciseLevel = NewNamed<QGroupBox>(Tab, "rgPregnancyExerciseLevel");
    auto* rg = new QVBoxLayout(rgPregnancyExerciseLevel);
    // The three radio buttons are named rbPregnancyLevel0 to rbPregnancyLevel2;
    // ConnectReproduction passes the same index to the model.
    for (int i = 0; i < 3; ++i) {
        rbPregnancyLevel[i] = new QRadioButton(rgPregnancyExerciseLevel);
        rbPregnancyLevel[i]->setObjectName(QStringLiteral("rbPregnancyLevel%1").arg(i));
        rg->addWidget(rbPregnancyLevel[i]);
    }
    FramePregnantExercise = NewNamed<TFrameExercise>(Tab, "FramePregnantExercise");
    // Hidden at first; CopyCategoryToControls shows the frame according to
    // PregnantExerciseFrameVisible.
    FramePregnantExercise->hide();
    g->addWidget(btnHorseIsCovered, 0, 0);
    g->addWidget(gbMatingDates, 1, 0);
    g->addWidget(rgPregnancyExerciseLevel, 2, 0);
    // The frame spans the three rows of column 1 beside the button and groups, and the info text
    // takes the stretching column 2.
    g->addWidget(FramePregnantExercise, 0, 1, 3, 1);
    g->addWidget(lblSelectionInfo[acPregnant], 0, 2, 3, 1);
    g->setColumnStretch(2, 1);
}

void THorsePropertiesPage::BuildLactatingPage(QWidget* Tab)
{
    auto* g = new QGridLayout(Tab);
    dtpPartusDate = NewDatePicker(Tab, "dtpPartusDate");
    gbNewMatingDate = NewNamed<QGroupBox>(Tab, "gbNewMatingDate");
    auto* nm = new QVBoxLayout(gbNewMatingDate);
    cbLactatingHorseMatedAgain = NewNamed<QCheckBox>(gbNewMatingDate, "cbLactatingHorseMatedAgain");
    dtpNewMatingDate = NewDatePicker(gbNewMatingDate, "dtpNewMatingDate");
    nm->addWidget(cbLactatingHorseMatedAgain);
    nm->addWidget(dtpNewMatingDate);
    btnTerminateLactation = NewNamed<QPushButton>(Tab, "btnTerminateLactation");
    auto* form = new QFormLayout;
    QLabel* partus = NewBuddyLabel(Tab, "lblPartusDate", dtpPartusDate);
    FCaptions.append({partus, [] { return T("ParturitionDateTxt"); }});
    form->addRow(partus, dtpPartusDate);
    form->addRow(gbNewMatingDate);
    form->addRow(btnTerminateLactation);
    form->addRow(cbActive[2]);
    g->addLayout(form, 0, 0);
    g->addWidget(lblSelectionInfo[acLactating], 0, 1);
    g->setColumnStretch(1, 1);
    // The lactation month row goes under the form, in grid row 1.
    cbLactationMonth = NewNamed<QComboBox>(Tab, "cbLactationMonth");
    cbLactationMonth->addItems(LactationMonthItems());
    QLabel* month = NewBuddyLabel(Tab, "lblLactationMonth", cbLactationMonth);
    FCaptions.append({month, [] { return T("LactationMonthTxt"); }});
    auto* row = new QHBoxLayout;
    row->addWidget(month);
    row->addWidget(cbLactationMonth);
    row->addStretch(1);
    g->addLayout(row, 1, 0);
}

void THorsePropertiesPage::BuildStallionPage(QWidget* Tab)
{
    auto* g = new QGridLayout(Tab);
    cbStallionInActiveService = NewNamed<QCheckBox>(Tab, "cbStallionInActiveService");
    // The breeding period, shown while the stallion is in service.
    gbStallionInActiveBreeding = NewNamed<QGroupBox>(Tab, "gbStallionInActiveBreeding");
    auto* period = new QFormLayout(gbStallionInActiveBreeding);
    dtpBreedingPeriodStart = NewDatePicker(gbStallionInActiveBreeding, "dtpBreedingPeriodStart");
    dtpBreedingPeriodEnd = NewDatePicker(gbStallionInActiveBreeding, "dtpBreedingPeriodEnd");
    const std::tuple<const char*, const char*, QDateEdit*> rows[] = {
        {"lblBreedingPeriodStart", "BreedingSeasonStartTxt", dtpBreedingPeriodStart},
        {"lblBreedingPeriodEnd", "BreedingSeasonEndTxt", dtpBreedingPeriodEnd}};
    for (const auto& [name, key, picker] : rows) {
        QLabel* l = NewBuddyLabel(gbStallionInActiveBreeding, name, picker);
        FCaptions.append({l, [k = key] { return T(k); }});
        period->addRow(l, picker);
    }
    // Hidden at first; the service box's toggled handler and ShowCategoryShown show it while the
    // stallion is in service.
    gbStallionInActiveBreeding->hide();
    auto* form = new QFormLayout;
    form->addRow(cbStallionInActiveService);
    form->addRow(gbStallionInActiveBreeding);
    form->addRow(cbActive[3]);
    g->addLayout(form, 0, 0);
    g->addWidget(lblSelectionInfo[acBreedingMale], 0, 1);
    g->setColumnStretch(1, 1);
}

void THorsePropertiesPage::ConnectCategoryPages()
{
    // Selecting a tab selects a category, since the tab index equals the category value.
    connect(pcCategory, &QTabWidget::currentChanged, this, [this](int Index) { actCategoryExecute(Index); });
    connect(tbExerciseLevel, &QSlider::valueChanged, this, [this](int Position) {
        // Slider moves made while FLoading is set, such as those from CopyCategoryToControls, are
        // not passed to the model.
        if (FLoading || !FModel)
            return;
        FModel->tbExerciseLevelChange(Position);
        ShowCategoryInformation(acTraining);
        if (FModel->Copy.SelectedCategory == acTraining)
            FExercise->ShowTrainingEnergy();
    });
    for (int i = 0; i < 5; ++i)
        connect(lblLevels[i], &TLevelLabel::clicked, this, [this, level = KLevels[i].second] {
            // setValue triggers the valueChanged handler above only when the value actually
            // changes, and the model is told directly afterwards as well. So a click on the level
            // the slider already shows still reaches the model.
            tbExerciseLevel->setValue(ExerciseLabelPosition(level));
            if (FModel) {
                FModel->tbExerciseLevelChange(ExerciseLabelPosition(level));
                ShowCategoryInformation(acTraining);
            }
        });
    // Only the third label (moderate) also treats a double-click as a click.
    connect(lblLevels[2], &TLevelLabel::doubleClicked, lblLevels[2], &TLevelLabel::clicked);
    // All four boxes call the model's cbActiveMaintenanceClick, whichever page they sit on. The
    // model returns whether the box ends up checked, and that state is written back with the box's
    // signals blocked so the write-back fires no signal.
    for (QCheckBox* box : cbActive)
        connect(box, &QCheckBox::clicked, this, [this, box](bool Checked) {
            if (!FModel)
                return;
            const bool shown = FModel->cbActiveMaintenanceClick(Checked);
            const QSignalBlocker block(box);
            box->setChecked(shown);
            ShowCategoryInformation(FModel->Copy.SelectedCategory);
        });
    connect(btnEditBWData, &QPushButton::clicked, this, [this] {
        // The page's edit is closed first, then the request is emitted.
        tsHorsePropertiesExit();
        emit BodyWeightRequested();
    });
    // Either young horse choice runs the same recomputation.
    for (QComboBox* choice : {cbYoungHorseWeightGainRate, cbYoungHorseWorkIntensity})
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { YoungHorseChoice(); });
    TFieldEdit::Watch(edExpectedAdultWeight, [this] { edExpectedAdultWeightExit(); });
    // Without an exercise panel (no model), its signals stay unconnected.
    if (!FExercise)
        return;
    connect(FExercise, &THorseExercisePanel::CategoryTextChanged, this,
            [this](TAnimalCategory Category) { ShowCategoryInformation(Category); });
    connect(FExercise, &THorseExercisePanel::LevelStep, this, [this](int Delta) {
        // A step applies only if the result stays within 0..125. For example, 120 plus 10 gives
        // 130, which is dropped rather than clamped to 125.
        const int value = tbExerciseLevel->value() + Delta;
        if (value >= 0 && value <= 125)
            tbExerciseLevel->setValue(value);
    });
}

void THorsePropertiesPage::ConnectReproduction()
{
    for (int i = 0; i < 3; ++i)
        connect(rbPregnancyLevel[i], &QRadioButton::clicked, this, [this, i] {
            if (!FModel)
                return;
            FModel->rgPregnancyExerciseLevelClick(i);
            CopyToControls();
        });
    connect(FramePregnantExercise, &TFrameExercise::FrameExerciseChanged, this, [this](QObject*, double Value) {
        if (FLoading || !FModel)
            return;
        FModel->FramePregnantExerciseChanged(Value);
        // The info text is for the horse's stored category, or for pregnant when there is no
        // horse; the frame's tooltip comes from the exercise panel's status for the new value.
        ShowCategoryInformation(Horse() ? Horse()->Data.AnimalCategory : acPregnant);
        FramePregnantExercise->setToolTip(FExercise->ExerciseStatusFor(Value).TrainingEnergyRequirementText);
    });
    // copyAround wraps a model handler in three steps: the controls go into the copy, the handler
    // runs, and the copy goes back into the controls. This lets the model see the current edits
    // and the page show its result.
    const auto copyAround = [this](void (THorsePropertiesModel::*Handler)()) {
        return [this, Handler] {
            if (!FModel)
                return;
            ControlsToCopy();
            (FModel.get()->*Handler)();
            CopyToControls();
        };
    };
    connect(btnHorseIsCovered, &QPushButton::clicked, this, copyAround(&THorsePropertiesModel::btnHorseIsCoveredClick));
    connect(btnTerminateLactation, &QPushButton::clicked, this, copyAround(&THorsePropertiesModel::TerminateLactation));
    // toggled also fires on programmatic setChecked, so the picker's enabled state always follows
    // the box, but the copy is written only outside loading. The separate clicked handler below
    // runs only for the user's own click.
    connect(cbLactatingHorseMatedAgain, &QCheckBox::toggled, this, [this](bool Checked) {
        dtpNewMatingDate->setEnabled(Checked);
        if (FModel && !FLoading) {
            FModel->Copy.LactatingHorseMatedAgain = Checked;
            ShowCategoryInformation(acLactating);
        }
    });
    connect(cbLactatingHorseMatedAgain, &QCheckBox::clicked, this, [this] { cbLactatingHorseMatedAgainClick(); });
    // The picker and group state always follows the box, while the service change is stored only
    // for a change made outside loading.
    connect(cbStallionInActiveService, &QCheckBox::toggled, this, [this](bool Checked) {
        dtpBreedingPeriodStart->setEnabled(Checked);
        dtpBreedingPeriodEnd->setEnabled(Checked);
        gbStallionInActiveBreeding->setVisible(Checked);
        if (FModel && !FLoading)
            cbStallionInActiveServiceClick(Checked);
    });
    // activated fires only on the user's choice and not on setCurrentIndex, so showing a month
    // never moves the dates.
    for (QComboBox* month : {cbPregnancyMonth, cbLactationMonth})
        connect(month, &QComboBox::activated, this, [this, month] { actReproductionMonthExecute(month); });
    for (QDateEdit* picker : {dtpMatingDate, dtpNewMatingDate, dtpPartusDate})
        TFieldEdit::Watch(picker, [this, picker] { actReproductionDateExecute(picker); });
    connect(cbGestationLength, &QComboBox::activated, this, [this] { actReproductionDateExecute(cbGestationLength); });
    // Both period dates are stored together, whichever picker changed.
    for (QDateEdit* picker : {dtpBreedingPeriodStart, dtpBreedingPeriodEnd})
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            if (FLoading || !FModel)
                return;
            FModel->Copy.SelectedBreedingPeriodStart = dtpBreedingPeriodStart->date();
            FModel->Copy.SelectedBreedingPeriodEnd = dtpBreedingPeriodEnd->date();
        });
}

void THorsePropertiesPage::CategoryCaptions()
{
    for (int c = acYoung; c <= acBreedingMale; ++c)
        pcCategory->setTabText(c, QString(AnimalCategoryName(static_cast<TAnimalCategory>(c))).replace(u'&', QStringLiteral("&&")));
    pcCategory->setTabText(pcCategory->count() - 1, T("HorseImageTxt"));
    const QString levels[] = {T("MinimalTxt"), WorkIntensityName(wiLigth), WorkIntensityName(wiModerate),
                              WorkIntensityName(wiHard), WorkIntensityName(wiIntense)};
    for (int i = 0; i < 5; ++i)
        lblLevels[i]->setText(levels[i]);
    tbExerciseLevel->setAccessibleName(T("ExerciseTxt"));
    rgPregnancyExerciseLevel->setTitle(T("ExerciseTxt"));
    const QString pregnancyLevels[] = {T("NoTrainingTxt"), T("ActiveHorseTxt"), T("TrainingTxt")};
    for (int i = 0; i < 3; ++i)
        SetCaption(rbPregnancyLevel[i], pregnancyLevels[i]);
    gbMatingDates->setTitle(QString());
    gbNewMatingDate->setTitle(T("NewTxt") + u' ' + TranslateNoun(QStringLiteral("MatingDateTxt")) + QStringLiteral(" ? "));
    SetCaption(cbLactatingHorseMatedAgain, T("MatingDateTxt"));
    SetCaption(btnTerminateLactation, T("TerminateLactationTxt"));
    SetCaption(cbStallionInActiveService, T("StallionInActiveServiceTxt"));
    SetCaption(btnEditBWData, T("BodyWeightTxt"));
    // The button offers to end the pregnancy once a mating is registered, and otherwise to
    // register a covering; CopyCategoryToControls sets the same caption.
    SetCaption(btnHorseIsCovered,
               FModel && FModel->Copy.MatingRegistered ? T("TerminatePregnancyTxt") : T("MareIsCoveredTxt"));
    for (QCheckBox* box : cbActive)
        SetCaption(box, T("ActiveHorseTxt"));
    FramePregnantExercise->Oversett();
    if (FExercise)
        FExercise->Retranslate();
    if (FPicture)
        FPicture->Retranslate();
}

// ---- the category pages' part of the copy ---------------------------------------------------

void THorsePropertiesPage::CopyCategoryToControls()
{
    // Expects a model: FModel is dereferenced without a check.
    const THorsePropertyCopy& c = FModel->Copy;
    cbYoungHorseWorkIntensity->setCurrentIndex(c.SelectedYoungHorseWorkIntensity);
    cbYoungHorseWeightGainRate->setCurrentIndex(c.SelectedYoungHorseWeightGainRate);
    tbExerciseLevel->setValue(c.ExercisePosition);
    const bool active[] = {c.ActiveYoung, c.ActiveMaintenance, c.ActiveLactating, c.ActiveStallion};
    for (int i = 0; i < 4; ++i)
        cbActive[i]->setChecked(active[i]);
    // Only the young box has its visibility set here, and it needs both flags.
    cbActive[0]->setVisible(c.ActiveBoxesVisible && c.ActiveYoungVisible);
    SetCaption(btnHorseIsCovered, c.MatingRegistered ? T("TerminatePregnancyTxt") : T("MareIsCoveredTxt"));
    gbMatingDates->setVisible(c.MatingDatesVisible);
    dtpMatingDate->setDate(ShownReproductionDate(dtpMatingDate));
    // The months the requirement counts, not only after a date was picked.
    cbPregnancyMonth->setCurrentIndex(ReproductionMonthItem(c.MatingDate, cbPregnancyMonth->count()));
    cbLactationMonth->setCurrentIndex(ReproductionMonthItem(c.SelectedParturitionDate, cbLactationMonth->count()));
    cbGestationLength->setCurrentIndex(c.GestationLengthIndex);
    // An item outside 0..2 leaves the radio buttons as they were.
    if (c.PregnancyExerciseItem >= 0 && c.PregnancyExerciseItem < 3)
        rbPregnancyLevel[c.PregnancyExerciseItem]->setChecked(true);
    FramePregnantExercise->setVisible(c.PregnantExerciseFrameVisible);
    if (c.PregnantExerciseFrameVisible) {
        TExerciseStatus status;
        status.WorkFactor = c.SelectedUserdefinedWorkIntensity;
        // The frame is given only the user-defined work factor; the other status fields keep their
        // defaults.
        FramePregnantExercise->SetExerciseDataFromHorse(status);
    }
    dtpPartusDate->setDate(ShownReproductionDate(dtpPartusDate));
    // The new mating group is shown only while lactating is selected; ShowNewMatingControls may
    // hide or show it again.
    gbNewMatingDate->setVisible(c.SelectedCategory == acLactating);
    cbLactatingHorseMatedAgain->setChecked(c.LactatingHorseMatedAgain);
    dtpNewMatingDate->setDate(ShownReproductionDate(dtpNewMatingDate));
    dtpNewMatingDate->setEnabled(c.LactatingHorseMatedAgain);
    cbStallionInActiveService->setChecked(c.StallionInActiveService);
    // An invalid stored period date shows today in the picker without being stored in the copy.
    dtpBreedingPeriodStart->setDate(c.SelectedBreedingPeriodStart.isValid() ? c.SelectedBreedingPeriodStart : ClockToday());
    dtpBreedingPeriodEnd->setDate(c.SelectedBreedingPeriodEnd.isValid() ? c.SelectedBreedingPeriodEnd : ClockToday());
}

void THorsePropertiesPage::ShowCategoryInformation(TAnimalCategory Category)
{
    if (!FModel || FLoading)
        return;
    const QString text = FModel->CategoryInformationText(Category);
    // The exercise category's text goes to the memo; every other category has its own info label.
    if (Category == acTraining)
        meExerciseExamples->setPlainText(text);
    else
        lblSelectionInfo[Category]->setText(text);
}

void THorsePropertiesPage::ShowLastAndTheoreticalBodyWeight()
{
    THorse* h = Horse();
    // With no horse or no body weights, both labels keep their current text.
    if (!h || h->BodyWeights.Count() == 0)
        return;
    const TWeight* last = h->LastRegisteredBodyWeight();
    // With no last weight, the not-registered text is shown instead.
    lblLastRegisteredBW->setText(last ? T("BWLastRegisteredTxt") + u' ' + last->DateKgText() : T("BWNotRegisteredTxt"));
    // Today is turned into a serial date for TheoreticalBodyWeightAt and rounded: for example,
    // 412.6 shows as "413 kg".
    lblTodaysTheoreticalBW->setText(T("TheoreticalBodyWeightTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("TodayTxt")) +
                                    QStringLiteral(": ") +
                                    QString::number(qRound(h->TheoreticalBodyWeightAt(DateTimeToDelphiSerial(ClockNow())))) +
                                    QStringLiteral(" kg"));
}

void THorsePropertiesPage::ShowExpectedAdultWeight()
{
    if (!FModel)
        return;
    // qRound rounds halves away from zero, so 449.5 shows as 450.
    edExpectedAdultWeight->setText(QString::number(qRound(FModel->Copy.SelectedExpectedAdultWeight)));
    ShowLastAndTheoreticalBodyWeight();
}

void THorsePropertiesPage::SetYoungHorseComboHints()
{
    cbYoungHorseWorkIntensity->setToolTip(T("EnergyRequirementTxt") + QStringLiteral(": ") + T("YoungHorseWorkLevelsTxt"));
    cbYoungHorseWeightGainRate->setToolTip(T("RapidWeightGainTxt"));
}

void THorsePropertiesPage::YoungHorseChoice()
{
    if (FLoading || !FModel || !Horse())
        return;
    // The order matters: the controls go into the copy, the exercise panel recomputes, the model
    // sets the active boxes, and the copy is shown again before the weight gain control is
    // redrawn.
    ControlsToCopy();
    FExercise->YoungHorseChoice();
    FModel->SetActiveHorseCheckBoxes();
    CopyToControls();
    FExercise->DrawWeightGainControl(0);
}

void THorsePropertiesPage::SetCategoryTabVisible(TAnimalCategory Category, bool Visible)
{
    // The tab index is the category value, as set up in BuildCategoryPages.
    pcCategory->setTabVisible(Category, Visible);
}

bool THorsePropertiesPage::IsCategoryTabVisible(TAnimalCategory Category) const
{
    return pcCategory->isTabVisible(Category);
}

// ---- sex and category ----------------------------------------------------------------------

void THorsePropertiesPage::actGenderExecute(TSex Sex)
{
    if (!FModel || !Horse())
        return;
    // The page's edits reach the copy before the sex changes, and the new state is shown before
    // the window reapplies the properties tab's rules.
    ControlsToCopy();
    FModel->SetSex(Sex);
    CopyToControls();
    lblGender->setText(T("SexTxt") + QStringLiteral(": ") + Horse()->SexDescription());
    Window.ApplyTabRule(tpProperties);
}

void THorsePropertiesPage::actCategoryExecute(int Index)
{
    // Indexes beyond acBreedingMale, such as the picture tab, select no category.
    if (FLoading || !FModel || !Horse() || Index < 0 || Index > acBreedingMale)
        return;
    ControlsToCopy();
    // When the model does not take the choice, the copy is still shown again, but nothing more
    // happens.
    const TCategoryChoice choice = FModel->ChooseCategory(static_cast<TAnimalCategory>(Index), PageBirthDate());
    CopyToControls();
    if (!choice.Taken)
        return;
    ShowCategoryShown(choice.Shown, choice.Restored);
    ShowCategoryInformation(choice.Shown);
}

void THorsePropertiesPage::ShowCategoryShown(TAnimalCategory Category, bool Restored)
{
    const THorsePropertyCopy& c = FModel->Copy;
    switch (Category) {
    case acYoung:
        ShowExpectedAdultWeight();
        FExercise->DrawWeightGainControl(0);
        break;
    case acTraining:
        FExercise->Refresh();
        break;
    case acPregnant:
        // The mating date step takes the picker's date; the mare's own page shows hers.
        if (!Restored)
            actReproductionDateExecute(dtpMatingDate);
        break;
    case acLactating:
        ShowNewMatingControls();
        break;
    case acBreedingMale:
        dtpBreedingPeriodStart->setEnabled(c.StallionInActiveService);
        dtpBreedingPeriodEnd->setEnabled(c.StallionInActiveService);
        gbStallionInActiveBreeding->setVisible(c.StallionInActiveService);
        break;
    case acMaintenance:
        break;
    }
}

// ---- reproduction --------------------------------------------------------------------------

void THorsePropertiesPage::actReproductionDateExecute(QObject* Sender)
{
    if (FLoading || !FModel || !Horse())
        return;
    // A refused date is told once the edit has ended, the field showing the date kept.
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    THorsePropertyCopy& c = FModel->Copy;
    // A refused date changes nothing: the picker shows the date kept again.
    auto keep = [this](QDateEdit* Picker) {
        // FLoading is set while the picker is reset, so any handler that checks it ignores the
        // reset.
        FLoading = true;
        Picker->setDate(ShownReproductionDate(Picker));
        FLoading = false;
    };
    auto showMonth = [](QComboBox* Box, const QDate& Date) {
        // The month box is updated with its signals blocked.
        const QSignalBlocker block(Box);
        Box->setCurrentIndex(ReproductionMonthItem(Date, Box->count()));
    };
    if (Sender == dtpMatingDate) {
        const QDate date = dtpMatingDate->date();
        if (!IsPlausibleMatingDate(date)) {
            UserNotifier().ShowMessage(IllegalMatingDateText(date));
            keep(dtpMatingDate);
            return;
        }
        // A plausible mating date sets both SelectedMatingDate and MatingDate and moves the
        // pregnancy month to match.
        showMonth(cbPregnancyMonth, date);
        c.SelectedMatingDate = date;
        c.MatingDate = date;
    } else if (Sender == dtpNewMatingDate) {
        const QDate date = dtpNewMatingDate->date();
        // A new mating date is judged against the copy's parturition date.
        if (!IsNewMatingDateAccepted(date, c.SelectedParturitionDate)) {
            UserNotifier().ShowMessage(T("IllegalMatingDateTxt"));
            keep(dtpNewMatingDate);
            return;
        }
        c.SelectedMatingDate = date;
        c.NewMatingDate = date;
    } else if (Sender == dtpPartusDate) {
        const QDate date = dtpPartusDate->date();
        if (!IsPlausibleParturitionDate(date)) {
            UserNotifier().ShowMessage(T("IllegalParturitionDateTxt"));
            keep(dtpPartusDate);
            return;
        }
        c.SelectedParturitionDate = date;
        showMonth(cbLactationMonth, date);
        ShowNewMatingControls();
    } else if (Sender == cbGestationLength) {
        bool ok = false;
        // The gestation length is read from the item's text: " 340 " gives 340, while text that is
        // not a number passes 0, together with the item index.
        const int days = cbGestationLength->currentText().trimmed().toInt(&ok);
        FModel->SetGestationLength(ok ? days : 0, cbGestationLength->currentIndex());
    }
    // Every accepted change ends by refreshing the text of the copy's selected category.
    ShowCategoryInformation(c.SelectedCategory);
}

QDate THorsePropertiesPage::ShownReproductionDate(const QDateEdit* Picker) const
{
    // Expects a model. Any picker other than these three, or an invalid date, shows today.
    const THorsePropertyCopy& c = FModel->Copy;
    QDate date;
    if (Picker == dtpMatingDate)
        date = c.MatingDate;
    else if (Picker == dtpPartusDate)
        date = c.SelectedParturitionDate;
    else if (Picker == dtpNewMatingDate)
        // A mare mated again shows her mating date.
        date = c.LactatingHorseMatedAgain && c.SelectedMatingDate.isValid() ? c.SelectedMatingDate : c.NewMatingDate;
    return date.isValid() ? date : ClockToday();
}

void THorsePropertiesPage::actReproductionMonthExecute(QObject* Sender)
{
    auto* box = qobject_cast<QComboBox*>(Sender);
    if (!FModel || !box || box->currentIndex() < 0)
        return;
    // Item k becomes a month step of k + 1 from today, so the first item passes 1.
    const QDate date = MonthStepDate(ClockToday(), box->currentIndex() + 1);
    if (box == cbPregnancyMonth) {
        // The mating picker then runs the full date step, which may refuse the date and put back
        // the one kept.
        dtpMatingDate->setDate(date);
        FModel->Copy.SelectedMatingDate = date;
        actReproductionDateExecute(dtpMatingDate);
    } else {
        // The parturition date from a month choice skips the plausibility check that a picked date
        // gets.
        dtpPartusDate->setDate(date);
        FModel->Copy.SelectedParturitionDate = date;
        ShowNewMatingControls();
        ShowCategoryInformation(acLactating);
    }
}

void THorsePropertiesPage::ShowNewMatingControls()
{
    THorsePropertyCopy& c = FModel->Copy;
    // The lactation type is worked out again from the two dates on each call. The box is blocked,
    // so its toggled handler does not run, which is why the picker is enabled here directly.
    c.LactationType = LactationTypeFromDates(c.SelectedParturitionDate, c.SelectedMatingDate);
    const QSignalBlocker block(cbLactatingHorseMatedAgain);
    switch (c.LactationType) {
    case ltPreEstrus:
        gbNewMatingDate->hide();
        break;
    case ltNotMated:
        gbNewMatingDate->show();
        cbLactatingHorseMatedAgain->setChecked(false);
        c.LactatingHorseMatedAgain = false;
        dtpNewMatingDate->hide();
        break;
    case ltRemated:
        gbNewMatingDate->show();
        cbLactatingHorseMatedAgain->setChecked(true);
        c.LactatingHorseMatedAgain = true;
        dtpNewMatingDate->show();
        dtpNewMatingDate->setEnabled(true);
        dtpNewMatingDate->setDate(c.SelectedMatingDate);
        break;
    // A non-lactating type leaves the controls as they are.
    case ltNonlactating:
        break;
    }
}

void THorsePropertiesPage::cbLactatingHorseMatedAgainClick()
{
    if (!FModel || !Horse())
        return;
    const bool checked = cbLactatingHorseMatedAgain->isChecked();
    FModel->LactatingHorseMatedAgainClick(checked);
    const THorsePropertyCopy& c = FModel->Copy;
    if (checked) {
        // The earliest new mating date is 8 days after parturition; for example, parturition on 1
        // May allows 9 May at the earliest. Without a parturition date, QDateEdit's default
        // minimum applies.
        dtpNewMatingDate->setMinimumDate(c.SelectedParturitionDate.isValid() ? c.SelectedParturitionDate.addDays(8)
                                                                             : QDate(1752, 9, 14));
        dtpNewMatingDate->show();
        dtpNewMatingDate->setDate(c.SelectedMatingDate);
    } else {
        dtpNewMatingDate->hide();
    }
    ShowCategoryInformation(acLactating);
}

void THorsePropertiesPage::cbStallionInActiveServiceClick(bool Checked)
{
    if (!FModel)
        return;
    THorsePropertyCopy& c = FModel->Copy;
    c.StallionInActiveService = Checked;
    gbStallionInActiveBreeding->setVisible(Checked);
    if (Checked) {
        const QDate today = ClockToday();
        // Only missing dates get defaults: the start becomes today and the end tomorrow.
        if (!c.SelectedBreedingPeriodStart.isValid())
            c.SelectedBreedingPeriodStart = today;
        if (!c.SelectedBreedingPeriodEnd.isValid())
            c.SelectedBreedingPeriodEnd = today.addDays(1);
        // FLoading is saved and restored rather than cleared, so a call made during loading stays
        // in loading.
        const bool loading = FLoading;
        FLoading = true; // the pickers show the stored dates; nothing to store back
        dtpBreedingPeriodStart->setDate(c.SelectedBreedingPeriodStart);
        dtpBreedingPeriodEnd->setDate(c.SelectedBreedingPeriodEnd);
        FLoading = loading;
    } else {
        // Ending service clears both period dates in the copy.
        c.SelectedBreedingPeriodStart = QDate();
        c.SelectedBreedingPeriodEnd = QDate();
    }
    ShowCategoryInformation(acBreedingMale);
}
