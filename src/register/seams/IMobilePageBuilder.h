#pragma once
// How the register gets a horse's mobile ration page (the phone page published under the
// horse's external ID). The report side implements it and registers it at start-up;
// tests register a fake. Without one there is no page.

#include <QString>

class THorse;
class TStable;

class IMobilePageBuilder {
public:
    virtual ~IMobilePageBuilder() = default;

    // The whole HTML page of Horse; StableAddress, when not empty, is the public address
    // of its stable's page, linked from the horse's page.
    virtual QString BuildHorseMobileHtml(THorse& Horse, const QString& StableAddress) = 0;
    // The whole HTML page of Stable; on the way it posts each listed horse's own page.
    virtual QString BuildStableMobileHtml(TStable& Stable) = 0;
};

// The registered builder; null when none is installed.
IMobilePageBuilder* MobilePageBuilder();
// Registers Builder (not owned); nullptr unregisters.
void SetMobilePageBuilder(IMobilePageBuilder* Builder);
