// The e-mail channel: detection from the desktop's default handlers, the draft handed
// to the desktop's mail program, the mailto address, the capability report and the
// contact look-up for a mail.
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "foundation/core/LynvaleClock.h"
#include "common/MailDraftReader.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>

#include <gtest/gtest.h>

namespace {

class EmailChannelTest : public ::testing::Test {
protected:
    TRecordingDesktop FDesktop;
    TRecordingNotifier FNotifier;
};

TEST_F(EmailChannelTest, DetectsTheChannelFromTheDefaultHandlers)
{
    struct TCase {
        const char* Label;
        std::function<void(TRecordingDesktop&)> Setup;
        quint8 Expected;
    };
    const TCase cases[] = {
        {"mailto and drafts by one installed program",
         [](TRecordingDesktop& d) { d.SetMailHandler("thunderbird.desktop", "Thunderbird", true); }, 2},
        {"its entry missing",
         [](TRecordingDesktop& d) { d.SetMailHandler("thunderbird.desktop", "Thunderbird", true, false); }, 3},
        {"its program missing",
         [](TRecordingDesktop& d) { d.SetMailHandler("thunderbird.desktop", "Thunderbird", true, true, false); }, 3},
        {"mailto only", [](TRecordingDesktop& d) { d.SetMailHandler("webmail.desktop", "Web Mail", false); }, 1},
        {"drafts by another program",
         [](TRecordingDesktop& d) {
             d.SetMailHandler("webmail.desktop", "Web Mail", false);
             d.Handlers["message/rfc822"] = "thunderbird.desktop";
         },
         1},
        {"an Outlook program for mailto",
         [](TRecordingDesktop& d) { d.SetMailHandler("com.microsoft.HxOutlook.desktop", "Mail", false); }, 4},
        {"nothing registered (or no xdg-mime)", [](TRecordingDesktop&) {}, 0},
    };
    for (const TCase& c : cases) {
        TRecordingDesktop desktop;
        c.Setup(desktop);
        EXPECT_EQ(DetectEmailChannel(), c.Expected) << c.Label;
    }
}

// The parts of a draft: headers (unfolded) and the decoded bodies of the MIME parts.
struct TParsedDraft {
    QMap<QString, QString> Headers;
    QList<QMap<QString, QString>> PartHeaders;
    QList<QByteArray> PartBodies;
};

TParsedDraft ParseDraft(const QByteArray& bytes)
{
    TParsedDraft draft;
    const QString text = QString::fromUtf8(bytes);
    const qsizetype headerEnd = text.indexOf(QStringLiteral("\r\n\r\n"));
    draft.Headers = MailDraftHeaders(text.left(headerEnd));
    const QRegularExpression boundaryRe(QStringLiteral("boundary=\"([^\"]+)\""));
    const QString boundary = boundaryRe.match(draft.Headers.value(QStringLiteral("Content-Type"))).captured(1);
    const QStringList parts = text.mid(headerEnd + 4).split(QStringLiteral("--") + boundary);
    for (const QString& part : parts) {
        if (part.startsWith(QStringLiteral("--")) || part.trimmed().isEmpty())
            continue;
        const QString body = part.mid(2); // the CR LF after the boundary
        const qsizetype end = body.indexOf(QStringLiteral("\r\n\r\n"));
        draft.PartHeaders << MailDraftHeaders(body.left(end));
        draft.PartBodies << QByteArray::fromBase64(body.mid(end + 4).toLatin1());
    }
    return draft;
}

TEST_F(EmailChannelTest, DraftCarriesHeadersBodyAndTheExistingAttachment)
{
    QTemporaryDir files;
    const QString existing = files.path() + QStringLiteral("/Rapport æ.pdf");
    WriteFileBytes(existing, QByteArray("%PDF-1.4 test"));
    const QString missing = files.path() + QStringLiteral("/missing.png");
    SetFixedClock(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    const QString body = QStringLiteral("<html><body><p>Høy &amp; havre</p></body></html>");

    SendEmailViaChannel(QStringLiteral("owner@example.no"), QString(), QStringLiteral("me@example.no"),
                        QStringLiteral("Fôrplan for Blakken"), body, 2, {missing, existing});

    ASSERT_EQ(FDesktop.Opened.size(), 1);
    const QString path = FDesktop.Opened[0].toLocalFile();
    EXPECT_TRUE(path.startsWith(EmailDraftFolder() + u'/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".eml")));
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")); // CR LF line ends only
    const TParsedDraft draft = ParseDraft(bytes);
    EXPECT_EQ(draft.Headers.value("To"), QStringLiteral("owner@example.no"));
    EXPECT_EQ(draft.Headers.value("Bcc"), QStringLiteral("me@example.no"));
    EXPECT_FALSE(draft.Headers.contains("Cc"));
    EXPECT_TRUE(draft.Headers.value("Subject").startsWith(QStringLiteral("=?UTF-8?B?")));
    EXPECT_EQ(draft.Headers.value("Date"),
              QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)).toString(Qt::RFC2822Date));
    EXPECT_TRUE(draft.Headers.value("Message-ID").startsWith(u'<'));
    EXPECT_EQ(draft.Headers.value("MIME-Version"), QStringLiteral("1.0"));
    EXPECT_EQ(draft.Headers.value("X-Unsent"), QStringLiteral("1"));
    ASSERT_EQ(draft.PartBodies.size(), 2);
    EXPECT_TRUE(draft.PartHeaders[0].value("Content-Type").startsWith(QStringLiteral("text/html; charset=UTF-8")));
    EXPECT_EQ(QString::fromUtf8(draft.PartBodies[0]), body);
    EXPECT_TRUE(draft.PartHeaders[1].value("Content-Disposition").contains(
        QStringLiteral("filename*=UTF-8''Rapport%20%C3%A6.pdf")));
    EXPECT_EQ(draft.PartBodies[1], QByteArray("%PDF-1.4 test"));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(EmailChannelTest, DraftBlindCopyFallsBackToTheUserThenThePlaceholder)
{
    UserAccount().Email = QStringLiteral("me@example.no");
    SendEmailViaChannel(QString(), QString(), QString(), QStringLiteral("S"), QStringLiteral("B"), 2, {});
    UserAccount().Email.clear();
    SendEmailViaChannel(QStringLiteral("  "), QString(), QString(), QStringLiteral("S"), QStringLiteral("B"), 2, {});
    ASSERT_EQ(FDesktop.Opened.size(), 2);
    const TParsedDraft own = ParseDraft(ReadFileBytes(FDesktop.Opened[0].toLocalFile()));
    EXPECT_FALSE(own.Headers.contains("To"));
    EXPECT_EQ(own.Headers.value("Bcc"), QStringLiteral("me@example.no"));
    const TParsedDraft none = ParseDraft(ReadFileBytes(FDesktop.Opened[1].toLocalFile()));
    EXPECT_EQ(none.Headers.value("Bcc"), QStringLiteral("recipient@example.invalid"));
    EXPECT_NE(FDesktop.Opened[0], FDesktop.Opened[1]);
}

TEST_F(EmailChannelTest, LineBreaksNeverStartAHeader)
{
    const QByteArray draft = BuildEmailDraft(QStringLiteral("a@b.no\r\nBcc: spy@evil.example"), QString(),
                                             QString(), QStringLiteral("Hi\r\nX-Injected: 1"), QString(), {},
                                             QDateTime::currentDateTime());
    const QString headers = QString::fromUtf8(draft.left(draft.indexOf("\r\n\r\n")));
    for (const QString& line : headers.split(QStringLiteral("\r\n"))) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("Bcc"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("X-Injected"))) << line.toStdString();
    }
    EXPECT_TRUE(headers.contains(QStringLiteral("To: a@b.no  Bcc: spy@evil.example")));
}

TEST_F(EmailChannelTest, DraftThatCannotBeOpenedSaysSoAndReturns)
{
    FDesktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird"), true);
    FDesktop.OpenSucceeds = false;
    SendEmailViaChannel(QStringLiteral("a@b.no"), QString(), QString(), QString(), QString(), 2, {});
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_EQ(FNotifier.Messages[0], QStringLiteral("Thunderbird ") + TranslateTextLowerFirst("NotAvailableTxt"));
}

TEST_F(EmailChannelTest, MailtoAddressIsEncodedPerField)
{
    SendEmailViaChannel(QStringLiteral("ola@example.no; kari+hest@example.no"), QStringLiteral("cc@x.no"),
                        QStringLiteral("bcc@x.no"), QStringLiteral("Two words"),
                        QStringLiteral("line 1\r\nline 2 a&bcc=x@y.z #?%"), 1, {QStringLiteral("/etc/passwd")});
    ASSERT_EQ(FDesktop.Opened.size(), 1);
    EXPECT_EQ(FDesktop.Opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:ola@example.no,kari%2Bhest@example.no?subject=Two%20words"
                             "&body=line%201%0D%0Aline%202%20a%26bcc%3Dx%40y.z%20%23%3F%25"));
    const QUrlQuery query(FDesktop.Opened[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("line 1\r\nline 2 a&bcc=x@y.z #?%"));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("bcc")));

    SendEmailViaChannel(QStringLiteral("  "), QString(), QString(), QStringLiteral("S"), QStringLiteral("B"), 4, {});
    EXPECT_EQ(FDesktop.Opened.size(), 1); // a blank To opens nothing
    SendEmailViaChannel(QStringLiteral("x@y.no"), QString(), QString(), QString(), QString(), 4, {});
    EXPECT_EQ(FDesktop.Opened.size(), 2);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(EmailChannelTest, ChannelsWithoutAClientShowTheMessage)
{
    for (quint8 channel : {quint8(0), quint8(3)})
        SendEmailViaChannel(QStringLiteral("a@b.no"), QString(), QString(), QStringLiteral("S"), QString(), channel, {});
    SendEmailViaChannel(QStringLiteral("a@b.no"), QString(), QString(), QStringLiteral("S"), QString(), 9, {});
    ASSERT_EQ(FNotifier.Messages.size(), 2);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith(TranslateText("LynvaleCannotFindAnyEmailClientConfiguredInWindowsTxt")));
    EXPECT_TRUE(FDesktop.Opened.isEmpty());
}

TEST_F(EmailChannelTest, ReportListsEveryChannelThenTheDetectedOne)
{
    FDesktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird Mail"), true);
    const QStringList lines = BuildEmailCapabilityReport().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 12);
    for (int channel = 0; channel <= 4; ++channel)
        EXPECT_TRUE(lines[1 + channel].startsWith(QStringLiteral("  %1 = ").arg(channel))) << lines[1 + channel].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("  2 = Thunderbird Mail"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("  3 = Thunderbird Mail (")));
    EXPECT_TRUE(lines[6].isEmpty());
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(": 2. Thunderbird Mail")));
    EXPECT_EQ(lines[8], QString(40, u'-'));
    EXPECT_TRUE(lines[9].endsWith(QStringLiteral(": Outlook")));
    EXPECT_TRUE(BuildEmailCapabilityReport().endsWith(QStringLiteral("\r\n")));

    TEmailCapabilityInfo info;
    info.Explanation = QStringLiteral("kept");
    GetEmailCapabilityInfo(7, info);
    EXPECT_TRUE(info.Explanation.startsWith(QStringLiteral("kept\r\n\r\n")));
    EXPECT_TRUE(info.DisplayName.isEmpty());
}

TEST_F(EmailChannelTest, ContactForMailAsksAndOpensTheEditor)
{
    TContact* withMail = Contacts().Add(QStringLiteral("Kari"));
    withMail->Email = QStringLiteral("kari@example.no");
    TContact* withoutMail = Contacts().Add(QStringLiteral("Ola"));
    QStringList edited;
    SetContactEditor([&](const QString& name) {
        edited << name;
        return withoutMail;
    });

    EXPECT_EQ(GetContactForMail(QStringLiteral(" KARI ")), withMail);
    EXPECT_TRUE(FNotifier.Questions.isEmpty());

    FNotifier.Answers = {TDialogAnswer::Cancel, TDialogAnswer::Yes, TDialogAnswer::Yes};
    EXPECT_EQ(GetContactForMail(QStringLiteral("Ola")), nullptr);
    EXPECT_EQ(GetContactForMail(QStringLiteral("Ola")), withoutMail);
    EXPECT_EQ(GetContactForMail(QStringLiteral("Nobody")), withoutMail);
    ASSERT_EQ(FNotifier.Questions.size(), 3);
    EXPECT_EQ(FNotifier.Questions[0].Kind, TDialogKind::YesCancel);
    EXPECT_TRUE(FNotifier.Questions[0].Text.contains(QStringLiteral("\"Ola\"")));
    EXPECT_FALSE(FNotifier.Questions[2].Text.contains(QStringLiteral("\"")));
    EXPECT_EQ(edited, (QStringList{QStringLiteral("Ola"), QStringLiteral("Nobody")}));

    SetContactEditor({});
    EXPECT_EQ(GetContactForMail(QString()), nullptr); // Yes without a contacts window
}

TEST_F(EmailChannelTest, FileToBase64WrapsLines)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/p.bin");
    WriteFileBytes(file, QByteArray(100, 'x'));
    const QString text = FileToBase64(file);
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).first().size(), 76);
    EXPECT_EQ(QByteArray::fromBase64(text.toLatin1()), QByteArray(100, 'x'));
    EXPECT_TRUE(FileToBase64(dir.path() + QStringLiteral("/none")).isEmpty());
}

} // namespace
