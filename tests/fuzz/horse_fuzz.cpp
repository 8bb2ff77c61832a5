// Fuzz target of the horse readers: a Horse element as it stands in UserData.xml, a
// single-horse file, a temporary copy or a horse export file. What is read is written
// back and read again.
#include "FuzzSupport.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(horse)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    QDomDocument document;
    if (!document.setContent(bytes))
        return 0;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Horse"))
        return 0;
    if (!GStandardBreeds())
        GStandardBreeds() = std::make_unique<TBreeds>();
    if (!GUserBreeds())
        GUserBreeds() = std::make_unique<TBreeds>();
    THorse horse;
    horse.LoadFromXMLNode(root);
    THorse copy;
    horse.TransferValuesToClonedHorse(copy);
    QStringList lines;
    copy.HorseAsXML(lines, 0);
    QDomDocument again;
    LoadXmlDocumentFromText(lines.join(QStringLiteral("\r\n")), again);
    return 0;
}
