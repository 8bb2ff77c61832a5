#include "uHorseFormulateRation.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/seams/IMainWindowMessages.h"
#include "register/stable/uStableCollection.h"

namespace {


} // namespace

namespace {

// The ration's name, server ID and feeds: what formulating may change.
QString FormulatePrint(const TFeedList& Ration)
{
    QStringList print{Ration.FeedListName, QString::number(Ration.ServerID())};
    for (int id : Ration.FeedIDs())
        print << QString::number(id);
    return print.join(u' ');
}

TFormulateRationResult Formulate(THorse& Horse, const TRationChoiceAsker& AskRationChoice,
                                 const TNameConflictAsker& NameAsker);

} // namespace

TFormulateRationResult FormulateRation(THorse& Horse, const TRationChoiceAsker& AskRationChoice,
                                       const TNameConflictAsker& NameAsker)
{
    const QString before = FormulatePrint(*Horse.FeedList);
    const TFormulateRationResult result = Formulate(Horse, AskRationChoice, NameAsker);
    if (FormulatePrint(*Horse.FeedList) != before)
        TellRationChanged(Horse);
    return result;
}

namespace {

TFormulateRationResult Formulate(THorse& Horse, const TRationChoiceAsker& AskRationChoice,
                                 const TNameConflictAsker& NameAsker)
{
    TFormulateRationResult result;
    TFeedList& ration = *Horse.FeedList;

    // 1. The records become the server's; a horse that did not come back leaves them as
    //    they were, and then only a ration the server never had is created.
    const bool cameBack = Horse.ServerUpdateOfRationDictionary();

    // 2. The ration made sure on the server.
    const bool noRecord = Horse.RationDictionary().empty() || ration.ServerID() <= 0;
    if (noRecord && (ration.ServerID() <= 0 || cameBack)) {
        if (ration.FeedListName.isEmpty())
            ration.FeedListName = T("RationTxt");
        Horse.CreateRationOnServer();
    }

    // 3. Change this ration or start a new one.
    if (Horse.IsFed()) {
        const QString display = RationNameDisplayText(ration);
        const TRationChoice choice =
            AskRationChoice ? AskRationChoice(T("FormulateRationTxt"),
                                              T("RationTxt") + u' ' + display + u' ' + TLower("ExistsTxt"),
                                              {T("CreateNewRationTxt"), T("ChangeTxt") + u' ' + display,
                                               T("CancelTxt")})
                            : TRationChoice::Cancel;
        if (choice == TRationChoice::Cancel) {
            result.Cancelled = true;
            return result;
        }
        if (choice == TRationChoice::Yes) {
            // The name first: a cancelled name changes nothing.
            const QString name = GStableCollection().GetUniqueFeedListNameWithUserInput(Horse, NameAsker);
            if (name.isEmpty()) {
                result.NewRationRefused = true;
            } else if (ration.ServerID() > 0 && !Horse.ServerUpdateRation(ration.ServerID())) {
                // The server did not take the old ration's last state: it stays the ration.
                result.NewRationRefused = true;
                UserNotifier().ShowMessage(T("RationTxt") + u' ' + display + QStringLiteral(": ") +
                                           T("UpdateTxt") + u' ' + TLower("FailedTxt"));
            } else {
                ration.Clear();
                ration.SetServerID(0);
                ration.FeedListName = name;
                Horse.CreateRationOnServer();
                result.NewRation = true;
                MainWindowMessages().ShowInfoToUser(Horse.Name() + QStringLiteral(". ") + T("NameOfTxt") + u' ' +
                                                    TranslateNoun(QStringLiteral("RationTxt")) + QStringLiteral(": ") +
                                                    RationNameDisplayText(ration));
            }
        }
    }

    // 4. Feeds that no longer exist.
    if (ration.MissingFeedCount() > 0) {
        result.RemovedFeeds = ration.MissingFeedCount();
        ration.RemoveIllegalFeeds();
        ration.InitMissingFeedCount();
        UserNotifier().ShowMessage(Horse.Name() + QStringLiteral(": ") + T("UpdateTxt") + u' ' +
                                   TLower("FeedSelectionTxt") + u'\n' + QString::number(result.RemovedFeeds) + u' ' +
                                   TLower("InvalidTxt") + u' ' + TranslateNoun(QStringLiteral("FeedsTxt")) + u' ' +
                                   TLower("RemovedFromFeedListTxt"));
    }

    // 5. Without roughage the feed selection, else every feed selected and on to the amounts.
    result.ToAllocation = ration.ContainsFeedType(RoughageFeedClass);
    if (result.ToAllocation)
        ration.SelectAllFeeds();
    return result;
}

} // namespace
