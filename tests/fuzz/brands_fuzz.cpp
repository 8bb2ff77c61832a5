// The brand collection file: any file reads without harm; a collection that was read
// writes and reads again to the same XML.

#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feeds/uBrands.h"

LYNVALE_FUZZ_TARGET(brands)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QString file = FuzzInputFile(FuzzBytes(Data, Size), QStringLiteral(".xml"));
    try {
        TBrands brands;
        if (brands.LoadFromXMLFile(file)) {
            const QString text = brands.AsXML(0);
            const QString copy = FuzzScratchFile(QStringLiteral("brands.xml"));
            brands.SaveToXMLFile(copy);
            TBrands again;
            FUZZ_CHECK(again.LoadFromXMLFile(copy), text);
            FUZZ_CHECK(again.AsXML(0) == text, text + QStringLiteral("\n---\n") + again.AsXML(0));
        }
    } catch (const ELynvaleException&) {
    }
    return 0;
}
