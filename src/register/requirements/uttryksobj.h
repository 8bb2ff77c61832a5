#pragma once
// Requirement equations: a small expression language over named values of a horse,
// evaluated in one recursive-descent walk that scans and computes together.

#include "nutrition/requirements/EquationScan.h"
#include "register/requirements/IHorseWords.h"

#include <QString>

// A compiled requirement equation's value for Horse (see TEquationProgram::Value).
double RunRequirementEquation(const TEquationProgram& Program, const IHorseWords* Horse, const QString& Nutrient,
                              bool& Ok);
// While set, RunRequirementEquation evaluates the program's text with the scanning
// interpreter below instead (the comparison of both).
void SetUseEquationInterpreter(bool Use);

class TUttrykk {
public:
    // Text and nutrient name empty.
    TUttrykk();
    // Sets the text through Settinn and keeps the nutrient name (read by "fetus").
    TUttrykk(const QString& Equation, const QString& NutrientName);

    // Replaces the equation by Uttr followed by ";".
    void Settinn(const QString& Uttr);

    // Evaluates the equation for Horse (may be null: its words read 0). Vellykket is set
    // true, and false at the first error; unless Silent, the first error is shown through
    // UserNotifier(). A failed evaluation, a truth-valued equation and any non-finite
    // intermediate value give 0. Never throws for the equation's content.
    double CalculateHorseRequirements(const IHorseWords* Horse, bool& vellykket, bool Silent);

    QString Input;       // the equation with ";" appended
    QString NutrientStr; // the nutrient the equation belongs to

    // The first error of the last evaluation (empty text when it succeeded) and the scan
    // position at which it was found.
    const QString& FirstErrorText() const { return FFirstErrorText; }
    int FirstErrorPos() const { return FFirstErrorPos; }

    // The deepest nesting of expressions an equation may have.
    static constexpr int MaxNestingDepth = 256;

private:
    template <typename TReader>
    friend void NextEquationToken(TReader& Reader);

    using TTok = TEquationTok;
    struct TValue {
        double Num = 0.0;
        bool Bool = false;
        bool IsBool = false;
    };

    void NextToken();
    void ScanNumber();
    void ScanWord();
    void Error(const QString& text);
    double Checked(double value);
    // The horse's value of word, read when the word is scanned; 0 without a horse.
    double HorseWordValue(THorseWord word) const;

    TValue Expression();
    TValue LogicalChain();
    TValue Relation();
    TValue Sum();
    TValue Term();
    TValue Power();
    TValue Primary();
    TValue ParenthesisedArgument();

    // State of one evaluation.
    const IHorseWords* FHorse = nullptr;
    bool* FOk = nullptr;
    bool FSilent = true;
    bool FAborted = false;
    int FPos = 1;
    int FDepth = 0;
    TTok FTok = TTok::None;
    int FOp = 0;
    double FNumber = 0.0;
    bool FTruth = false;
    QString FFirstErrorText;
    int FFirstErrorPos = 0;
};
