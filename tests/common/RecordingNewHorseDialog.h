#pragma once
// A fake of the new-horse dialog: records the name the horse came with, lets the test
// fill the horse (Fill), and accepts or cancels (Accept). Registers itself while it lives.

#include "register/seams/INewHorseDialog.h"
#include "register/horse/uHorse.h"

#include <QStringList>

#include <functional>

class TRecordingNewHorseDialog : public INewHorseDialog {
public:
    TRecordingNewHorseDialog() { SetNewHorseDialog(this); }
    ~TRecordingNewHorseDialog() override { SetNewHorseDialog(nullptr); }
    TRecordingNewHorseDialog(const TRecordingNewHorseDialog&) = delete;
    TRecordingNewHorseDialog& operator=(const TRecordingNewHorseDialog&) = delete;

    bool ShowfrmNewHorse(THorse& Horse) override
    {
        ProposedNames << Horse.Name();
        if (Fill)
            Fill(Horse);
        return Accept;
    }

    bool Accept = true;
    std::function<void(THorse&)> Fill;
    QStringList ProposedNames;
};
