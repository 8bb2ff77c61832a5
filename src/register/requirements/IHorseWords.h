#pragma once
// What a requirement equation (TUttrykk) reads of a horse: the value of each word that
// names a value of the horse. THorse answers it, so the evaluator needs no horse.

#include <QString>

// The words that read the horse.
enum class THorseWord { Bw, Mop, Mol, Moage, YhTrained, Ti, Adg, Milk, Sweat, Fetus, MaintLevel, Er, Cp, DmIntake };

class IHorseWords {
public:
    virtual ~IHorseWords() = default;
    // The value of Word; Nutrient is the equation's nutrient (read by Fetus). YhTrained
    // answers 1 for true and 0 for false.
    virtual double HorseWordValue(THorseWord Word, const QString& Nutrient) const = 0;
};
