/*
 * Loads every Horse element of the demo data file, at any depth, into a new THorse each, in
 * document order; a file that cannot be opened or parsed gives an empty list.
 */
#pragma once
// The horses of the demonstration register in tools/demo/UserData.xml, each read as the
// program reads a horse.

#include "register/horse/uHorse.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <memory>
#include <vector>

inline std::vector<std::unique_ptr<THorse>> DemoRegisterHorses()
{
    std::vector<std::unique_ptr<THorse>> horses;
    // The file is found relative to the build-time server data folder.
    QFile file(QDir(QStringLiteral(LYNVALE_SERVER_DATA_DIR)).filePath(QStringLiteral("../../tools/demo/UserData.xml")));
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return horses;
    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("Horse"));
    for (int i = 0; i < nodes.size(); ++i) {
        auto horse = std::make_unique<THorse>(QString());
        horse->LoadFromXMLNode(nodes.at(i).toElement());
        horses.push_back(std::move(horse));
    }
    return horses;
}
