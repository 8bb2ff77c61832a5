#pragma once
// The borderless wait window: one line such as "Please wait while Lynvale is loading"
// while the main window is built or data is fetched. Callers create it without owner,
// may set Message, show it, process pending events once, do their work and free it.

#include <QWidget>

class QLabel;

class TWaitForStartForm final : public QWidget {
    Q_OBJECT
public:
    explicit TWaitForStartForm(QWidget* parent = nullptr);

    // The line to show; empty gives the default text.
    QString Message;

    QLabel* lblWait;
    QLabel* Image1;

    static QString DefaultMessage();

protected:
    void showEvent(QShowEvent* event) override;
};
