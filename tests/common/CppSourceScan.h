#pragma once
// A light reading of C++ source for tests that look through the program's own files: the
// code with comments and the insides of string literals blanked, and the literals found.

#include <QList>
#include <QString>

// One string literal of the source.
struct TCppLiteral {
    qsizetype Start = 0; // its opening quote
    qsizetype End = 0;   // just past its closing quote
    QString Text;        // its characters, escapes read (\n, \t, \uXXXX, \")
    int Line = 0;        // the line it starts on, from 1
    bool Raw = false;    // R"delim(...)delim"
};

struct TCppSourceScan {
    // The source with the comments and the insides of literals (and of character literals)
    // turned into blanks; line ends and quotes stay, so positions and lines match the source.
    QString Code;
    QList<TCppLiteral> Literals;
};

TCppSourceScan ScanCppSource(const QString& Source);

// A letter, a digit or an underscore.
bool IsCppNameChar(QChar C);

// The repository's top folder: LYNVALE_SOURCE_DIR, else the one above tests/.
QString RepositorySourceRoot();

// The file read as UTF-8; empty when it cannot be read.
QString ReadSourceFile(const QString& FileName);
