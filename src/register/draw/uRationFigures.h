#pragma once
// What the horse window shows of a ration against the horse's requirement, computed once
// per edit: per graphed nutrient (the user's graphing list, in its order) the requirement,
// intake, coverage and compliance flag, and what each feed of the ration (feed-type order)
// gives of it; and the dry-matter gauge's values with its status and advice. The charts,
// the diet help lists and the contribution table read these figures.
//
// A requirement of 0 or below means the horse has none for the nutrient (below 0: not
// available): no coverage is computed, and nothing is judged against it.

#include "foundation/translation/Countries.h"

#include <QList>
#include <QString>
#include <QStringList>

class THorse;

struct TNutrientFigure {
    QString Nutrient;    // global name
    QString DisplayName; // the organizer's name
    QString Unit;
    double Requirement = 0.0;
    double Intake = 0.0;
    // The horse's flag, and the flag the charts colour with: a red cobalt or vitamin B12
    // becomes green when the two together are sufficient.
    TFlag Flag = fcGreen;
    TFlag ChartFlag = fcGreen;
    // What each feed gives, in TRationFigures::FeedIDs order.
    QList<double> Contributions;

    bool HasRequirement() const { return Requirement > 0; }
    // round(intake x 100 / requirement), at most 1000; 0 without requirement.
    int ChartPercent() const;
    // intake x 100 / requirement to two significant digits ("120", "8"); empty without
    // requirement.
    QString PercentText() const;
};

// Status and advice of the dry-matter gauge. d and m in kg dry matter per 100 kg body
// weight, KiloDM and R (minimum roughage dry matter) in kg.
struct TDryMatterFigures {
    bool Shown = false; // false without feeds or without a body weight
    double KiloDM = 0.0;
    double D = 0.0;
    double M = 0.0;
    double R = 0.0;
    QString Intake; // "IntakeTxt: ..." line
    QString Status; // translated
    QString Advice; // translated
};

// The gauge's figures from the ration's dry matter, the last body weight and the horse's
// maximum dry matter and minimum roughage dry matter intake (kg); not shown for a body
// weight of 0 or below.
TDryMatterFigures DryMatterFigures(double KiloDM, double LastBW, double MaxDMIntake, double MinRoughageDMIntake);
// The status and advice texts for d, m and whether the ration's dry matter lies below the
// minimum roughage dry matter.
void DryMatterStatus(double D, double M, bool BelowRoughageMinimum, QString& Status, QString& Advice);

struct TRationFigures {
    QList<int> FeedIDs; // feed-type order
    QList<TNutrientFigure> Nutrients;
    TDryMatterFigures DryMatter;

    // The figure of Nutrient; null when it is not graphed.
    const TNutrientFigure* Find(const QString& Nutrient) const;
};

// The graphed nutrients (the user's graphing list; none without user settings).
QStringList GraphedNutrientList();
// Everything above for Horse as it stands.
TRationFigures ComputeRationFigures(THorse& Horse);
