#pragma once
// The horse window's mobile ration page (tsMakeMobileRation): the ration made current on
// the server, a page for the horse alone or for its stable posted, shown in a browser
// with its address and a QR code of it, and both copied or sent.

#include "horsewindows/horse/HorseWindowPage.h"

#include <QString>

class IHtmlView;
class QFrame;
class QLabel;
class QPushButton;
class TReadyImage;

class THorseMobilePage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseMobilePage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    void SetEmailEnabled(bool Enabled) override;
    // The ration page's command: the server's copy of the ration brought up to date, then
    // this page (or the meal sheet when the ration has no meal split and the user wants to
    // add one).
    void btnMakeMobileRationClick();
    // Stable false: the horse's own page; true: the stable's page with its horses.
    void btnShowMobileRationContentClick(bool Stable);
    // The address shown (of the stable's page after a stable page) as text.
    void btnCopyMobileHTMLLinkClick();
    // The QR picture enlarged three times, 24 bits per pixel.
    void btnCopyQRCodeClick();
    void btnEmail_RationUrlAndQRCodeClick();
    void btnMobileReportsHelpClick();
    // The address of the page last made; empty before.
    QString ShownAddress() const { return FAddress; }

protected:
    // The header from the horse's ration.
    void Refresh() override;
    // Shown: the last results hidden.
    void OnShown() override;

private:
    QFrame* BuildResults(QWidget* Page);

    QString FAddress;
    QString FQRFile;

    QFrame* paMobileReportResults = nullptr;
    QLabel* paMobileRationHeader = nullptr;
    QLabel* paSelectMobileReportHeader = nullptr;
    QPushButton* btnSingleHorseHTML = nullptr;
    QPushButton* btnStableWithHorsesHTML = nullptr;
    QPushButton* btnMobileReportsHelp = nullptr;
    TReadyImage* imgMobileReportReady = nullptr;
    QLabel* imgQRCodeMobileURL = nullptr;
    IHtmlView* wbEdgeBrowserHorse = nullptr;
    QLabel* lblMobileContext = nullptr;
    QLabel* lblQR_URLMobile = nullptr;
    QPushButton* btnCopyMobileHTMLLink = nullptr;
    QPushButton* btnCopyQRCode = nullptr;
    QPushButton* btnEmail_RationUrlAndQRCode = nullptr;
};
