// The server address dialog against the stand-in server, and the backup choice.
#include "shell/ui/dialogs/frmBackupChoice.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/ui/dialogs/frmServers.h"
#include "shell/ui/prefs/RootChangeDialogs.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/ShellServices.h"
#include "common/ui/ShotSupport.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

class ServersDialogTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        SetProgramEndHook([this](int code) { EndCodes << code; });
    }
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices MainWindow;
    QList<int> EndCodes;
};

TEST_F(ServersDialogTest, TestUseAndEnd)
{
    TfrmServers dialog;
    dialog.show();
    EXPECT_TRUE(dialog.meServerConfiguration->isReadOnly());
    EXPECT_FALSE(dialog.btnUseAlternative->isEnabled());
    EXPECT_EQ(dialog.lblCurrent->text(), T("CurrentServerAddressTxt") + QStringLiteral(": ") + ProductionServerURL());
    SaveShot(dialog, QStringLiteral("servers"));

    QString address = Server->BaseUrl();
    address.chop(1);
    dialog.edRootURL->setText(address);
    QTest::mouseClick(dialog.btnTestAltenativeAdress, Qt::LeftButton);
    EXPECT_EQ(dialog.edRootURL->text(), Server->BaseUrl());
    EXPECT_TRUE(dialog.btnUseAlternative->isEnabled());
    EXPECT_EQ(ServerURLSelector(), 1);  // a test changes no choice

    // An edit after the test: the edited address is untested.
    QTest::keyClick(dialog.edRootURL, Qt::Key_X);
    EXPECT_FALSE(dialog.btnUseAlternative->isEnabled());
    QTest::keyClick(dialog.edRootURL, Qt::Key_Backspace);
    QTest::mouseClick(dialog.btnTestAltenativeAdress, Qt::LeftButton);
    ASSERT_TRUE(dialog.btnUseAlternative->isEnabled());

    Notifier.Answers << TDialogAnswer::Yes;
    QTest::mouseClick(dialog.btnUseAlternative, Qt::LeftButton);
    EXPECT_EQ(ServerURLSelector(), 2);
    EXPECT_EQ(CurrentServerBaseURL(), Server->BaseUrl());
    // The program closes the user's way; a close that did not end it leaves it running.
    EXPECT_EQ(MainWindow.Calls, QStringList({QStringLiteral("CloseProgram"), QStringLiteral("Oversett")}));
    EXPECT_TRUE(EndCodes.isEmpty());
}

TEST_F(ServersDialogTest, AFailedTestKeepsUseOffAndNoKeepsRunning)
{
    TfrmServers dialog;
    dialog.edRootURL->setText(QStringLiteral("file:///tmp/"));
    QTest::mouseClick(dialog.btnTestAltenativeAdress, Qt::LeftButton);
    EXPECT_FALSE(dialog.btnUseAlternative->isEnabled());
    EXPECT_TRUE(Notifier.Messages.last().contains(T("AddressWrongOrNoServerTxt")));
    EXPECT_EQ(ServerURLSelector(), 1);

    dialog.edRootURL->setText(Server->BaseUrl());
    QTest::mouseClick(dialog.btnTestAltenativeAdress, Qt::LeftButton);
    Notifier.Answers << TDialogAnswer::No;
    QTest::mouseClick(dialog.btnUseAlternative, Qt::LeftButton);
    EXPECT_EQ(MainWindow.Calls, QStringList{QStringLiteral("Oversett")});
    EXPECT_TRUE(EndCodes.isEmpty());

    // Reset: production at once, the custom address gone.
    QTest::mouseClick(dialog.btnResetVarnhold, Qt::LeftButton);
    EXPECT_EQ(CurrentServerBaseURL(), ProductionServerURL());
    EXPECT_TRUE(CustomServerURL().isEmpty());
    EXPECT_EQ(dialog.edRootURL->text(), ProductionServerURL());
    EXPECT_EQ(dialog.lblCurrent->text(), T("CurrentServerAddressTxt") + QStringLiteral(": ") + ProductionServerURL());
}

TEST(BackupChoiceTest, CancelDefaultOrChosen)
{
    TTempDataRoot data;
    TfrmBackupChoice dialog;
    EXPECT_TRUE(dialog.rbDefaultFolder->isChecked());
    EXPECT_TRUE(dialog.rbDefaultFolder->text().contains(TPreferences::DefaultBackupFolder()));
    dialog.show();
    SaveShot(dialog, QStringLiteral("backupchoice"));

    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.Choice(), TBackupChoice::Cancel);
    dialog.show();
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.Choice(), TBackupChoice::DefaultFolder);
    dialog.show();
    dialog.rbUserSelected->setChecked(true);
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.Choice(), TBackupChoice::UserSelected);
    dialog.Oversett();  // shown again: the first item
    EXPECT_TRUE(dialog.rbDefaultFolder->isChecked());
}

TEST(RootChangeDialogTest, RadioChoicesWithOneOk)
{
    TRadioTaskDialog dialog(QStringLiteral("Lynvale root folder"), QStringLiteral("Move the Lynvale files"),
                            QStringLiteral("Present storage folder: Default (/home/user/Documents/Lynvale3/)"),
                            {QStringLiteral("Default storage folder (/home/user/Documents/Lynvale3/)\r\n\r\n"),
                             QStringLiteral("Select a storage folder of your own\r\n\r\n"), QStringLiteral("Cancel")});
    const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_EQ(radios[1]->text(), QStringLiteral("Select a storage folder of your own"));
    EXPECT_EQ(dialog.Chosen(), 0);
    radios[2]->setChecked(true);
    EXPECT_EQ(dialog.Chosen(), 2);
    dialog.show();
    SaveShot(dialog, QStringLiteral("rootchoice"));
}
