/*
 * Pins down the feed classification constants: the ten global feed type names in enumeration
 * order, and the text parsers and writers with their letter-case rules and defaults. It also
 * covers template names and numeric codes, how types fall into feed classes and group indexes with
 * translated group names, and rounding a kilo amount up to a gram step. The later tests load
 * country names for feed types from XML into a TFeedTypeNameOrganizer. They check the fallback
 * from a country's table to English to the global name, the errors that end a load, the files that
 * load nothing, and a write-then-read round trip.
 */
#include "foundation/translation/Countries.h"
#include "nutrition/common/FeedConst.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "NutritionTestSupport.h"
#include "common/RecordingNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

TEST(FeedType, GlobalNamesInEnumerationOrder)
{
    // The list index is the enum value, from 0 for Pasture to 9 for Medical, so the loop below can
    // cast i straight to TFeedType.
    const QStringList expected = {"Pasture", "Haylage", "Hay", "Roots", "Concentrate", "Grain",
                                  "Vitamin/Mineral", "FeedMix/TMR", "Digestive", "Medical"};
    ASSERT_EQ(FeedTypeGlobalNames(), expected);
    // For every valid value, the throwing writer and the global-name lookup must both agree with
    // the list. Values outside the range are tried in the writers test further down.
    for (int i = 0; i < FeedTypeCount; ++i) {
        EXPECT_EQ(FeedTypeToString(static_cast<TFeedType>(i)), expected.at(i));
        EXPECT_EQ(FeedTypeGlobalName(static_cast<TFeedType>(i)), expected.at(i));
    }
}

// Each parser has its own rule for letter case and its own default.
TEST(FeedClassificationParsers, EachFollowsItsCaseRuleAndDefault)
{
    using Parser = std::function<int(const QString&)>;
    // Each lambda widens its parser's enum result to int, so parsers with different return types
    // fit in one table column.
    const Parser strToFeedType = [](const QString& t) { return int(StrToFeedType(t)); };
    const Parser fromGlobalName = [](const QString& t) { return int(FeedTypeFromGlobalName(t)); };
    const Parser fromName = [](const QString& t) { return int(FeedTypeFromName(t)); };
    const Parser strToFeedSource = [](const QString& t) { return int(StrToFeedSource(t)); };
    const Parser templateFromText = [](const QString& t) { return int(FeedTemplateFromText(t)); };

    // The parser's name is carried only for the failure message, since a std::function cannot be
    // printed.
    const struct {
        const char* parser;
        Parser parse;
        const char* text;
        int expected;
    } cases[] = {
        // exact match, hay by default
        {"StrToFeedType", strToFeedType, "Vitamin/Mineral", vitminmix},
        {"StrToFeedType", strToFeedType, "vitamin/mineral", hay},
        {"StrToFeedType", strToFeedType, "FeedMix/TMR", feedmix_tmr},
        {"StrToFeedType", strToFeedType, "Medical ", hay},
        {"StrToFeedType", strToFeedType, "", hay},
        {"FeedTypeFromGlobalName", fromGlobalName, "Grain", grain},
        {"FeedTypeFromGlobalName", fromGlobalName, "GRAIN", hay},
        {"FeedTypeFromGlobalName", fromGlobalName, "Pasture", pasture},
        // letter case ignored, hay by default
        {"FeedTypeFromName", fromName, "vitamin/mineral", vitminmix},
        {"FeedTypeFromName", fromName, "FEEDMIX/TMR", feedmix_tmr},
        {"FeedTypeFromName", fromName, "medical", medical},
        {"FeedTypeFromName", fromName, "straw", hay},
        // exact match, ownersource by default
        {"StrToFeedSource", strToFeedSource, "Guaranty", guaranty},
        {"StrToFeedSource", strToFeedSource, "guaranty", ownersource},
        {"StrToFeedSource", strToFeedSource, "Publicsource", publicsource},
        {"StrToFeedSource", strToFeedSource, "PublicSource", ownersource},
        {"StrToFeedSource", strToFeedSource, "", ownersource},
        // exact name, else a code from 100 to 112, else not a template
        {"FeedTemplateFromText", templateFromText, "TemplateFeed_Straw", TemplateFeed_Straw},
        {"FeedTemplateFromText", templateFromText, "templatefeed_straw", TemplateFeed_NotTemplate},
        {"FeedTemplateFromText", templateFromText, "105", TemplateFeed_HaylageMediumCut},
        {"FeedTemplateFromText", templateFromText, "100", TemplateFeed_HayEarlyCut},
        {"FeedTemplateFromText", templateFromText, "112", TemplateFeed_PastureWinter},
        {"FeedTemplateFromText", templateFromText, "113", TemplateFeed_NotTemplate},
        {"FeedTemplateFromText", templateFromText, "99", TemplateFeed_NotTemplate},
        {"FeedTemplateFromText", templateFromText, "5", TemplateFeed_NotTemplate},
        {"FeedTemplateFromText", templateFromText, "0", TemplateFeed_NotTemplate},
        {"FeedTemplateFromText", templateFromText, "", TemplateFeed_NotTemplate},
    };
    // A failure prints the parser and the input in quotes, so a trailing blank such as the one in
    // "Medical " stays visible.
    for (const auto& c : cases)
        EXPECT_EQ(c.parse(QString::fromUtf8(c.text)), c.expected) << c.parser << "(\"" << c.text << "\")";
}

TEST(FeedClassificationParsers, WritersGiveTheStoredTextsAndRejectUnknownValues)
{
    // Stored source texts capitalise only the first letter. "Publicsource" is not "PublicSource",
    // which the exact-match parser above maps to ownersource.
    EXPECT_EQ(FeedSourceToStr(guaranty), "Guaranty");
    EXPECT_EQ(FeedSourceToStr(publicsource), "Publicsource");
    EXPECT_EQ(FeedSourceToStr(ownersource), "Ownersource");
    // Each writer output must parse back to the same source under the exact-match rule.
    for (TFeedSource source : {guaranty, publicsource, ownersource})
        EXPECT_EQ(StrToFeedSource(FeedSourceToStr(source)), source);

    // try/catch is used instead of EXPECT_THROW so the exception's message text can be compared as
    // well. The value 3 is cast in as one the writer has no text for.
    try {
        FeedSourceToStr(static_cast<TFeedSource>(3));
        ADD_FAILURE() << "no error for an unknown feed source";
    } catch (const ELynvaleException& e) {
        EXPECT_EQ(e.Message(), "FeedSourceToStr: Unknown \"TFeedSource\" value");
    }
    try {
        // 10 is the first value past the ten global names checked in the first test.
        FeedTypeToString(static_cast<TFeedType>(10));
        ADD_FAILURE() << "no error for an unknown feed type";
    } catch (const ELynvaleException& e) {
        EXPECT_EQ(e.Message(), "FeedTypeToString: Unknown \"TFeedType\" value");
    }
    // Both lookups throw for values that have no name or code, rather than returning a default.
    EXPECT_THROW(FeedTypeGlobalName(static_cast<TFeedType>(-1)), ELynvaleException);
    EXPECT_THROW(FeedTemplateCode(static_cast<TFeedTemplate>(14)), ELynvaleException);
}

TEST(FeedTemplate, NamesAndCodesRoundTrip)
{
    // Template codes start at 100, while the non-template gets 0. The parser reads "0" back as
    // TemplateFeed_NotTemplate because 0 lies below the 100..112 range.
    EXPECT_EQ(FeedTemplateCode(TemplateFeed_NotTemplate), 0);
    EXPECT_EQ(FeedTemplateCode(TemplateFeed_HayEarlyCut), 100);
    EXPECT_EQ(FeedTemplateCode(TemplateFeed_AlfAlfa), 110);
    EXPECT_EQ(FeedTemplateCode(TemplateFeed_PastureWinter), 112);
    EXPECT_EQ(FeedTemplateName(TemplateFeed_HayCloverMediumCut), "TemplateFeed_HayCloverMediumCut");
    // Every template value below FeedTemplateCount must round-trip through its name and also
    // through its decimal code.
    for (int i = 0; i < FeedTemplateCount; ++i) {
        const auto feedTemplate = static_cast<TFeedTemplate>(i);
        EXPECT_EQ(FeedTemplateFromText(FeedTemplateName(feedTemplate)), feedTemplate) << i;
        EXPECT_EQ(FeedTemplateFromText(QString::number(FeedTemplateCode(feedTemplate))), feedTemplate) << i;
    }
}

TEST(FeedGroups, TypesFallIntoTheirGroups)
{
    // Each row pairs a type with its expected group index and class: roughage is 0, concentrate 1,
    // vitamin/mineral 2, digestive/medical 3.
    const struct {
        TFeedType type;
        int group;
        TFeedClass feedClass;
    } cases[] = {
        {pasture, 0, RoughageFeedClass},          {haylage, 0, RoughageFeedClass},
        {hay, 0, RoughageFeedClass},              {roots, 0, RoughageFeedClass},
        {feedmix_tmr, 0, RoughageFeedClass},      {concentrate, 1, ConcentrateFeedClass},
        {grain, 1, ConcentrateFeedClass},         {vitminmix, 2, VitMinFeedClass},
        {digestive, 3, DigestiveMedicalFeedClass}, {medical, 3, DigestiveMedicalFeedClass},
    };
    // The group index reached from the type must equal the one reached from the class, so both
    // lookups stay in step.
    for (const auto& c : cases) {
        EXPECT_EQ(FeedGroupIndexOfFeedType(c.type), c.group) << FeedTypeGlobalName(c.type).toStdString();
        EXPECT_TRUE(FeedClassOfFeedType(c.type) == c.feedClass) << FeedTypeGlobalName(c.type).toStdString();
        EXPECT_EQ(FeedGroupIndexOfFeedClass(c.feedClass), c.group);
    }
    // A class built from the same members compares equal to the named constant.
    EXPECT_TRUE(FeedClassOfFeedType(medical) == TFeedClass({digestive, medical}));
    // 12 lies outside the enumeration, so it lands in the catch-all group 4.
    EXPECT_EQ(FeedGroupIndexOfFeedType(static_cast<TFeedType>(12)), 4);

    // Only sets equal to one of the four group classes map to 0..3. Any other set, whether empty,
    // a single-type class or a union such as AllButDigestiveMedical, gets 4.
    EXPECT_EQ(FeedGroupIndexOfFeedClass(TFeedClass({digestive, medical})), 3);
    EXPECT_EQ(FeedGroupIndexOfFeedClass(BucketFeedClass), 4);
    EXPECT_EQ(FeedGroupIndexOfFeedClass(HayFeedClass), 4);
    EXPECT_EQ(FeedGroupIndexOfFeedClass(TFeedClass()), 4);
    EXPECT_EQ(FeedGroupIndexOfFeedClass(AllButDigestiveMedicalFeedClass), 4);
}

TEST(FeedGroups, FixedSets)
{
    // Bucket feeds are exactly roots, concentrate, grain and vitamin/mineral; the remaining six
    // types are checked to be outside it.
    for (TFeedType type : {roots, concentrate, grain, vitminmix})
        EXPECT_TRUE(BucketFeedClass.Contains(type));
    for (TFeedType type : {pasture, haylage, hay, feedmix_tmr, digestive, medical})
        EXPECT_FALSE(BucketFeedClass.Contains(type));
    // + unites classes and * intersects them, so roots is the only roughage type that is also a
    // bucket feed.
    EXPECT_TRUE(AllButDigestiveMedicalFeedClass
                == RoughageFeedClass + ConcentrateFeedClass + VitMinFeedClass);
    EXPECT_FALSE(AllButDigestiveMedicalFeedClass.Contains(digestive));
    EXPECT_TRUE(AllFeedTypesClass.Contains(medical));
    EXPECT_TRUE((RoughageFeedClass * BucketFeedClass) == TFeedClass({roots}));
    EXPECT_TRUE(PastureFeedClass == TFeedClass({pasture}));
    EXPECT_TRUE(HaylageFeedClass == TFeedClass({haylage}));
}

TEST(FeedGroups, GroupNamesAreTranslatedKeys)
{
    // The array index is the group index, with 4 being the other-types group.
    const char* keys[] = {"RoughageTxt", "ConcentrateTxt", "FeedSupplementTxt", "DigestiveMedicalFeedsTxt",
                          "OtherFeedTypesTxt"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FeedGroupNameKey(i), keys[i]);
        // The key is passed through TranslateText, so the expected text follows whatever
        // translation is loaded.
        EXPECT_EQ(FeedGroupNameText(i), TranslateText(keys[i]));
    }
    // Indexes outside 0..4, on either side, fall back to the other-types text.
    EXPECT_EQ(FeedGroupNameText(-1), TranslateText("OtherFeedTypesTxt"));
    EXPECT_EQ(FeedGroupNameText(7), TranslateText("OtherFeedTypesTxt"));
    // TID_FeedClass(2) names group 2 through the same translated key.
    EXPECT_EQ(TID_FeedClass(2).IDClassName(), TranslateText("FeedSupplementTxt"));

    // The constructor stores the ID, the key and the class unchanged.
    const TFeedGroup group(1, "ConcentrateTxt", ConcentrateFeedClass);
    EXPECT_EQ(group.FeedClassID, 1);
    EXPECT_EQ(group.NameKey, "ConcentrateTxt");
    EXPECT_TRUE(group.FeedClass == ConcentrateFeedClass);
}

TEST(RoundUpToGramStep, RaisesToTheNextStep)
{
    // The step is in grams and the amount in kilos: 1.52 kg with a 250 g step becomes 1.75. An
    // amount already on a step still rises a full step (1.5 to 1.75, 0 to 0.25), and a step of
    // zero or below returns the amount unchanged.
    const struct {
        double kilo;
        double step;
        double expected;
    } cases[] = {
        {1.52, 250, 1.75}, {1.5, 250, 1.75},  {1.99, 250, 2.0},   {0.0, 250, 0.25},
        {3.0, 250, 3.25},  {2.3, 100, 2.4},   {2.25, 100, 2.3},   {7.0, 1000, 8.0},
        {0.001, 1, 0.002}, {1.52, 0, 1.52},   {1.52, -250, 1.52},
    };
    // The 1e-12 tolerance absorbs binary rounding with steps such as 100 g, which is 0.1 kg.
    for (const auto& c : cases)
        EXPECT_NEAR(RoundUpToGramStep(c.kilo, c.step), c.expected, 1e-12) << c.kilo << " step " << c.step;
}

// --- Feed type names per country ------------------------------------------------

TEST(SampleFeedTypeNames, EveryValidCountryNamesEveryType)
{
    // The notifier records messages while it lives; an empty list means the sample file loaded
    // without a complaint.
    TRecordingNotifier notifier;
    TFeedTypeNameOrganizer organizer;
    organizer.LoadOrganizerFromXMLFile(SampleResourceFile("FeedTypes.xml"));
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join('\n').toStdString();

    // The sample file must hold exactly the 14 valid countries, each with a non-empty name for
    // every feed type.
    ASSERT_EQ(ValidCountries().size(), 14);
    EXPECT_EQ(organizer.CountryCount(), ValidCountries().size());
    for (int country : ValidCountries()) {
        EXPECT_TRUE(organizer.HasCountryNames(country)) << country;
        for (int t = 0; t < FeedTypeCount; ++t) {
            const QString name = organizer.GetNameForCountry(country, static_cast<TFeedType>(t));
            EXPECT_FALSE(name.isEmpty()) << country << " " << t;
        }
    }
    EXPECT_EQ(organizer.GetNameForCountry(47, hay), QString::fromUtf8("Høy"));
    EXPECT_EQ(organizer.GetNameForCountry(49, concentrate), "Kraftfutter");
    EXPECT_EQ(organizer.GetNameForCountry(44, vitminmix), "Vitamins and minerals");
    // In the sample data, country 420 gives the same hay name as country 44.
    EXPECT_EQ(organizer.GetNameForCountry(420, hay), organizer.GetNameForCountry(44, hay));

    // SetActiveCountry picks the country that GetDisplayName and DisplayName answer for.
    organizer.SetActiveCountry(46);
    EXPECT_EQ(organizer.GetDisplayName(hay), QString::fromUtf8("Hö"));
    EXPECT_EQ(organizer.DisplayName(pasture), "Bete");
}

TEST(FeedTypeNames, FallBackToEnglishThenToTheGlobalName)
{
    TRecordingNotifier notifier;
    TFeedTypeNameOrganizer organizer;
    // This fixture holds an English table and a table for country 46 only.
    organizer.LoadOrganizerFromXMLFile(NutritionFixture("FeedTypesEnglishSwedish.xml"));
    EXPECT_TRUE(notifier.Messages.isEmpty());
    EXPECT_EQ(organizer.CountryCount(), 2);

    EXPECT_EQ(organizer.GetNameForCountry(46, hay), QString::fromUtf8("Hö"));
    EXPECT_EQ(organizer.GetNameForCountry(46, grain), QString::fromUtf8("Spannmål"));
    // Country without names: English.
    EXPECT_EQ(organizer.GetNameForCountry(358, hay), "Hay");
    EXPECT_EQ(organizer.GetNameForCountry(358, roots), "Roots and beets");
    // Country whose table lacks the type: English as well.
    EXPECT_EQ(organizer.GetNameForCountry(46, roots), "Roots and beets");
    organizer.SetActiveCountry(358);
    EXPECT_EQ(organizer.GetDisplayName(medical), "Medical feed");

    // Without an English table the global name is the last resort.
    TFeedTypeNameOrganizer swedishOnly;
    // The QDomDocument holds the parsed nodes, so it is declared before the load and passed into
    // ParseXml.
    QDomDocument document;
    swedishOnly.LoadOrganizerFromXMLNode(ParseXml(
        R"(<FeedTypeNames><Country CountryCode="46"><Name Global="Hay" Value="Hö"/></Country></FeedTypeNames>)",
        document));
    swedishOnly.SetActiveCountry(358);
    // The active country has no names and there is no English table, so the global name is
    // returned. A default-constructed organizer with no tables behaves the same way.
    EXPECT_EQ(swedishOnly.GetDisplayName(vitminmix), "Vitamin/Mineral");
    EXPECT_EQ(swedishOnly.GetNameForCountry(46, roots), "Roots");
    EXPECT_EQ(TFeedTypeNameOrganizer().GetDisplayName(feedmix_tmr), "FeedMix/TMR");
}

TEST(FeedTypeNames, RepeatedTypeWithinACountryEndsTheLoad)
{
    TFeedTypeNameOrganizer organizer;
    // The fixture repeats a type within a country. The load stops with an exception at that
    // repeat: country 47 read before it stays loaded, while 46 and 45 are absent.
    EXPECT_THROW(organizer.LoadOrganizerFromXMLFile(NutritionFixture("FeedTypesHayTwice.xml")), ELynvaleException);
    EXPECT_TRUE(organizer.HasCountryNames(47));
    EXPECT_FALSE(organizer.HasCountryNames(46));
    EXPECT_FALSE(organizer.HasCountryNames(45));

    QDomDocument document;
    // Loading a country that is already loaded counts as a repeat too. It throws and leaves the
    // earlier hay name in place.
    EXPECT_THROW(organizer.LoadOrganizerFromXMLNode(ParseXml(
                     R"(<FeedTypeNames><Country CountryCode="47"><Name Global="Hay" Value="x"/></Country></FeedTypeNames>)",
                     document)),
                 ELynvaleException);
    EXPECT_EQ(organizer.GetNameForCountry(47, hay), QString::fromUtf8("Høy"));
    // A country code that is not a number, and a Name without a Global attribute, both raise
    // EConvertError rather than ELynvaleException.
    EXPECT_THROW(organizer.LoadOrganizerFromXMLNode(ParseXml(
                     R"(<FeedTypeNames><Country CountryCode="forty"/></FeedTypeNames>)", document)),
                 EConvertError);
    EXPECT_THROW(organizer.LoadOrganizerFromXMLNode(ParseXml(
                     R"(<FeedTypeNames><Country CountryCode="1"><Name Value="Hay"/></Country></FeedTypeNames>)",
                     document)),
                 EConvertError);
}

TEST(FeedTypeNames, InvalidFilesLoadNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each file is written into the temporary folder, which is removed together with dir.
    const auto write = [&](const char* name, const QByteArray& content) {
        const QString fileName = dir.filePath(name);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return fileName;
    };
    // The root is FeedTypeNames instead of FeedTypes.
    const QString wrongRoot = write("WrongRoot.xml", "<FeedTypeNames><Country CountryCode=\"44\"/></FeedTypeNames>");
    // Unclosed elements, so the XML does not parse.
    const QString broken = write("Broken.xml", "<FeedTypes><FeedTypeNames>");
    // The root is right but there is no FeedTypeNames element.
    const QString noNames = write("NoNames.xml", "<FeedTypes><Other/></FeedTypes>");

    TRecordingNotifier notifier;
    TFeedTypeNameOrganizer organizer;
    organizer.LoadOrganizerFromXMLFile(wrongRoot);
    organizer.LoadOrganizerFromXMLFile(broken);
    organizer.LoadOrganizerFromXMLFile(noNames);
    // Only the wrong root and the unparsable file are reported. The parse message has details
    // after the common text, hence startsWith. The file without names loads nothing and stays
    // silent.
    ASSERT_EQ(notifier.Messages.size(), 2);
    EXPECT_EQ(notifier.Messages.at(0), wrongRoot + ": Not valid FeedTypes-file");
    EXPECT_TRUE(notifier.Messages.at(1).startsWith(broken + ": Not valid FeedTypes-file"));
    EXPECT_EQ(organizer.CountryCount(), 0);
}

TEST(FeedTypeNames, WrittenNamesReadBack)
{
    TFeedTypeNameOrganizer organizer;
    organizer.LoadOrganizerFromXMLFile(SampleResourceFile("FeedTypes.xml"));
    QDomDocument document;
    // The value for country 999 holds characters that must be escaped, so the writer has to escape
    // them again for the output to parse back.
    organizer.LoadOrganizerFromXMLNode(ParseXml(
        R"(<FeedTypeNames><Country CountryCode="999"><Name Global="Hay" Value="Hay &amp; &quot;straw&quot; &lt;dry&gt;"/></Country></FeedTypeNames>)",
        document));

    QStringList lines;
    // The second argument is the indent of the outer element; each nesting level adds two spaces,
    // and country 1 is written first.
    organizer.OrganizerAsXML(lines, 2);
    EXPECT_EQ(lines.first(), "  <FeedTypeNames>");
    EXPECT_EQ(lines.at(1), R"(    <Country CountryCode="1" >)");
    EXPECT_EQ(lines.at(2), R"(      <Name Global="Pasture" Value="Pasture" />)");
    EXPECT_EQ(lines.last(), "  </FeedTypeNames>");

    TFeedTypeNameOrganizer reread;
    reread.LoadOrganizerFromXMLNode(ParseXml(lines.join('\n'), document));
    // 15 is the 14 sample countries plus country 999.
    EXPECT_EQ(reread.CountryCount(), 15);
    for (int country : ValidCountries())
        for (int t = 0; t < FeedTypeCount; ++t)
            EXPECT_EQ(reread.GetNameForCountry(country, static_cast<TFeedType>(t)),
                      organizer.GetNameForCountry(country, static_cast<TFeedType>(t)));
    // The escapes are decoded on the second read, so the text matches the original value.
    EXPECT_EQ(reread.GetNameForCountry(999, hay), "Hay & \"straw\" <dry>");
}

