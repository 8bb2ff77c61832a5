#include "uHorseChanges.h"

#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"

THorseChangeScope::THorseChangeScope(THorse& Horse) : FHorse(Horse), FBefore(Print(Horse)) {}

THorseChangeScope::~THorseChangeScope()
{
    const TPrint after = Print(FHorse);
    THorseChanges what;
    if (after.Name != FBefore.Name)
        what |= THorseChange::Name;
    if (after.Owner != FBefore.Owner)
        what |= THorseChange::Owner;
    if (after.Picture != FBefore.Picture)
        what |= THorseChange::Picture;
    if (after.Data != FBefore.Data)
        what |= THorseChange::Properties;
    if (after.Weights != FBefore.Weights)
        what |= THorseChange::Weight;
    if (after.Ration != FBefore.Ration)
        what |= THorseChange::Ration;
    RegisterNotifier().NotifyHorseChanged(&FHorse, what);
}

THorseChangeScope::TPrint THorseChangeScope::Print(const THorse& Horse)
{
    TPrint p;
    p.Name = Horse.Name();
    p.Owner = Horse.HorseOwner + u'\n' + Horse.StoredOwnerEmail();
    QStringList data;
    Horse.Data.AsXML(data, 0);
    for (const QString& line : data)
        (line.contains(QLatin1String("<Image")) ? p.Picture : p.Data) << line;
    p.Data << QString::number(Horse.BreedID) << QString::number(int(Horse.IsGrazing));
    for (int i = 0; i < Horse.BodyWeights.Count(); ++i)
        if (const TWeight* w = Horse.BodyWeights.GetWeight(i))
            p.Weights << w->Date << w->Weight << w->WeightRegistration;
    if (Horse.FeedList)
        for (int id : Horse.FeedList->FeedIDs())
            if (const TFeedInfo* info = Horse.FeedList->GetInfo(id))
                p.Ration << id << info->Kilo() << info->Price();
    return p;
}
