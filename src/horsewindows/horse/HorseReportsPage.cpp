/*
 * Builds the report page: a tree of the horse's report files on the left and, beside it, a framed
 * HTML view that stays hidden until a file is opened. Activating a tree item, or ShowReportFile
 * finding a matching path, loads that item's file under a header naming the horse, the item's
 * parent group and the item. Items without a path hide the view instead. Refresh refills the tree
 * and hides the view again, using FRationSheetsOnly, which ShowReports holds true only while its
 * Window.ShowPage call runs. The ready image empties and hides the view and reports rtReportsDone
 * to the window.
 */
#include "HorseReportsPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "register/horse/uHorse.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

THorseReportsPage::THorseReportsPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpReports, Page, THorseChange::Reports | THorseChange::Name)
{
    // The tree on the left, the shown file on the right.
    auto* outer = new QVBoxLayout(Page);
    auto* reports = new QHBoxLayout;
    tvHorseReports = NewNamed<QTreeWidget>(Page, "tvHorseReports");
    tvHorseReports->setHeaderHidden(true);
    tvHorseReports->setMinimumWidth(260);
    reports->addWidget(tvHorseReports, 2);
    paHorseReportWebBrowser = NewNamed<QFrame>(Page, "paHorseReportWebBrowser");
    auto* shown = new QVBoxLayout(paHorseReportWebBrowser);
    shown->setContentsMargins(0, 0, 0, 0);
    paHorseReportWebBrowserHeader = NewHeader(paHorseReportWebBrowser, "paHorseReportWebBrowserHeader");
    shown->addWidget(paHorseReportWebBrowserHeader);
    wbHorseReport = CreateHtmlView(paHorseReportWebBrowser);
    wbHorseReport->setObjectName(QStringLiteral("wbHorseReport"));
    shown->addWidget(wbHorseReport, 1);
    reports->addWidget(paHorseReportWebBrowser, 5);
    paHorseReportWebBrowser->hide();
    outer->addLayout(reports, 1);
    imgHorseReportsReady = new TReadyImage(QStringLiteral("imgHorseReportsReady"), Page);
    outer->addWidget(imgHorseReportsReady, 0, Qt::AlignRight);
    connect(tvHorseReports, &QTreeWidget::itemActivated, this, [this] { tvHorseReportsDblClick(); });
    connect(imgHorseReportsReady, &TReadyImage::clicked, this, [this] {
        // Loading an empty path empties the view before the frame is hidden, so the last report is
        // not kept behind the hidden frame.
        wbHorseReport->LoadFile(QString());
        paHorseReportWebBrowser->hide();
        Window.PageReady(rtReportsDone);
    });
}

void THorseReportsPage::Retranslate()
{
    // The header is only retitled while the view is hidden, because while a file is open it
    // carries that file's horse, group and item text.
    if (paHorseReportWebBrowser->isHidden())
        paHorseReportWebBrowserHeader->setText(Horse() ? Horse()->GetName() : T("ReportsTxt"));
    tvHorseReports->setAccessibleName(T("ReportsTxt"));
    imgHorseReportsReady->SetHint(T("ClickWhenReadyTxt"));
}

void THorseReportsPage::Refresh() { FillHorseReportsTree(FRationSheetsOnly); }

void THorseReportsPage::ShowReports(bool RationSheetsOnly)
{
    // The flag is set only for the duration of ShowPage, so only a refresh made during that call
    // lists ration sheets alone; afterwards it is false again and later refreshes list every
    // report.
    FRationSheetsOnly = RationSheetsOnly;
    Window.ShowPage(hpReports);
    FRationSheetsOnly = false;
}

void THorseReportsPage::ShowReportFile(const QString& Path)
{
    if (Path.isEmpty())
        return;
    // Every report is listed first, so the search below can find a file that is not a ration
    // sheet.
    ShowReports(false);
    // The iterator walks every level of the tree. The first item whose path equals Path is
    // selected and opened through the double-click handler; if none matches, the page is shown
    // with nothing opened.
    for (QTreeWidgetItemIterator it(tvHorseReports); *it; ++it)
        if (ReportPathOfItem(*it) == Path) {
            tvHorseReports->setCurrentItem(*it);
            tvHorseReportsDblClick();
            return;
        }
}

void THorseReportsPage::FillHorseReportsTree(bool RationSheetsOnly)
{
    paHorseReportWebBrowser->hide();
    FillHorseReportTree(tvHorseReports, Horse(), RationSheetsOnly);
}

void THorseReportsPage::tvHorseReportsDblClick()
{
    const QTreeWidgetItem* item = tvHorseReports->currentItem();
    THorse* horse = Horse();
    if (!item || !horse)
        return;
    const QString path = ReportPathOfItem(item);
    // Items with no path, such as group nodes, close the view.
    if (path.isEmpty()) {
        paHorseReportWebBrowser->hide();
        return;
    }
    paHorseReportWebBrowser->show();
    // The header reads, for example, "Name - Group: Item". A top-level item has no parent and
    // gives "Name - : Item".
    paHorseReportWebBrowserHeader->setText(horse->GetName() + QStringLiteral(" - ") +
                                           (item->parent() ? item->parent()->text(0) : QString()) +
                                           QStringLiteral(": ") + item->text(0));
    UserNotifier().ShowMessage(T("SelectedTxt") + u' ' + TranslateNoun(QStringLiteral("FileTxt")) +
                               QStringLiteral("\r\n") + path);
    wbHorseReport->LoadFile(path);
}
