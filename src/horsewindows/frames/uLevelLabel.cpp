/*
 * A pointing-hand label that reports left clicks and left double-clicks, then passes each mouse
 * event on to QLabel.
 */
#include "uLevelLabel.h"

#include <QMouseEvent>

TLevelLabel::TLevelLabel(QWidget* Parent) : QLabel(Parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
}

void TLevelLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    // A press released outside the label emits nothing.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(Event);
}

void TLevelLabel::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(Event);
}
