#pragma once
// The world of the treatment tests: English sample translations (country 44), a fixed
// clock (10/03/2026 10:00), day/month/year short dates, a point as decimal separator and
// a temporary data root; everything is put back at the end of the test.

#include "ComRut.h"
#include "FormatSettings.h"
#include "LynvaleClock.h"
#include "TempDataRoot.h"
#include "TestFiles.h"
#include "UserAccount.h"
#include "uTranslationOrganizor.h"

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
        FSavedLanguages = std::move(GLanguageOrganizer());
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
        FSavedFormat = GFormatSettings();
        GFormatSettings().DecimalSeparator = u'.';
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        SetFixedClock(QDateTime(TreatmentToday(), QTime(10, 0)));
        ResetUserAccount();
        UserAccount().Country = 44;
    }

    void TearDown() override
    {
        ResetUserAccount();
        ResetClock();
        GFormatSettings() = FSavedFormat;
        GLanguageOrganizer() = std::move(FSavedLanguages);
    }

    TTempDataRoot FDataRoot;

private:
    std::unique_ptr<TLanguageOrganizer> FSavedLanguages;
    TFormatSettings FSavedFormat;
};
