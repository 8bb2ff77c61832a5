// The server's copy of stables, horses and rations (horse_api/...) and the pages published
// under external IDs, kept in the store of DevStore.h.
//
// Rules: names of a user's stables and of a stable's horses are unique with letter case
// ignored (409); an unknown ID gives 404, an object of another user 403, a body that is not
// the expected JSON object 400 (an update is checked as a create is; a name holding a line
// break or another control character is refused). A stable delete takes its horses and rations with it.

#include "DevServer.h"
#include "DevStore.h"
#include "foundation/text/uJsonRoutines.h"

#include <QJsonDocument>

#include <memory>

namespace {

bool IsInteger(const QJsonValue& v)
{
    int ignored = 0;
    return JsonValueToInt(v, ignored);
}

bool ReadObject(const TDevRequest& request, QJsonObject& object, QString& why)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(request.Body, &error);
    if (!doc.isObject()) {
        why = QStringLiteral("The body is not a JSON object");
        return false;
    }
    object = doc.object();
    return true;
}

bool ReadName(const QJsonObject& o, QString& name, QString& why)
{
    if (!o.value("name").isString() || o.value("name").toString().trimmed().isEmpty()) {
        why = QStringLiteral("The member name must be a non-empty text");
        return false;
    }
    name = o.value("name").toString();
    // A name is one line of text: no line break or other control character.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            why = QStringLiteral("The member name holds a control character");
            return false;
        }
    return true;
}

bool SameName(const QString& a, const QString& b)
{
    return a.trimmed().toCaseFolded() == b.trimmed().toCaseFolded();
}

// An array of objects whose members Integers are integers; missing: an empty array.
bool ReadIndexedList(const QJsonObject& o, const char* member, const QStringList& integers, QJsonArray& list,
                     QString& why)
{
    const QJsonValue v = o.value(QLatin1String(member));
    if (v.isUndefined() || v.isNull()) {
        list = QJsonArray();
        return true;
    }
    if (!v.isArray()) {
        why = QStringLiteral("%1 must be an array").arg(QLatin1String(member));
        return false;
    }
    for (const QJsonValue& e : v.toArray()) {
        bool ok = e.isObject();
        for (const QString& key : integers)
            ok = ok && IsInteger(e.toObject().value(key));
        if (!ok) {
            why = QStringLiteral("Each element of %1 is an object with %2").arg(QLatin1String(member), integers.join(", "));
            return false;
        }
    }
    list = v.toArray();
    return true;
}

bool ReadStableBody(const TDevRequest& request, QString& name, QJsonArray& mealTimes, QString& why)
{
    QJsonObject o;
    return ReadObject(request, o, why) && ReadName(o, name, why)
           && ReadIndexedList(o, "meal_times", {QStringLiteral("index"), QStringLiteral("seconds")}, mealTimes, why);
}

bool ReadHorseBody(const TDevRequest& request, QString& name, QJsonObject& payload, QString& why)
{
    QJsonObject o;
    if (!ReadObject(request, o, why) || !ReadName(o, name, why))
        return false;
    for (const char* text : {"gender", "date_of_birth"})
        if (o.contains(QLatin1String(text)) && !o.value(QLatin1String(text)).isString()) {
            why = QStringLiteral("%1 must be a text").arg(QLatin1String(text));
            return false;
        }
    if (o.contains("breed_id") && !IsInteger(o.value("breed_id"))) {
        why = QStringLiteral("breed_id must be an integer");
        return false;
    }
    QJsonArray meals, weights;
    if (!ReadIndexedList(o, "meal_hours", {QStringLiteral("index"), QStringLiteral("seconds")}, meals, why)
        || !ReadIndexedList(o, "weight_list", {}, weights, why))
        return false;
    for (const QJsonValue& w : weights) {
        double kg = 0;
        if (!w.toObject().value("date").isString() || !JsonValueToNumber(w.toObject().value("weight"), kg)) {
            why = QStringLiteral("Each weight has a date text and a weight number");
            return false;
        }
    }
    payload = QJsonObject{{"gender", o.value("gender").toString("F")},
                          {"date_of_birth", o.value("date_of_birth").toString()},
                          {"breed_id", o.value("breed_id").toInt()},
                          {"meal_hours", meals},
                          {"weight_list", weights}};
    return true;
}

bool ReadRationBody(const TDevRequest& request, TDevRation& ration, QString& why)
{
    QJsonObject o;
    if (!ReadObject(request, o, why))
        return false;
    if (!o.value("name").isString()) {
        why = QStringLiteral("The member name must be a text");
        return false;
    }
    ration.Name = o.value("name").toString();
    ration.Date = QDate::currentDate();
    if (o.contains("date")) {
        ration.Date = QDate::fromString(o.value("date").toString(), QStringLiteral("yyyy-MM-dd"));
        if (!ration.Date.isValid()) {
            why = QStringLiteral("date must be a yyyy-mm-dd text");
            return false;
        }
    }
    if (!o.value("amounts").isArray()) {
        why = QStringLiteral("amounts must be an array");
        return false;
    }
    QJsonArray amounts;
    for (const QJsonValue& e : o.value("amounts").toArray()) {
        const QJsonObject a = e.toObject();
        double kg = 0;
        if (!e.isObject() || !IsInteger(a.value("feed_id")) || !JsonValueToNumber(a.value("amount"), kg)) {
            why = QStringLiteral("Each amount is an object with an integer feed_id and a numeric amount");
            return false;
        }
        QJsonArray meals;
        if (!ReadIndexedList(a, "meals", {QStringLiteral("index")}, meals, why))
            return false;
        for (const QJsonValue& m : meals) {
            double part = 0;
            if (!JsonValueToNumber(m.toObject().value("meal_amount"), part)) {
                why = QStringLiteral("Each meal has a numeric meal_amount");
                return false;
            }
        }
        amounts.append(QJsonObject{{"feed_id", a.value("feed_id").toInt()}, {"amount", kg}, {"meals", meals}});
    }
    ration.Amounts = amounts;
    return true;
}

TDevResponse JsonReply(const QJsonValue& value, int status = 200)
{
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return TDevResponse::Json(doc.toJson(QJsonDocument::Compact), status);
}

TDevResponse NoContent() { return TDevResponse::Json(QByteArray(), 204); }

QJsonObject RationListEntry(const TDevRation& r)
{
    return QJsonObject{{"ration_id", r.ID}, {"name", r.Name}, {"ext_id", r.ExtID},
                       {"date", r.Date.toString(QStringLiteral("yyyy-MM-dd"))}};
}

// Answers 404 or 403 for an object that is missing or another user's; true when it is the user's.
bool Owned(const void* object, int owner, const TDevRequest& request, const char* kind, TDevResponse& refusal)
{
    if (!object) {
        refusal = TDevResponse::Error(404, QStringLiteral("No such %1").arg(QLatin1String(kind)));
        return false;
    }
    if (owner != request.UserID) {
        refusal = TDevResponse::Error(403, QStringLiteral("The %1 belongs to another user").arg(QLatin1String(kind)));
        return false;
    }
    return true;
}

int IdParam(const TDevRequest& request, const char* name)
{
    return request.Params.value(QLatin1String(name)).toInt();
}

class TMirrorRoutes {
public:
    TMirrorRoutes(TDevServer& server) : FServer(server), FStore(server.StateFolder(QStringLiteral("mirror"))) {}

    TDevResponse Saved(int user, const TDevResponse& success)
    {
        return FStore.Save(user) ? success : TDevResponse::Error(500, QStringLiteral("Cannot store the change"));
    }

    TDevResponse CreateStable(const TDevRequest& request)
    {
        TDevStable stable;
        QString why;
        if (!ReadStableBody(request, stable.Name, stable.MealTimes, why))
            return TDevResponse::Error(400, why);
        QList<TDevStable>& stables = FStore.Stables(request.UserID);
        for (const TDevStable& s : stables)
            if (SameName(s.Name, stable.Name))
                return TDevResponse::Error(409, QStringLiteral("A stable of that name exists"));
        stable.ID = FStore.NewID();
        stable.ExtID = FStore.NewExtID();
        stables.append(stable);
        return Saved(request.UserID, JsonReply(QJsonObject{{"id", stable.ID}, {"ext_id", stable.ExtID}}, 201));
    }

    TDevResponse UpdateStable(const TDevRequest& request)
    {
        int owner = 0;
        TDevStable* stable = FStore.FindStable(IdParam(request, "stable"), owner);
        TDevResponse refusal;
        if (!Owned(stable, owner, request, "stable", refusal))
            return refusal;
        QString name, why;
        QJsonArray meals;
        if (!ReadStableBody(request, name, meals, why))
            return TDevResponse::Error(400, why);
        for (const TDevStable& s : FStore.Stables(owner))
            if (s.ID != stable->ID && SameName(s.Name, name))
                return TDevResponse::Error(409, QStringLiteral("A stable of that name exists"));
        stable->Name = name;
        stable->MealTimes = meals;
        return Saved(owner, NoContent());
    }

    TDevResponse GetStable(const TDevRequest& request)
    {
        int owner = 0;
        const TDevStable* stable = FStore.FindStable(IdParam(request, "stable"), owner);
        TDevResponse refusal;
        if (!Owned(stable, owner, request, "stable", refusal))
            return refusal;
        QJsonArray horses;
        for (const TDevMirrorHorse& h : stable->Horses)
            horses.append(QJsonObject{{"id", h.ID}, {"name", h.Name}, {"ext_id", h.ExtID},
                                      {"gender", h.Payload.value("gender")},
                                      {"breed_id", h.Payload.value("breed_id")}});
        return JsonReply(QJsonObject{{"id", stable->ID}, {"ext_id", stable->ExtID}, {"name", stable->Name},
                                     {"meal_times", stable->MealTimes}, {"horses", horses}});
    }

    TDevResponse ListStables(const TDevRequest& request)
    {
        QJsonArray list;
        for (const TDevStable& s : FStore.Stables(request.UserID))
            list.append(QJsonObject{{"id", s.ID}, {"name", s.Name}, {"ext_id", s.ExtID}});
        return JsonReply(list);
    }

    TDevResponse DeleteStable(const TDevRequest& request)
    {
        int owner = 0;
        const TDevStable* stable = FStore.FindStable(IdParam(request, "stable"), owner);
        TDevResponse refusal;
        if (!Owned(stable, owner, request, "stable", refusal))
            return refusal;
        const int id = stable->ID;
        FStore.Stables(owner).removeIf([id](const TDevStable& s) { return s.ID == id; });
        return Saved(owner, NoContent());
    }

    // Moves a horse with its rations from one of the user's stables to another: 204.
    TDevResponse TransferHorse(const TDevRequest& request)
    {
        const int sourceID = IdParam(request, "source");
        const int targetID = IdParam(request, "target");
        int sourceOwner = 0;
        int targetOwner = 0;
        TDevStable* source = FStore.FindStable(sourceID, sourceOwner);
        TDevStable* target = FStore.FindStable(targetID, targetOwner);
        TDevResponse refusal;
        if (!Owned(source, sourceOwner, request, "stable", refusal) || !Owned(target, targetOwner, request, "stable", refusal))
            return refusal;
        if (sourceID == targetID)
            return TDevResponse::Error(400, QStringLiteral("The source and the target are one stable"));
        int horseOwner = 0;
        TDevStable* holder = nullptr;
        const TDevMirrorHorse* horse = FStore.FindHorse(IdParam(request, "horse"), horseOwner, &holder);
        if (!Owned(horse, horseOwner, request, "horse", refusal))
            return refusal;
        if (holder != source)
            return TDevResponse::Error(404, QStringLiteral("The horse is not in the source stable"));
        for (const TDevMirrorHorse& h : target->Horses)
            if (SameName(h.Name, horse->Name))
                return TDevResponse::Error(409, QStringLiteral("A horse of that name is in the target stable"));
        const int id = horse->ID;
        const TDevMirrorHorse moved = *horse;
        source->Horses.removeIf([id](const TDevMirrorHorse& h) { return h.ID == id; });
        target->Horses.append(moved);
        return Saved(sourceOwner, NoContent());
    }

    TDevResponse CreateHorse(const TDevRequest& request)
    {
        int owner = 0;
        TDevStable* stable = FStore.FindStable(IdParam(request, "stable"), owner);
        TDevResponse refusal;
        if (!Owned(stable, owner, request, "stable", refusal))
            return refusal;
        TDevMirrorHorse horse;
        QString why;
        if (!ReadHorseBody(request, horse.Name, horse.Payload, why))
            return TDevResponse::Error(400, why);
        for (const TDevMirrorHorse& h : stable->Horses)
            if (SameName(h.Name, horse.Name))
                return TDevResponse::Error(409, QStringLiteral("A horse of that name is in the stable"));
        horse.ID = FStore.NewID();
        horse.ExtID = FStore.NewExtID();
        stable->Horses.append(horse);
        return Saved(owner, JsonReply(QJsonObject{{"id", horse.ID}, {"ext_id", horse.ExtID}}, 201));
    }

    TDevResponse UpdateHorse(const TDevRequest& request)
    {
        int owner = 0;
        TDevStable* stable = nullptr;
        TDevMirrorHorse* horse = FStore.FindHorse(IdParam(request, "horse"), owner, &stable);
        TDevResponse refusal;
        if (!Owned(horse, owner, request, "horse", refusal))
            return refusal;
        // An update is checked as a create is (400 for any member a create refuses); the
        // members it carries replace the stored ones, the others stay.
        QString name, why;
        QJsonObject payload;
        if (!ReadHorseBody(request, name, payload, why))
            return TDevResponse::Error(400, why);
        for (const TDevMirrorHorse& h : stable->Horses)
            if (h.ID != horse->ID && SameName(h.Name, name))
                return TDevResponse::Error(409, QStringLiteral("A horse of that name is in the stable"));
        const QJsonObject sent = QJsonDocument::fromJson(request.Body).object();
        horse->Name = name;
        for (auto it = payload.constBegin(); it != payload.constEnd(); ++it)
            if (sent.contains(it.key()))
                horse->Payload.insert(it.key(), it.value());
        return Saved(owner, NoContent());
    }

    TDevResponse GetHorse(const TDevRequest& request)
    {
        int owner = 0;
        const TDevMirrorHorse* horse = FStore.FindHorse(IdParam(request, "horse"), owner);
        TDevResponse refusal;
        if (!Owned(horse, owner, request, "horse", refusal))
            return refusal;
        QJsonObject reply = horse->Payload;
        QJsonArray rations;
        for (const TDevRation& r : horse->Rations)
            rations.append(RationListEntry(r));
        reply.insert("id", horse->ID);
        reply.insert("ext_id", horse->ExtID);
        reply.insert("name", horse->Name);
        reply.insert("rations", rations);
        return JsonReply(reply);
    }

    TDevResponse DeleteHorse(const TDevRequest& request)
    {
        int owner = 0;
        TDevStable* stable = nullptr;
        const TDevMirrorHorse* horse = FStore.FindHorse(IdParam(request, "horse"), owner, &stable);
        TDevResponse refusal;
        if (!Owned(horse, owner, request, "horse", refusal))
            return refusal;
        const int id = horse->ID;
        stable->Horses.removeIf([id](const TDevMirrorHorse& h) { return h.ID == id; });
        return Saved(owner, NoContent());
    }

    TDevResponse CreateRation(const TDevRequest& request)
    {
        int owner = 0;
        TDevMirrorHorse* horse = FStore.FindHorse(IdParam(request, "horse"), owner);
        TDevResponse refusal;
        if (!Owned(horse, owner, request, "horse", refusal))
            return refusal;
        TDevRation ration;
        QString why;
        if (!ReadRationBody(request, ration, why))
            return TDevResponse::Error(400, why);
        ration.ID = FStore.NewID();
        ration.ExtID = FStore.NewExtID();
        horse->Rations.append(ration);
        return Saved(owner, JsonReply(QJsonObject{{"id", ration.ID}, {"ext_id", ration.ExtID}}, 202));
    }

    TDevResponse UpdateRation(const TDevRequest& request)
    {
        int owner = 0;
        TDevRation* ration = FStore.FindRation(IdParam(request, "ration"), owner);
        TDevResponse refusal;
        if (!Owned(ration, owner, request, "ration", refusal))
            return refusal;
        TDevRation changed;
        QString why;
        if (!ReadRationBody(request, changed, why))
            return TDevResponse::Error(400, why);
        ration->Name = changed.Name;
        ration->Date = changed.Date;
        ration->Amounts = changed.Amounts;
        return Saved(owner, NoContent());
    }

    TDevResponse GetRation(const TDevRequest& request)
    {
        int owner = 0;
        TDevMirrorHorse* horse = nullptr;
        const TDevRation* ration = FStore.FindRation(IdParam(request, "ration"), owner, &horse);
        TDevResponse refusal;
        if (!Owned(ration, owner, request, "ration", refusal))
            return refusal;
        return JsonReply(QJsonObject{{"id", ration->ID}, {"ext_id", ration->ExtID}, {"name", ration->Name},
                                     {"date", ration->Date.toString(QStringLiteral("yyyy-MM-dd"))},
                                     {"horse_id", horse->ID}, {"amounts", ration->Amounts}});
    }

    TDevResponse ListRations(const TDevRequest& request)
    {
        int owner = 0;
        const TDevMirrorHorse* horse = FStore.FindHorse(IdParam(request, "horse"), owner);
        TDevResponse refusal;
        if (!Owned(horse, owner, request, "horse", refusal))
            return refusal;
        QJsonArray list;
        for (const TDevRation& r : horse->Rations)
            list.append(RationListEntry(r));
        return JsonReply(list);
    }

    TDevResponse DeleteRation(const TDevRequest& request)
    {
        int owner = 0;
        TDevMirrorHorse* horse = nullptr;
        const TDevRation* ration = FStore.FindRation(IdParam(request, "ration"), owner, &horse);
        TDevResponse refusal;
        if (!Owned(ration, owner, request, "ration", refusal))
            return refusal;
        const int id = ration->ID;
        horse->Rations.removeIf([id](const TDevRation& r) { return r.ID == id; });
        return Saved(owner, NoContent());
    }

    // A page is published under its object's external ID. The first post is taken from
    // whoever knows the ID (128 random bits, sent only to the owner); a replacement only
    // with the owner's token in the query item "owner" (a path token of the owner). A
    // token that is sent must be the owner's.
    TDevResponse PostPage(const QString& kind, const TDevRequest& request)
    {
        const QString ext = request.Params.value(QStringLiteral("external"));
        const int owner = FStore.OwnerOfExtID(kind, ext);
        if (owner < 0)
            return TDevResponse::Error(404, QStringLiteral("No %1 with that external ID").arg(kind));
        const QString token = request.Query.queryItemValue(QStringLiteral("owner"));
        if (!token.isEmpty() || FStore.HasPage(kind, ext)) {
            int sender = 0;
            QString why;
            if (!FServer.ReadUserToken(QStringLiteral("token"), token, sender, why))
                return TDevResponse::Error(403, QStringLiteral("Only the page's owner replaces it: ") + why);
            if (sender != owner)
                return TDevResponse::Error(403, QStringLiteral("The page belongs to another user"));
        }
        if (!FStore.SavePage(kind, ext, request.Body))
            return TDevResponse::Error(500, QStringLiteral("Cannot store the page"));
        return TDevResponse::Json("{\"result\": \"created\"}", 201);
    }

    TDevResponse GetPage(const QString& kind, const TDevRequest& request)
    {
        QByteArray html;
        if (!FStore.ReadPage(kind, request.Params.value(QStringLiteral("external")), html))
            return TDevResponse::Error(404, QStringLiteral("No such page"));
        return TDevResponse{200, html, "text/html; charset=utf-8"};
    }

private:
    TDevServer& FServer;
    TDevStore FStore;
};

} // namespace

void RegisterMirrorRoutes(TDevServer& server)
{
    auto routes = std::make_shared<TMirrorRoutes>(server);
    using TMethod = TDevResponse (TMirrorRoutes::*)(const TDevRequest&);
    // Registered for every method, so each replaces the endpoint table's placeholder; any
    // other method than the route's gets 405.
    auto route = [&server, routes](const QByteArray& method, const char* pattern, TMethod handler) {
        server.Route("", QString::fromLatin1(pattern), [routes, method, handler](const TDevRequest& request) {
            if (request.Method != method)
                return TDevResponse::Error(405, QStringLiteral("Use ") + QString::fromLatin1(method));
            return ((*routes).*handler)(request);
        });
    };
    route("POST", "horse_api/stable/create/{token}/", &TMirrorRoutes::CreateStable);
    route("GET", "horse_api/stable/list/{token}/", &TMirrorRoutes::ListStables);
    route("DELETE", "horse_api/stable/delete/{token}/{stable:int}/", &TMirrorRoutes::DeleteStable);
    route("GET", "horse_api/stable/{token}/{stable:int}/", &TMirrorRoutes::GetStable);
    route("PUT", "horse_api/stable/update/{token}/{stable:int}/", &TMirrorRoutes::UpdateStable);
    route("POST", "horse_api/horse/create/{token}/{stable:int}/", &TMirrorRoutes::CreateHorse);
    route("POST", "horse_api/stable/{token}/{source:int}/transfer_horse/{target:int}/{horse:int}/",
          &TMirrorRoutes::TransferHorse);
    route("DELETE", "horse_api/horse/delete/{token}/{horse:int}/", &TMirrorRoutes::DeleteHorse);
    route("GET", "horse_api/horse/{token}/{horse:int}/", &TMirrorRoutes::GetHorse);
    route("PUT", "horse_api/horse/update/{token}/{horse:int}/", &TMirrorRoutes::UpdateHorse);
    route("POST", "horse_api/ration/create/{token}/{horse:int}/", &TMirrorRoutes::CreateRation);
    route("GET", "horse_api/ration/list/{token}/{horse:int}/", &TMirrorRoutes::ListRations);
    route("PUT", "horse_api/ration/update/{token}/{ration:int}/", &TMirrorRoutes::UpdateRation);
    route("GET", "horse_api/ration/{token}/{ration:int}/", &TMirrorRoutes::GetRation);
    route("DELETE", "horse_api/ration/delete/{token}/{ration:int}/", &TMirrorRoutes::DeleteRation);
    for (const char* kind : {"stable", "horse", "ration"}) {
        const QString k = QString::fromLatin1(kind);
        server.Route("", QStringLiteral("horse_api/%1/static/{external}/").arg(k), [routes, k](const TDevRequest& request) {
            if (request.Method != "POST")
                return TDevResponse::Error(405, QStringLiteral("Use POST"));
            return routes->PostPage(k, request);
        });
        server.Route("", QStringLiteral("horse/horse/%1/static/{external}/").arg(k), [routes, k](const TDevRequest& request) {
            if (request.Method != "GET" && request.Method != "HEAD")
                return TDevResponse::Error(405, QStringLiteral("Use GET"));
            return routes->GetPage(k, request);
        });
    }
}
