// The program from the keyboard: every menu of the main window and of the inner windows
// has one letter per entry in each shipped language, the start leaves the keys in the
// object tree, and a feed list and a horse are opened from the tree with the arrow keys
// and Return and closed again with Ctrl+F4.
#include "common/ui/ProgramStartTest.h"
#include "common/RecordingNotifier.h"
#include "common/ui/RecordingHtmlView.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/Mnemonics.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseWindows.h"
#include "register/stable/uStable.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/prefs/frmPreferences.h"
#include "common/ui/ShotSupport.h"
#include "shell/ui/tree/tvAll.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// HtmlViews lives as long as each test.
class MainKeyboardTest : public TProgramStartTest {
protected:
    TRecordingHtmlViews HtmlViews;

    // The row is found by the country's native name. After the switch the organizer must report
    // that country, so the language change has taken effect before the menus are read.
    static void SetLanguage(Tmainform& Main, int Country)
    {
        const int row = Main.cbTranslate->findText(CountryNativeName(Country));
        ASSERT_GE(row, 0) << Country;
        Main.cbTranslate->setCurrentIndex(row);
        ASSERT_EQ(GLanguageOrganizer()->ActiveCountry(), Country);
    }
    // Every entry of each menu under Actions has a letter of its own; Where names the menu.
    static void ExpectOneLetterEach(const QList<QAction*>& Actions, const QString& Where)
    {
        // The letters seen on this menu level. Each recursive call has its own map, so a submenu
        // may reuse a letter of its parent. A later caption with the same letter overwrites the
        // earlier one.
        QMap<QChar, QString> letters;
        for (QAction* action : Actions) {
            // Separators and entries without text need no letter.
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QChar letter = CaptionMnemonic(action->text());
            EXPECT_FALSE(letter.isNull()) << Where.toStdString() << ": " << action->text().toStdString();
            // Only real letters are checked for sharing, so entries without a letter are each
            // reported as missing, not as sharing.
            if (!letter.isNull() && letters.contains(letter))
                ADD_FAILURE() << Where.toStdString() << ": \"" << action->text().toStdString() << "\" and \""
                              << letters[letter].toStdString() << "\" share Alt+" << QString(letter).toStdString();
            letters[letter] = action->text();
            // A menu is looked at as it opens (some entries follow the data then).
            if (QMenu* menu = action->menu()) {
                emit menu->aboutToShow();
                // Where grows by '/' and the caption without its letter, so a failure names the
                // path down to the entry.
                ExpectOneLetterEach(menu->actions(), Where + u'/' + CaptionWithoutMnemonic(action->text()));
            }
        }
    }
    // Moves the tree's current row down with the keyboard (opening each row's branches with
    // '*') until the row reads Text.
    static bool ArrowTo(TtvAll& Tree, const QString& Text)
    {
        // Home starts the walk from the first row whatever was current.
        Tree.setFocus();
        QTest::keyClick(&Tree, Qt::Key_Home);
        // At most 200 rows are tried; false means Text was never reached.
        for (int step = 0; step < 200; ++step) {
            if (Tree.currentIndex().data().toString() == Text)
                return true;
            // '*' expands every branch under the current row, so rows deeper in the tree become
            // reachable with Down.
            QTest::keyClick(&Tree, Qt::Key_Asterisk);
            QTest::keyClick(&Tree, Qt::Key_Down);
        }
        return false;
    }
    // Pictures of the main window, its File menu and the preferences' pages at two screen
    // sizes, for looking at them.
    static void Shots(Tmainform& Main, const QString& Language)
    {
        // Each size gets a tag such as "44-1366" in the picture names.
        for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
            const QString tag = Language + u'-' + QString::number(size.width());
            Main.resize(size);
            QCoreApplication::processEvents();
            SaveShot(Main, QStringLiteral("keys-main-") + tag);
            // The window must be active for Alt plus the File letter to open its menu. The picture
            // is taken only if a popup menu really opened.
            QApplication::setActiveWindow(&Main);
            const QChar file = CaptionMnemonic(Main.Action(QStringLiteral("miFile"))->text());
            QTest::keyClick(&Main, Qt::Key(QChar(file).toUpper().unicode()), Qt::AltModifier);
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                SaveShot(*popup, QStringLiteral("keys-file-menu-") + tag);
                popup->close();
            }
            ShowPreferences(TPrefsCommand::SettingsButton);
            TfrmPreferences& prefs = frmPreferences();
            // The width is capped at 1200 and 40 px under the screen; for 1366×768 that gives
            // 1200×688, for 1600×1000 it gives 1200×920.
            prefs.resize(qMin(1200, size.width() - 40), size.height() - 80);
            for (const TPrefsPage page : {TPrefsPage::ConsultantOrganisation, TPrefsPage::UserBreeds,
                                          TPrefsPage::QuickFeedLists, TPrefsPage::Diagnostics}) {
                prefs.SetActivePage(page);
                QCoreApplication::processEvents();
                SaveShot(prefs, QStringLiteral("keys-prefs-%1-").arg(int(page)) + tag);
            }
            prefs.close();
        }
    }
    // Gives the focused widget, or the active subwindow when nothing has focus, so key clicks go
    // where a user's keys would.
    static QWidget* FocusOf(Tmainform& Main)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : Main.mdiArea->activeSubWindow();
    }
};

TEST_F(MainKeyboardTest, EveryMenuHasOneLetterPerEntryInEachShippedLanguage)
{
    Tmainform& main = Started();
    // The first active horse of any stable, in tree order.
    THorse* horse = nullptr;
    for (TStable* stable : main.TreeStables())
        for (const QString& name : stable->ActiveHorseList())
            if (!horse)
                horse = stable->GetHorse(name);
    ASSERT_TRUE(horse);
    // The horse window is opened and shown so its own menu bars exist to be read.
    HorseWindows()->OpenHorseWindow(horse);
    HorseWindows()->ShowHorseWindow(horse);
    QMdiSubWindow* horseWindow = main.mdiArea->activeSubWindow();
    ASSERT_TRUE(horseWindow);

    // Each language is checked in the main menu and in every menu bar of the horse window, then
    // photographed.
    for (const int country : {44, 47}) {
        SetLanguage(main, country);
        const QString language = QString::number(country);
        ExpectOneLetterEach(main.menuBar()->actions(), language + QStringLiteral(" main menu"));
        // The horse window is made active again before its menu bars are searched.
        main.mdiArea->setActiveSubWindow(horseWindow);
        const QList<QMenuBar*> bars = horseWindow->findChildren<QMenuBar*>();
        ASSERT_FALSE(bars.isEmpty());
        for (QMenuBar* bar : bars)
            ExpectOneLetterEach(bar->actions(), language + QStringLiteral(" horse window"));
        Shots(main, language);
    }
    // File, Feeds and Feed companies open with three letters (Fil and Fôr in Norwegian).
    const auto letter = [&main](const char* Menu) {
        return CaptionMnemonic(main.Action(QString::fromLatin1(Menu))->text());
    };
    // Three pairwise checks show the three menus have three different letters.
    EXPECT_NE(letter("miFile"), letter("miFeeds"));
    EXPECT_NE(letter("miFile"), letter("miFeedCompanies"));
    EXPECT_NE(letter("miFeeds"), letter("miFeedCompanies"));
}

// After the start the tree has the focus, and its first row is both current and selected.
TEST_F(MainKeyboardTest, AfterTheStartTheKeysGoToTheTreeOnItsFirstRow)
{
    Tmainform& main = Started();
    TRecordingNotifier notifier;
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), main.tvAll);
    EXPECT_EQ(main.tvAll->currentIndex(), main.tvAll->model()->index(0, 0));
    EXPECT_TRUE(main.tvAll->selectionModel()->isSelected(main.tvAll->currentIndex()));

    // Down to the first stable and Return, each key to whatever has the focus.
    TStable* stable = main.TreeStables().first();
    ASSERT_TRUE(stable);
    // Up to 20 Down keys, each sent to whatever has the focus, so the focus must stay on the tree
    // for the row to reach the stable.
    for (int step = 0; step < 20 && main.tvAll->currentIndex().data().toString() != stable->Name(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(main.tvAll->currentIndex().data().toString(), stable->Name());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QMdiSubWindow* opened = main.mdiArea->activeSubWindow();
    ASSERT_TRUE(opened);
    // The stable window is either the subwindow itself or a child of it.
    EXPECT_TRUE(qobject_cast<TfrmStableInfo*>(opened) || opened->findChild<TfrmStableInfo*>());
    // Any question asked during these keys counts as a failure.
    for (const auto& question : notifier.Questions)
        ADD_FAILURE() << "asked: " << question.Text.toStdString();
}

TEST_F(MainKeyboardTest, AFeedListAndAHorseOpenFromTheTreeAndCloseWithCtrlF4)
{
    Tmainform& main = Started();
    TRecordingNotifier notifier;
    main.resize(1366, 768);
    QApplication::setActiveWindow(&main);
    TMainTreeServices& tree = main.TreeServices();
    TStable* stable = main.TreeStables().first();
    // The first active horse of the first stable, found in the tree through its stable node.
    const QString horseName = stable->ActiveHorseList().first();
    TTreeNode* horseNode = tree.FindHorseNode(tree.FindStableNode(stable->Name()), horseName);
    TFeedList* list = tree.GetGuarantyFeedList();
    ASSERT_TRUE(horseNode && list);
    TTreeNode* listNode = tree.FindFeedListTreeNode(list->FeedListName);
    ASSERT_TRUE(listNode);

    ASSERT_TRUE(ArrowTo(*main.tvAll, listNode->Text));
    QTest::keyClick(main.tvAll, Qt::Key_Return);
    QMdiSubWindow* listWindow = main.mdiArea->activeSubWindow();
    ASSERT_TRUE(listWindow);
    EXPECT_TRUE(qobject_cast<TfrmFeedListInfo*>(listWindow->widget()) || listWindow->findChild<TfrmFeedListInfo*>());

    ASSERT_TRUE(ArrowTo(*main.tvAll, horseNode->Text));
    QTest::keyClick(main.tvAll, Qt::Key_Return);
    QMdiSubWindow* horseWindow = main.mdiArea->activeSubWindow();
    ASSERT_TRUE(horseWindow);
    // Return on the horse opened a new window rather than reusing the list's.
    ASSERT_NE(horseWindow, listWindow);
    EXPECT_TRUE(qobject_cast<TfrmHorse*>(horseWindow) || qobject_cast<TfrmHorse*>(horseWindow->widget()));

    // Ctrl+Tab goes to the other window, Ctrl+F4 closes it, then the horse.
    const int open = main.mdiArea->subWindowList().size();
    horseWindow->widget()->setFocus();
    // From the horse window Ctrl+Tab lands on the list window.
    QTest::keyClick(FocusOf(main), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(main.mdiArea->activeSubWindow(), listWindow);
    QTest::keyClick(FocusOf(main), Qt::Key_F4, Qt::ControlModifier);
    // Events are processed so the close has finished before the windows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.mdiArea->subWindowList().size(), open - 1);
    QTest::keyClick(FocusOf(main), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.mdiArea->subWindowList().size(), open - 2);
    // Looking at the two windows asked nothing.
    for (const auto& question : notifier.Questions)
        ADD_FAILURE() << "asked: " << question.Text.toStdString();
}

} // namespace
