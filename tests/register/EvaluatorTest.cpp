// Requirement equations without a horse: scanner, grammar, error texts and positions,
// messages, and the guards against non-finite values and deep nesting.
#include "register/requirements/uttryksobj.h"
#include "common/ShippedTexts.h"

#include "common/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace {

// One row of the table the loop at 105 walks. A row with Ok true is checked for its value; a row
// with Ok false is checked for its first error text and position instead.
struct TEquationCase {
    const char* Equation;
    bool Ok;
    double Value;      // expected result when Ok (0 when the value is a truth value)
    const char* Error; // first error text when not Ok
    int Pos;           // its scan position
};

// "e" evaluates to 2.7182818 within 1e-9 (see "e**1"), so "ln(e**2)" gives 1.99999998 rather than
// 2. "-2**2" is -4, so the power binds before the sign. "2*3**2" is 18. "10-2-3" is 5, read left
// to right. In "3;2" only the part before ';' counts. Names are case sensitive: "bw" is known,
// while "BW" and "TRUE" are not. "1e5" is read as the number 1 followed by the name "e5". In "2,3"
// the comma does not continue the number.
const TEquationCase kCases[] = {
    // numbers, operators, precedence
    {"2 exp 3", true, 8, "", 0},
    {"e**1", true, 2.7182818, "", 0},
    {"-3+5", true, 2, "", 0},
    {"-2**2", true, -4, "", 0},
    {"+2*3-4/8", true, 5.5, "", 0},
    {"10-2-3", true, 5, "", 0},
    {"2*3**2", true, 18, "", 0},
    {"sqrt(4)", true, 2, "", 0},
    {"ln(e**2)", true, 1.99999998, "", 0},
    {"3;2", true, 3, "", 0},
    {"bw;2", true, 0, "", 0},
    {"  12.5  ", true, 12.5, "", 0},
    {"light+moderate+hard+intense", true, 6, "", 0},
    {"min+average+elevated", true, 3, "", 0},
    {"(((7)))", true, 7, "", 0},
    // conditions
    {"if true then 2 else 3", true, 2, "", 0},
    {"if false then 2 else 3", true, 3, "", 0},
    {"if 1 > 2 then 1 else if 2 >= 2 then 5 else 6", true, 5, "", 0},
    {"if 10 ge 10 and 3 ne 4 then 1 else 0", true, 1, "", 0},
    {"if 1 lt 2 and 1 le 1 and 2 gt 1 and 1 eq 1 then 1 else 0", true, 1, "", 0},
    {"if 1<>1 or 1<=0 or 1>=2 or 1=2 then 1 else 0", true, 0, "", 0},
    {"if not(1 > 2) then 4 else 5", true, 4, "", 0},
    {"(1 < 2 and 2 < 3) or true", true, 0, "", 0},
    {"bw > 300", true, 0, "", 0},
    {"sqrt(if true then 9 else 4)", true, 3, "", 0},
    // words and characters
    {"BW*2", false, 0, "Undefined keyword or name: BW", 3},
    {"TRUE", false, 0, "Undefined keyword or name: TRUE", 5},
    {"1e5", false, 0, "Undefined keyword or name: e5", 4},
    {"1.2.3", false, 0, "Error in number format: 1.2.3", 6},
    {"2\t+1", false, 0, "Illegal character: \t", 3},
    {"2+\n1", false, 0, "Illegal character: \n", 4},
    {"2\r", false, 0, "Illegal character: \r", 3},
    {"1 # 2", false, 0, "Illegal character: #", 4},
    {"\xc3\xa9", false, 0, "Illegal character: \xc3\xa9", 2},
    {"2,3", false, 0, "String not correctly terminated", 3},
    // grammar
    {"3*-2", false, 0, "Operand missing or misplaced", 4},
    {"", false, 0, "Operand missing or misplaced", 2},
    {"1 +", false, 0, "Operand missing or misplaced", 5},
    {"2*(3+4", false, 0, "End paranthesis missing or misplaced", 8},
    {"2**3**2", false, 0, "String not correctly terminated", 7},
    {"(2**3**2)", false, 0, "End paranthesis missing or misplaced", 8},
    {"bw < 1 < 2", false, 0, "String not correctly terminated", 9},
    {"1 < 2 and 2 < 3 or true", false, 0,
     "When \"and\" and \"or\" statements are mixed, use parentheses", 19},
    {"1 and true", false, 0, "first operand for \"and/or\" not boolean", 6},
    {"true and 1", false, 0, "second operand for \"and/or\" is not boolean", 12},
    {"true < 1", false, 0, "operand for relation is not number", 10},
    {"true + 1", false, 0, "First addend is not a number", 7},
    {"-true", false, 0, "First addend is not a number", 7},
    {"1 + true", false, 0, "Addend is not a number", 10},
    {"true*2", false, 0, "Factor is not a number", 8},
    {"true**2", false, 0, "Boolean variable can not be exponentiated", 9},
    {"2**true", false, 0, "Exponent is not a number", 9},
    {"if 1 then 2 else 3", false, 0, "not boolean expression", 20},
    {"if true then 2 else false", false, 0, "type for then- and else- expression not identical", 27},
    {"if true 2 else 3", false, 0, "then missing or misplaced", 10},
    {"if true then 2 3", false, 0, "else missing or misplaced", 17},
    {"2 + if true then 1 else 2", false, 0, "Operand missing or misplaced", 7},
    {"ln(-1)", false, 0, "Negative argument for \"ln\"", 8},
    {"ln(true)", false, 0, "Argument for \"ln\" unvalid (not number)", 10},
    {"ln 5", false, 0, "Start paranthesis missing or misplaced", 5},
    {"sqrt(4", false, 0, "End paranthesis missing or misplaced", 8},
    {"sqrt(-1)", false, 0, "negative number to \"sqrt\"", 10},
    {"sqrt(false)", false, 0, "not number argument to \"sqrt\"", 13},
    {"not(2)", false, 0, "Not boolean value to \"not\"", 8},
    {"not true", false, 0, "Start paranthesis missing or misplaced", 9},
    // non-finite values
    {"1/0", false, 0, "Result is not a finite number", 5},
    {"0/0", false, 0, "Result is not a finite number", 5},
    {"ln(0)", false, 0, "Result is not a finite number", 7},
    {"10**400", false, 0, "Result is not a finite number", 9},
    {"(-8)**0.5", false, 0, "Result is not a finite number", 11},
    {"10**300*10**300", false, 0, "Result is not a finite number", 17},
    {"10**308+10**308", false, 0, "Result is not a finite number", 17},
};

// Passing true as the last argument keeps each evaluation silent, so the one notifier shared by
// all rows must record nothing (checked at 120).
TEST(EvaluatorTest, EquationsWithoutHorse)
{
    TRecordingNotifier notifier;
    for (const TEquationCase& c : kCases) {
        SCOPED_TRACE(c.Equation);
        TUttrykk evaluator(QString::fromUtf8(c.Equation), QStringLiteral("Calcium"));
        bool ok = false;
        // ok starts false, so an Ok row only passes if the call sets it.
        const double value = evaluator.CalculateHorseRequirements(nullptr, ok, true);
        EXPECT_EQ(ok, c.Ok);
        if (c.Ok) {
            // The tolerance allows for the rounded constants in the table, such as 2.7182818.
            EXPECT_NEAR(value, c.Value, 1e-9);
            EXPECT_TRUE(evaluator.FirstErrorText().isEmpty());
        } else {
            // A failed evaluation returns exactly 0, never a partial result.
            EXPECT_EQ(value, 0.0);
            EXPECT_EQ(evaluator.FirstErrorText().toStdString(), std::string(c.Error));
            // The expected positions fit the text with the ';' that Settinn appends (160). An
            // error at the end points one past it: "1 +" is scanned as "1 +;", four characters,
            // and reports 5. The empty equation becomes ";" and reports 2.
            EXPECT_EQ(evaluator.FirstErrorPos(), c.Pos);
        }
    }
    EXPECT_TRUE(notifier.Messages.isEmpty()); // silent evaluations show nothing
}

TEST(EvaluatorTest, FirstErrorShownOnceWithEcho)
{
    // The message wording compared below is built from these shipped texts.
    UseShippedTexts(44);
    const struct {
        const char* Equation;
        const char* Message;
    } cases[] = {
        {"BW*2", "Error: Undefined keyword or name: BW, position = 3\rBW* [error in the symbols before]"},
        {"3*-2", "Error: Operand missing or misplaced, position = 4\r3*-2 [error in the symbols before]"},
        {"2*(3+4", "Error: End paranthesis missing or misplaced, position = 8\r2*(3+4; [error in the symbols before]"},
        // several errors follow the first one; only it is shown
        {"true + 1 and (", "Error: First addend is not a number, position = 7\rtrue + [error in the symbols before]"},
    };
    // Each case gets its own notifier, so the size check counts only this evaluation's messages.
    // The message echoes the input up to the error position: position 3 in "BW*2" echoes "BW*",
    // and position 8 in "2*(3+4" echoes the whole "2*(3+4;" with its appended ';'.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Equation);
        TRecordingNotifier notifier;
        TUttrykk evaluator;
        evaluator.Settinn(QString::fromUtf8(c.Equation));
        // ok starts true, so EXPECT_FALSE proves the call cleared it.
        bool ok = true;
        // False here is not silent, so the first error goes to the notifier.
        evaluator.CalculateHorseRequirements(nullptr, ok, false);
        EXPECT_FALSE(ok);
        ASSERT_EQ(notifier.Messages.size(), 1);
        EXPECT_EQ(notifier.Messages.first().toStdString(), std::string(c.Message));
    }
}

TEST(EvaluatorTest, ReusedEvaluatorStartsEachEvaluationAfresh)
{
    TRecordingNotifier notifier;
    TUttrykk evaluator(QStringLiteral("2*(3+4"), QString());
    bool ok = true;
    // Evaluating the same broken text twice gives two messages. The first run's error does not
    // suppress the second run's message.
    evaluator.CalculateHorseRequirements(nullptr, ok, false);
    evaluator.CalculateHorseRequirements(nullptr, ok, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(notifier.Messages.size(), 2); // one message per evaluation

    // Settinn replaces the equation and appends ';'. The corrected text gives 2*7 = 14, clears the
    // error text left by the earlier runs and adds no message.
    evaluator.Settinn(QStringLiteral("2*(3+4)"));
    EXPECT_EQ(evaluator.Input, QStringLiteral("2*(3+4);"));
    EXPECT_EQ(evaluator.CalculateHorseRequirements(nullptr, ok, false), 14.0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(evaluator.FirstErrorText().isEmpty());
    EXPECT_EQ(notifier.Messages.size(), 2);
}

TEST(EvaluatorTest, NestingIsCappedAndFailsCleanly)
{
    const int allowed = TUttrykk::MaxNestingDepth - 1; // the whole equation is one level
    // The parentheses plus the equation's own level reach exactly MaxNestingDepth, so this is the
    // deepest text that is accepted.
    TUttrykk shallow(QString(allowed, QLatin1Char('(')) + QLatin1Char('1') + QString(allowed, QLatin1Char(')')), {});
    bool ok = false;
    EXPECT_EQ(shallow.CalculateHorseRequirements(nullptr, ok, true), 1.0);
    EXPECT_TRUE(ok);

    // Parentheses, "not(" and "if " nested 100000 deep must each stop with the depth error, return
    // 0 and clear ok.
    const int deep = 100000;
    TRecordingNotifier notifier;
    for (const QString& prefix : {QStringLiteral("("), QStringLiteral("not("), QStringLiteral("if ")}) {
        SCOPED_TRACE(prefix.toStdString());
        TUttrykk evaluator(prefix.repeated(deep) + QLatin1Char('1') + QString(deep, QLatin1Char(')')), {});
        ok = true;
        EXPECT_EQ(evaluator.CalculateHorseRequirements(nullptr, ok, false), 0.0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(evaluator.FirstErrorText().toStdString(), "Expression nested too deeply");
    }
    // The three runs are not silent, so each adds one message.
    EXPECT_EQ(notifier.Messages.size(), 3);
}

TEST(EvaluatorTest, NumberTooLargeForADoubleFails)
{
    // Four hundred nines exceed the largest double, about 1.8e308, so scanning the number alone
    // must fail with 0.
    TUttrykk huge(QString(400, QLatin1Char('9')), {});
    bool ok = true;
    EXPECT_EQ(huge.CalculateHorseRequirements(nullptr, ok, true), 0.0);
    EXPECT_FALSE(ok);
}

} // namespace
