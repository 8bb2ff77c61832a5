#include "UserNotifier.h"
#include "foundation/core/ProgramState.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <utility>

namespace {
class TStderrNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    TDialogAnswer Ask(TDialogKind kind, const QString& caption, const QString& text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        switch (kind) {
        case TDialogKind::Continue: return TDialogAnswer::Ok;
        case TDialogKind::YesNo:
        case TDialogKind::YesNoDefaultNo: return TDialogAnswer::No;
        case TDialogKind::ContinueCancel:
        case TDialogKind::YesCancel:
        case TDialogKind::YesNoCancel: return TDialogAnswer::Cancel;
        }
        return TDialogAnswer::Cancel;
    }
};

IUserNotifier*& Installed()
{
    static IUserNotifier* notifier = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { notifier = nullptr; });
    (void)resetRegistered;
    return notifier;
}

IUserNotifier& ShowingNotifier()
{
    static TStderrNotifier fallback;
    IUserNotifier* n = Installed();
    return n ? *n : fallback;
}

// The messages that wait for the outermost TMessagesAfter to end.
struct TMessageWait {
    int Depth = 0;
    int AfterEventDepth = 0;
    bool Post = false;
    QStringList Messages;
    // A posted showing from before a reset shows nothing.
    unsigned Generation = 0;
};

TMessageWait& MessageWaitState()
{
    static TMessageWait waiting;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        const unsigned generation = waiting.Generation + 1;
        waiting = TMessageWait();
        waiting.Generation = generation;
    });
    (void)resetRegistered;
    return waiting;
}

class TWaitingMessagesNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString& text) override
    {
        // Kept by a caller past the last waiting scope: nothing waits any more.
        if (MessageWaitState().Depth == 0)
            ShowingNotifier().ShowMessage(text);
        else if (!MessageWaitState().Messages.contains(text))
            MessageWaitState().Messages << text;
    }
    TDialogAnswer Ask(TDialogKind kind, const QString& caption, const QString& text) override
    {
        if (MessageWaitState().AfterEventDepth > 0)
            qWarning("A question asked during an edit or a page's refresh: %s", qPrintable(caption));
        return ShowingNotifier().Ask(kind, caption, text);
    }
};

void ShowWaitedMessages(const QStringList& Messages)
{
    for (const QString& message : Messages)
        UserNotifier().ShowMessage(message);
}
}

IUserNotifier& UserNotifier()
{
    static TWaitingMessagesNotifier waiting;
    return MessageWaitState().Depth > 0 ? static_cast<IUserNotifier&>(waiting) : ShowingNotifier();
}

TMessagesAfter::TMessagesAfter(TWhen When)
{
    TMessageWait& w = MessageWaitState();
    ++w.Depth;
    if (When == AfterEvent) {
        ++w.AfterEventDepth;
        w.Post = true;
    }
    FAfterEvent = When == AfterEvent;
}

TMessagesAfter::~TMessagesAfter()
{
    TMessageWait& w = MessageWaitState();
    if (w.Depth == 0)
        return; // a reset came in between
    if (FAfterEvent && w.AfterEventDepth > 0)
        --w.AfterEventDepth;
    if (--w.Depth > 0)
        return;
    const QStringList messages = std::exchange(w.Messages, {});
    const bool post = std::exchange(w.Post, false);
    if (messages.isEmpty())
        return;
    if (!post || !QCoreApplication::instance()) {
        ShowWaitedMessages(messages);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [messages, generation = w.Generation] {
            if (MessageWaitState().Generation != generation)
                return;
            if (MessageWaitState().Depth == 0) {
                // The box opens over what the edit or the refresh left, laid out and painted.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            }
            ShowWaitedMessages(messages);
        },
        Qt::QueuedConnection);
}

bool TMessagesAfter::Waiting() { return MessageWaitState().Depth > 0; }

bool TMessagesAfter::InEditOrRefresh() { return MessageWaitState().AfterEventDepth > 0; }

void SetUserNotifier(IUserNotifier* notifier) { Installed() = notifier; }

IUserNotifier* InstalledUserNotifier() { return Installed(); }
