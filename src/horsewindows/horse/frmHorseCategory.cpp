// The properties page's actions: sex, category, breed, reproduction dates, young-horse
// choices and the horse's picture.
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseActions.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uFrameExercise.h"
#include "horsewindows/frames/uLevelLabel.h"
#include "horsewindows/frames/uReadyImage.h"
#include "output/mail/uDesktopServices.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseImageFiles.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uWebHorseAttachments.h"
#include "shell/ui/prefs/frmPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {


// Sets the object name and hands back the same pointer with its own type, so a call can be nested
// in an assignment to a typed member. Later lookups by name, such as findChild for
// lblPregnancyMonth and lblLactationMonth, depend on the names given here.
template <typename W>
W* CNamed(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Plain text format keeps translated strings from being read as rich text. Word wrap lets long
// energy and gain texts break inside the narrow page columns.
QLabel* CInfoLabel(QWidget* Parent, const char* Name)
{
    auto* l = CNamed(new QLabel(Parent), Name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// Auto-repeat makes a held button emit clicked again and again. Each click handler below moves its
// value by one step, so holding the button keeps stepping.
QToolButton* Spinner(QWidget* Parent, const char* Name, Qt::ArrowType Arrow)
{
    auto* b = CNamed(new QToolButton(Parent), Name);
    b->setArrowType(Arrow);
    b->setAutoRepeat(true);
    return b;
}

} // namespace

// Each group of controls is added only when its page or group is found with the layout type it
// expects. The handlers further down are connected only when the group's first widget pointer was
// set, so a missing page leaves its handlers unconnected.
void TfrmHorse::BuildActionControls()
{
    // FActions must exist before ActionCaptions runs at the end of this method and before any
    // handler that reads FActions-> can fire.
    FActions = std::make_unique<TActionWidgets>();
    TActionWidgets& a = *FActions;
    // Looks the page up by object name among pcCategory's descendants. The result is null when no
    // child has that name, and each block below tests for that.
    auto categoryPage = [this](const char* Name) { return pcCategory->findChild<QWidget*>(QString::fromLatin1(Name)); };

    // exercise page: the energy figures, the energy bar and the level spinner
    if (QWidget* page = categoryPage("tsExercise"); page && qobject_cast<QHBoxLayout*>(page->layout())) {
        // The new column goes after whatever the page's horizontal layout already holds, so it
        // sits to the right of the existing exercise controls.
        auto* column = new QVBoxLayout;
        a.lblTrainingEnergyRequirement = CInfoLabel(page, "lblTrainingEnergyRequirement");
        a.lblRationEnergyNowText = CInfoLabel(page, "lblRationEnergyNowText");
        a.lblRationEnergyContent = CInfoLabel(page, "lblRationEnergyContent");
        a.imgTraining = CNamed(new QLabel(page), "imgTraining");
        a.imgTraining->setFixedSize(320, 70);
        a.spExerciseLevelUp = Spinner(page, "spExerciseLevelUp", Qt::UpArrow);
        a.spExerciseLevelDown = Spinner(page, "spExerciseLevelDown", Qt::DownArrow);
        a.btnTrainingHelp = CNamed(new QPushButton(page), "btnTrainingHelp");
        auto* spin = new QHBoxLayout;
        spin->addWidget(a.spExerciseLevelUp);
        spin->addWidget(a.spExerciseLevelDown);
        spin->addStretch(1);
        spin->addWidget(a.btnTrainingHelp);
        column->addWidget(a.lblTrainingEnergyRequirement);
        column->addWidget(a.lblRationEnergyNowText);
        column->addWidget(a.lblRationEnergyContent);
        column->addWidget(a.imgTraining);
        column->addLayout(spin);
        // The allocation grid is added before the stretch, so the stretch stays last and pushes
        // every item to the top of the column.
        BuildExerciseAllocationGrid(page, column);
        column->addStretch(1);
        // The qobject_cast in the condition above has already confirmed that the layout is a
        // QHBoxLayout, so this static_cast matches the real type.
        static_cast<QHBoxLayout*>(page->layout())->addLayout(column);
    }
    // young-horse page: the gain picture and its spinner, the body weight shortcut
    if (QWidget* page = categoryPage("tsYoungHorse"); page && qobject_cast<QGridLayout*>(page->layout())) {
        a.gbGainControls = CNamed(new QGroupBox(page), "gbGainControls");
        // The layout is installed on the group box itself. Every widget added to g is therefore
        // laid out inside gbGainControls.
        auto* g = new QVBoxLayout(a.gbGainControls);
        a.imgGainControl = CNamed(new QLabel(a.gbGainControls), "imgGainControl");
        a.imgGainControl->setFixedSize(240, 40);
        // The gain picture is horizontal, so up is a right arrow and down a left arrow. In the row
        // below, down is placed to the left of the picture and up to the right.
        a.spGainChangeUp = Spinner(a.gbGainControls, "spGainChangeUp", Qt::RightArrow);
        a.spGainChangeDown = Spinner(a.gbGainControls, "spGainChangeDown", Qt::LeftArrow);
        a.lblBWGainNow = CInfoLabel(a.gbGainControls, "lblBWGainNow");
        a.lblLastBWGain = CInfoLabel(a.gbGainControls, "lblLastBWGain");
        // lblTheoretical is a TLevelLabel because the handlers connect its clicked signal to
        // lblTheoreticalClick.
        a.lblTheoretical = CNamed(new TLevelLabel(a.gbGainControls), "lblTheoretical");
        a.lblTheoretical->setStyleSheet(QStringLiteral("color: #0000C0;"));
        a.btnWeightGainHelp = CNamed(new QPushButton(a.gbGainControls), "btnWeightGainHelp");
        // The picture between its two arrows, the texts below it at their full height.
        auto* picture = new QHBoxLayout;
        picture->addWidget(a.spGainChangeDown);
        picture->addWidget(a.imgGainControl);
        picture->addWidget(a.spGainChangeUp);
        picture->addStretch(1);
        g->addLayout(picture);
        a.lblBWGainNow->setWordWrap(false); // two lines of its own
        for (QWidget* text : {static_cast<QWidget*>(a.lblBWGainNow), static_cast<QWidget*>(a.lblTheoretical),
                              static_cast<QWidget*>(a.lblLastBWGain)}) {
            // A Minimum vertical policy lets each text grow but never shrink below its size hint,
            // so the texts keep their full height when the group is squeezed.
            text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            g->addWidget(text);
        }
        g->addWidget(a.btnWeightGainHelp, 0, Qt::AlignRight);
        g->addStretch(1);
        a.btnEditBWData = CNamed(new QPushButton(page), "btnEditBWData");
        // The gain group beside the young-horse choices, under the category text: the page
        // has the width, not the height, for it.
        auto* grid = static_cast<QGridLayout*>(page->layout());
        // The body weight shortcut takes row 1, column 0. The gain group spans rows 1 and 2 of
        // column 1, and the stretch on row 2 takes up the page's spare height.
        grid->addWidget(a.btnEditBWData, 1, 0, Qt::AlignTop);
        grid->addWidget(a.gbGainControls, 1, 1, 2, 1);
        grid->setRowStretch(2, 1);
    }
    // breed panel: edit, OK, cancel and the user's own breeds
    if (auto* form = qobject_cast<QFormLayout*>(grbBreedData->layout())) {
        a.btnEditBreedData = CNamed(new QPushButton(grbBreedData), "btnEditBreedData");
        a.btnBreedOk = CNamed(new QPushButton(grbBreedData), "btnBreedOk");
        a.btnBreedCancel = CNamed(new QPushButton(grbBreedData), "btnBreedCancel");
        a.btnMyBreeds = CNamed(new QPushButton(grbBreedData), "btnMyBreeds");
        auto* row = new QHBoxLayout;
        row->addWidget(a.btnBreedOk);
        row->addWidget(a.btnBreedCancel);
        row->addWidget(a.btnMyBreeds);
        // The edit button goes in as the third row of the breed form. The OK, cancel and my-breeds
        // row is appended at the end of the form.
        form->insertRow(2, a.btnEditBreedData);
        form->addRow(row);
    }
    // reproduction months
    if (auto* form = qobject_cast<QFormLayout*>(gbMatingDates->layout())) {
        a.cbPregnancyMonth = CNamed(new QComboBox(gbMatingDates), "cbPregnancyMonth");
        // An item's index i maps to a date i + 1 months back through MonthStepDate in
        // actReproductionMonthExecute. Going the other way, actReproductionDateExecute picks the
        // index from the whole months elapsed.
        a.cbPregnancyMonth->addItems(PregnancyMonthItems());
        auto* l = CNamed(new QLabel(gbMatingDates), "lblPregnancyMonth");
        // With a buddy set, the label's mnemonic moves focus to the combo box.
        l->setBuddy(a.cbPregnancyMonth);
        form->addRow(l, a.cbPregnancyMonth);
    }
    if (QWidget* page = categoryPage("tsLactating"); page && qobject_cast<QGridLayout*>(page->layout())) {
        a.cbLactationMonth = CNamed(new QComboBox(page), "cbLactationMonth");
        a.cbLactationMonth->addItems(LactationMonthItems());
        auto* l = CNamed(new QLabel(page), "lblLactationMonth");
        l->setBuddy(a.cbLactationMonth);
        auto* row = new QHBoxLayout;
        row->addWidget(l);
        row->addWidget(a.cbLactationMonth);
        row->addStretch(1);
        static_cast<QGridLayout*>(page->layout())->addLayout(row, 1, 0);
    }
    // picture page buttons
    if (QWidget* page = categoryPage("tsHorseImage"); page && qobject_cast<QVBoxLayout*>(page->layout())) {
        a.btnImportUserImage = CNamed(new QPushButton(page), "btnImportUserImage");
        a.btnRemoveImage = CNamed(new QPushButton(page), "btnRemoveImage");
        a.btnUseDefaultBreedImage = CNamed(new QPushButton(page), "btnUseDefaultBreedImage");
        a.btnReloadUserHorseImage = CNamed(new QPushButton(page), "btnReloadUserHorseImage");
        a.btnEditUserHorseImage = CNamed(new QPushButton(page), "btnEditUserHorseImage");
        auto* row = new QHBoxLayout;
        row->addWidget(a.btnImportUserImage);
        row->addWidget(a.btnRemoveImage);
        row->addWidget(a.btnUseDefaultBreedImage);
        row->addWidget(a.btnReloadUserHorseImage);
        row->addWidget(a.btnEditUserHorseImage);
        row->addStretch(1);
        static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    }

    // ---- handlers
    if (a.spExerciseLevelUp) {
        // The up step runs only from 124 or below, so this button never takes the level past 125.
        connect(a.spExerciseLevelUp, &QToolButton::clicked, this, [this] {
            if (tbExerciseLevel->value() <= 124)
                tbExerciseLevel->setValue(tbExerciseLevel->value() + 1);
        });
        // The down step runs only from 1 or above, so this button never takes the level below 0.
        // For example, 1 becomes 0 and 0 stays 0.
        connect(a.spExerciseLevelDown, &QToolButton::clicked, this, [this] {
            if (tbExerciseLevel->value() >= 1)
                tbExerciseLevel->setValue(tbExerciseLevel->value() - 1);
        });
        connect(a.btnTrainingHelp, &QPushButton::clicked, this, [this] { actHelpCorvelExecute(QStringLiteral("btnTrainingHelp")); });
    }
    if (a.gbGainControls) {
        // The arrows change the gain by +2 or -2 per click. The same function is called with 0
        // elsewhere, after the young-horse choices or the theoretical curve change.
        connect(a.spGainChangeUp, &QToolButton::clicked, this, [this] { DrawWeightGainControl(2); });
        connect(a.spGainChangeDown, &QToolButton::clicked, this, [this] { DrawWeightGainControl(-2); });
        connect(a.lblTheoretical, &TLevelLabel::clicked, this, [this] { lblTheoreticalClick(); });
        connect(a.btnWeightGainHelp, &QPushButton::clicked, this,
                [this] { actHelpCorvelExecute(QStringLiteral("btnWeightGainHelp")); });
        // The properties page is exited first, then the body weight page is shown. The return flag
        // is set only after ShowPage, so code that runs while the page is being shown still sees
        // the flag's old value.
        connect(a.btnEditBWData, &QPushButton::clicked, this, [this] {
            tsHorsePropertiesExit();
            ShowPage(tsBodyWeight);
            tsBodyWeigtReturnToHorseProperties = true;
        });
        // Both young-horse combos share this handler, and it is ignored while properties are
        // loading. ControlsToCopy runs first so the copy holds every control's value before the
        // rate is read. For any rate other than wgAdvanced, the user gain is replaced by the
        // theoretical gain for now. Once the rate is settled, the gain group is shown only for
        // wgAdvanced.
        auto youngChoice = [this] {
            if (FLoadingProperties || !FProperties || !FHO)
                return;
            ControlsToCopy();
            THorsePropertyCopy& c = FProperties->Copy;
            if (c.SelectedYoungHorseWeightGainRate != wgAdvanced)
                c.SelectedUserDefinedWeightGain = YoungHorseTheoreticalGain(*FHO, DateTimeToDelphiSerial(ClockNow()));
            FProperties->SetActiveHorseCheckBoxes();
            CopyToControls();
            FActions->gbGainControls->setVisible(c.SelectedYoungHorseWeightGainRate == wgAdvanced);
            DrawWeightGainControl(0);
        };
        connect(cbYoungHorseWeightGainRate, &QComboBox::currentIndexChanged, this, youngChoice);
        connect(cbYoungHorseWorkIntensity, &QComboBox::currentIndexChanged, this, youngChoice);
    }
    if (a.btnEditBreedData) {
        connect(a.btnEditBreedData, &QPushButton::clicked, this, [this] { btnEditBreedDataClick(); });
        connect(a.btnBreedOk, &QPushButton::clicked, this, [this] { btnBreedOkClick(); });
        connect(a.btnBreedCancel, &QPushButton::clicked, this, [this] { btnBreedCancelClick(); });
        // After the breeds preferences close, ShowSelectedBreed shows the selection again in case
        // the user's breed list changed.
        connect(a.btnMyBreeds, &QPushButton::clicked, this, [this] {
            ShowPreferences(TPrefsCommand::BreedsMenu);
            ShowSelectedBreed();
        });
        // Qt emits activated only on a user choice, not on setCurrentIndex. Filling or selecting
        // the breed lists in code therefore does not call BreedListChoice.
        connect(cbStandardBreed, &QComboBox::activated, this, [this] { BreedListChoice(false); });
        connect(cbUserDefinedBreed, &QComboBox::activated, this, [this] { BreedListChoice(true); });
    }
    if (a.cbPregnancyMonth)
        connect(a.cbPregnancyMonth, &QComboBox::activated, this, [this] { actReproductionMonthExecute(FActions->cbPregnancyMonth); });
    if (a.cbLactationMonth)
        connect(a.cbLactationMonth, &QComboBox::activated, this, [this] { actReproductionMonthExecute(FActions->cbLactationMonth); });
    // editingFinished fires when Enter is pressed or the editor loses focus. Each lambda captures
    // its own picker, so actReproductionDateExecute can tell the three pickers apart by pointer.
    for (QDateEdit* picker : {dtpMatingDate, dtpNewMatingDate, dtpPartusDate})
        connect(picker, &QDateEdit::editingFinished, this, [this, picker] { actReproductionDateExecute(picker); });
    // The gestation combo is passed as the sender. actReproductionDateExecute recognises it by
    // pointer and reads the days from its text.
    connect(cbGestationLength, &QComboBox::activated, this, [this] { actReproductionDateExecute(cbGestationLength); });
    connect(cbLactatingHorseMatedAgain, &QCheckBox::clicked, this, [this] { cbLactatingHorseMatedAgainClick(); });
    // Either picker's change stores both dates at once. The FLoadingProperties guard keeps the
    // setDate calls in cbStallionInActiveServiceClick and during loading from writing back into
    // the copy.
    for (QDateEdit* picker : {dtpBreedingPeriodStart, dtpBreedingPeriodEnd})
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            if (FLoadingProperties || !FProperties)
                return;
            FProperties->Copy.SelectedBreedingPeriodStart = dtpBreedingPeriodStart->date();
            FProperties->Copy.SelectedBreedingPeriodEnd = dtpBreedingPeriodEnd->date();
        });
    // Events for the main horse picture pass through this window's eventFilter before the label
    // receives them.
    imgHorseMain->installEventFilter(this);
    // The energy texts are recomputed only while the category is training. Slider moves in other
    // categories change nothing here.
    connect(tbExerciseLevel, &QSlider::valueChanged, this, [this] {
        if (!FLoadingProperties && FProperties && FProperties->Copy.SelectedCategory == acTraining)
            ShowTrainingEnergy();
    });
    // Sets the texts of the widgets created above. RefreshActionPanels calls ActionCaptions again
    // each time the panels are refreshed.
    ActionCaptions();
    if (a.btnImportUserImage) {
        connect(a.btnImportUserImage, &QPushButton::clicked, this, [this] { actLoadUserImageExecute(); });
        connect(a.btnRemoveImage, &QPushButton::clicked, this, [this] { actRemoveCurrentImageExecute(); });
        connect(a.btnUseDefaultBreedImage, &QPushButton::clicked, this, [this] { btnUseDefaultBreedImageClick(); });
        connect(a.btnReloadUserHorseImage, &QPushButton::clicked, this, [this] { btnReloadUserHorseImageClick(); });
        connect(a.btnEditUserHorseImage, &QPushButton::clicked, this, [this] { btnEditUserHorseImageClick(); });
    }
    // Each change of the pregnancy exercise frame computes the exercise status for the new work
    // load. Only its energy requirement text is used, as the frame's tooltip.
    connect(FramePregnantExercise, &TFrameExercise::FrameExerciseChanged, this, [this](QObject*, double Value) {
        if (FLoadingProperties || !FProperties || !FHO)
            return;
        TExerciseStatus status;
        GetExerciseStatusForWorkLoad(Value, status);
        FramePregnantExercise->setToolTip(status.TrainingEnergyRequirementText);
    });
}

// ---------------------------------------------------------------- sex and category

void TfrmHorse::actGenderExecute(TSex Sex)
{
    if (!FProperties || !FHO)
        return;
    // The controls are copied in first so that unsaved edits survive CopyToControls. The sex is
    // written to both the copy and FHO, so SexDescription already reports the new sex.
    ControlsToCopy();
    FProperties->Copy.SelectedSex = Sex;
    FHO->Data.Sex = Sex;
    CopyToControls();
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblGender")))
        l->setText(T("SexTxt") + QStringLiteral(": ") + FHO->SexDescription());
    actTabcontrolsExecute(tpProperties);
}

void TfrmHorse::actCategoryExecute(int Index)
{
    // Index is the pcCategory tab index, cast straight to TAnimalCategory. This relies on the tabs
    // following the enum's order, from 0 up to acBreedingMale; anything outside that range is
    // ignored.
    if (FLoadingProperties || !FProperties || !FHO || Index < 0 || Index > acBreedingMale)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    // The previous category is read before ControlsToCopy, because the refusal branches below
    // reselect that tab.
    const TAnimalCategory previous = c.SelectedCategory;
    const auto chosen = static_cast<TAnimalCategory>(Index);
    // FLoadingProperties is raised around setCurrentIndex so that the resulting tab change returns
    // at the guard above instead of running this handler again.
    auto selectAgain = [this](TAnimalCategory Category) {
        FLoadingProperties = true;
        pcCategory->setCurrentIndex(Category);
        FLoadingProperties = false;
    };
    ControlsToCopy();
    switch (DecideCategoryChange(previous, chosen, dtpBirthDate->date(), FHO->Data.MatingDate)) {
    case ccAskEndPregnancy:
        // If FHO still reports pregnant after TerminatePregnancy, the category is forced back to
        // pregnant and the tab reselected. None of the chosen category's settings are applied in
        // that case.
        FProperties->TerminatePregnancy();
        if (FHO->IsPregnant()) {
            c.SelectedCategory = acPregnant;
            CopyToControls();
            selectAgain(acPregnant);
            return;
        }
        break;
    case ccRefuseYoung:
        UserNotifier().Ask(TDialogKind::Continue, FHO->Name(), YoungRefusedTitle() + QStringLiteral("\r\n") + YoungRefusedText());
        selectAgain(previous);
        return;
    case ccAskAdultAge:
        // Only a Yes answer goes on to apply the adult age. Any other answer puts the previous tab
        // back and leaves the copy's category unchanged.
        if (UserNotifier().Ask(TDialogKind::YesCancel, FHO->Name(),
                               AdultAgeQuestionTitle() + QStringLiteral("\r\n") + AdultAgeQuestionText(*FHO)) !=
            TDialogAnswer::Yes) {
            selectAgain(previous);
            return;
        }
        // The birth date in the copy becomes whatever ApplyAdultAge returns for the horse.
        c.BirthDate = ApplyAdultAge(*FHO);
        break;
    case ccApply:
        break;
    }
    c.SelectedCategory = chosen;
    const QDate today = ClockToday();
    switch (chosen) {
    case acYoung:
        break;
    case acMaintenance:
        // Maintenance resets the exercise position to 1 and clears both the copied intensity and
        // the horse's own work factor.
        c.ExercisePosition = 1;
        c.SelectedUserdefinedWorkIntensity = 0;
        FHO->Data.UserDefWorkFactor = 0;
        break;
    case acTraining:
        // Training needs nonzero work values, so 0 becomes 0.01 in both the horse and the copy.
        // Any nonzero value the user set earlier is kept.
        if (FHO->Data.UserDefWorkFactor == 0)
            FHO->Data.UserDefWorkFactor = 0.01;
        if (c.SelectedUserdefinedWorkIntensity == 0)
            c.SelectedUserdefinedWorkIntensity = 0.01;
        break;
    case acPregnant:
        c.SelectedSex = seFemale;
        // An implausible mating date is replaced with today before it is copied into MatingDate.
        // That makes the pregnancy start on a usable date.
        if (!IsPlausibleMatingDate(c.SelectedMatingDate))
            c.SelectedMatingDate = today;
        c.MatingDate = c.SelectedMatingDate;
        c.MatingDatesVisible = c.MatingRegistered;
        c.GestationLengthIndex = SelectGestationLength(FHO->Data.GestationLength);
        FProperties->SetPregnancyExerciseLevelFromHorse();
        break;
    case acLactating:
        c.SelectedSex = seFemale;
        // The lactation type is computed from the dates as they stand, before the check below may
        // replace the parturition date with today. When that replacement happens, the horse's work
        // factor is also cleared.
        c.LactationType = LactationTypeFromDates(c.SelectedParturitionDate, c.SelectedMatingDate);
        if (!IsPlausibleParturitionDate(c.SelectedParturitionDate)) {
            c.SelectedParturitionDate = today;
            FHO->Data.UserDefWorkFactor = 0;
        }
        break;
    case acBreedingMale:
        c.SelectedSex = seMale;
        // Active service depends only on whether today lies inside the copied breeding period.
        c.StallionInActiveService = TodayInPeriod(c.SelectedBreedingPeriodStart, c.SelectedBreedingPeriodEnd);
        break;
    }
    CopyToControls();
    // This second switch runs after CopyToControls, so the display helpers read controls that
    // already show the new category.
    switch (chosen) {
    case acYoung:
        ShowExpectedAdultWeight();
        DrawWeightGainControl(0);
        break;
    case acTraining:
        ShowTrainingEnergy();
        ShowTrainedHorseAllocation();
        break;
    case acPregnant:
        // The mating date goes through the date handler, which checks the date and sets the
        // pregnancy month box to match.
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
    ShowCategoryInformation(chosen);
}

// ---------------------------------------------------------------- breed

void TfrmHorse::btnEditBreedDataClick()
{
    if (!FProperties)
        return;
    const TBreed* breed = FProperties->Copy.SelectedBreed;
    // Remembers the breed that was selected before editing started. When no breed is selected the
    // name stays a null QString, and BreedListChoice then records an empty, non-null one instead.
    FActions->FallbackBreedName = breed ? breed->GlobalName : QString();
    for (QWidget* w : std::initializer_list<QWidget*>{cbStandardBreed, cbUserDefinedBreed, FActions->btnBreedOk,
                                                      FActions->btnBreedCancel, FActions->btnMyBreeds})
        w->setEnabled(true);
}

void TfrmHorse::BreedListChoice(bool UserDefined)
{
    if (!FProperties)
        return;
    QComboBox* list = UserDefined ? cbUserDefinedBreed : cbStandardBreed;
    TBreeds* breeds = UserDefined ? GUserBreeds().get() : GStandardBreeds().get();
    // The fallback is recorded only once per edit, while it is still null. An empty but non-null
    // string marks "no breed before editing" and stays distinct from "no edit in progress".
    if (FActions->FallbackBreedName.isNull()) {
        const TBreed* before = FProperties->Copy.SelectedBreed;
        FActions->FallbackBreedName = before ? before->GlobalName : QStringLiteral("");
    }
    // The list text is looked up for the active country. If neither registry nor breed is found,
    // the selection is left as it was.
    if (breeds)
        if (TBreed* breed = breeds->GetBreed(list->currentText(), TPreferences::ActiveCountry()))
            FProperties->Copy.SelectedBreed = breed;
    ShowSelectedBreed();
}

void TfrmHorse::btnBreedOkClick()
{
    if (!FProperties || !FHO)
        return;
    if (!FProperties->Copy.SelectedBreed) {
        // With no breed selected, the user is told it is missing and the edit ends without
        // applying anything.
        UserNotifier().ShowMessage(T("BreedTxt") + u' ' + TLower("MissingTxt"));
        FActions->FallbackBreedName = QString();
        return;
    }
    // ApplySelectedBreed reads FallbackBreedName to decide whether to offer new body weights, so
    // it must run before the fallback is cleared.
    ApplySelectedBreed();
    FActions->FallbackBreedName = QString();
    ShowSelectedBreed();
}

void TfrmHorse::btnBreedCancelClick()
{
    if (!FProperties)
        return;
    const QString fallback = FActions->FallbackBreedName;
    const TBreed* selected = FProperties->Copy.SelectedBreed;
    // A breed is restored only while an edit is in progress and the current name differs from the
    // one saved. An empty fallback restores no breed at all.
    if (!fallback.isNull() && (selected ? selected->GlobalName : QString()) != fallback) {
        TBreed* breed = nullptr;
        // The user's breeds are searched first, then the standard list. For example, a fallback
        // missing from the user list is taken from the standard list, and one missing from both
        // leaves SelectedBreed null.
        if (!fallback.isEmpty()) {
            if (GUserBreeds())
                breed = GUserBreeds()->GetBreed(fallback);
            if (!breed && GStandardBreeds())
                breed = GStandardBreeds()->GetBreed(fallback);
        }
        FProperties->Copy.SelectedBreed = breed;
    }
    FActions->FallbackBreedName = QString();
    ShowSelectedBreed();
}

void TfrmHorse::ApplySelectedBreed()
{
    THorsePropertyCopy& c = FProperties->Copy;
    const TBreed* breed = c.SelectedBreed;
    // With no breed, the picture falls back to hiCaveHorse and the expected adult weight is set to
    // 0.
    if (!breed) {
        c.SelectedHorseImageFileName.clear();
        c.SelectedImageFileType = hiCaveHorse;
        c.SelectedExpectedAdultWeight = 0;
        return;
    }
    // When no edit is in progress, the horse's stored breed name is what the new breed is compared
    // against.
    const QString fallback = FActions->FallbackBreedName.isNull() ? (FHO->GetBreed() ? FHO->GetBreed()->GlobalName : QString())
                                                                 : FActions->FallbackBreedName;
    c.SelectedHorseImageFileName = breed->ImageFileName();
    c.SelectedImageFileType = hiBreedHorse;
    // A sex that is neither male nor female leaves the expected adult weight as it was.
    if (c.SelectedSex == seMale)
        c.SelectedExpectedAdultWeight = breed->MaleWeight;
    else if (c.SelectedSex == seFemale)
        c.SelectedExpectedAdultWeight = breed->FemaleWeight;
    // Body weight entries are keyed by the date as a Delphi serial day number.
    const double today = DateToDelphiSerial(ClockToday());
    // A young horse the user has just created gets its birth date and expected weight stored, and
    // its weights rebuilt from them. A young horse that already existed keeps its weights and only
    // shows the new expected weight.
    if (c.SelectedCategory == acYoung) {
        if (FHO->CreatedNowByUser) {
            FHO->Data.BirthDate = dtpBirthDate->date();
            FHO->Data.ExpectedAdultWeight = c.SelectedExpectedAdultWeight;
            FHO->BodyWeights.Clear();
            FHO->InitializeYoungHorseBodyWeights();
        }
        ShowExpectedAdultWeight();
    } else if (FHO->CreatedNowByUser) {
        FHO->BodyWeights.Clear();
        FHO->BodyWeights.Add(today, c.SelectedExpectedAdultWeight, 0);
    } else if (fallback != breed->GlobalName) {
        if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmTxt"), T("NewBreedSelectedChangeBodyWeightTxt") + u'?') ==
            TDialogAnswer::Yes) {
            FHO->BodyWeights.Clear();
            FHO->BodyWeights.Add(today, c.SelectedExpectedAdultWeight, 0);
        }
    }
    actShowImageExecute();
}

// ---------------------------------------------------------------- reproduction

void TfrmHorse::actReproductionDateExecute(QObject* Sender)
{
    if (FLoadingProperties || !FProperties || !FHO)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    const QDate today = ClockToday();
    // The picker is put back to today with FLoadingProperties raised. Any date signal caused by
    // setDate then returns at this method's guard.
    auto reset = [this, today](QDateEdit* Picker) {
        FLoadingProperties = true;
        Picker->setDate(today);
        FLoadingProperties = false;
    };
    if (Sender == dtpMatingDate) {
        const QDate date = dtpMatingDate->date();
        // An implausible mating date shows a message and resets the picker. The copy keeps its
        // earlier dates.
        if (!IsPlausibleMatingDate(date)) {
            UserNotifier().ShowMessage(IllegalMatingDateText(date));
            reset(dtpMatingDate);
            return;
        }
        // QSignalBlocker stops the month box from emitting while it is set, so
        // actReproductionMonthExecute is not entered again. The index is clamped to the last item;
        // for example, 14 whole months with 11 items gives index 10.
        if (FActions->cbPregnancyMonth) {
            const QSignalBlocker block(FActions->cbPregnancyMonth);
            FActions->cbPregnancyMonth->setCurrentIndex(
                std::min(WholeMonthsBetween(date, today), FActions->cbPregnancyMonth->count() - 1));
        }
        c.SelectedMatingDate = date;
        c.MatingDate = date;
    } else if (Sender == dtpNewMatingDate) {
        const QDate date = dtpNewMatingDate->date();
        // A rejected new mating date only shows a message. Unlike the other pickers, this one is
        // not reset to today.
        if (!IsNewMatingDateAccepted(date, c.SelectedParturitionDate)) {
            UserNotifier().ShowMessage(T("IllegalMatingDateTxt"));
            return;
        }
        c.SelectedMatingDate = date;
        c.NewMatingDate = date;
    } else if (Sender == dtpPartusDate) {
        const QDate date = dtpPartusDate->date();
        if (!IsPlausibleParturitionDate(date)) {
            UserNotifier().ShowMessage(T("IllegalParturitionDateTxt"));
            reset(dtpPartusDate);
            return;
        }
        c.SelectedParturitionDate = date;
        // The lactation month is set without emitting signals. ShowNewMatingControls then works
        // out the lactation type again from the new parturition date.
        if (FActions->cbLactationMonth) {
            const QSignalBlocker block(FActions->cbLactationMonth);
            FActions->cbLactationMonth->setCurrentIndex(
                std::min(WholeMonthsBetween(date, today), FActions->cbLactationMonth->count() - 1));
        }
        ShowNewMatingControls();
    } else if (Sender == cbGestationLength) {
        bool ok = false;
        // The gestation length is the number at the start of the combo text. Text that does not
        // parse leaves the horse's length unchanged, but the index is still stored.
        const int days = cbGestationLength->currentText().trimmed().toInt(&ok);
        if (ok)
            FHO->Data.GestationLength = days;
        c.GestationLengthIndex = cbGestationLength->currentIndex();
    }
    // The category information is refreshed for every sender that got past the checks, including
    // one none of the branches recognises.
    ShowCategoryInformation(c.SelectedCategory);
}

void TfrmHorse::actReproductionMonthExecute(QObject* Sender)
{
    if (!FProperties)
        return;
    auto* box = qobject_cast<QComboBox*>(Sender);
    if (!box || box->currentIndex() < 0)
        return;
    // Index 0 means one month step from today, index 1 two steps, and so on.
    const QDate date = MonthStepDate(ClockToday(), box->currentIndex() + 1);
    if (box == FActions->cbPregnancyMonth) {
        // setDate does not emit editingFinished, so the date handler is called directly to check
        // the date and store it.
        dtpMatingDate->setDate(date);
        FProperties->Copy.SelectedMatingDate = date;
        actReproductionDateExecute(dtpMatingDate);
    } else {
        dtpPartusDate->setDate(date);
        FProperties->Copy.SelectedParturitionDate = date;
        ShowNewMatingControls();
        ShowCategoryInformation(acLactating);
    }
}

void TfrmHorse::ShowNewMatingControls()
{
    if (!FProperties)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    c.LactationType = LactationTypeFromDates(c.SelectedParturitionDate, c.SelectedMatingDate);
    // Signals from the mated-again box are blocked while the blocker lives, so the setChecked
    // calls below cannot trigger other handlers.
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
    // For a re-mated horse, the new mating picker is shown, enabled and set to the copied mating
    // date.
    case ltRemated:
        gbNewMatingDate->show();
        cbLactatingHorseMatedAgain->setChecked(true);
        c.LactatingHorseMatedAgain = true;
        dtpNewMatingDate->show();
        dtpNewMatingDate->setEnabled(true);
        dtpNewMatingDate->setDate(c.SelectedMatingDate);
        break;
    case ltNonlactating:
        break;
    }
}

void TfrmHorse::cbLactatingHorseMatedAgainClick()
{
    if (!FProperties || !FHO)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    if (!cbLactatingHorseMatedAgain->isChecked()) {
        // Unticking removes the mating date from both the copy and the horse, but only when the
        // lactation type was ltRemated.
        if (c.LactationType == ltRemated) {
            c.SelectedMatingDate = QDate();
            FHO->Data.MatingDate = QDate();
        }
        dtpNewMatingDate->hide();
    } else {
        // A new mating can be no earlier than 8 days after parturition; for example, parturition
        // on 1 May allows 9 May at the earliest. With no parturition date, the minimum is 14
        // September 1752.
        dtpNewMatingDate->setMinimumDate(c.SelectedParturitionDate.isValid() ? c.SelectedParturitionDate.addDays(8)
                                                                             : QDate(1752, 9, 14));
        dtpNewMatingDate->show();
        // When no valid mating date exists yet, today is used, so the picker always shows a valid
        // date.
        if (!c.SelectedMatingDate.isValid())
            c.SelectedMatingDate = ClockToday();
        dtpNewMatingDate->setDate(c.SelectedMatingDate);
    }
    c.LactatingHorseMatedAgain = cbLactatingHorseMatedAgain->isChecked();
    ShowCategoryInformation(acLactating);
}

void TfrmHorse::cbStallionInActiveServiceClick(bool Checked)
{
    if (!FProperties)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    c.StallionInActiveService = Checked;
    gbStallionInActiveBreeding->setVisible(Checked);
    if (Checked) {
        const QDate today = ClockToday();
        // Missing dates default to a period from today to tomorrow.
        if (!c.SelectedBreedingPeriodStart.isValid())
            c.SelectedBreedingPeriodStart = today;
        if (!c.SelectedBreedingPeriodEnd.isValid())
            c.SelectedBreedingPeriodEnd = today.addDays(1);
        // FLoadingProperties is saved and restored rather than simply cleared. A call made during
        // loading therefore leaves the window still loading.
        const bool loading = FLoadingProperties;
        FLoadingProperties = true; // the pickers show the stored dates; nothing to store back
        dtpBreedingPeriodStart->setDate(c.SelectedBreedingPeriodStart);
        dtpBreedingPeriodEnd->setDate(c.SelectedBreedingPeriodEnd);
        FLoadingProperties = loading;
    } else {
        // Switching service off clears both period dates from the copy.
        c.SelectedBreedingPeriodStart = QDate();
        c.SelectedBreedingPeriodEnd = QDate();
    }
    ShowCategoryInformation(acBreedingMale);
}

void TfrmHorse::lblTheoreticalClick()
{
    if (!FProperties)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    // The user gain is reset to the theoretical curve for now, the birth date in the picker and
    // the copied expected adult weight. The gain picture is then drawn again.
    c.SelectedUserDefinedWeightGain = TheoreticalGainCurve(DateTimeToDelphiSerial(ClockNow()),
                                                           DateToDelphiSerial(dtpBirthDate->date()),
                                                           c.SelectedExpectedAdultWeight);
    DrawWeightGainControl(0);
}

// ---------------------------------------------------------------- pictures

void TfrmHorse::actLoadUserImageExecute()
{
    if (!FProperties || !FHO)
        return;
    const QString source =
        AskOpenFileName(this, T("HorseImageTxt"), QStringLiteral("Image files (*.jpg *.jpeg *.png *.bmp *.JPG *.JPEG *.PNG *.BMP)"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // An empty name means the dialog was cancelled, and nothing changes.
    if (source.isEmpty())
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    // The current file name is passed along only when the present picture is a user picture.
    const QString current = c.SelectedImageFileType == hiUserHorse ? c.SelectedHorseImageFileName : QString();
    const TStoredPicture stored = StoreUserHorsePicture(source, FHO->Name(), current);
    // If storing fails, the error is shown and the copy keeps its previous picture.
    if (!stored.Stored) {
        UserNotifier().ShowMessage(stored.Error);
        return;
    }
    c.SelectedHorseImageFileName = stored.Name;
    c.SelectedImageFileType = hiUserHorse;
    actShowImageExecute();
}

void TfrmHorse::actShowImageExecute()
{
    if (!FProperties)
        return;
    const THorsePropertyCopy& c = FProperties->Copy;
    const QString file = HorsePictureFileOf(c.SelectedImageFileType, c.SelectedHorseImageFileName);
    // With no file for the current type and name, the labels keep whatever pixmaps they already
    // showed.
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QImage image = reader.read();
    // A file that cannot be read shows its path together with the reader's error. The labels are
    // left unchanged.
    if (image.isNull()) {
        UserNotifier().ShowMessage(file + QStringLiteral("\r\n") + reader.errorString());
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    // Scaling uses the label's size, but never less than 200 by 150 for the main picture and 120
    // by 90 for the small one. For example, a 100 by 80 label still gets a 200 by 150 target, with
    // the aspect ratio kept.
    imgHorseMain->setPixmap(pixmap.scaled(imgHorseMain->size().expandedTo(QSize(200, 150)), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
    imgHorse->setPixmap(pixmap.scaled(imgHorse->size().expandedTo(QSize(120, 90)), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation));
}

void TfrmHorse::actRemoveCurrentImageExecute()
{
    if (!FProperties)
        return;
    FProperties->Copy.SelectedHorseImageFileName.clear();
    FProperties->Copy.SelectedImageFileType = hiCaveHorse;
    // Both labels are cleared first. If no file is found for hiCaveHorse with an empty name, they
    // stay empty.
    imgHorseMain->clear();
    imgHorse->clear();
    actShowImageExecute();
}

void TfrmHorse::btnUseDefaultBreedImageClick()
{
    if (!FProperties)
        return;
    THorsePropertyCopy& c = FProperties->Copy;
    const QString file = BreedHorsePictureFile(c.SelectedBreed);
    // Without a breed picture, the type drops to hiCaveHorse while the old file name stays in the
    // copy.
    if (!file.isEmpty()) {
        c.SelectedHorseImageFileName = file;
        c.SelectedImageFileType = hiBreedHorse;
    } else {
        c.SelectedImageFileType = hiCaveHorse;
        UserNotifier().ShowMessage(T("ImageTxt") + u' ' + TLower("MissingTxt"));
    }
    actShowImageExecute();
}

void TfrmHorse::btnReloadUserHorseImageClick()
{
    // The reload runs only for user and breed pictures, never for hiCaveHorse.
    if (FProperties && FProperties->Copy.SelectedImageFileType != hiCaveHorse)
        actShowImageExecute();
}

void TfrmHorse::btnEditUserHorseImageClick()
{
    if (!FProperties || FProperties->Copy.SelectedImageFileType == hiCaveHorse)
        return;
    // The file to edit is resolved inside the user data image folder. An empty path opens nothing.
    const QString path =
        UserImageFileToEdit(FProperties->Copy.SelectedHorseImageFileName, TPreferences::UserDataImageFolder());
    if (!path.isEmpty())
        DesktopServices().OpenUrl(QUrl::fromLocalFile(path));
}

void TfrmHorse::ReloadHorseImages()
{
    if (!FProperties || !FHO)
        return;
    // The copy's picture is put back to the horse's stored one, dropping any unsaved picture
    // choice.
    FProperties->Copy.SelectedHorseImageFileName = FHO->Data.ImageFileName;
    FProperties->Copy.SelectedImageFileType = FHO->Data.HorseImageSource;
    actShowImageExecute();
}

// ---------------------------------------------------------------- captions and refresh

void TfrmHorse::ActionCaptions()
{
    // The set lambda and the checks below skip widgets that were never created, because their page
    // or group was missing.
    if (!FActions)
        return;
    TActionWidgets& a = *FActions;
    auto set = [](QAbstractButton* Button, const QString& Text) {
        if (Button)
            Button->setText(Text);
    };
    set(a.btnTrainingHelp, T("HelpTxt"));
    set(a.btnWeightGainHelp, T("HelpTxt"));
    set(a.btnEditBreedData, T("EditTxt"));
    set(a.btnBreedOk, T("OKTxt"));
    set(a.btnBreedCancel, T("CancelTxt"));
    set(a.btnMyBreeds, T("MyBreedsTxt"));
    set(a.btnEditBWData, T("BodyWeightTxt"));
    set(findChild<QPushButton*>(QStringLiteral("btnUseLastSelectedDiet")), T("PreviousTxt"));
    set(a.btnImportUserImage, T("ImportTxt") + u' ' + TLower("UserImageTxt"));
    set(a.btnRemoveImage, T("RemoveTxt") + u' ' + TLower("ImageTxt"));
    set(a.btnUseDefaultBreedImage, T("BreedTxt") + QStringLiteral(": ") + TLower("ImageTxt"));
    set(a.btnReloadUserHorseImage, T("UpdateTxt") + u' ' + TranslateNoun(QStringLiteral("HorseImageTxt")));
    set(a.btnEditUserHorseImage, T("EditTxt") + u' ' + TranslateNoun(QStringLiteral("HorseImageTxt")));
    if (a.lblRationEnergyNowText)
        a.lblRationEnergyNowText->setText(T("RationEnergyTxt") + u':');
    if (a.lblTheoretical)
        a.lblTheoretical->setText(T("TheoreticalGainTxt"));
    if (a.imgTraining)
        a.imgTraining->setAccessibleName(T("RationEnergyTxt"));
    if (a.imgGainControl)
        a.imgGainControl->setAccessibleName(T("AdjustGainTargetForNextPeriodTxt"));
    // The spinners only have arrows, so their accessible names carry the text and direction. For
    // example, the exercise up arrow is named with the exercise text followed by " +".
    for (auto [spinner, text] : {std::pair{a.spExerciseLevelUp, T("ExerciseTxt") + QStringLiteral(" +")},
                                 std::pair{a.spExerciseLevelDown, T("ExerciseTxt") + QStringLiteral(" -")},
                                 std::pair{a.spGainChangeUp, T("TheoreticalGainTxt") + QStringLiteral(" +")},
                                 std::pair{a.spGainChangeDown, T("TheoreticalGainTxt") + QStringLiteral(" -")}})
        if (spinner)
            spinner->setAccessibleName(text);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblPregnancyMonth")))
        l->setText(T("PregnancyMonthTxt"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblLactationMonth")))
        l->setText(T("LactationMonthTxt"));
    const QString ready = T("ClickWhenReadyTxt");
    // Every ready image gets the click-when-ready hint except imgSelectFeedsInRation, which gets
    // the select-feeds text.
    for (TReadyImage* image : findChildren<TReadyImage*>())
        image->SetHint(image->objectName() == QLatin1String("imgSelectFeedsInRation") ? T("SelectFeedsTxt") : ready);
}

void TfrmHorse::RefreshActionPanels()
{
    // Nothing is refreshed until the properties, the horse and the action widgets all exist.
    if (!FProperties || !FHO || !FActions)
        return;
    ActionCaptions();
    const THorsePropertyCopy& c = FProperties->Copy;
    // The gain group stays visible only for the advanced weight gain rate, matching what
    // youngChoice sets.
    if (FActions->gbGainControls)
        FActions->gbGainControls->setVisible(c.SelectedYoungHorseWeightGainRate == wgAdvanced);
    if (c.SelectedCategory == acYoung)
        DrawWeightGainControl(0);
    if (c.SelectedCategory == acTraining) {
        ShowTrainingEnergy();
        ShowTrainedHorseAllocation();
    }
    // The picture is shown again and the tab controls are brought up to date for the properties
    // page.
    actShowImageExecute();
    actTabcontrolsExecute(tpProperties);
}
