#include "uUserDataSaveSoon.h"

#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/uLogs.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The text's pieces on their way from the user-interface thread to the writing thread,
// and how the writing ended.
class TSavePipe {
public:
    void Put(QByteArray Piece)
    {
        if (Piece.isEmpty())
            return;
        const std::lock_guard<std::mutex> lock(FMutex);
        FQueued += Piece.size();
        FPieces.push_back(std::move(Piece));
        FChanged.notify_all();
    }
    void Close()
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FClosed = true;
        FChanged.notify_all();
    }
    void Cancel()
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FCancelled = true;
        FChanged.notify_all();
    }
    // The next piece; false after the last one and once cancelled.
    bool Take(QByteArray& Piece)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return FCancelled || FClosed || !FPieces.empty(); });
        if (FCancelled || FPieces.empty())
            return false;
        Piece = std::move(FPieces.front());
        FPieces.pop_front();
        FQueued -= Piece.size();
        return true;
    }
    bool Cancelled() const
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FCancelled;
    }
    qsizetype Queued() const
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FQueued;
    }
    void Finish(bool Saved, const QString& Error)
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FDone = true;
        FSaved = Saved;
        FError = Error;
    }
    // Whether the writing ended, and how.
    bool Done(bool& Saved, QString& Error) const
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        Saved = FSaved;
        Error = FError;
        return FDone;
    }

private:
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<QByteArray> FPieces;
    qsizetype FQueued = 0;
    bool FClosed = false;
    bool FCancelled = false;
    bool FDone = false;
    bool FSaved = false;
    QString FError;
};

// About this long of the user's time goes to one part of the text.
constexpr int KStepMs = 8;
// The text made ahead of the writing thread at most.
constexpr qsizetype KMaxQueued = qsizetype(16) << 20;

class TUserDataSaveSoon {
public:
    ~TUserDataSaveSoon() { Stop(); }

    void Ask(const QString& Origin)
    {
        if (UserDataLoading())
            return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || QThread::currentThread()->loopLevel() == 0) {
            GStableCollection().SaveUserData(Origin);
            return;
        }
        FOrigin = Origin;
        FAsked = true;
        // A text made whole is on its way to the disk: another follows it. Otherwise what the
        // text holds so far may not show what made this ask: it starts again.
        if (FPipe && FAllPut) {
            FAgain = true;
            return;
        }
        Stop();
        Begin();
    }

    bool Pending() const { return FAsked; }

    void Cancel()
    {
        Stop();
        FAsked = false;
        FAgain = false;
    }

private:
    void Begin()
    {
        FStables = GStableCollection().Stables();
        FNext = -1;
        FAllPut = false;
        FPipe = std::make_shared<TSavePipe>();
        FWriter = std::thread([pipe = FPipe, name = UserDataFileName()] {
            QString error;
            const bool saved = SaveFileAtomically(
                name,
                [&pipe](QIODevice& Device) {
                    QByteArray piece;
                    while (pipe->Take(piece))
                        if (Device.write(piece) != piece.size())
                            return false;
                    return !pipe->Cancelled();
                },
                &error);
            pipe->Finish(saved, error);
        });
        // A change while the text is made would leave it half before, half after.
        TRegisterNotifier& notifier = RegisterNotifier();
        const auto changed = [this] {
            if (FPipe && !FAllPut) {
                Stop();
                Begin();
            }
        };
        FChanges = {QObject::connect(&notifier, &TRegisterNotifier::HorseChanged, &notifier, changed),
                    QObject::connect(&notifier, &TRegisterNotifier::StableChanged, &notifier, changed),
                    QObject::connect(&notifier, &TRegisterNotifier::FeedListChanged, &notifier, changed),
                    QObject::connect(&notifier, &TRegisterNotifier::RegisterChanged, &notifier, changed)};
        Timer().start(0);
    }

    // Ends the writing under way without a file and waits for its thread.
    void Stop()
    {
        for (const QMetaObject::Connection& c : FChanges)
            QObject::disconnect(c);
        FChanges.clear();
        if (FTimer)
            FTimer->stop();
        if (FPipe)
            FPipe->Cancel();
        if (FWriter.joinable())
            FWriter.join();
        FPipe.reset();
        FStables.clear();
        FNext = -1;
        FAllPut = false;
    }

    QTimer& Timer()
    {
        if (!FTimer) {
            FTimer = new QTimer(QCoreApplication::instance());
            FTimer->setSingleShot(true);
            QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] { Step(); });
        }
        return *FTimer;
    }

    // One part of the text, or the look whether the writing has ended.
    void Step()
    {
        if (!FPipe)
            return;
        bool saved = false;
        QString error;
        if (FPipe->Done(saved, error)) {
            Ended(saved, error);
            return;
        }
        // Not while a server call waits for its answer (the command that made it is not
        // done), nor farther ahead of the writing thread than a few pieces.
        if (FAllPut || THttpInputBlocker::Active() || FPipe->Queued() > KMaxQueued) {
            Timer().start(FAllPut ? 20 : 5);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        TUtf8Lines bytes(FNext < 0);
        const std::shared_ptr<TSavePipe> pipe = FPipe;
        const auto flush = [&bytes, &pipe] {
            pipe->Put(bytes.Take());
            return !pipe->Cancelled();
        };
        try {
            if (FNext < 0) {
                GStableCollection().LocalDiskHead(bytes);
                FNext = 0;
            }
            while (FNext < FStables.size() && clock.elapsed() < KStepMs) {
                if (!GStableCollection().LocalDiskStable(*FStables.at(FNext), bytes, flush))
                    break;
                ++FNext;
            }
            if (FNext == FStables.size()) {
                GStableCollection().LocalDiskTail(bytes);
                FAllPut = true;
            }
        } catch (const std::exception& e) {
            Stop();
            FAsked = false;
            FAgain = false;
            UserDataSavedOrTold(false, UserDataFileName(), QString::fromUtf8(e.what()));
            return;
        }
        flush();
        if (FAllPut)
            FPipe->Close();
        Timer().start(FAllPut ? 20 : 0);
    }

    void Ended(bool Saved, const QString& Error)
    {
        Stop();
        FAsked = false;
        if (UserDataSavedOrTold(Saved, UserDataFileName(), Error))
            ServerLog(FOrigin + QStringLiteral(" ") +
                      QStringLiteral("UserData Saved File size: %1 KB").arg(QFileInfo(UserDataFileName()).size() / 1024.0, 0, 'f', 1));
        if (std::exchange(FAgain, false)) {
            FAsked = true;
            Begin();
        }
    }

    QString FOrigin;
    bool FAsked = false;
    // Asked for again while the text made whole was written.
    bool FAgain = false;
    QList<TStable*> FStables;
    qsizetype FNext = -1;
    bool FAllPut = false;
    std::shared_ptr<TSavePipe> FPipe;
    std::thread FWriter;
    QPointer<QTimer> FTimer;
    QList<QMetaObject::Connection> FChanges;
};

TUserDataSaveSoon& Saver()
{
    static TUserDataSaveSoon saver;
    static const bool registered = RegisterProgramStateReset([] { Saver().Cancel(); });
    (void)registered;
    return saver;
}

} // namespace

void SaveUserDataSoon(const QString& Origin) { Saver().Ask(Origin); }

bool UserDataSaveSoonPending() { return Saver().Pending(); }

void CancelUserDataSaveSoon() { Saver().Cancel(); }

void CancelUserDataSaveSoonBefore(const QString& FileName)
{
    if (QFileInfo(FileName).absoluteFilePath() == QFileInfo(UserDataFileName()).absoluteFilePath())
        CancelUserDataSaveSoon();
}
