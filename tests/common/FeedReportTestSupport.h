#pragma once
// The world of the feed and feed list report tests: the sample English translations
// (country 44 active unless a test changes it), a brand catalogue, a small nutrient
// catalogue, a fixed clock and short date format, and a temporary data root.
// Everything is put back at the end of the test.

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/uBrands.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

inline QString ReportFixture(const QString& name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/reports/") + name;
}

inline QString ReadReportFixture(const QString& name)
{
    QFile file(ReportFixture(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << name.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Compares Actual with the golden file Name; on a difference the actual text is written
// beside the build as "<Name>.actual" for inspection, and the test fails.
inline void ExpectMatchesGolden(const QString& actual, const QString& name)
{
    const QString expected = ReadReportFixture(name);
    if (actual == expected)
        return;
    QFile out(QDir::current().filePath(QString(name).replace(u'/', u'_') + QStringLiteral(".actual")));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    ADD_FAILURE() << name.toStdString() << " differs; actual text in " << out.fileName().toStdString();
}

class FeedReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every global set here goes back to its start with the program state after the
        // test.
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);

        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(ReportFixture(QStringLiteral("NutrientOrganizer-reports.xml")));
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));

        GFormatSettings().DecimalSeparator = u'.';
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        UserAccount().Country = 44;
        ClearProgramLog();
    }

    static void AddBrand(int id, const QString& name, TFeedSource source = guaranty)
    {
        auto brand = std::make_unique<TBrand>(id, name);
        brand->Source = source;
        GBrands().AddBrand(id, std::move(brand));
    }

    // A new feed (not in any collection).
    static std::shared_ptr<TFeed> MakeFeed(int id, const QString& name, TFeedType type, int brandID = 0,
                                           TFeedSource source = guaranty, double dryMatter = 88.0)
    {
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(name);
        feed->SetFeedType(type);
        feed->SetBrandID(brandID);
        feed->SetFeedSource(source);
        feed->SetDryMatter(dryMatter);
        feed->SetLastUpDated(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
        return feed;
    }

    // Sets a nutrient value of Feed (per kg feed).
    static void SetValue(TFeed& feed, const QString& key, double value,
                         TNutrientSource source = nsAnalysed)
    {
        feed.SetNutrient(key, std::make_unique<TNutrient>(key, value, source));
    }

private:
    // The program log and any other file land in a temporary data root.
    TTempDataRoot FDataRoot;
};
