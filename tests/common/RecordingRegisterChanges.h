#pragma once
// Records what the register's notifier tells, in order: "Stable <name>: <what>",
// "Horse <name>: <what>", "FeedList <name>" and "Register", the mask as the names of its
// bits joined by "|"; and each stable change with its stable (a name may be shared by a
// server copy read meanwhile). It listens while it lives.

#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <utility>

class TRecordingRegisterChanges {
public:
    TRecordingRegisterChanges()
    {
        TRegisterNotifier& notifier = RegisterNotifier();
        QObject::connect(&notifier, &TRegisterNotifier::StableChanged, FContext.get(),
                         [this](TStable* Stable, TStableChanges What) {
                             Changes << QStringLiteral("Stable ") + Stable->Name() + QStringLiteral(": ") + Names(What);
                             StableChanges.append({Stable, What});
                         });
        QObject::connect(&notifier, &TRegisterNotifier::HorseChanged, FContext.get(),
                         [this](THorse* Horse, THorseChanges What) {
                             Changes << QStringLiteral("Horse ") + Horse->Name() + QStringLiteral(": ") + Names(What);
                         });
        QObject::connect(&notifier, &TRegisterNotifier::FeedListChanged, FContext.get(),
                         [this](TFeedList* List) { Changes << QStringLiteral("FeedList ") + List->FeedListName; });
        QObject::connect(&notifier, &TRegisterNotifier::RegisterChanged, FContext.get(),
                         [this] { Changes << QStringLiteral("Register"); });
    }

    // The changes that begin with Prefix.
    QStringList Of(const QString& Prefix) const
    {
        QStringList found;
        for (const QString& change : Changes)
            if (change.startsWith(Prefix))
                found << change;
        return found;
    }

    // How often Stable itself was told changed in What.
    int Count(const TStable* Stable, TStableChange What) const
    {
        int n = 0;
        for (const auto& [stable, what] : StableChanges)
            n += stable == Stable && what.testFlag(What) ? 1 : 0;
        return n;
    }

    QStringList Changes;
    QList<std::pair<const TStable*, TStableChanges>> StableChanges;

private:
    static QString Names(TStableChanges What)
    {
        const std::pair<TStableChange, const char*> bits[] = {
            {TStableChange::Name, "Name"},     {TStableChange::Settings, "Settings"}, {TStableChange::Horses, "Horses"},
            {TStableChange::Groups, "Groups"}, {TStableChange::Reports, "Reports"},   {TStableChange::Diary, "Diary"}};
        QStringList names;
        for (const auto& [bit, name] : bits)
            if (What.testFlag(bit))
                names << QString::fromLatin1(name);
        return names.join(u'|');
    }
    static QString Names(THorseChanges What)
    {
        const std::pair<THorseChange, const char*> bits[] = {
            {THorseChange::Name, "Name"},   {THorseChange::Properties, "Properties"}, {THorseChange::Weight, "Weight"},
            {THorseChange::Ration, "Ration"}, {THorseChange::Diary, "Diary"},       {THorseChange::Treatments, "Treatments"},
            {THorseChange::Picture, "Picture"}, {THorseChange::Owner, "Owner"},     {THorseChange::Reports, "Reports"}};
        QStringList names;
        for (const auto& [bit, name] : bits)
            if (What.testFlag(bit))
                names << QString::fromLatin1(name);
        return names.join(u'|');
    }

    std::unique_ptr<QObject> FContext = std::make_unique<QObject>();
};
