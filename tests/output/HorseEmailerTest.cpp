// The horse e-mailer: the three frames, the report mails to the owner with a blind copy
// to the user, the mobile page's address with its QR code, the cases that send nothing,
// and the dummy picture.
#include "output/mail/EMailUI.h"
#include "common/HorseReportTestSupport.h"
#include "common/MailDraftReader.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/report/QRCodeRoutines.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/SafeFiles.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "register/stable/uHorseReportFiles.h"
#include "output/horsemail/uHorsemailService.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/text/TextFileCodec.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace {

// The text of the QR code in Picture.
QString DecodeQR(const QImage& Picture)
{
    const QImage rgb = Picture.convertToFormat(QImage::Format_RGB888);
    ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB,
                          int(rgb.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// The first inline PNG of Html.
QImage InlinePicture(const QString& Html)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("src=\"data:image/png;base64,([^\"]*)\"")).match(Html);
    return m.hasMatch() ? QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG") : QImage();
}

class HorseEmailerTest : public HorseReportTest {
protected:
    void SetUp() override
    {
        HorseReportTest::SetUp();
        FDesktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird"), true);
        SetEmailChannel(2);
        UserAccount().Email = QStringLiteral("me@example.org");
        FStable = std::make_unique<TStable>(QStringLiteral("Yard"));
        auto horse = MakeMare(QStringLiteral("A & <B>"));
        horse->SetOwnerEmail(QStringLiteral("owner@example.org"));
        FHorse = horse.get();
        FStable->AddHorse(std::move(horse));
    }

    // The one draft handed to the desktop.
    TMailDraft SentDraft()
    {
        EXPECT_EQ(FDesktop.Opened.size(), 1);
        return FDesktop.Opened.isEmpty() ? TMailDraft() : ReadMailDraft(FDesktop.Opened.last().toLocalFile());
    }

    TRecordingDesktop FDesktop;
    TRecordingNotifier FNotifier;
    std::unique_ptr<TStable> FStable;
    THorse* FHorse = nullptr;
};

TEST_F(HorseEmailerTest, FramesAreFixedAndEscapeNamesAndAddresses)
{
    const QString start = QStringLiteral("<div style=\"font-family:Segoe UI; font-size:11pt; line-height:1.3;\">");
    const QString box = QStringLiteral("<div style=\"border:1px solid #ccc; padding:8px; min-height:80px;\">Comments"
                                       "</div><hr style=\"margin:12px 0;\">");
    const QString footer = QStringLiteral("<br><br><div style=\"background-color:#ccffcc; padding:8px; "
                                          "border-radius:4px; font-size:90%;\">This report was made with Lynvale, "
                                          "the feeding program for horses.</div>");
    const QString img = QStringLiteral("<img src=\"data:image/png;base64,QUJD\" style=\"max-width:100%; "
                                       "border:1px solid #ccc;\">");
    struct TCase {
        QString Body;
        QString Expected;
    } cases[] = {
        {THorseEmailer::BuildStandardMailBodyHTML(QStringLiteral("A & <B>"), QStringLiteral("Ration"),
                                                  QStringLiteral("<p>x</p>")),
         start + "<p><b>Ration</b>: <b>A &amp; &lt;B&gt;</b>.</p>" + box + "<p><b>Ration:</b></p><p>x</p></div>"
             + footer},
        {THorseEmailer::BuildStandardMailBodyImage(QStringLiteral("A & <B>"), QStringLiteral("Graph"),
                                                   QStringLiteral("QUJD")),
         start + "<p><b>Graph</b>: <b>A &amp; &lt;B&gt;</b>.</p>" + box + "<p><b>Graph:</b></p>" + img + "</div>"
             + footer},
        {THorseEmailer::BuildStandardMailBodyQR(QStringLiteral("Horse \"A & <B>\""),
                                                QStringLiteral("https://x.test/p?a=1&b=\"2\""), QStringLiteral("QUJD")),
         start + "<p><b>Horse &quot;A &amp; &lt;B&gt;&quot;</b>.</p>" + box
             + "<p><b>Link:</b> <a href=\"https://x.test/p?a=1&amp;b=&quot;2&quot;\">"
               "https://x.test/p?a=1&amp;b=&quot;2&quot;</a></p><p><b>QR code:</b></p>"
             + img
             + "<p style=\"color:#555; font-size:10pt; margin-top:6px;\">Scan the QR code with the camera of your "
               "mobile phone to open the page.</p></div>"
             + footer},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Body, c.Expected);
}

TEST_F(HorseEmailerTest, AReportGoesToTheOwnerWithABlindCopyToTheUser)
{
    THorseEmailer::SendRequirements(*FHorse);
    const TMailDraft draft = SentDraft();
    ASSERT_TRUE(draft.Read);
    EXPECT_EQ(draft.Headers.value("To"), QStringLiteral("owner@example.org"));
    EXPECT_EQ(draft.Headers.value("Bcc"), QStringLiteral("me@example.org"));
    EXPECT_FALSE(draft.Headers.contains("Cc"));
    EXPECT_EQ(draft.Headers.value("Subject"), QStringLiteral("A & <B>: Requirements"));
    EXPECT_TRUE(draft.AttachmentNames.isEmpty());
    EXPECT_TRUE(draft.Html.contains(QStringLiteral("<b>A &amp; &lt;B&gt;</b>")));
    EXPECT_FALSE(draft.Html.contains(QStringLiteral("<B>")));
    // The page written now is the mail's content.
    const QString page = ReadTextFileAutoDetect(PathHorseInfoFileName(*FHorse, 3));
    EXPECT_TRUE(draft.Html.contains(page));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());

    // The treatment list replaces its report file with the page the mail carries.
    FDesktop.Opened.clear();
    THorseEmailer::SendTreatmentList(*FHorse);
    const TMailDraft list = SentDraft();
    const QString listPage = ReadTextFileAutoDetect(PathHorseInfoFileName(*FHorse, 6));
    EXPECT_FALSE(listPage.isEmpty());
    EXPECT_TRUE(list.Html.contains(listPage));
    EXPECT_EQ(list.Headers.value("Subject"), QStringLiteral("A & <B>: Treatments"));
}

TEST_F(HorseEmailerTest, TheMobilePageAddressTravelsWithItsQRCode)
{
    FHorse->SetExternalServerID(QStringLiteral("ext42"));
    FHorse->MobileReportType = mbSingleHorseOwner;
    THorseEmailer::SendRationUrlAndQRCode(*FHorse);
    const TMailDraft draft = SentDraft();
    const QString url = HorseStaticWebURL(QStringLiteral("ext42"));
    const QString title = QStringLiteral("Horse \"A & <B>\": QR code for showing the daily rations on a mobile phone");
    EXPECT_EQ(draft.Headers.value("Subject"), title);
    EXPECT_TRUE(draft.Html.contains(QStringLiteral("<a href=\"") + url.toHtmlEscaped() + u'"'));
    const QImage qr = InlinePicture(draft.Html);
    ASSERT_FALSE(qr.isNull());
    TQRCodeMatrix matrix;
    ASSERT_TRUE(EncodeQRCode(url, matrix));
    const int modules = matrix.Columns - 2 * QRCodeQuietZone;
    EXPECT_EQ((modules - 17) % 4, 0);
    EXPECT_EQ(qr.width(), 6 * (modules + 8));
    EXPECT_EQ(DecodeQR(qr), url);
}

TEST_F(HorseEmailerTest, NothingIsSentWithoutAnAddressOrAReport)
{
    struct TCase {
        const char* Label;
        std::function<void()> Send;
        bool Message;
    } cases[] = {
        {"stable list, no stable",
         [this] {
             auto loose = MakeMare(QStringLiteral("Loose"));
             loose->MobileReportType = mbStableHorseListOwner;
             THorseEmailer::SendRationUrlAndQRCode(*loose);
         },
         false},
        {"own page, no external ID",
         [this] {
             FHorse->MobileReportType = mbSingleHorseConsultant;
             THorseEmailer::SendRationUrlAndQRCode(*FHorse);
         },
         false},
        {"missing ration file", [this] { THorseEmailer::SendRation(*FHorse, TPreferences::TempFolder() + "gone.html"); }, true},
        {"a folder as ration file", [this] { THorseEmailer::SendRation(*FHorse, TPreferences::TempFolder()); }, true},
        {"report that cannot be written",
         [this] {
             // The day's file name is taken by a folder.
             QDir().mkpath(PathHorseInfoFileName(*FHorse, 5));
             THorseEmailer::SendBodyWeight(*FHorse);
         },
         true},
    };
    for (const TCase& c : cases) {
        FNotifier.Messages.clear();
        c.Send();
        EXPECT_TRUE(FDesktop.Opened.isEmpty()) << c.Label;
        EXPECT_EQ(FNotifier.Messages.size(), c.Message ? 1 : 0) << c.Label;
    }
}

TEST_F(HorseEmailerTest, DummyPictureIsARealPng)
{
    const QString path = TPreferences::TempFolder() + QStringLiteral("dummy.png");
    // An older file of another format under that name is replaced.
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bitmap.save(&buffer, "BMP"));
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(THorseEmailer::DummyPNGFile(), path);
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage picture = reader.read();
        EXPECT_EQ(picture.size(), QSize(2, 2));
        EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    }
}

// ---- the stable's address from the stand-in --------------------------------------------------

class HorseEmailerServerTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        UserAccount().UserID = 1001;
        SetServerOnline(true);
        SetHttpWaitHook([](int) {});
        SetEmailChannel(2);
        FDesktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird"), true);
    }
    void TearDown() override
    {
        SetHttpWaitHook({});
        TStandInServerTest::TearDown();
    }

    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
    TRecordingMainWindowServices FServices;
    TRecordingDesktop FDesktop;
};

TEST_F(HorseEmailerServerTest, AStableAddressTheServerCannotGiveSendsNothing)
{
    TStable stable(QStringLiteral("Server Yard"));
    ASSERT_TRUE(GServerStableCollection().ServerCreateStable(1001, stable).Success);
    auto horse = std::make_unique<THorse>(QStringLiteral("Amber"));
    horse->MobileReportType = mbStableHorseListOwner;
    horse->SetOwnerEmail(QStringLiteral("owner@example.org"));
    THorse& amber = *horse;
    stable.AddHorse(std::move(horse));

    // Known address: the mail goes out with it.
    THorseEmailer::SendRationUrlAndQRCode(amber);
    ASSERT_EQ(FDesktop.Opened.size(), 1);
    EXPECT_TRUE(ReadMailDraft(FDesktop.Opened[0].toLocalFile())
                    .Html.contains(StableStaticWebURL(stable.ExternalServerID()).toHtmlEscaped()));

    // The address must come from the server, which answers 500: nothing is sent.
    FDesktop.Opened.clear();
    stable.SetExternalServerID(QString());
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/stable/:10:status=500")));
    THorseEmailer::SendRationUrlAndQRCode(amber);
    EXPECT_TRUE(FDesktop.Opened.isEmpty());
}

} // namespace
