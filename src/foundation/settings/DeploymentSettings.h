#pragma once
// Deployment settings: the server base addresses, the resource and help sites, and the
// secrets shared with the server (four token keys and the scramble table). They are read
// from one file, "lynvale3-deployment.ini", beside the program; the stand-in server reads
// the same file.

#include <QString>
#include <array>

inline constexpr int DeploymentSecretLength = 40;

// The public CDN's minified Bootstrap 5.3.3 style sheet.
inline QString DefaultBootstrapCssURL()
{
    return QStringLiteral("https://cdn.jsdelivr.net/npm/bootstrap@5.3.3/dist/css/bootstrap.min.css");
}

struct TDeploymentSettings {
    QString ProductionBaseURL;   // ends with "/"
    QString DevelopmentBaseURL;  // ends with "/"
    QString ResourceBaseURL;     // ends with "/"
    QString DownloadBaseURL;     // where program installers are fetched; ends with "/"
                                 // (optional: the production base when not set)
    QString HelpBaseURL;         // the help site's base, ends with "/" ("index.php/" follows)
    QString DefaultOrganisationLogoID;     // the server's default organisation logo (GUID form)
    QString LogoSubmissionAddress;         // where organisations mail new logos (optional)
    QString TestMailRecipient;             // where the mail menu's test mails go (optional)
    // The CSS framework's minified style sheet (Bootstrap 5.3.3); optional, the public
    // CDN's file when not set.
    QString BootstrapCssURL = DefaultBootstrapCssURL();
    QString PartnerLogoURL;                // the distributing partner's logo (optional: none)
    // A web search engine's address that ends with its query parameter ("…?q="); the
    // encoded search words follow it (optional: empty offers no web search).
    QString WebSearchURL;
    // The word that unlocks the main window's maintenance menu (optional): 8 letters A-Z;
    // empty when missing or of another form, which keeps the menu locked.
    QString MaintenanceAccessWord;
    std::array<QString, 4> TokenKeys;      // TokenKey1 … TokenKey4, 40 characters each
    QString ScrambleTable;                 // 40 characters
};

// The file name the program looks for.
QString DeploymentSettingsBaseName();

// Reads and checks a settings file. Throws ELynvaleException naming the file and the
// setting when the file is missing or unreadable, a setting is missing or empty, a key or
// the table is not 40 characters long, or an address (an optional one when set) is not
// an http(s) address.
// Addresses get a final "/" when they lack one.
TDeploymentSettings LoadDeploymentSettingsFile(const QString& fileName);

// Where the settings are read from: the file set by SetDeploymentSettingsFile, else the
// file beside the executable, else (for test runs from the source tree) the deploy/
// folder under the environment's LYNVALE_SOURCE_DIR. Empty when none exists.
QString DeploymentSettingsFileName();

// The settings in use, read on first use. Throws ELynvaleException (as
// LoadDeploymentSettingsFile) when no valid file is found; a later call tries again.
const TDeploymentSettings& DeploymentSettings();

// Test seams. SetDeploymentSettingsFile reads from FileName from now on (empty: the
// normal search); SetDeploymentSettings replaces the settings in use (for example to point
// the base addresses at a stand-in server on another port); ResetDeploymentSettings
// forgets both, so the next use reads the file again.
void SetDeploymentSettingsFile(const QString& fileName);
void SetDeploymentSettings(const TDeploymentSettings& settings);
void ResetDeploymentSettings();
// The file read when no override is set; empty (the start): the one beside the program.
// ResetDeploymentSettings keeps it: a test executable names the copy it reads at start.
void SetDefaultDeploymentSettingsFile(const QString& fileName);
