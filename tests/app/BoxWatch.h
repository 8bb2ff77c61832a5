#pragma once
// A watch over the boxes that open: each modal box is noted (its class, name, title and, for a
// message box, its text) and closed, so that no test waits on one. A box the test drives
// itself is left to it while Driving is set.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class TBoxWatch {
public:
    // Watched every Interval ms from now on.
    void Start(int Interval = 300)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || Driving)
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            Boxes << QStringList{QString::fromLatin1(modal->metaObject()->className()), modal->objectName(), modal->windowTitle(),
                                 box ? box->text() : QString()}
                         .join(u' ')
                         .trimmed();
            modal->close();
        });
        FTimer.start(Interval);
    }

    // The boxes closed.
    QStringList Boxes;
    bool Driving = false;

private:
    QTimer FTimer;
};
