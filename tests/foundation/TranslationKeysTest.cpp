// Keeps the sample translation tables of the stand-in server complete and readable:
// every literal key that the code under src/ passes to a lookup needs a non-empty text in
// each shipped language (English 44 and Norwegian 47, server/data/translations/).
#include "foundation/translation/uTranslationOrganizor.h"

#include "common/CppSourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString TranslationsRoot() { return RepositorySourceRoot() + QStringLiteral("/server/data/translations"); }

struct TKeyUse {
    QString Key;
    int Line;
};

// The translation keys that Source passes as literals: the first argument of a lookup
// (also through QStringLiteral / QLatin1String / u""), and any literal shaped like a
// key ("SomethingTxt"), which catches keys handed to other wrappers and kept in tables.
QList<TKeyUse> ExtractTranslationKeys(const QString& source)
{
    static const QStringList lookups = {
        QStringLiteral("TranslateText"), QStringLiteral("TranslateTextLowerFirst"),
        QStringLiteral("TranslateTextUpperFirst"), QStringLiteral("TranslateNoun"),
        QStringLiteral("TranslateNounAlias")};
    static const QStringList wrappers = {QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                         QStringLiteral("QLatin1StringView"), QStringLiteral("QString")};
    static const QRegularExpression keyShape(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*Txt$"));

    const TCppSourceScan scan = ScanCppSource(source);
    const QString& code = scan.Code; // comments and the insides of literals blanked

    // The identifier that ends just before position I of code (whitespace skipped).
    const auto identifierBefore = [&code](qsizetype i, qsizetype& start) {
        while (i > 0 && code[i - 1].isSpace())
            --i;
        qsizetype j = i;
        while (j > 0 && IsCppNameChar(code[j - 1]))
            --j;
        start = j;
        return code.mid(j, i - j);
    };
    const auto charBefore = [&code](qsizetype i, qsizetype& at) {
        while (i > 0 && code[i - 1].isSpace())
            --i;
        at = i - 1;
        return i > 0 ? code[i - 1] : QChar();
    };
    // The first non-blank character of code from I on.
    const auto charAfter = [&code](qsizetype i, qsizetype& at) {
        while (i < code.size() && (code[i].isSpace() || IsCppNameChar(code[i])))
            ++i; // blanks and a literal suffix such as _s
        at = i;
        return i < code.size() ? code[i] : QChar();
    };
    // Whether the literal from Quote to End (past its closing quote) is the whole first
    // argument of a lookup, possibly inside one wrapper.
    const auto isLookupArgument = [&](qsizetype quote, qsizetype end) {
        qsizetype i = quote;
        while (i > 0 && (code[i - 1] == u'u' || code[i - 1] == u'U' || code[i - 1] == u'L' || code[i - 1] == u'8'))
            --i; // literal prefix
        qsizetype at = 0;
        if (charBefore(i, at) != u'(')
            return false;
        qsizetype start = 0;
        QString name = identifierBefore(at, start);
        qsizetype after = 0;
        QChar next = charAfter(end, after);
        if (wrappers.contains(name)) {
            if (charBefore(start, at) != u'(' || next != u')')
                return false;
            name = identifierBefore(at, start);
            next = charAfter(after + 1, after); // past the wrapper's ")"
        }
        return lookups.contains(name) && (next == u')' || next == u',');
    };

    QList<TKeyUse> keys;
    for (const TCppLiteral& literal : scan.Literals) {
        if (!literal.Raw
            && (keyShape.match(literal.Text).hasMatch()
                || (!literal.Text.isEmpty() && isLookupArgument(literal.Start, literal.End))))
            keys.append({literal.Text, literal.Line});
    }
    return keys;
}

// One area file's key lines: "  Key = 'Text';" in a file with byte-order mark and CR LF.
struct TAreaFile {
    QString Path;
    QMap<QString, QString> Texts; // upper-cased key -> text
    QStringList Problems;
};

TAreaFile ReadAreaFile(const QString& path)
{
    static const QRegularExpression keyLine(QStringLiteral("^  ([A-Za-z][A-Za-z0-9_]*) = ((?:'(?:[^']|'')*'|#[0-9]+)+);$"));
    TAreaFile area;
    area.Path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        area.Problems << QStringLiteral("cannot be read");
        return area;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        area.Problems << QStringLiteral("has no UTF-8 byte-order mark");
    if (bytes.count('\n') != bytes.count("\r\n") || bytes.count('\r') != bytes.count("\r\n"))
        area.Problems << QStringLiteral("has line ends other than CR LF");
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        area.Problems << QStringLiteral("does not end with CR LF");

    TLanguageTranslation reader;
    reader.LoadFromResourceFile(path);
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    int lineNo = 0;
    for (const QString& raw : text.split(QStringLiteral("\r\n"))) {
        ++lineNo;
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(QStringLiteral("//")))
            continue;
        const auto match = keyLine.match(raw);
        if (!match.hasMatch()) {
            area.Problems << QStringLiteral("line %1 is not of the form \"  KeyTxt = 'Text';\": %2").arg(lineNo).arg(raw);
            continue;
        }
        const QString key = match.captured(1).toUpper();
        if (area.Texts.contains(key))
            area.Problems << QStringLiteral("line %1 repeats the key %2").arg(lineNo).arg(match.captured(1));
        area.Texts.insert(key, reader.GetTranslation(key));
    }
    if (reader.Count() != area.Texts.size())
        area.Problems << QStringLiteral("the reader finds %1 keys, the lines hold %2").arg(reader.Count()).arg(area.Texts.size());
    return area;
}

QList<TAreaFile> ReadCountry(int country)
{
    QList<TAreaFile> areas;
    const QDir dir(TranslationsRoot() + QLatin1Char('/') + QString::number(country));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        areas << ReadAreaFile(dir.filePath(name));
    return areas;
}

} // namespace

TEST(TranslationKeys, ScannerFindsLiteralKeysAndIgnoresCommentsAndComputedKeys)
{
    const QString source = QStringLiteral(R"src(
// TranslateText("CommentedTxt") is not a use
/* nor is "BlockTxt" */
QString a = TranslateText("ErrorTxt");
QString b = TranslateTextLowerFirst ( QStringLiteral("CannotBeEmptyTxt") );
QString c = TranslateNoun(u"Horse");            // a key without the usual ending
QString d = TranslateText(QStringLiteral("Country") + QString::number(44) + QStringLiteral("Txt"));
QString e = CodeText("CodeTxt");                 // another wrapper
const char* table[] = {"FeedTxt", "not a key", "Txt"};
int big = 1'000'000; char q = '"'; QString f = TranslateTextUpperFirst("YesTxt");
QString g = QStringLiteral("https://example.org/TxtTxt");
QString h = TranslateNounAlias("Escaped\"Txt");
QString k = QStringLiteral("LineOne\r\nLineTwoTxt");   // two lines: no key
)src");
    QStringList found;
    for (const TKeyUse& use : ExtractTranslationKeys(source))
        found << use.Key + QLatin1Char(':') + QString::number(use.Line);
    EXPECT_EQ(found, (QStringList{QStringLiteral("ErrorTxt:4"), QStringLiteral("CannotBeEmptyTxt:5"),
                                  QStringLiteral("Horse:6"), QStringLiteral("CodeTxt:8"), QStringLiteral("FeedTxt:9"),
                                  QStringLiteral("YesTxt:10"), QStringLiteral("Escaped\"Txt:12")}));
}

// The shipped languages: English (44) and Norwegian (47). A key without a text in one of
// them shows the user the other language, or the key itself.
namespace {
const int KShippedCountries[] = {44, 47};
} // namespace

TEST(TranslationKeys, EveryKeyUsedInTheSourceHasATextInEachShippedLanguage)
{
    const QString root = RepositorySourceRoot();
    ASSERT_TRUE(QDir(root + QStringLiteral("/src")).exists()) << root.toStdString();
    auto table = LanguageOrganizerFromResourceFolder(TranslationsRoot());
    QList<TKeyUse> uses;
    QStringList where;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const TKeyUse& use : ExtractTranslationKeys(ReadSourceFile(path))) {
            uses << use;
            where << QStringLiteral("%1:%2").arg(QDir(root).relativeFilePath(path)).arg(use.Line);
        }
    }
    EXPECT_GT(uses.size(), 0) << "the scan found no key at all";
    for (const int country : KShippedCountries) {
        SCOPED_TRACE(testing::Message() << "country " << country);
        const TLanguageTranslation* language = table->GetCountryTranslation(country);
        ASSERT_NE(language, nullptr) << "no folder server/data/translations/" << country;
        QStringList missing;
        for (qsizetype i = 0; i < uses.size(); ++i)
            if (language->GetTranslation(uses[i].Key).isEmpty())
                missing << QStringLiteral("%1 (%2)").arg(uses[i].Key, where[i]);
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << "keys without a text in server/data/translations/" << country
                                       << "/ (add them to the area file as \"  KeyTxt = 'Text';\"):\n  "
                                       << missing.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(TranslationKeys, AreaFilesAreWellFormedAndAgree)
{
    QStringList problems;
    const QDir root(TranslationsRoot());
    const QStringList countries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_TRUE(countries.contains(QStringLiteral("44")));
    QMap<QString, QString> englishKeys;
    for (const TAreaFile& area : ReadCountry(44))
        for (auto t = area.Texts.cbegin(); t != area.Texts.cend(); ++t)
            englishKeys.insert(t.key(), t.value());

    for (const QString& folder : countries) {
        bool ok = false;
        const int country = folder.toInt(&ok);
        if (!ok) {
            problems << folder + QStringLiteral(": a folder of the table must be a country code");
            continue;
        }
        QMap<QString, QPair<QString, QString>> seen; // key -> (text, file)
        for (const TAreaFile& area : ReadCountry(country)) {
            const QString name = folder + QLatin1Char('/') + QFileInfo(area.Path).fileName();
            for (const QString& p : area.Problems)
                problems << name + QStringLiteral(": ") + p;
            for (auto t = area.Texts.cbegin(); t != area.Texts.cend(); ++t) {
                if (t.value().trimmed().isEmpty())
                    problems << name + QStringLiteral(": empty text for ") + t.key();
                if (t.value().compare(t.key(), Qt::CaseInsensitive) == 0)
                    problems << name + QStringLiteral(": the text of ") + t.key() + QStringLiteral(" is the key itself");
                if (country != 44 && !englishKeys.contains(t.key()))
                    problems << name + QStringLiteral(": ") + t.key() + QStringLiteral(" has no English text");
                const auto previous = seen.constFind(t.key());
                if (previous != seen.cend() && previous->first != t.value())
                    problems << name + QStringLiteral(": ") + t.key() + QStringLiteral(" differs from its text in ")
                                    + previous->second;
                seen.insert(t.key(), {t.value(), name});
            }
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(TranslationKeys, ShippedLanguagesHoldTheSameKeysAndEnglishStaysTheFallback)
{
    auto org = LanguageOrganizerFromResourceFolder(TranslationsRoot());
    ASSERT_TRUE(org->HasCountry(44));
    ASSERT_TRUE(org->HasCountry(47));
    const TLanguageTranslation& en = *org->GetCountryTranslation(44);
    const TLanguageTranslation& nb = *org->GetCountryTranslation(47);
    QStringList onlyEnglish;
    for (const QString& key : en.SortedKeys())
        if (!nb.HasKey(key))
            onlyEnglish << key;
    EXPECT_TRUE(onlyEnglish.isEmpty()) << "keys without a Norwegian text in server/data/translations/47/:\n  "
                                       << onlyEnglish.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_EQ(nb.Count(), en.Count());

    org->SetActiveCountry(47);
    EXPECT_EQ(org->Translate(QStringLiteral("Country47Txt")), QStringLiteral("Norge"));
    EXPECT_EQ(org->Translate(QStringLiteral("FileTxt")), QStringLiteral("Fil"));
    // A key that only the English table knows still shows its English text.
    org->SetTranslationForCountry(QStringLiteral("OnlyInEnglishTxt"), QStringLiteral("Only in English"), 44);
    EXPECT_EQ(org->Translate(QStringLiteral("OnlyInEnglishTxt")), QStringLiteral("Only in English"));
}
