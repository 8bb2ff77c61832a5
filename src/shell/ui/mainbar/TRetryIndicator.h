#pragma once
// The retry indicator of the main window's top bar: a yellow panel of 180 × 40 pixels
// with one centred label, shown while a server request is retried. It paints at once
// when shown, without letting clicks in meanwhile.

#include <QFrame>

class QLabel;

class TRetryIndicator : public QFrame {
    Q_OBJECT
public:
    explicit TRetryIndicator(QWidget* Parent = nullptr);

    // The label gets RetryIndicatorText(Attempt, Max); the panel is shown and painted.
    void ShowRetry(int Attempt, int Max);
    // Hides the panel; the label keeps its text.
    void HideRetry();

    QString Text() const;
    QLabel* Label() const { return FLabel; }

private:
    QLabel* FLabel;
};
