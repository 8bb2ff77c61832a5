#include "uTransportStables.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/text/FormatSettings.h"
#include "register/stable/HorseDict.h"
#include "register/seams/IProgramWindow.h"
#include "register/seams/IStableRegister.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/settings/uLogs.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"
#include "shell/webhorse/uWebHorse.h"
#include "shell/webhorse/uWebHorseServer.h"

#include <QFile>
#include <QFileInfo>

namespace {

QList<THorse*> ActiveHorses(const TStable& Stable)
{
    QList<THorse*> horses;
    for (int key : Stable.HorseCollection().Keys()) {
        THorse* horse = Stable.HorseCollection().GetHorse(key);
        if (horse && !horse->IsArchived())
            horses << horse;
    }
    return horses;
}

// A name that can only mean a file directly inside a folder.
bool IsPlainFileName(const QString& Name)
{
    if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String(".."))
        return false;
    for (QChar c : Name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Whether a horse of the register other than Except shows the user picture Name.
bool PictureUsedInRegister(const QString& Name, const THorse* Except)
{
    for (const TStable* stable : GStableCollection().Stables())
        for (int key : stable->HorseCollection().Keys()) {
            const THorse* horse = stable->HorseCollection().GetHorse(key);
            if (horse && horse != Except && horse->Data.HorseImageSource == hiUserHorse
                && horse->Data.ImageFileName == Name)
                return true;
        }
    return false;
}

void DeleteUserHorseImage(const THorse& Horse)
{
    if (Horse.Data.HorseImageSource != hiUserHorse)
        return;
    const QString name = Horse.Data.ImageFileName;
    if (!IsPlainFileName(name) || PictureUsedInRegister(name, &Horse))
        return;
    const QFileInfo file(TPreferences::UserDataImageFolder() + name);
    if (file.isFile() || file.isSymLink())
        QFile::remove(file.filePath());
}

bool TransportStableNameTaken(const QString& Name)
{
    for (const auto& stable : TransportStables())
        if (stable->Name() == Name)
            return true;
    return StableRegister().StableNameExists(Name);
}

} // namespace

std::vector<std::unique_ptr<TStable>>& TransportStables()
{
    static std::vector<std::unique_ptr<TStable>> stables;
    static const bool resetRegistered = RegisterProgramStateReset([] { stables.clear(); });
    Q_UNUSED(resetRegistered);
    return stables;
}

QString TransportStableBaseName()
{
    QString name = QStringLiteral("W") + TranslateText(QStringLiteral("StableTxt")) + u' '
                   + ClockToday().toString(GFormatSettings().ShortDateFormat) + u'-';
    name.replace(u'.', u'_');
    name.replace(u'/', u'_');
    return name;
}

TTransportStablePreparation::TTransportStablePreparation() = default;
TTransportStablePreparation::~TTransportStablePreparation() = default;

bool TTransportStablePreparation::MakeTransportStable(int SelectedCount)
{
    if (SelectedCount <= 0) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("HorseTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt")));
        return false;
    }
    if (ActiveStable)
        return false;
    auto stable = std::make_unique<TStable>();
    stable->SetStableType(stWebStable);
    ++WebStableNo;
    const QString base = TransportStableBaseName();
    while (TransportStableNameTaken(base + QString::number(WebStableNo)))
        ++WebStableNo;
    stable->SetName(base + QString::number(WebStableNo));
    QuickFeedListName.clear();
    stable->SetFeedListName();
    stable->InitializeMealhours();
    stable->InitializeFeedListWithGuarantyFeeds();
    ActiveStable = std::move(stable);
    return true;
}

QString TTransportStablePreparation::ConfirmTransportStable(const QString& StableName,
                                                            TWebHorseInfoCollection& Collection,
                                                            const QList<int>& Keys)
{
    if (!ActiveStable)
        return QString();
    QString name = StableName.trimmed();
    if (!CheckIllegalNameChars(name))
        name = ReplaceIllegalNameChars(name);
    if (name.isEmpty())
        name = ActiveStable->Name();
    ActiveStable->SetName(name);
    ActiveStable->SetFeedListName();

    int duplicates = 0;
    for (int key : Keys) {
        const TWebHorseInfo* record = Collection.GetWebHorseInfo(key);
        if (!record)
            continue;
        std::unique_ptr<THorse> horse =
            GetWebHorseFromServer(record->ID, AddTemplateRoughageFeed, Collection.GetWebHorseName(record->ID));
        if (!horse)
            continue;
        const QStringList taken = ActiveStable->ActiveHorseList();
        if (taken.contains(horse->Name())) {
            QString candidate;
            do
                candidate = horse->Name() + u'-' + QString::number(++duplicates);
            while (ActiveStable->HasHorse(candidate));
            horse->SetName(candidate);
        }
        ActiveStable->AddHorse(std::move(horse));
    }
    for (int key : Keys)
        Collection.RemoveWebHorseInfo(key);

    if (!QuickFeedListName.isEmpty()) {
        ActiveStable->SetActiveQuickFeedList(QuickFeedListName);
        TFeedList& quick = ActiveStable->QuickFeedList();
        quick.ClearFeedSelections();
        if (AddTemplateRoughageFeed) {
            quick.SelectAllFeedClassIdenticalFeeds(1);
            quick.AddSelectionOfFeedClassIdenticalFeeds(2);
        } else {
            quick.SelectAllFeeds();
        }
        for (THorse* horse : ActiveHorses(*ActiveStable))
            if (horse->FeedList)
                horse->FeedList->TransferSelectedFeedInfos(quick);
    }
    TransportStables().push_back(std::move(ActiveStable));
    QuickFeedListName.clear();
    return name;
}

void TTransportStablePreparation::CancelTransportStable()
{
    ActiveStable.reset();
    QuickFeedListName.clear();
}

void DeleteUserHorseImages(const TStable& Stable)
{
    for (const THorse* horse : ActiveHorses(Stable))
        DeleteUserHorseImage(*horse);
}

void CancelTransportStables()
{
    auto& stables = TransportStables();
    while (!stables.empty()) {
        DeleteUserHorseImages(*stables.back());
        stables.pop_back();
    }
}

int TransferTransportStables()
{
    auto& stables = TransportStables();
    int transferred = 0;
    while (!stables.empty()) {
        if (GStableCollection().TotalCount() > TStableCollection::MaxKey) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("TooManyStablesTxt")) + QStringLiteral(" (")
                                       + QString::number(GStableCollection().TotalCount()) + u')');
            break;
        }
        TStable* stable = stables.front().get();
        stable->SetName(GStableCollection().GetUniqueStableName(stable->Name()));
        stable->SetFeedListName();
        // From here the register owns the stable.
        stables.front().release();
        stables.erase(stables.begin());
        StableRegister().AddStableToRunningLynvale(stable);
        ++transferred;
        for (THorse* horse : ActiveHorses(*stable)) {
            PostWebHorseConsultant(*horse, false);
            horse->AddWebHorseContactInfo();
        }
    }
    if (transferred > 0)
        GStableCollection().SaveUserData(QStringLiteral("TransferTransportStables"));
    ProgramWindow().SetHorseAndStableControlVisibility();
    return transferred;
}

bool GiveBackWebHorse(TWebHorseInfo& Record, bool AddTemplateRoughageFeed)
{
    if (Record.Consultant.isEmpty())
        return false;
    const std::unique_ptr<THorse> horse = GetWebHorseFromServer(Record.ID, AddTemplateRoughageFeed, Record.Horsename);
    if (!horse)
        return false;
    bool givenBack = false;
    if (UserNotifier().Ask(TDialogKind::YesNo, Record.Horsename,
                           TranslateText(QStringLiteral("SetHorseToUnhandledTxt")) + QStringLiteral(" ?"))
        == TDialogAnswer::Yes) {
        horse->WebConsultantUserID.clear();
        horse->WebConsultantName.clear();
        if (PostWebHorseConsultant(*horse, true)) {
            Record.Consultant.clear();
            givenBack = true;
        }
    }
    // The fetch saved the horse's picture again; this copy is nobody's.
    DeleteUserHorseImage(*horse);
    return givenBack;
}

QStringList UserQuickFeedListNames()
{
    QStringList names;
    const std::unique_ptr<TLnvClasses>& holder = GLnvClasses();
    if (holder && holder->UserFeedListCollection)
        holder->UserFeedListCollection->GetFeedListNameList(names);
    return names;
}

QString QuickFeedListsInfoText(const QString& ChosenName)
{
    const std::unique_ptr<TLnvClasses>& holder = GLnvClasses();
    const std::shared_ptr<TFeedList> chosen = holder && holder->UserFeedListCollection && !ChosenName.isEmpty()
                                                  ? holder->UserFeedListCollection->GetFeedList(ChosenName)
                                                  : nullptr;
    QStringList lines;
    if (!chosen) {
        const QStringList names = UserQuickFeedListNames();
        lines << QString::number(names.size()) + u' ' + TranslateText(QStringLiteral("FeedListsTxt")) << QString();
        lines << names;
    } else {
        lines << TranslateText(QStringLiteral("FeedListTxt")) + u' ' + chosen->FeedListName << QString();
        QList<int> ids;
        chosen->GetFeedIDsTypeSortedAsIDList(ids);
        for (int id : ids)
            if (const TFeedProperties* p = TFeedList::GetFeedProperty(GFeedCollection().get(), id))
                lines << p->FeedName;
    }
    return lines.join(QStringLiteral("\r\n"));
}
