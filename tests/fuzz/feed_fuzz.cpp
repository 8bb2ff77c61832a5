// The feed forms: the XML element and file, the server's feed record and the CSV line.
// A feed that was read is written and read again to the same XML.

#include "FuzzSupport.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDomDocument>

namespace {

void CheckXmlRoundTrip(const TFeed& feed)
{
    const QString xml = feed.FeedAsXMLString();
    QDomDocument document;
    FUZZ_CHECK(document.setContent(xml), xml);
    TFeed again;
    FUZZ_CHECK(again.LoadFeedFromXMLNode(document.documentElement()), xml);
    FUZZ_CHECK(again.FeedAsXMLString() == xml, xml + QStringLiteral("\n---\n") + again.FeedAsXMLString());
}

}  // namespace

LYNVALE_FUZZ_TARGET(feed)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);

    QDomDocument document;
    if (document.setContent(bytes)) {
        TFeed feed;
        try {
            if (feed.LoadFeedFromXMLNode(document.documentElement()))
                CheckXmlRoundTrip(feed);
        } catch (const ELynvaleException&) {
        }
    }
    try {
        TFeed feed;
        feed.LoadFeedFromXMLFile(FuzzInputFile(bytes, QStringLiteral(".xml")));
    } catch (const ELynvaleException&) {
    }
    try {
        TFeed feed;
        feed.LoadfromVarnholdFeed2(bytes, 2001);
    } catch (const ELynvaleException&) {
    }
    // CSV: the first line names the columns, the second is the feed.
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    if (lines.size() >= 2) {
        for (const bool perDM : {false, true}) {
            try {
                TFeed feed;
                feed.LoadFromStandardCSV(lines.at(0), lines.at(1), perDM);
            } catch (const ELynvaleException&) {
            }
        }
    }
    return 0;
}
