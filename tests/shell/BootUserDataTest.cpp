// The start-up read of UserData.xml into the tree: the order of its steps, nothing read
// and nothing said without the file, young horses moved after the stables were loaded.
#include "shell/userdata/uBootUserData.h"

#include "EnglishTexts.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each hook appends its step's name to Calls, so a test can compare the order of the boot steps;
// TreeStables always hands back Yard alone, so only its horses can be moved.
struct TRecordingTree {
    QStringList Calls;
    TStable Yard{QStringLiteral("Yard")};

    TBootTreeHooks Hooks()
    {
        TBootTreeHooks h;
        h.ClearTree = [this] { Calls << QStringLiteral("clear"); };
        h.InitializeFeedListNodes = [this] { Calls << QStringLiteral("feed lists"); };
        // The wait cursor is recorded as "wait" when turned on and "arrow" when turned off, which
        // shows which steps run under it.
        h.WaitCursor = [this](bool on) { Calls << (on ? QStringLiteral("wait") : QStringLiteral("arrow")); };
        h.LoadStables = [this] { Calls << QStringLiteral("load"); };
        h.TreeStables = [this] { return QList<TStable*>{&Yard}; };
        h.ShowTree = [this] { Calls << QStringLiteral("show"); };
        return h;
    }
};

// The temp root holds no UserData.xml, so the boot must skip the load, return no moved horses and
// leave the notifier silent.
TEST(BootUserDataTest, WithoutUserDataOnlyTheFeedListNodesAreMadeAndNothingIsSaid)
{
    TTempDataRoot root;
    TRecordingNotifier notifier;
    TRecordingTree tree;
    EXPECT_TRUE(BootTvAllFromStablesXMLFile(tree.Hooks()).isEmpty());
    EXPECT_EQ(tree.Calls, QStringList({"clear", "wait", "feed lists", "arrow", "show"}));
    EXPECT_TRUE(notifier.Messages.isEmpty());
}

TEST(BootUserDataTest, YoungHorsesAreMovedAfterTheStablesWereLoaded)
{
    TTempDataRoot root;
    UseEnglishTexts();
    SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    WriteFileBytes(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"), "<StableCollection/>");
    TRecordingNotifier notifier;
    TRecordingTree tree;
    auto foal = std::make_unique<THorse>(QStringLiteral("Foal"));
    foal->Data.AnimalCategory = acYoung;
    // With the clock fixed, the foal is 1200 days old at boot, and the test expects the boot to
    // move it.
    foal->Data.BirthDate = QDate(2026, 3, 5).addDays(-1200);
    tree.Yard.AddHorse(std::move(foal));

    // One "stable, horse" entry names the moved foal, and the list ends with an empty string.
    EXPECT_EQ(BootTvAllFromStablesXMLFile(tree.Hooks()), QStringList({"Yard, Foal", ""}));
    // "load" sits between "feed lists" and "arrow": the stables are read under the wait cursor.
    EXPECT_EQ(tree.Calls, QStringList({"clear", "wait", "feed lists", "load", "arrow", "show"}));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("Yard, Foal")));
    EXPECT_EQ(BootProgressCaption(), QStringLiteral("Reading Stables..."));
    ResetClock();
}

} // namespace
