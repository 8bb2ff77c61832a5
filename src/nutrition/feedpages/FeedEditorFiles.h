#pragma once
// The feed editor's files: a brand's feeds as a semicolon-separated table (written as
// UTF-8 with byte-order mark and CR LF; text fields quoted where they hold ";", a quote
// or a line break), such a table read back into feeds and published one by one, and the
// feeds of a feed-collection file published.

#include "nutrition/feeds/Feed.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The export's file: the user's CSV folder + brand + "_dd_MM_yyyy.csv" (the brand name
// made safe as a file name part).
QString BrandCSVFileName(const QString& BrandName, const QDate& Day);
// The export's lines: the two header lines (per kg feed), then the brand's feeds.
QStringList BrandCSVLines(int BrandID);
// Writes BrandID's feeds to BrandCSVFileName(today) and tells how many; the file, or
// empty when it could not be written (told as well).
QString ExportBrandFeedsCSV(int BrandID);

// The feeds of a table, as read.
struct TFeedCSVImport {
    bool PerKgFeed = false; // the units line says "VALUES PER KG FEED"
    std::vector<std::unique_ptr<TFeed>> Feeds;
    int DataLines = 0;      // the lines after the two header lines
};

// Reads a table's text. A missing required column, a repeated column, a line with fewer
// fields than there are columns, an Origin or S_ID that is no whole number, a DryMatter
// that is no number or outside (0, 1000] g/kg, or a nutrient cell that is no number
// raise ELynvaleException naming the line; nothing is kept then. An empty nutrient cell
// adds no nutrient.
TFeedCSVImport ReadFeedsFromCSVText(const QString& Text);
// The file read as text (byte-order mark, UTF-8, else Windows-1252), then as above.
TFeedCSVImport ReadFeedsFromCSVFile(const QString& FileName);

// The outcome of sending a series of feeds.
struct TFeedPostSummary {
    int Sent = 0;
    int Published = 0;
    int Failed = 0;
};

// The editor's imported feeds: read from a file, shown, sent.
class TFeedEditorImport {
public:
    // Asks for nothing: reads FileName and tells the outcome. A failed read leaves no
    // feed to send. False when nothing can be sent.
    bool ImportFeedsFromCSVFile(const QString& FileName);
    const std::vector<std::unique_ptr<TFeed>>& Feeds() const { return FImport.Feeds; }
    bool CSVDataIsPerKGFeed() const { return FImport.PerKgFeed; }
    QStringList FeedNames() const;
    void Clear() { FImport = TFeedCSVImport(); }

    // Asks, then sends every read feed per kg dry matter (a per-kg-feed table converted
    // on a copy, so a second send sends the same values) through the editor's exchanges.
    // A new feed takes the ID the server gave it. Tells the summary.
    TFeedPostSummary PostReadFeeds();

    // The log text of a send: "Imported from Excelfile by NameTxt: <name> ID = <id> <date>".
    static QString ImportLogText();

private:
    TFeedCSVImport FImport;
};

// The feeds of a collection file in ID order (one per ID); empty when it cannot be read
// (the reader tells why).
std::vector<std::unique_ptr<TFeed>> LoadFeedCollectionFeeds(const QString& FileName);
// Asks, then sends copies of Feeds as read (a negative ID sent as 0) and tells the
// summary; "FeedsTxt missingTxt" without feeds.
TFeedPostSummary PublishFeedCollectionFeeds(const std::vector<std::unique_ptr<TFeed>>& Feeds);

// The model of the editor's files page: the feeds read from a table and the feeds of a
// collection file, shown by name and sent to the server.
class TFeedEditorFilesModel {
public:
    TFeedEditorImport& Import() { return FImport; }
    const std::vector<std::unique_ptr<TFeed>>& CollectionFeeds() const { return FCollection; }

    // A table read and told (a failed read leaves nothing to show or send).
    bool ImportCSV(const QString& FileName) { return FImport.ImportFeedsFromCSVFile(FileName); }
    QStringList ReadFeedNames() const { return FImport.FeedNames(); }
    TFeedPostSummary PostReadFeeds() { return FImport.PostReadFeeds(); }
    void ClearRead() { FImport.Clear(); }

    // A collection file read in place of the one before.
    void LoadCollection(const QString& FileName);
    QStringList CollectionFeedNames() const;
    // "<n> FeedsTxtDblClickToShowTxt"; empty before a collection was read.
    QString CollectionCountText() const;
    TFeedPostSummary PublishCollection() { return PublishFeedCollectionFeeds(FCollection); }

    // A double-click on a read feed (or a collection's feed): the XML of each feed of
    // that name (case aside) in a message.
    void ShowFeedXML(bool FromCollection, const QString& Name) const;

private:
    TFeedEditorImport FImport;
    std::vector<std::unique_ptr<TFeed>> FCollection;
    bool FCollectionRead = false;
};
