#pragma once
// A horse window's close question answered with Answer, each question's horse recorded;
// registered while it lives.

#include "register/horsepages/uHorseWindowClose.h"

#include <QString>
#include <QStringList>

class TAnsweringCloseAsker : public IHorseCloseAsker {
public:
    TAnsweringCloseAsker() { SetHorseCloseAsker(this); }
    ~TAnsweringCloseAsker() override { SetHorseCloseAsker(nullptr); }
    TAnsweringCloseAsker(const TAnsweringCloseAsker&) = delete;
    TAnsweringCloseAsker& operator=(const TAnsweringCloseAsker&) = delete;
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList&, bool) override
    {
        Asked << HorseName;
        return Answer;
    }
    THorseCloseChoice Answer = hcSave;
    QStringList Asked;
};
