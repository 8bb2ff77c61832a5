#pragma once
// How model code tells the user something or asks a question without opening a
// window itself. The widget layer installs an implementation that shows dialogs;
// tests install a recording fake; without either, messages go to the error stream
// and questions take their default answer.

#include <QString>
#include <QStringList>

// ContinueCancel answers Ok for Continue.
enum class TDialogKind { Continue, ContinueCancel, YesNo, YesCancel, YesNoCancel };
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
