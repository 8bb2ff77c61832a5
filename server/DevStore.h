#pragma once
// The server's copy of the users' stables, horses and rations, and the pages published
// under their external IDs. State folder: mirror/<user>.json (one file per user, written
// after every change), mirror/pages/<stable|horse|ration>/<ext_id>.html.
//
// Server IDs are positive and unique over all users and all three kinds; external IDs are
// 128 random bits as 32 hexadecimal digits, unique as well (a store of older runs may
// hold IDs of eight digits).

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

struct TDevRation {
    int ID = 0;
    QString ExtID;
    QString Name;
    QDate Date;
    QJsonArray Amounts;  // [{"feed_id": int, "amount": number, "meals": [{"index", "meal_amount"}]}]
};

struct TDevMirrorHorse {
    int ID = 0;
    QString ExtID;
    QString Name;
    QJsonObject Payload;  // gender, date_of_birth, breed_id, meal_hours, weight_list as sent
    QList<TDevRation> Rations;
};

struct TDevStable {
    int ID = 0;
    QString ExtID;
    QString Name;
    QJsonArray MealTimes;
    QList<TDevMirrorHorse> Horses;
};

class TDevStore {
public:
    explicit TDevStore(const QString& folder);

    // The stables of User (created empty when the user has none yet).
    QList<TDevStable>& Stables(int user);
    // Objects by server ID over all users; Owner gets the user holding it. nullptr when none.
    TDevStable* FindStable(int id, int& owner);
    TDevMirrorHorse* FindHorse(int id, int& owner, TDevStable** stable = nullptr);
    TDevRation* FindRation(int id, int& owner, TDevMirrorHorse** horse = nullptr);
    // Whether an object of Kind ("stable", "horse", "ration") has the external ID.
    bool HasExtID(const QString& kind, const QString& extID);
    // The user holding the object of Kind with the external ID; -1 when none.
    int OwnerOfExtID(const QString& kind, const QString& extID);

    int NewID();
    QString NewExtID();
    // Writes the user's file; false when it cannot be written.
    bool Save(int user);

    bool SavePage(const QString& kind, const QString& extID, const QByteArray& html);
    bool ReadPage(const QString& kind, const QString& extID, QByteArray& html) const;
    // Whether a page of Kind is stored under the external ID.
    bool HasPage(const QString& kind, const QString& extID) const;

private:
    void Load();

    QString FFolder;
    bool FLoaded = false;
    QMap<int, QList<TDevStable>> FUsers;
    int FLastID = 0;
};
