// Fuzz target of the stable readers: a Stable element in its normal or export form (a
// stable file, an export file) and a StableCollection document (UserData.xml). What is
// read is written back, as lines and as bytes alike, and read again, every value of it
// readable. Offline, so nothing is sent.
#include "FuzzSupport.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/breeds/uBreeds.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

void ReadStable(const QDomElement& Element)
{
    TStable stable;
    try {
        stable.LoadFromXMLNode(Element);
    } catch (const std::exception&) {
        return; // a value that is no integer: the caller skips the stable
    }
    QStringList lines;
    stable.AsXML(lines, 0);
    // Written into bytes (the diary a piece at a time) it is the same text.
    TUtf8Lines whole;
    whole.Lines(lines);
    TUtf8Lines streamed;
    QByteArray written;
    const bool flushed = stable.WriteXML(streamed, 0, [&] {
        written += streamed.Take();
        return true;
    });
    written += streamed.Take();
    FUZZ_CHECK(flushed && written == whole.Take(), lines.join(u'\n'));
    QDomDocument again;
    if (LoadXmlDocumentFromText(lines.join(QStringLiteral("\r\n")), again)) {
        TStable copy;
        copy.LoadFromXMLNode(again.documentElement());
        FUZZ_CHECK(copy.UnreadValues().isEmpty(), copy.UnreadValues().join(u'\n'));
    }
}

}

LYNVALE_FUZZ_TARGET(stable)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    QDomDocument document;
    if (!document.setContent(bytes))
        return 0;
    SetServerOnline(false);
    if (!GStandardBreeds())
        GStandardBreeds() = std::make_unique<TBreeds>();
    if (!GUserBreeds())
        GUserBreeds() = std::make_unique<TBreeds>();
    const QDomElement root = document.documentElement();
    if (root.tagName() == QLatin1String("Stable")) {
        ReadStable(root);
    } else if (root.tagName() == QLatin1String("StableCollection")) {
        for (QDomElement e = root.firstChildElement(QStringLiteral("Stable")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Stable")))
            ReadStable(e);
    }
    return 0;
}
