#pragma once
// The user breeds page's editor without its widgets: the countries it edits, what it
// reads from the grid, the checks of a save and how a save changes the breed.

#include "foundation/translation/HorseConst.h"

#include <QList>
#include <QString>

#include <map>

class TBreed;
class TBreeds;

// The countries whose names the editor shows, in row order.
const QList<int>& BreedEditCountries();

// The lowest and highest adult weight a save accepts (kg).
inline constexpr double MinBreedWeight = 50.0;
inline constexpr double MaxBreedWeight = 1200.0;

// A weight cell: the number with a decimal comma or point; anything else reads as 0.
double ReadBreedWeight(const QString& Text);
// A weight as the grid shows it: no decimals, right-aligned to 5 characters.
QString BreedWeightCell(double Weight);

// The editor's texts as the user left them.
struct TBreedEditInput {
    QString NameEdit;
    QString MaleWeight;
    QString FemaleWeight;
    int BloodTypeIndex = 0;           // position in the blood type pick list
    std::map<int, QString> Names;     // country -> the text of its name row
    int ActiveCountry = 44;
};

// The values a save reads: weights, blood type, and the non-blank names, with the name
// edit's text as the active country's name.
struct TBreedEditValues {
    double MaleWeight = 0.0;
    double FemaleWeight = 0.0;
    TBloodType BloodType = btColdBlood;
    std::map<int, QString> Names;
};
TBreedEditValues ReadBreedEdit(const TBreedEditInput& Input);

enum class TBreedEditCheck { Ok, EmptyName, WeightOutOfRange, MissingUkName };
TBreedEditCheck CheckBreedEdit(const TBreedEditInput& Input, const TBreedEditValues& Values);
// The message of a refused save (empty for Ok).
QString BreedEditCheckMessage(TBreedEditCheck Check, const QString& NameEdit);

// "_" followed by the letters a-z and digits of Name in lower case ("Welsh Pony B" gives
// "_welshponyb").
QString UserBreedGlobalName(const QString& UkName);

// Gives Breed the values. A user-defined breed takes the global name of its UK name; a
// standard breed keeps its global name (its picture and the stables find it by it).
void ApplyBreedEdit(TBreed& Breed, const TBreedEditValues& Values);

// The name rows of Breed: its name per editor country; for the active country without a
// name the translation of "MyBreedTxt".
std::map<int, QString> BreedEditNames(const TBreed& Breed, int ActiveCountry);

// The user breeds written to UserBreeds.json; false when the file could not be written
// (the user is told, the old file stays).
bool WriteUserBreedsFile(const TBreeds& UserBreeds);
