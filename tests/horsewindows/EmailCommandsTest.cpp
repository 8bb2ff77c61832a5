// The e-mail commands of the horse and stable windows follow the mail channel found at
// start-up: no channel, no report mails; the mail window only with a channel that takes
// the mail over.
#include "HorsePagesTestSupport.h"

#include "horsewindows/stable/frmStable.h"
#include "output/mail/EMailUI.h"

#include <QAbstractButton>
#include <QAction>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class EmailCommandsTest : public THorsePagesTest {};

TEST_F(EmailCommandsTest, MailButtonsAreEnabledOnlyWhenAMailProgramCanTakeTheMail)
{
    const struct {
        quint8 Channel;
        bool Reports;    // the report pages' e-mail buttons
        bool MailWindow; // the commands that open the mail window
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, true}, {3, true, false}, {4, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << int(c.Channel));
        SetEmailChannel(c.Channel);
        const QString name = QStringLiteral("Channel%1").arg(c.Channel);
        THorse& horse = PagesAdd(MakeMare(name), name + QStringLiteral(" yard"));

        TfrmHorse* window = PagesOpen(horse);
        ASSERT_NE(window, nullptr);
        // Every e-mail button of the window's pages.
        const QList<QAbstractButton*> buttons =
            window->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^btnEmail_")));
        EXPECT_GE(buttons.size(), 4);
        for (const QAbstractButton* b : buttons)
            EXPECT_EQ(b->isEnabled(), c.Reports) << b->objectName().toStdString();
        const auto* ration = window->findChild<QAction*>(QStringLiteral("miEmailRation"));
        ASSERT_NE(ration, nullptr);
        EXPECT_EQ(ration->isEnabled(), c.MailWindow);

        horse.OwnerStablePtr->ShowfrmStableInfo();
        auto* stable = qobject_cast<TfrmStableInfo*>(
            RegisteredHorseStableWindowBook()->StableWindowOf(horse.OwnerStablePtr));
        ASSERT_NE(stable, nullptr);
        const auto* info = stable->findChild<QAbstractButton*>(QStringLiteral("btnEmail_Stableinfo"));
        const auto* menu = stable->findChild<QAction*>(QStringLiteral("miStableEmail"));
        ASSERT_TRUE(info && menu);
        EXPECT_EQ(info->isEnabled(), c.MailWindow);
        EXPECT_EQ(menu->isEnabled(), c.MailWindow);
    }
}

} // namespace
