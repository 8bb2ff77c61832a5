#pragma once
// A fake mobile page builder: records "<horse name>|<stable address>" (or "stable|<name>") per call and answers
// a small page naming the horse. Registers itself while it lives.

#include "register/seams/IMobilePageBuilder.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QStringList>

class TRecordingMobilePageBuilder : public IMobilePageBuilder {
public:
    TRecordingMobilePageBuilder() { SetMobilePageBuilder(this); }
    ~TRecordingMobilePageBuilder() override { SetMobilePageBuilder(nullptr); }
    TRecordingMobilePageBuilder(const TRecordingMobilePageBuilder&) = delete;
    TRecordingMobilePageBuilder& operator=(const TRecordingMobilePageBuilder&) = delete;

    QString BuildHorseMobileHtml(THorse& Horse, const QString& StableAddress) override
    {
        Calls << Horse.Name() + QStringLiteral("|") + StableAddress;
        return QStringLiteral("<html><body><h1>%1</h1></body></html>").arg(Horse.Name().toHtmlEscaped());
    }

    QString BuildStableMobileHtml(TStable& Stable) override
    {
        Calls << QStringLiteral("stable|") + Stable.Name();
        return QStringLiteral("<html><body><h1>%1</h1></body></html>").arg(Stable.Name().toHtmlEscaped());
    }

    QStringList Calls;
};
