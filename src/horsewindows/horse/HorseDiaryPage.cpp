/*
 * Builds and runs the horse diary page: a rich-text diary editor under a tool bar with four
 * buttons, three plain-text notes with buddy labels, and a ready image. Load fills the diary from
 * the horse's rich stream, or its plain stream when there is no rich one, and fills each note from
 * its UTF-8 stream, then clears every editor's modified flag. Refresh reloads only while no editor
 * is modified, so typing is never overwritten. StoreEdits writes back only the modified editors
 * under a TOwnCommand and clears their flags again. DiaryTextChanged is emitted after each load
 * and after each diary store.
 */
#include "HorseDiaryPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/XMLRoutinesWidgets.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseDiary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

THorseDiaryPage::THorseDiaryPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpDiary, Page, THorseChange::Diary)
{
    // The diary column (stretch 3) sits left of the notes column (stretch 2).
    auto* diary = new QHBoxLayout(Page);
    auto* left = new QVBoxLayout;
    StandardToolBar = new TDiaryToolBar(Page);
    // Member pointers paired with object names, so one loop creates, styles and hands each button
    // to the tool bar.
    const std::pair<QToolButton**, const char*> buttons[] = {{&btnAddDate, "btnAddDate"},
                                                             {&btnAddRation, "btnAddRation"},
                                                             {&btnAddHorseInfo, "btnAddHorseInfo"},
                                                             {&btnClearDiary, "btnClearDiary"}};
    for (const auto& [button, name] : buttons) {
        *button = NewNamed<QToolButton>(Page, name);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        StandardToolBar->AddButton(*button);
    }
    left->addWidget(StandardToolBar);
    reDiary = NewNamed<QTextEdit>(Page, "reDiary");
    reDiary->setAcceptRichText(true);
    // The tool bar works on reDiary from here on, so it must be set before SelectionChange at the
    // end of the constructor.
    StandardToolBar->SetEditor(reDiary);
    StandardToolBar->SetDefaultAttributes(Qt::blue);
    left->addWidget(reDiary, 1);
    diary->addLayout(left, 3);
    FReady = new TReadyImage(QStringLiteral("imgDiaryReady"), Page);
    // Clicking the ready image reports rtDiaryDone to the window.
    connect(FReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtDiaryDone); });

    auto* right = new QVBoxLayout;
    // Each note's Label starts null and is filled in the loop below; Caption is the translation
    // key Retranslate uses for that label.
    const TNote notes[] = {{hnDescription, NewNamed<QPlainTextEdit>(Page, "meAvtegn"), nullptr, "DescriptionTxt"},
                           {hnCondition, NewNamed<QPlainTextEdit>(Page, "meKondisjon"), nullptr, "ConditionTxt"},
                           {hnOwnerInformation, NewNamed<QPlainTextEdit>(Page, "meEierOpplysninger"), nullptr,
                            "HorseOwnerTxt"}};
    const char* const labels[] = {"lblAvtegn", "lblKondisjon", "lblEierOpplysninger"};
    // labels[i] belongs to notes[i]; each label is made the buddy of its memo, and each memo gets
    // stretch 1 so the three share the column's height.
    for (int i = 0; i < 3; ++i) {
        FNotes[size_t(i)] = notes[i];
        FNotes[size_t(i)].Label = NewBuddyLabel(Page, labels[i], notes[i].Memo);
        right->addWidget(FNotes[size_t(i)].Label);
        right->addWidget(notes[i].Memo, 1);
    }
    right->addWidget(FReady, 0, Qt::AlignRight);
    diary->addLayout(right, 2);

    // The three insert buttons share one handler, which tells by the sender which lines to insert.
    for (QToolButton* b : {btnAddDate, btnAddRation, btnAddHorseInfo})
        connect(b, &QToolButton::clicked, this, [this, b] { btnAddRationClick(b); });
    connect(btnClearDiary, &QToolButton::clicked, this, [this] { btnClearDiaryClick(); });
    connect(StandardToolBar, &TDiaryToolBar::PrintRequested, this, [this] { btnPrintDiaryClick(); });
    // The tool bar shows the editor's attributes from the start.
    StandardToolBar->SelectionChange();
}

void THorseDiaryPage::Retranslate()
{
    StandardToolBar->Oversett();
    btnAddDate->setText(T("DateTxt"));
    btnAddDate->setToolTip(T("NotesTxt"));
    btnAddRation->setText(T("RationTxt"));
    btnAddHorseInfo->setText(T("HorseTxt"));
    btnClearDiary->setText(T("ClearTxt"));
    reDiary->setAccessibleName(T("DiaryTxt"));
    // Each label's text comes from the caption key stored with its note.
    for (const TNote& n : FNotes)
        n.Label->setText(T(n.Caption));
    FReady->SetHint(T("ClickWhenReadyTxt"));
}

QString THorseDiaryPage::DiaryText() const { return reDiary->toPlainText(); }

void THorseDiaryPage::Load()
{
    THorse* h = Horse();
    // With no horse the editors keep what they show and no signal is sent.
    if (!h)
        return;
    const QByteArray& rich = h->DiaryRTF();
    const QByteArray& plain = h->DiaryStream();
    // The rich stream wins; the plain stream is used only when the rich one is empty; with both
    // empty the editor is cleared.
    if (!rich.isEmpty())
        LoadRichEditFromStream(rich, reDiary);
    else if (!plain.isEmpty())
        LoadRichEditFromStream(plain, reDiary);
    else
        reDiary->clear();
    // Without this reset the loaded text would count as an edit: Refresh would stop reloading and
    // StoreEdits would write it back.
    reDiary->document()->setModified(false);
    for (const TNote& n : FNotes) {
        LoadMemoFromUtf8Stream(HorseNoteStream(*h, n.Note), n.Memo);
        n.Memo->document()->setModified(false);
    }
    emit DiaryTextChanged(DiaryText());
}

void THorseDiaryPage::Refresh()
{
    // What the user is typing stays: the editors load only while unchanged.
    if (reDiary->document()->isModified())
        return;
    // A modified note blocks reloading the diary too, because Load always reloads every editor.
    for (const TNote& n : FNotes)
        if (n.Memo->document()->isModified())
            return;
    Load();
}

void THorseDiaryPage::StoreEdits()
{
    THorse* h = Horse();
    if (!h)
        return;
    // Only what the user changed is stored: untouched editors leave the streams (and so
    // the checksum) as they were.
    const TOwnCommand own(*this);
    if (reDiary->document()->isModified()) {
        QByteArray rich;
        SaveRichEditToStream(rich, reDiary);
        // The horse gets both the rich bytes and the plain text of the diary.
        StoreHorseDiary(*h, rich, reDiary->toPlainText());
        // Cleared so a second StoreEdits writes nothing and Refresh may reload again.
        reDiary->document()->setModified(false);
        emit DiaryTextChanged(DiaryText());
    }
    // Notes are stored one by one, only those modified; storing a note sends no signal.
    for (const TNote& n : FNotes)
        if (n.Memo->document()->isModified()) {
            QByteArray text;
            SaveMemoToUtf8Stream(n.Memo, text);
            StoreHorseNote(*h, n.Note, text);
            n.Memo->document()->setModified(false);
        }
}

void THorseDiaryPage::btnAddRationClick(QObject* Sender)
{
    THorse* h = Horse();
    if (!h)
        return;
    QStringList lines;
    // Any other sender leaves the list empty, and InsertLinesAtTop is still called with it.
    if (Sender == btnAddDate)
        lines << T("NotesTxt") + u' ' + LongDateText(ClockToday());
    else if (Sender == btnAddRation)
        h->GetHorseFeedingInfo(lines);
    else if (Sender == btnAddHorseInfo)
        h->GetHorseDescriptions(lines, true);
    StandardToolBar->InsertLinesAtTop(lines);
}

void THorseDiaryPage::btnAddRationToDiaryClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    QStringList lines;
    h->GetHorseFeedingInfo(lines);
    StandardToolBar->InsertLinesAtTop(lines);
    UserNotifier().ShowMessage(T("RationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("AddedTxt")));
}

bool THorseDiaryPage::btnPrintDiaryClick()
{
    THorse* h = Horse();
    // Titled "Diary: name"; with no horse the title ends in ": ". The result is whatever the tool
    // bar's Print returns.
    return StandardToolBar->Print(T("DiaryTxt") + QStringLiteral(": ") + (h ? h->Name() : QString()));
}

void THorseDiaryPage::btnClearDiaryClick()
{
    const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNo, T("WarningTxt"),
                                                    T("AllInformationWillBeDeletedTxt") + QStringLiteral("\r\n") +
                                                        T("ContinueTxt") + u'?');
    // Any answer but Yes leaves the diary as it is.
    if (answer != TDialogAnswer::Yes)
        return;
    reDiary->clear();
    // Marked modified so StoreEdits stores the empty diary and Refresh does not reload the old one
    // over it.
    reDiary->document()->setModified(true);
}
