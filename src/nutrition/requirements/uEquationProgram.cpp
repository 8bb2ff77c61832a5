#include "uEquationProgram.h"

#include "nutrition/requirements/EquationScan.h"

#include <QVarLengthArray>

#include <cmath>

enum class TEquationProgram::TOp : std::uint8_t {
    Const,     // push Number
    Slot,      // push the value read into Slot
    Read,      // Slot := the horse's Word, checked (a value that is not finite fails)
    ReadTruth, // Slot := 1 when the horse's YhTrained is not 0, else 0
    Error,     // fails with the text FErrorTexts[Number]
    Neg,
    Add, Sub, Mul, Div, Pow, // checked
    Lt, Le, Gt, Ge, Eq, Ne,
    And, Or, Not,
    Select, // pop else, then, condition; push then when the condition holds, else else
    Ln, Sqrt,
};

namespace {

using TOp = TEquationProgram::TOp;

} // namespace

// The one pass over the text: a recursive-descent parse that emits the steps an evaluation
// runs, in the order in which a scan-and-compute walk would compute and check them.
class TEquationCompiler {
public:
    explicit TEquationCompiler(TEquationProgram& Program)
        : P(Program)
        , Input(Program.FInput)
    {
    }

    void Compile()
    {
        NextToken();
        const bool truth = Expression();
        if (FTok != TTok::End)
            Error(QStringLiteral("String not correctly terminated"));
        P.FResultIsTruth = truth;
        P.FStackSize = FMaxDepth;
    }

private:
    template <typename TReader>
    friend void NextEquationToken(TReader& Reader);

    using TTok = TEquationTok;

    // The scanned operand: a constant, or the slot a word was read into.
    struct TOperand {
        bool FromSlot = false;
        int Slot = 0;
        double Number = 0.0;
        bool Truth = false;
    };

    void Emit(TOp Op, int Pos = 0, double Number = 0.0, int Word = 0, int Slot = 0)
    {
        TEquationProgram::TStep step{Op, std::uint8_t(Word), std::uint32_t(Slot), Pos, Number};
        P.FSteps.push_back(step);
        switch (Op) {
        case TOp::Const:
        case TOp::Slot: ++FDepthNow; break;
        case TOp::Add: case TOp::Sub: case TOp::Mul: case TOp::Div: case TOp::Pow:
        case TOp::Lt: case TOp::Le: case TOp::Gt: case TOp::Ge: case TOp::Eq: case TOp::Ne:
        case TOp::And: case TOp::Or: --FDepthNow; break;
        case TOp::Select: FDepthNow -= 2; break;
        default: break;
        }
        FMaxDepth = std::max(FMaxDepth, FDepthNow);
    }

    void Error(const QString& Text)
    {
        P.FErrorTexts.push_back(Text);
        Emit(TOp::Error, FPos, double(P.FErrorTexts.size() - 1));
    }

    // A value that is not finite fails where it is computed; constants are known now.
    double CheckedConstant(double Value)
    {
        if (std::isfinite(Value))
            return Value;
        Error(QStringLiteral("Result is not a finite number"));
        return 0.0;
    }

    int NewSlot() { return P.FSlots++; }

    void PushOperand()
    {
        if (FOperand.FromSlot)
            Emit(TOp::Slot, 0, 0.0, 0, FOperand.Slot);
        else
            Emit(TOp::Const, 0, FOperand.Number);
    }

    void NextToken() { NextEquationToken(*this); }

    void ScanNumber()
    {
        QString text;
        double value = 0.0;
        const bool ok = ScanEquationNumber(Input, FPos, text, value);
        FTok = TTok::Number;
        FOperand = TOperand();
        if (!ok) {
            Error(QStringLiteral("Error in number format: ") + text);
            return;
        }
        FOperand.Number = CheckedConstant(value);
    }

    void ScanWord()
    {
        const QStringView word = ScanEquationWord(Input, FPos);
        const TEquationWordMeaning meaning = EquationWordMeaning(word);
        FOperand = TOperand();
        switch (meaning.Kind) {
        case TEquationWordMeaning::TKind::HorseTruth:
            FTok = TTok::Truth;
            FOperand.FromSlot = true;
            FOperand.Slot = NewSlot();
            Emit(TOp::ReadTruth, FPos, 0.0, 0, FOperand.Slot);
            return;
        case TEquationWordMeaning::TKind::Truth:
            FTok = TTok::Truth;
            FOperand.Truth = meaning.Number != 0;
            FOperand.Number = meaning.Number;
            return;
        case TEquationWordMeaning::TKind::HorseNumber:
            FTok = TTok::Number;
            FOperand.FromSlot = true;
            FOperand.Slot = NewSlot();
            Emit(TOp::Read, FPos, 0.0, int(meaning.Word), FOperand.Slot);
            return;
        case TEquationWordMeaning::TKind::Number:
            FTok = TTok::Number;
            FOperand.Number = meaning.Number;
            return;
        case TEquationWordMeaning::TKind::Token:
            FTok = meaning.Tok;
            FOp = meaning.Op;
            return;
        case TEquationWordMeaning::TKind::Undefined: break;
        }
        Error(QStringLiteral("Undefined keyword or name: ") + word.toString());
    }

    // Each parse routine leaves one value on the stack and answers whether it is a truth.

    // expression: "if" expression "then" expression "else" expression | logical chain
    bool Expression()
    {
        if (FDepth >= TEquationProgram::MaxNestingDepth) {
            Error(QStringLiteral("Expression nested too deeply"));
            FAborted = true;
            NextToken();
            Emit(TOp::Const);
            return false;
        }
        ++FDepth;
        bool truth = false;
        if (FTok != TTok::If) {
            truth = LogicalChain();
        } else {
            NextToken();
            const bool condition = Expression();
            if (FTok == TTok::Then)
                NextToken();
            else
                Error(QStringLiteral("then missing or misplaced"));
            const bool thenTruth = Expression();
            if (FTok == TTok::Else)
                NextToken();
            else
                Error(QStringLiteral("else missing or misplaced"));
            const bool elseTruth = Expression();
            if (!condition)
                Error(QStringLiteral("not boolean expression"));
            if (thenTruth != elseTruth)
                Error(QStringLiteral("type for then- and else- expression not identical"));
            Emit(TOp::Select);
            truth = thenTruth;
        }
        --FDepth;
        return truth;
    }

    // logical chain: relation { ("and" | "or") relation }, one operator word per chain
    bool LogicalChain()
    {
        const bool first = Relation();
        if (FTok != TTok::LogOp)
            return first;
        const int chainOp = FOp;
        if (!first)
            Error(QStringLiteral("first operand for \"and/or\" not boolean"));
        while (FTok == TTok::LogOp) {
            if (FOp != chainOp)
                Error(QStringLiteral("When \"and\" and \"or\" statements are mixed, use parentheses"));
            const int op = FOp;
            NextToken();
            const bool operand = Relation();
            if (!operand)
                Error(QStringLiteral("second operand for \"and/or\" is not boolean"));
            Emit(op == 1 ? TOp::And : TOp::Or);
        }
        return true;
    }

    // relation: sum [ relation-operator sum ]
    bool Relation()
    {
        const bool left = Sum();
        if (FTok != TTok::RelOp)
            return left;
        const int op = FOp;
        NextToken();
        const bool right = Sum();
        if (left || right)
            Error(QStringLiteral("operand for relation is not number"));
        static const TOp relations[] = {TOp::Lt, TOp::Le, TOp::Gt, TOp::Ge, TOp::Eq, TOp::Ne};
        Emit(relations[op >= 1 && op <= 6 ? op - 1 : 5]);
        return true;
    }

    // sum: [ "+" | "-" ] term { ("+" | "-") term }
    bool Sum()
    {
        int sign = 0;
        if (FTok == TTok::AddOp) {
            sign = FOp;
            NextToken();
        }
        const bool first = Term();
        if (sign == 0 && FTok != TTok::AddOp)
            return first;
        if (first)
            Error(QStringLiteral("First addend is not a number"));
        if (sign == 2)
            Emit(TOp::Neg);
        while (FTok == TTok::AddOp) {
            const int op = FOp;
            NextToken();
            const bool operand = Term();
            if (operand)
                Error(QStringLiteral("Addend is not a number"));
            Emit(op == 1 ? TOp::Add : TOp::Sub, FPos);
        }
        return false;
    }

    // term: power { ("*" | "/") power }
    bool Term()
    {
        bool truth = Power();
        while (FTok == TTok::MulOp) {
            const int op = FOp;
            NextToken();
            const bool operand = Power();
            if (truth || operand) {
                Error(QStringLiteral("Factor is not a number"));
                truth = false;
            }
            Emit(op == 1 ? TOp::Mul : TOp::Div, FPos);
        }
        return truth;
    }

    // power: primary [ power-operator primary ]
    bool Power()
    {
        const bool base = Primary();
        if (FTok != TTok::PowOp)
            return base;
        NextToken();
        const bool exponent = Primary();
        if (base)
            Error(QStringLiteral("Boolean variable can not be exponentiated"));
        if (exponent)
            Error(QStringLiteral("Exponent is not a number"));
        Emit(TOp::Pow, FPos);
        return false;
    }

    // A function of one number argument in parentheses (ln, sqrt); its value is a number.
    bool NumberFunction(TOp Op, const QString& NotNumberMessage)
    {
        NextToken();
        if (ParenthesisedArgument())
            Error(NotNumberMessage);
        Emit(Op, FPos);
        return false;
    }

    // "(" expression ")", alone and after "ln", "sqrt" and "not".
    bool ParenthesisedArgument()
    {
        if (FTok != TTok::LPar) {
            Error(QStringLiteral("Start paranthesis missing or misplaced"));
            Emit(TOp::Const);
            return false;
        }
        NextToken();
        const bool truth = Expression();
        if (FTok == TTok::RPar)
            NextToken();
        else
            Error(QStringLiteral("End paranthesis missing or misplaced"));
        return truth;
    }

    bool Primary()
    {
        switch (FTok) {
        case TTok::Number:
            PushOperand();
            NextToken();
            return false;
        case TTok::Truth:
            PushOperand();
            NextToken();
            return true;
        case TTok::LPar:
            return ParenthesisedArgument();
        case TTok::Ln:
            return NumberFunction(TOp::Ln, QStringLiteral("Argument for \"ln\" unvalid (not number)"));
        case TTok::Sqrt:
            return NumberFunction(TOp::Sqrt, QStringLiteral("not number argument to \"sqrt\""));
        case TTok::Not: {
            NextToken();
            if (!ParenthesisedArgument())
                Error(QStringLiteral("Not boolean value to \"not\""));
            Emit(TOp::Not);
            return true;
        }
        default:
            Error(QStringLiteral("Operand missing or misplaced"));
            Emit(TOp::Const);
            return false;
        }
    }

    TEquationProgram& P;
    const QString& Input;
    bool FAborted = false;
    int FPos = 1;
    int FDepth = 0;
    TTok FTok = TTok::None;
    int FOp = 0;
    TOperand FOperand;
    int FDepthNow = 0;
    int FMaxDepth = 0;
};

TEquationProgram::TEquationProgram(const QString& Equation)
    : FInput(Equation + QLatin1Char(';'))
{
    TEquationCompiler(*this).Compile();
    FSteps.shrink_to_fit();
}

double TEquationProgram::Value(const IEquationWords* Horse, const QString& Nutrient, bool& Ok) const
{
    return Run(Horse, Nutrient, Ok, nullptr, nullptr);
}

double TEquationProgram::Value(const IEquationWords* Horse, const QString& Nutrient, bool& Ok, QString& ErrorText,
                               int& ErrorPos) const
{
    ErrorText.clear();
    ErrorPos = 0;
    return Run(Horse, Nutrient, Ok, &ErrorText, &ErrorPos);
}

double TEquationProgram::Run(const IEquationWords* Horse, const QString& Nutrient, bool& Ok, QString* ErrorText,
                             int* ErrorPos) const
{
    Ok = true;
    QVarLengthArray<double, 32> reads(FSlots);
    QVarLengthArray<double, 32> stack(FStackSize + 1);
    double* top = stack.data(); // one past the top value
    const auto fail = [&](const QString& Text, int Pos) {
        if (Ok && ErrorText) {
            *ErrorText = Text;
            *ErrorPos = Pos;
        }
        Ok = false;
    };
    const auto checked = [&](double Value, int Pos) {
        if (std::isfinite(Value))
            return Value;
        fail(QStringLiteral("Result is not a finite number"), Pos);
        return 0.0;
    };
    const auto word = [&](TEquationWord Word) { return Horse ? Horse->HorseWordValue(Word, Nutrient) : 0.0; };

    for (const TStep& s : FSteps) {
        // After the first error only the horse is still read, as the scan goes on reading it.
        if (!Ok && s.Op != TOp::Read && s.Op != TOp::ReadTruth)
            continue;
        switch (s.Op) {
        case TOp::Const: *top++ = s.Number; break;
        case TOp::Slot: *top++ = reads[s.Slot]; break;
        case TOp::Read: reads[s.Slot] = checked(word(TEquationWord(s.Word)), s.Pos); break;
        case TOp::ReadTruth: reads[s.Slot] = word(TEquationWord::YhTrained) != 0 ? 1.0 : 0.0; break;
        case TOp::Error: fail(FErrorTexts[size_t(s.Number)], s.Pos); break;
        case TOp::Neg: top[-1] = -top[-1]; break;
        case TOp::Add: --top; top[-1] = checked(top[-1] + top[0], s.Pos); break;
        case TOp::Sub: --top; top[-1] = checked(top[-1] - top[0], s.Pos); break;
        case TOp::Mul: --top; top[-1] = checked(top[-1] * top[0], s.Pos); break;
        case TOp::Div: --top; top[-1] = checked(top[-1] / top[0], s.Pos); break;
        case TOp::Pow: --top; top[-1] = checked(std::pow(top[-1], top[0]), s.Pos); break;
        case TOp::Lt: --top; top[-1] = top[-1] < top[0] ? 1.0 : 0.0; break;
        case TOp::Le: --top; top[-1] = top[-1] <= top[0] ? 1.0 : 0.0; break;
        case TOp::Gt: --top; top[-1] = top[-1] > top[0] ? 1.0 : 0.0; break;
        case TOp::Ge: --top; top[-1] = top[-1] >= top[0] ? 1.0 : 0.0; break;
        case TOp::Eq: --top; top[-1] = top[-1] == top[0] ? 1.0 : 0.0; break;
        case TOp::Ne: --top; top[-1] = top[-1] != top[0] ? 1.0 : 0.0; break;
        case TOp::And: --top; top[-1] = top[-1] != 0 && top[0] != 0 ? 1.0 : 0.0; break;
        case TOp::Or: --top; top[-1] = top[-1] != 0 || top[0] != 0 ? 1.0 : 0.0; break;
        case TOp::Not: top[-1] = top[-1] != 0 ? 0.0 : 1.0; break;
        case TOp::Select:
            top -= 2;
            top[-1] = top[-1] != 0 ? top[0] : top[1];
            break;
        case TOp::Ln:
            if (top[-1] < 0) {
                fail(QStringLiteral("Negative argument for \"ln\""), s.Pos);
                top[-1] = 0.0;
            } else {
                top[-1] = checked(std::log(top[-1]), s.Pos);
            }
            break;
        case TOp::Sqrt:
            if (top[-1] < 0) {
                fail(QStringLiteral("negative number to \"sqrt\""), s.Pos);
                top[-1] = 0.0;
            } else {
                top[-1] = checked(std::sqrt(top[-1]), s.Pos);
            }
            break;
        }
    }
    if (!Ok || FResultIsTruth || top != stack.data() + 1 || !std::isfinite(top[-1]))
        return 0.0;
    return top[-1];
}
