#include "HorseMobilePage.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/QRCodeRoutines.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/horsemail/uHorsemailService.h"
#include "output/mobile/uHTMLMobile.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/seams/IMainWindowMessages.h"
#include "register/seams/IMobilePageBuilder.h"
#include "register/stable/uStable.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

THorseMobilePage::THorseMobilePage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpMobileRation, Page, THorseChange::Ration | THorseChange::Name)
{
    auto* layout = new QVBoxLayout(Page);
    paMobileRationHeader = NewHeader(Page, "paMobileRationHeader");
    paSelectMobileReportHeader = NewHeader(Page, "paSelectMobileReportHeader");
    for (QLabel* header : {paMobileRationHeader, paSelectMobileReportHeader}) {
        // One line each, however much room the page has.
        header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->addWidget(header);
    }
    auto* choice = new QHBoxLayout;
    NewButtons(Page, {{&btnSingleHorseHTML, "btnSingleHorseHTML"},
                      {&btnStableWithHorsesHTML, "btnStableWithHorsesHTML"}}, choice);
    choice->addStretch(1);
    btnMobileReportsHelp = NewButtons(Page, {"btnMobileReportsHelp"}, choice).first();
    layout->addLayout(choice);
    layout->addWidget(BuildResults(Page), 1);
    paMobileReportResults->hide();
    // Takes the room while no page has been made, so the rows above stay at the top.
    layout->addStretch();
    imgMobileReportReady = new TReadyImage(QStringLiteral("imgMobileReportReady"), Page);
    layout->addWidget(imgMobileReportReady, 0, Qt::AlignRight);

    connect(btnSingleHorseHTML, &QPushButton::clicked, this, [this] { btnShowMobileRationContentClick(false); });
    connect(btnStableWithHorsesHTML, &QPushButton::clicked, this, [this] { btnShowMobileRationContentClick(true); });
    connect(btnCopyMobileHTMLLink, &QPushButton::clicked, this, [this] { btnCopyMobileHTMLLinkClick(); });
    connect(btnCopyQRCode, &QPushButton::clicked, this, [this] { btnCopyQRCodeClick(); });
    connect(btnMobileReportsHelp, &QPushButton::clicked, this, [this] { btnMobileReportsHelpClick(); });
    connect(btnEmail_RationUrlAndQRCode, &QPushButton::clicked, this, [this] { btnEmail_RationUrlAndQRCodeClick(); });
    connect(imgMobileReportReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtMobileDone); });
}

QFrame* THorseMobilePage::BuildResults(QWidget* Page)
{
    // The QR code with the page's context, address and commands beside it; the page
    // itself below.
    paMobileReportResults = NewNamed<QFrame>(Page, "paMobileReportResults");
    auto* results = new QGridLayout(paMobileReportResults);
    results->setContentsMargins(0, 0, 0, 0);
    imgQRCodeMobileURL = NewNamed<QLabel>(paMobileReportResults, "imgQRCodeMobileURL");
    imgQRCodeMobileURL->setFixedSize(150, 150);
    imgQRCodeMobileURL->setAlignment(Qt::AlignCenter);
    lblMobileContext = NewNamed<QLabel>(paMobileReportResults, "lblMobileContext");
    lblMobileContext->setTextFormat(Qt::PlainText);
    QFont bold = lblMobileContext->font();
    bold.setBold(true);
    lblMobileContext->setFont(bold);
    lblQR_URLMobile = NewNamed<QLabel>(paMobileReportResults, "lblQR_URLMobile");
    lblQR_URLMobile->setTextFormat(Qt::PlainText);
    lblQR_URLMobile->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* side = new QVBoxLayout;
    side->addWidget(lblMobileContext);
    side->addWidget(lblQR_URLMobile);
    auto* commands = new QHBoxLayout;
    NewButtons(paMobileReportResults, {{&btnCopyMobileHTMLLink, "btnCopyMobileHTMLLink"},
                                       {&btnCopyQRCode, "btnCopyQRCode"},
                                       {&btnEmail_RationUrlAndQRCode, "btnEmail_RationUrlAndQRCode"}}, commands);
    commands->addStretch(1);
    side->addLayout(commands);
    side->addStretch(1);
    results->addWidget(imgQRCodeMobileURL, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    results->addLayout(side, 0, 1);
    wbEdgeBrowserHorse = CreateHtmlView(paMobileReportResults);
    wbEdgeBrowserHorse->setObjectName(QStringLiteral("wbEdgeBrowserHorse"));
    results->addWidget(wbEdgeBrowserHorse, 1, 0, 1, 2);
    results->setColumnStretch(1, 1);
    results->setRowStretch(1, 1);
    return paMobileReportResults;
}

void THorseMobilePage::Retranslate()
{
    const QString horseName = Horse() ? Horse()->GetName() : QString();
    SetCaption(btnSingleHorseHTML, T("DailyRationTxt") + u' ' + horseName);
    SetCaption(btnStableWithHorsesHTML, T("DailyRationTxt") + u' ' + TranslateNoun(QStringLiteral("StableTxt")) + u' ' +
                                     TLower("AndTxt") + u' ' + TranslateNoun(QStringLiteral("HorsesTxt")));
    btnMobileReportsHelp->setText(T("HelpTxt"));
    btnMobileReportsHelp->setToolTip(T("HelpTxt") + QStringLiteral(": ") + T("MobileTxt") + u' ' +
                                     TranslateNoun(QStringLiteral("ReportsTxt")));
    btnMobileReportsHelp->setAccessibleName(btnMobileReportsHelp->toolTip());
    imgMobileReportReady->SetHint(T("ClickWhenReadyTxt"));
    btnCopyMobileHTMLLink->setText(T("CopyTxt") + u' ' + T("URLTxt"));
    btnCopyQRCode->setText(T("CopyTxt") + u' ' + T("QRCodeTxt"));
    btnEmail_RationUrlAndQRCode->setText(T("EmailTxt") + u' ' + T("QRCodeTxt"));
    btnEmail_RationUrlAndQRCode->setToolTip(T("EmailTxt") + u' ' + T("QRCodeTxt") + T("ToTxt") + u' ' +
                                            TranslateNoun(QStringLiteral("CustomerTxt")) + u' ' + TLower("OrTxt") +
                                            u' ' + TranslateNoun(QStringLiteral("HorseOwnerTxt")));
    imgQRCodeMobileURL->setAccessibleName(T("QRCodeTxt"));
    // Until a page is made: the picture's name in its place, the horse as the context.
    if (imgQRCodeMobileURL->pixmap().isNull())
        imgQRCodeMobileURL->setText(T("QRCodeTxt"));
    if (FAddress.isEmpty()) {
        lblMobileContext->setText(Horse() ? horseName : T("RationTxt"));
        lblQR_URLMobile->setText(QStringLiteral("URL: -"));
    }
    paSelectMobileReportHeader->setText(T("SelectTxt") + u' ' + TranslateNoun(QStringLiteral("ReportTxt")));
    if (Horse())
        Refresh();
}

void THorseMobilePage::SetEmailEnabled(bool Enabled) { btnEmail_RationUrlAndQRCode->setEnabled(Enabled); }

void THorseMobilePage::Refresh()
{
    const TFeedList& ration = *Horse()->FeedList;
    paMobileRationHeader->setText((ration.FeedListName.isEmpty() ? T("RationTxt") : ration.FeedListName) + u' ' +
                                  ShownDateText(ration.LastUpdated().date()) + u' ' +
                                  IdText(ration.ServerID()));
    SetCaption(btnSingleHorseHTML, T("DailyRationTxt") + u' ' + Horse()->GetName());
}

void THorseMobilePage::OnShown()
{
    imgQRCodeMobileURL->hide();
    paMobileReportResults->hide();
}

void THorseMobilePage::btnMakeMobileRationClick()
{
    THorse* horse = Horse();
    if (!horse || !horse->FeedList)
        return;
    TFeedList& ration = *horse->FeedList;
    const int checksum = ration.CheckSumNow();
    if (ration.ServerID() > 0) {
        // A failed or garbled answer changes nothing here.
        const std::unique_ptr<TFeedList> stored = horse->ServerGetRation(ration.ServerID());
        if (stored && stored->CheckSumNow() != checksum)
            horse->ServerUpdateRation(ration.ServerID());
    }
    if (!ration.HasAllocatedMeals()) {
        const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNoCancel, T("MealAllocationMissingTxt"),
                                                        T("ChangeMealDataNowTxt") + u'?');
        if (answer == TDialogAnswer::Cancel)
            return;
        if (answer == TDialogAnswer::Yes) {
            Window.ShowPage(hpMealSheet);
            return;
        }
    }
    Window.ShowPage(hpMobileRation);
}

void THorseMobilePage::btnShowMobileRationContentClick(bool Stable)
{
    THorse* horse = Horse();
    if (!horse)
        return;
    imgQRCodeMobileURL->hide();
    paMobileReportResults->hide();
    QString address;
    if (!Stable) {
        if (!horse->IsFed()) {
            UserNotifier().ShowMessage(horse->GetName() + QStringLiteral(": ") + T("RationTxt") + u' ' +
                                       TLower("MissingTxt") + KCRLF + T("PleaseCreateANewTxt") + u' ' +
                                       TranslateNoun(QStringLiteral("RationTxt")));
            return;
        }
        if (horse->FeedList && horse->FeedList->ServerID() <= 0)
            horse->CreateRationOnServer();
        horse->SetMobileReportType(muSingleHorseReport);
        if (!horse->PostMobileSingleHorseHtml())
            return; // the horse has said why
        address = HorseStaticWebURL(horse->ExternalServerID());
    } else {
        TStable* stable = horse->OwnerStablePtr;
        if (!stable)
            return;
        horse->SetMobileReportType(muStableReport);
        IMobilePageBuilder* builder = MobilePageBuilder();
        address = GetStableMobileUrl(*stable);
        if (address.isEmpty() || !builder) {
            MainWindowMessages().ShowInfoToUser(T("ErrorTxt") + QStringLiteral(": ") + T("StableReportCannotBeMadeTxt") +
                                                KCRLF + T("PleaseTryLaterTxt"));
            return;
        }
        stable->PostStableMobileHtmlReport(builder->BuildStableMobileHtml(*stable));
    }
    FAddress = address;
    FQRFile = TPreferences::TempFolder() + SafeFileNamePart(horse->GetName()) + QStringLiteral("_QRCode.bmp");
    const QImage qr = QRCodeToBitmapFile(address, FQRFile);
    // One pixel per module: enlarged without smoothing, so the modules stay sharp.
    imgQRCodeMobileURL->setPixmap(
        qr.isNull() ? QPixmap()
                    : QPixmap::fromImage(qr.scaled(imgQRCodeMobileURL->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    imgQRCodeMobileURL->setVisible(!qr.isNull());
    TWebViewHelper::NavigateToUrl(wbEdgeBrowserHorse, address);
    lblMobileContext->setText(Stable ? horse->OwnerStablePtr->StableName() + u' ' + TLower("AndTxt") + u' ' +
                                           TranslateNoun(QStringLiteral("HorsesTxt"))
                                     : horse->GetName());
    lblQR_URLMobile->setText(QStringLiteral("URL: ") + address);
    paMobileReportResults->show();
}

void THorseMobilePage::btnCopyMobileHTMLLinkClick()
{
    if (FAddress.isEmpty())
        return;
    // The address the QR code shows: the stable's after a stable page.
    QApplication::clipboard()->setText(FAddress);
    UserNotifier().ShowMessage(T("LinkTxt") + u' ' + TLower("CopiedTxt") + KCRLF + QApplication::clipboard()->text());
}

void THorseMobilePage::btnCopyQRCodeClick()
{
    const QImage qr = FQRFile.isEmpty() ? QImage() : QImage(FQRFile);
    if (qr.isNull() || imgQRCodeMobileURL->isHidden()) {
        UserNotifier().ShowMessage(T("NoImageToCopyTxt"));
        return;
    }
    const QImage big = qr.scaled(qr.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_RGB888);
    QApplication::clipboard()->setImage(big);
    UserNotifier().ShowMessage(T("QRCodeTxt") + u' ' + TLower("CopiedTxt") + KCRLF + QApplication::clipboard()->text());
}

void THorseMobilePage::btnEmail_RationUrlAndQRCodeClick()
{
    if (THorse* h = Horse())
        SendHorseMail([h] { THorseEmailer::SendRationUrlAndQRCode(*h); });
}

void THorseMobilePage::btnMobileReportsHelpClick()
{
    ShowHelpScreen(QString(), TPreferences::CorvelManualPath() + QStringLiteral("/3rations/3mobile-rations"));
}
