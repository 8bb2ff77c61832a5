#pragma once
// A test of the running program against the stand-in server: a data root holding user
// 1002's account (country 44), the start-up sequence in British English, the messages the
// program shows and its end codes recorded.

#include "app/program/LynvaleMain.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "common/UserDataFixture.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/settings/UserAccount.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserData.h"
#include "shell/startup/uStartupSequence.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>

#include <memory>

class TProgramStartTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        SetProgramEndHook([this](int code) { EndCodes << code; });
        WriteFileBytes(UserAccountFileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>"
                                              "<UserID>1002</UserID><Country>44</Country></UserAccount>\n");
        Program.MakeSequence = [] {
            auto sequence = std::make_unique<TStartupSequence>();
            sequence->LocaleId = [] { return 2057; };
            return sequence;
        };
        Program.ShowMessage = [this](const QString& Text) { Shown << Text; };
    }
    void TearDown() override
    {
        ResetClock();
        SetProgramEndHook({});
        TStandInServerTest::TearDown();
    }

    // The program started and its second phase run over the sample register.
    Tmainform& Started()
    {
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
        TRecordingNotifier notifier;
        Program.Splash->lblStartDblClick();
        return *Program.MainForm;
    }

    // A file of the demo yard that tools/run.sh seeds a new sandbox with (tools/demo).
    static QString DemoYardFile(const char* Name)
    {
        return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/../../tools/demo/") + QLatin1String(Name);
    }
    // The program started over the demo yard as the demo's user (1001, Norwegian), on a day
    // of the yard's December (the pregnancy month and the foal's age follow the day), its
    // main window Width x Height and active.
    Tmainform& StartedOverTheDemoYard(int Width = 1600, int Height = 970)
    {
        SetFixedClock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        WriteFileBytes(UserAccountFileName(), ReadFileBytes(DemoYardFile("UserAccount.xml")));
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), ReadFileBytes(DemoYardFile("UserData.xml")));
        {
            TRecordingNotifier notifier;
            Program.Splash->lblStartDblClick();
        }
        Tmainform& main = *Program.MainForm;
        main.resize(Width, Height);
        QApplication::setActiveWindow(&main);
        Settle();
        return main;
    }
    // The horse of that name in the main window's stables; null when none.
    static THorse* HorseNamed(Tmainform& Main, const QString& Name)
    {
        for (TStable* stable : Main.TreeStables())
            if (THorse* horse = stable->GetHorse(Name))
                return horse;
        return nullptr;
    }
public:
    // What the event loop has waiting run, layouts included.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

protected:
    TTempDataRoot Root;
    TRecordingDesktop Desktop;
    TLynvaleProgram Program;
    QStringList Shown;
    QList<int> EndCodes;
};
