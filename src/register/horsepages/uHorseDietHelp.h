#pragma once
// The diet help page's headless half: the nutrient lines with their coverage and colour,
// the constituents the user reports, the verdict on a nutrient (its sufficiency sentence
// and which guide page tells more), the nutrient's contribution table and the choice of
// the guide page, online from the resource server and offline from the guides folder.
//
// A requirement of 0 or below counts as none: no percentage, no verdict, no guide.

#include "register/draw/uRationFigures.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class THorse;

// One line per graphed nutrient: display name, two blanks and, with a requirement,
// "(" + coverage to two significant digits + "%)".
QStringList DietHelpNutrientLines(const TRationFigures& Figures);
// A line is written in red when its nutrient's flag is not green.
bool DietHelpLineIsRed(const TNutrientFigure& Figure);
// The index of the first red line; 0 when none is red; -1 without lines.
int FirstRedDietHelpLine(const TRationFigures& Figures);

// The constituents the user reports, in the order starch, sugar, fat, fibre, vitamin C,
// biotin: their global names.
QStringList DietHelpConstituents();

struct TNutrientVerdict {
    bool SufficiencyShown = false;
    QString Sufficiency; // the label's text
    QString GuideFile;   // nutrient lower case + "-" or "+" + ".html"; empty: no guide
};
TNutrientVerdict NutrientVerdict(const TNutrientFigure& Figure);
// The constituent's guide file: the name in lower case, "+", ".html".
QString ConstituentGuideFile(const QString& GlobalName);

// The contribution table of the figure's nutrient over the ration's feeds (HTML, names
// and texts escaped).
QString NutrientContributionTableHtml(THorse& Horse, const TRationFigures& Figures, const TNutrientFigure& Figure);
// Writes Html to "nutrientinfo.html" in the temp folder through the save routine; the
// path, empty when it could not be written.
QString WriteNutrientInfoFile(const QString& Html);

struct TGuideChoice {
    QUrl Url;     // empty: no guide (the panel is hidden)
    QString Hint; // the address or the file path
};
// The guide page FileName (without country) of Nutrient: online the active country's
// page on the resource server, else country 44's, else none (each must answer 200);
// offline the active country's file in the nutrient's guides folder when it exists.
TGuideChoice ChooseNutrientGuide(const QString& Nutrient, const QString& FileName);
