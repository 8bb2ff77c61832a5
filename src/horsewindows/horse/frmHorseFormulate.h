#pragma once
// Formulating a ration from the horse window's overview: btnFormulateRation and a double
// click on the missing-feeds panel. The sequence lives in register/horsewindow
// (uHorseFormulateRation); the window asks, refreshes its captions and opens the page.

#include "register/horsepages/uHorseFormulateRation.h"

#include <QObject>

class TfrmHorse;

class THorseFormulateRation : public QObject {
    Q_OBJECT
public:
    explicit THorseFormulateRation(TfrmHorse& Window);

    void btnFormulateRationClick();

    // The three-way question; by default a message box with the three named buttons.
    TRationChoiceAsker AskRationChoice;
    // The new name's question; empty uses the program's installed name dialog.
    TNameConflictAsker AskRationName;

    // The message box of AskRationChoice.
    static TRationChoice AskRationChoiceInBox(QWidget* Parent, const QString& Caption, const QString& Title,
                                              const QStringList& Buttons);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TfrmHorse& FWindow;
};
