/*
 * Evaluates a requirement equation text for one horse by recursive descent, as an alternative to
 * TEquationProgram::Value, selected by a process-wide switch. The grammar descends from Expression
 * through LogicalChain, Relation, Sum, Term and Power to Primary, and each level reads the current
 * token that NextToken has scanned from Input starting at FPos. Values are numbers or truths; a
 * type mismatch or a non-finite number calls Error. Error records only the first message, clears
 * the caller's flag and lets parsing go on to the end. CalculateHorseRequirements resets all state
 * before each run, so one object can be evaluated repeatedly.
 */
#include "uttryksobj.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/core/UserNotifier.h"

#include <cmath>

namespace {
bool& UseInterpreter()
{
    // The compiled program is used until SetUseEquationInterpreter(true) is called.
    static bool use = false;
    return use;
}
} // namespace

void SetUseEquationInterpreter(bool Use) { UseInterpreter() = Use; }

double RunRequirementEquation(const TEquationProgram& Program, const IHorseWords* Horse, const QString& Nutrient,
                              bool& Ok)
{
    if (!UseInterpreter())
        return Program.Value(Horse, Nutrient, Ok);
    // The last character of the program's input is dropped before Settinn appends ';'; the
    // evaluation runs silently, so errors only clear Ok.
    TUttrykk uttrykk(Program.Input().chopped(1), Nutrient);
    return uttrykk.CalculateHorseRequirements(Horse, Ok, true);
}

TUttrykk::TUttrykk() = default;

TUttrykk::TUttrykk(const QString& Equation, const QString& NutrientName)
    : NutrientStr(NutrientName)
{
    Settinn(Equation);
}

void TUttrykk::Settinn(const QString& Uttr)
{
    Input = Uttr + QLatin1Char(';');
}

double TUttrykk::CalculateHorseRequirements(const IHorseWords* Horse, bool& vellykket, bool Silent)
{
    vellykket = true;
    FHorse = Horse;
    FOk = &vellykket;
    FSilent = Silent;
    FAborted = false;
    // Every field read during parsing is reset here, and the scan starts at position 1.
    FPos = 1;
    FDepth = 0;
    FTok = TTok::None;
    FOp = 0;
    FNumber = 0.0;
    FTruth = false;
    FFirstErrorText.clear();
    FFirstErrorPos = 0;

    NextToken();
    const TValue value = Expression();
    // Tokens left over after a complete expression, such as in "2 ^ 3 ^ 2", report a wrong ending.
    if (FTok != TTok::End)
        Error(QStringLiteral("String not correctly terminated"));

    FOk = nullptr;
    FHorse = nullptr;
    // A failed run, a truth result such as "1 < 2" or a non-finite value returns 0; for a truth
    // result Ok stays true.
    if (!vellykket || value.IsBool || !std::isfinite(value.Num))
        return 0.0;
    return value.Num;
}

void TUttrykk::Error(const QString& text)
{
    // Only the first error keeps its text and position and is shown; later errors only keep the
    // flag false.
    if (*FOk) {
        FFirstErrorText = text;
        FFirstErrorPos = FPos;
        if (!FSilent) {
            // One blank between the echo and the remark, also when the echo ends in one.
            const QString echo = Input.left(FPos);
            UserNotifier().ShowMessage(T("ErrorTxt") + QStringLiteral(": ") + text + QStringLiteral(", ") + T("PositionTxt")
                                       + QStringLiteral(" = ") + QString::number(FPos) + QLatin1Char('\r') + echo
                                       + (echo.endsWith(u' ') ? QStringLiteral("[") : QStringLiteral(" ["))
                                       + T("ErrorInPrecedingSymbolsTxt") + u']');
        }
    }
    *FOk = false;
}

// Every computed value passes here: a non-finite one fails the evaluation and becomes 0.
double TUttrykk::Checked(double value)
{
    if (std::isfinite(value))
        return value;
    Error(QStringLiteral("Result is not a finite number"));
    return 0.0;
}


void TUttrykk::NextToken() { NextEquationToken(*this); }

void TUttrykk::ScanNumber()
{
    QString text;
    double value = 0.0;
    const bool ok = ScanEquationNumber(Input, FPos, text, value);
    // A malformed number still yields a number token with value 0, so the parse continues and
    // reports later errors consistently.
    FTok = TTok::Number;
    if (!ok) {
        FNumber = 0.0;
        Error(QStringLiteral("Error in number format: ") + text);
        return;
    }
    FNumber = Checked(value);
}

void TUttrykk::ScanWord()
{
    const QStringView word = ScanEquationWord(Input, FPos);
    const TEquationWordMeaning meaning = EquationWordMeaning(word);
    switch (meaning.Kind) {
    case TEquationWordMeaning::TKind::HorseTruth:
        FTok = TTok::Truth;
        // A horse word read as a truth is true for any non-zero horse value.
        FTruth = HorseWordValue(meaning.Word) != 0;
        return;
    case TEquationWordMeaning::TKind::Truth:
        FTok = TTok::Truth;
        FTruth = meaning.Number != 0;
        return;
    case TEquationWordMeaning::TKind::HorseNumber:
        FTok = TTok::Number;
        FNumber = Checked(HorseWordValue(meaning.Word));
        return;
    case TEquationWordMeaning::TKind::Number:
        FTok = TTok::Number;
        FNumber = meaning.Number;
        return;
    case TEquationWordMeaning::TKind::Token:
        FTok = meaning.Tok;
        FOp = meaning.Op;
        return;
    case TEquationWordMeaning::TKind::Undefined: break;
    }
    // An unknown word leaves the previous token type in place and fails the evaluation.
    Error(QStringLiteral("Undefined keyword or name: ") + word.toString());
}

// expression: "if" expression "then" expression "else" expression | logical chain
TUttrykk::TValue TUttrykk::Expression()
{
    // At the depth limit one token is skipped and a default value is returned, which ends deep
    // recursion on nested input.
    if (FDepth >= MaxNestingDepth) {
        Error(QStringLiteral("Expression nested too deeply"));
        FAborted = true;
        NextToken();
        return {};
    }
    ++FDepth;
    TValue result;
    if (FTok != TTok::If) {
        result = LogicalChain();
    } else {
        NextToken();
        // All three parts are always parsed and evaluated; the condition only chooses between the
        // then and else values afterwards.
        const TValue condition = Expression();
        if (FTok == TTok::Then)
            NextToken();
        else
            Error(QStringLiteral("then missing or misplaced"));
        const TValue thenValue = Expression();
        if (FTok == TTok::Else)
            NextToken();
        else
            Error(QStringLiteral("else missing or misplaced"));
        const TValue elseValue = Expression();
        if (!condition.IsBool)
            Error(QStringLiteral("not boolean expression"));
        if (thenValue.IsBool != elseValue.IsBool)
            Error(QStringLiteral("type for then- and else- expression not identical"));
        // A non-truth condition selects the then value; for example, "if 1 < 2 then 5 else 7"
        // gives 5.
        result = (condition.IsBool && !condition.Bool) ? elseValue : thenValue;
        result.IsBool = thenValue.IsBool;
    }
    --FDepth;
    return result;
}

// logical chain: relation { ("and" | "or") relation }, one operator word per chain
TUttrykk::TValue TUttrykk::LogicalChain()
{
    TValue result = Relation();
    if (FTok != TTok::LogOp)
        return result;
    // Operator 1 is "and", any other value is "or"; mixing both reports an error but still
    // combines left to right, so "a and b or c" yields (a and b) or c.
    const int chainOp = FOp;
    if (!result.IsBool)
        Error(QStringLiteral("first operand for \"and/or\" not boolean"));
    bool value = result.Bool;
    while (FTok == TTok::LogOp) {
        if (FOp != chainOp)
            Error(QStringLiteral("When \"and\" and \"or\" statements are mixed, use parentheses"));
        const int op = FOp;
        NextToken();
        const TValue operand = Relation();
        if (!operand.IsBool)
            Error(QStringLiteral("second operand for \"and/or\" is not boolean"));
        // Both operands are always evaluated; there is no short-circuit.
        value = op == 1 ? (value && operand.Bool) : (value || operand.Bool);
    }
    TValue out;
    out.IsBool = true;
    out.Bool = value;
    return out;
}

// relation: sum [ relation-operator sum ]
TUttrykk::TValue TUttrykk::Relation()
{
    const TValue left = Sum();
    if (FTok != TTok::RelOp)
        return left;
    // Only one comparison per relation; "1 < 2 < 3" leaves a relation token behind and fails at
    // the end.
    const int op = FOp;
    NextToken();
    const TValue right = Sum();
    if (left.IsBool || right.IsBool)
        Error(QStringLiteral("operand for relation is not number"));
    TValue out;
    out.IsBool = true;
    // Operator codes 1 to 5 are <, <=, >, >=, =, and any other code compares for inequality.
    switch (op) {
    case 1: out.Bool = left.Num < right.Num; break;
    case 2: out.Bool = left.Num <= right.Num; break;
    case 3: out.Bool = left.Num > right.Num; break;
    case 4: out.Bool = left.Num >= right.Num; break;
    case 5: out.Bool = left.Num == right.Num; break;
    default: out.Bool = left.Num != right.Num; break;
    }
    return out;
}

// sum: [ "+" | "-" ] term { ("+" | "-") term }
TUttrykk::TValue TUttrykk::Sum()
{
    int sign = 0;
    if (FTok == TTok::AddOp) {
        sign = FOp;
        NextToken();
    }
    TValue result = Term();
    // Without a sign and without a following operator the term passes through unchanged, which is
    // how truths reach the levels above.
    if (sign == 0 && FTok != TTok::AddOp)
        return result;
    if (result.IsBool)
        Error(QStringLiteral("First addend is not a number"));
    double value = result.IsBool ? 0.0 : result.Num;
    // The sign applies to the first term after the power is taken, so "-2 ^ 2" gives -4, and "-3 +
    // 5" gives 2.
    if (sign == 2)
        value = -value;
    while (FTok == TTok::AddOp) {
        const int op = FOp;
        NextToken();
        const TValue operand = Term();
        if (operand.IsBool)
            Error(QStringLiteral("Addend is not a number"));
        const double number = operand.IsBool ? 0.0 : operand.Num;
        value = Checked(op == 1 ? value + number : value - number);
    }
    TValue out;
    out.Num = value;
    return out;
}

// term: power { ("*" | "/") power }
TUttrykk::TValue TUttrykk::Term()
{
    TValue result = Power();
    while (FTok == TTok::MulOp) {
        const int op = FOp;
        NextToken();
        const TValue operand = Power();
        if (result.IsBool || operand.IsBool) {
            Error(QStringLiteral("Factor is not a number"));
            // After a type error the running product restarts as a number 0 so the loop can keep
            // parsing.
            result = {};
            continue;
        }
        // Operator 1 multiplies, any other value divides; division by zero gives an infinite
        // value, which Checked turns into a failure.
        result.Num = Checked(op == 1 ? result.Num * operand.Num : result.Num / operand.Num);
    }
    return result;
}

// power: primary [ power-operator primary ]
TUttrykk::TValue TUttrykk::Power()
{
    TValue base = Primary();
    // One exponent at most; a negative base with a fractional exponent gives NaN and fails in
    // Checked.
    if (FTok != TTok::PowOp)
        return base;
    NextToken();
    const TValue exponent = Primary();
    if (base.IsBool)
        Error(QStringLiteral("Boolean variable can not be exponentiated"));
    if (exponent.IsBool)
        Error(QStringLiteral("Exponent is not a number"));
    TValue out;
    if (!base.IsBool && !exponent.IsBool)
        out.Num = Checked(std::pow(base.Num, exponent.Num));
    return out;
}

// "(" expression ")", alone and after "ln", "sqrt" and "not".
TUttrykk::TValue TUttrykk::ParenthesisedArgument()
{
    if (FTok != TTok::LPar) {
        Error(QStringLiteral("Start paranthesis missing or misplaced"));
        return {};
    }
    NextToken();
    const TValue argument = Expression();
    // The closing parenthesis is consumed only when present; otherwise the error is raised and the
    // current token stays for the caller.
    if (FTok == TTok::RPar)
        NextToken();
    else
        Error(QStringLiteral("End paranthesis missing or misplaced"));
    return argument;
}

TUttrykk::TValue TUttrykk::Primary()
{
    TValue out;
    switch (FTok) {
    case TTok::Number:
        out.Num = FNumber;
        NextToken();
        return out;
    case TTok::Truth:
        out.IsBool = true;
        out.Bool = FTruth;
        NextToken();
        return out;
    case TTok::LPar:
        return ParenthesisedArgument();
    case TTok::Ln: {
        NextToken();
        const TValue argument = ParenthesisedArgument();
        if (argument.IsBool)
            Error(QStringLiteral("Argument for \"ln\" unvalid (not number)"));
        else if (argument.Num < 0)
            Error(QStringLiteral("Negative argument for \"ln\""));
        else
            out.Num = Checked(std::log(argument.Num));
        return out;
    }
    case TTok::Sqrt: {
        NextToken();
        const TValue argument = ParenthesisedArgument();
        if (argument.IsBool)
            Error(QStringLiteral("not number argument to \"sqrt\""));
        else if (argument.Num < 0)
            Error(QStringLiteral("negative number to \"sqrt\""));
        else
            out.Num = Checked(std::sqrt(argument.Num));
        return out;
    }
    case TTok::Not: {
        NextToken();
        const TValue argument = ParenthesisedArgument();
        if (!argument.IsBool)
            Error(QStringLiteral("Not boolean value to \"not\""));
        out.IsBool = true;
        // A non-truth argument gives false after the error.
        out.Bool = argument.IsBool && !argument.Bool;
        return out;
    }
    default:
        Error(QStringLiteral("Operand missing or misplaced"));
        return out;
    }
}

// Without a horse every horse word reads as 0; the nutrient name is passed so the horse can answer
// per nutrient.
double TUttrykk::HorseWordValue(THorseWord word) const { return FHorse ? FHorse->HorseWordValue(word, NutrientStr) : 0.0; }
