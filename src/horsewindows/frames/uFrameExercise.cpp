#include "uFrameExercise.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uLevelLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QLabel* ValueLabel(const QString& Name, bool Heading, QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(Name);
    label->setTextFormat(Qt::PlainText);
    if (Heading)
        label->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    return label;
}

} // namespace

TFrameExercise::TFrameExercise(QWidget* Parent) : QFrame(Parent)
{
    setObjectName(QStringLiteral("FrameExercise"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(300, 246);

    tbFrameExerciseLevel = new QSlider(Qt::Vertical, this);
    tbFrameExerciseLevel->setObjectName(QStringLiteral("tbFrameExerciseLevel"));
    tbFrameExerciseLevel->setRange(1, 125);
    tbFrameExerciseLevel->setValue(1);
    tbFrameExerciseLevel->setPageStep(20);
    tbFrameExerciseLevel->setSingleStep(5);
    tbFrameExerciseLevel->setTickInterval(25);
    tbFrameExerciseLevel->setTickPosition(QSlider::TicksBothSides);
    // The minimum at the top; the arrow keys move the thumb the way they point.
    tbFrameExerciseLevel->setInvertedAppearance(true);
    tbFrameExerciseLevel->setInvertedControls(true);

    auto label = [this](const char* Name) {
        auto* l = new TLevelLabel(this);
        l->setObjectName(QString::fromLatin1(Name));
        l->setStyleSheet(QStringLiteral("color: #0000C0; font-weight: bold;"));
        return l;
    };
    lbl0 = label("lbl0");
    lblLight = label("lblLight");
    lblModerate = label("lblModerate");
    lblHard = label("lblHard");
    lblIntense = label("lblIntense");

    btnUp = new QToolButton(this);
    btnUp->setObjectName(QStringLiteral("ovcSpinnerUp"));
    btnUp->setArrowType(Qt::UpArrow);
    btnUp->setAutoRepeat(true);
    btnDown = new QToolButton(this);
    btnDown->setObjectName(QStringLiteral("ovcSpinnerDown"));
    btnDown->setArrowType(Qt::DownArrow);
    btnDown->setAutoRepeat(true);

    lblEnergyRequirement = ValueLabel(QStringLiteral("lblEnergyRequirement"), true, this);
    lblTrainingEnergyRequirement = ValueLabel(QStringLiteral("lblTrainingEnergyRequirement"), false, this);
    lblRationProvidesNow = ValueLabel(QStringLiteral("lblRationProvidesNow"), true, this);
    lblRationEnergy = ValueLabel(QStringLiteral("lblRationEnergy"), false, this);

    // The level labels stand beside their positions: 1, 25, 50, 75 and 100 of 125.
    auto* levels = new QVBoxLayout;
    levels->setSpacing(0);
    levels->addWidget(lbl0);
    levels->addStretch(24);
    levels->addWidget(lblLight);
    levels->addStretch(25);
    levels->addWidget(lblModerate);
    levels->addStretch(25);
    levels->addWidget(lblHard);
    levels->addStretch(25);
    levels->addWidget(lblIntense);
    levels->addStretch(25);
    auto* steps = new QVBoxLayout;
    steps->addWidget(btnUp);
    steps->addWidget(btnDown);
    steps->addStretch(1);
    auto* values = new QVBoxLayout;
    for (QLabel* l : {lblEnergyRequirement, lblTrainingEnergyRequirement, lblRationProvidesNow, lblRationEnergy})
        values->addWidget(l);
    values->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->addLayout(steps);
    row->addWidget(tbFrameExerciseLevel);
    row->addLayout(levels);
    row->addLayout(values, 1);

    connect(tbFrameExerciseLevel, &QSlider::valueChanged, this, [this] { LevelChanged(); });
    const std::pair<TLevelLabel*, int> clicks[] = {{lbl0, 1}, {lblLight, 25}, {lblModerate, 50}, {lblHard, 75}, {lblIntense, 100}};
    for (const auto& [l, position] : clicks)
        connect(l, &TLevelLabel::clicked, this, [this, p = position] { SetPosition(p); });
    connect(btnUp, &QToolButton::clicked, this, [this] {
        const int p = tbFrameExerciseLevel->value();
        SetPosition(p < 125 ? p + 1 : p);
    });
    connect(btnDown, &QToolButton::clicked, this, [this] {
        const int p = tbFrameExerciseLevel->value();
        SetPosition(p > 0 ? p - 1 : p);
    });
    Oversett();
}

void TFrameExercise::LevelChanged()
{
    FExerciseLevel = tbFrameExerciseLevel->value() / 100.0;
    emit FrameExerciseChanged(this, FExerciseLevel);
}

void TFrameExercise::SetPosition(int Position)
{
    tbFrameExerciseLevel->setValue(Position);
    // Reported once more, also when the position stayed.
    LevelChanged();
}

void TFrameExercise::Oversett()
{
    lblEnergyRequirement->setText(TranslateText(QStringLiteral("EnergyRequirementTxt")) + u':');
    lblRationProvidesNow->setText(TranslateText(QStringLiteral("RationProvidesTxt")) + u':');
    lbl0->setText(TranslateText(QStringLiteral("MinimalTxt")));
    lblLight->setText(WorkIntensityName(wiLigth));
    lblModerate->setText(WorkIntensityName(wiModerate));
    lblHard->setText(WorkIntensityName(wiHard));
    lblIntense->setText(WorkIntensityName(wiIntense));
    for (TLevelLabel* l : {lbl0, lblLight, lblModerate, lblHard, lblIntense})
        l->setToolTip(l->text());
    tbFrameExerciseLevel->setAccessibleName(TranslateText(QStringLiteral("ExerciseTxt")));
    btnUp->setAccessibleName(QStringLiteral("+"));
    btnDown->setAccessibleName(QStringLiteral("-"));
}

void TFrameExercise::SetExerciseDataFromHorse(const TExerciseStatus& ExerciseStatus)
{
    FExerciseLevel = ExerciseStatus.WorkFactor;
    const int position = static_cast<int>(std::clamp(std::nearbyint(ExerciseStatus.WorkFactor * 100), 1.0, 125.0));
    if (tbFrameExerciseLevel->value() != position)
        tbFrameExerciseLevel->setValue(position);
    lblTrainingEnergyRequirement->setText(ExerciseStatus.TrainingEnergyRequirementText);
    lblRationEnergy->setText(ExerciseStatus.RationEnergyText);
}
