#pragma once
// A fake address book: contacts by name; GetContactForMail counts the questions it
// would put to the user and answers from Contacts (or AnswerWith when set). Registers
// itself while it lives.

#include "register/seams/IOwnerContacts.h"

#include <QMap>
#include <QString>

#include <optional>
#include <QStringList>

class TRecordingOwnerContacts : public IOwnerContacts {
public:
    TRecordingOwnerContacts() { SetOwnerContacts(this); }
    ~TRecordingOwnerContacts() override { SetOwnerContacts(nullptr); }

    bool GetContactForMail(const QString& OwnerName, TOwnerContact& Contact) override
    {
        Asked << OwnerName;
        if (AnswerWith.has_value()) {
            Contact = *AnswerWith;
            return true;
        }
        if (!Contacts.contains(OwnerName))
            return false;
        Contact = {OwnerName, Contacts.value(OwnerName)};
        return true;
    }
    void StoreOwnerEmail(const QString& OwnerName, const QString& Email) override
    {
        Stored << OwnerName + QStringLiteral("=") + Email;
        Contacts[OwnerName] = Email;
    }

    bool HasContact(const QString& Name) override { return Contacts.contains(Name); }
    void AddContact(const QString& Name, const QString& Phone, const QString& Email) override
    {
        Added << Name + QStringLiteral("|") + Phone + QStringLiteral("|") + Email;
        Contacts[Name] = Email;
    }

    QMap<QString, QString> Contacts; // name -> e-mail
    std::optional<TOwnerContact> AnswerWith;
    QStringList Asked;
    QStringList Stored;
    QStringList Added; // name|phone|e-mail
};
