#pragma once
// Requirement equations compiled once: the text is scanned and parsed a single time into a
// flat list of steps that an evaluation runs in order. The steps replay what a
// scan-and-compute walk of the text does, in the same order: the words of the horse are
// read where they are scanned, every intermediate value is checked where it is computed,
// and the first error (of the text or of a value) decides the outcome and its message.

#include <QString>

#include <cstdint>
#include <vector>

// The words that read a value of the horse.
enum class TEquationWord : std::uint8_t {
    Bw, Mop, Mol, Moage, YhTrained, Ti, Adg, Milk, Sweat, Fetus, MaintLevel, Er, Cp, DmIntake
};

// What an equation reads of its horse.
class IEquationWords {
public:
    virtual ~IEquationWords() = default;
    // The value of Word; Nutrient is the equation's nutrient (read by Fetus). YhTrained
    // answers 1 for true and 0 for false.
    virtual double HorseWordValue(TEquationWord Word, const QString& Nutrient) const = 0;
};

class TEquationProgram {
public:
    // The deepest nesting of expressions an equation may have.
    static constexpr int MaxNestingDepth = 256;

    // Compiles Equation followed by ";".
    explicit TEquationProgram(const QString& Equation);

    // The text as compiled, with its ";".
    const QString& Input() const { return FInput; }

    // Runs the program for Horse (null: every word reads 0); Nutrient is handed to the words.
    // Ok is set true, and false at the first error. A failed evaluation, a truth-valued
    // equation and a value that is not finite give 0.
    double Value(const IEquationWords* Horse, const QString& Nutrient, bool& Ok) const;
    // The same, with the first error's text and its scan position (1-based; empty and 0
    // when the evaluation succeeded).
    double Value(const IEquationWords* Horse, const QString& Nutrient, bool& Ok, QString& ErrorText,
                 int& ErrorPos) const;

    enum class TOp : std::uint8_t;
    struct TStep {
        TOp Op;
        std::uint8_t Word = 0;
        std::uint32_t Slot = 0;
        int Pos = 0;      // the scan position an error of this step reports
        double Number = 0; // a constant, or the index of an error text
    };

private:
    friend class TEquationCompiler;
    double Run(const IEquationWords* Horse, const QString& Nutrient, bool& Ok, QString* ErrorText,
               int* ErrorPos) const;

    QString FInput;
    std::vector<TStep> FSteps;
    std::vector<QString> FErrorTexts;
    int FSlots = 0;
    int FStackSize = 0;
    bool FResultIsTruth = false;
};
