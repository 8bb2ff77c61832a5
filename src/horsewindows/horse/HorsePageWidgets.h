#pragma once
// The pieces the horse window's pages are built of: section headers, info labels, date
// pickers, step buttons, rows of named buttons, and the tabs of a page control made from
// their pages (the grids' pieces are every grid's: foundation/ui/uGridView). Every widget
// gets its object name here.

#include "foundation/translation/HorseConst.h"
#include "foundation/ui/uGridView.h"
#include "foundation/ui/WidgetNames.h"
#include "register/horsepages/uHorsePageFlow.h"

#include <QList>
#include <QString>

#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QImage;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class THorse;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

// A section header: bold white plain text on the window's brown.
QLabel* NewHeader(QWidget* Parent, const char* Name);
// A plain-text label that wraps, its text at the top left.
QLabel* NewInfoLabel(QWidget* Parent, const char* Name);
// A label for Buddy (its mnemonic moves the focus there).
QLabel* NewBuddyLabel(QWidget* Parent, const char* Name, QWidget* Buddy);
// A date picker with a calendar, in the short date format.
QDateEdit* NewDatePicker(QWidget* Parent, const char* Name);

// Two repeating step buttons; Keep leaves the focus where it is (a grid keeps its cell).
struct TStepButtons {
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
};
TStepButtons NewStepButtons(QWidget* Parent, const char* UpName, const char* DownName, bool Keep,
                            Qt::ArrowType UpArrow = Qt::UpArrow, Qt::ArrowType DownArrow = Qt::DownArrow);
// The two step buttons one above the other in a widget of their own, named Name.
QWidget* NewStepColumn(QWidget* Parent, const char* Name, const TStepButtons& Buttons);

// Buttons of those names under Parent, added in order to Row (when given).
QList<QPushButton*> NewButtons(QWidget* Parent, std::initializer_list<const char*> Names, QBoxLayout* Row = nullptr);
// The same, each kept in its page's member.
struct TNamedButton {
    QPushButton** Button;
    const char* Name;
};
void NewButtons(QWidget* Parent, std::initializer_list<TNamedButton> Buttons, QBoxLayout* Row = nullptr);

// Button shows Text as it is ("&" no mnemonic).
void SetCaption(QAbstractButton* Button, const QString& Text);
// A help button of Topic: "Help", read aloud and hinted with the topic's caption.
void SetHelpCaption(QAbstractButton* Button, THelpTopicId Topic);

// A page of Tabs named Name (its caption set by the page's translation).
QWidget* NewTab(QTabWidget* Tabs, const char* Name);

// Tree's item texts wrap between words in the room their column leaves them at their
// depth, each row as high as its lines; the rows follow a change of the tree's width.
void WrapTreeItemTexts(QTreeView* Tree);
// Tree (filled) made no narrower than its widest word at that word's depth needs, up to
// Most pixels, so that a wrapped name is never cut inside a word.
void FitTreeToItemWords(QTreeWidget* Tree, int Most);

// Tree filled with the horse's report files by kind (none without a stable); each file's
// item holds its path (ReportPathOfItem).
void FillHorseReportTree(QTreeWidget* Tree, const THorse* Horse, bool RationSheetsOnly);
QString ReportPathOfItem(const QTreeWidgetItem* Item);

// The picture of Kind and Name as the horse shows it; a null picture and Error when it
// cannot be read (nothing to show: null, Error empty).
QImage ReadHorsePicture(THorseImageSource Kind, const QString& Name, QString* Error = nullptr);
// The user's own picture Name opened by the desktop: only a plain name inside the picture
// folder, and only a file that reads as a picture (a breed's picture opens nothing).
void OpenUserHorsePicture(THorseImageSource Kind, const QString& Name);
