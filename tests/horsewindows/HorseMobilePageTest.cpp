// The horse window's mobile page against the stand-in server: the horse's page posted
// and served at its public address, the QR code of that address, the stable's page and
// its address copied, and the failures that show nothing.
#include "HorsePagesTestSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "common/ui/ShotSupport.h"

#include "foundation/core/ShellServices.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "horsewindows/horse/HorseMobilePage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "output/mobile/uHTMLMobile.h"
#include "register/mirror/uServerMirror.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

// Selects ZXing's UTF-8 text interface, so that result.text() in MobileDecodeQR is a UTF-8
// std::string that QString::fromStdString reads correctly.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

// Reads the first QR code found in an image and returns its text, or an empty string when none
// decodes. A failed read then shows up as an empty value in the EXPECT_EQ against the address.
QString MobileDecodeQR(const QImage& Image)
{
    // Qt pads each scanline to a multiple of 4 bytes, so the stride passed below can be larger
    // than width * 3. For example, a 29-pixel-wide image has 87 bytes of pixels but 88 bytes per
    // line.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    // The view only borrows rgb's bytes, so rgb must stay alive until ReadBarcode has returned.
    ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB, int(rgb.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Only QR is searched for, so no other symbol in the image can be returned by mistake.
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// Each test gets the mobile page builder installed after the base setup, and it is removed again
// before the base teardown. No builder stays set for the test that runs next.
class HorseMobilePageTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        InstallMobilePageBuilder();
    }
    void TearDown() override
    {
        // Cleared in the reverse order of SetUp, while the base fixture's windows and server still
        // exist.
        SetMobilePageBuilder(nullptr);
        THorsePagesTest::TearDown();
    }
    // A fed horse of a new stable, both on the stand-in.
    THorse& ServerFedHorse(const QString& Name, bool Fed = true)
    {
        // With Fed false the feed list is emptied, so the horse has no feeds at all rather than a
        // feed at 0 kg.
        THorse& horse = PagesAdd(MakeMare(Name), Name + QStringLiteral(" yard"));
        if (Fed)
            GiveFeed(horse, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}});
        else
            horse.FeedList->Clear();
        // The stable is created on the server before the horse, because the horse's create call
        // needs the stable's ServerID. These are EXPECTs, not ASSERTs: a failed create is
        // reported, but the test still runs.
        SetServerOnline(true);
        EXPECT_TRUE(GServerStableCollection().ServerCreateStable(UserAccount().UserID, *horse.OwnerStablePtr).Success);
        EXPECT_TRUE(horse.ServerCreate(horse.OwnerStablePtr->ServerID()).Success);
        return horse;
    }
    // The stand-in's addresses in the page's links and pictures that it does not serve
    // (one entry "none" when the page takes nothing from it).
    static QStringList MobileMissingResources(const QString& Html)
    {
        // Each non-200 answer adds an entry of the form "<status> <url>". For example, a style
        // sheet answered with 404 gives "404 " followed by its address.
        QStringList missing;
        int checked = 0;
        // Only double-quoted href and src values are captured. The regular expression is built
        // once and reused by every call.
        static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
        for (const QRegularExpressionMatch& m : reference.globalMatch(Html)) {
            // The page escapes & as &amp; in attributes, so the escape is undone before the
            // address is fetched.
            const QString url = m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            if (!url.startsWith(PagesServer->BaseUrl()))
                continue;
            ++checked;
            TServerCall get;
            get.Url = url;
            // The Ignore rule lets the fetch go out whatever the application's online flag is.
            get.Online = TServerOnlineRule::Ignore;
            if (const int status = ServerCall(get).Status; status != 200)
                missing << QStringLiteral("%1 %2").arg(status).arg(url);
        }
        // With nothing checked the result is "none", not empty. A page that takes no resource from
        // the server therefore fails the empty-result expectations.
        return checked > 0 ? missing : QStringList{QStringLiteral("none")};
    }
    // Returns the body of a successful fetch, or the status in angle brackets, such as "<404>".
    // The contains checks then fail with the status visible.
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
    window->ShowPage(hpMobileRation);
    THorseMobilePage& page = *qobject_cast<THorseMobilePage*>(window->Page(hpMobileRation));
    EXPECT_EQ(PagesChild<QPushButton>(window, "btnSingleHorseHTML")->text(), PagesText("DailyRationTxt") + QStringLiteral(" Mobby"));
    EXPECT_EQ(PagesChild<QPushButton>(window, "btnCopyMobileHTMLLink")->text(), PagesText("CopyTxt") + u' ' + PagesText("URLTxt"));
    // Every caption of the page is a text of the language, none a key.
    for (const QPushButton* button : window->Page(hpMobileRation)->Page()->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->text().trimmed().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->text().contains(QStringLiteral("Txt"))) << button->text().toStdString();
    }
    // This pins the English text, so the caption checks above are run against a loaded language,
    // not against keys.
    EXPECT_EQ(PagesText("URLTxt"), QStringLiteral("Web address"));
    PagesChild<QPushButton>(window, "btnSingleHorseHTML")->click();
    // The horse gets its external ID from the post, and the public address is derived from that
    // ID.
    ASSERT_FALSE(h.ExternalServerID().isEmpty());
    const QString address = HorseStaticWebURL(h.ExternalServerID());
    EXPECT_EQ(page.ShownAddress(), address);
    // Exactly one static post is expected, and it must be answered 201 (created).
    const QStringList posts = PagesServer->SettledLogLines().filter(QStringLiteral("POST /horse_api/horse/static/"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts.first().contains(QStringLiteral("status=201"))) << posts.first().toStdString();
    const QString served = MobileServed(address);
    EXPECT_TRUE(served.contains(QStringLiteral("Mobby")));
    // Its style sheet and header icon come from the stand-in too.
    EXPECT_TRUE(served.contains(QStringLiteral("mobile-reports.css")));
    EXPECT_TRUE(served.contains(QStringLiteral("MobileHorse.png")));
    EXPECT_EQ(MobileMissingResources(served).join(u'\n').toStdString(), "");
    EXPECT_TRUE(PagesChild<QWidget>(window, "paMobileReportResults")->isVisibleTo(window));
    EXPECT_EQ(PagesChild<QLabel>(window, "lblQR_URLMobile")->text(), QStringLiteral("URL: ") + address);
    EXPECT_EQ(PagesChild<QLabel>(window, "lblMobileContext")->text(), QStringLiteral("Mobby"));
    SaveShot(*window, QStringLiteral("horse-mobile-page"));
    auto* browser = PagesViews.Named(QStringLiteral("wbEdgeBrowserHorse"));
    EXPECT_EQ(browser->CurrentUrl(), QUrl(address));

    // The QR file: one pixel per module with a quiet zone of four white modules.
    const QImage qr(TPreferences::TempFolder() + QStringLiteral("Mobby_QRCode.bmp"));
    ASSERT_FALSE(qr.isNull());
    // A version-1 QR code is 21 modules wide and each later version adds 4, with 4 quiet modules
    // on each side. Version 1 is 21 + 8 = 29 pixels and version 2 is 33; both leave (w - 29) % 4
    // == 0.
    EXPECT_EQ((qr.width() - 8 - 21) % 4, 0);
    EXPECT_EQ(qr.width(), qr.height());
    for (int i = 0; i < qr.width(); ++i)
        for (int edge = 0; edge < 4; ++edge) {
            EXPECT_EQ(qr.pixel(i, edge), qRgb(255, 255, 255));
            EXPECT_EQ(qr.pixel(edge, i), qRgb(255, 255, 255));
        }
    // (4, 4) is the first module inside the quiet zone, the dark outer corner of the top-left
    // finder pattern.
    EXPECT_EQ(qr.pixel(4, 4), qRgb(0, 0, 0)); // the finder pattern's corner
    // The code is enlarged four times with nearest-pixel scaling, so the modules stay sharp-edged
    // for the decoder.
    EXPECT_EQ(MobileDecodeQR(qr.scaled(qr.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)), address);
    EXPECT_EQ(MobileDecodeQR(PagesChild<QLabel>(window, "imgQRCodeMobileURL")->pixmap().toImage()), address);

    // The QR copied three times as large, 24 bits per pixel.
    PagesChild<QPushButton>(window, "btnCopyQRCode")->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    // Each side is three times the file's side, so a 29-pixel code is copied at 87 pixels.
    EXPECT_EQ(copied.size(), qr.size() * 3);
    EXPECT_EQ(MobileDecodeQR(copied), address);
}

TEST_F(HorseMobilePageTest, PageKeepsItsRowsAtTheTopAndItsReadyImageLeadsBack)
{
    THorse& h = ServerFedHorse(QStringLiteral("Rows"));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpMobileRation);
    // Pending layout requests are handled now, so the geometry measured below is the laid-out one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* single = PagesChild<QPushButton>(window, "btnSingleHorseHTML");
    auto* ready = PagesChild<QLabel>(window, "imgMobileReportReady");
    ASSERT_TRUE(ready);
    // Before a page is made: two one-line headers and the buttons at the top, the
    // ready image at the bottom.
    for (const char* name : {"paMobileRationHeader", "paSelectMobileReportHeader"}) {
        auto* header = PagesChild<QLabel>(window, name);
        SCOPED_TRACE(name);
        EXPECT_FALSE(header->text().isEmpty());
        // A header no taller than its size hint has not been wrapped onto extra lines.
        EXPECT_LE(header->height(), header->sizeHint().height());
    }
    QWidget* page = PagesChild<QWidget>(window, "tsMakeMobileRation");
    // The bottom edge of the button must lie in the top third of the page, and the top of the
    // ready image below its middle.
    EXPECT_LT(single->mapTo(page, QPoint(0, single->height())).y(), page->height() / 3);
    EXPECT_GT(ready->mapTo(page, QPoint(0, 0)).y(), page->height() / 2);
    EXPECT_TRUE(ready->isVisibleTo(window));

    // A page made: the QR code, the address and the commands over the page itself, at
    // both screen sizes.
    single->click();
    ASSERT_FALSE(page->findChild<QWidget*>(QStringLiteral("paMobileReportResults"))->isHidden());
    // The two areas are screen sizes minus the frame's 260 by 120. The shot name adds 260 back, so
    // 1106 is saved as "horse-mobile-page-1366".
    for (const QSize area : {QSize(1366 - 260, 768 - 120), QSize(1600 - 260, 1000 - 120)}) {
        PagesArea.resize(area);
        window->showMaximized();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        SCOPED_TRACE(area.width());
        for (const char* name : {"imgQRCodeMobileURL", "lblQR_URLMobile", "btnCopyMobileHTMLLink", "btnCopyQRCode",
                                 "btnEmail_RationUrlAndQRCode", "wbEdgeBrowserHorse"}) {
            auto* shown = page->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(shown) << name;
            EXPECT_TRUE(shown->isVisibleTo(window)) << name;
            const QRect at(shown->mapTo(page, QPoint(0, 0)), shown->size());
            // Every control must lie wholly inside the page's rectangle, so none is cut off or
            // pushed outside at either size.
            EXPECT_TRUE(page->rect().contains(at)) << name;
        }
        SaveShot(PagesArea, QStringLiteral("horse-mobile-page-%1").arg(area.width() + 260));
    }

    // Ready: the ration page, the mobile tab gone.
    QTest::mouseClick(ready, Qt::LeftButton);
    EXPECT_TRUE(window->IsPageShown(hpRation));
    EXPECT_FALSE(window->IsPageTabVisible(hpMobileRation));
}

TEST_F(HorseMobilePageTest, StablePageCopiesTheStablesAddressAndFailuresShowNothing)
{
    THorse& h = ServerFedHorse(QStringLiteral("Stabled"));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpMobileRation);
    THorseMobilePage& page = *qobject_cast<THorseMobilePage*>(window->Page(hpMobileRation));

    // The stable's key cannot be fetched: the main window's message, nothing shown.
    h.OwnerStablePtr->SetExternalServerID(QString());
    ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/stable/:3:status=500")));
    PagesChild<QPushButton>(window, "btnStableWithHorsesHTML")->click();
    ASSERT_TRUE(PagesServer->ClearFaults());
    SetServerOnline(true);
    // The failure must reach the user exactly once, through the main window's info call and not
    // through the notifier.
    EXPECT_EQ(PagesServices.Calls.filter(QStringLiteral("ShowInfoToUser:")).size(), 1)
        << PagesServices.Calls.join(u'\n').toStdString();
    EXPECT_TRUE(PagesServices.Calls.filter(QStringLiteral("ShowInfoToUser:")).first().contains(PagesText("StableReportCannotBeMadeTxt")));
    EXPECT_FALSE(PagesChild<QWidget>(window, "paMobileReportResults")->isVisibleTo(window));
    EXPECT_TRUE(page.ShownAddress().isEmpty());

    // The second click runs with the faults cleared and the application online, so the stable gets
    // its key.
    PagesChild<QPushButton>(window, "btnStableWithHorsesHTML")->click();
    ASSERT_FALSE(h.OwnerStablePtr->ExternalServerID().isEmpty());
    const QString stableAddress = StableStaticWebURL(h.OwnerStablePtr->ExternalServerID());
    EXPECT_EQ(page.ShownAddress(), stableAddress);
    EXPECT_EQ(MobileDecodeQR(PagesChild<QLabel>(window, "imgQRCodeMobileURL")->pixmap().toImage()), stableAddress);
    const QStringList posts = PagesServer->SettledLogLines().filter(QStringLiteral("POST /horse_api/stable/static/"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts.first().contains(QStringLiteral("status=201"))) << posts.first().toStdString();
    const QString served = MobileServed(stableAddress);
    EXPECT_TRUE(served.contains(QStringLiteral("MobileStable.png")));
    EXPECT_EQ(MobileMissingResources(served).join(u'\n').toStdString(), "");
    PagesNotifier.Messages.clear();
    PagesChild<QPushButton>(window, "btnCopyMobileHTMLLink")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), stableAddress);
    // Copying the address also tells the user once.
    EXPECT_EQ(PagesNotifier.Messages.size(), 1);
}

TEST_F(HorseMobilePageTest, HorseWithoutFeedsGetsTheMessageAndNoRequest)
{
    THorse& h = ServerFedHorse(QStringLiteral("Hungry"), false);
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseMobilePage& page = *qobject_cast<THorseMobilePage*>(window->Page(hpMobileRation));
    // Counts every API line in the server log, so any request at all made by the click below would
    // raise the count.
    const auto requests = [] { return PagesServer->SettledLogLines().filter(QStringLiteral("horse_api")).size(); };
    const auto before = requests();
    // The handler is called directly; a horse without feeds must stop before any request is made.
    page.btnShowMobileRationContentClick(false);
    EXPECT_EQ(requests(), before);
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages.first().startsWith(QStringLiteral("Hungry: ")));
    EXPECT_FALSE(PagesChild<QWidget>(window, "paMobileReportResults")->isVisibleTo(window));
    page.btnCopyQRCodeClick();
    // With no QR image made, copying only tells the user there is nothing to copy.
    EXPECT_EQ(PagesNotifier.Messages.last(), T("NoImageToCopyTxt"));
}

TEST_F(HorseMobilePageTest, MakeMobileRationUpdatesTheServersCopyAndAsksForMissingMeals)
{
    THorse& h = ServerFedHorse(QStringLiteral("Meals"));
    // The ration must exist on the server before its ID is read. An ID of 0 or below means the
    // create did not take.
    h.CreateRationOnServer();
    const int rationID = h.FeedList->ServerID();
    ASSERT_GT(rationID, 0);
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    // No feed is split into meals; the server, which keeps no prices, is told the ration
    // as it is.
    for (int id : h.FeedList->FeedIDs()) {
        // Prices are zeroed and splits cleared before the update, so the server's copy matches the
        // local ration exactly.
        h.FeedList->SetPrice(id, 0);
        h.FeedList->GetInfo(id)->Meals.clear();
    }
    ASSERT_TRUE(h.ServerUpdateRation(rationID));
    window->ShowPage(hpRation);
    auto* mobile = qobject_cast<THorseMobilePage*>(window->Page(hpMobileRation));
    auto* button = PagesChild<QPushButton>(window, "btnMakeMobileRation");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->text().isEmpty());
    // The trailing space keeps one ration's lines apart from another's: for an ID of 7, "/7/ "
    // does not match "/70/ ".
    const QString ration = QStringLiteral("/%1/ ").arg(rationID);
    const auto requests = [&ration](const char* Method) {
        return PagesServer->SettledLogLines()
            .filter(QString::fromLatin1(Method) + QStringLiteral(" /horse_api/ration/"))
            .filter(ration)
            .size();
    };

    // The ration as the server holds it: fetched, not sent again.
    auto gets = requests("GET");
    auto puts = requests("PUT");
    // No is the answer to the missing-meals question, which leads on to the mobile page.
    PagesNotifier.Answers = {TDialogAnswer::No};
    button->click();
    // An unchanged ration is fetched once and is not sent again.
    EXPECT_EQ(requests("GET"), gets + 1);
    EXPECT_EQ(requests("PUT"), puts);
    EXPECT_TRUE(window->IsPageShown(hpMobileRation));
    EXPECT_TRUE(window->IsPageTabVisible(hpMobileRation));

    // Changed here: the server's copy is updated.
    const int hayID = h.FeedList->FeedIDs().first();
    // One more kilo of hay makes the local ration differ from the server's copy, which forces a
    // PUT.
    h.FeedList->GetInfo(hayID)->SetKilo(h.FeedList->GetKilo(hayID) + 1);
    window->ShowPage(hpRation);
    puts = requests("PUT");
    PagesNotifier.Answers = {TDialogAnswer::No};
    mobile->btnMakeMobileRationClick();
    EXPECT_EQ(requests("PUT"), puts + 1);

    // No meal split: Cancel stays, Yes opens the meal sheet, No the mobile page.
    struct TCase {
        TDialogAnswer Answer;
        THorsePage Page;
    } cases[] = {{TDialogAnswer::Cancel, hpRation}, {TDialogAnswer::Yes, hpMealSheet}, {TDialogAnswer::No, hpMobileRation}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Page));
        window->ShowPage(hpRation);
        PagesNotifier.Questions.clear();
        PagesNotifier.Answers = {c.Answer};
        mobile->btnMakeMobileRationClick();
        ASSERT_EQ(PagesNotifier.Questions.size(), 1);
        EXPECT_EQ(PagesNotifier.Questions.first().Kind, TDialogKind::YesNoCancel);
        EXPECT_TRUE(window->IsPageShown(c.Page));
    }

    // The hay split into meals: the mobile page without a question.
    h.FeedList->GetInfo(hayID)->Meals = QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("4")};
    window->ShowPage(hpRation);
    PagesNotifier.Questions.clear();
    mobile->btnMakeMobileRationClick();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_TRUE(window->IsPageShown(hpMobileRation));
}

TEST_F(HorseMobilePageTest, HelpButtonAsksForTheMobilePagesManual)
{
    THorse& h = ServerFedHorse(QStringLiteral("Helped"));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    // Both flags are set, so help is looked up on the web rather than locally.
    SetStartedOnline(true);
    SetOnlineHelpAvailable(true);
    window->ShowPage(hpMobileRation);
    PagesChild<QPushButton>(window, "btnMobileReportsHelp")->click();
    // The stand-in's help site has the page: it is asked for and no message is shown.
    EXPECT_FALSE(PagesServer->SettledLogLines().filter(QStringLiteral("/3manual/3rations/3mobile-rations")).isEmpty());
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty()) << PagesNotifier.Messages.join(u'|').toStdString();
    // The help window goes before the browser engine's profile does.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<TInfo_Child*>(top))
            help->close();
    // Closed windows are deleted now, instead of in a later test's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
