/*
 * Exports a brand's feeds to a dated CSV file, reads feeds back from a semicolon table, and
 * publishes imported or collection-file feeds to the server one at a time. The reader splits the
 * text into records, takes the second non-blank record as the column names and builds one TFeed
 * from each record after it. Any fault in a line raises ELynvaleException, and
 * ImportFeedsFromCSVFile turns that into one message. Both publishing paths go through PostFeeds,
 * which sends a prepared copy of each feed and counts the published and failed ones.
 * TFeedEditorImport keeps the last import in FImport, so PostReadFeeds has something to send only
 * after ImportFeedsFromCSVFile succeeded.
 */
#include "FeedEditorFiles.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feedpages/FeedEditor.h"
#include "nutrition/nutrients/NutrientConst.h"

#include <QDir>
#include <QLocale>
#include <QMap>

namespace {



// Every import must name these columns. S_ID, UserText and the nutrient columns are optional and
// are read only when present.
const QStringList& RequiredCSVColumns()
{
    static const QStringList columns{
        QStringLiteral("FeedName"), QStringLiteral("Brand"),    QStringLiteral("Distribution"),
        QStringLiteral("Origin"),   QStringLiteral("FeedType"), QStringLiteral("FeedURL"),
        QStringLiteral("Carotene"), QStringLiteral("DryMatter")};
    return columns;
}

// The records of a table: split at line breaks outside double quotes; CR dropped
// outside quotes; each with its first line's number.
QList<QPair<int, QString>> CSVRecords(const QString& text)
{
    QList<QPair<int, QString>> records;
    QString record;
    bool quoted = false;
    int line = 1;
    int start = 1;
    for (const QChar c : text) {
        // A doubled quote inside a quoted field toggles the state twice. So "a""b" ends unquoted,
        // as it began.
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\n') {
            if (!quoted) {
                records.append({start, record});
                record.clear();
                ++line;
                start = line;
                continue;
            }
            ++line;
        }
        // CR is dropped outside quotes so that CRLF and LF files give the same records. A CR
        // inside a quoted field is kept.
        if (c == u'\r' && !quoted)
            continue;
        record += c;
    }
    // The text after the last break is always appended, even when empty. Callers drop blank
    // records themselves.
    records.append({start, record});
    return records;
}

// A number written with a decimal comma or point; nothing else is one.
bool CSVNumber(const QString& text, double& value)
{
    // The comma becomes a point and the C locale is used, so "1,5" and "1.5" both give 1.5
    // whatever the user's locale.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

// Always throws. The message puts the record's first line number before the description.
[[noreturn]] void LineError(int line, const QString& what)
{
    throw ELynvaleException(T("LineNumberTxt").arg(line).arg(what));
}

// emptyIsZero lets an optional column such as S_ID stay blank as 0, while a blank Origin is an
// error. The text is trimmed, so " 49 " passes but "4.9" does not.
int WholeNumber(int line, const QString& column, const QString& text, bool emptyIsZero)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && emptyIsZero)
        return 0;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        LineError(line, QStringLiteral("%1 \"%2\" is no whole number").arg(column, text));
    return value;
}

// One feed from a line's fields by column name.
std::unique_ptr<TFeed> FeedFromCSVFields(int line, const QMap<QString, QString>& fields)
{
    // An absent column reads as an empty string from fields.value. The brand ID is looked up by
    // the brand's name.
    auto feed = std::make_unique<TFeed>();
    feed->SetFeedName(fields.value(QStringLiteral("FeedName")).trimmed());
    const QString brand = fields.value(QStringLiteral("Brand")).trimmed();
    feed->SetBrandName(brand);
    feed->SetBrandID(GBrands().GetBrandID(brand));
    feed->SetFeedSource(StrToFeedSource(fields.value(QStringLiteral("Distribution")).trimmed()));
    feed->SetOrigin(WholeNumber(line, QStringLiteral("Origin"), fields.value(QStringLiteral("Origin")), false));
    feed->SetFeedType(FeedTypeFromName(fields.value(QStringLiteral("FeedType")).trimmed()));
    feed->SetFeedUrl(fields.value(QStringLiteral("FeedURL")).trimmed());
    // S_ID is read only when the table names that column.
    if (fields.contains(QStringLiteral("S_ID")))
        feed->SetVarnholdID(WholeNumber(line, QStringLiteral("S_ID"), fields.value(QStringLiteral("S_ID")), true));
    // Only "TRUE" in any case marks the feed carotene rich; every other text, "yes" included,
    // gives false.
    feed->SetCarotenRich(fields.value(QStringLiteral("Carotene")).trimmed().compare(QStringLiteral("TRUE"),
                                                                                    Qt::CaseInsensitive) == 0);
    double dryMatter = 0.0;
    const QString dmText = fields.value(QStringLiteral("DryMatter"));
    // The file gives dry matter in g/kg and the feed holds percent, so 880 becomes 88.0. A value
    // of 0 or less, above 1000, or not a number stops the import.
    if (!CSVNumber(dmText, dryMatter) || dryMatter <= 0.0 || dryMatter > 1000.0)
        LineError(line, QStringLiteral("DryMatter \"%1\" is not above 0 and at most 1000 g/kg").arg(dmText));
    feed->SetDryMatter(dryMatter / 10.0);
    if (fields.contains(QStringLiteral("UserText"))) {
        // The export writes "-" for a feed without text.
        const QString text = fields.value(QStringLiteral("UserText"));
        feed->SetUserText(text == QStringLiteral("-") ? QString() : text);
    }
    // Every imported feed is dated today at midnight, whatever the file says.
    feed->SetLastUpDated(QDateTime(ClockToday(), QTime(0, 0)));
    // Only columns whose names are in the nutrient name table are read; other columns are ignored.
    // A blank cell leaves that nutrient untouched.
    for (const QString& name : GlobalNutrientNameTable()) {
        if (!fields.contains(name) || fields.value(name).trimmed().isEmpty())
            continue;
        double value = 0.0;
        if (!CSVNumber(fields.value(name), value))
            LineError(line, QStringLiteral("%1 \"%2\" is no number").arg(name, fields.value(name)));
        // A nutrient the feed already has takes the value; one it lacks is added as analysed.
        // Values are stored as written, in the table's own basis.
        if (TNutrient* nutrient = feed->GetNutrient(name))
            nutrient->SetValue(value);
        else
            feed->AddNutrient(name, std::make_unique<TNutrient>(name, value, nsAnalysed));
    }
    return feed;
}

// The fields of a record; a record not ended by ";" gets one, so its last field counts.
QStringList RecordFields(const QString& record)
{
    // "a;b" becomes "a;b;" so that b counts, while "a;b;" is split as it stands.
    return SplitCsvFields(record.endsWith(u';') ? record : record + u';');
}

// Today's date in the user's short date format.
QString EditorTodayText()
{
    return ClockToday().toString(GFormatSettings().ShortDateFormat);
}

TFeedPostSummary PostFeeds(const std::vector<std::unique_ptr<TFeed>>& Feeds,
                           const std::function<std::unique_ptr<TFeed>(const TFeed&)>& MakeSent,
                           const QString& Log, const std::function<void(size_t, int)>& Published)
{
    // Feeds are sent in vector order. MakeSent builds what goes out, so sending itself does not
    // touch Feeds.
    TFeedPostSummary summary;
    // One message per cause of failure, when the series ends.
    TServerCallSeries series;
    for (size_t i = 0; i < Feeds.size(); ++i) {
        const std::unique_ptr<TFeed> sent = MakeSent(*Feeds[i]);
        ++summary.Sent;
        const TFeedPublishOutcome outcome = FeedEditorServer().PostEditFeedXML(*sent, Log);
        // A feed counts as published only when the server says so and gives a positive ID.
        // Published with ID 0 counts as failed. Published receives the feed's index and that ID.
        if (outcome.Published && outcome.FeedID > 0) {
            ++summary.Published;
            if (Published)
                Published(i, outcome.FeedID);
        } else {
            ++summary.Failed;
            // Held back by the series when the same cause repeats.
            if (!outcome.Message.isEmpty())
                UserNotifier().ShowMessage(outcome.Message);
        }
    }
    return summary;
}

QString FailedLine(const TFeedPostSummary& summary)
{
    // Empty when nothing failed; otherwise a new line such as "3 Feeds: Error" for the closing
    // message.
    return summary.Failed ? KCRLF + QString::number(summary.Failed) + QStringLiteral(" ") + T("FeedsTxt") +
                                QStringLiteral(": ") + T("ErrorTxt")
                          : QString();
}

} // namespace

// ---- export --------------------------------------------------------------------------------

QString BrandCSVFileName(const QString& BrandName, const QDate& Day)
{
    // The brand name is made safe for a file name and followed by the day as dd_MM_yyyy, in the
    // user's CSV folder.
    return QDir(TPreferences::UserCSVFilesFolder())
        .filePath(SafeFileNamePart(BrandName) + u'_' + Day.toString(QStringLiteral("dd_MM_yyyy")) +
                  QStringLiteral(".csv"));
}

QStringList BrandCSVLines(int BrandID)
{
    QStringList lines;
    // The header lines come first. Without a working collection the lines hold only the headers.
    TFeed::CSV_ExcelFeedHeaders(lines, false);
    if (GFeedCollection())
        GFeedCollection()->CollectBrandFeedCSVData(lines, BrandID, false);
    return lines;
}

QString ExportBrandFeedsCSV(int BrandID)
{
    const QStringList lines = BrandCSVLines(BrandID);
    const QString file = BrandCSVFileName(GBrands().GetBrandName(BrandID), ClockToday());
    QString error;
    // A UTF-8 byte order mark goes before the CRLF-terminated lines, and the file is saved
    // atomically. On failure the path and error are shown and an empty path is answered.
    if (!SaveFileAtomically(file, QByteArray("\xEF\xBB\xBF") + JoinCrLfTerminated(lines).toUtf8(), &error)) {
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(": ") + KCRLF + file + KCRLF + error);
        return {};
    }
    // The count takes the first two lines as headers, as the reader does.
    UserNotifier().ShowMessage(QString::number(lines.size() - 2) + QStringLiteral(" ") + T("FeedsTxt") +
                               QStringLiteral(" ") + TLower("SavedTxt") + KCRLF + file);
    return file;
}

// ---- import --------------------------------------------------------------------------------

TFeedCSVImport ReadFeedsFromCSVText(const QString& Text)
{
    // Blank records are dropped before anything else, so blank lines neither become feeds nor
    // shift the header. Each kept record still carries its real line number for error messages.
    QList<QPair<int, QString>> records;
    for (const auto& record : CSVRecords(Text))
        if (!record.second.trimmed().isEmpty())
            records.append(record);
    TFeedCSVImport result;
    // Fewer than two records is no error: the answer has DataLines 0 and no feeds.
    if (records.size() < 2)
        return result;
    result.DataLines = static_cast<int>(records.size()) - 2;
    // The title record decides the basis. Only the exact upper-case text marks the values as per
    // kg feed.
    result.PerKgFeed = records[0].second.contains(QStringLiteral("VALUES PER KG FEED"));

    QStringList names = RecordFields(records[1].second);
    for (QString& name : names)
        name = name.trimmed();
    // Trailing empty names are removed, so a names line ending with ";" does not demand an extra
    // field.
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    QMap<QString, int> columns;
    // An empty name in the middle is skipped but keeps its position, so later columns still map to
    // the right field index.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        if (columns.contains(names[i]))
            LineError(records[1].first, QStringLiteral("the column \"%1\" occurs twice").arg(names[i]));
        columns.insert(names[i], i);
    }
    for (const QString& required : RequiredCSVColumns())
        if (!columns.contains(required))
            LineError(records[1].first, QStringLiteral("the column \"%1\" is missing").arg(required));

    for (qsizetype r = 2; r < records.size(); ++r) {
        const QStringList values = RecordFields(records[r].second);
        // A record shorter than the names list stops the import; extra fields are ignored. Nine
        // fields under ten names gives "9 fields where 10 columns are named", with blank middle
        // names counted.
        if (values.size() < names.size())
            LineError(records[r].first, QStringLiteral("%1 fields where %2 columns are named")
                                            .arg(values.size())
                                            .arg(names.size()));
        QMap<QString, QString> fields;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            fields.insert(it.key(), values.at(it.value()));
        result.Feeds.push_back(FeedFromCSVFields(records[r].first, fields));
    }
    return result;
}

TFeedCSVImport ReadFeedsFromCSVFile(const QString& FileName)
{
    return ReadFeedsFromCSVText(ReadTextFileAutoDetect(FileName));
}

bool TFeedEditorImport::ImportFeedsFromCSVFile(const QString& FileName)
{
    // FImport is cleared first, so a failed import leaves nothing for PostReadFeeds to send.
    FImport = TFeedCSVImport();
    TFeedCSVImport read;
    try {
        read = ReadFeedsFromCSVFile(FileName);
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(T("ErrorTxt") + KCRLF + FileName + KCRLF + error.Message());
        return false;
    }
    // Every data record yields a feed or throws, so here nothing was read at all. Only the basis
    // flag is kept.
    if (read.DataLines == 0 && read.Feeds.empty()) {
        UserNotifier().ShowMessage(QStringLiteral("0 ") + T("FeedsTxt") + KCRLF + T("PleaseTryAgainTxt"));
        FImport.PerKgFeed = read.PerKgFeed;
        return false;
    }
    FImport = std::move(read);
    QString text = QStringLiteral("** Import done **") + KCRLF + QString::number(FImport.Feeds.size()) +
                   QStringLiteral(" in FeedObjectList. Showing first feed:") + KCRLF;
    if (!FImport.Feeds.empty())
        text += FImport.Feeds.front()->ReportValuesAsXML();
    UserNotifier().ShowMessage(text);
    // True only when at least one feed was read.
    return !FImport.Feeds.empty();
}

QStringList TFeedEditorImport::FeedNames() const
{
    QStringList names;
    for (const auto& feed : FImport.Feeds)
        names << feed->FeedName();
    return names;
}

// The log text sent with each imported feed: the importer's name, user ID and today's date.
QString TFeedEditorImport::ImportLogText()
{
    return T("ImportedFromSpreadsheetByTxt") + u' ' + T("NameTxt") + QStringLiteral(": ") +
           UserAccount().Name + QStringLiteral(" ID = ") + QString::number(UserAccount().UserID) +
           QStringLiteral(" ") + EditorTodayText();
}

TFeedPostSummary TFeedEditorImport::PostReadFeeds()
{
    // Nothing imported answers an empty summary without asking.
    if (FImport.Feeds.empty())
        return {};
    const QString title = T("TransferTxt") + QStringLiteral(" ") + QString::number(FImport.Feeds.size()) +
                          QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedsTxt"));
    if (UserNotifier().Ask(TDialogKind::YesCancel, title, T("ContinueTxt") + QStringLiteral("?")) !=
        TDialogAnswer::Yes)
        return {};
    const QString log = ImportLogText();
    const bool perKgFeed = FImport.PerKgFeed;
    // Each sent copy is dated today. A per-kg-feed import is converted to per kg dry matter, the
    // basis PostEditFeedXML sends. The imported feeds keep their read basis.
    const TFeedPostSummary summary = PostFeeds(
        FImport.Feeds,
        [perKgFeed](const TFeed& feed) {
            std::unique_ptr<TFeed> sent = feed.GetFeedCopy();
            if (perKgFeed)
                sent->ExpressPerKGDM();
            sent->SetLastUpDated(QDateTime(ClockToday(), QTime(0, 0)));
            return sent;
        },
        log,
        [this](size_t i, int id) {
            // A new feed is known on the server from now on.
            if (FImport.Feeds[i]->VarnholdID() <= 0)
                FImport.Feeds[i]->SetVarnholdID(id);
        });
    UserNotifier().ShowMessage(T("UpdateTxt") + QStringLiteral(" ") + TLower("CompletedTxt") + KCRLF +
                               QString::number(summary.Published) + QStringLiteral(" ") + T("FeedsTxt") +
                               QStringLiteral(" ") + TLower("UpdatedTxt") + FailedLine(summary) + KCRLF +
                               T("LogTxt") + QStringLiteral(": ") + log);
    return summary;
}

// ---- feed-collection files -----------------------------------------------------------------

std::vector<std::unique_ptr<TFeed>> LoadFeedCollectionFeeds(const QString& FileName)
{
    // Feeds are keyed by ID and the first of each ID wins, so all feeds sharing an ID, 0 included,
    // collapse to one. The result is in ascending ID order: IDs 7, 3, 7 give 3 and then the first
    // 7.
    std::map<int, std::unique_ptr<TFeed>> byID;
    for (auto& feed : ReadFeedCollectionFile(FileName)) {
        const int id = feed->VarnholdID();
        if (!byID.count(id))
            byID.emplace(id, std::move(feed));
    }
    std::vector<std::unique_ptr<TFeed>> feeds;
    for (auto& [id, feed] : byID)
        feeds.push_back(std::move(feed));
    return feeds;
}

TFeedPostSummary PublishFeedCollectionFeeds(const std::vector<std::unique_ptr<TFeed>>& Feeds)
{
    // An empty list only shows the missing-feeds message and sends nothing.
    if (Feeds.empty()) {
        UserNotifier().ShowMessage(T("FeedsTxt") + QStringLiteral(" ") + TLower("MissingTxt"));
        return {};
    }
    const QString caption = QString::number(Feeds.size()) + T("FeedsTxt");
    const QString title = T("SaveToTxt") + QStringLiteral(" ") + T("ServerTxt") + QStringLiteral(" ?");
    const QString text = UserAccount().Name + QStringLiteral(" ") + T("OrganisationTxt") + QStringLiteral(" ") +
                         UserAccount().OrganisationName;
    if (UserNotifier().Ask(TDialogKind::YesCancel, caption, title + KCRLF + text) != TDialogAnswer::Yes)
        return {};
    const QString log =
        DateToDMYSlash(ClockToday()) + QStringLiteral(", Added from Feedcollection by ") + UserAccount().Name;
    const TFeedPostSummary summary = PostFeeds(
        Feeds,
        [](const TFeed& feed) {
            std::unique_ptr<TFeed> sent = feed.GetFeedCopy();
            // A negative ID goes out as 0. The feed in the list keeps its own ID, since no
            // Published callback is given.
            if (sent->VarnholdID() < 0)
                sent->SetVarnholdID(0);
            return sent;
        },
        log, nullptr);
    UserNotifier().ShowMessage(QString::number(summary.Published) + QStringLiteral(" ") + T("FeedsTxt") +
                               QStringLiteral(" ") + T("SavedTxt") + FailedLine(summary));
    return summary;
}

// ---- the page ----------------------------------------------------------------------------

void TFeedEditorFilesModel::LoadCollection(const QString& FileName)
{
    // The new list replaces the previous one. FCollectionRead becomes true even when the file gave
    // no feeds, so the count text then shows 0.
    FCollection = LoadFeedCollectionFeeds(FileName);
    FCollectionRead = true;
}

QStringList TFeedEditorFilesModel::CollectionFeedNames() const
{
    QStringList names;
    for (const auto& feed : FCollection)
        names << feed->FeedName();
    return names;
}

QString TFeedEditorFilesModel::CollectionCountText() const
{
    // Empty until a collection has been loaded.
    if (!FCollectionRead)
        return {};
    return QString::number(FCollection.size()) + QStringLiteral(" ") + T("FeedsTxt") + T("DblClickToShowTxt");
}

void TFeedEditorFilesModel::ShowFeedXML(bool FromCollection, const QString& Name) const
{
    const auto& feeds = FromCollection ? FCollection : FImport.Feeds();
    // The name is matched without regard to case. Every match shows its own message, and no match
    // shows nothing.
    for (const auto& feed : feeds)
        if (QString::compare(feed->FeedName(), Name, Qt::CaseInsensitive) == 0)
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("FeedAsXmlTxt")) + KCRLF + KCRLF +
                                       feed->ReportValuesAsXML());
}
