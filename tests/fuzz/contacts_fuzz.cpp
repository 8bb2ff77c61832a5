// Fuzz target of the Contacts.xml reader: any bytes are parsed and read into a register,
// which is then written again.
#include "FuzzSupport.h"
#include "output/contacts/AdrObj.h"
#include "foundation/xml/XMLRoutines.h"

#include <QByteArray>
#include <QDomDocument>

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(contacts)(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QDomDocument document;
    if (!LoadXmlDocumentFromText(StreamToUtf8String(bytes), document))
        return 0;
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("Contacts"))
        return 0;
    TContacts contacts;
    contacts.LoadFromXMLNode(root);
    for (int i = 0; i < contacts.Count(); ++i)
        (void)contacts.FindContactByNamePublic(contacts.GetContact(i)->Name);
    contacts.RefreshNameList();
    (void)contacts.XmlFileBytes();
    (void)contacts.TestReport();
    return 0;
}
