// The feed editor's brand tables: any file reads without harm or is refused with a
// message; a table that reads gives feeds whose dry matter lies in (0, 100] %, and
// written back as a table it reads again (unless a dry matter rounds to 0 g/kg) to as
// many feeds with the same names.
#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feedpages/FeedEditorFiles.h"

LYNVALE_FUZZ_TARGET(feededitorcsv)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QString file = FuzzInputFile(FuzzBytes(Data, Size), QStringLiteral(".csv"));
    TFeedCSVImport read;
    try {
        read = ReadFeedsFromCSVFile(file);
    } catch (const ELynvaleException&) {
        return 0;
    }
    QStringList lines;
    TFeed::CSV_ExcelFeedHeaders(lines, false);
    // The table writes dry matter in g/kg with one decimal: below 0.05 g/kg it reads as 0.
    bool tinyDryMatter = false;
    for (const auto& feed : read.Feeds) {
        FUZZ_CHECK(feed->DryMatter() > 0.0 && feed->DryMatter() <= 100.0, feed->FeedName());
        tinyDryMatter = tinyDryMatter || feed->DryMatter() < 0.01;
        lines << feed->FeedAsCSV(false, false);
    }
    TFeedCSVImport again;
    try {
        again = ReadFeedsFromCSVText(lines.join(QStringLiteral("\r\n")));
    } catch (const ELynvaleException& error) {
        FUZZ_CHECK(tinyDryMatter, error.Message());
        return 0;
    }
    FUZZ_CHECK(again.Feeds.size() == read.Feeds.size(), lines.join(QStringLiteral("\n")));
    for (size_t i = 0; i < read.Feeds.size(); ++i)
        FUZZ_CHECK(again.Feeds[i]->FeedName() == read.Feeds[i]->FeedName().trimmed(), read.Feeds[i]->FeedName());
    return 0;
}
