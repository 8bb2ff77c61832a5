#pragma once
// The controls the feed windows build their pages from: header bands, picture and text
// buttons, feed trees, lists and number fields, each named through Named/NewNamed.

#include "foundation/ui/WidgetNames.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;

// The colours of a header band.
struct THeaderColours {
    QString Background;
    QString Foreground;
};
inline const THeaderColours KBlackHeader{QStringLiteral("black"), QStringLiteral("white")};
inline const THeaderColours KGreenHeader{QStringLiteral("#2E5E3E"), QStringLiteral("white")};

// A header band: bold text on a coloured band of one line's height (it never grows with
// the page, whatever of the page is hidden). Centred unless Left.
QLabel* NewHeader(QWidget* Parent, const char* Name, const THeaderColours& Colours = KBlackHeader,
                  bool Left = false);
// A window's title line: bold, two points above the text.
QLabel* NewTitleLabel(QWidget* Parent, const char* Name);
// A picture of Size x Size pixels.
QLabel* NewPictureLabel(QWidget* Parent, const char* Name, int Size);
// A label that wraps its text.
QLabel* NewWrappedLabel(QWidget* Parent, const char* Name);
// A flat tool button with the 20-pixel image Image (none for -1).
QToolButton* NewImageButton(QWidget* Parent, const char* Name, int Image = -1);
// A tool button with its text beside the 20-pixel image Image (none for -1), as wide as
// its column.
QToolButton* NewTextButton(QWidget* Parent, const char* Name, int Image = -1);
// The "OK" button of a page that the user clicks when ready.
QToolButton* NewReadyButton(QWidget* Parent, const char* Name);
// A "?" help button.
QToolButton* NewHelpButton(QWidget* Parent, const char* Name);
// A push button that Return in another control does not press.
QPushButton* NewPushButton(QWidget* Parent, const char* Name);
// A feed tree: one column, no header.
QTreeWidget* NewFeedTree(QWidget* Parent, const char* Name);
// A list of which one item is chosen at a time.
QListWidget* NewPickList(QWidget* Parent, const char* Name);
// A feed name field: refuses the characters a feed name may not hold.
QLineEdit* NewFeedNameEdit(QWidget* Parent, const char* Name);
// A number field taking Minimum to Maximum with Decimals decimals in the program's number
// format.
QLineEdit* NewNumberEdit(QWidget* Parent, const char* Name, double Minimum, double Maximum, int Decimals);

// Window made no larger than Room (a screen's free area, the main window's inner area).
void FitInto(QWidget& Window, const class QSize& Room);
