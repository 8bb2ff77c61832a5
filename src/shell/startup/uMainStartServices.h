#pragma once
// The main window's start-up services that need no window: fetching the server's general
// resources and storing their offline copies, the program version on the server, the
// nutrient organizer, the requirement system file, the contacts register, the names of
// the open-source feed list and the entries of the language and energy-protein lists.
// The user messages of the main window are here too.

#include <QString>
#include <QStringList>

// The program's own version number, compared with the server's version file.
inline constexpr double KProgramVersionNumber = 3.507;

// ---- general resources ----

// Plain GET (PlainServerCall) of FileName under the general resource address.
// True on status 200 (Text the body as UTF-8); false otherwise, Text the status text, or
// after a failed exchange "ENetHTTPClientException " + the error + CR LF + "Error finding "
// + FileName.
bool GetVarnholdFile(const QString& FileName, QString& Text);

// True when Text is an XML document whose document element is named Root.
bool TextIsDocumentWithRoot(const QString& Text, const QString& Root);
// True when the file exists and is an XML document whose document element is Root.
bool FileIsDocumentWithRoot(const QString& FileName, const QString& Root);

// Fetches FileName and, only when the answer is a document with the root Root, writes it
// in UTF-8 to each of Targets through the save routine. True when every copy was
// written; a failed fetch or another answer leaves every copy as it was.
bool FetchResourceCopy(const QString& FileName, const QString& Root, const QStringList& Targets);

// ---- program version ----

// The version number a version file's text stands for: the trimmed text with its first
// comma read as a decimal point; a text that is not one number (letters, two lines)
// gives KProgramVersionNumber.
double VersionNumberOfText(const QString& Text);
// Fetches "lynvaleversion3.txt": true when it names a version above the program's, and
// then NewVersionText() is its trimmed text.
bool NewVersionOnServer();

bool NewVersionAvailable();
void SetNewVersionAvailable(bool Value);
QString NewVersionText();
// Whether the requirement definitions were taken from the server in this run.
bool RequirementSystemLoaded();
void SetRequirementSystemLoaded(bool Value);

// ---- initialisers ----

// The nutrient definitions (fetched only when the offline copy is missing), the user's
// nutrient information and the feed type names (fetched on every call).
void InitializeNutrientOrganizer();
// Loads FileName into the requirement system. A file that cannot be read ends the
// program (exit code 1) after its message; false then (when the end returns). A missing
// file does nothing (true).
bool LoadT3RequirementsystemFromFile(const QString& FileName);
// The contacts register, loaded from the user-data folder when its file is there.
void InitializeContacts();

// "OpenSource" + the active language's country, and that name + ".rir".
void SetOpenSourceForListeNavn();
QString OpenSourceListName();
QString OpenSourceListFileName();

// ---- the two lists of the start panel ----

struct TChoiceList {
    QStringList Items;
    int SelectedIndex = -1;
    bool Enabled = true;
};
// The user-interface languages: the language of the account's country first, then the
// others; the active language's name selected.
TChoiceList TranslationLanguageList(int AccountCountry, int ActiveCountry);
// The countries for energy and protein output: the active country first, then each
// other country that has an energy-protein selection; the first selected, enabled only
// with more than one entry.
TChoiceList EnergyProteinCountryList(int ActiveCountry);

// ---- user messages ----

// "USER INFO: " / "USER ERROR: " + Msg in the server log, then Msg in a plain message.
void ShowInfoToUser(const QString& Msg);
void ShowErrorToUser(const QString& Msg);
// "Prøver igjen (Attempt/Max)...".
QString RetryIndicatorText(int Attempt, int Max);
class THorse;
// The report center for ActiveHorse through the installed factory; without a horse the
// fixed warning.
void ShowReportCenterFor(THorse* ActiveHorse);
