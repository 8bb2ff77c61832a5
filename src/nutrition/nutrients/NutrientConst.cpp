#include "NutrientConst.h"

namespace {

// Index of the first entry of List equal to Text ignoring letter case; -1 when none.
int IndexIgnoringCase(const QStringList& list, const QString& text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

const QStringList& GlobalNutrientNameTable()
{
    static const QStringList table = {
        "Energy",     "Protein",    "Lysine",     "MetCys",      "Threonine",
        "Calcium",    "Phosphorus", "Magnesium",  "Sodium",      "Potassium",
        "Chlor",      "Sulphur",    "Iron",       "Copper",      "Zinc",
        "Manganese",  "Selenium",   "Cobalt",     "Iodine",      "Vitamin_A",
        "Vitamin_D",  "Vitamin_E",  "Vitamin_B1", "Vitamin_B2",  "Vitamin_B6",
        "Vitamin_B12", "Niacin",    "Folic_acid", "Biotin",      "Vitamin_C",
        "Starch",     "Fat",        "Fibre",      "Sugar",       "Ash",
    };
    return table;
}

int GlobalNutrientIndex(const QString& name)
{
    const int index = IndexIgnoringCase(GlobalNutrientNameTable(), name);
    return index < 0 ? 0 : index;
}

const QStringList& NutrientSourceNames()
{
    static const QStringList names = {"Analysed", "Templated", "Userdefined"};
    return names;
}

QString NutrientSourceName(TNutrientSource source)
{
    const int index = static_cast<int>(source);
    if (index < 0 || index >= NutrientSourceNames().size())
        return {};
    return NutrientSourceNames().at(index);
}

TNutrientSource NutrientSourceFromName(const QString& text)
{
    const int index = IndexIgnoringCase(NutrientSourceNames(), text);
    return index < 0 ? nsAnalysed : static_cast<TNutrientSource>(index);
}

const QStringList& GMineralVitaminNames()
{
    static const QStringList names = {
        "Calcium",    "Phosphorus", "Magnesium",   "Sodium",     "Potassium",
        "Chlor",      "Sulphur",    "Iron",        "Copper",     "Zinc",
        "Manganese",  "Cobalt",     "Selenium",    "Iodine",     "Vitamin_A",
        "Vitamin_D",  "Vitamin_E",  "Vitamin_B1",  "Vitamin_B2", "Vitamin_B6",
        "Vitamin_B12", "Niacin",    "Folic_acid",  "Biotin",     "Vitamin_C",
    };
    return names;
}

const QStringList& GAminoAcidNames()
{
    static const QStringList names = {"Lysine", "Threonine", "MetCys"};
    return names;
}

bool IsMineralVitaminName(const QString& name)
{
    return GMineralVitaminNames().contains(name, Qt::CaseInsensitive);
}

bool IsAminoAcidName(const QString& name)
{
    return GAminoAcidNames().contains(name, Qt::CaseInsensitive);
}
