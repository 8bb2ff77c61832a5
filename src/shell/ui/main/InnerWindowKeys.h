#pragma once
// The keys of the main window's inner windows: Ctrl+F4 and Ctrl+W close the active inner
// window, Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous one, whatever
// control of the main window has the focus (a web view or a tab widget included). A modal
// dialog keeps its keys.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMdiArea;

class TInnerWindowKeys : public QObject {
public:
    // Watches the application's keys for Area's window while this object lives.
    explicit TInnerWindowKeys(QMdiArea& Area);

    enum class TCommand { None, Close, Next, Previous };
    // The command of a key press.
    static TCommand CommandOf(const QKeyEvent& Event);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QMdiArea> FArea;
};
