#pragma once
// The horse window's diary page: the diary editor with its tool bar and the lines it
// inserts at the top, and the three notes. The page loads what the horse holds while its
// editors are unchanged and stores what they hold through the diary's commands
// (register/horsepages/uHorseDiary) when it is left or the window stores its edits.

#include "horsewindows/horse/HorseWindowPage.h"

#include "register/horsepages/uHorseDiary.h"

#include <QStringList>

#include <array>

class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;
class TDiaryToolBar;
class TReadyImage;

class THorseDiaryPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseDiaryPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    // The editors filled from the horse (their changes dropped).
    void Load();
    // What the editors changed stored into the horse.
    void StoreEdits();
    // The diary's plain text as the editor shows it, and its lines.
    QString DiaryText() const;
    QStringList DiaryLines() const { return DiaryText().split(u'\n'); }

    // ---- handlers
    // btnAddDate, btnAddRation or btnAddHorseInfo: its lines and an empty line at the top.
    void btnAddRationClick(QObject* Sender);
    // The ration page's command: the feeding lines at the top, then the user told.
    void btnAddRationToDiaryClick();
    // Prints the diary titled with the horse's name; false when cancelled.
    bool btnPrintDiaryClick();
    void btnClearDiaryClick();

signals:
    // The diary's text changed (loaded, or edits stored): the overview shows it.
    void DiaryTextChanged(const QString& Text);

protected:
    void Refresh() override;

private:
    TDiaryToolBar* StandardToolBar = nullptr;
    TReadyImage* FReady = nullptr;
    QTextEdit* reDiary = nullptr;
    QToolButton* btnAddDate = nullptr;
    QToolButton* btnAddRation = nullptr;
    QToolButton* btnAddHorseInfo = nullptr;
    QToolButton* btnClearDiary = nullptr;
    // The notes beside the diary: meAvtegn, meKondisjon and meEierOpplysninger.
    struct TNote {
        THorseNote Note;
        QPlainTextEdit* Memo;
        QLabel* Label;
        const char* Caption;
    };
    std::array<TNote, 3> FNotes{};
};
