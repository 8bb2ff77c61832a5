#pragma once
// A notifier that records what model code tells or asks the user and answers
// questions from a queue (default: the given answer), so no test waits on a dialog.

#include "foundation/core/UserNotifier.h"

#include <QList>
#include <QStringList>

class TRecordingNotifier : public IUserNotifier {
public:
    struct TQuestion {
        TDialogKind Kind;
        QString Caption;
        QString Text;
    };

    explicit TRecordingNotifier(TDialogAnswer defaultAnswer = TDialogAnswer::Yes)
        : FDefault(defaultAnswer), FPrevious(InstalledUserNotifier())
    {
        SetUserNotifier(this);
    }
    // Puts back the notifier that was installed before this one.
    ~TRecordingNotifier() override { SetUserNotifier(FPrevious); }
    TRecordingNotifier(const TRecordingNotifier&) = delete;
    TRecordingNotifier& operator=(const TRecordingNotifier&) = delete;

    void ShowMessage(const QString& text) override { Messages << text; }
    TDialogAnswer Ask(TDialogKind kind, const QString& caption, const QString& text) override
    {
        Questions.append({kind, caption, text});
        return Answers.isEmpty() ? FDefault : Answers.takeFirst();
    }

    QStringList Messages;
    QList<TQuestion> Questions;
    QList<TDialogAnswer> Answers;

private:
    TDialogAnswer FDefault;
    IUserNotifier* FPrevious;
};
