// Fuzz target of the light XML document: whatever it reads, the DOM reads too, and every
// view of it (and of its DOM copy) equals the DOM's, and so does the digest of its content; so
// does the outline, each child read alone from its place, and each child's source bytes. The
// read of the upper levels alone takes exactly the texts the whole read takes.
#include "FuzzSupport.h"
#include "common/XmlNodeDump.h"

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(xmlnode)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const xmltest::TBothReadings r = xmltest::ReadBoth(FuzzBytes(Data, Size));
    FUZZ_CHECK(r.ShallowRead == r.Read, QStringLiteral("the read of the upper levels and the whole read differ"));
    if (!r.Read)
        return 0;
    FUZZ_CHECK(r.DomRead, QStringLiteral("the light reader read a text the DOM refuses"));
    FUZZ_CHECK(r.Light == r.Dom, r.Light.join(u'\n') + QStringLiteral("\n-- DOM --\n") + r.Dom.join(u'\n'));
    FUZZ_CHECK(r.Copy == r.Dom, r.Copy.join(u'\n') + QStringLiteral("\n-- DOM --\n") + r.Dom.join(u'\n'));
    FUZZ_CHECK(r.Content == r.DomContent, QStringLiteral("the content digests of the light and the DOM readings differ"));
    FUZZ_CHECK(r.OutlineRead, QStringLiteral("the outline refused a text the light reader reads"));
    FUZZ_CHECK(r.Parts == r.DomParts, r.Parts.join(u'\n') + QStringLiteral("\n-- DOM --\n") + r.DomParts.join(u'\n'));
    return 0;
}
