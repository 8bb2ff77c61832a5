#pragma once
// How the register asks the user to describe a horse that is being created (category,
// sex, breed, name, age, body weight). The register's window library implements it and
// registers it at start-up; tests register a fake. Without one no horse is accepted.

class THorse;

class INewHorseDialog {
public:
    virtual ~INewHorseDialog() = default;

    // Shows the dialog modally for Horse (already named and owned by its stable) and
    // fills the horse from it; true when the user accepted.
    virtual bool ShowfrmNewHorse(THorse& Horse) = 0;
};

// The registered dialog; null when none is installed.
INewHorseDialog* NewHorseDialog();
// Registers Dialog (not owned); nullptr unregisters.
void SetNewHorseDialog(INewHorseDialog* Dialog);
