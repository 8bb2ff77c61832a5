#pragma once
// The world of the horse window's body weight, diary and treatments page tests: the
// report world, the stand-in server (offline), recording browsers and notifier, and the
// program's horse windows over an MDI area.

#include "common/DevServer.h"
#include "common/HorseReportTestSupport.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/ui/RecordingHtmlView.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "horsewindows/horse/HorsePropertiesPage.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDir>
#include <QMdiArea>
#include <QTabWidget>

class THorsePagesTest : public HorseReportTest {
protected:
    static void SetUpTestSuite()
    {
        PagesServer = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(PagesServer->Start()) << PagesServer->Error().toStdString();
    }
    static void TearDownTestSuite() { PagesServer.reset(); }

    void SetUp() override
    {
        HorseReportTest::SetUp();
        ASSERT_TRUE(PagesServer && PagesServer->Running());
        PagesServer->UseForClient();
        ASSERT_TRUE(PagesServer->ClearFaults());
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());
        UserAccount().UserID = 1001;
        SetServerOnline(false);
        SetHttpWaitHook([](int) {});
        PagesArea.resize(1600, 1000);
        PagesArea.show();
        InstallHorseStableWindows(PagesArea);
    }
    void TearDown() override
    {
        SetHttpWaitHook({});
        TDevServerProcess::RestoreClient();
        HorseReportTest::TearDown();
    }

    // Horse joins a new stable of the user's collection.
    THorse& PagesAdd(std::unique_ptr<THorse> Horse, const QString& StableName = QStringLiteral("Yard"))
    {
        auto owned = std::make_unique<TStable>(StableName);
        TStable& stable = *owned;
        GStableCollection().AddStable(std::move(owned));
        THorse& h = *Horse;
        stable.AddHorse(std::move(Horse));
        h.FeedList->StartChecksum = h.FeedList->CheckSumNow();
        return h;
    }
    // The horse's window, opened.
    TfrmHorse* PagesOpen(THorse& Horse)
    {
        Horse.ShowfrmHorseInfo();
        auto* book = RegisteredHorseStableWindowBook();
        return book ? qobject_cast<TfrmHorse*>(book->HorseWindowOf(&Horse)) : nullptr;
    }
    template <typename W>
    static W* PagesChild(QObject* Parent, const char* Name)
    {
        return Parent->findChild<W*>(QString::fromLatin1(Name));
    }
    static QString PagesText(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }
    // The window's page of that id as its class.
    template <typename P>
    static P* PagesPage(TfrmHorse* Window, THorsePage Id)
    {
        return qobject_cast<P*>(Window->Page(Id));
    }
    // The properties page's model (its working copy).
    static THorsePropertiesModel* PagesProperties(TfrmHorse* Window)
    {
        auto* page = PagesPage<THorsePropertiesPage>(Window, hpProperties);
        return page ? page->Model() : nullptr;
    }
    // The window's main page control and its feeding page control.
    static QTabWidget* PagesForm(TfrmHorse* Window) { return PagesChild<QTabWidget>(Window, "pcForm"); }
    static QTabWidget* PagesFeeding(TfrmHorse* Window) { return PagesChild<QTabWidget>(Window, "pcFeeding"); }

    static inline std::unique_ptr<TDevServerProcess> PagesServer;
    TTempDataRoot PagesRoot;
    TRecordingHtmlViews PagesViews;
    TRecordingMainWindowServices PagesServices;
    TRecordingNotifier PagesNotifier;
    QMdiArea PagesArea;
};
