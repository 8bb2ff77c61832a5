// The mail menu's two test mails: their recipient (a deployment setting), subjects and
// bodies, with the channel's name escaped in the body.
#include "shell/commands/uMainCommands.h"

#include "EnglishTexts.h"
#include "foundation/settings/DeploymentSettings.h"
#include "output/mail/EMailUI.h"

#include <gtest/gtest.h>

TEST(TestMailTexts, SubjectsBodiesAndRecipientAreExact)
{
    UseEnglishTexts();
    TDeploymentSettings settings = DeploymentSettings();
    settings.TestMailRecipient = QStringLiteral("testmail@example.org");
    SetDeploymentSettings(settings);

    const TTestMail simple = SimpleTestMail(QStringLiteral("Ann"));
    EXPECT_EQ(simple.To, QStringLiteral("testmail@example.org"));
    EXPECT_EQ(simple.Subject, QStringLiteral("Mail from Lynvale, Ann. "));
    EXPECT_EQ(simple.HtmlBody, QStringLiteral("<p>Test</p>"));

    const TTestMail capability = CapabilityTestMail(QStringLiteral("Ann"), QStringLiteral("Mail <b>&</b> Co"));
    EXPECT_EQ(capability.Subject, QStringLiteral("Lynvale testmail (Ann)"));
    EXPECT_EQ(capability.HtmlBody,
              QStringLiteral("<p>This is a test email sent from Lynvale.</p><p><b>Email capability detected:</b> "
                             "Mail &lt;b&gt;&amp;&lt;/b&gt; Co</p><p>If you received this message, your email system "
                             "is working correctly.</p>"));

    // Without the setting the mails go to the placeholder address.
    settings.TestMailRecipient.clear();
    SetDeploymentSettings(settings);
    EXPECT_EQ(SimpleTestMail(QStringLiteral("Ann")).To, MailPlaceholderAddress());
}
