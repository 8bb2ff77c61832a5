#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uEnumTranslator.h"
#include "common/TestFiles.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An animal-category organizer with the key names registered, as start-up builds it.
std::unique_ptr<TEnumNameOrganizer<TAnimalCategory>> CategoryOrganizer()
{
    auto org = std::make_unique<TEnumNameOrganizer<TAnimalCategory>>(QStringLiteral("AnimalCategory"));
    for (int v = acYoung; v <= acBreedingMale; ++v)
        org->AddGlobalItemName(static_cast<TAnimalCategory>(v), AnimalCategoryKeyName(static_cast<TAnimalCategory>(v)));
    return org;
}

std::unique_ptr<TEnumNameOrganizer<TSex>> SexOrganizer()
{
    auto org = std::make_unique<TEnumNameOrganizer<TSex>>(QStringLiteral("Sex"));
    for (int v = seMale; v <= seCastrate; ++v)
        org->AddGlobalItemName(static_cast<TSex>(v), SexKeyName(static_cast<TSex>(v)));
    return org;
}

QDomElement ParseElement(QDomDocument& doc, const QString& xml)
{
    EXPECT_TRUE(doc.setContent(xml));
    return doc.documentElement();
}

} // namespace

TEST(EnumNameOrganizer, DisplayNameFollowsTheActiveCountry)
{
    auto org = CategoryOrganizer();
    org->AddTranslation(47, QStringLiteral("Training"), QStringLiteral("Trening"));
    org->AddTranslation(47, acYoung, QStringLiteral("Unghest"));

    org->SetActiveCountry(47);
    EXPECT_EQ(org->DisplayName(acTraining), QStringLiteral("Trening"));
    EXPECT_EQ(org->DisplayName(QStringLiteral("Young")), QStringLiteral("Unghest"));
    EXPECT_EQ(org->DisplayName(acPregnant), QStringLiteral("Pregnant")) << "no Norwegian entry";
    org->SetActiveCountry(33);
    EXPECT_EQ(org->DisplayName(acTraining), QStringLiteral("Training")) << "country not held";
    EXPECT_EQ(org->DisplayNameForCountry(47, QStringLiteral("Training")), QStringLiteral("Trening"));
    EXPECT_EQ(org->DisplayNameForCountry(45, QStringLiteral("Training")), QStringLiteral("Training"));
}

TEST(EnumNameOrganizer, GlobalNamesAreExactAndUnique)
{
    auto org = CategoryOrganizer();
    EXPECT_EQ(org->GlobalItemType(QStringLiteral("Stallion")), acBreedingMale);
    EXPECT_EQ(org->GlobalItemType(QStringLiteral("stallion")), acYoung);
    EXPECT_EQ(org->GlobalItemType(QStringLiteral("Unicorn")), acYoung);
    EXPECT_EQ(org->GlobalItemName(acLactating), QStringLiteral("Lactating"));
    EXPECT_THROW(org->AddGlobalItemName(acYoung, QStringLiteral("Foal")), ELynvaleException);

    TEnumNameOrganizer<TSex> bare(QStringLiteral("Sex"));
    EXPECT_EQ(bare.GlobalItemName(seFemale), QString());
    EXPECT_EQ(bare.DisplayName(seFemale), QString()) << "a value without global name shows nothing";
    bare.AddTranslation(47, seFemale, QStringLiteral("Hoppe"));
    EXPECT_EQ(bare.CountCountries(), 1) << "the country is added even when the value has no global name";
}

TEST(EnumNameOrganizer, TranslationsAreUniquePerCountryAndReversible)
{
    auto org = SexOrganizer();
    org->AddTranslation(47, QStringLiteral("Male"), QStringLiteral("Hingst"));
    org->AddTranslation(44, QStringLiteral("Male"), QStringLiteral("Stallion"));
    EXPECT_THROW(org->AddTranslation(47, seMale, QStringLiteral("Hingst 2")), ELynvaleException);
    EXPECT_EQ(org->GetGlobalName(47, QStringLiteral("Hingst")), QStringLiteral("Male"));
    EXPECT_EQ(org->GetGlobalName(47, QStringLiteral("hingst")), QString());
    EXPECT_EQ(org->GetGlobalName(49, QStringLiteral("Hingst")), QString());
    EXPECT_EQ(org->CountryList(), QStringLiteral("44\r\n47\r\n"));
}

TEST(EnumNameOrganizer, XmlNodeKeepsEmptyCountriesAndStoresUnknownNamesUnseen)
{
    auto org = CategoryOrganizer();
    org->LoadFromXMLFile(EnumFixture(QStringLiteral("AnimalCategory_mixed.xml")));
    EXPECT_EQ(org->CountryList(), QStringLiteral("45\r\n47\r\n"));
    org->SetActiveCountry(47);
    EXPECT_EQ(org->DisplayName(acTraining), QStringLiteral("Trening"));
    EXPECT_EQ(org->CountryItemNames().at(47).count(QStringLiteral("Galloping")), 1u) << "stored";
    for (int v = acYoung; v <= acBreedingMale; ++v)
        EXPECT_NE(org->DisplayName(static_cast<TAnimalCategory>(v)), QStringLiteral("Galopp")) << "never shown";
}

TEST(EnumNameOrganizer, BadEntriesEndTheLoadKeepingWhatWasRead)
{
    struct Case {
        const char* name;
        const char* xml;
        int countriesAfter;
    };
    const Case cases[] = {
        {"missing CountryCode",
         "<Sex><Country CountryCode=\"47\"><Name Global=\"Male\" Value=\"Hingst\"/></Country>"
         "<Country><Name Global=\"Male\" Value=\"x\"/></Country></Sex>",
         1},
        {"non-numeric CountryCode", "<Sex><Country CountryCode=\"NO\"/></Sex>", 0},
        {"repeated Global",
         "<Sex><Country CountryCode=\"47\"><Name Global=\"Male\" Value=\"Hingst\"/>"
         "<Name Global=\"Male\" Value=\"Hingst\"/></Country></Sex>",
         1},
    };
    for (const Case& c : cases) {
        auto org = SexOrganizer();
        QDomDocument doc;
        EXPECT_THROW(org->LoadFromXMLNode(ParseElement(doc, QString::fromLatin1(c.xml))), ELynvaleException) << c.name;
        EXPECT_EQ(org->CountCountries(), c.countriesAfter) << c.name;
    }
}

TEST(EnumNameOrganizer, FileMustHoldTheTypeElement)
{
    auto org = SexOrganizer();
    org->LoadFromXMLFile(EnumFixture(QStringLiteral("EnumTranslations.xml")));
    EXPECT_EQ(org->DisplayNameForCountry(47, QStringLiteral("Castrate")), QStringLiteral("Vallak"));

    auto other = std::make_unique<TEnumNameOrganizer<TSex>>(QStringLiteral("BloodType"));
    try {
        other->LoadFromXMLFile(EnumFixture(QStringLiteral("EnumTranslations_SexOnly.xml")));
        ADD_FAILURE() << "no error";
    } catch (const ELynvaleException& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(": Not valid xml TypeNames-file"))) << e.what();
    }
    EXPECT_THROW(other->LoadFromXMLFile(EnumFixture(QStringLiteral("EnumTranslations_Malformed.xml"))), ELynvaleException);
    EXPECT_THROW(other->LoadFromXMLFile(EnumFixture(QStringLiteral("missing.xml"))), ELynvaleException);
}

TEST(EnumNameOrganizer, XmlLinesWriteGlobalNamesWhereNoDisplayName)
{
    auto org = SexOrganizer();
    org->AddCountry(45);
    QStringList sl;
    org->AsXML(sl, 2);
    const QStringList expected = {
        QStringLiteral("  <Sex>"),
        QStringLiteral("    <Country CountryCode=\"45\">"),
        QStringLiteral("      <Name Global=\"Male\" Value=\"Male\"/>"),
        QStringLiteral("      <Name Global=\"Female\" Value=\"Female\"/>"),
        QStringLiteral("      <Name Global=\"Castrate\" Value=\"Castrate\"/>"),
        QStringLiteral("    </Country>"),
        QStringLiteral("  </Sex>"),
    };
    EXPECT_EQ(sl, expected);

    QStringList only;
    org->AddTranslation(47, seMale, QStringLiteral("Hingst"));
    org->AsCountryXML(47, 0, only);
    EXPECT_EQ(only.size(), 7);
    EXPECT_EQ(only.value(1), QStringLiteral("  <Country CountryCode=\"47\">"));
    EXPECT_EQ(only.value(2), QStringLiteral("    <Name Global=\"Male\" Value=\"Hingst\"/>"));
}

TEST(EnumNameOrganizer, SavedFileReadsBackWithEscapedValues)
{
    auto org = SexOrganizer();
    org->AddTranslation(47, seMale, QStringLiteral("Hingst & \"sire\" <stallion>"));
    org->AddTranslation(47, seFemale, QString::fromUtf8("Hoppe – «mor»"));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Sex.xml"));
    org->SaveToXMLFile(fileName);

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF    <Sex>\r\n"));

    auto back = SexOrganizer();
    back->LoadFromXMLFile(fileName);
    EXPECT_EQ(back->DisplayNameForCountry(47, QStringLiteral("Male")), QStringLiteral("Hingst & \"sire\" <stallion>"));
    EXPECT_EQ(back->DisplayNameForCountry(47, QStringLiteral("Female")), QString::fromUtf8("Hoppe – «mor»"));
    EXPECT_EQ(back->DisplayNameForCountry(47, QStringLiteral("Castrate")), QStringLiteral("Castrate"));

    const QString templ = dir.filePath(QStringLiteral("template.xml"));
    org->SaveTemplateFile(templ, 3);
    QFile t(templ);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll().count("    <Sex>"), 3);
}

TEST(EnumNameOrganizer, CountryJsonQuotesAndDoublesSingleQuotes)
{
    auto org = SexOrganizer();
    EXPECT_EQ(org->AsCountryJson(47), QString());
    org->AddTranslation(47, seMale, QStringLiteral("Hingst"));
    org->AddTranslation(47, seFemale, QStringLiteral("Mare's"));
    EXPECT_EQ(org->AsCountryJson(47),
              QStringLiteral("{'47': {'Male': 'Hingst', 'Female': 'Mare''s', 'Castrate': 'Castrate'}}"));
}
