#include "UserBreedEditor.h"

#include "register/breeds/uBreeds.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/text/LineEnds.h"

const QList<int>& BreedEditCountries()
{
    static const QList<int> countries = {1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420};
    return countries;
}

double ReadBreedWeight(const QString& Text)
{
    QString t = Text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0.0;
}

QString BreedWeightCell(double Weight) { return QStringLiteral("%1").arg(Weight, 5, 'f', 0); }

TBreedEditValues ReadBreedEdit(const TBreedEditInput& Input)
{
    TBreedEditValues values;
    values.MaleWeight = ReadBreedWeight(Input.MaleWeight);
    values.FemaleWeight = ReadBreedWeight(Input.FemaleWeight);
    values.BloodType = Input.BloodTypeIndex >= 0 && Input.BloodTypeIndex <= btFullBlood
                           ? static_cast<TBloodType>(Input.BloodTypeIndex)
                           : btColdBlood;
    for (int country : BreedEditCountries()) {
        const auto it = Input.Names.find(country);
        if (it != Input.Names.end() && !it->second.trimmed().isEmpty())
            values.Names[country] = it->second;
    }
    values.Names[Input.ActiveCountry] = Input.NameEdit;
    return values;
}

TBreedEditCheck CheckBreedEdit(const TBreedEditInput& Input, const TBreedEditValues& Values)
{
    if (Input.NameEdit.trimmed().isEmpty())
        return TBreedEditCheck::EmptyName;
    for (double w : {Values.MaleWeight, Values.FemaleWeight})
        if (w < MinBreedWeight || w > MaxBreedWeight)
            return TBreedEditCheck::WeightOutOfRange;
    const auto uk = Values.Names.find(44);
    if (uk == Values.Names.end() || uk->second.trimmed().isEmpty())
        return TBreedEditCheck::MissingUkName;
    return TBreedEditCheck::Ok;
}

QString BreedEditCheckMessage(TBreedEditCheck Check, const QString& NameEdit)
{
    switch (Check) {
    case TBreedEditCheck::EmptyName:
        return TranslateText(QStringLiteral("IllegalTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("BreedNameTxt"))
               + QStringLiteral(" \"") + NameEdit + u'"';
    case TBreedEditCheck::WeightOutOfRange:
        return TranslateText(QStringLiteral("InvalidWeightTxt")) + KCRLF + TranslateText(QStringLiteral("ValidRangeTxt"))
               + QStringLiteral(": 50 <-> 1200 kg");
    case TBreedEditCheck::MissingUkName: return TranslateText(QStringLiteral("EnglishBreedNameMissingTxt"));
    case TBreedEditCheck::Ok: break;
    }
    return QString();
}

QString UserBreedGlobalName(const QString& UkName)
{
    QString result = QStringLiteral("_");
    for (const QChar c : UkName.trimmed().toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            result += c;
    return result;
}

void ApplyBreedEdit(TBreed& Breed, const TBreedEditValues& Values)
{
    Breed.MaleWeight = Values.MaleWeight;
    Breed.FemaleWeight = Values.FemaleWeight;
    Breed.BloodType = Values.BloodType;
    Breed.ClearAlias();
    for (const auto& [country, name] : Values.Names)
        Breed.AddAlias(country, name);
    if (Breed.IsUserDefined()) {
        const auto uk = Values.Names.find(44);
        if (uk != Values.Names.end())
            Breed.GlobalName = UserBreedGlobalName(uk->second);
    }
}

std::map<int, QString> BreedEditNames(const TBreed& Breed, int ActiveCountry)
{
    std::map<int, QString> names;
    for (int country : BreedEditCountries()) {
        const auto it = Breed.Alias.find(country);
        if (it != Breed.Alias.end())
            names[country] = it->second;
        else if (country == ActiveCountry)
            names[country] = TranslateText(QStringLiteral("MyBreedTxt"));
        else
            names[country] = QString();
    }
    return names;
}

bool WriteUserBreedsFile(const TBreeds& UserBreeds)
{
    // The save routine tells the user what failed.
    return UserBreeds.SaveUserBreedsToJSONFile(TBreeds::UserBreedsFileName());
}
