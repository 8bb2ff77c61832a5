#pragma once
// Formulating a ration from the horse window's overview (btnFormulateRation, a double
// click on the missing-feeds panel). The sequence lives in register/horsepages
// (uHorseFormulateRation); this asks, and opens the page the ration goes on with.

#include "register/horsepages/uHorseFormulateRation.h"

#include <QObject>

class IHorseWindow;
class QWidget;

class THorseFormulateRation : public QObject {
    Q_OBJECT
public:
    THorseFormulateRation(IHorseWindow& HorseWindow, QObject* Parent);

    void btnFormulateRationClick();

    // The three-way question; by default a message box with the three named buttons.
    TRationChoiceAsker AskRationChoice;
    // The new name's question; empty uses the program's installed name dialog.
    TNameConflictAsker AskRationName;

    // The message box of AskRationChoice.
    static TRationChoice AskRationChoiceInBox(QWidget* Parent, const QString& Caption, const QString& Title,
                                              const QStringList& Buttons);

private:
    IHorseWindow& Window;
};
