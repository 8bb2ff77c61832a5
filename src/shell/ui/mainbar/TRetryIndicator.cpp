#include "TRetryIndicator.h"

#include "shell/startup/uMainStartServices.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

TRetryIndicator::TRetryIndicator(QWidget* Parent)
    : QFrame(Parent), FLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("paRetryIndicator"));
    FLabel->setObjectName(QStringLiteral("lblRetryIndicator"));
    setFixedSize(180, 40);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLabel);
    FLabel->setAlignment(Qt::AlignCenter);
    hide();
}

void TRetryIndicator::ShowRetry(int Attempt, int Max)
{
    FLabel->setText(RetryIndicatorText(Attempt, Max));
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TRetryIndicator::HideRetry() { hide(); }

QString TRetryIndicator::Text() const { return FLabel->text(); }
