#pragma once
// Nutrient schemas: named, ordered lists of global nutrient names divided into named
// groups. They decide which nutrients a table, report or export shows, and in which
// order. Stored as the "NutrientSchemas" element of the nutrient organizer's file.

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// A named group: position (0, 1, 2 ...) to global nutrient name.
class TNutrientGroup {
public:
    explicit TNutrientGroup(const QString& groupName);

    QString GroupName() const { return FGroupName; }

    // Stores Name at position Index; ELynvaleException when the position is used.
    void AddNutrient(int index, const QString& name);
    // The name at position Key; empty when the position is not used.
    QString GetNutrient(int key) const;
    // Number of positions used.
    int GetCount() const;
    // Appends the names in position order.
    void GetNutrientSequence(QStringList& sl) const;

    // Reads the element's child elements in document order; the i-th child's "Value"
    // goes to position i. A child without "Value" is skipped.
    void LoadFromGroupNode(const QDomElement& groupNode);
    void GetNutrientGroupAsXML(QStringList& sl, int indent) const;

private:
    QString FGroupName;
    std::map<int, QString> FNutrientSequence;
};

// A named schema: group number (0, 1, 2 ...) to group; owns its groups.
class TNutrientSchema {
public:
    explicit TNutrientSchema(const QString& schemaName);

    QString SchemaName() const { return FSchemaName; }

    // Stores Group under GroupNo; ELynvaleException when the number is used.
    void AddGroup(int groupNo, std::unique_ptr<TNutrientGroup> group);
    // The group of that number; nullptr when there is none.
    TNutrientGroup* GetNutrientGroup(int index) const;
    int GetCount() const;
    // A group by its name, compared exactly; GetGroup gives nullptr when none.
    bool HasGroup(const QString& groupName) const;
    TNutrientGroup* GetGroup(const QString& groupName) const;
    // Appends the sequences of the groups in number order.
    void GetNutrientSequence(QStringList& sl) const;

    // The i-th child element becomes group number i, named by its "Name" attribute.
    void LoadFromSchemaNode(const QDomElement& schemaNode);
    void GetNutrientSchemaAsXML(QStringList& sl, int indent) const;

private:
    QString FSchemaName;
    std::map<int, std::unique_ptr<TNutrientGroup>> FNutrientGroupDict;
};

// All schemas of one nutrient organizer by name (compared exactly), with the active one.
class TNutrientSchemas {
public:
    QString ActiveSchema() const { return FActiveSchema; }
    void SetActiveSchema(const QString& schemaName) { FActiveSchema = schemaName; }

    bool HasSchema(const QString& schemaName) const;
    // The schema of that name; nullptr when there is none.
    TNutrientSchema* GetNutrientSchema(const QString& key) const;
    int GetCount() const;
    // Appends the sequences of all schemas, in name order.
    void GetNutrientSequence(QStringList& sl) const;
    // Every child element is a schema stored under its "Name" attribute. A name already
    // present is an ELynvaleException; schemas stored before it stay.
    void LoadFromSchemasNode(const QDomElement& schemasNode);
    void GetNutrientSchemasAsXML(QStringList& sl, int indent) const;

private:
    QString FActiveSchema;
    std::map<QString, std::unique_ptr<TNutrientSchema>> FNutrientSchemaDict;
};
