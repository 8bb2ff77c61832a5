// Menu letters: each entry of a menu gets a letter no other entry of that menu has, first
// letters first, plain letters before others, marks already there replaced.
#include "foundation/ui/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace {

// One table row holds a name printed on failure, the captions of one menu in order, and the
// captions WithUniqueMnemonics must return.
struct TMnemonicCase {
    const char* Name;
    QStringList Captions;
    QStringList Expected;
};

TEST(Mnemonics, EachCaptionOfAListGetsItsOwnLetter)
{
    // In the first row, File takes f and Configurations takes c. Feeds finds f taken and gets e.
    // Feed companies finds f and e taken and gets d. In the last row, "a" has no letter left
    // besides the taken a, so it stays unmarked.
    const QList<TMnemonicCase> cases = {
        {"shared first letters", {"File", "Configurations", "Feeds", "Feed companies", "Help"},
         {"&File", "&Configurations", "F&eeds", "Fee&d companies", "&Help"}},
        {"a later word's start before inner letters", {"Save", "Save all"}, {"&Save", "Save &all"}},
        {"plain letters before others", {"Fil", "Fôr", "Åpne"}, {"&Fil", "Fô&r", "Å&pne"}},
        {"marks replaced, a literal ampersand kept", {"&Hay && oats", "H&orse"}, {"&Hay && oats", "H&orse"}},
        {"earlier marks do not bind", {"E&xit", "Export"}, {"&Exit", "E&xport"}},
        {"a shortcut after a tab takes no letter", {"Open\tCtrl+O", "Ok"}, {"&Open\tCtrl+O", "O&k"}},
        {"letters run out", {"A", "a"}, {"&A", "a"}},
    };
    for (const TMnemonicCase& c : cases)
        EXPECT_EQ(WithUniqueMnemonics(c.Captions), c.Expected) << c.Name;
}

TEST(Mnemonics, TheLetterAndThePlainCaptionOfAMarkedCaption)
{
    // The doubled && is a literal and is skipped. The letter after the single & is returned in
    // lower case, so &Fôr gives f. A caption with only && gives a null QChar.
    EXPECT_EQ(CaptionMnemonic(QStringLiteral("Hay && &oats")), QChar(u'o'));
    EXPECT_EQ(CaptionMnemonic(QStringLiteral("Hay && oats")), QChar());
    EXPECT_EQ(CaptionMnemonic(QStringLiteral("&Fôr")), QChar(u'f'));
    // Drops the marking & and turns && into a single &.
    EXPECT_EQ(CaptionWithoutMnemonic(QStringLiteral("Hay && &oats")), QStringLiteral("Hay & oats"));
}

TEST(Mnemonics, AMenuBarAndEachMenuUnderItHaveNoTwoEntriesOnOneLetter)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    QMenu* feeds = bar.addMenu(QStringLiteral("&Feeds"));
    bar.addAction(QStringLiteral("Web horses"));
    file->addAction(QStringLiteral("New stable"));
    file->addSeparator();
    file->addAction(QStringLiteral("New model-horse stable"));
    QMenu* backup = file->addMenu(QStringLiteral("Backup"));
    backup->addAction(QStringLiteral("Local backup"));
    backup->addAction(QStringLiteral("Last backup"));
    feeds->addAction(QStringLiteral("New feed list"));

    // Both menus on the bar start with F, so Feeds moves to e while File keeps f.
    AssignMnemonics(&bar);
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(feeds->title(), QStringLiteral("F&eeds"));
    // The lambda calls itself, so it must be held in a std::function. Each call checks one level
    // with a fresh letter set, skips separators and descends into submenus.
    const std::function<void(const QList<QAction*>&)> unique = [&](const QList<QAction*>& Actions) {
        QSet<QChar> letters;
        for (QAction* action : Actions) {
            if (action->isSeparator())
                continue;
            const QChar letter = CaptionMnemonic(action->text());
            EXPECT_FALSE(letter.isNull()) << action->text().toStdString();
            EXPECT_FALSE(letters.contains(letter)) << action->text().toStdString();
            letters.insert(letter);
            if (action->menu())
                unique(action->menu()->actions());
        }
    };
    unique(bar.actions());
    // Local backup takes l, so Last backup, whose first letter is taken, gets the b that starts
    // its second word.
    EXPECT_EQ(backup->actions().at(1)->text(), QStringLiteral("Last &backup"));
}

} // namespace
