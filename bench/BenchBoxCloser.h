#pragma once
// Answers every modal box at once (the offline notice of the start), as a user would.
// Made after the application.
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

namespace bench {

class TBoxCloser : public QObject {
public:
    TBoxCloser()
    {
        connect(&FTimer, &QTimer::timeout, this, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        FTimer.start(1);
    }

private:
    QTimer FTimer;
};

} // namespace bench
