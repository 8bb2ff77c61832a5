/*
 * Drives one HTML browser over a stable report file, with print, copy and save buttons wired to
 * Print, Copy and Save. Show stores the report number, writes that report through the stable and
 * loads the file. Copy and Save act on the number stored by the last Show and do nothing while it
 * is still -1. The stable is asked of the host at each call, and each method returns early when
 * there is none.
 */
#include "StableReportView.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/stable/StablePage.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uStable.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>

// The QObject parent is the page widget, so this view is deleted with it.
TStableReportView::TStableReportView(IStablePageHost& Host, QWidget* Parent, QHBoxLayout* Buttons,
                                     const TStableReportViewNames& Names)
    : QObject(Parent), FHost(Host)
{
    // The buttons are children of Parent and are appended to the end of Buttons. The browser is
    // created under Parent and placed by the page.
    FPrint = NewNamed<QPushButton>(Parent, Names.Print);
    FCopy = NewNamed<QPushButton>(Parent, Names.Copy);
    FSave = NewNamed<QPushButton>(Parent, Names.Save);
    for (QPushButton* b : {FPrint, FCopy, FSave})
        Buttons->addWidget(b);
    FView = Named(CreateHtmlView(Parent), Names.View);
    connect(FPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(FCopy, &QPushButton::clicked, this, [this] { Copy(); });
    connect(FSave, &QPushButton::clicked, this, [this] { Save(); });
}

void TStableReportView::Retranslate(const QString& AccessibleName)
{
    FPrint->setText(T("PrintTxt"));
    FCopy->setText(T("CopyTxt"));
    FSave->setText(T("SaveTxt"));
    FView->setAccessibleName(AccessibleName);
}

bool TStableReportView::Show(int No, bool TellMissing)
{
    TStable* stable = FHost.Stable();
    if (!stable)
        return false;
    // The number is stored before writing, so Copy and Save use it even when writing fails or the
    // file is missing.
    FReport = No;
    try {
        // A write error is shown rather than thrown on. A file already on disk from before is
        // still loaded below.
        Store_StallInfoFileAsHTML(*stable, No);
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
    const QString path = PathStableInfoFileName(*stable, No);
    // When the file is missing, this returns false and leaves the browser's content unchanged.
    if (!QFile::exists(path)) {
        if (TellMissing)
            UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral("\r\n") + path);
        return false;
    }
    FView->LoadFile(path);
    return true;
}

bool TStableReportView::Print()
{
    QPrinter& printer = ProgramPrinter();
    // When the user cancels the printer dialog, nothing is printed and the result is false.
    if (!AskPrinter(&printer, FView))
        return false;
    return FView->PrintTo(&printer);
}

void TStableReportView::Copy()
{
    TStable* stable = FHost.Stable();
    if (!stable || FReport < 0)
        return;
    try {
        // When set, the page's text is copied instead of the file's.
        if (CopyText) {
            HtmlFileToClipboard(CopyText());
            return;
        }
        QFile file(PathStableInfoFileName(*stable, FReport));
        // The file is read as UTF-8. If it cannot be opened, nothing is copied and nothing is
        // told.
        if (file.open(QIODevice::ReadOnly))
            HtmlFileToClipboard(QString::fromUtf8(file.readAll()));
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
}

bool TStableReportView::Save()
{
    TStable* stable = FHost.Stable();
    if (!stable || FReport < 0)
        return false;
    bool saved = false;
    try {
        // The message with the path is shown only when the store returns true. An exception leaves
        // saved false.
        saved = Store_StallInfoFileAsHTML(*stable, FReport);
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
    if (saved)
        UserNotifier().ShowMessage(T("FileTxt") + u' ' + T("SavedTxt") + QStringLiteral("\r\n") +
                                   PathStableInfoFileName(*stable, FReport));
    return saved;
}
