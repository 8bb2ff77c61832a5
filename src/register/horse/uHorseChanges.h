#pragma once
// A command's changes of a horse told to the views when the command ends: the scope
// takes the horse's print when it opens and, when it closes, tells the register's
// notifier which parts of the horse differ (nothing when none). Scopes inside one
// another tell once, when the outermost closes.

#include "register/notify/uRegisterNotifier.h"

#include <QList>
#include <QString>
#include <QStringList>

class THorse;

class THorseChangeScope {
public:
    explicit THorseChangeScope(THorse& Horse);
    ~THorseChangeScope();
    THorseChangeScope(const THorseChangeScope&) = delete;
    THorseChangeScope& operator=(const THorseChangeScope&) = delete;

private:
    // What a command of the horse window may change: name, owner, picture, the rest of
    // the animal data and the breed, the weights, and the ration's feeds and amounts.
    struct TPrint {
        QString Name;
        QString Owner;
        QStringList Picture;
        QStringList Data;
        QList<double> Weights;
        QList<double> Ration;
    };
    static TPrint Print(const THorse& Horse);

    TRegisterChangeBatch FBatch; // first: open until the scope has told
    THorse& FHorse;
    TPrint FBefore;
};
