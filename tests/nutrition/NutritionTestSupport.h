#pragma once
// Paths of the sample data and fixtures, and parsing of small XML texts, for the
// nutrition tests.

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline QString SampleResourceFile(const QString& name)
{
    return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/") + name;
}

inline QString NutritionFixture(const QString& name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/nutrition/") + name;
}

// Parses Xml into Document and returns its root element (null on a parse error, which
// also fails the test).
inline QDomElement ParseXml(const QString& xml, QDomDocument& document)
{
    QString error;
    int line = 0;
    if (!document.setContent(xml, &error, &line)) {
        ADD_FAILURE() << "XML does not parse: " << error.toStdString() << " at line " << line;
        return {};
    }
    return document.documentElement();
}

inline QDomElement ParseXmlFile(const QString& fileName, QDomDocument& document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << fileName.toStdString();
        return {};
    }
    QString error;
    int line = 0;
    if (!document.setContent(file.readAll(), &error, &line)) {
        ADD_FAILURE() << fileName.toStdString() << " does not parse: " << error.toStdString();
        return {};
    }
    return document.documentElement();
}
