// UserSettings.xml and UserPreferences.xml: any file reads without harm, and what was
// read is saved and read again to the same text.

#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/nutrients/uUserNutrients.h"

LYNVALE_FUZZ_TARGET(settings)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));
    const QString copy = FuzzScratchFile(QStringLiteral("copy.xml"));

    try {
        TUserSettings settings;
        settings.LoadFromFile(file);
        const QString text = settings.ToText(true);
        settings.SaveToFile(copy, true);
        TUserSettings again;
        again.LoadFromFile(copy);
        FUZZ_CHECK(again.ToText(true) == text, text);
    } catch (const ELynvaleException&) {
    }
    try {
        TUserPreferences preferences;
        preferences.LoadFromXMLFile(file);
        const QString text = preferences.AsXML(2);
        preferences.SaveToXMLFile(copy);
        TUserPreferences again;
        again.LoadFromXMLFile(copy);
        FUZZ_CHECK(again.AsXML(2) == text, text);
    } catch (const ELynvaleException&) {
    }
    return 0;
}
