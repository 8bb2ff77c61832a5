#pragma once
// One breed: adult weights by sex, blood type and a local name per country. Standard
// breeds (from the server) have positive IDs, the user's own breeds negative ones.

#include "foundation/translation/HorseConst.h"

#include <QDomNode>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QDomElement;

class TBreed {
public:
    TBreed() = default;
    // From a legacy Breed element.
    explicit TBreed(const QDomNode& BreedNode);
    static std::shared_ptr<TBreed> CreateUserDefined(const QString& AName, int ANextNegativeID);

    std::map<int, QString> Alias; // country code -> local name
    int BreedID = 0;
    QString GlobalName;
    double MaleWeight = 0.0;
    double FemaleWeight = 0.0;
    TBloodType BloodType = btColdBlood;
    // A weight's JSON value that was no number (the weight reads as 0), kept as it stood:
    // the JSON forms write it again while the weight is still 0. Null when it was read.
    QJsonValue UnreadMaleWeight;
    QJsonValue UnreadFemaleWeight;

    bool IsUserDefined() const { return BreedID < 0; }
    bool IsVarnholdBreed() const { return BreedID > 0; }
    // Male weight for seMale, female weight for seFemale, 0 for seCastrate.
    double GetAdultWeight(TSex Sex) const;
    // The alias of Country (31, 61 and 353 use 44's), else GlobalName.
    QString DisplayName(int Country) const;
    void AddAlias(int Country, const QString& Name);
    void SetAliasName(int Country, const QString& Name);
    void ClearAlias() { Alias.clear(); }
    bool HasAliasCountry(int Country) const { return Alias.count(Country) > 0; }
    QString AliasCountryKey(int Country) const;
    QString AliasNameValuePair(int Country) const;
    void GetAliasCountries(QStringList& sl) const;
    void GetAliasNameValuePairs(QStringList& sl) const;
    QString MaleWeightText() const;
    QString FemaleWeightText() const;
    QString ImageFileName() const { return GlobalName + QStringLiteral(".jpg"); }

    // JSON forms (every value a string, members in a fixed order, texts escaped).
    QString AsJson() const;
    QString AsUserBreedJson() const;
    QString BreedNameAliasesAsJson() const;
    // Reads the members present; bad numbers read as 0 (a weight's value kept). Unread (when
    // given) gets one entry
    // "<name>: <member>: <value>" per member whose value is not what it must be (a number
    // for the weights, a whole number for id and bloodtype, a whole-number key of an alias).
    void LoadFromJson(const QJsonObject& jo, QStringList* Unread = nullptr);

    void LoadFromXMLNode(const QDomNode& Node);
    // Sets the attribute BreedID on Node.
    void SaveToXMLNode(QDomElement& Node) const;
    void AsXML(QStringList& sl, int Indent) const;
};
