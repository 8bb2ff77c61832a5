#pragma once
// Global (stored) names of an enumeration's values and their display names per
// country, read from and written in the per-type layout of EnumTranslations.xml:
//
//   <TypeName>
//     <Country CountryCode="47">
//       <Name Global="Male" Value="Hingst"/>
//     </Country>
//   </TypeName>

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <map>
#include <type_traits>

// Helpers shared by every instantiation of the organizer.
namespace EnumTranslatorDetail {
// The decimal "CountryCode" attribute of a "Country" element; throws when missing or
// not a number.
int CountryCodeOf(const QDomElement& countryNode, const QString& typeName);
// Reads FileName and returns the element named TypeName: the document element itself
// or a child of it. Throws ELynvaleException when the file cannot be read or parsed or
// holds no such element. Doc keeps the parsed document alive.
QDomElement TypeElementFromFile(const QString& fileName, const QString& typeName, QDomDocument& doc);
// X in single quotes with each single quote inside doubled.
QString SingleQuoted(const QString& x);
// One element line: Indent blanks + "<Name Global="..." Value="..."/>", values escaped.
QString NameLine(int indent, const QString& globalName, const QString& value);
QString Indent(int count);
QString EscapeValue(const QString& text);
// Writes Lines (CR LF after each) as UTF-8 with byte-order mark, replacing FileName.
void SaveLinesUtf8Bom(const QString& fileName, const QStringList& lines);
[[noreturn]] void ThrowDuplicateGlobalName(const QString& typeName, int ordinal, const QString& name);
[[noreturn]] void ThrowDuplicateTranslation(const QString& typeName, int country, const QString& key);
}

// Map from a value of T to its global name.
template <typename T>
class TEnumNameDictionary {
    static_assert(std::is_enum_v<T>, "TEnumNameDictionary needs an enumeration");

public:
    std::map<T, QString> ItemNames;
};

template <typename T>
class TEnumNameOrganizer {
    static_assert(std::is_enum_v<T>, "TEnumNameOrganizer needs an enumeration");

public:
    using TNameMap = std::map<QString, QString>; // global name -> display name

    explicit TEnumNameOrganizer(const QString& typeName) : FTypeName(typeName) {}

    const QString& TypeName() const { return FTypeName; }
    int ActiveCountry() const { return FActiveCountry; }
    void SetActiveCountry(int country) { FActiveCountry = country; }

    const TEnumNameDictionary<T>& GlobalItemNames() const { return FGlobalItemNames; }
    const std::map<int, TNameMap>& CountryItemNames() const { return FCountryItemNames; }

    // Records GlobalName as the global name of AType; a value already recorded throws.
    void AddGlobalItemName(T aType, const QString& globalName)
    {
        auto [it, inserted] = FGlobalItemNames.ItemNames.emplace(aType, globalName);
        if (!inserted)
            EnumTranslatorDetail::ThrowDuplicateGlobalName(FTypeName, static_cast<int>(aType), globalName);
    }

    // The global name of AType; empty when it has none.
    QString GlobalItemName(T aType) const
    {
        auto it = FGlobalItemNames.ItemNames.find(aType);
        return it == FGlobalItemNames.ItemNames.end() ? QString() : it->second;
    }

    // The value whose global name equals GlobalName exactly; the first value of T when
    // none does.
    T GlobalItemType(const QString& globalName) const
    {
        for (const auto& [value, name] : FGlobalItemNames.ItemNames)
            if (name == globalName)
                return value;
        return static_cast<T>(0);
    }

    int CountCountries() const { return static_cast<int>(FCountryItemNames.size()); }

    // The held country codes, one per line, each line ended by CR LF.
    QString CountryList() const
    {
        QString result;
        for (const auto& entry : FCountryItemNames)
            result += QString::number(entry.first) + QStringLiteral("\r\n");
        return result;
    }

    void AddCountry(int countryID) { FCountryItemNames.try_emplace(countryID); }

    // Adds Value under the global name Key for the country (added when needed); a Key
    // already present for that country throws.
    void AddTranslation(int countryID, const QString& key, const QString& value)
    {
        TNameMap& names = FCountryItemNames[countryID];
        auto [it, inserted] = names.emplace(key, value);
        if (!inserted)
            EnumTranslatorDetail::ThrowDuplicateTranslation(FTypeName, countryID, key);
    }

    // As above under the global name of Key; nothing (beyond adding the country) when
    // Key has no global name.
    void AddTranslation(int countryID, T key, const QString& value)
    {
        AddCountry(countryID);
        const QString global = GlobalItemName(key);
        if (!global.isEmpty())
            AddTranslation(countryID, global, value);
    }

    // The display name of GlobalKey in the active country; GlobalKey itself when the
    // country or the name is not held (an empty display name counts as missing).
    QString DisplayName(const QString& globalKey) const
    {
        return DisplayNameForCountry(FActiveCountry, globalKey);
    }

    // Empty when AType has no global name.
    QString DisplayName(T aType) const
    {
        const QString global = GlobalItemName(aType);
        return global.isEmpty() ? QString() : DisplayName(global);
    }

    QString DisplayNameForCountry(int countryID, const QString& globalKey) const
    {
        auto country = FCountryItemNames.find(countryID);
        if (country == FCountryItemNames.end())
            return globalKey;
        auto name = country->second.find(globalKey);
        if (name == country->second.end() || name->second.isEmpty())
            return globalKey;
        return name->second;
    }

    // The global name whose display name for the country equals LocalizedName exactly;
    // empty when the country is not held or nothing matches.
    QString GetGlobalName(int countryID, const QString& localizedName) const
    {
        auto country = FCountryItemNames.find(countryID);
        if (country == FCountryItemNames.end())
            return QString();
        for (const auto& [global, display] : country->second)
            if (display == localizedName)
                return global;
        return QString();
    }

    // Adds the countries and names below the type element. A missing or non-numeric
    // "CountryCode" or a repeated "Global" within a country throws; what was read
    // before stays.
    void LoadFromXMLNode(const QDomElement& typeNode)
    {
        for (QDomElement country = typeNode.firstChildElement(QStringLiteral("Country"));
             !country.isNull(); country = country.nextSiblingElement()) {
            const int code = EnumTranslatorDetail::CountryCodeOf(country, FTypeName);
            AddCountry(code);
            for (QDomElement name = country.firstChildElement(QStringLiteral("Name"));
                 !name.isNull(); name = name.nextSiblingElement()) {
                const QString global = name.attribute(QStringLiteral("Global"));
                if (!GlobalItemName(GlobalItemType(global)).isEmpty())
                    AddTranslation(code, global, name.attribute(QStringLiteral("Value")));
            }
        }
    }

    // Reads the type element from a file whose document element is the type element or
    // has it as a child; otherwise throws FileName + ": Not valid xml TypeNames-file".
    void LoadFromXMLFile(const QString& fileName)
    {
        QDomDocument doc;
        LoadFromXMLNode(EnumTranslatorDetail::TypeElementFromFile(fileName, FTypeName, doc));
    }

    // Appends the type element as lines; a value without display name is written with
    // its global name as Value.
    void AsXML(QStringList& sl, int indent) const
    {
        sl << EnumTranslatorDetail::Indent(indent) + QLatin1Char('<') + FTypeName + QLatin1Char('>');
        for (const auto& entry : FCountryItemNames)
            AppendCountry(sl, indent, entry.first, entry.second);
        sl << EnumTranslatorDetail::Indent(indent) + QStringLiteral("</") + FTypeName + QLatin1Char('>');
    }

    // The type element with only Country (nothing between the type tags when the
    // country is not held).
    void AsCountryXML(int country, int indent, QStringList& sl) const
    {
        sl << EnumTranslatorDetail::Indent(indent) + QLatin1Char('<') + FTypeName + QLatin1Char('>');
        auto it = FCountryItemNames.find(country);
        if (it != FCountryItemNames.end())
            AppendCountry(sl, indent, it->first, it->second);
        sl << EnumTranslatorDetail::Indent(indent) + QStringLiteral("</") + FTypeName + QLatin1Char('>');
    }

    // AsXML with indent 4, as a UTF-8 file with byte-order mark, without declaration
    // or "EnumTranslations" element.
    void SaveToXMLFile(const QString& fileName) const
    {
        QStringList sl;
        AsXML(sl, 4);
        EnumTranslatorDetail::SaveLinesUtf8Bom(fileName, sl);
    }

    // AsXML with indent 4 written LanguageCopies times into one file.
    void SaveTemplateFile(const QString& fileName, int languageCopies) const
    {
        QStringList sl;
        for (int i = 0; i < languageCopies; ++i)
            AsXML(sl, 4);
        EnumTranslatorDetail::SaveLinesUtf8Bom(fileName, sl);
    }

    // {'47': {'Male': 'Hingst', ...}}; empty when the country is not held.
    QString AsCountryJson(int country) const
    {
        auto it = FCountryItemNames.find(country);
        if (it == FCountryItemNames.end())
            return QString();
        using EnumTranslatorDetail::SingleQuoted;
        QStringList members;
        for (const auto& [value, global] : FGlobalItemNames.ItemNames)
            members << SingleQuoted(global) + QStringLiteral(": ") + SingleQuoted(ValueFor(it->second, global));
        return QLatin1Char('{') + SingleQuoted(QString::number(country)) + QStringLiteral(": {")
               + members.join(QStringLiteral(", ")) + QStringLiteral("}}");
    }

private:
    static QString ValueFor(const TNameMap& names, const QString& global)
    {
        auto it = names.find(global);
        return it == names.end() || it->second.isEmpty() ? global : it->second;
    }

    void AppendCountry(QStringList& sl, int indent, int code, const TNameMap& names) const
    {
        using namespace EnumTranslatorDetail;
        sl << Indent(indent + 2) + QStringLiteral("<Country CountryCode=\"") + QString::number(code)
                  + QStringLiteral("\">");
        for (const auto& [value, global] : FGlobalItemNames.ItemNames)
            sl << NameLine(indent + 4, global, ValueFor(names, global));
        sl << Indent(indent + 2) + QStringLiteral("</Country>");
    }

    TEnumNameDictionary<T> FGlobalItemNames;
    std::map<int, TNameMap> FCountryItemNames;
    int FActiveCountry = 0;
    QString FTypeName;
};
