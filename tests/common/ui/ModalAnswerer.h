#pragma once
// Answers the next modal message box from the test: it waits for the box, records what
// it shows and presses a button by its caption as read (or Escape). If the button is missing
// the box is closed, so a test never hangs on a dialog.

#include <QChar>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QMessageBox;

struct TSeenDialog {
    bool Shown = false;
    QString WindowTitle;
    int Width = 0;            // the box's width as shown
    QString Text;
    QString InformativeText;
    QStringList Buttons;      // captions from left to right, as read (no letter marks)
    QList<QChar> Letters;     // each button's keyboard letter (null without one)
    bool ButtonFound = false; // the button to press was there
};

class TModalAnswerer : public QObject {
    Q_OBJECT
public:
    // Presses the button captioned Caption on the next modal box; an empty caption
    // presses Escape.
    explicit TModalAnswerer(const QString& caption);
    TSeenDialog Seen;

private:
    void Poll();
    QString FCaption;
    QTimer FTimer;
    int FPolls = 0;
};
