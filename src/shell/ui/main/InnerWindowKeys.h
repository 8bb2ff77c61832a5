#pragma once
// The keys of the main window's inner windows: Ctrl+F4 and Ctrl+W close the active inner
// window, Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous one, whatever
// control of the main window has the focus (a web view or a tab widget included); with the
// focus in the active inner window, Alt and a letter of its own menu bar opens that menu,
// else the main window's menu of that letter (never the menu of an inner window behind).
// A modal dialog keeps its keys.

#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMenuBar;
class QWidget;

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
    // The menu whose letter Event is, with the focus at Focus; Bar receives its menu bar.
    QAction* InnerMenuOf(const QKeyEvent& Event, QWidget* Focus, QMenuBar*& Bar) const;

    QPointer<QMdiArea> FArea;
};
