// Validation and de-duplication of user-given names (uNameRoutines).
#include "foundation/text/uNameRoutines.h"
#include "common/ShippedTexts.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <gtest/gtest.h>

#include <optional>

TEST(NameRoutines, SanitizeName)
{
    const std::pair<QString, QString> cases[] = {
        {"  Bay  ", "Bay"},
        {"a    b", "a  b"},          // one pass: four blanks become two
        {"a   b", "a  b"},
        {"<>\"/\\|?*", "________"},
        {"a:b.c", "a:b.c"},          // not among the eight
        {"\tBay\r\n", "Bay"},
        {"", ""},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(SanitizeName(in), expected) << in.toStdString();
}

TEST(NameRoutines, ReplaceCharacters)
{
    // Every character of the second argument is replaced; an empty set or empty text returns the
    // text unchanged.
    EXPECT_EQ(ReplaceCharacters("a.b,c", ".,", u'-'), "a-b-c");
    EXPECT_EQ(ReplaceCharacters("abc", "", u'-'), "abc");
    EXPECT_EQ(ReplaceCharacters("", "x", u'-'), "");
}

// A trailing parenthesised integer is split off: blanks inside and before the parentheses are
// dropped, the last group wins ("A (1) (2)" gives "A (1)" and 2), and negatives are accepted. A
// name not ending in ")", or holding no number that fits an int, stays whole with counter 0. base
// and counter start as junk, to show every case writes both.
TEST(NameRoutines, SplitNameCounter)
{
    struct Case {
        QString Name, Base;
        int Counter;
    };
    const Case cases[] = {
        {"Bay (3)", "Bay", 3},
        {"Bay(3)", "Bay", 3},
        {"Bay ( 3 )", "Bay", 3},
        {"A (1) (2)", "A (1)", 2},
        {"Bay (-2)", "Bay", -2},
        {"(3)", "", 3},
        {"Bay", "Bay", 0},
        {"Bay (x)", "Bay (x)", 0},
        {"Bay ()", "Bay ()", 0},
        {"Bay (3) ", "Bay (3) ", 0},      // must end with ")"
        {"Bay 3)", "Bay 3)", 0},
        {"Bay (99999999999)", "Bay (99999999999)", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        QString base = "junk";
        int counter = -99;
        SplitNameCounter(c.Name, base, counter);
        EXPECT_EQ(base, c.Base) << c.Name.toStdString();
        EXPECT_EQ(counter, c.Counter) << c.Name.toStdString();
    }
}

TEST(NameRoutines, NameWithCounter)
{
    // Counters of 1 or less give the bare name; only 2 and above are appended as " (n)".
    EXPECT_EQ(NameWithCounter("Bay", 2), "Bay (2)");
    EXPECT_EQ(NameWithCounter("Bay", 1), "Bay");
    EXPECT_EQ(NameWithCounter("Bay", 0), "Bay");
    EXPECT_EQ(NameWithCounter("Bay", -4), "Bay");
}

// The name is trimmed before comparing and the entries are not; case folding covers only A to Z,
// so "Ærlig" and "ærlig" differ. A null list is skipped, and a prefix is no match.
TEST(NameRoutines, NameExistsFoldsOnlyAsciiLetters)
{
    const QStringList local{"Bay", "Grey "};
    const QStringList server{QString::fromUtf8("Ærlig")};
    EXPECT_TRUE(NameExists(" bay ", &local, nullptr));    // the name is trimmed
    EXPECT_FALSE(NameExists("Grey", &local, nullptr));    // the entries are not
    EXPECT_TRUE(NameExists(QString::fromUtf8("Ærlig"), nullptr, &server));
    EXPECT_FALSE(NameExists(QString::fromUtf8("ærlig"), nullptr, &server));
    EXPECT_FALSE(NameExists("Bay", nullptr, nullptr));
    EXPECT_FALSE(NameExists("Ba", &local, &server));
}

// The result continues from the name's own counter (Bay (9), with 9 and 10 taken, gives 11), and a
// counter of 0 starts at 2. Lists are searched without case while the given case is kept, the name
// is sanitized first, and the largest int still steps on to 2147483648.
TEST(NameRoutines, GetUniqueName)
{
    struct Case {
        QString Name;
        std::optional<QStringList> List1, List2;
        QString Expected;
    };
    const Case cases[] = {
        {"Bay", QStringList{"Bay"}, {}, "Bay (2)"},
        {"Bay (2)", QStringList{"Bay (2)"}, {}, "Bay (3)"},
        {"Bay (0)", QStringList{"Bay (0)"}, {}, "Bay (2)"},
        {"Bay", QStringList{"Bay", "Bay (2)"}, QStringList{"bay (3)"}, "Bay (4)"},
        {"bay", QStringList{"BAY"}, {}, "bay (2)"},
        {"  Bay  ", {}, {}, "Bay"},
        {"a/b", QStringList{"a_b"}, {}, "a_b (2)"},
        {"Bay", QStringList{"Grey"}, QStringList{"Chestnut"}, "Bay"},
        {"Bay (9)", {}, QStringList{"Bay (9)", "Bay (10)"}, "Bay (11)"},
        {"Bay (2147483647)", QStringList{"Bay (2147483647)"}, {}, "Bay (2147483648)"},
    };
    for (const auto& c : cases) {
        // An absent optional becomes a null list pointer, which GetUniqueName accepts.
        const QStringList* l1 = c.List1 ? &*c.List1 : nullptr;
        const QStringList* l2 = c.List2 ? &*c.List2 : nullptr;
        EXPECT_EQ(GetUniqueName(c.Name, l1, l2), c.Expected) << c.Name.toStdString();
    }
}

namespace {
// Returns the message of the ELynvaleException that ValidateName throws, or an empty string when
// it accepts the name.
QString ValidationMessage(const QString& name, int maxLength, const QString& illegal)
{
    try {
        ValidateName(name, maxLength, illegal);
    } catch (const ELynvaleException& e) {
        return e.Message();
    }
    return QString();
}
} // namespace

TEST(NameRoutines, ValidateNameAcceptsAndTrims)
{
    // Length is measured after trimming, so " Bay\t" passes a limit of 3.
    EXPECT_EQ(ValidateName(" Bay\t", 3, "?*"), "Bay");           // exactly MaxLength after trimming
    EXPECT_EQ(ValidateName("Grey", 20, ""), "Grey");
}

TEST(NameRoutines, ValidateNameFailures)
{
    // The shipped texts for country 44 are loaded so the expected messages can be built from the
    // same translation keys.
    UseShippedTexts(44);
    const QString empty = TranslateText("NameTxt") + " " + TranslateTextLowerFirst("CannotBeEmptyTxt");
    const QString illegal = TranslateText("IllegalNameTxt") + " : ";
    struct Case {
        QString Name;
        int MaxLength;
        QString Illegal, Message;
    };
    const Case cases[] = {
        {"", 10, "", empty},
        {" \t\r\n", 10, "", empty},
        {"Bayer", 4, "", "A name cannot be longer than 4 characters."},
        {"a*b?c", 20, "?*", illegal + "?"}, // the first in the order of IllegalCharacters
        {"a*b?c", 20, "*?", illegal + "*"},
        {"a\"b", 20, "<>\"", illegal + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ValidateName(c.Name, c.MaxLength, c.Illegal), ELynvaleException) << c.Name.toStdString();
        EXPECT_EQ(ValidationMessage(c.Name, c.MaxLength, c.Illegal), c.Message) << c.Name.toStdString();
    }
}

TEST(NameRoutines, SortByNameFoldsOnlyAsciiLetters)
{
    // Expected order: A, then a2, then b and B in either order, then _x, then Æ.
    TNameIdPairList list{{"b", 1}, {"A", 2}, {"a2", 3}, {QString::fromUtf8("Æ"), 4}, {"_x", 5}, {"B", 6}};
    TNameIDListHelper::SortByName(list);
    QList<int> ids;
    for (const auto& p : list)
        ids << p.ID;
    // "b" and "B" are equal names: either order
    ASSERT_EQ(ids.size(), 6);
    EXPECT_EQ(ids.mid(0, 2), (QList<int>{2, 3}));
    EXPECT_TRUE(ids.mid(2, 2) == (QList<int>{1, 6}) || ids.mid(2, 2) == (QList<int>{6, 1}));
    EXPECT_EQ(ids.mid(4), (QList<int>{5, 4})); // "_" after the letters, "Æ" by its code
}

TEST(NameRoutines, SortedNameListsIgnoreCaseAndKeepOneOfEqualNames)
{
    // CompareTextLocaleNoCase ignores case. SortStringListUnique sorts the same way and keeps one
    // entry of names that compare equal; which one is not fixed, hence the toLower checks.
    EXPECT_LT(CompareTextLocaleNoCase(QStringLiteral("apple"), QStringLiteral("Banana")), 0);
    EXPECT_EQ(CompareTextLocaleNoCase(QStringLiteral("Hay"), QStringLiteral("hAY")), 0);
    QStringList names{QStringLiteral("oats"), QStringLiteral("Hay"), QStringLiteral("barley"),
                      QStringLiteral("hay"), QStringLiteral("Oats")};
    SortStringListUnique(names);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], QStringLiteral("barley"));
    EXPECT_EQ(names[1].toLower(), QStringLiteral("hay"));
    EXPECT_EQ(names[2].toLower(), QStringLiteral("oats"));
}
