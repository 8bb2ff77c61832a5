#pragma once
// The scan step both equation readers share (the interpreter and the compiled form).

#include <QChar>
#include <QString>

inline bool IsEquationLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

inline bool IsEquationDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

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
