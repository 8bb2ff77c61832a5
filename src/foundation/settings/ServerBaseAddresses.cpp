#include "ServerBaseAddresses.h"
#include "foundation/core/ProgramState.h"

#include "foundation/settings/DeploymentSettings.h"

namespace {

struct TServerChoice {
    int Selector = 0;     // 0 production, 1 development
    int URLSelector = 1;  // 0 development, 1 production, 2 custom
    QString CustomURL;
};

TServerChoice& Choice()
{
    static TServerChoice choice;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetServerSelectors(); });
    (void)resetRegistered;
    return choice;
}

} // namespace

int ServerSelector() { return Choice().Selector; }
void SetServerSelector(int selector) { Choice().Selector = selector; }
int ServerURLSelector() { return Choice().URLSelector; }
void SetServerURLSelector(int selector) { Choice().URLSelector = selector; }
QString CustomServerURL() { return Choice().CustomURL; }
void SetCustomServerURL(const QString& url) { Choice().CustomURL = url; }
void ResetServerSelectors() { Choice() = TServerChoice{}; }

void ApplyServerRootURL(const QString& url)
{
    const int kind = ServerKindOfURL(url);
    SetCustomServerURL(url);
    SetServerURLSelector(kind);
    if (kind == 0)
        SetServerSelector(1);
    else if (kind == 1)
        SetServerSelector(0);
}

void SetAlternativeServer(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty()) {
        SetServerURLSelector(1);
        SetCustomServerURL(QString());
        return;
    }
    SetCustomServerURL(trimmed.endsWith(u'/') ? trimmed : trimmed + u'/');
    SetServerURLSelector(2);
}

QString ProductionServerURL() { return DeploymentSettings().ProductionBaseURL; }
QString DevelopmentServerURL() { return DeploymentSettings().DevelopmentBaseURL; }

QString ServerBaseURL(int selector)
{
    switch (selector) {
    case 0: return ProductionServerURL();
    case 1: return DevelopmentServerURL();
    default: return {};
    }
}

QString ServerBaseURL() { return ServerBaseURL(ServerSelector()); }

QString CurrentServerBaseURL()
{
    switch (ServerURLSelector()) {
    case 0: return DevelopmentServerURL();
    case 1: return ProductionServerURL();
    case 2: return CustomServerURL();
    default: return {};
    }
}

int ServerKindOfURL(const QString& url)
{
    if (url.isEmpty())
        return 1;
    if (url.compare(DevelopmentServerURL(), Qt::CaseInsensitive) == 0)
        return 0;
    if (url.compare(ProductionServerURL(), Qt::CaseInsensitive) == 0)
        return 1;
    return 2;
}
