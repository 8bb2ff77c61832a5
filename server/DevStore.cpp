#include "DevStore.h"

#include "foundation/core/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstdio>

namespace {

QJsonObject RationToJson(const TDevRation& r)
{
    return QJsonObject{{"id", r.ID}, {"ext_id", r.ExtID}, {"name", r.Name},
                       {"date", r.Date.toString(Qt::ISODate)}, {"amounts", r.Amounts}};
}

TDevRation RationFromJson(const QJsonObject& o)
{
    TDevRation r;
    r.ID = o.value("id").toInt();
    r.ExtID = o.value("ext_id").toString();
    r.Name = o.value("name").toString();
    r.Date = QDate::fromString(o.value("date").toString(), Qt::ISODate);
    r.Amounts = o.value("amounts").toArray();
    return r;
}

QJsonObject HorseToJson(const TDevMirrorHorse& h)
{
    QJsonArray rations;
    for (const TDevRation& r : h.Rations)
        rations.append(RationToJson(r));
    return QJsonObject{{"id", h.ID}, {"ext_id", h.ExtID}, {"name", h.Name}, {"payload", h.Payload},
                       {"rations", rations}};
}

TDevMirrorHorse HorseFromJson(const QJsonObject& o)
{
    TDevMirrorHorse h;
    h.ID = o.value("id").toInt();
    h.ExtID = o.value("ext_id").toString();
    h.Name = o.value("name").toString();
    h.Payload = o.value("payload").toObject();
    for (const QJsonValue& v : o.value("rations").toArray())
        h.Rations.append(RationFromJson(v.toObject()));
    return h;
}

QJsonObject StableToJson(const TDevStable& s)
{
    QJsonArray horses;
    for (const TDevMirrorHorse& h : s.Horses)
        horses.append(HorseToJson(h));
    return QJsonObject{{"id", s.ID}, {"ext_id", s.ExtID}, {"name", s.Name}, {"meal_times", s.MealTimes},
                       {"horses", horses}};
}

TDevStable StableFromJson(const QJsonObject& o)
{
    TDevStable s;
    s.ID = o.value("id").toInt();
    s.ExtID = o.value("ext_id").toString();
    s.Name = o.value("name").toString();
    s.MealTimes = o.value("meal_times").toArray();
    for (const QJsonValue& v : o.value("horses").toArray())
        s.Horses.append(HorseFromJson(v.toObject()));
    return s;
}

// 32 hexadecimal digits (8 in a store written before the IDs grew to 128 bits).
bool IsExtID(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9a-f]{8}|[0-9a-f]{32})$"));
    return form.match(text).hasMatch();
}

} // namespace

TDevStore::TDevStore(const QString& folder) : FFolder(folder) {}

void TDevStore::Load()
{
    if (FLoaded)
        return;
    FLoaded = true;
    QDir().mkpath(FFolder);
    const QDir dir(FFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        bool ok = false;
        const int user = name.chopped(5).toInt(&ok);
        QFile file(dir.filePath(name));
        if (!ok || !file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (!doc.isObject()) {
            std::fprintf(stderr, "lynvale-devserver: %s is not a store file; left out\n", qPrintable(file.fileName()));
            continue;
        }
        QList<TDevStable>& stables = FUsers[user];
        for (const QJsonValue& v : doc.object().value("stables").toArray())
            stables.append(StableFromJson(v.toObject()));
        for (const TDevStable& s : stables) {
            FLastID = std::max(FLastID, s.ID);
            for (const TDevMirrorHorse& h : s.Horses) {
                FLastID = std::max(FLastID, h.ID);
                for (const TDevRation& r : h.Rations)
                    FLastID = std::max(FLastID, r.ID);
            }
        }
    }
}

QList<TDevStable>& TDevStore::Stables(int user)
{
    Load();
    return FUsers[user];
}

TDevStable* TDevStore::FindStable(int id, int& owner)
{
    Load();
    for (auto it = FUsers.begin(); it != FUsers.end(); ++it)
        for (TDevStable& s : it.value())
            if (s.ID == id) {
                owner = it.key();
                return &s;
            }
    return nullptr;
}

TDevMirrorHorse* TDevStore::FindHorse(int id, int& owner, TDevStable** stable)
{
    Load();
    for (auto it = FUsers.begin(); it != FUsers.end(); ++it)
        for (TDevStable& s : it.value())
            for (TDevMirrorHorse& h : s.Horses)
                if (h.ID == id) {
                    owner = it.key();
                    if (stable)
                        *stable = &s;
                    return &h;
                }
    return nullptr;
}

TDevRation* TDevStore::FindRation(int id, int& owner, TDevMirrorHorse** horse)
{
    Load();
    for (auto it = FUsers.begin(); it != FUsers.end(); ++it)
        for (TDevStable& s : it.value())
            for (TDevMirrorHorse& h : s.Horses)
                for (TDevRation& r : h.Rations)
                    if (r.ID == id) {
                        owner = it.key();
                        if (horse)
                            *horse = &h;
                        return &r;
                    }
    return nullptr;
}

bool TDevStore::HasExtID(const QString& kind, const QString& extID) { return OwnerOfExtID(kind, extID) >= 0; }

int TDevStore::OwnerOfExtID(const QString& kind, const QString& extID)
{
    Load();
    for (auto it = FUsers.cbegin(); it != FUsers.cend(); ++it)
        for (const TDevStable& s : it.value()) {
            if (kind == QLatin1String("stable") && s.ExtID == extID)
                return it.key();
            for (const TDevMirrorHorse& h : s.Horses) {
                if (kind == QLatin1String("horse") && h.ExtID == extID)
                    return it.key();
                for (const TDevRation& r : h.Rations)
                    if (kind == QLatin1String("ration") && r.ExtID == extID)
                        return it.key();
            }
        }
    return -1;
}

int TDevStore::NewID()
{
    Load();
    return ++FLastID;
}

QString TDevStore::NewExtID()
{
    // 128 random bits: a page's address is public, so its ID must not be guessed.
    for (;;) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        const QString id = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
        if (!HasExtID("stable", id) && !HasExtID("horse", id) && !HasExtID("ration", id))
            return id;
    }
}

bool TDevStore::Save(int user)
{
    Load();
    QJsonArray stables;
    for (const TDevStable& s : FUsers.value(user))
        stables.append(StableToJson(s));
    const QByteArray bytes = QJsonDocument(QJsonObject{{"stables", stables}}).toJson(QJsonDocument::Indented);
    return SaveFileAtomically(QDir(FFolder).filePath(QStringLiteral("%1.json").arg(user)), bytes);
}

bool TDevStore::SavePage(const QString& kind, const QString& extID, const QByteArray& html)
{
    if (!IsExtID(extID))
        return false;
    const QString folder = QDir(FFolder).filePath(QStringLiteral("pages/") + kind);
    QDir().mkpath(folder);
    return SaveFileAtomically(QDir(folder).filePath(extID + QStringLiteral(".html")), html);
}

bool TDevStore::HasPage(const QString& kind, const QString& extID) const
{
    return IsExtID(extID) && QFileInfo::exists(QDir(FFolder).filePath(QStringLiteral("pages/%1/%2.html").arg(kind, extID)));
}

bool TDevStore::ReadPage(const QString& kind, const QString& extID, QByteArray& html) const
{
    if (!IsExtID(extID))
        return false;
    QFile file(QDir(FFolder).filePath(QStringLiteral("pages/%1/%2.html").arg(kind, extID)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    html = file.readAll();
    return true;
}
