#pragma once
// The stable window's archive page: the archived horses, the selected one's description,
// and the commands that bring a horse back or delete it.

#include "horsewindows/stable/StablePage.h"

class QListWidget;
class QPushButton;

class TStableArchivePage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableArchivePage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    // The selected archived horse; null for none.
    THorse* SelectedHorse() const;

protected:
    void Fill(TStable& Stable) override;
    bool Concerns(TStableChanges What) const override { return What.testFlag(TStableChange::Horses); }
    bool ConcernsHorses() const override { return true; }

private:
    void HorseChosen();
    void Reactivate();
    void Delete();

    QLabel* paArchivedHorseHeader = nullptr;
    QListWidget* lbArchivedHorses = nullptr;
    QLabel* lblSelectedArchivedHorseInfo = nullptr;
    QPushButton* btnActivateHorse = nullptr;
    QPushButton* btnDeleteArchivedHorse = nullptr;
};
