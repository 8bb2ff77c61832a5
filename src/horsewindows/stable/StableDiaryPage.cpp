/*
 * Builds the stable window's diary page: a rich-text editor with a diary tool bar that also
 * carries a button for a dated notes line and a print request. Fill loads the stable's stored
 * diary into the editor, and StoreEdits writes it back. The document's modified flag links the
 * two: Fill leaves unsaved typing alone, and StoreEdits writes only a changed document.
 */
#include "StableDiaryPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/XMLRoutinesWidgets.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "register/stable/uStable.h"

#include <QApplication>
#include <QLocale>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TStableDiaryPage::TStableDiaryPage(IStablePageHost& Host) : TStablePage(Host, "tsStableDiary")
{
    auto* layout = new QVBoxLayout(this);
    StandardToolBar = new TDiaryToolBar(this);
    btnAddNotes = NewNamed<QToolButton>(this, "btnAddNotes");
    btnAddNotes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    StandardToolBar->AddButton(btnAddNotes);
    layout->addWidget(StandardToolBar);
    reStableDiary = NewNamed<QTextEdit>(this, "reStableDiary");
    reStableDiary->setAcceptRichText(true);
    QFont font = QApplication::font();
    // Text without its own font shows at 10 points.
    font.setPointSize(10);
    reStableDiary->document()->setDefaultFont(font);
    // The tool bar is given the editor once it exists, so its commands act on it.
    StandardToolBar->SetEditor(reStableDiary);
    layout->addWidget(reStableDiary, 1);
    connect(btnAddNotes, &QToolButton::clicked, this, [this] {
        // Inserts one line at the top of the diary: the notes word followed by today's long date.
        StandardToolBar->InsertLinesAtTop(
            {T("NotesTxt") + u' ' + LongDateText(ClockToday())});
    });
    connect(StandardToolBar, &TDiaryToolBar::PrintRequested, this, [this] {
        // Printing is skipped when the page has no stable; the stable's name is passed to Print.
        if (Stable())
            StandardToolBar->Print(Stable()->Name());
    });
}

QString TStableDiaryPage::Caption() const { return T("DiaryTxt"); }

void TStableDiaryPage::Retranslate()
{
    btnAddNotes->setText(T("DateTxt"));
    btnAddNotes->setToolTip(T("NotesTxt"));
    StandardToolBar->Oversett();
    reStableDiary->setAccessibleName(T("DiaryTxt"));
}

void TStableDiaryPage::Fill(TStable& Stable)
{
    // Returns before loading while the editor holds changes not yet stored, so a refill cannot
    // overwrite them.
    if (reStableDiary->document()->isModified())
        return;
    if (Stable.StableDiaryRTF().isEmpty())
        reStableDiary->clear();
    else
        LoadRichEditFromStream(Stable.StableDiaryRTF(), reStableDiary);
    // The flag is cleared after loading, so only later edits make StoreEdits write.
    reStableDiary->document()->setModified(false);
    StandardToolBar->SelectionChange();
}

bool TStableDiaryPage::StoreEdits()
{
    TStable* stable = Stable();
    if (stable && reStableDiary->document()->isModified()) {
        SaveRichEditToStream(stable->StableDiaryRTF(), reStableDiary);
        reStableDiary->document()->setModified(false);
    }
    // Always true: nothing here refuses a store.
    return true;
}
