#pragma once
// The horse window's diary page: the diary editor with its tool bar and the lines it
// inserts at the top, the three memos, and the reset commands of the horse menu.

#include <QObject>

class QAction;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;
class QWidget;
class TDiaryToolBar;
class TfrmHorse;

class THorseDiaryPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into Page, a page of Window.
    THorseDiaryPage(TfrmHorse& Window, QWidget* Page);

    void Oversett();
    // btnAddDate, btnAddRation or btnAddHorseInfo: its lines and an empty line at the top.
    void btnAddRationClick(QObject* Sender);
    // The ration page's command: the feeding lines at the top, then the user told.
    void btnAddRationToDiaryClick();
    // Prints the diary titled with the horse's name; false when cancelled.
    bool btnPrintDiaryClick();
    void btnClearDiaryClick();
    // One of the reset commands of the horse menu.
    void miResetHorseClick(QAction* Item);

    TDiaryToolBar* StandardToolBar = nullptr;
    QTextEdit* reDiary = nullptr;
    QToolButton* btnAddDate = nullptr;
    QToolButton* btnAddRation = nullptr;
    QToolButton* btnAddHorseInfo = nullptr;
    QToolButton* btnClearDiary = nullptr;
    QPlainTextEdit* meAvtegn = nullptr;
    QPlainTextEdit* meKondisjon = nullptr;
    QPlainTextEdit* meEierOpplysninger = nullptr;

private:
    TfrmHorse& FWindow;
    QWidget* FPage;
};
