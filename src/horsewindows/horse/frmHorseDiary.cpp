/*
 * Builds the horse window's diary page into a given page widget: a rich-text diary editor under a
 * tool bar of insert and clear buttons on the left (stretch 3), and three labelled plain-text
 * memos on the right (stretch 2). The insert handlers ask the window's current horse,
 * FWindow.HO(), for lines and hand them to the tool bar, which puts them at the top of the editor;
 * printing also goes through the tool bar. The reset handler changes the horse's feed list or
 * values, then uses the window's page switching at the end of the file to show the affected page.
 * The insert, ration and reset handlers do nothing while HO() returns null.
 */
#include "frmHorseDiary.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {


} // namespace

// The page object's QObject parent is the window, so it lives as long as the window; every widget
// built here is parented to Page.
THorseDiaryPage::THorseDiaryPage(TfrmHorse& Window, QWidget* Page) : QObject(&Window), FWindow(Window), FPage(Page)
{
    setObjectName(QStringLiteral("DiaryPage"));
    auto* diary = new QHBoxLayout(Page);
    auto* left = new QVBoxLayout;
    StandardToolBar = new TDiaryToolBar(Page);
    // The buttons show text only and get no text here, so they stay blank until Oversett runs.
    auto toolButton = [Page](const char* Name) {
        auto* b = new QToolButton(Page);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    btnAddDate = toolButton("btnAddDate");
    btnAddRation = toolButton("btnAddRation");
    btnAddHorseInfo = toolButton("btnAddHorseInfo");
    btnClearDiary = toolButton("btnClearDiary");
    // The order of this list is the order the buttons are added to the tool bar.
    for (QToolButton* b : {btnAddDate, btnAddRation, btnAddHorseInfo, btnClearDiary})
        StandardToolBar->AddButton(b);
    left->addWidget(StandardToolBar);
    reDiary = new QTextEdit(Page);
    reDiary->setObjectName(QStringLiteral("reDiary"));
    reDiary->setAcceptRichText(true);
    // The tool bar is bound to reDiary, so its insert and print calls act on this editor.
    StandardToolBar->SetEditor(reDiary);
    StandardToolBar->SetDefaultAttributes(Qt::blue);
    left->addWidget(reDiary, 1);
    diary->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    // Each entry holds the address of a memo member, so the loop below assigns that member while
    // creating the memo and its label.
    struct TMemoPlace {
        QPlainTextEdit** Memo;
        const char* Name;
        const char* Label;
    };
    for (const TMemoPlace& m : {TMemoPlace{&meAvtegn, "meAvtegn", "lblAvtegn"},
                                TMemoPlace{&meKondisjon, "meKondisjon", "lblKondisjon"},
                                TMemoPlace{&meEierOpplysninger, "meEierOpplysninger", "lblEierOpplysninger"}}) {
        auto* label = new QLabel(Page);
        label->setObjectName(QString::fromLatin1(m.Label));
        *m.Memo = new QPlainTextEdit(Page);
        (*m.Memo)->setObjectName(QString::fromLatin1(m.Name));
        // The buddy lets the label's mnemonic move focus to its memo.
        label->setBuddy(*m.Memo);
        right->addWidget(label);
        right->addWidget(*m.Memo, 1);
    }
    diary->addLayout(right, 2);

    // The three insert buttons share one handler; each lambda passes its own button, which the
    // handler compares by pointer.
    for (QToolButton* b : {btnAddDate, btnAddRation, btnAddHorseInfo})
        connect(b, &QToolButton::clicked, this, [this, b] { btnAddRationClick(b); });
    connect(btnClearDiary, &QToolButton::clicked, this, [this] { btnClearDiaryClick(); });
    // The print result is discarded here.
    connect(StandardToolBar, &TDiaryToolBar::PrintRequested, this, [this] { btnPrintDiaryClick(); });
}

// Sets every user-visible text through T; the date button's tooltip uses the same NotesTxt text
// that prefixes the inserted date line.
void THorseDiaryPage::Oversett()
{
    StandardToolBar->Oversett();
    btnAddDate->setText(T("DateTxt"));
    btnAddDate->setToolTip(T("NotesTxt"));
    btnAddRation->setText(T("RationTxt"));
    btnAddHorseInfo->setText(T("HorseTxt"));
    btnClearDiary->setText(T("ClearTxt"));
    reDiary->setAccessibleName(T("DiaryTxt"));
}

// Chooses the lines by comparing Sender with the three insert buttons; any other sender leaves the
// list empty, and the empty list is still handed to the tool bar.
void THorseDiaryPage::btnAddRationClick(QObject* Sender)
{
    THorse* h = FWindow.HO();
    if (!h)
        return;
    QStringList lines;
    if (Sender == btnAddDate)
        lines << T("NotesTxt") + u' ' + QLocale().toString(ClockToday(), GFormatSettings().LongDateFormat);
    else if (Sender == btnAddRation)
        h->GetHorseFeedingInfo(lines);
    else if (Sender == btnAddHorseInfo)
        h->GetHorseDescriptions(lines, true);
    StandardToolBar->InsertLinesAtTop(lines);
}

// Inserts the same lines as the ration button, then confirms with a message made of the ration
// text and AddedTxt with its first letter lowercased.
void THorseDiaryPage::btnAddRationToDiaryClick()
{
    THorse* h = FWindow.HO();
    if (!h)
        return;
    QStringList lines;
    h->GetHorseFeedingInfo(lines);
    StandardToolBar->InsertLinesAtTop(lines);
    UserNotifier().ShowMessage(T("RationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("AddedTxt")));
}

bool THorseDiaryPage::btnPrintDiaryClick()
{
    THorse* h = FWindow.HO();
    // With no horse loaded the title is the diary text followed by ": " and nothing else; the tool
    // bar's result is returned unchanged.
    return StandardToolBar->Print(T("DiaryTxt") + QStringLiteral(": ") + (h ? h->Name() : QString()));
}

void THorseDiaryPage::btnClearDiaryClick()
{
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesNo, T("WarningTxt"), T("AllInformationWillBeDeletedTxt") + QStringLiteral("\r\n") + T("ContinueTxt") + u'?');
    // Any answer other than Yes leaves the diary untouched.
    if (answer != TDialogAnswer::Yes)
        return;
    reDiary->clear();
    // The emptied editor is marked modified explicitly, so the clearing counts as a change to the
    // diary.
    reDiary->document()->setModified(true);
}

void THorseDiaryPage::miResetHorseClick(QAction* Item)
{
    THorse* h = FWindow.HO();
    if (!h || !Item)
        return;
    // The action is identified by its object name; a name other than the four below does nothing.
    const QString name = Item->objectName();
    try {
        if (name == QLatin1String("miResetFeedAmounts")) {
            // ClearKilos is called here, while the next branch calls Clear; each branch then opens
            // its own feeding sub-page.
            h->FeedList->ClearKilos();
            FWindow.ShowFeedingPage(QStringLiteral("tsAllocateFeed"));
        } else if (name == QLatin1String("miResetFeedChoices")) {
            h->FeedList->Clear();
            FWindow.ShowFeedingPage(QStringLiteral("tsSelectFeeds"));
        } else if (name == QLatin1String("miResetHorseToDefault") ||
                   name == QLatin1String("miResetHorseAndFeedsToDefault")) {
            // The flag is true only for miResetHorseAndFeedsToDefault.
            h->ResetHorseObjectvalues(name == QLatin1String("miResetHorseAndFeedsToDefault"));
            FWindow.ShowMainPage(QStringLiteral("tsHorseOverview"));
        }
    } catch (const std::exception& e) {
        // An exception from a reset is shown to the user; the page switch after the failing call
        // is skipped.
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

// ---- the window's page switching -----------------------------------------------------------

void TfrmHorse::ShowMainPage(const QString& PageName)
{
    // findChild also finds nested widgets, so the indexOf check only accepts a direct tab page of
    // pcForm; an unknown name does nothing.
    if (QWidget* page = pcForm->findChild<QWidget*>(PageName); page && pcForm->indexOf(page) >= 0)
        ShowPage(page);
}

void TfrmHorse::ShowFeedingPage(const QString& SubPageName)
{
    // The same check applies here: only a direct tab of pcFeeding is accepted.
    QWidget* sub = pcFeeding->findChild<QWidget*>(SubPageName);
    if (!sub || pcFeeding->indexOf(sub) < 0)
        return;
    ShowPage(tsFeedsAndfeeding);
    // The sub-tab is made visible before it is selected.
    pcFeeding->setTabVisible(pcFeeding->indexOf(sub), true);
    // A switch refreshes the page through the page control's change.
    if (pcFeeding->currentWidget() != sub)
        pcFeeding->setCurrentWidget(sub);
    else
        FFeeding->pcFeedingChange();
}
