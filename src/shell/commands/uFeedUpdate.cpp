#include "uFeedUpdate.h"

#include "foundation/server/uServerBase.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/stable/uStable.h"
#include "shell/tree/uMainTree.h"

namespace {


}

bool ReloadWorkingFeedCollection(TFeedList* Guaranty)
{
    if (!ServerOnline())
        return false;
    auto collection = std::make_shared<TFeedCollection>();
    // The values per kg dry matter are the collection's own default.
    if (!collection->PopulateUserFeedPropertiesDictionary(UserAccount().UserID))
        return false;
    GFeedCollection() = collection;
    if (Guaranty) {
        Guaranty->Clear();
        Guaranty->RepresentGuarantyFeedsInFeedCollection(collection.get());
    }
    return true;
}

void UpdateMyFeeds_FeedListFromFeedCollection(TMainTreeServices& Tree)
{
    if (TFeedList* mine = Tree.GetMyFeedsFeedlist()) {
        mine->Clear();
        mine->RepresentUserFeedsInFeedCollection(GFeedCollection().get());
    }
}

QString ToggleFeedUpdateFromVarnhold()
{
    TUserPreferences* preferences = GUserPreferences();
    const bool disabled = preferences ? !preferences->DisableFeedUpdateFromVarnhold() : false;
    if (preferences)
        preferences->SetDisableFeedUpdateFromVarnhold(disabled);
    return disabled ? T("NoFeedUpdatesOnNextProgramStartTxt") : T("NormalFeedUpdatesOnNextProgramStartTxt");
}

bool MaintenanceAccessGranted(const QString& Answer)
{
    QString word;
    try {
        word = DeploymentSettings().MaintenanceAccessWord;
    } catch (const std::exception&) {
        return false;
    }
    if (word.size() != 8)
        return false;
    QString upper = Answer;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return upper == word;
}

QString DeleteAllStableFeeds(const QList<TStable*>& Stables)
{
    int count = 0;
    for (TStable* stable : Stables) {
        if (!stable)
            continue;
        stable->StableFeedList().Clear();
        ++count;
    }
    return QString::number(count) + QStringLiteral(" Stable feedlists cleared");
}

QString AddGuarantyFeedsToStables(TFeedList* Guaranty, const QList<TStable*>& Stables)
{
    if (!Guaranty)
        return T("GuarantyFeedlistTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt"))
               + QStringLiteral("\r\n") + T("TaskAbortedTxt");
    int count = 0;
    for (TStable* stable : Stables) {
        if (!stable)
            continue;
        ++count;
        Guaranty->SelectAllFeeds();
        stable->StableFeedList().TransferSelectedFeedInfos(*Guaranty);
        Guaranty->ClearFeedSelections();
    }
    return QString::number(count) + u' ' + T("FeedListsTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("UpdatedTxt"));
}

int ApplyEPCountry(int Country)
{
    const T3CountryEPSelection selection = CountryEPSelection(Country);
    auto& setup = GUserRequirementSetup();
    if (!setup)
        setup = CreateUserRequirementSetup(Country);
    setup->LoadFromCountryEPSelection(selection);
    if (const auto& system = GRequirementSystem())
        if (T3Requirement* requirement = system->FindRequirement(selection.CountryDefaultRequirementType()))
            system->SetActiveRequirement(requirement);
    if (TUserPreferences* preferences = GUserPreferences())
        preferences->SetLastUsedEPCountryID(setup->SelectedRequirementsCountry());
    return setup->SelectedRequirementsCountry();
}
