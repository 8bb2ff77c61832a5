// The horse window's mobile page against the stand-in server: the horse's page posted
// and served at its public address, the QR code of that address, the stable's page and
// its address copied, and the failures that show nothing.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"

#include "foundation/core/ShellServices.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "horsewindows/horse/frmHorseMobile.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "output/mobile/uHTMLMobile.h"
#include "register/mirror/uServerMirror.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

QString MobileDecodeQR(const QImage& Image)
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB, int(rgb.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

class HorseMobilePageTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        InstallMobilePageBuilder();
    }
    void TearDown() override
    {
        SetMobilePageBuilder(nullptr);
        THorsePagesTest::TearDown();
    }
    // A fed horse of a new stable, both on the stand-in.
    THorse& ServerFedHorse(const QString& Name, bool Fed = true)
    {
        THorse& horse = PagesAdd(MakeMare(Name), Name + QStringLiteral(" yard"));
        if (Fed)
            GiveFeed(horse, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}});
        else
            horse.FeedList->Clear();
        SetServerOnline(true);
        EXPECT_TRUE(GServerStableCollection().ServerCreateStable(UserAccount().UserID, *horse.OwnerStablePtr).Success);
        EXPECT_TRUE(horse.ServerCreate(horse.OwnerStablePtr->ServerID()).Success);
        return horse;
    }
    static QString MobileServed(const QString& Url)
    {
        TServerCall get;
        get.Url = Url;
        get.Online = TServerOnlineRule::Ignore;
        const TServerOutcome page = ServerCall(get);
        return page.Ok() ? page.BodyText() : QStringLiteral("<%1>").arg(page.Status);
    }
};

TEST_F(HorseMobilePageTest, SingleHorsePageIsPostedServedAndItsQrCodeReadsItsAddress)
{
    THorse& h = ServerFedHorse(QStringLiteral("Mobby"));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseMobilePage& page = *window->MobilePage();
    window->ShowFeedingPage(QStringLiteral("tsMakeMobileRation"));
    EXPECT_EQ(page.btnSingleHorseHTML->text(), PagesText("DailyRationTxt") + QStringLiteral(" Mobby"));
    EXPECT_EQ(page.btnCopyMobileHTMLLink->text(), PagesText("CopyTxt") + u' ' + PagesText("URLTxt"));
    page.btnSingleHorseHTML->click();
    ASSERT_FALSE(h.ExternalServerID().isEmpty());
    const QString address = HorseStaticWebURL(h.ExternalServerID());
    EXPECT_EQ(page.ShownAddress(), address);
    const QStringList posts = PagesServer->SettledLogLines().filter(QStringLiteral("POST /horse_api/horse/static/"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts.first().contains(QStringLiteral("status=201"))) << posts.first().toStdString();
    EXPECT_TRUE(MobileServed(address).contains(QStringLiteral("Mobby")));
    EXPECT_TRUE(page.paMobileReportResults->isVisibleTo(window));
    EXPECT_EQ(page.lblQR_URLMobile->text(), QStringLiteral("URL: ") + address);
    EXPECT_EQ(page.lblMobileContext->text(), QStringLiteral("Mobby"));
    SaveShot(*window, QStringLiteral("horse-mobile-page"));
    auto* browser = static_cast<TRecordingHtmlView*>(page.wbEdgeBrowserHorse);
    EXPECT_EQ(browser->CurrentUrl(), QUrl(address));

    // The QR file: one pixel per module with a quiet zone of four white modules.
    const QImage qr(TPreferences::TempFolder() + QStringLiteral("Mobby_QRCode.bmp"));
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ((qr.width() - 8 - 21) % 4, 0);
    EXPECT_EQ(qr.width(), qr.height());
    for (int i = 0; i < qr.width(); ++i)
        for (int edge = 0; edge < 4; ++edge) {
            EXPECT_EQ(qr.pixel(i, edge), qRgb(255, 255, 255));
            EXPECT_EQ(qr.pixel(edge, i), qRgb(255, 255, 255));
        }
    EXPECT_EQ(qr.pixel(4, 4), qRgb(0, 0, 0)); // the finder pattern's corner
    EXPECT_EQ(MobileDecodeQR(qr.scaled(qr.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)), address);
    EXPECT_EQ(MobileDecodeQR(page.imgQRCodeMobileURL->pixmap().toImage()), address);

    // The QR copied three times as large, 24 bits per pixel.
    page.btnCopyQRCode->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), qr.size() * 3);
    EXPECT_EQ(MobileDecodeQR(copied), address);
}

TEST_F(HorseMobilePageTest, StablePageCopiesTheStablesAddressAndFailuresShowNothing)
{
    THorse& h = ServerFedHorse(QStringLiteral("Stabled"));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseMobilePage& page = *window->MobilePage();
    window->ShowFeedingPage(QStringLiteral("tsMakeMobileRation"));

    // The stable's key cannot be fetched: the main window's message, nothing shown.
    h.OwnerStablePtr->SetExternalServerID(QString());
    ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/stable/:3:status=500")));
    page.btnStableWithHorsesHTML->click();
    ASSERT_TRUE(PagesServer->ClearFaults());
    SetServerOnline(true);
    EXPECT_EQ(PagesServices.Calls.filter(QStringLiteral("ShowInfoToUser:")).size(), 1)
        << PagesServices.Calls.join(u'\n').toStdString();
    EXPECT_TRUE(PagesServices.Calls.filter(QStringLiteral("ShowInfoToUser:")).first().contains(PagesText("StableReportCannotBeMadeTxt")));
    EXPECT_FALSE(page.paMobileReportResults->isVisibleTo(window));
    EXPECT_TRUE(page.ShownAddress().isEmpty());

    page.btnStableWithHorsesHTML->click();
    ASSERT_FALSE(h.OwnerStablePtr->ExternalServerID().isEmpty());
    const QString stableAddress = StableStaticWebURL(h.OwnerStablePtr->ExternalServerID());
    EXPECT_EQ(page.ShownAddress(), stableAddress);
    EXPECT_EQ(MobileDecodeQR(page.imgQRCodeMobileURL->pixmap().toImage()), stableAddress);
    PagesNotifier.Messages.clear();
    page.btnCopyMobileHTMLLink->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), stableAddress);
    EXPECT_EQ(PagesNotifier.Messages.size(), 1);
}

TEST_F(HorseMobilePageTest, HorseWithoutFeedsGetsTheMessageAndNoRequest)
{
    THorse& h = ServerFedHorse(QStringLiteral("Hungry"), false);
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseMobilePage& page = *window->MobilePage();
    const auto requests = [] { return PagesServer->SettledLogLines().filter(QStringLiteral("horse_api")).size(); };
    const auto before = requests();
    page.btnShowMobileRationContentClick(false);
    EXPECT_EQ(requests(), before);
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages.first().startsWith(QStringLiteral("Hungry: ")));
    EXPECT_FALSE(page.paMobileReportResults->isVisibleTo(window));
    page.btnCopyQRCodeClick();
    EXPECT_EQ(PagesNotifier.Messages.last(), QStringLiteral("No image to copy"));
}

TEST_F(HorseMobilePageTest, MakeMobileRationUpdatesTheServersCopyAndAsksForMissingMeals)
{
    THorse& h = ServerFedHorse(QStringLiteral("Meals"));
    h.CreateRationOnServer();
    const int rationID = h.FeedList->ServerID();
    ASSERT_GT(rationID, 0);
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    // The window took the stable's meal times (none); the server, which keeps no prices,
    // is told the ration as it is.
    for (int id : h.FeedList->FeedIDs())
        h.FeedList->SetPrice(id, 0);
    ASSERT_TRUE(h.ServerUpdateRation(rationID));
    window->ShowFeedingPage(QStringLiteral("tsRation"));
    auto* button = PagesChild<QPushButton>(window, "btnMakeMobileRation");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->text().isEmpty());
    const QString ration = QStringLiteral("/%1/ ").arg(rationID);
    const auto requests = [&ration](const char* Method) {
        return PagesServer->SettledLogLines()
            .filter(QString::fromLatin1(Method) + QStringLiteral(" /horse_api/ration/"))
            .filter(ration)
            .size();
    };
    const auto shown = [window] { return window->pcFeeding->currentWidget()->objectName(); };

    // The ration as the server holds it: fetched, not sent again.
    auto gets = requests("GET");
    auto puts = requests("PUT");
    PagesNotifier.Answers = {TDialogAnswer::No};
    button->click();
    EXPECT_EQ(requests("GET"), gets + 1);
    EXPECT_EQ(requests("PUT"), puts);
    EXPECT_EQ(shown(), QStringLiteral("tsMakeMobileRation"));
    EXPECT_TRUE(window->pcFeeding->isTabVisible(window->pcFeeding->currentIndex()));

    // Changed here: the server's copy is updated.
    const int hayID = h.FeedList->FeedIDs().first();
    h.FeedList->GetInfo(hayID)->SetKilo(h.FeedList->GetKilo(hayID) + 1);
    window->ShowFeedingPage(QStringLiteral("tsRation"));
    puts = requests("PUT");
    PagesNotifier.Answers = {TDialogAnswer::No};
    window->MobilePage()->btnMakeMobileRationClick();
    EXPECT_EQ(requests("PUT"), puts + 1);

    // No meal split: Cancel stays, Yes opens the meal sheet, No the mobile page.
    struct TCase {
        TDialogAnswer Answer;
        const char* Page;
    } cases[] = {{TDialogAnswer::Cancel, "tsRation"},
                 {TDialogAnswer::Yes, "tsMealSheet"},
                 {TDialogAnswer::No, "tsMakeMobileRation"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page);
        window->ShowFeedingPage(QStringLiteral("tsRation"));
        PagesNotifier.Questions.clear();
        PagesNotifier.Answers = {c.Answer};
        window->MobilePage()->btnMakeMobileRationClick();
        ASSERT_EQ(PagesNotifier.Questions.size(), 1);
        EXPECT_EQ(PagesNotifier.Questions.first().Kind, TDialogKind::YesNoCancel);
        EXPECT_EQ(shown(), QString::fromLatin1(c.Page));
    }

    // The hay split into meals: the mobile page without a question.
    h.FeedList->GetInfo(hayID)->Meals = QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("4")};
    window->ShowFeedingPage(QStringLiteral("tsRation"));
    PagesNotifier.Questions.clear();
    window->MobilePage()->btnMakeMobileRationClick();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_EQ(shown(), QStringLiteral("tsMakeMobileRation"));
}

TEST_F(HorseMobilePageTest, HelpButtonAsksForTheMobilePagesManual)
{
    THorse& h = ServerFedHorse(QStringLiteral("Helped"));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    SetStartedOnline(true);
    SetOnlineHelpAvailable(true);
    window->ShowFeedingPage(QStringLiteral("tsMakeMobileRation"));
    window->MobilePage()->btnMobileReportsHelp->click();
    // The stand-in's help site has the page: it is asked for and no message is shown.
    EXPECT_FALSE(PagesServer->SettledLogLines().filter(QStringLiteral("/3manual/3rations/3mobile-rations")).isEmpty());
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty()) << PagesNotifier.Messages.join(u'|').toStdString();
}

} // namespace
