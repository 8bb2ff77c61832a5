#include "UserNotifier.h"
#include "foundation/core/ProgramState.h"

#include <cstdio>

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
        case TDialogKind::YesNo: return TDialogAnswer::No;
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
}

IUserNotifier& UserNotifier()
{
    static TStderrNotifier fallback;
    IUserNotifier* n = Installed();
    return n ? *n : fallback;
}

void SetUserNotifier(IUserNotifier* notifier) { Installed() = notifier; }

IUserNotifier* InstalledUserNotifier() { return Installed(); }
