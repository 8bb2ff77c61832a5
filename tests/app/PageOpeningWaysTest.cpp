// Every page of the demo yard's horse and stable windows opened by each way the user has
// (the overview's shortcuts, the horse menu, the page tabs, Ctrl+PgDn, the properties
// page's body weight button, the stable window built and its tabs), with the focus where the
// user's last click left it: no message, no question, no box, the page shows its horse, and
// neither horse nor stable changed.

#include "BoxWatch.h"

#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/UnchangedYardChecks.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/StablePage.h"
#include "horsewindows/stable/frmStable.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class PageOpeningWaysTest : public TProgramStartTest {
protected:
    // What a way told, asked or changed: none of it may be.
    void ExpectQuiet(const QString& Way)
    {
        Settle();
        for (const QString& message : Notifier->Messages)
            ADD_FAILURE() << Way.toStdString() << " told: " << message.toStdString();
        for (const auto& question : Notifier->Questions)
            ADD_FAILURE() << Way.toStdString() << " asked: " << question.Text.toStdString();
        for (const QString& box : Watch.Boxes)
            ADD_FAILURE() << Way.toStdString() << " opened the box " << box.toStdString();
        Notifier->Messages.clear();
        Notifier->Questions.clear();
        Watch.Boxes.clear();
        for (auto it = Sums.cbegin(); it != Sums.cend(); ++it)
            EXPECT_EQ(it.key()->CheckSumNow(), it.value()) << Way.toStdString() << ": " << it.key()->Name().toStdString();
        for (auto it = StableSums.cbegin(); it != StableSums.cend(); ++it)
            EXPECT_EQ(it.key()->CheckSumNow(), it.value()) << Way.toStdString() << ": " << it.key()->Name().toStdString();
    }
    // A click as the user makes it (the control takes the focus as it would).
    static void Click(QWidget* Widget, QPoint At = QPoint())
    {
        QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, At);
        Settle();
    }
    // A click on the tab of Page.
    static void ClickTab(QTabWidget* Tabs, QWidget* Page)
    {
        QTabBar* bar = Tabs->tabBar();
        const QRect tab = bar->tabRect(Tabs->indexOf(Page));
        ASSERT_TRUE(bar->rect().contains(tab.center())) << Page->objectName().toStdString();
        Click(bar, tab.center());
        ASSERT_EQ(Tabs->currentWidget(), Page) << Page->objectName().toStdString();
    }
    static QList<QWidget*> ShownTabs(QTabWidget* Tabs)
    {
        QList<QWidget*> pages;
        for (int i = 0; i < Tabs->count(); ++i)
            if (Tabs->isTabVisible(i))
                pages << Tabs->widget(i);
        return pages;
    }
    template <typename W>
    static W* Child(QWidget* Window, const char* Name)
    {
        return Window->findChild<W*>(QString::fromLatin1(Name));
    }

    // Back on the overview by its tab, the focus on its reports list (the user's last click).
    void BackToOverview(TfrmHorse* Window, const QString& Way)
    {
        auto* tabs = Child<QTabWidget>(Window, "pcForm");
        ClickTab(tabs, Child<QWidget>(Window, "tsHorseOverview"));
        Click(Child<QTreeWidget>(Window, "tvHorseReportsOverview"));
        ExpectQuiet(Way + QStringLiteral(", back on the overview"));
    }
    // The properties page shows its horse.
    static void ExpectPropertiesFilled(TfrmHorse* Window, const THorse& Horse, const QString& Way)
    {
        if (!Window->IsPageShown(hpProperties))
            return;
        EXPECT_EQ(Child<QLineEdit>(Window, "edHorseName")->text(), Horse.Name()) << Way.toStdString();
        EXPECT_EQ(Child<QLineEdit>(Window, "edHorseOwner")->text(), Horse.HorseOwner) << Way.toStdString();
        EXPECT_EQ(Child<QLineEdit>(Window, "edFathersName")->text(), Horse.Data.FathersName) << Way.toStdString();
    }

    // Horse's window opened anew, as by a double-click on the horse in the tree.
    TfrmHorse* OpenHorse(Tmainform& Main, THorse& Horse, const QString& Way)
    {
        Main.OpenTreeNode(Horse.OwnerStablePtr, &Horse);
        Settle();
        auto* window = qobject_cast<TfrmHorse*>(Main.mdiArea->activeSubWindow());
        ExpectQuiet(Way + QStringLiteral(", window opened"));
        return window;
    }
    void CloseHorse(TfrmHorse* Window, const QString& Way)
    {
        Window->close();
        ExpectQuiet(Way + QStringLiteral(", window closed"));
    }

    // Each way in a window of its own where it is the first way to the properties page.
    void WalkHorse(Tmainform& Main, THorse& Horse)
    {
        const QString name = Horse.Name();

        // The overview's shortcuts that show a page.
        TfrmHorse* window = OpenHorse(Main, Horse, name + QStringLiteral(": shortcuts"));
        ASSERT_TRUE(window);
        for (const char* shortcut : {"btnEditHorseProperties", "btnShowRequirements", "btnDiary", "btnTreatments",
                                     "btnBodyWeight", "btnMealChart", "btnDailyRationsOnServer", "btnLastMobileRation"}) {
            const QString way = name + QStringLiteral(": shortcut ") + QLatin1String(shortcut);
            BackToOverview(window, way);
            auto* button = Child<QPushButton>(window, shortcut);
            ASSERT_TRUE(button) << shortcut;
            if (!button->isVisible() || !button->isEnabled())
                continue;
            Click(button);
            ExpectQuiet(way);
            EXPECT_FALSE(window->IsPageShown(hpOverview)) << way.toStdString();
            ExpectPropertiesFilled(window, Horse, way);
        }
        CloseHorse(window, name + QStringLiteral(": shortcuts"));

        // The horse menu's pages.
        window = OpenHorse(Main, Horse, name + QStringLiteral(": menu"));
        ASSERT_TRUE(window);
        for (const char* item : {"miHorseProperties", "miRation", "miHorseFeedAmounts", "miShowRation"}) {
            const QString way = name + QStringLiteral(": menu ") + QLatin1String(item);
            BackToOverview(window, way);
            auto* action = window->findChild<QAction*>(QLatin1String(item));
            ASSERT_TRUE(action) << item;
            if (!action->isEnabled())
                continue;
            action->trigger();
            ExpectQuiet(way);
            ExpectPropertiesFilled(window, Horse, way);
        }
        CloseHorse(window, name + QStringLiteral(": menu"));

        // Ctrl+PgDn from the overview through the pages, the focus where the page put it.
        window = OpenHorse(Main, Horse, name + QStringLiteral(": keys"));
        ASSERT_TRUE(window);
        auto* tabs = Child<QTabWidget>(window, "pcForm");
        auto* feeding = Child<QTabWidget>(window, "pcFeeding");
        BackToOverview(window, name + QStringLiteral(": Ctrl+PgDn"));
        for (int step = 0; step < tabs->count(); ++step) {
            const QString way = name + QStringLiteral(": Ctrl+PgDn from ") + tabs->currentWidget()->objectName();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && window->isAncestorOf(focus)) << way.toStdString();
            QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
            ExpectQuiet(way);
            ExpectPropertiesFilled(window, Horse, way);
        }

        // The properties page's body weight button, the focus in a field of the page.
        {
            const QString way = name + QStringLiteral(": properties, body weight button");
            BackToOverview(window, way);
            window->findChild<QAction*>(QStringLiteral("miHorseProperties"))->trigger();
            Click(Child<QLineEdit>(window, "edFathersName"));
            Click(Child<QPushButton>(window, "btnEditBWData"));
            ExpectQuiet(way);
            EXPECT_TRUE(window->IsPageShown(hpBodyWeight)) << way.toStdString();
        }

        // Every tab shown, each clicked from the page before it; the feeding pages' too.
        BackToOverview(window, name + QStringLiteral(": tabs"));
        for (QWidget* page : ShownTabs(tabs)) {
            // A page's tab may go as the page before it is left (the diary's, the body weight's).
            if (!tabs->isTabVisible(tabs->indexOf(page)))
                continue;
            const QString way = name + QStringLiteral(": tab ") + page->objectName();
            ClickTab(tabs, page);
            ExpectQuiet(way);
            ExpectPropertiesFilled(window, Horse, way);
            if (page == Child<QWidget>(window, "tsFeedsAndfeeding"))
                for (QWidget* inner : ShownTabs(feeding)) {
                    ClickTab(feeding, inner);
                    ExpectQuiet(way + QStringLiteral(" › ") + inner->objectName());
                }
        }

        // The stable's window, built from the overview's shortcut, and each of its tabs.
        BackToOverview(window, name + QStringLiteral(": stable"));
        Click(Child<QPushButton>(window, "btnShowStable"));
        auto* stable = qobject_cast<TfrmStableInfo*>(Main.mdiArea->activeSubWindow());
        ASSERT_TRUE(stable) << name.toStdString();
        ExpectQuiet(name + QStringLiteral(": stable window opened"));
        auto* stableTabs = Child<QTabWidget>(stable, "pcForm");
        ASSERT_TRUE(stableTabs);
        for (QWidget* page : ShownTabs(stableTabs)) {
            ClickTab(stableTabs, page);
            ExpectQuiet(name + QStringLiteral(": stable tab ") + page->objectName());
        }
        stable->close();
        ExpectQuiet(name + QStringLiteral(": stable window closed"));
        CloseHorse(window, name + QStringLiteral(": keys and tabs"));
    }

    // The walk over every horse, in the language of Country (0: the demo user's own), the
    // main window Width x Height.
    void WalkTheYard(int Country, int Width, int Height)
    {
        Tmainform& main = StartedOverTheDemoYard(Width, Height);
        if (Country != 0) {
            const int language = main.cbTranslate->findText(CountryNativeName(Country));
            ASSERT_GE(language, 0);
            main.cbTranslate->setCurrentIndex(language);
            Settle();
            ASSERT_EQ(GLanguageOrganizer()->ActiveCountry(), Country);
        }
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        const QByteArray before = ReadFileBytes(UserDataFileName());

        // The category pages' own questions would be answered Cancel; none may come.
        TRecordingNotifier notifier(TDialogAnswer::Cancel);
        Notifier = &notifier;
        TRecordingCloseAsker asker;
        Watch.Start(200);
        QList<THorse*> horses;
        for (TStable* stable : main.TreeStables()) {
            StableSums[stable] = stable->CheckSumNow();
            for (const QString& name : stable->ActiveHorseList())
                horses << stable->GetHorse(name);
        }
        ASSERT_EQ(horses.size(), 8);
        for (THorse* horse : horses)
            Sums[horse] = horse->CheckSumNow();

        for (THorse* horse : horses) {
            SCOPED_TRACE(horse->Name().toStdString());
            WalkHorse(main, *horse);
        }

        EXPECT_TRUE(asker.Asked.isEmpty()) << asker.Asked.join(u' ').toStdString();
        Notifier = nullptr;
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        ExpectSameLines(before, ReadFileBytes(UserDataFileName()));
    }

    TRecordingHtmlViews HtmlViews;
    TRecordingNotifier* Notifier = nullptr;
    TBoxWatch Watch;
    QMap<THorse*, int> Sums;
    QMap<TStable*, int> StableSums;
};

// Each language has its own stand-in server: what the first walk mirrored to the server is
// no history of the second.
class PageOpeningWaysInNorwegianTest : public PageOpeningWaysTest {};
class PageOpeningWaysInEnglishTest : public PageOpeningWaysTest {};

// The demo user's Norwegian in the large window.
TEST_F(PageOpeningWaysInNorwegianTest, EveryWayToEveryPageOpensItWithNoMessageAndNoChange)
{
    WalkTheYard(0, 1600, 970);
}

// English in the small window.
TEST_F(PageOpeningWaysInEnglishTest, EveryWayToEveryPageOpensItWithNoMessageAndNoChange)
{
    WalkTheYard(44, 1366, 738);
}

} // namespace
