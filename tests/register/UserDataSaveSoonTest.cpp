// UserData.xml saved after the present command: made while the event loop runs, written
// whole by a second thread, started again by a change, given up for a save made meanwhile,
// and at once where no event loop runs.
#include "StableTestSupport.h"

#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/stable/uUserDataSaveSoon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class UserDataSaveSoonTest : public StableFixture {
protected:
    void SetUp() override
    {
        StableFixture::SetUp();
        QDir().mkpath(TPreferences::UserDataFolder());
        // Enough stables that the text takes several parts; one with a diary of pieces.
        for (int s = 0; s < 300; ++s) {
            auto stable = std::make_unique<TStable>(QStringLiteral("Yard %1").arg(s));
            stable->SetServerID(100 + s);
            for (int h = 0; h < 5; ++h)
                stable->AddHorse(Eating(QStringLiteral("Horse %1").arg(h), 101, 2.0 + h, 1.5));
            GStableCollection().AddStable(std::move(stable));
        }
        GStableCollection().Stables().at(150)->StableDiaryRTF() = QByteArray(3 * 1024 * 1024, 'd');
        WriteFileBytes(UserDataFileName(), "the file before");
    }
    void TearDown() override
    {
        CancelUserDataSaveSoon();
        for (TStable* s : GStableCollection().Stables())
            GStableCollection().RemoveStable(s);
        StableFixture::TearDown();
    }

    // What the synchronous save writes for the register as it is now.
    static QByteArray Expected()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("UserData.xml"));
        EXPECT_TRUE(GStableCollection().SaveStableCollectionToLocalDisk(file));
        return ReadFileBytes(file);
    }

    // Runs Start inside an event loop, then the loop until no save is pending.
    static void InEventLoop(const std::function<void()>& Start)
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            Start();
            QTimer* poll = new QTimer(&loop);
            QObject::connect(poll, &QTimer::timeout, &loop, [&loop] {
                if (!UserDataSaveSoonPending())
                    loop.quit();
            });
            poll->start(1);
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    TTempDataRoot Root;
};

} // namespace

TEST_F(UserDataSaveSoonTest, TheSaveComesAfterTheCommandAndWritesTheWholeRegister)
{
    QByteArray during;
    InEventLoop([&] {
        SaveUserDataSoon(QStringLiteral("ServerCreateHorse "));
        EXPECT_TRUE(UserDataSaveSoonPending());
        during = ReadFileBytes(UserDataFileName());
    });
    EXPECT_EQ(during, QByteArray("the file before")) << "the command goes on before anything is written";
    EXPECT_FALSE(UserDataSaveSoonPending());
    EXPECT_TRUE(ReadFileBytes(UserDataFileName()) == Expected());
    EXPECT_EQ(QDir(TPreferences::UserDataFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("UserData.xml")});
}

// Changes while the text is made, to the first stable and to the last, both reach the file:
// the text starts again rather than holding one stable before and one after a change.
TEST_F(UserDataSaveSoonTest, AChangeWhileTheTextIsMadeStartsItAgain)
{
    TStable* first = GStableCollection().Stables().first();
    TStable* last = GStableCollection().Stables().last();
    int steps = 0;
    InEventLoop([&] {
        SaveUserDataSoon(QStringLiteral("ServerCreateStable "));
        // A few turns of the loop later (the text partly made), both stables change.
        QTimer* later = new QTimer(QCoreApplication::instance());
        QObject::connect(later, &QTimer::timeout, later, [&, later] {
            if (++steps < 3)
                return;
            first->SetStableDiaryText(QStringLiteral("Changed first"));
            last->SetStableDiaryText(QStringLiteral("Changed last"));
            later->deleteLater();
        });
        later->start(0);
    });
    ASSERT_GE(steps, 3);
    const QByteArray written = ReadFileBytes(UserDataFileName());
    EXPECT_TRUE(written == Expected());
    EXPECT_TRUE(written.contains(QByteArray("<StableDiary>") + QByteArray("Changed first").toBase64()));
    EXPECT_TRUE(written.contains(QByteArray("<StableDiary>") + QByteArray("Changed last").toBase64()));
}

// A save of UserData.xml made meanwhile takes the place of the one asked for: no older text
// comes after it, and nothing of the given-up save stays behind.
TEST_F(UserDataSaveSoonTest, ASaveMadeMeanwhileTakesItsPlace)
{
    QByteArray saved;
    InEventLoop([&] {
        SaveUserDataSoon(QStringLiteral("ServerCreateHorse "));
        QTimer::singleShot(0, [&] {
            GStableCollection().Stables().first()->SetStableDiaryText(QStringLiteral("Saved by the command"));
            ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("Horse save command")));
            EXPECT_FALSE(UserDataSaveSoonPending());
            saved = ReadFileBytes(UserDataFileName());
        });
    });
    EXPECT_TRUE(saved.contains(QByteArray("Saved by the command").toBase64()));
    EXPECT_TRUE(ReadFileBytes(UserDataFileName()) == saved);
    EXPECT_EQ(QDir(TPreferences::UserDataFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("UserData.xml")});
}

TEST_F(UserDataSaveSoonTest, WithoutAnEventLoopItSavesAtOnce)
{
    SaveUserDataSoon(QStringLiteral("ServerCreateHorse "));
    EXPECT_FALSE(UserDataSaveSoonPending());
    EXPECT_TRUE(ReadFileBytes(UserDataFileName()) == Expected());
}
