#pragma once
// A page's "ready" image: a picture the user clicks (or focuses and presses Return or
// Space) when the page is done, so that the next page opens.

#include <QLabel>

class TReadyImage : public QLabel {
    Q_OBJECT
public:
    // An image of that object name, its hint and accessible name Hint.
    TReadyImage(const QString& ObjectName, QWidget* Parent = nullptr);
    void SetHint(const QString& Hint);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
