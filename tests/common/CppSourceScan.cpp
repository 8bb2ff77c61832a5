/*
 * Scans C++ source in one pass, copying it and overwriting with spaces the characters of comments
 * and the insides of string and character literals, while recording each string literal's span,
 * decoded text and first line. Newlines are never overwritten, so offsets and line numbers in Code
 * match the source. The helpers below find the repository root and read a file for the tests that
 * scan it.
 */
#include "common/CppSourceScan.h"

#include <QDir>
#include <QFile>

bool IsCppNameChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

TCppSourceScan ScanCppSource(const QString& Source)
{
    TCppSourceScan scan;
    QString& code = scan.Code;
    code = Source;
    const qsizetype n = Source.size();
    int line = 1;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Source[i];
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c == u'/' && i + 1 < n && Source[i + 1] == u'/') {
            while (i < n && Source[i] != u'\n')
                code[i++] = u' ';
        } else if (c == u'/' && i + 1 < n && Source[i + 1] == u'*') {
            // Inside a block comment newlines are kept and counted; every other character becomes
            // a space.
            while (i < n && !(Source[i] == u'*' && i + 1 < n && Source[i + 1] == u'/')) {
                if (Source[i] == u'\n')
                    ++line;
                else
                    code[i] = u' ';
                ++i;
            }
            if (i + 1 < n) {
                code[i] = code[i + 1] = u' ';
                i += 2;
            }
        } else if (c == u'"' && i > 0 && Source[i - 1] == u'R') {
            const qsizetype open = Source.indexOf(u'(', i);
            const QString close = u')' + Source.mid(i + 1, open - i - 1) + u'"';
            const qsizetype end = open < 0 ? -1 : Source.indexOf(close, open);
            const qsizetype stop = end < 0 ? n : end + close.size();
            TCppLiteral literal{i, stop, open < 0 ? QString() : Source.mid(open + 1, end - open - 1), line, true};
            for (++i; i < stop - 1; ++i) {
                if (Source[i] == u'\n')
                    ++line;
                else
                    code[i] = u' ';
            }
            ++i;
            scan.Literals << literal;
        } else if (c == u'"') {
            TCppLiteral literal{i, 0, QString(), line, false};
            ++i;
            while (i < n && Source[i] != u'"' && Source[i] != u'\n') {
                // An escape is blanked with its backslash and decoded: n, r and t become control
                // characters, u takes the next four hex digits, and any other character, such as a
                // quote, is kept as itself.
                if (Source[i] == u'\\' && i + 1 < n) {
                    const QChar e = Source[i + 1];
                    code[i] = code[i + 1] = u' ';
                    i += 2;
                    if (e == u'n')
                        literal.Text += u'\n';
                    else if (e == u'r')
                        literal.Text += u'\r';
                    else if (e == u't')
                        literal.Text += u'\t';
                    else if (e == u'u' && i + 4 <= n) {
                        literal.Text += QChar(Source.mid(i, 4).toUShort(nullptr, 16));
                        for (int k = 0; k < 4; ++k)
                            code[i++] = u' ';
                    } else
                        literal.Text += e;
                    continue;
                }
                literal.Text += Source[i];
                code[i++] = u' ';
            }
            ++i;
            literal.End = i;
            scan.Literals << literal;
        } else if (c == u'\'') {
            // If the name characters just before the quote start with a digit, as in 1'000, the
            // quote is a digit separator; a prefix such as u or L starts with a letter, so a
            // character literal follows.
            qsizetype start = i;
            while (start > 0 && IsCppNameChar(Source[start - 1]))
                --start;
            if (start < i && Source[start].isDigit()) { // a digit separator (1'000)
                ++i;
                continue;
            }
            ++i;
            while (i < n && Source[i] != u'\'' && Source[i] != u'\n') {
                if (Source[i] == u'\\')
                    code[i++] = u' ';
                if (i < n)
                    code[i++] = u' ';
            }
            ++i;
        } else {
            ++i;
        }
    }
    return scan;
}

QString RepositorySourceRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("LYNVALE_SOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Otherwise the root is two folders above the build-time fixtures folder.
    return QDir(QStringLiteral(LYNVALE_FIXTURES_DIR "/../..")).absolutePath();
}

QString ReadSourceFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
