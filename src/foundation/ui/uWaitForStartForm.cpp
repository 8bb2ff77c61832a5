#include "uWaitForStartForm.h"
#include "foundation/core/LowerTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {
// A small hourglass.
QPixmap WaitPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(QColor(200, 170, 90));
    const QPointF top[] = {{5, 3}, {19, 3}, {12, 12}};
    const QPointF bottom[] = {{12, 12}, {19, 21}, {5, 21}};
    painter.drawPolygon(top, 3);
    painter.drawPolygon(bottom, 3);
    return picture;
}
} // namespace

TWaitForStartForm::TWaitForStartForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WaitForStartForm"));
    setFixedSize(276, 109);
    setAttribute(Qt::WA_QuitOnClose, false);

    lblWait = new QLabel(this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setGeometry(0, 30, width(), 24);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(WaitPicture());
    Image1->setGeometry((width() - 24) / 2, 64, 24, 24);

    setCursor(Qt::WaitCursor);
}

QString TWaitForStartForm::DefaultMessage()
{
    return LowerText("WaitWhileLynvaleLoadsTxt", "Please wait while Lynvale is loading");
}

void TWaitForStartForm::showEvent(QShowEvent* event)
{
    lblWait->setText(Message.isEmpty() ? DefaultMessage() : Message);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}
