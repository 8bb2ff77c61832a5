#pragma once
// The horse window's mobile ration page: the ration made current on the server, a page
// for the horse alone or for its stable posted, shown in a browser with its address and
// a QR code of it, and both copied.

#include <QObject>
#include <QString>

class IHtmlView;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TfrmHorse;

class THorseMobilePage : public QObject {
    Q_OBJECT
public:
    THorseMobilePage(TfrmHorse& Window, QWidget* Page);

    void Oversett();
    // The ration page's button: the server's copy of the ration brought up to date, then
    // the mobile page (or the meal sheet when the ration has no meal split and the user
    // wants to add one).
    void btnMakeMobileRationClick();
    // Stable false: the horse's own page; true: the stable's page with its horses.
    void btnShowMobileRationContentClick(bool Stable);
    // The address shown (of the stable's page after a stable page) as text.
    void btnCopyMobileHTMLLinkClick();
    // The QR picture enlarged three times, 24 bits per pixel.
    void btnCopyQRCodeClick();
    void btnMobileReportsHelpClick();
    void HideMobileQRCode();
    // The address of the page last made; empty before.
    QString ShownAddress() const { return FAddress; }

    QFrame* paMobileReportResults = nullptr;
    QLabel* paMobileRationHeader = nullptr;
    QLabel* paSelectMobileReportHeader = nullptr;
    QPushButton* btnSingleHorseHTML = nullptr;
    QPushButton* btnStableWithHorsesHTML = nullptr;
    QPushButton* btnMobileReportsHelp = nullptr;
    QLabel* imgQRCodeMobileURL = nullptr;
    IHtmlView* wbEdgeBrowserHorse = nullptr;
    QLabel* lblMobileContext = nullptr;
    QLabel* lblQR_URLMobile = nullptr;
    QPushButton* btnCopyMobileHTMLLink = nullptr;
    QPushButton* btnCopyQRCode = nullptr;
    QPushButton* btnEmail_RationUrlAndQRCode = nullptr;

private:
    // The header of the page from the horse's ration.
    void ShowHeader();

    TfrmHorse& FWindow;
    QWidget* FPage;
    QString FAddress;
    QString FQRFile;
};
