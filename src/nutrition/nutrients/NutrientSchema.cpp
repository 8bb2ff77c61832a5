#include "NutrientSchema.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/xml/XMLRoutines.h"

// --- TNutrientGroup ---------------------------------------------------------------

TNutrientGroup::TNutrientGroup(const QString& groupName) : FGroupName(groupName) {}

void TNutrientGroup::AddNutrient(int index, const QString& name)
{
    if (FNutrientSequence.count(index) != 0)
        throw ELynvaleException(QStringLiteral("Nutrient group \"%1\": position %2 is already used")
                                    .arg(FGroupName)
                                    .arg(index));
    FNutrientSequence.emplace(index, name);
}

QString TNutrientGroup::GetNutrient(int key) const
{
    const auto it = FNutrientSequence.find(key);
    return it == FNutrientSequence.end() ? QString() : it->second;
}

int TNutrientGroup::GetCount() const { return static_cast<int>(FNutrientSequence.size()); }

void TNutrientGroup::GetNutrientSequence(QStringList& sl) const
{
    for (const auto& [position, name] : FNutrientSequence)
        sl.append(name);
}

void TNutrientGroup::LoadFromGroupNode(const QDomElement& groupNode)
{
    int position = 0;
    for (QDomElement child = groupNode.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement(), ++position) {
        if (child.hasAttribute(QStringLiteral("Value")))
            AddNutrient(position, child.attribute(QStringLiteral("Value")));
    }
}

void TNutrientGroup::GetNutrientGroupAsXML(QStringList& sl, int indent) const
{
    sl.append(XmlIndent(indent) + XmlStartTagOpen(QStringLiteral("NutrientGroup"))
              + XmlAttribute(QStringLiteral("Name"), FGroupName) + XmlTagClose());
    for (const auto& [position, name] : FNutrientSequence)
        sl.append(XmlIndent(indent + 2) + XmlStartTagOpen(QStringLiteral("Nutrient"))
                  + XmlAttribute(QStringLiteral("Value"), name) + XmlEmptyTagClose());
    sl.append(XmlIndent(indent) + XmlCloseTag(QStringLiteral("NutrientGroup")));
}

// --- TNutrientSchema --------------------------------------------------------------

TNutrientSchema::TNutrientSchema(const QString& schemaName) : FSchemaName(schemaName) {}

void TNutrientSchema::AddGroup(int groupNo, std::unique_ptr<TNutrientGroup> group)
{
    if (FNutrientGroupDict.count(groupNo) != 0)
        throw ELynvaleException(QStringLiteral("Nutrient schema \"%1\": group %2 already exists")
                                    .arg(FSchemaName)
                                    .arg(groupNo));
    FNutrientGroupDict.emplace(groupNo, std::move(group));
}

TNutrientGroup* TNutrientSchema::GetNutrientGroup(int index) const
{
    const auto it = FNutrientGroupDict.find(index);
    return it == FNutrientGroupDict.end() ? nullptr : it->second.get();
}

int TNutrientSchema::GetCount() const { return static_cast<int>(FNutrientGroupDict.size()); }

bool TNutrientSchema::HasGroup(const QString& groupName) const
{
    return GetGroup(groupName) != nullptr;
}

TNutrientGroup* TNutrientSchema::GetGroup(const QString& groupName) const
{
    for (const auto& [number, group] : FNutrientGroupDict)
        if (group->GroupName() == groupName)
            return group.get();
    return nullptr;
}

void TNutrientSchema::GetNutrientSequence(QStringList& sl) const
{
    for (const auto& [number, group] : FNutrientGroupDict)
        group->GetNutrientSequence(sl);
}

void TNutrientSchema::LoadFromSchemaNode(const QDomElement& schemaNode)
{
    int groupNo = 0;
    for (QDomElement child = schemaNode.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement(), ++groupNo) {
        auto group = std::make_unique<TNutrientGroup>(child.attribute(QStringLiteral("Name")));
        group->LoadFromGroupNode(child);
        AddGroup(groupNo, std::move(group));
    }
}

void TNutrientSchema::GetNutrientSchemaAsXML(QStringList& sl, int indent) const
{
    sl.append(XmlIndent(indent) + XmlStartTagOpen(QStringLiteral("NutrientSchema"))
              + XmlAttribute(QStringLiteral("Name"), FSchemaName) + XmlTagClose());
    for (const auto& [number, group] : FNutrientGroupDict)
        group->GetNutrientGroupAsXML(sl, indent + 2);
    sl.append(XmlIndent(indent) + XmlCloseTag(QStringLiteral("NutrientSchema")));
}

// --- TNutrientSchemas -------------------------------------------------------------

bool TNutrientSchemas::HasSchema(const QString& schemaName) const
{
    return FNutrientSchemaDict.count(schemaName) != 0;
}

TNutrientSchema* TNutrientSchemas::GetNutrientSchema(const QString& key) const
{
    const auto it = FNutrientSchemaDict.find(key);
    return it == FNutrientSchemaDict.end() ? nullptr : it->second.get();
}

int TNutrientSchemas::GetCount() const { return static_cast<int>(FNutrientSchemaDict.size()); }

void TNutrientSchemas::GetNutrientSequence(QStringList& sl) const
{
    for (const auto& [name, schema] : FNutrientSchemaDict)
        schema->GetNutrientSequence(sl);
}

void TNutrientSchemas::LoadFromSchemasNode(const QDomElement& schemasNode)
{
    for (QDomElement child = schemasNode.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.attribute(QStringLiteral("Name"));
        if (HasSchema(name))
            throw ELynvaleException(
                QStringLiteral("Nutrient schema \"%1\" is defined twice").arg(name));
        auto schema = std::make_unique<TNutrientSchema>(name);
        schema->LoadFromSchemaNode(child);
        FNutrientSchemaDict.emplace(name, std::move(schema));
    }
}

void TNutrientSchemas::GetNutrientSchemasAsXML(QStringList& sl, int indent) const
{
    sl.append(XmlIndent(indent) + XmlOpenTag(QStringLiteral("NutrientSchemas")));
    for (const auto& [name, schema] : FNutrientSchemaDict)
        schema->GetNutrientSchemaAsXML(sl, indent + 2);
    sl.append(XmlIndent(indent) + XmlCloseTag(QStringLiteral("NutrientSchemas")));
}
