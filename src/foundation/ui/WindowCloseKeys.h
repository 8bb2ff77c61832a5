#pragma once
// Escape, Ctrl+W and Ctrl+F4 close a window of its own (one that is not an inner window of
// the main window's area), wherever its focus is, a web view's included.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

class TWindowCloseKeys final : public QObject {
public:
    // Owned by Window; from then on the keys close it.
    explicit TWindowCloseKeys(QWidget& Window);

    static bool IsCloseKey(const QKeyEvent& Event);

protected:
    bool eventFilter(QObject*, QEvent* Event) override;

private:
    QPointer<QWidget> FWindow;
};
