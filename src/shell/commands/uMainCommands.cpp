#include "uMainCommands.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedStartup.h"
#include "output/mail/EMailUI.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseStableInnerWindows.h"
#include "register/stable/uStable.h"
#include "shell/startup/uMainStartServices.h"

namespace {

}

// ---- the mail menu -----------------------------------------------------------------------

TMailMenuState MailMenuStateFor(quint8 Channel)
{
    TMailMenuState state;
    state.SendTestmailEnabled = EmailReportsEnabled(Channel);
    state.SimpleEmailEnabled = EmailReportsEnabled(Channel);
    state.StableAndHorsesEnabled = MailWindowEnabled(Channel);
    TEmailCapabilityInfo info;
    GetEmailCapabilityInfo(Channel, info);
    state.SimpleEmailCaption = T("StraightEmailTxt") + QStringLiteral(" (") + info.DisplayName + u')';
    return state;
}

// ---- help pages --------------------------------------------------------------------------

QStringList MainHelpControls()
{
    return {QStringLiteral("miAbout"),      QStringLiteral("miProgramVersionFeatures"),
            QStringLiteral("miNorms"),      QStringLiteral("miStart"),
            QStringLiteral("miDigestion"),  QStringLiteral("miDemos"),
            QStringLiteral("btnStartHelp"), QStringLiteral("lblLynvaleVersionInfo"),
            QStringLiteral("miOpenSourceInfo")};
}

THelpPage MainHelpPage(const QString& Control)
{
    if (Control == u"miAbout")
        return {T("AboutTxt"), TPreferences::AboutFilePath()};
    if (Control == u"miProgramVersionFeatures")
        return {T("ProgramVersionTxt"), TPreferences::ProgramVersionFeatures()};
    if (Control == u"miNorms")
        return {T("NormsTxt"), TPreferences::NormsFilePath()};
    if (Control == u"miStart")
        return {T("GeneralInfoTxt"), TPreferences::CorvelManualPath()};
    if (Control == u"miDigestion")
        return {T("DigestionTxt"), TPreferences::DigestionFilePath()};
    if (Control == u"miDemos")
        return {T("DemoFilmsTxt"), TPreferences::CorvelManualPath() + QStringLiteral("/3demos")};
    if (Control == u"btnStartHelp")
        return {T("HelpTxt"), TPreferences::FirstStartHelpURL()};
    if (Control == u"lblLynvaleVersionInfo")
        return {T("ShowTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("DirectoryForSavingTxt")),
                TPreferences::LatestVersionInfoURL()};
    if (Control == u"miOpenSourceInfo")
        return {T("HelpTxt") + QStringLiteral(": ") + T("OpenSourceTxt"),
                TPreferences::NationalWebPage() + QStringLiteral("3manual/feed-lists/opensource-feeds")};
    return {};
}

// ---- the translations fetched again -------------------------------------------------------

bool ReloadTranslationOrganizer()
{
    const QString url = ServerBaseURL() + QStringLiteral("api/translation/global/");
    const TServerOutcome result = ServerCall(PlainServerCall(url));
    if (!result.Answered()) {
        UserNotifier().ShowMessage(LowerText("ErrorDownloadingTranslationsTxt", "Error downloading the translations from the server")
                                   + KCRLF + result.ErrorMessage);
        return false;
    }
    if (result.Status == 200 && TextIsDocumentWithRoot(result.BodyText(), QStringLiteral("LanguageOrganizer"))) {
        auto organizer = std::make_unique<TLanguageOrganizer>();
        bool loaded = false;
        try {
            organizer->LoadFromBytes(result.Body);
            loaded = organizer->Count() > 0;
        } catch (const std::exception& e) {
            ErrorLog(QStringLiteral("Translations of the server not read: ") + QString::fromUtf8(e.what()));
        }
        if (loaded) {
            const int country = GLanguageOrganizer() ? GLanguageOrganizer()->ActiveCountry() : 44;
            organizer->SetActiveCountry(country);
            GLanguageOrganizer() = std::move(organizer);
            return true;
        }
    }
    UserNotifier().ShowMessage(T("ErrorTxt") + QStringLiteral(": ") + T("TranslationTableTxt") + u' ' + T("MissingTxt") + KCRLF
                               + CodeText(result.Status) + KCRLF + T("ContactLynvaleForHelpTxt"));
    return false;
}

QString TranslationsReloadedText() { return T("TranslationsLoadedTxt"); }

QString TranslationsNotReloadedText()
{
    return LowerText("TranslationsNotLoadedTxt", "The translations could not be loaded again.") + KCRLF
           + LowerText("RestartForTranslationsTxt", "Lynvale will close. Please start it again to get the translations.");
}

// ---- offline work -------------------------------------------------------------------------

void InitOffline()
{
    if (!ServerOnline()) {
        UserNotifier().ShowMessage(T("WorkingOfflineTxt") + KCRLF + T("IllegalOperationTxt"));
        return;
    }
    const QString text = T("LynvaleWillStoreYourFeedsForUseInTheNextOfflineSituationTxt") + KCRLF + KCRLF
                         + T("RememberToCloseTheSessionBeforeGoingOfflineTxt") + KCRLF + KCRLF + T("PrepareTxt")
                         + u' ' + TranslateTextLowerFirst(QStringLiteral("OffLineTxt")) + u'?';
    if (UserNotifier().Ask(TDialogKind::YesCancel, T("PrepareForWorkingOffLineTxt"), text) == TDialogAnswer::Cancel)
        return;
    PrepareOfflineFeedCollection();
}

// ---- saving the open windows' data ---------------------------------------------------------

bool SaveOpenWindowsData(const QList<QObject*>& Windows, const std::function<bool(QObject*)>& Close)
{
    IHorseStableInnerWindows* objects = HorseStableInnerWindows();
    IFeedListInnerWindows* lists = FeedListInnerWindows();
    bool allClosed = true;
    for (QObject* window : Windows) {
        if (!window)
            continue;
        THorse* horse = objects ? objects->WindowHorse(window) : nullptr;
        TStable* stable = objects ? objects->WindowStable(window) : nullptr;
        TFeedList* list = lists ? lists->WindowFeedList(window) : nullptr;
        if (horse) {
            objects->ControlsToObject(window);
            horse->ChecksumStart = horse->CheckSumNow();
        } else if (stable) {
            objects->ControlsToObject(window);
            stable->StartChecksum = stable->CheckSumNow();
        } else if (list && !lists->IsFeedCalculator(window)) {
            if (IFeedListWindows* windows = FeedListWindows())
                windows->ControlsToFeed(list);
            if (list->CheckSumNow() != list->StartChecksum) {
                // Only a list of its own goes to the feeds folder; a quick list is saved
                // with the others at the close and a stable's with the register.
                if (!list->OwnerStable && list->ShouldPromptForSave())
                    StoreFeedListToFile(*list, FeedListFileName(*list));
                else
                    list->StartChecksum = list->CheckSumNow();
            }
        }
        if (Close && !Close(window))
            allClosed = false;
    }
    return allClosed;
}

// ---- slots --------------------------------------------------------------------------------

namespace {

TTextInputAsker& Asker()
{
    static TTextInputAsker asker;
    static const bool reset = RegisterProgramStateReset([] { asker = nullptr; });
    (void)reset;
    return asker;
}

}

void SetTextInputAsker(TTextInputAsker AskerFunction) { Asker() = std::move(AskerFunction); }

std::optional<QString> AskTextInput(const QString& Caption, const QString& Prompt, const QString& Default)
{
    if (!Asker())
        return std::nullopt;
    return Asker()(Caption, Prompt, Default);
}

TFeedEditorOpener& FeedEditorSlot()
{
    static TFeedEditorOpener opener;
    static const bool reset = RegisterProgramStateReset([] { opener = nullptr; });
    (void)reset;
    return opener;
}

bool OpenFeedEditor()
{
    QString error;
    try {
        if (FeedEditorSlot()) {
            FeedEditorSlot()();
            return true;
        }
        error = T("FeedEditorNotInstalledTxt");
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    UserNotifier().ShowMessage(T("ErrorStartingFeedEditorTxt") + KCRLF + error + KCRLF + T("RestartAndTryFeedEditorTxt"));
    return false;
}

// ---- the test mails ----------------------------------------------------------------------

namespace {

QString TestMailRecipientAddress()
{
    const QString to = DeploymentSettings().TestMailRecipient.trimmed();
    return to.isEmpty() ? MailPlaceholderAddress() : to;
}

}

TTestMail SimpleTestMail(const QString& UserName)
{
    return {TestMailRecipientAddress(),
            TranslateText(QStringLiteral("MailFromLynvaleTxt")) + QStringLiteral(", ") + UserName + QStringLiteral(". "),
            QStringLiteral("<p>Test</p>")};
}

TTestMail CapabilityTestMail(const QString& UserName, const QString& ChannelName)
{
    return {TestMailRecipientAddress(), QStringLiteral("Lynvale testmail (") + UserName + QStringLiteral(")"),
            QStringLiteral("<p>This is a test email sent from Lynvale.</p><p><b>Email capability detected:</b> ") +
                ChannelName.toHtmlEscaped() + QStringLiteral("</p>") +
                QStringLiteral("<p>If you received this message, your email system is working correctly.</p>")};
}

void SendTestMail(const TTestMail& Mail)
{
    SendEmailViaChannel(Mail.To, QString(), QString(), Mail.Subject, Mail.HtmlBody, EmailChannel(), {});
}
