#pragma once
// The world of the treatment tests: English sample translations (country 44), a fixed
// clock (10/03/2026 10:00), day/month/year short dates, a point as decimal separator and
// a temporary data root; everything is put back at the end of the test.

#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

inline QDate TreatmentToday() { return QDate(2026, 3, 10); }

inline QString RegisterFixture(const QString& name)
{
    return FixturePath(QStringLiteral("register/") + name);
}

// Compares Actual with the golden file Name of tests/fixtures/register; on a difference
// the actual text is written beside the build as "<Name>.actual".
inline void ExpectMatchesRegisterGolden(const QByteArray& actual, const QString& name)
{
    QFile file(RegisterFixture(name));
    const QByteArray expected = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (actual == expected)
        return;
    QFile out(QDir::current().filePath(name + QStringLiteral(".actual")));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    ADD_FAILURE() << name.toStdString() << " differs; actual text in " << out.fileName().toStdString();
}

class TreatmentWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What is set here goes back to its start with the program state after the test.
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
        GFormatSettings().DecimalSeparator = u'.';
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        SetFixedClock(QDateTime(TreatmentToday(), QTime(10, 0)));
        UserAccount().Country = 44;
    }

    TTempDataRoot FDataRoot;
};
