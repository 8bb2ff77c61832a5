#include "common/ui/ModalAnswerer.h"

#include "foundation/ui/Mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

TModalAnswerer::TModalAnswerer(const QString& caption) : FCaption(caption)
{
    connect(&FTimer, &QTimer::timeout, this, &TModalAnswerer::Poll);
    FTimer.start(10);
}

void TModalAnswerer::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        if (++FPolls > 1000)
            FTimer.stop();
        return;
    }
    FTimer.stop();
    Seen.Shown = true;
    Seen.WindowTitle = box->windowTitle();
    Seen.Width = box->width();
    Seen.Text = box->text();
    Seen.InformativeText = box->informativeText();
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
    });
    for (QAbstractButton* b : buttons) {
        Seen.Buttons << CaptionWithoutMnemonic(b->text());
        Seen.Letters << CaptionMnemonic(b->text());
    }
    if (FCaption.isEmpty()) {
        Seen.ButtonFound = true;
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            box->done(-1);
        return;
    }
    for (QAbstractButton* b : buttons) {
        if (CaptionWithoutMnemonic(b->text()) == FCaption) {
            Seen.ButtonFound = true;
            b->click();
            return;
        }
    }
    box->done(-1);
}
