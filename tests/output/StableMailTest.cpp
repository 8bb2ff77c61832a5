// The register's mail sender over the mail channel: the body as plain text for "mailto:"
// and as escaped HTML for a draft; without a sender the register gets an error.
#include "output/mail/EMailUI.h"
#include "register/seams/IStableMail.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "output/mail/uStableMail.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

TEST(StableMailTest, WithoutASenderTheRegisterGetsAnError)
{
    ASSERT_EQ(StableMail(), nullptr);
    EXPECT_THROW(SendStableMail(QStringLiteral("a@b.no;"), QString(), QString(), QStringLiteral("S"), QStringLiteral("B"),
                                {}),
                 ELynvaleException);
    InstallStableMail();
    EXPECT_NE(StableMail(), nullptr);
}

TEST(StableMailTest, BodyIsPlainForMailtoAndEscapedHtmlForADraft)
{
    TRecordingDesktop desktop;
    TRecordingNotifier notifier;
    InstallStableMail();
    SetEmailChannel(1);
    const QString body = QStringLiteral("File for import containing stables:\r\nOak & <Elm>\r\nRiver");
    SendStableMail(QStringLiteral("recipient@example.invalid;"), QString(), QString(), QStringLiteral("StableCollection"),
                   body, {});
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_TRUE(desktop.Opened[0].toString().startsWith(QStringLiteral("mailto:recipient@example.invalid?")));
    EXPECT_EQ(QUrlQuery(desktop.Opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    EXPECT_TRUE(notifier.Messages.isEmpty());

    EXPECT_EQ(PlainTextMailBodyAsHtml(body),
              QStringLiteral("File for import containing stables:<br>\r\nOak &amp; &lt;Elm&gt;<br>\r\nRiver"));
}

} // namespace
