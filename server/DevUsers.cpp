#include "DevUsers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool TDevUsers::Load(const QString& fileName, QString& error)
{
    FUsers.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject() || !doc.object().value("Users").isArray()) {
        error = QStringLiteral("%1 is not a users list: %2").arg(fileName, parseError.errorString());
        return false;
    }
    for (const QJsonValue& value : doc.object().value("Users").toArray()) {
        const QJsonObject o = value.toObject();
        TDevUser user;
        user.UserID = o.value("UserID").toInt();
        user.Name = o.value("Name").toString();
        user.Email = o.value("Email").toString();
        user.Country = o.value("Country").toInt(44);
        if (user.UserID <= 0) {
            error = QStringLiteral("%1: a user without a positive UserID").arg(fileName);
            return false;
        }
        FUsers.append(user);
    }
    return true;
}

bool TDevUsers::Has(int userID) const { return Find(userID) != nullptr; }

const TDevUser* TDevUsers::Find(int userID) const
{
    for (const TDevUser& user : FUsers)
        if (user.UserID == userID)
            return &user;
    return nullptr;
}
