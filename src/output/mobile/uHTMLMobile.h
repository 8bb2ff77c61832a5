#pragma once
// The mobile ration pages: a horse's page (key data, the ration with the amount of every
// feed per meal, a footer) and a stable's page (its horses, each linking to its own
// page), published on the server under public addresses. Building the stable page posts
// every listed horse's page on the way. Every text from outside (names of horses,
// stables, feeds and rations, owner and consultant data) is HTML-escaped; addresses put
// into markup are escaped too.

#include "register/seams/IMobilePageBuilder.h"

#include <QString>

class THorse;
class TStable;

// ---- whole pages
// The complete page of one horse; StableUrl, when not empty, gives a button back to
// the stable's page.
QString BuildHorseMobileHtml(THorse& Horse, const QString& StableUrl);
// The complete page of a stable. Posts each listed horse's page first; a failed post is
// told, stops the horse rows and still closes the table.
QString BuildStableMobileHtml(TStable& Stable);

// ---- public addresses
// The public address of the horse's page; a horse without external ID is first fetched
// from the server (user and server ID) and takes its external ID from there. Empty when
// there is still no external ID (offline, or not on the server).
QString GetHorseMobileUrl(THorse& Horse);
// The same for the stable's page.
QString GetStableMobileUrl(TStable& Stable);
// Stable name + "_" + external server ID + ".html", each part made file-name safe.
QString StableMobileFileName(const TStable& Stable);

// ---- parts of the pages
// The doctype, the language tag of the active language and the head (charset,
// viewport, title, the framework's and the mobile style sheet).
QString MobileHtmlHead();
// Opens the body and the container (left open to the end of the page) and writes the
// header with Icon (markup) and Title (plain text, escaped).
QString MobileHeaderHtml(const QString& Title, const QString& Icon);
// The table of the horse's key data; the stable button row when StableUrl is not empty.
QString HorseInfoTableHtml(THorse& Horse, const QString& StableUrl);
// X with two decimals + " * " + the word for maintenance.
QString MaintenanceFactorText(double X);
// The ration table with one column per meal; empty without an owning stable, without a
// ration, or when the ration is not one of the horse's server rations (after a refresh).
QString RationAndMealsHtml(THorse& Horse);
// The footer of a horse page: logos, and the consultant's contact for the consultant types.
QString MobileFooterHtml(const THorse& Horse);
// The table of the stable's horses (active, on the server), sorted by name.
QString StableHorseTableHtml(TStable& Stable);

// The page builder the register calls (IMobilePageBuilder) over these routines.
class TMobilePageBuilder final : public IMobilePageBuilder {
public:
    QString BuildHorseMobileHtml(THorse& Horse, const QString& StableAddress) override;
    QString BuildStableMobileHtml(TStable& Stable) override;
};

// Registers the program's one TMobilePageBuilder (start-up; the program-state reset
// takes it away again).
void InstallMobilePageBuilder();
