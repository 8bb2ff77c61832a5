#pragma once
// A level label: reports a click of the left mouse button and a double-click.

#include <QLabel>

class TLevelLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLevelLabel(QWidget* Parent = nullptr);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
};
