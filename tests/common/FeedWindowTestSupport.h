#pragma once
// The world of the feed window tests, on top of the feed report tests' world (English,
// fixed clock, brands, temporary data root): the sample nutrient catalogue with its
// grouped schema, requirement setup 44, the sample brands, and a working feed collection
// of a dozen fixture feeds: generic and commercial guaranty feeds, a public feed, a
// Norwegian feed (origin 47), the user's own feeds with analysed, templated and
// user-defined values, and a digestive feed that no summary tree shows.

#include "common/DevServer.h"
#include "common/FeedReportTestSupport.h"
#include "foundation/server/uServerBase.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"

#include <initializer_list>
#include <memory>

class FeedWindowTest : public FeedReportTest {
protected:
    // Brands.
    static constexpr int Generic44 = 1044;
    static constexpr int Generic47 = 1047;
    static constexpr int Tindervale = 20;
    static constexpr int Brambleford = 21;
    static constexpr int MyFeedsBrand = 6;
    // Feeds.
    static constexpr int TimothyHay = 101;      // generic roughage (icon 37)
    static constexpr int MeadowHaylage = 102;   // commercial roughage (icon 41)
    static constexpr int Oats = 103;            // generic concentrate (icon 39)
    static constexpr int SportMuesli = 104;     // commercial concentrate with a web page
    static constexpr int MineralPellets = 105;  // commercial vitamin-mineral feed
    static constexpr int NorwegianHay = 106;    // generic, origin 47
    static constexpr int BeetPulp = 107;        // public source
    static constexpr int DigestiveAid = 108;    // in no summary tree
    static constexpr int AlfalfaPellets = 109;  // commercial, Brambleford (no logo)
    static constexpr int MyHaylage = -1;        // own: analysed, templated, user-defined values
    static constexpr int MyOats = -2;           // own, templated values only
    static constexpr int MyMix = -3;            // own, brand unknown ("MYFEED"), with a web page; in no tree

    void SetUp() override
    {
        FeedReportTest::SetUp();
        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(
            QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
        GUserRequirementSetup() = CreateUserRequirementSetup(44);
        SetServerOnline(false);

        AddBrand(Generic44, QStringLiteral("GENERIC44"), publicsource);
        AddBrand(Generic47, QStringLiteral("GENERIC47"), publicsource);
        AddBrand(Tindervale, QStringLiteral("Tindervale Mills"));
        AddBrand(Brambleford, QStringLiteral("Brambleford Feeds"));
        AddBrand(MyFeedsBrand, QStringLiteral("Brand for my feeds"), ownersource);

        GFeedCollection() = std::make_shared<TFeedCollection>();
        AddFixture(TimothyHay, QStringLiteral("Timothy hay"), hay, Generic44, guaranty, 86.0);
        AddFixture(MeadowHaylage, QStringLiteral("Meadow haylage"), haylage, Tindervale, guaranty, 55.0);
        AddFixture(Oats, QStringLiteral("Oats"), grain, Generic44, guaranty, 88.0);
        auto muesli = AddFixture(SportMuesli, QStringLiteral("Sport muesli"), concentrate, Tindervale, guaranty, 90.0);
        muesli->SetFeedUrl(QStringLiteral("https://tindervale.example/muesli"));
        AddFixture(MineralPellets, QStringLiteral("Mineral pellets"), vitminmix, Tindervale, guaranty, 95.0);
        auto norwegian = AddFixture(NorwegianHay, QStringLiteral("Norwegian hay"), hay, Generic47, guaranty, 85.0);
        norwegian->SetOrigin(47);
        AddFixture(BeetPulp, QStringLiteral("Beet pulp"), roots, Generic44, publicsource, 89.0);
        AddFixture(DigestiveAid, QStringLiteral("Digestive aid"), digestive, Tindervale, guaranty, 92.0);
        AddFixture(AlfalfaPellets, QStringLiteral("Alfalfa pellets"), concentrate, Brambleford, guaranty, 90.0);

        auto own = AddFixture(MyHaylage, QStringLiteral("My haylage"), haylage, MyFeedsBrand, ownersource, 60.0);
        SetValue(*own, QStringLiteral("Energy"), 6.1, nsAnalysed);
        SetValue(*own, QStringLiteral("Protein"), 65.0, nsTemplated);
        SetValue(*own, QStringLiteral("Calcium"), 3.3, nsUserdefined);
        own->SetNutrient(QStringLiteral("Lysine"), nullptr);
        own->SetNutrient(QStringLiteral("MetCys"), nullptr);
        own->SetNutrient(QStringLiteral("Threonine"), nullptr);
        auto myOats = AddFixture(MyOats, QStringLiteral("My oats"), grain, MyFeedsBrand, ownersource, 87.0);
        for (const auto& [key, nutrient] : myOats->NutrientDict())
            nutrient->SetNutrientSource(nsTemplated);
        auto mix = AddFixture(MyMix, QStringLiteral("My mix"), concentrate, 0, ownersource, 88.0);
        mix->SetFeedUrl(QStringLiteral("https://example.org/my-mix"));
    }

    // A fixture feed with energy, protein, minerals and a vitamin (analysed), in the
    // working collection.
    std::shared_ptr<TFeed> AddFixture(int id, const QString& name, TFeedType type, int brand, TFeedSource source,
                                      double dryMatter)
    {
        auto feed = MakeFeed(id, name, type, brand, source, dryMatter);
        feed->SetOrigin(44);
        feed->SetBrandName();
        SetValue(*feed, QStringLiteral("Energy"), 8.0 + id % 7);
        SetValue(*feed, QStringLiteral("Protein"), 80.0 + id % 11);
        SetValue(*feed, QStringLiteral("Calcium"), 4.5);
        SetValue(*feed, QStringLiteral("Phosphorus"), 2.5);
        SetValue(*feed, QStringLiteral("Lysine"), 3.1);
        SetValue(*feed, QStringLiteral("Vitamin_E"), 20.0);
        GFeedCollection()->AddOrSetFeed(id, feed);
        return feed;
    }

    // The collection's feed (refreshes its catalogue entry after a change of the feed).
    static std::shared_ptr<TFeed> Fixture(int id) { return GFeedCollection()->GetFeed(id); }
    static void Refresh(int id) { GFeedCollection()->AddOrSetFeed(id, Fixture(id)); }

    enum TListKind { lkGuaranty, lkUser, lkStable, lkQuick, lkMix, lkOther };
    static std::unique_ptr<TFeedList> MakeList(const QString& name, std::initializer_list<int> ids,
                                               TListKind kind = lkOther)
    {
        auto list = std::make_unique<TFeedList>(name);
        list->IsGuarantyFeedList = kind == lkGuaranty;
        list->IsUserFeedList = kind == lkUser;
        list->IsStableFeedList = kind == lkStable;
        list->IsQuickFeedList = kind == lkQuick;
        list->IsMixFeedList = kind == lkMix;
        for (int id : ids)
            list->Add(id, std::make_unique<TFeedInfo>(0.0, 1.5));
        list->SetLastUpdated(QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
        return list;
    }
};

// A feed window test (Base) against one stand-in server per suite: online, the server's
// faults cleared before each test.
template <class Base = FeedWindowTest>
class TFeedWindowStandInTest : public Base {
protected:
    static void SetUpTestSuite()
    {
        Server = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(Server && Server->Running());
        Server->UseForClient();
        ASSERT_TRUE(Server->ClearFaults());
        SetServerOnline(true);
    }

    static inline std::unique_ptr<TDevServerProcess> Server;
};
