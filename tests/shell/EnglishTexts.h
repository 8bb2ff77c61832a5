#pragma once
// The stand-in's English sample translations as the program's texts (country 44); they go
// back to their start with the program state after the test.

#include "foundation/translation/uTranslationOrganizor.h"

inline void UseEnglishTexts()
{
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(44);
}
