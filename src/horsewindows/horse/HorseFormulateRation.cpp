/*
 * Runs the overview's formulate-ration click. It writes the window's controls to the horse, calls
 * FormulateRation with the two askers, and then opens either the feed selection page or the
 * allocation page. Any std::exception from these steps is shown as a message through the user
 * notifier. AskRationChoice defaults to a message box parented to the window's dialog parent.
 */
#include "HorseFormulateRation.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/ui/Mnemonics.h"
#include "horsewindows/horse/IHorseWindow.h"

#include <QMessageBox>
#include <QPushButton>

#include <exception>

THorseFormulateRation::THorseFormulateRation(IHorseWindow& HorseWindow, QObject* Parent) : QObject(Parent), Window(HorseWindow)
{
    // The lambda captures this, so the box is parented to what DialogParent returns at the time of
    // asking, not at construction.
    AskRationChoice = [this](const QString& Caption, const QString& Title, const QStringList& Buttons) {
        return AskRationChoiceInBox(Window.DialogParent(), Caption, Title, Buttons);
    };
}

TRationChoice THorseFormulateRation::AskRationChoiceInBox(QWidget* Parent, const QString& Caption,
                                                          const QString& Title, const QStringList& Buttons)
{
    QMessageBox box(QMessageBox::NoIcon, Caption, Title, QMessageBox::NoButton, Parent);
    // Each button with a letter of its own.
    QStringList captions;
    // There are always three captions: value(i) gives an empty string past the list's end.
    // Ampersands are doubled so a literal & is not read as a mnemonic marker before
    // WithUniqueMnemonics adds its own.
    for (int i = 0; i < 3; ++i)
        captions << Buttons.value(i).replace(u'&', QStringLiteral("&&"));
    captions = WithUniqueMnemonics(captions);
    QAbstractButton* yes = box.addButton(captions.value(0), QMessageBox::YesRole);
    QAbstractButton* no = box.addButton(captions.value(1), QMessageBox::NoRole);
    QAbstractButton* cancel = box.addButton(captions.value(2), QMessageBox::RejectRole);
    // Escape answers Cancel and Enter answers yes; any close that clicked neither yes nor no falls
    // through to Cancel.
    box.setEscapeButton(cancel);
    box.setDefaultButton(static_cast<QPushButton*>(yes));
    box.exec();
    if (box.clickedButton() == yes)
        return TRationChoice::Yes;
    if (box.clickedButton() == no)
        return TRationChoice::No;
    return TRationChoice::Cancel;
}

void THorseFormulateRation::btnFormulateRationClick()
{
    THorse* h = Window.HO();
    if (!h)
        return;
    try {
        // The controls go to the horse first, so the ration is formulated from what the window
        // shows.
        Window.ControlsToHorse();
        const TFormulateRationResult result = FormulateRation(*h, AskRationChoice, AskRationName);
        if (result.Cancelled)
            return;
        // When ToAllocation is false, the user continues on the feed selection page. Otherwise the
        // allocation page opens and the feed selection steps are marked ready.
        if (!result.ToAllocation) {
            Window.ShowPage(hpSelectFeeds);
        } else {
            Window.ShowPage(hpAllocateFeed);
            Window.PageReady(rtFeedSelectionSteps);
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}
