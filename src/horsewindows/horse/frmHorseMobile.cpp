/*
 * Builds the horse window's mobile ration page inside Page and handles its buttons. The show
 * handler posts a page for the horse alone or for its stable, then keeps the page's address in
 * FAddress and the QR code file's path in FQRFile. The copy buttons later read those two fields,
 * so they only have something to copy after a page has been made. Each change of the feeding tab
 * hides the QR picture, and coming back to this page also hides the results panel until a new page
 * is made.
 */
#include "frmHorseMobile.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/QRCodeRoutines.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseOutputs.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/mobile/uHTMLMobile.h"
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
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {


// Style for the two header labels; the label lambda applies it only when Header is true.
const QString KMobileHeaderStyle =
    QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;");

} // namespace

// The window is the QObject parent, so this page object is deleted with the window. The layout
// runs top to bottom: the two headers, the row of choice buttons, then the results frame, which
// takes all extra height.
THorseMobilePage::THorseMobilePage(TfrmHorse& Window, QWidget* Page) : QObject(&Window), FWindow(Window), FPage(Page)
{
    setObjectName(QStringLiteral("MobilePage"));
    auto* layout = new QVBoxLayout(Page);
    auto label = [Page](const char* Name, bool Header) {
        auto* l = new QLabel(Page);
        l->setObjectName(QString::fromLatin1(Name));
        // Plain text, so names that contain markup characters are shown literally.
        l->setTextFormat(Qt::PlainText);
        if (Header)
            l->setStyleSheet(KMobileHeaderStyle);
        return l;
    };
    auto button = [](const char* Name, QWidget* Parent) {
        auto* b = new QPushButton(Parent);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    paMobileRationHeader = label("paMobileRationHeader", true);
    layout->addWidget(paMobileRationHeader);
    paSelectMobileReportHeader = label("paSelectMobileReportHeader", true);
    layout->addWidget(paSelectMobileReportHeader);
    auto* choice = new QHBoxLayout;
    btnSingleHorseHTML = button("btnSingleHorseHTML", Page);
    btnStableWithHorsesHTML = button("btnStableWithHorsesHTML", Page);
    btnMobileReportsHelp = button("btnMobileReportsHelp", Page);
    choice->addWidget(btnSingleHorseHTML);
    choice->addWidget(btnStableWithHorsesHTML);
    choice->addStretch(1);
    choice->addWidget(btnMobileReportsHelp);
    layout->addLayout(choice);

    paMobileReportResults = new QFrame(Page);
    paMobileReportResults->setObjectName(QStringLiteral("paMobileReportResults"));
    auto* results = new QGridLayout(paMobileReportResults);
    imgQRCodeMobileURL = new QLabel(paMobileReportResults);
    imgQRCodeMobileURL->setObjectName(QStringLiteral("imgQRCodeMobileURL"));
    // This fixed size is also the box that the show handler scales the QR image into.
    imgQRCodeMobileURL->setFixedSize(150, 150);
    imgQRCodeMobileURL->setAlignment(Qt::AlignCenter);
    lblMobileContext = new QLabel(paMobileReportResults);
    lblMobileContext->setObjectName(QStringLiteral("lblMobileContext"));
    lblMobileContext->setTextFormat(Qt::PlainText);
    lblQR_URLMobile = new QLabel(paMobileReportResults);
    lblQR_URLMobile->setObjectName(QStringLiteral("lblQR_URLMobile"));
    lblQR_URLMobile->setTextFormat(Qt::PlainText);
    // The address can be selected and copied by hand as well as with the copy button.
    lblQR_URLMobile->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    btnCopyMobileHTMLLink = button("btnCopyMobileHTMLLink", paMobileReportResults);
    btnCopyQRCode = button("btnCopyQRCode", paMobileReportResults);
    btnEmail_RationUrlAndQRCode = button("btnEmail_RationUrlAndQRCode", paMobileReportResults);
    auto* side = new QVBoxLayout;
    side->addWidget(imgQRCodeMobileURL);
    side->addWidget(lblMobileContext);
    side->addWidget(lblQR_URLMobile);
    side->addWidget(btnCopyMobileHTMLLink);
    side->addWidget(btnCopyQRCode);
    side->addWidget(btnEmail_RationUrlAndQRCode);
    side->addStretch(1);
    results->addLayout(side, 0, 0);
    wbEdgeBrowserHorse = CreateHtmlView(paMobileReportResults);
    wbEdgeBrowserHorse->setObjectName(QStringLiteral("wbEdgeBrowserHorse"));
    results->addWidget(wbEdgeBrowserHorse, 0, 1);
    // The browser column takes all extra width; the QR column keeps its natural width.
    results->setColumnStretch(1, 1);
    layout->addWidget(paMobileReportResults, 1);
    // Stays hidden until the show handler has made a page.
    paMobileReportResults->hide();

    connect(btnSingleHorseHTML, &QPushButton::clicked, this, [this] { btnShowMobileRationContentClick(false); });
    connect(btnStableWithHorsesHTML, &QPushButton::clicked, this, [this] { btnShowMobileRationContentClick(true); });
    connect(btnCopyMobileHTMLLink, &QPushButton::clicked, this, [this] { btnCopyMobileHTMLLinkClick(); });
    connect(btnCopyQRCode, &QPushButton::clicked, this, [this] { btnCopyQRCodeClick(); });
    connect(btnMobileReportsHelp, &QPushButton::clicked, this, [this] { btnMobileReportsHelpClick(); });
    // Emailing needs the window's Outputs object; without one the click does nothing. The button's
    // name is passed on as the sender.
    connect(btnEmail_RationUrlAndQRCode, &QPushButton::clicked, this, [this] {
        if (FWindow.Outputs())
            FWindow.Outputs()->actEmailHorseExecute(QStringLiteral("btnEmail_RationUrlAndQRCode"));
    });
    // Any feeding tab change hides the QR picture. Because the copy-QR handler refuses a hidden
    // picture, a page has to be made again before the picture can be copied.
    connect(FWindow.pcFeeding, &QTabWidget::currentChanged, this, [this] {
        HideMobileQRCode();
        if (FWindow.pcFeeding->currentWidget() == FPage) {
            ShowHeader();
            paMobileReportResults->hide();
        }
    });
}

void THorseMobilePage::Oversett()
{
    // With no horse the single-horse button shows only the translated word.
    const QString horseName = FWindow.HO() ? FWindow.HO()->GetName() : QString();
    btnSingleHorseHTML->setText(T("DailyRationTxt") + u' ' + horseName);
    btnStableWithHorsesHTML->setText(T("DailyRationTxt") + u' ' + TranslateNoun(QStringLiteral("StableTxt")) + u' ' +
                                     TLower("AndTxt") + u' ' + TranslateNoun(QStringLiteral("HorsesTxt")));
    btnMobileReportsHelp->setText(T("HelpTxt"));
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
    // Only while no page has been made; after that the labels keep the made page's context and
    // address.
    if (FAddress.isEmpty()) {
        lblMobileContext->setText(FWindow.HO() ? FWindow.HO()->GetName() : T("RationTxt"));
        lblQR_URLMobile->setText(QStringLiteral("URL: -"));
    }
    // ShowHeader leaves the header text unchanged when there is no horse or no ration.
    ShowHeader();
}

void THorseMobilePage::ShowHeader()
{
    THorse* horse = FWindow.HO();
    if (!horse || !horse->FeedList)
        return;
    const TFeedList& ration = *horse->FeedList;
    // Header text: the ration's name (or the translated word when the name is empty), its last
    // update as dd/MM/yyyy, then IdText of its server id.
    paMobileRationHeader->setText((ration.FeedListName.isEmpty() ? T("RationTxt") : ration.FeedListName) + u' ' +
                                  ration.LastUpdated().date().toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                                  IdText(ration.ServerID()));
    paSelectMobileReportHeader->setText(T("SelectTxt") + u' ' + TranslateNoun(QStringLiteral("ReportTxt")));
}

void THorseMobilePage::HideMobileQRCode() { imgQRCodeMobileURL->hide(); }

void THorseMobilePage::btnMakeMobileRationClick()
{
    THorse* horse = FWindow.HO();
    if (!horse || !horse->FeedList)
        return;
    TFeedList& ration = *horse->FeedList;
    // The local ration's checksum, compared below with the server's stored copy.
    const int checksum = ration.CheckSumNow();
    // Only rations that already have a server id (above 0) are compared; a ration that was never
    // stored is not created here.
    if (ration.ServerID() > 0) {
        // A failed or garbled answer changes nothing here.
        const std::unique_ptr<TFeedList> stored = horse->ServerGetRation(ration.ServerID());
        // The server copy is updated only when its checksum differs from the local one.
        if (stored && stored->CheckSumNow() != checksum)
            horse->ServerUpdateRation(ration.ServerID());
    }
    // If the ration has no meal split: No goes on to the mobile page, Yes opens the meal sheet
    // instead, and Cancel does nothing.
    if (!ration.HasAllocatedMeals()) {
        const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNoCancel, T("MealAllocationMissingTxt"),
                                                        T("ChangeMealDataNowTxt") + u'?');
        if (answer == TDialogAnswer::Cancel)
            return;
        if (answer == TDialogAnswer::Yes) {
            FWindow.ShowFeedingPage(QStringLiteral("tsMealSheet"));
            return;
        }
    }
    FWindow.ShowFeedingPage(QStringLiteral("tsMakeMobileRation"));
}

void THorseMobilePage::btnShowMobileRationContentClick(bool Stable)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    // Old results are hidden first, so every early return below leaves no stale picture or browser
    // showing. FAddress still keeps the previous address.
    HideMobileQRCode();
    paMobileReportResults->hide();
    QString address;
    if (!Stable) {
        if (!horse->IsFed()) {
            UserNotifier().ShowMessage(horse->GetName() + QStringLiteral(": ") + T("RationTxt") + u' ' +
                                       TLower("MissingTxt") + KCRLF + T("PleaseCreateANewTxt") + u' ' +
                                       TranslateNoun(QStringLiteral("RationTxt")));
            return;
        }
        // A ration with no server id is created on the server first, so the posted page can refer
        // to it.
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
        // The report type is set before the address check, so it stays muStableReport even when
        // the stable page cannot be made.
        horse->SetMobileReportType(muStableReport);
        IMobilePageBuilder* builder = MobilePageBuilder();
        address = GetStableMobileUrl(*stable);
        // Both a stable address and a page builder are required; if either is missing the user is
        // told and nothing is posted.
        if (address.isEmpty() || !builder) {
            MainWindowMessages().ShowInfoToUser(T("ErrorTxt") + QStringLiteral(": ") + T("StableReportCannotBeMadeTxt") +
                                                KCRLF + T("PleaseTryLaterTxt"));
            return;
        }
        // The result of posting is not checked; the address is shown either way.
        stable->PostStableMobileHtmlReport(builder->BuildStableMobileHtml(*stable));
    }
    // Both fields are replaced only on a path that reached this point. The QR file lives in the
    // temp folder and is named after the horse (through SafeFileNamePart), even for a stable page,
    // so each new page from this horse overwrites it.
    FAddress = address;
    FQRFile = TPreferences::TempFolder() + SafeFileNamePart(horse->GetName()) + QStringLiteral("_QRCode.bmp");
    // A null image means no QR code was made: the picture is cleared and hidden, and the copy-QR
    // handler refuses it.
    const QImage qr = QRCodeToBitmapFile(address, FQRFile);
    // One pixel per module: enlarged without smoothing, so the modules stay sharp.
    imgQRCodeMobileURL->setPixmap(
        qr.isNull() ? QPixmap()
                    : QPixmap::fromImage(qr.scaled(imgQRCodeMobileURL->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    imgQRCodeMobileURL->setVisible(!qr.isNull());
    wbEdgeBrowserHorse->LoadUrl(QUrl(address));
    // OwnerStablePtr was checked non-null in the stable branch, so this dereference only happens
    // after that check.
    lblMobileContext->setText(Stable ? horse->OwnerStablePtr->StableName() + u' ' + TLower("AndTxt") + u' ' +
                                           TranslateNoun(QStringLiteral("HorsesTxt"))
                                     : horse->GetName());
    lblQR_URLMobile->setText(QStringLiteral("URL: ") + address);
    paMobileReportResults->show();
}

void THorseMobilePage::btnCopyMobileHTMLLinkClick()
{
    // Nothing to copy before any page has been made.
    if (FAddress.isEmpty())
        return;
    // The address the QR code shows: the stable's after a stable page.
    QApplication::clipboard()->setText(FAddress);
    // The message shows the clipboard text read back after setting it.
    UserNotifier().ShowMessage(QStringLiteral("Link ") + TLower("CopiedTxt") + KCRLF + QApplication::clipboard()->text());
}

void THorseMobilePage::btnCopyQRCodeClick()
{
    // The QR image is read back from the file, not from the label, so it is copied at its unscaled
    // size.
    const QImage qr = FQRFile.isEmpty() ? QImage() : QImage(FQRFile);
    // Refused when the file is missing or unreadable, or when the picture was hidden by a tab
    // change.
    if (qr.isNull() || imgQRCodeMobileURL->isHidden()) {
        UserNotifier().ShowMessage(QStringLiteral("No image to copy"));
        return;
    }
    // Each side is enlarged three times with nearest-neighbour scaling (for example 41×41 becomes
    // 123×123), then converted to 24 bits per pixel.
    const QImage big = qr.scaled(qr.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_RGB888);
    QApplication::clipboard()->setImage(big);
    UserNotifier().ShowMessage(T("QRCodeTxt") + u' ' + TLower("CopiedTxt") + KCRLF + QApplication::clipboard()->text());
}

void THorseMobilePage::btnMobileReportsHelpClick()
{
    // The help screen is opened on the mobile rations chapter under the manual's path.
    ShowHelpScreen(QString(), TPreferences::CorvelManualPath() + QStringLiteral("/3rations/3mobile-rations"));
}
