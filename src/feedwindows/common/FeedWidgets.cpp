/*
 * Factory functions that create a named child widget through NewNamed and give it one fixed look
 * or behaviour, so every feed window's headers, buttons, trees and fields match. FitInto shrinks a
 * window so its outer frame fits a given room.
 */
#include "feedwindows/common/FeedWidgets.h"

#include "foundation/ui/CutItemTips.h"
#include "foundation/ui/images/uImageLists.h"
#include "nutrition/feedpages/NutrientTable.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>

QLabel* NewHeader(QWidget* Parent, const char* Name, const THeaderColours& Colours, bool Left)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setAlignment(Left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(24);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Example: KGreenHeader gives a background of #2E5E3E with white text. The fixed vertical
    // policy and the 24-pixel minimum keep the band's height.
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; font-size: 10pt; "
                                        "font-weight: bold; padding: 2px 6px; }")
                             .arg(Colours.Background, Colours.Foreground));
    return label;
}

QLabel* NewTitleLabel(QWidget* Parent, const char* Name)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    label->setFont(bold);
    return label;
}

QLabel* NewPictureLabel(QWidget* Parent, const char* Name, int Size)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setFixedSize(Size, Size);
    return label;
}

QLabel* NewWrappedLabel(QWidget* Parent, const char* Name)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setWordWrap(true);
    return label;
}

QToolButton* NewImageButton(QWidget* Parent, const char* Name, int Image)
{
    auto* button = NewNamed<QToolButton>(Parent, Name);
    // A negative Image leaves the button without an icon.
    if (Image >= 0)
        button->setIcon(dmImageLists().Image20(Image));
    button->setAutoRaise(true);
    return button;
}

QToolButton* NewTextButton(QWidget* Parent, const char* Name, int Image)
{
    auto* button = NewNamed<QToolButton>(Parent, Name);
    if (Image >= 0)
        button->setIcon(dmImageLists().Image20(Image));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QToolButton* NewReadyButton(QWidget* Parent, const char* Name)
{
    // The image of "ready" in the shared lists.
    constexpr int ReadyImage = 3;
    QToolButton* button = NewImageButton(Parent, Name, ReadyImage);
    button->setText(QStringLiteral("OK"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QToolButton* NewHelpButton(QWidget* Parent, const char* Name)
{
    QToolButton* button = NewImageButton(Parent, Name, KImageHelp);
    button->setText(QStringLiteral("?"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QPushButton* NewPushButton(QWidget* Parent, const char* Name)
{
    auto* button = NewNamed<QPushButton>(Parent, Name);
    // Without auto-default, focus on the button does not make it the dialog's default, so Return
    // elsewhere does not press it.
    button->setAutoDefault(false);
    return button;
}

QTreeWidget* NewFeedTree(QWidget* Parent, const char* Name)
{
    auto* tree = NewNamed<QTreeWidget>(Parent, Name);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    ShowCutItemsWhole(tree);
    return tree;
}

QListWidget* NewPickList(QWidget* Parent, const char* Name)
{
    auto* list = NewNamed<QListWidget>(Parent, Name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLineEdit* NewNumberEdit(QWidget* Parent, const char* Name, double Minimum, double Maximum, int Decimals)
{
    auto* edit = NewNamed<QLineEdit>(Parent, Name);
    // The edit owns the validator. The program's number locale sets the decimal separator, and
    // standard notation refuses exponent forms.
    auto* validator = new QDoubleValidator(Minimum, Maximum, Decimals, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(ProgramNumberLocale());
    edit->setValidator(validator);
    return edit;
}

QLineEdit* NewFeedNameEdit(QWidget* Parent, const char* Name)
{
    auto* edit = NewNamed<QLineEdit>(Parent, Name);
    // Accepts any text, empty included, holding none of " $ % & * + , . / : ; < > ? or the
    // backslash.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\"$%&*+,./:;<>?\\\\]*")), edit));
    return edit;
}

// Example: a 1000x760 window with a 1010x790 frame has a 10x30 frame; in a room of 1280x720 it is
// bounded to 1270x690 and becomes 1000x690. The window is only ever shrunk, never enlarged.
void FitInto(QWidget& Window, const QSize& Room)
{
    QSize frame = Window.frameGeometry().size() - Window.size();
    // Before it is shown a window knows no frame: room for a title bar and borders.
    if (frame.isEmpty())
        frame = QSize(8, 40);
    Window.resize(Window.size().boundedTo(Room - frame));
}
