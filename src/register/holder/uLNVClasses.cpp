#include "uLNVClasses.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDomElement>
#include <QFileInfo>

QString UserFeedListCollectionFileName()
{
    return TPreferences::FeedsFolder() + QStringLiteral("UserFeedListCollection.xml");
}

QString DefaultTreatmentsFileName() { return TPreferences::OffLineFolder() + QStringLiteral("DefaultTreatments.xml"); }

QString UserTreatmentsFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserTreatments.xml"); }

TLnvClasses::TLnvClasses(bool Debug)
    : FDebug(Debug)
{
    InitBreeds();
    InitUserFeedListCollection();
}

void TLnvClasses::InitBreeds()
{
    GStandardBreeds() = std::make_unique<TBreeds>();
    GUserBreeds() = std::make_unique<TBreeds>();
}

void TLnvClasses::InitUserFeedListCollection()
{
    UserFeedListCollection = std::make_unique<TFeedListCollection>();
    UserFeedListCollection->SetCollFileName(QStringLiteral("UserFeedListCollection.xml"));
    UserFeedListCollection->LoadQuickListFile(UserFeedListCollectionFileName());
    QStringList names;
    UserFeedListCollection->GetFeedListNameList(names);
    for (const QString& name : names)
        if (const auto list = UserFeedListCollection->GetFeedList(name))
            list->IsQuickFeedList = true;
}

void TLnvClasses::InitTreatments()
{
    UserTreatments = std::make_unique<TTreatmentDescriptorsOrganizer>();
    UserTreatments->SetActiveCountry(TPreferences::ActiveCountry());
    UserTreatments->LoadfromXMLFile(DefaultTreatmentsFileName());
    const QString userFile = UserTreatmentsFileName();
    if (QFileInfo::exists(userFile)) {
        TTreatmentDescriptorsOrganizer user;
        user.SetActiveCountry(UserTreatments->ActiveCountry());
        if (user.LoadfromXMLFile(userFile))
            UserTreatments->SupplementWithUserTreatmentNames(user);
    }
}

namespace {

// Runs a save; a failure is logged and told, and false returned.
template <typename Save>
bool SaveAndTell(const QString& FileName, Save&& save)
{
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        ErrorLog(QStringLiteral("Could not save ") + FileName + QStringLiteral(": ") + message);
        UserNotifier().ShowMessage(message);
        return false;
    }
}

} // namespace

bool TLnvClasses::CloseUserFeedListCollection()
{
    if (!UserFeedListCollection)
        return true;
    const QString fileName = TPreferences::FeedsFolder() + UserFeedListCollection->CollFileName();
    // A damaged file set aside at start is not replaced by an empty collection.
    const bool saved = UserFeedListCollection->KeepsDamagedFileAside()
                       || SaveAndTell(fileName, [&] { UserFeedListCollection->Savetofile(fileName); });
    UserFeedListCollection.reset();
    return saved;
}

bool TLnvClasses::CloseBreeds()
{
    GStandardBreeds().reset();
    if (!GUserBreeds() || GUserBreeds()->Count() == 0)
        return true;
    const QString fileName = TBreeds::UserBreedsFileName();
    const bool saved = GUserBreeds()->SaveUserBreedsToJSONFile(fileName);
    if (!saved) // the collection has told the user
        ErrorLog(QStringLiteral("Could not save ") + fileName);
    GUserBreeds().reset();
    return saved;
}

// Each collection hands out its names sorted.
void TLnvClasses::GetBreedsAvailableCombined(QStringList& Sl) const
{
    if (GStandardBreeds())
        GStandardBreeds()->GetGlobalBreedNames(Sl);
    if (GUserBreeds())
        GUserBreeds()->GetGlobalBreedNames(Sl);
}

void TLnvClasses::GetBreedsAvailableCombined(QStringList& Sl, int ActiveCountry) const
{
    if (GStandardBreeds())
        GStandardBreeds()->GetBreedNames(ActiveCountry, Sl);
    if (GUserBreeds())
        GUserBreeds()->GetBreedNames(ActiveCountry, Sl);
}

bool TLnvClasses::CloseTreatments()
{
    if (!UserTreatments)
        return true;
    const QString fileName = UserTreatmentsFileName();
    const bool saved = SaveAndTell(fileName, [&] { UserTreatments->SaveToXMLFile(fileName); });
    UserTreatments.reset();
    return saved;
}

std::unique_ptr<TLnvClasses>& GLnvClasses()
{
    static std::unique_ptr<TLnvClasses> holder;
    static const bool resetRegistered = RegisterProgramStateReset([] { holder.reset(); });
    (void)resetRegistered;
    return holder;
}

void ResetLnvClasses() { GLnvClasses().reset(); }
