/*
 * Start-up services that need no window: fetching general resources from the server and keeping
 * checked offline copies, comparing the server's version with the program's, building the nutrient
 * organizer, feed type names, requirement system and contacts, and filling two choice lists. Every
 * fetch goes through GetVarnholdFile, and FetchResourceCopy writes a copy only after the text
 * parses as XML with the expected root, so a bad answer cannot overwrite a good file. The flags
 * and names that later steps read live in one TStartState, which the program state reset puts back
 * to its defaults. The two open-source list names stay empty until SetOpenSourceForListeNavn has
 * run.
 */
#include "uMainStartServices.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/text/LineEnds.h"
#include "output/contacts/AdrObj.h"
#include "foundation/translation/Countries.h"
#include "nutrition/common/FeedConst.h"
#include "register/seams/IMainWindowMessages.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "output/reportcenter/ReportCenterSlot.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerCall.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "shell/shutdown/uShutDown.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// Values set during the start and read later through the getters below; each one starts as false
// or empty text.
struct TStartState {
    bool NewVersionAvailable = false;
    QString NewVersionText;
    bool RequirementSystemLoaded = false;
    QString OpenSourceListName;
    QString OpenSourceListFileName;
};

TStartState& State()
{
    static TStartState state;
    // The static bool makes the reset registration happen once, on the first use of the state.
    static const bool resetRegistered = RegisterProgramStateReset([] { State() = TStartState(); });
    (void)resetRegistered;
    return state;
}

}

// ---- general resources ----

bool GetVarnholdFile(const QString& FileName, QString& Text)
{
    ProgramLogIndent(3, QStringLiteral("Start GetVarnholdFile ") + FileName);
    // Only status 200 succeeds, so any other 2xx status also counts as a failure.
    const TServerOutcome result = ServerCall(PlainServerCall(TPreferences::VarnholdGeneralResourceURL(FileName)));
    if (result.Status == 200) {
        Text = result.BodyText();
        ProgramLogIndent(3, QStringLiteral("OK GetVarnholdFile ") + FileName);
        return true;
    }
    // An answered failure returns only "HTTP " and the status, for example "HTTP 404", and writes
    // no log line.
    if (result.Answered()) {
        Text = QStringLiteral("HTTP ") + QString::number(result.Status);
        return false;
    }
    // With no answer at all, Text holds the transfer error, a line break and the translated
    // not-found text with the file name.
    Text = result.ErrorMessage + KCRLF + LowerText("FileNotFoundTxt", "File not found") + QStringLiteral(": ") + FileName;
    ProgramLogIndent(3, QStringLiteral("Exception: GetVarnholdFile ") + FileName);
    return false;
}

bool TextIsDocumentWithRoot(const QString& Text, const QString& Root)
{
    QDomDocument doc;
    // Text that is not well-formed XML returns false before any root is compared.
    if (!doc.setContent(Text))
        return false;
    return doc.documentElement().tagName() == Root;
}

bool FileIsDocumentWithRoot(const QString& FileName, const QString& Root)
{
    QFile file(FileName);
    // A missing or unreadable file returns false, just as a wrong root does.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return false;
    return doc.documentElement().tagName() == Root;
}

bool FetchResourceCopy(const QString& FileName, const QString& Root, const QStringList& Targets)
{
    QString text;
    // Both checks run before any write, so a failed fetch, an error page or a document with
    // another root leaves every target untouched.
    if (!GetVarnholdFile(FileName, text) || !TextIsDocumentWithRoot(text, Root)) {
        ProgramLogIndent(3, QStringLiteral("Not stored: ") + FileName);
        return false;
    }
    // A failed write does not stop the loop: the remaining targets are still written, each failure
    // is logged, and the result is false if any write failed.
    bool allWritten = true;
    for (const QString& target : Targets) {
        QString error;
        if (!SaveFileAtomically(target, text.toUtf8(), &error)) {
            ErrorLog(QStringLiteral("Could not write ") + target + QStringLiteral(": ") + error);
            allWritten = false;
        }
    }
    return allWritten;
}

// ---- program version ----

double VersionNumberOfText(const QString& Text)
{
    QString t = Text.trimmed();
    // Only the first comma becomes a decimal point: "3,508" reads as 3.508, while "3,5,1" becomes
    // "3.5,1" and does not parse.
    const int comma = t.indexOf(u',');
    if (comma >= 0)
        t[comma] = u'.';
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Unreadable text gives the program's own number, so the comparison in NewVersionOnServer then
    // finds no newer version.
    return ok ? value : KProgramVersionNumber;
}

bool NewVersionOnServer()
{
    QString text;
    if (!GetVarnholdFile(QStringLiteral("lynvaleversion3.txt"), text))
        return false;
    // Only a strictly larger number counts; an equal, older or unreadable version returns false
    // and leaves NewVersionText as it was.
    if (VersionNumberOfText(text) <= KProgramVersionNumber)
        return false;
    State().NewVersionText = text.trimmed();
    return true;
}

bool NewVersionAvailable() { return State().NewVersionAvailable; }
void SetNewVersionAvailable(bool Value) { State().NewVersionAvailable = Value; }
QString NewVersionText() { return State().NewVersionText; }
bool RequirementSystemLoaded() { return State().RequirementSystemLoaded; }
void SetRequirementSystemLoaded(bool Value) { State().RequirementSystemLoaded = Value; }

// ---- initialisers ----

void InitializeNutrientOrganizer()
{
    auto& organizer = GNutrientOrganizer();
    // An existing organizer is kept and loaded again; only a missing one is created.
    if (!organizer)
        organizer = std::make_unique<TNutrientOrganizer>();
    const QString bootFile = TPreferences::OffLineFolder() + organizer->BootFileName();
    // The server is asked only when no offline copy exists, so an existing boot file is never
    // refreshed here.
    if (!QFileInfo::exists(bootFile))
        FetchResourceCopy(organizer->BootFileName(), QStringLiteral("NutrientOrganizer"), {bootFile});
    // Checked again because the fetch can fail; without the file the user is told and the
    // organizer stays unloaded.
    if (QFileInfo::exists(bootFile)) {
        organizer->LoadfromXMLFile(bootFile);
        organizer->SetActiveParameters(TPreferences::ActiveCountry(), QStringLiteral("AllNutrients"));
    } else {
        UserNotifier().ShowMessage(bootFile + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt")) + KCRLF
                                   + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")));
    }
    const QString userInfo = TPreferences::UserDataFolder() + QStringLiteral("UserNutrientInformation.xml");
    if (QFileInfo::exists(userInfo)) {
        // A read error is only shown, and the file is still noted as read, with whatever element
        // count the organizer then holds.
        try {
            organizer->UserNutrientInformation().LoadNutrientElementsFromXMLFile(userInfo);
        } catch (const std::exception&) {
            UserNotifier().ShowMessage(T("UserNutrientDecimalsNotReadTxt"));
        }
        NoteUserNutrientInformationRead(true, organizer->UserNutrientInformation().NutrientElementCount());
    } else {
        NoteUserNutrientInformationRead(false, 0);
    }
    // The feed type names are rebuilt on every call, replacing any earlier organizer.
    GFeedTypeNameOrganizer() = std::make_unique<TFeedTypeNameOrganizer>();
    const QString feedTypes = TPreferences::OffLineFolder() + QStringLiteral("FeedTypes.xml");
    // Unlike the boot file, this copy is fetched every time; the result is ignored, so an offline
    // start uses the copy already on disk.
    FetchResourceCopy(QStringLiteral("FeedTypes.xml"), QStringLiteral("FeedTypes"), {feedTypes});
    if (QFileInfo::exists(feedTypes)) {
        try {
            GFeedTypeNameOrganizer()->LoadOrganizerFromXMLFile(feedTypes);
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(feedTypes + KCRLF + QString::fromUtf8(e.what()));
        }
        // The active country is set even when loading threw.
        GFeedTypeNameOrganizer()->SetActiveCountry(StartCountry());
    }
}

bool LoadT3RequirementsystemFromFile(const QString& FileName)
{
    // A missing file is not an error: nothing is loaded, and true lets the start go on.
    if (!QFileInfo::exists(FileName))
        return true;
    auto& system = GRequirementSystem();
    if (!system)
        system = std::make_unique<T3RequirementSystem>();
    QString error;
    // A file that is not an XML document with a RequirementSystem root is refused before loading,
    // with a fixed error text.
    if (!FileIsDocumentWithRoot(FileName, QStringLiteral("RequirementSystem"))) {
        error = QStringLiteral("Not a readable RequirementSystem document");
    } else {
        try {
            system->LoadFromXMLFile(FileName);
            return true;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    // A failed structure check and a throwing load both reach this message, which then ends the
    // program with exit code 1.
    UserNotifier().ShowMessage(T("ErrorStartingRequirementSystemTxt") + KCRLF + error + KCRLF
                               + TranslateText(QStringLiteral("FileNotFoundTxt")) + u' ' + FileName + KCRLF
                               + T("LynvaleTerminatesTxt"));
    EndProgram(1);
    // Reached only when EndProgram returns, as it does in tests.
    return false;
}

void InitializeContacts()
{
    ResetContacts();
    Contacts().LoadfromXMLfile();
}

void SetOpenSourceForListeNavn()
{
    // Uses the language organizer's active country when the organizer exists, else the start
    // country; country 47, for example, gives "OpenSource47" and "OpenSource47.rir".
    const int country = GLanguageOrganizer() ? GLanguageOrganizer()->ActiveCountry() : StartCountry();
    State().OpenSourceListName = QStringLiteral("OpenSource") + QString::number(country);
    State().OpenSourceListFileName = State().OpenSourceListName + QStringLiteral(".rir");
}

QString OpenSourceListName() { return State().OpenSourceListName; }
QString OpenSourceListFileName() { return State().OpenSourceListFileName; }

// ---- the two lists ----

TChoiceList TranslationLanguageList(int AccountCountry, int ActiveCountry)
{
    // An account country missing from this set is shown under 44.
    static const QList<int> languages{31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 358, 420};
    const auto languageOf = [](int country) { return languages.contains(country) ? country : 44; };
    TChoiceList list;
    const int first = languageOf(AccountCountry);
    list.Items << CountryNativeName(first);
    // The first entry is skipped in the loop, so no name appears twice and the rest keep the
    // listed order.
    for (int country : languages)
        if (country != first)
            list.Items << CountryNativeName(country);
    // The selection is found by name, so a name that is not among the items gives -1.
    list.SelectedIndex = list.Items.indexOf(CountryNativeName(ActiveCountry));
    return list;
}

TChoiceList EnergyProteinCountryList(int ActiveCountry)
{
    static const QList<int> countries{1, 31, 33, 34, 44, 45, 46, 47, 48, 49, 358, 420};
    TChoiceList list;
    // The active country always comes first, even without a selection or outside the set; the
    // other countries are added only when GCountryEPSelections holds them.
    list.Items << CountryNativeName(ActiveCountry);
    const auto& selections = GCountryEPSelections();
    for (int country : countries)
        if (country != ActiveCountry && selections.count(country) > 0)
            list.Items << CountryNativeName(country);
    list.SelectedIndex = 0;
    // With the active country as the only entry, the list is disabled.
    list.Enabled = list.Items.size() > 1;
    return list;
}

// ---- user messages ----

void ShowInfoToUser(const QString& Msg)
{
    // Both functions write to the server log first and then show the same plain message; only the
    // log prefix tells them apart.
    ServerLog(QStringLiteral("USER INFO: ") + Msg);
    UserNotifier().ShowMessage(Msg);
}

void ShowErrorToUser(const QString& Msg)
{
    ServerLog(QStringLiteral("USER ERROR: ") + Msg);
    UserNotifier().ShowMessage(Msg);
}

QString RetryIndicatorText(int Attempt, int Max)
{
    // With the built-in text, attempt 2 of 3 gives "Trying again (2/3)...".
    return LowerText("TryingAgainTxt", "Trying again (%1/%2)...").arg(Attempt).arg(Max);
}

void ShowReportCenterFor(THorse* ActiveHorse)
{
    // Without a horse the user sees the fixed text and no report center opens.
    if (!ActiveHorse) {
        UserNotifier().ShowMessage(NoHorseForReportsText());
        return;
    }
    const TReportCenterFactory& factory = ReportCenterFactory();
    // When no factory was installed, the request is only logged.
    if (factory)
        factory(ActiveHorse);
    else
        ErrorLog(QStringLiteral("ShowReportCenter: no report center installed"));
}
