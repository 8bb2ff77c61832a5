// The feed texts per country from the server: any answer reads without harm or is
// refused; a text is read from every string member and from nothing else.
#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedpages/FeedEditorServer.h"

#include <QJsonDocument>
#include <QJsonObject>

LYNVALE_FUZZ_TARGET(feedtexts)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    try {
        const QList<QPair<int, QString>> texts = ParseLocalizedTexts(bytes);
        const QJsonObject object = QJsonDocument::fromJson(bytes).object();
        qsizetype strings = 0;
        for (auto it = object.begin(); it != object.end(); ++it)
            strings += it.value().isString() ? 1 : 0;
        FUZZ_CHECK(texts.size() == strings, QString::fromUtf8(bytes));
    } catch (const ELynvaleException&) {
    }
    return 0;
}
