#pragma once
// The stand-in's shipped translation tables (English 44, Norwegian 47) as the program's
// texts, in Country's language; they go back to their start with the program state after
// the test.

#include "foundation/translation/uTranslationOrganizor.h"

inline void UseShippedTexts(int Country)
{
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(Country);
}
