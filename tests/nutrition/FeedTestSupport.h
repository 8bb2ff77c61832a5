#pragma once
// The surroundings a feed reads from, set up for one test: the sample nutrient
// organizer (active schema "AllNutrients"), a user requirement setup of a chosen
// country, a small brand catalogue, the English translations, a fixed clock, "." as
// decimal separator, a recording notifier and a temporary data root. Everything is
// put back when the object goes.

#include "nutrition/feeds/Feed.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/text/uBase64.h"
#include "nutrition/feeds/uBrands.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// QString in test messages (internal linkage, so other test headers may do the same).
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline QString FeedFixture(const QString& name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/feeds/") + name;
}

class TFeedTestEnvironment {
public:
    // Brand IDs of the small catalogue.
    static constexpr int GenericBrandID = 1;   // "GENERIC47"
    static constexpr int CommercialBrandID = 7; // "Oat & Co"

    explicit TFeedTestEnvironment(int requirementCountry = 49)
        : FSavedSettings(GFormatSettings())
    {
        GFormatSettings().DecimalSeparator = u'.';
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        SetFixedClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));

        auto organizer = std::make_unique<TNutrientOrganizer>();
        organizer->LoadfromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
        organizer->SetActiveParameters(44, QStringLiteral("AllNutrients"));
        GNutrientOrganizer() = std::move(organizer);

        SetRequirementCountry(requirementCountry);

        GBrands().Clear();
        GBrands().AddBrand(GenericBrandID, std::make_unique<TBrand>(GenericBrandID, QStringLiteral("GENERIC47")));
        GBrands().AddBrand(CommercialBrandID, std::make_unique<TBrand>(CommercialBrandID, QStringLiteral("Oat & Co")));

        GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        if (GLanguageOrganizer())
            GLanguageOrganizer()->SetActiveCountry(44);
    }

    ~TFeedTestEnvironment()
    {
        GLanguageOrganizer().reset();
        GBrands().Clear();
        GUserRequirementSetup().reset();
        GNutrientOrganizer().reset();
        ResetClock();
        GFormatSettings() = FSavedSettings;
    }

    TFeedTestEnvironment(const TFeedTestEnvironment&) = delete;
    TFeedTestEnvironment& operator=(const TFeedTestEnvironment&) = delete;

    // A requirement setup made from the selection of Country (none for 0 or below).
    void SetRequirementCountry(int country)
    {
        if (country > 0)
            GUserRequirementSetup() = CreateUserRequirementSetup(country);
        else
            GUserRequirementSetup().reset();
    }

    TRecordingNotifier Notifier;

private:
    TTempDataRoot FDataRoot;
    TFormatSettings FSavedSettings;
};

// A feed with the given identity and values (stored as given).
inline std::unique_ptr<TFeed> MakeFeed(const QString& name, TFeedType type, double dryMatter,
                                       std::initializer_list<std::pair<const char*, double>> values,
                                       int origin = 47)
{
    auto feed = std::make_unique<TFeed>();
    feed->SetFeedName(name);
    feed->SetFeedType(type);
    feed->SetDryMatter(dryMatter);
    feed->SetOrigin(origin);
    for (const auto& [key, value] : values)
        feed->SetNutrient(QString::fromUtf8(key),
                          std::make_unique<TNutrient>(QString::fromUtf8(key), value, nsAnalysed));
    return feed;
}

inline double StoredValue(const TFeed& feed, const QString& key)
{
    const TNutrient* nutrient = feed.GetNutrient(key);
    return nutrient ? nutrient->Value() : -999.0;
}

// The body of a server feed record: the root "feed" with the four attributes and the
// child "content" holding the Base64 of ContentXml.
inline QByteArray ServerFeedRecord(const QString& name, const QString& description, const QString& url,
                                   const QString& brandId, const QString& contentXml)
{
    const auto attribute = [](const QString& n, const QString& v) {
        return n + QStringLiteral("=\"") + v.toHtmlEscaped() + QStringLiteral("\" ");
    };
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<feed ")
                         + attribute(QStringLiteral("name"), name)
                         + attribute(QStringLiteral("description"), description)
                         + attribute(QStringLiteral("url"), url)
                         + attribute(QStringLiteral("brand_id"), brandId) + QStringLiteral(">\r\n<content>")
                         + EncodeBase64Text(contentXml) + QStringLiteral("</content>\r\n</feed>\r\n");
    return body.toUtf8();
}
