/*
 * A 40 by 40 focusable label showing the style's apply icon at 32 pixels. A left release inside
 * it, or Return, Enter or Space while it has the focus, emits clicked.
 */
#include "uReadyImage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

TReadyImage::TReadyImage(const QString& ObjectName, QWidget* Parent) : QLabel(Parent)
{
    setObjectName(ObjectName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setPixmap(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    setFixedSize(40, 40);
    setAlignment(Qt::AlignCenter);
}

void TReadyImage::SetHint(const QString& Hint)
{
    setToolTip(Hint);
    setAccessibleName(Hint);
}

void TReadyImage::mouseReleaseEvent(QMouseEvent* Event)
{
    // A press dragged off the image before its release emits nothing.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(Event);
}

void TReadyImage::keyPressEvent(QKeyEvent* Event)
{
    // These keys stop here and never reach QLabel.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter || Event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(Event);
}
