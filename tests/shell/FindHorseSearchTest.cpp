// The find-horse window's filters, entry splitting and opening, without the window.
#include "common/RecordingMainWindowServices.h"
#include "shell/find/uFindHorseSearch.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <gtest/gtest.h>

namespace {

// The expected values show the split rule: the stable is the last bracket pair that follows two
// spaces and ends the entry, nested brackets included, and both parts are trimmed only at their
// ends. "Star [2]  [North Yard]" gives "Star [2]" because the single space before "[2]" is no
// separator. A single space, an unclosed bracket or an empty entry fails.
TEST(FindHorseSearchTest, EntriesSplitAtTheLastStableBracket)
{
    struct TCase {
        const char* Entry;
        bool Ok;
        const char* Horse;
        const char* Stable;
    };
    const TCase cases[] = {
        {"Star  [North Yard]", true, "Star", "North Yard"},
        {"Star [2]  [North Yard]", true, "Star [2]", "North Yard"},
        {"Star  [1]  [Yard [B]]", true, "Star  [1]", "Yard [B]"},
        {"  Comet   [ Yard ]", true, "Comet", "Yard"},
        {"Star [North Yard]", false, "", ""},
        {"Star  [North Yard", false, "", ""},
        {"", false, "", ""},
    };
    for (const TCase& c : cases) {
        // Both outputs start as "old", so the empty expectations on the failing cases show that a
        // failed split clears them rather than leaving the caller's values.
        QString horse = QStringLiteral("old"), stable = QStringLiteral("old");
        EXPECT_EQ(SplitHorseEntry(QString::fromUtf8(c.Entry), horse, stable), c.Ok) << c.Entry;
        EXPECT_EQ(horse, QString::fromUtf8(c.Horse)) << c.Entry;
        EXPECT_EQ(stable, QString::fromUtf8(c.Stable)) << c.Entry;
    }
}

// The cases show that text shorter than MinLength returns the whole list ("xy" at 3, "n" at 2).
// Longer text is matched as a substring of the whole entry, stable part included ("soUTH" finds
// both South entries). Only A to Z is compared without case, so "ørn" misses "Ørn". No match
// returns the list passed as shown.
TEST(FindHorseSearchTest, FilterComparesAToZWithoutCaseAndKeepsTheListWithoutMatch)
{
    const QStringList all = {QStringLiteral("Bella  [North]"), QStringLiteral("Ørn  [South]"),
                             QStringLiteral("bell  [South]")};
    // Kept different from all, so a no-match case can be told apart from a short-text case.
    const QStringList shown = {QStringLiteral("shown before")};
    struct TCase {
        const char* Text;
        int MinLength;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"xy", 3, all},
        {"BEL", 3, {all[0], all[2]}},
        {"soUTH", 3, {all[1], all[2]}},
        {"zzz", 3, shown},
        {"ørn", 3, shown},
        {"Ørn", 3, {all[1]}},
        {"n", 2, all},
        {"no", 2, {all[0]}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FilterSearchList(all, QString::fromUtf8(c.Text), c.MinLength, shown), c.Expected) << c.Text;
    // Only a to z are raised; ø, é and the hyphen pass through as they are.
    EXPECT_EQ(UpperCaseAsciiOnly(QStringLiteral("aøz-é")), QStringLiteral("AøZ-é"));
}

// Opening splits the entry and then needs the exact horse name inside the exact stable name.
// "Star" misses "Star [2]", an unknown stable fails, and "yard" misses "Yard" because the stable
// match keeps letter case.
TEST(FindHorseSearchTest, OpeningGoesThroughTheMainWindowsTree)
{
    TRecordingMainWindowServices services;
    TStable yard(QStringLiteral("Yard"));
    yard.AddHorse(std::make_unique<THorse>(QStringLiteral("Star [2]")));
    services.Tree << &yard;

    EXPECT_TRUE(OpenHorseEntry(QStringLiteral("Star [2]  [Yard]")));
    EXPECT_FALSE(OpenHorseEntry(QStringLiteral("Star  [Yard]")));
    EXPECT_FALSE(OpenHorseEntry(QStringLiteral("Star [2]  [Gone]")));
    EXPECT_TRUE(OpenStableEntry(QStringLiteral("Yard")));
    EXPECT_FALSE(OpenStableEntry(QStringLiteral("yard")));
    // The services record other calls too, so only the OpenTreeNode ones are kept. The two
    // expected calls show that failed openings record none, and that a stable opening leaves the
    // part after the slash empty.
    QStringList opened;
    for (const QString& call : services.Calls)
        if (call.startsWith(QStringLiteral("OpenTreeNode")))
            opened << call;
    EXPECT_EQ(opened, QStringList({QStringLiteral("OpenTreeNode Yard/Star [2]"), QStringLiteral("OpenTreeNode Yard/")}));
}

}
