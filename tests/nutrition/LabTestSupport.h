#pragma once
// Support for the laboratory import tests: fixture paths, the sample translation table
// with a chosen active country, and a fixed clock, all put back afterwards.

#include "foundation/core/LynvaleClock.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDateTime>
#include <QString>

inline QString LabFixture(const QString& name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/lab/") + name;
}

// The sample translation table of the stand-in server, active country Country.
class TLabTranslationScope {
public:
    explicit TLabTranslationScope(int country)
    {
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(country);
        // Countries without a table of their own still count as active for the import.
        if (GLanguageOrganizer()->ActiveCountry() != country) {
            GLanguageOrganizer()->AddCountry(country);
            GLanguageOrganizer()->SetActiveCountry(country);
        }
    }
    ~TLabTranslationScope() { GLanguageOrganizer().reset(); }
    TLabTranslationScope(const TLabTranslationScope&) = delete;
    TLabTranslationScope& operator=(const TLabTranslationScope&) = delete;
};

// "Now" fixed at 2024-03-05 10:30 for the test's lifetime.
class TLabFixedClock {
public:
    TLabFixedClock() { SetFixedClock(QDateTime(QDate(2024, 3, 5), QTime(10, 30))); }
    ~TLabFixedClock() { ResetClock(); }
    TLabFixedClock(const TLabFixedClock&) = delete;
    TLabFixedClock& operator=(const TLabFixedClock&) = delete;
};
