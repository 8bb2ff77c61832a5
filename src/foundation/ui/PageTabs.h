#pragma once
// Page tabs as the keyboard and a screen reader meet them: the tabs of every tab bar are
// read as page tabs that say which one is selected, and a tab bar's scroll arrows are no
// Tab stops (the arrow keys move between the tabs).

class QWidget;

// Installs, once, the accessible form of tab bars whose tabs tell which is selected.
void InstallPageTabAccessibility();
// The scroll arrows of every tab bar under Root are passed over by Tab.
void KeepTabScrollArrowsOutOfTabChain(QWidget* Root);
