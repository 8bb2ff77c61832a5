// The translation readers: the language organizer from XML bytes and JSON, one
// language's resource file and its XML file.

#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"

LYNVALE_FUZZ_TARGET(translations)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    // Each reader runs inside its own guard, so an ELynvaleException from one of them (a refused
    // input) does not stop the readers after it. Any other exception still leaves the target and
    // fails the run.
    const auto guarded = [](const auto& read) {
        try {
            read();
        } catch (const ELynvaleException&) {
        }
    };
    guarded([&] {
        // A fresh organizer or translation for each reader keeps whatever one read left behind out
        // of the next read.
        TLanguageOrganizer organizer;
        organizer.LoadFromBytes(bytes);
    });
    guarded([&] {
        TLanguageOrganizer organizer;
        organizer.LoadFromJson(QString::fromUtf8(bytes));
    });
    // The bytes are written to one file with a .txt suffix, and all three file readers below read
    // that same file.
    const QString file = FuzzInputFile(bytes, QStringLiteral(".txt"));
    guarded([&] {
        TLanguageTranslation translation;
        translation.LoadFromResourceFile(file);
    });
    guarded([&] {
        TLanguageTranslation translation;
        translation.LoadfromXMLFile(file);
    });
    guarded([&] {
        TLanguageOrganizer organizer;
        organizer.LoadfromXMLFile(file);
    });
    return 0;
}
