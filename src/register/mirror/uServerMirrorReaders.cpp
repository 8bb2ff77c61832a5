/*
 * Turns the server's JSON answers into create replies, stables, stable lists, horses and rations.
 * The public readers parse the body, then read members through helpers that report presence apart
 * from kind: a missing member leaves its target alone, while one of the wrong kind makes the whole
 * read fail. The readers keep no state between calls; each builds new objects for the caller, and
 * the horse and ration readers also fill the ration dictionary, body weights and meals along the
 * way.
 */
#include "uServerMirrorReaders.h"
#include "foundation/text/uJsonRoutines.h"

#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// False for a parse error or a top-level value that is no object; Object is untouched then.
bool ParseObject(const QByteArray& Body, QJsonObject& Object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(Body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    Object = doc.object();
    return true;
}

bool ReadInt(const QJsonValue& Value, int& Result) { return JsonValueToInt(Value, Result); }

// Member Name as an integer: true and untouched when missing, false when of the wrong kind.
bool ReadIntMember(const QJsonObject& O, const char* Name, bool& Present, int& Result)
{
    const QJsonValue v = O.value(QLatin1String(Name));
    Present = !v.isUndefined();
    return !Present || ReadInt(v, Result);
}

// Uses the same presence rule as ReadIntMember, but accepts only JSON strings, so a number where
// text is expected fails the read.
bool ReadTextMember(const QJsonObject& O, const char* Name, bool& Present, QString& Result, bool StripQuotes)
{
    const QJsonValue v = O.value(QLatin1String(Name));
    Present = !v.isUndefined();
    if (!Present)
        return true;
    if (!v.isString())
        return false;
    Result = StripQuotes ? StripMirrorQuotes(v.toString()) : v.toString();
    return true;
}

// Amounts and weights come as numbers or as texts holding one.
bool ReadNumber(const QJsonValue& Value, double& Result) { return JsonValueToNumber(Value, Result); }

// The text of a number or string value ("meal_amount", "seconds").
bool MirrorValueText(const QJsonValue& Value, QString& Text)
{
    if (Value.isString()) {
        Text = Value.toString();
        return true;
    }
    if (!Value.isDouble() || !std::isfinite(Value.toDouble()))
        return false;
    // Up to 15 significant digits, so 2.5 gives "2.5" and 28800 gives "28800"; null, booleans,
    // objects and arrays are refused above.
    Text = QString::number(Value.toDouble(), 'g', 15);
    return true;
}

// A present member that is no array, null included, fails the read; a missing one leaves Array as
// it was.
bool ArrayMember(const QJsonObject& O, const char* Name, bool& Present, QJsonArray& Array)
{
    const QJsonValue v = O.value(QLatin1String(Name));
    Present = !v.isUndefined();
    if (!Present)
        return true;
    if (!v.isArray())
        return false;
    Array = v.toArray();
    return true;
}

// Places each meal time by its 1-based index in a list as long as the array. For [{index:2,
// seconds:"3600"}, {index:1, seconds:7200}] this gives ["7200", "3600"]. An index outside 1..size,
// or no index at all, is skipped; a repeated index lets the later element win; slots left empty
// are dropped.
bool ReadMealTimes(const QJsonArray& Array, QStringList& Hours)
{
    QStringList entries;
    for (int i = 0; i < Array.size(); ++i)
        entries << QString();
    for (const QJsonValue& e : Array) {
        if (!e.isObject())
            return false;
        const QJsonObject o = e.toObject();
        int index = 0;
        bool hasIndex = false;
        if (!ReadIntMember(o, "index", hasIndex, index))
            return false;
        QString seconds;
        const QJsonValue s = o.value(QLatin1String("seconds"));
        if (!s.isUndefined() && !MirrorValueText(s, seconds))
            return false;
        if (!hasIndex || index < 1 || index > entries.size())
            continue; // outside the list: skipped
        entries[index - 1] = seconds;
    }
    // Hours is cleared only after every element has passed, so a failed read leaves it untouched.
    Hours.clear();
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            Hours << entry;
    return true;
}

// A date text; null when it is no date (the date reader raises then).
QDate ReadDate(const QString& Text)
{
    // Any exception from ParseDateText gives an invalid date instead of leaving this function.
    try {
        return ParseDateText(Text);
    } catch (...) {
        return QDate();
    }
}

} // namespace

QString StripMirrorQuotes(const QString& Text)
{
    // The text needs at least two characters, so a lone quote stays; a quoted abc becomes abc, and
    // only one pair is removed.
    if (Text.size() >= 2 && Text.startsWith(u'"') && Text.endsWith(u'"'))
        return Text.mid(1, Text.size() - 2);
    return Text;
}

bool ReadMirrorCreateReply(const QByteArray& Body, TMirrorCreateReply& Reply)
{
    // The reset keeps values from an earlier reply out of this one, even when the body is no
    // object.
    Reply = TMirrorCreateReply();
    QJsonObject o;
    if (!ParseObject(Body, o))
        return true;
    Reply.IsObject = true;
    // Reading stops at the first bad member, so an id of the wrong kind leaves ext_id unread.
    return ReadIntMember(o, "id", Reply.HasID, Reply.ID)
           && ReadTextMember(o, "ext_id", Reply.HasExtID, Reply.ExtID, true);
}

std::unique_ptr<TStable> ReadMirrorStable(const QByteArray& Body)
{
    QJsonObject o;
    if (!ParseObject(Body, o))
        return nullptr;
    auto stable = std::make_unique<TStable>();
    bool present = false;
    int id = 0;
    // Every member is optional; the present ones overwrite the new stable's defaults.
    if (!ReadIntMember(o, "id", present, id))
        return nullptr;
    if (present)
        stable->SetServerID(id);
    QString text;
    if (!ReadTextMember(o, "ext_id", present, text, true))
        return nullptr;
    if (present)
        stable->SetExternalServerID(text);
    // The stable's name is taken as sent, while ext_id and the horses' names lose their enclosing
    // quotes.
    if (!ReadTextMember(o, "name", present, text, false))
        return nullptr;
    if (present)
        stable->SetName(text);
    QJsonArray array;
    if (!ArrayMember(o, "meal_times", present, array))
        return nullptr;
    if (present) {
        if (!ReadMealTimes(array, stable->MealHours))
            return nullptr;
        // NumberOfMeals follows the meal times kept after empty slots are dropped.
        stable->NumberOfMeals = static_cast<int>(stable->MealHours.size());
    }
    if (!ArrayMember(o, "horses", present, array))
        return nullptr;
    for (const QJsonValue& e : array) {
        if (!e.isObject())
            return nullptr;
        const QJsonObject h = e.toObject();
        QString name;
        bool hasName = false;
        int horseID = 0;
        bool hasID = false;
        // A horse element of the wrong kind fails the whole stable; one without a name is skipped,
        // and one without an id is added without a server ID.
        if (!ReadTextMember(h, "name", hasName, name, true) || !ReadIntMember(h, "id", hasID, horseID))
            return nullptr;
        if (!hasName)
            continue;
        auto horse = std::make_unique<THorse>(name);
        if (hasID)
            horse->SetServerID(horseID);
        stable->AddHorse(std::move(horse));
    }
    return stable;
}

// Unlike the other readers, elements that are no object are skipped instead of failing the read,
// and elements lacking an id or a name are left out.
bool ReadMirrorStableList(const QByteArray& Body, TNameIdPairList& List)
{
    List.clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(Body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    for (const QJsonValue& e : doc.array()) {
        if (!e.isObject())
            continue;
        const QJsonObject o = e.toObject();
        TNameIdPair pair;
        bool hasID = false;
        bool hasName = false;
        if (!ReadIntMember(o, "id", hasID, pair.ID) || !ReadTextMember(o, "name", hasName, pair.Name, false)) {
            // The list is cleared so a failed read never hands back some of the pairs.
            List.clear();
            return false;
        }
        if (hasID && hasName)
            List << pair;
    }
    return true;
}

std::unique_ptr<THorse> ReadMirrorHorse(const QByteArray& Body)
{
    QJsonObject o;
    if (!ParseObject(Body, o))
        return nullptr;
    auto horse = std::make_unique<THorse>();
    bool present = false;
    QString text;
    int number = 0;
    if (!ReadIntMember(o, "id", present, number))
        return nullptr;
    if (present)
        horse->SetServerID(number);
    if (!ReadTextMember(o, "name", present, text, false))
        return nullptr;
    if (present)
        horse->SetName(text);
    if (!ReadTextMember(o, "ext_id", present, text, false))
        return nullptr;
    if (present)
        horse->SetExternalServerID(text);
    if (!ReadTextMember(o, "gender", present, text, false))
        return nullptr;
    // Any gender text but exactly "M", the empty text included, gives female.
    if (present)
        horse->Data.Sex = text == QLatin1String("M") ? seMale : seFemale;
    if (!ReadTextMember(o, "date_of_birth", present, text, false))
        return nullptr;
    // An unreadable birth date leaves the horse's default in place.
    if (present && ReadDate(text).isValid())
        horse->Data.BirthDate = ReadDate(text);
    if (!ReadIntMember(o, "breed_id", present, number))
        return nullptr;
    if (present)
        horse->BreedID = number;
    QJsonArray array;
    if (!ArrayMember(o, "rations", present, array))
        return nullptr;
    for (const QJsonValue& e : array) {
        if (!e.isObject())
            return nullptr;
        const QJsonObject r = e.toObject();
        int rationID = 0;
        bool hasID = false;
        QString name, extID, date;
        bool hasName = false, hasExt = false, hasDate = false;
        if (!ReadIntMember(r, "ration_id", hasID, rationID) || !ReadTextMember(r, "name", hasName, name, true)
            || !ReadTextMember(r, "ext_id", hasExt, extID, true) || !ReadTextMember(r, "date", hasDate, date, true))
            return nullptr;
        // Rations without ration_id are skipped; a missing or unreadable date becomes today's
        // date.
        if (!hasID)
            continue;
        QDate when = hasDate ? ReadDate(date) : QDate::currentDate();
        if (!when.isValid())
            when = QDate::currentDate();
        // A repeated ration ID: the later element wins.
        horse->RationDictionary()[rationID] = std::make_unique<TRationInfo>(when, name, extID);
    }
    if (!ArrayMember(o, "weight_list", present, array))
        return nullptr;
    // Weights are cleared only when weight_list is present. A missing weight counts as 0 kg, and
    // an entry without a readable date is skipped.
    if (present) {
        horse->BodyWeights.Clear();
        for (const QJsonValue& e : array) {
            if (!e.isObject())
                return nullptr;
            const QJsonObject w = e.toObject();
            QString dateText;
            bool hasDate = false;
            if (!ReadTextMember(w, "date", hasDate, dateText, false))
                return nullptr;
            double kg = 0;
            const QJsonValue weight = w.value(QLatin1String("weight"));
            if (!weight.isUndefined() && !ReadNumber(weight, kg))
                return nullptr;
            const QDate date = hasDate ? ReadDate(dateText) : QDate();
            if (!date.isValid())
                continue; // no readable date: skipped
            horse->BodyWeights.Add(DateToDelphiSerial(date), kg, 1);
        }
    }
    return horse;
}

std::unique_ptr<TFeedList> ReadMirrorRation(const QByteArray& Body, int RationID)
{
    QJsonObject o;
    if (!ParseObject(Body, o))
        return nullptr;
    auto ration = std::make_unique<TFeedList>();
    bool present = false;
    QString text;
    if (!ReadTextMember(o, "ext_id", present, text, true))
        return nullptr;
    if (present)
        ration->SetExternalServerID(text);
    // The server ID comes from the caller's RationID, not from the body.
    ration->SetServerID(RationID);
    QJsonArray amounts;
    if (!ArrayMember(o, "amounts", present, amounts))
        return nullptr;
    // Non-object amounts and meals are skipped, but an amount without feed_id, or one of the wrong
    // kind, fails the whole ration.
    for (const QJsonValue& e : amounts) {
        if (!e.isObject())
            continue;
        const QJsonObject a = e.toObject();
        int feedID = 0;
        bool hasFeed = false;
        if (!ReadIntMember(a, "feed_id", hasFeed, feedID) || !hasFeed)
            return nullptr;
        double kg = 0;
        const QJsonValue amount = a.value(QLatin1String("amount"));
        if (!amount.isUndefined() && !ReadNumber(amount, kg))
            return nullptr;
        auto info = std::make_unique<TFeedInfo>(kg, 0.0);
        QJsonArray meals;
        if (!ArrayMember(a, "meals", present, meals))
            return nullptr;
        // meals is a fresh array for each amount, so a missing meals member gives no meals. Meal
        // amounts are kept as text in array order, and meals without meal_amount are skipped.
        for (const QJsonValue& m : meals) {
            if (!m.isObject())
                continue;
            QString part;
            const QJsonValue mealAmount = m.toObject().value(QLatin1String("meal_amount"));
            if (mealAmount.isUndefined())
                continue;
            if (!MirrorValueText(mealAmount, part))
                return nullptr;
            info->Meals << part;
        }
        ration->Add(feedID, std::move(info));
    }
    return ration;
}
