#pragma once
// Page tabs as the keyboard and a screen reader meet them: the tabs of every tab bar are
// read as page tabs that say which one is selected, and a tab bar's scroll arrows are no
// Tab stops (the arrow keys move between the tabs).

class QTabWidget;
class QWidget;

// Installs, once, the accessible form of tab bars whose tabs tell which is selected.
void InstallPageTabAccessibility();
// The scroll arrows of every tab bar under Root are passed over by Tab.
void KeepTabScrollArrowsOutOfTabChain(QWidget* Root);
// The next (Step 1) or the previous (Step -1) visible page of Tabs becomes current, round
// the end; its tab takes the focus.
void StepToVisibleTab(QTabWidget& Tabs, int Step);
// Ctrl+PgDn and Ctrl+PgUp step the pages of Tabs wherever Window's focus is (Ctrl+Tab goes
// to the next window).
void AddPageStepKeys(QWidget& Window, QTabWidget& Tabs);
