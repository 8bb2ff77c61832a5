#pragma once
// The stable window's diary page: the rich-text diary with its tool bar, a dated notes
// line and printing. What the user typed goes into the stable when the window stores it.

#include "horsewindows/stable/StablePage.h"

class QTextEdit;
class QToolButton;
class TDiaryToolBar;

class TStableDiaryPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableDiaryPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    // A diary left untouched keeps its stored form (a legacy text stays as it was).
    bool StoreEdits() override;

protected:
    void Fill(TStable& Stable) override;
    // Only the diary itself concerns the page; what the user is typing is kept.
    bool Concerns(TStableChanges What) const override { return What.testFlag(TStableChange::Diary); }

private:
    TDiaryToolBar* StandardToolBar = nullptr;
    QToolButton* btnAddNotes = nullptr;
    QTextEdit* reStableDiary = nullptr;
};
