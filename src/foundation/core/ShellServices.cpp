#include "ShellServices.h"
#include "foundation/core/ProgramState.h"

namespace {

// The answers of a program part that runs without the shell (tools, tests).
class TStandAloneShellServices final : public IShellServices {
public:
    QWidget* MainForm() const override { return nullptr; }
};

struct TShellState {
    IShellServices* Registered = nullptr;
    QString GuarantyFeedListName;
    bool StartedOnline = false;
    bool VarnholdUpdateDone = false;
    bool OnlineHelpAvailable = false;
    bool EmailAvailable = false;
};

TShellState& ShellState()
{
    static TShellState state;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetShellServices(); });
    (void)resetRegistered;
    return state;
}

} // namespace

IShellServices& ShellServices()
{
    static TStandAloneShellServices standAlone;
    IShellServices* registered = ShellState().Registered;
    return registered ? *registered : standAlone;
}

void RegisterShellServices(IShellServices* Services) { ShellState().Registered = Services; }

QString GGuarantyFeedListName() { return ShellState().GuarantyFeedListName; }

void SetGuarantyFeedListName(int Country)
{
    QString name;
    switch (Country) {
    case 31: name = QStringLiteral("Garantie voeders"); break;
    case 33: name = QStringLiteral("Aliments certifiés"); break;
    case 44:
    case 353: name = QStringLiteral("UK Ireland Guaranty Feeds"); break;
    case 45: name = QStringLiteral("Danmarkslisten"); break;
    case 46: name = QStringLiteral("Sverigelistan"); break;
    case 47: name = QStringLiteral("Norgeslisten"); break;
    case 49: name = QStringLiteral("Deutsche Futtermittel"); break;
    case 358: name = QStringLiteral("Rehut"); break;
    default: name = QStringLiteral("Guaranty Feeds"); break;
    }
    ShellState().GuarantyFeedListName = name;
}

bool StartedOnline() { return ShellState().StartedOnline; }
void SetStartedOnline(bool Value) { ShellState().StartedOnline = Value; }
bool OnlineHelpAvailable() { return ShellState().OnlineHelpAvailable; }
void SetOnlineHelpAvailable(bool Value) { ShellState().OnlineHelpAvailable = Value; }
bool EmailAvailable() { return ShellState().EmailAvailable; }
void SetEmailAvailable(bool Value) { ShellState().EmailAvailable = Value; }
bool VarnholdUpdateDone() { return ShellState().VarnholdUpdateDone; }
void SetVarnholdUpdateDone(bool Value) { ShellState().VarnholdUpdateDone = Value; }

void ResetShellServices() { ShellState() = TShellState(); }
