#pragma once
// Feed type names of a few countries installed as the program's, as the feed type file
// gives them.

#include "nutrition/common/FeedConst.h"

#include <QDomDocument>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// Countries holds the file's <Country> elements; Country becomes the active one.
inline void InstallFeedTypeNames(const QString& Countries, int Country)
{
    auto organizer = std::make_unique<TFeedTypeNameOrganizer>();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<FeedTypeNames>") + Countries + QStringLiteral("</FeedTypeNames>")));
    organizer->LoadOrganizerFromXMLNode(document.documentElement());
    organizer->SetActiveCountry(Country);
    GFeedTypeNameOrganizer() = std::move(organizer);
}
