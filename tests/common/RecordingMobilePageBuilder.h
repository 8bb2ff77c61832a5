#pragma once
// A fake mobile page builder: records "<horse name>|<stable address>" per call and answers
// a small page naming the horse. Registers itself while it lives.

#include "IMobilePageBuilder.h"
#include "uHorse.h"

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

    QStringList Calls;
};
