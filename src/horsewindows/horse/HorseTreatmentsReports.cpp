// The treatments page's report panel: the report of the horse's treatments or of the one
// treatment in the editor, shown, printed, copied, saved and mailed.
#include "horsewindows/horse/HorseTreatmentsPage.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "output/horsemail/uHorsemailService.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/treatments/uTreatments.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* THorseTreatmentsPage::BuildReportPanel(QWidget* Parent)
{
    paWBTreatments = NewNamed<QFrame>(Parent, "paWBTreatments");
    auto* wb = new QVBoxLayout(paWBTreatments);
    wb->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    NewButtons(paWBTreatments, {{&btnDeleteWbTreatment, "btnDeleteWbTreatment"},
                                {&btnPrint_Treatment, "btnPrint_Treatment"},
                                {&btnClipCopy_Treatment, "btnClipCopy_Treatment"},
                                {&btnStore_Treatment, "btnStore_Treatment"},
                                {&btnEmail_Treatment, "btnEmail_Treatment"}}, bar);
    bar->addStretch(1);
    wb->addLayout(bar);
    wbTreatment = CreateHtmlView(paWBTreatments);
    wbTreatment->setObjectName(QStringLiteral("wbTreatment"));
    wb->addWidget(wbTreatment, 1);
    paWBTreatments->hide();
    FCaptions << std::pair<QWidget*, const char*>{btnDeleteWbTreatment, "CloseTxt"}
              << std::pair<QWidget*, const char*>{btnPrint_Treatment, "PrintTxt"}
              << std::pair<QWidget*, const char*>{btnClipCopy_Treatment, "CopyTxt"}
              << std::pair<QWidget*, const char*>{btnStore_Treatment, "SaveTxt"}
              << std::pair<QWidget*, const char*>{btnEmail_Treatment, "EmailTxt"};
    return paWBTreatments;
}

void THorseTreatmentsPage::btnShowHTMLClick(bool List)
{
    THorse* h = Horse();
    if (!h)
        return;
    QString html;
    if (List) {
        TreatmentListAsHTMLFile(*h);
        html = h->TreatmentList.TreatmentReport(h->Name());
        wbTreatmentShown = 0;
        paTreatment->hide();
    } else {
        if (!TreatmentControlsToTreatment())
            return;
        html = FSelectedTreatment->ReportTreatmentObjectAsHTML();
        wbTreatmentShown = 1;
    }
    paTreatmentControls->show();
    if (!WriteTreatmentPage(html))
        return;
    paWBTreatments->show();
    wbTreatment->LoadFile(TPreferences::TempTreatmentHTMLFile());
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::btnDeleteWbTreatmentClick()
{
    paWBTreatments->hide();
    if (!paTreatment->isVisibleTo(Page()))
        paTreatmentControls->hide();
    UpdateTreatmentButtons();
}

bool THorseTreatmentsPage::SingleTreatmentShown()
{
    if (wbTreatmentShown != 1 || !FSelectedTreatment)
        return false;
    StoreOpenTreatment();
    return FSelectedTreatment != nullptr;
}

bool THorseTreatmentsPage::btnPrint_TreatmentClick()
{
    return wbTreatment->isVisible() && PrintHtmlView(wbTreatment, Window.DialogParent());
}

void THorseTreatmentsPage::btnClipCopy_TreatmentClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The report as it is produced: its names are escaped once already.
    if (SingleTreatmentShown())
        HtmlFileToClipboard(FSelectedTreatment->ReportTreatmentObjectAsHTML());
    else
        HtmlFileToClipboard(h->TreatmentList.TreatmentReport(h->GetName()));
}

void THorseTreatmentsPage::btnStore_TreatmentClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    if (SingleTreatmentShown())
        SaveReportAskingName(*h, FSelectedTreatment->ReportTreatmentObjectAsHTML(), 7);
    else
        SaveReportAskingName(*h, h->TreatmentList.TreatmentReport(h->GetName()), 6);
}

void THorseTreatmentsPage::btnEmail_TreatmentClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    if (SingleTreatmentShown())
        SendHorseMail([h, t = FSelectedTreatment.get()] { THorseEmailer::SendSingleTreatment(*h, *t); });
    else
        SendHorseMail([h] { THorseEmailer::SendTreatmentList(*h); });
}
