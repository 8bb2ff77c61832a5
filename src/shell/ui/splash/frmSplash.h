#pragma once
// The splash window: the server's picture, the version and three clickable labels. Start
// places the main window and runs the second start-up phase; Help does the same and opens
// the first-start help page (only while online help is available); Close ends the program.

#include <QLabel>
#include <QWidget>

// A label that runs its handler on a press and on a double-click.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Return, Enter and Space act as a click (the labels are the splash's buttons).
    void keyPressEvent(QKeyEvent* event) override;
};

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    // MainForm (not owned) is hidden at once and placed under the splash when it shows.
    explicit TfrmSplash(QWidget* MainForm, QWidget* parent = nullptr);

    void Oversett();
    // Places the main window from the user preferences and runs the second phase.
    void StartMainForm();
    void lblStartDblClick();
    void lblHjelpDblClick();
    void lblCloseDblClick();

    QLabel* imgSplash = nullptr;
    TClickLabel* lblWelcome = nullptr;
    TClickLabel* lblStart = nullptr;
    TClickLabel* lblHjelp = nullptr;
    TClickLabel* lblClose = nullptr;
    TClickLabel* lblLNVVersion = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Until the start, each press the program takes is logged with where it landed.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QString VersionText() const;
    QWidget* FMainForm;
    bool FStarted = false;
};
