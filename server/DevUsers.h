#pragma once
// The sample user accounts the stand-in server knows (data folder: users.json).

#include <QList>
#include <QString>

struct TDevUser {
    int UserID = 0;
    QString Name;
    QString Email;
    int Country = 44;
};

class TDevUsers {
public:
    // Reads FileName ({"Users": [{"UserID": 1001, "Name": ..., "Email": ..., "Country": 47}]}).
    bool Load(const QString& fileName, QString& error);
    bool Has(int userID) const;
    const TDevUser* Find(int userID) const;
    const QList<TDevUser>& All() const { return FUsers; }

private:
    QList<TDevUser> FUsers;
};
