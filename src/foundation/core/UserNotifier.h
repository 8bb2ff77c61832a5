#pragma once
// How model code tells the user something or asks a question without opening a
// window itself. The widget layer installs an implementation that shows dialogs;
// tests install a recording fake; without either, messages go to the error stream
// and questions take their default answer.

#include <QString>
#include <QStringList>

// ContinueCancel answers Ok for Continue. YesNoDefaultNo is a yes/no question whose Return
// and Escape both answer No: for a Yes that gives something up.
enum class TDialogKind { Continue, ContinueCancel, YesNo, YesCancel, YesNoCancel, YesNoDefaultNo };
enum class TDialogAnswer { Ok, Yes, No, Cancel };

class IUserNotifier {
public:
    virtual ~IUserNotifier() = default;
    // A plain message box.
    virtual void ShowMessage(const QString& text) = 0;
    // A question; Caption is the window's title, Text the question.
    virtual TDialogAnswer Ask(TDialogKind kind, const QString& caption, const QString& text) = 0;
};

// The installed notifier (never null).
IUserNotifier& UserNotifier();
// Installs Notifier (not owned); nullptr restores the default.
void SetUserNotifier(IUserNotifier* notifier);
// The notifier installed by SetUserNotifier; null when the default answers.
IUserNotifier* InstalledUserNotifier();

// While one lives, messages told through UserNotifier() wait, so that no box opens in the
// middle of a command, an edit's commit or a page's refresh (a box runs an event loop of
// its own). They are shown once the outermost one has ended: right then, or, when one of
// them was made AfterEvent (an edit, a refresh), once the event loop runs again and what
// waits to be laid out and painted has been. A text already waiting is not added twice.
// A question asked while an AfterEvent one lives is a fault, logged as a warning.
class TMessagesAfter {
public:
    enum TWhen { AtEnd, AfterEvent };
    explicit TMessagesAfter(TWhen When = AtEnd);
    ~TMessagesAfter();
    TMessagesAfter(const TMessagesAfter&) = delete;
    TMessagesAfter& operator=(const TMessagesAfter&) = delete;
    // Whether messages wait now, and whether inside an edit or a refresh.
    static bool Waiting();
    static bool InEditOrRefresh();

private:
    bool FAfterEvent;
};
