#pragma once
// The scan step both equation readers share (the interpreter and the compiled form).

#include "nutrition/requirements/uEquationProgram.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

inline bool IsEquationLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

inline bool IsEquationDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The kinds of token a reader's scan delivers.
enum class TEquationTok {
    None, AddOp, MulOp, PowOp, RelOp, LogOp, Not, LPar, RPar, Comma, End,
    Number, Truth, Ln, Sqrt, If, Then, Else
};

// What a word of the language stands for.
struct TEquationWordMeaning {
    enum class TKind : std::uint8_t {
        Undefined,
        HorseNumber, // reads Word of the horse
        HorseTruth,  // reads Word of the horse as a truth (not 0)
        Number,      // the constant Number
        Truth,       // the constant truth Number != 0
        Token,       // the token Tok with operator Op
    };
    TKind Kind = TKind::Undefined;
    TEquationWord Word = TEquationWord::Bw;
    double Number = 0.0;
    TEquationTok Tok = TEquationTok::None;
    int Op = 0;
};

// The meaning of Word; words are case-sensitive.
inline TEquationWordMeaning EquationWordMeaning(QStringView Word)
{
    using TKind = TEquationWordMeaning::TKind;
    using W = TEquationWord;
    using T = TEquationTok;
    static const struct {
        const char* Name;
        TEquationWordMeaning Meaning;
    } words[] = {
        {"yhtrained", {TKind::HorseTruth, W::YhTrained}},
        {"true", {TKind::Truth, W::Bw, 1.0}}, {"false", {TKind::Truth, W::Bw, 0.0}},
        {"bw", {TKind::HorseNumber, W::Bw}}, {"mop", {TKind::HorseNumber, W::Mop}},
        {"mol", {TKind::HorseNumber, W::Mol}}, {"moage", {TKind::HorseNumber, W::Moage}},
        {"ti", {TKind::HorseNumber, W::Ti}}, {"adg", {TKind::HorseNumber, W::Adg}},
        {"milk", {TKind::HorseNumber, W::Milk}}, {"sweat", {TKind::HorseNumber, W::Sweat}},
        {"fetus", {TKind::HorseNumber, W::Fetus}}, {"maintlevel", {TKind::HorseNumber, W::MaintLevel}},
        {"er", {TKind::HorseNumber, W::Er}}, {"cp", {TKind::HorseNumber, W::Cp}},
        {"dmintake", {TKind::HorseNumber, W::DmIntake}},
        {"light", {TKind::Number, W::Bw, 0}}, {"moderate", {TKind::Number, W::Bw, 1}},
        {"hard", {TKind::Number, W::Bw, 2}}, {"intense", {TKind::Number, W::Bw, 3}},
        {"min", {TKind::Number, W::Bw, 0}}, {"average", {TKind::Number, W::Bw, 1}},
        {"elevated", {TKind::Number, W::Bw, 2}}, {"e", {TKind::Number, W::Bw, 2.7182818}},
        {"ln", {TKind::Token, W::Bw, 0, T::Ln}}, {"sqrt", {TKind::Token, W::Bw, 0, T::Sqrt}},
        {"if", {TKind::Token, W::Bw, 0, T::If}}, {"then", {TKind::Token, W::Bw, 0, T::Then}},
        {"else", {TKind::Token, W::Bw, 0, T::Else}}, {"lt", {TKind::Token, W::Bw, 0, T::RelOp, 1}},
        {"le", {TKind::Token, W::Bw, 0, T::RelOp, 2}}, {"gt", {TKind::Token, W::Bw, 0, T::RelOp, 3}},
        {"ge", {TKind::Token, W::Bw, 0, T::RelOp, 4}}, {"eq", {TKind::Token, W::Bw, 0, T::RelOp, 5}},
        {"ne", {TKind::Token, W::Bw, 0, T::RelOp, 6}}, {"exp", {TKind::Token, W::Bw, 0, T::PowOp}},
        {"and", {TKind::Token, W::Bw, 0, T::LogOp, 1}}, {"or", {TKind::Token, W::Bw, 0, T::LogOp, 2}},
        {"not", {TKind::Token, W::Bw, 0, T::Not}}};
    for (const auto& entry : words) {
        if (Word == QLatin1String(entry.Name))
            return entry.Meaning;
    }
    return {};
}

// The word (letters, then letters or digits) from Pos (1-based, at a letter) of Input; Pos ends
// after it.
inline QStringView ScanEquationWord(const QString& Input, int& Pos)
{
    const int start = Pos;
    const int length = int(Input.size());
    while (Pos <= length && (IsEquationLetter(Input.at(Pos - 1)) || IsEquationDigit(Input.at(Pos - 1))))
        ++Pos;
    return QStringView(Input).mid(start - 1, Pos - start);
}

// The number (digits and points) from Pos (1-based, at a digit) of Input; Pos ends after it.
// Text is what was scanned; false when it is no number.
inline bool ScanEquationNumber(const QString& Input, int& Pos, QString& Text, double& Value)
{
    const int start = Pos;
    const int length = int(Input.size());
    while (Pos <= length && (IsEquationDigit(Input.at(Pos - 1)) || Input.at(Pos - 1) == QLatin1Char('.')))
        ++Pos;
    Text = Input.mid(start - 1, Pos - start);
    bool ok = false;
    Value = Text.toDouble(&ok); // QString::toDouble reads the C locale
    return ok;
}

// One token from Reader's scan position (1-based FPos in Input): blanks are skipped, a number
// or a word is left to the reader's ScanNumber/ScanWord, an operator sets FTok and FOp. Every
// step consumes at least one character or stands at the end, which keeps delivering End.
template <typename TReader>
void NextEquationToken(TReader& Reader)
{
    using TTok = typename TReader::TTok;
    const QString& input = Reader.Input;
    int& pos = Reader.FPos;
    const int length = int(input.size());
    if (Reader.FAborted) {
        pos = length + 1;
        Reader.FTok = TTok::End;
        return;
    }
    while (pos <= length && input.at(pos - 1) == QLatin1Char(' '))
        ++pos;
    if (pos > length) {
        Reader.FTok = TTok::End;
        return;
    }
    const QChar c = input.at(pos - 1);
    const QChar next = pos < length ? input.at(pos) : QChar();
    if (IsEquationDigit(c)) {
        Reader.ScanNumber();
        return;
    }
    if (IsEquationLetter(c)) {
        Reader.ScanWord();
        return;
    }
    ++pos;
    const auto set = [&](TTok Tok, int Op) {
        Reader.FTok = Tok;
        Reader.FOp = Op;
    };
    switch (c.unicode()) {
    case '+': set(TTok::AddOp, 1); return;
    case '-': set(TTok::AddOp, 2); return;
    case '/': set(TTok::MulOp, 2); return;
    case '*':
        if (next == QLatin1Char('*')) {
            ++pos;
            Reader.FTok = TTok::PowOp;
        } else {
            set(TTok::MulOp, 1);
        }
        return;
    case '<':
        if (next == QLatin1Char('=') || next == QLatin1Char('>'))
            ++pos;
        set(TTok::RelOp, next == QLatin1Char('=') ? 2 : next == QLatin1Char('>') ? 6 : 1);
        return;
    case '>':
        if (next == QLatin1Char('='))
            ++pos;
        set(TTok::RelOp, next == QLatin1Char('=') ? 4 : 3);
        return;
    case '=': set(TTok::RelOp, 5); return;
    case '(': Reader.FTok = TTok::LPar; return;
    case ')': Reader.FTok = TTok::RPar; return;
    case ',': Reader.FTok = TTok::Comma; return;
    case ';': Reader.FTok = TTok::End; return;
    default:
        // The token kind stays what it was.
        Reader.Error(QStringLiteral("Illegal character: ") + c);
        return;
    }
}
