#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/nutrients/Nutrient.h"
#include "NutritionTestSupport.h"

#include <gtest/gtest.h>

namespace {

QDomElement NutrientElement(const QString& attributes, QDomDocument& document)
{
    return ParseXml("<Nutrient " + attributes + "/>", document);
}

} // namespace

TEST(Nutrient, ElementFormRoundTrips)
{
    const TNutrient nutrient("Vitamin_B12", 12.5, nsTemplated);
    const QString xml = nutrient.NutrientAsXML();
    EXPECT_FALSE(xml.contains('\n'));
    EXPECT_TRUE(xml.startsWith("<Nutrient Name=\"Vitamin_B12\" ")) << xml.toStdString();
    EXPECT_TRUE(xml.endsWith("Source=\"Templated\"/>")) << xml.toStdString();

    QDomDocument document;
    const QDomElement element = ParseXml(xml, document);
    EXPECT_EQ(element.attributes().count(), 3);
    EXPECT_EQ(element.attribute("Value").replace(',', '.'), "12.500");

    const std::unique_ptr<TNutrient> reread = TNutrient::CreatefromXMLNode(element);
    EXPECT_EQ(reread->Name(), "Vitamin_B12");
    EXPECT_DOUBLE_EQ(reread->Value(), 12.5);
    EXPECT_EQ(reread->NutrientSource(), nsTemplated);
}

TEST(Nutrient, ValuesAreWrittenWithThreeDecimals)
{
    const struct {
        double value;
        const char* text;
        double readBack;
    } cases[] = {
        {12.5, "12.500", 12.5}, {0.0004, "0.000", 0.0}, {1234.5678, "1234.568", 1234.568},
        {0.0, "0.000", 0.0},    {-3.25, "-3.250", -3.25},
    };
    for (const auto& c : cases) {
        QDomDocument document;
        const QDomElement element = ParseXml(TNutrient("Iron", c.value, nsAnalysed).NutrientAsXML(), document);
        EXPECT_EQ(element.attribute("Value").replace(',', '.'), c.text) << c.value;
        EXPECT_NEAR(TNutrient::CreatefromXMLNode(element)->Value(), c.readBack, 1e-9) << c.value;
    }
}

TEST(Nutrient, ReadsValueAndSourceLeniently)
{
    const struct {
        const char* value;
        const char* source;
        double expectedValue;
        TNutrientSource expectedSource;
    } cases[] = {
        {"1,25", "Analysed", 1.25, nsAnalysed},
        {"1.25", "Templated", 1.25, nsTemplated},
        {"abc", "USERDEFINED", 0.0, nsUserdefined},
        {"", "userdefined", 0.0, nsUserdefined},
        {"7", "Laboratory", 7.0, nsAnalysed},
        {"7", "", 7.0, nsAnalysed},
    };
    for (const auto& c : cases) {
        QDomDocument document;
        const QDomElement element = NutrientElement(
            QStringLiteral("Name=\"Zinc\" Value=\"%1\" Source=\"%2\"").arg(c.value, c.source), document);
        const std::unique_ptr<TNutrient> nutrient = TNutrient::CreatefromXMLNode(element);
        EXPECT_EQ(nutrient->Name(), "Zinc");
        EXPECT_DOUBLE_EQ(nutrient->Value(), c.expectedValue) << c.value;
        EXPECT_EQ(nutrient->NutrientSource(), c.expectedSource) << c.source;
    }
}

TEST(Nutrient, MissingNameSourceOrValueIsAClearError)
{
    const struct {
        const char* attributes;
        const char* missing;
    } cases[] = {
        {R"(Value="1" Source="Analysed")", "Name"},
        {R"(Name="Zinc" Value="1")", "Source"},
        {R"(Name="Zinc" Source="Analysed")", "Value"},
        {"", "Name"},
    };
    for (const auto& c : cases) {
        QDomDocument document;
        const QDomElement element = NutrientElement(c.attributes, document);
        try {
            TNutrient::CreatefromXMLNode(element);
            ADD_FAILURE() << "no error for " << c.attributes;
        } catch (const ELynvaleException& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"%1\"").arg(c.missing))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("Nutrient")) << e.Message().toStdString();
        }
    }
}

TEST(Nutrient, SetValuesFromXMLNodeOverwritesOrLeavesUntouched)
{
    TNutrient nutrient("Iron", 80.0, nsUserdefined);
    QDomDocument document;

    nutrient.SetValuesFromXMLNode(NutrientElement(R"(Name="Copper" Value="2,5" Source="templated")", document));
    EXPECT_EQ(nutrient.Name(), "Copper");
    EXPECT_DOUBLE_EQ(nutrient.Value(), 2.5);
    EXPECT_EQ(nutrient.NutrientSource(), nsTemplated);

    nutrient.SetValuesFromXMLNode(NutrientElement(R"(Name="Zinc" Source="Analysed")", document));
    EXPECT_EQ(nutrient.Name(), "Zinc");
    EXPECT_EQ(nutrient.Value(), 0.0) << "without Value the value becomes 0, not its earlier value";
    EXPECT_EQ(nutrient.NutrientSource(), nsAnalysed);

    nutrient.SetValue(9.0);
    EXPECT_THROW(nutrient.SetValuesFromXMLNode(NutrientElement(R"(Value="1" Source="Templated")", document)),
                 EConvertError);
    EXPECT_THROW(nutrient.SetValuesFromXMLNode(NutrientElement(R"(Name="Iodine" Value="1")", document)),
                 EConvertError);
    EXPECT_EQ(nutrient.Name(), "Zinc");
    EXPECT_EQ(nutrient.Value(), 9.0);
    EXPECT_EQ(nutrient.NutrientSource(), nsAnalysed);
}

TEST(Nutrient, ItemFormHasFiveIndentedLines)
{
    QStringList lines{"before"};
    TNutrient("Calcium", 6.25, nsUserdefined).NutrientAsTLynvaleXMLObjectXML(lines, 4);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(1), "    <Item>");
    EXPECT_EQ(lines.at(2), "      <Name>Calcium</Name>");
    EXPECT_EQ(QString(lines.at(3)).replace(',', '.'), "      <Value>6.250</Value>");
    EXPECT_EQ(lines.at(4), "      <NutrientSource>2</NutrientSource>");
    EXPECT_EQ(lines.at(5), "    </Item>");
}

TEST(Nutrient, NamesWithMarkupCharactersStayWellFormed)
{
    const TNutrient nutrient("Fat & \"oil\" <raw>", 1.0, nsAnalysed);
    QDomDocument document;
    const QDomElement element = ParseXml(nutrient.NutrientAsXML(), document);
    EXPECT_EQ(TNutrient::CreatefromXMLNode(element)->Name(), "Fat & \"oil\" <raw>");

    QStringList lines;
    nutrient.NutrientAsTLynvaleXMLObjectXML(lines, 0);
    const QDomElement item = ParseXml(lines.join('\n'), document);
    EXPECT_EQ(item.firstChildElement("Name").text(), "Fat & \"oil\" <raw>");
}
