/*
 * Sends the user's whole-data backup file to the server, reads the server's list of backups,
 * downloads one and installs it. A post writes the export file to the temp folder through
 * BackupFiles(), weighs its size against the limit kept in the user preferences, and sends it as a
 * multipart form read from disk. A 413 answer stores the limit the server told, and a later
 * accepted post clears it, so the next post asks first only while a limit is known. A download
 * forces a UTF-8 declaration and checks the root element before the file is saved. An install
 * first writes and checks a safety copy of the present data, and only then loads the chosen file.
 */
#include "uVarnholdBackupData.h"

#include "foundation/text/ComRut.h"
#include "register/seams/IBackupFiles.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace {


int UserID() { return UserAccount().UserID; }

// ok is false when the file cannot be opened, and the result is then empty; an empty file also
// gives an empty result, but with ok true.
QByteArray ReadWholeFile(const QString& FileName, bool& ok)
{
    QFile file(FileName);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

// Sets no Accepted statuses, so each caller checks Status itself.
TServerOutcome Send(const QByteArray& Method, const QString& Url, const QByteArray& Body = QByteArray(),
                    const QString& ContentType = QString())
{
    TServerCall call = PlainServerCall(Url);
    call.Method = Method;
    call.Body = Body;
    call.ContentType = ContentType;
    return ServerCall(call);
}

QString NotFoundOnServerText(const QString& What)
{
    return What + KCRLF + T("BackupFileTxt") + u' ' + T("NotFoundOnServerTxt");
}

// The message of a request without a 200 answer: the status, or the error's text when no
// answer came.
QString RequestFailedText(const TServerOutcome& Result)
{
    // With no answer there is no status to show, so the outcome's error text stands in its place.
    if (!Result.Answered())
        return NotFoundOnServerText(Result.ErrorMessage);
    return NotFoundOnServerText(T("ErrorTxt") + QStringLiteral(" ") + QString::number(Result.Status));
}

// "12.3 MB (12,901,888 bytes)", with the program's number separators.
QString SizeText(qint64 Bytes)
{
    // Example: 12,901,888 bytes / 1,048,576 = 12.304…, which gives "12.3" before '.' becomes the
    // decimal separator.
    QString megabytes = QString::number(double(Bytes) / (1024.0 * 1024.0), 'f', 1);
    megabytes.replace(u'.', GFormatSettings().DecimalSeparator);
    QString digits = QString::number(Bytes);
    // Inserts a separator every three digits from the right: "12901888" becomes "12901,888", then
    // "12,901,888", then stops at a position below 1. The isDigit test keeps a separator from
    // going right after a leading minus sign.
    for (qsizetype at = digits.size() - 3; at > 0 && digits.at(at - 1).isDigit(); at -= 3)
        digits.insert(at, GFormatSettings().ThousandSeparator);
    return QStringLiteral("%1 MB (%2 ").arg(megabytes, digits) + T("BytesTxt") + u')';
}

// The one report of a backup that did not reach the server: why, and that the data on
// this computer stays as it is.
QString BackupNotSentText(const TServerOutcome& Reply, const QString& Detail = QString())
{
    QString kept = T("DataOnComputerUnchangedTxt");
    // Detail comes first, so the reason is read before the note that local data is unchanged.
    if (!Detail.isEmpty())
        kept = Detail + KCRLF + kept;
    return ServerActionFailedText(T("BackupNotSentToServerTxt"), Reply, kept);
}

} // namespace

// Reads "max_bytes" from a JSON object answer and truncates it, so 5242880.7 gives 5242880. The
// result is 0 when the body is not an object or the value is not a number in [1, 9.0e15). That
// range stays below 2^53, so the conversion to qint64 is exact.
qint64 BackupLimitOfAnswer(const QByteArray& Answer)
{
    const QJsonDocument json = QJsonDocument::fromJson(Answer);
    const QJsonValue limit = json.isObject() ? json.object().value(QLatin1String("max_bytes")) : QJsonValue();
    if (limit.isDouble() && limit.toDouble() >= 1 && limit.toDouble() < 9.0e15)
        return qint64(limit.toDouble());
    return 0;
}

QString BackupTooLargeText(qint64 SentBytes, const QByteArray& Answer)
{
    QString text = T("BackupLargerThanServerAcceptsTxt").arg(SizeText(SentBytes));
    const qint64 limit = BackupLimitOfAnswer(Answer);
    // The server's limit is added only when its answer gave a usable one.
    if (limit > 0)
        text += QStringLiteral(", ") + T("ServerTakesAtMostTxt").arg(SizeText(limit));
    return text + QStringLiteral(" (413).");
}

QString BackupOverLimitText(qint64 Bytes, qint64 Limit)
{
    return T("BackupOverServerLimitTxt").arg(SizeText(Bytes), SizeText(Limit));
}

namespace {

// A whole number of bytes: a JSON number or a string holding one.
bool ReadSize(const QJsonValue& Value, qint64& Size)
{
    double d = 0;
    // Rejects negative and fractional values (1024.5) and anything above 2^53, the largest whole
    // number a double holds exactly.
    if (!JsonValueToNumber(Value, d) || d < 0 || d > 9007199254740992.0 || d != std::floor(d))
        return false;
    Size = static_cast<qint64>(d);
    return true;
}

bool ReadID(const QJsonValue& Value, int& ID)
{
    // A string ID is trimmed first, so " 42 " reads as 42. A zero or negative ID fails in both
    // branches.
    if (Value.isString()) {
        bool ok = false;
        ID = Value.toString().trimmed().toInt(&ok);
        return ok && ID > 0;
    }
    return JsonValueToInt(Value, ID) && ID > 0;
}

// "yyyy-mm-dd" (one or two digits for month and day) and nothing else.
bool ReadTimestamp(const QString& Text, QDate& Date)
{
    // Static, so the pattern is compiled once. The anchors reject any time or zone suffix after
    // the date.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = shape.match(Text);
    if (!m.hasMatch())
        return false;
    // A date of the right shape that does not exist, such as month 13 or day 30 of February, gives
    // an invalid QDate and fails.
    Date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return Date.isValid();
}

} // namespace

QString UserBackupFileName() { return TPreferences::TempFolder() + QStringLiteral("UserBackup.xml"); }

QString DownloadedBackupFileName(int BackupID)
{
    return TPreferences::TempFolder() + QStringLiteral("VarnholdBackupFileID") + QString::number(BackupID)
           + QStringLiteral(".xml");
}

QString SafetyCopyFileName(const QDateTime& Moment)
{
    // The stamp has one-second resolution, so two installs in the same second would share a name;
    // InstallVarnholdBackup appends a number in that case.
    return TPreferences::DefaultBackupFolder() + QStringLiteral("BeforeServerBackupInstall_")
           + Moment.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".xml");
}

QByteArray Utf8DeclarationLine() { return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); }

QString SelectTaskText() { return T("SelectTxt") + QStringLiteral(" ") + TLower("TaskTxt"); }

// ---- post

TBackupPostResult PostVarnholdBackup()
{
    // Order: remove the old file, write the export, stop if the server was lost, check the file,
    // check the size limit, post, then read the status.
    TBackupPostResult result;
    const QString fileName = UserBackupFileName();
    // A file left from an earlier post must not go out in place of one not written now.
    QFile::remove(fileName);
    bool unreachable = false;
    TServerOutcome stop;
    QString error;
    {
        // The export fetches the feeds it names: a lost server stops it, and is told once
        // below instead of by the series.
        TServerCallSeries series;
        BackupFiles().MakeExportBackupFile(fileName, &error);
        // A stop means the export lost the server while fetching feeds. The file is then not sent
        // at all, even if something was written.
        unreachable = series.Stopped();
        if (unreachable) {
            stop = series.StopOutcome();
            // Marking the stop as handled leaves the single report to BackupNotSentText below.
            series.Handled();
        }
    }
    if (unreachable) {
        result.LogText = BackupNotSentText(stop);
        return result;
    }
    const QFileInfo written(fileName);
    // A missing or zero-length file counts as not written. The reason from the export, when there
    // is one, is added on its own line.
    if (!written.isFile() || written.size() <= 0) {
        // One message, with the reason the file could not be written.
        result.LogText = T("BackupFileNotWrittenTxt") + KCRLF + fileName + (error.isEmpty() ? QString() : KCRLF + error);
        return result;
    }
    const qint64 size = written.size();
    TUserPreferences* preferences = GUserPreferences();
    // 0 means no limit is known, and the file is sent without asking.
    const qint64 limit = preferences ? preferences->ServerBackupMaxBytes() : 0;
    // Example: stored limit 5,000,000, file 6,000,000 bytes: the user is asked. Any answer but Yes
    // sets Declined, which ServerBackupOnClosing does not report.
    if (limit > 0 && size > limit) {
        const QString text = BackupOverLimitText(size, limit);
        if (UserNotifier().Ask(TDialogKind::YesNo, T("LynvaleTxt"), text + KCRLF + KCRLF + T("SendItAnywayTxt"))
            != TDialogAnswer::Yes) {
            result.Declined = true;
            result.LogText = T("BackupNotSentTxt") + KCRLF + text;
            return result;
        }
    }

    // The file goes out as it is read: the backup is never held whole.
    TServerCall call = PlainServerCall(CreateBackupURL(UserID()));
    call.Method = "POST";
    call.Accepted = {200};
    // user_id is sent as its decimal bytes. The content part names fileName as its source, so the
    // body is taken from that file rather than from memory.
    call.FormParts = {
        THttpFormPart{QStringLiteral("user_id"), QByteArray::number(UserID()), QString(), QString(), QString()},
        THttpFormPart{QStringLiteral("content"), QByteArray(), QStringLiteral("UserBackup.xml"),
                      QStringLiteral("application/xml"), fileName},
    };
    const TServerOutcome reply = ServerCall(call);
    if (reply.Status == 200) {
        // Taken: a limit it told before no longer holds.
        if (preferences && limit > 0 && size > limit)
            preferences->SetServerBackupMaxBytes(0);
        result.Saved = true;
        result.LogText = T("BackupTxt") + QStringLiteral(" ") + TLower("SavedOnServerTxt") + QStringLiteral(" !")
                         + KCRLF + KCRLF + SelectTaskText();
        return result;
    }
    // 413 means too large. The limit from the answer is stored only when one is given, and the
    // next post over it asks first.
    if (reply.Status == 413) {
        const qint64 told = BackupLimitOfAnswer(reply.Body);
        if (preferences && told > 0)
            preferences->SetServerBackupMaxBytes(told);
        result.LogText = T("BackupNotSentToServerTxt") + KCRLF + BackupTooLargeText(size, reply.Body);
        return result;
    }
    if (reply.Answered() && !reply.Body.isEmpty())
        ProgramLog(QStringLiteral("The server refused the backup (%1): %2").arg(reply.Status).arg(reply.BodyText().left(500)));
    // A connection that broke while the backup went out: say how much was on its way, a
    // server may cut off a large post.
    const bool cutOff = !reply.Answered() && reply.Reached && reply.Failure != TServerFailure::Offline;
    result.LogText = BackupNotSentText(reply, cutOff ? T("ConnectionEndedWhileSendingBackupTxt").arg(SizeText(size)) : QString());
    return result;
}

void ServerBackupOnClosing()
{
    const TBackupPostResult result = PostVarnholdBackup();
    // A declined post was the user's own choice and gets no message; only real failures are shown.
    if (!result.Saved && !result.Declined)
        UserNotifier().ShowMessage(result.LogText);
}

// ---- list

TBackupListReading ReadBackupList(const QByteArray& Body)
{
    // Stops at the first bad entry, and Entries keeps those before it. IsArray is set once the top
    // level is an array. An empty array gives no entries and no error.
    TBackupListReading reading;
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(Body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        reading.Error = parseError.errorString();
        return reading;
    }
    if (!json.isArray()) {
        reading.Error = QStringLiteral("The answer is not a JSON array");
        return reading;
    }
    reading.IsArray = true;
    const QJsonArray array = json.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Entries are counted from 1 in error texts.
        const QString where = QStringLiteral("Entry %1: ").arg(i + 1);
        if (!array.at(i).isObject()) {
            reading.Error = where + QStringLiteral("not a JSON object");
            return reading;
        }
        const QJsonObject o = array.at(i).toObject();
        // All three keys must be present before any value is checked, so a missing key is reported
        // ahead of a malformed one.
        for (const char* key : {"id", "timestamp", "size"}) {
            if (!o.contains(QLatin1String(key))) {
                reading.Error = where + QStringLiteral("\"%1\" is missing").arg(QLatin1String(key));
                return reading;
            }
        }
        TBackupListEntry entry;
        if (!ReadID(o.value(QLatin1String("id")), entry.ID)) {
            reading.Error = where + QStringLiteral("\"id\" is not a positive whole number");
            return reading;
        }
        entry.IDText = QString::number(entry.ID);
        const QJsonValue stamp = o.value(QLatin1String("timestamp"));
        // DateString keeps the raw text. Only a copy with quotes removed and trimmed is parsed, so
        // a timestamp wrapped in quotes still reads.
        entry.DateString = stamp.isString() ? stamp.toString() : QString();
        if (!stamp.isString() || !ReadTimestamp(QString(entry.DateString).remove(u'"').trimmed(), entry.Date)) {
            reading.Error = where + QStringLiteral("\"timestamp\" is not a date of the form yyyy-mm-dd");
            return reading;
        }
        if (!ReadSize(o.value(QLatin1String("size")), entry.Size)) {
            reading.Error = where + QStringLiteral("\"size\" is not a whole number of bytes");
            return reading;
        }
        reading.Entries.append(entry);
    }
    return reading;
}

QString BackupListErrorText(const QString& Error)
{
    return T("ErrorTxt") + QStringLiteral(" ") + T("InvalidTxt") + QStringLiteral(" ") + TLower("InformationTxt")
           + QStringLiteral(" (JSON)") + KCRLF + Error;
}

TBackupListFetch FetchBackupList()
{
    TBackupListFetch fetch;
    const TServerOutcome reply = Send("GET", BackupListURL(UserID()));
    if (reply.Status != 200) {
        fetch.Message = RequestFailedText(reply);
        return fetch;
    }
    // True even when the body fails to read; the caller checks Reading.Error for that.
    fetch.Answered200 = true;
    fetch.Reading = ReadBackupList(reply.Body);
    return fetch;
}

// ---- download

bool IsUsableBackupDocument(const QByteArray& Document, QString* Why)
{
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    // Why gets the parser's message with line:column. On a root element mismatch it gets a fixed
    // text instead.
    if (!doc.setContent(Document, &message, &line, &column)) {
        if (Why)
            *Why = QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column);
        return false;
    }
    if (doc.documentElement().tagName() != QLatin1String("LNVUserDataExport")) {
        if (Why)
            *Why = QStringLiteral("The root element is not LNVUserDataExport");
        return false;
    }
    return true;
}

QByteArray WithUtf8Declaration(const QByteArray& Document)
{
    QByteArray text = Document;
    // Drops a UTF-8 byte-order mark, then declares UTF-8 whatever the body declared before.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const qsizetype lf = text.indexOf('\n');
    // The line end follows the first LF: CR LF when a CR comes before it, LF otherwise, and CR LF
    // when the text has no LF at all.
    const QByteArray lineEnd = lf > 0 && text.at(lf - 1) == '\r' ? QByteArrayLiteral("\r\n")
                               : lf >= 0                          ? QByteArrayLiteral("\n")
                                                                  : QByteArrayLiteral("\r\n");
    // The character after "<?xml" must be blank, '?' or the end, so a processing instruction such
    // as "<?xml-stylesheet" is kept and a declaration is put in front of it.
    if (text.startsWith("<?xml") && (text.size() == 5 || QByteArray(" \t\r\n?").contains(text.at(5)))) {
        const qsizetype close = text.indexOf("?>");
        if (close >= 0) {
            // The declaration goes; what follows it on its line moves to a line of its own.
            QByteArray rest = text.mid(close + 2);
            qsizetype blanks = 0;
            while (blanks < rest.size() && (rest.at(blanks) == ' ' || rest.at(blanks) == '\t'))
                ++blanks;
            rest.remove(0, blanks);
            // When the old declaration ended its line, the line end already in rest is reused
            // instead of adding a second one.
            if (rest.isEmpty() || rest.startsWith("\r\n") || rest.startsWith('\n'))
                return Utf8DeclarationLine() + rest;
            return Utf8DeclarationLine() + lineEnd + rest;
        }
    }
    return Utf8DeclarationLine() + lineEnd + text;
}

TBackupDownload DownloadVarnholdBackup(int BackupID)
{
    TBackupDownload download;
    const TServerOutcome reply = Send("GET", GetBackupURL(UserID(), BackupID));
    if (reply.Status != 200) {
        download.Message = RequestFailedText(reply);
        return download;
    }
    // Normalized before the check, so the saved file is the checked text with a UTF-8 declaration.
    const QByteArray document = WithUtf8Declaration(reply.Body);
    QString why;
    if (!IsUsableBackupDocument(document, &why)) {
        download.Message = T("BackupNotUsableTxt") + KCRLF + why;
        return download;
    }
    const QString fileName = DownloadedBackupFileName(BackupID);
    QString error;
    if (!SaveFileAtomically(fileName, document, &error)) {
        download.Message = T("BackupFileNotWrittenTxt") + KCRLF + fileName + KCRLF + error;
        return download;
    }
    download.Ready = true;
    // The name is made absolute so that callers and the log show the full path.
    download.FileName = QFileInfo(fileName).absoluteFilePath();
    download.LogText = T("BackupTxt") + QStringLiteral(" ") + TLower("ReceivedTxt") + KCRLF + T("FileNameTxt")
                       + QStringLiteral(": ") + download.FileName + KCRLF;
    return download;
}

// ---- install

TBackupInstall InstallVarnholdBackup(const QString& FileName, const QDate& BackupDate)
{
    TBackupInstall install;
    // A missing file is reported and nothing else happens: no safety copy and no load.
    if (!QFileInfo(FileName).isFile()) {
        install.Message = T("FileTxt") + QStringLiteral(" ") + TLower("NotFoundTxt") + KCRLF + FileName;
        UserNotifier().ShowMessage(install.Message);
        return install;
    }
    // A name not taken yet, so that an old copy never passes for the new one.
    const QDateTime now = ClockNow();
    QString copy = SafetyCopyFileName(now);
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = SafetyCopyFileName(now).chopped(4) + QStringLiteral("_%1.xml").arg(n);
    // The return value is not used. The safety copy counts as written only when it reads back as
    // an LNVUserDataExport document.
    BackupFiles().MakeExportBackupFile(copy);
    bool read = false;
    const QByteArray written = ReadWholeFile(copy, read);
    if (!read || !IsUsableBackupDocument(written)) {
        install.Message = T("SafetyCopyNotWrittenTxt") + KCRLF + copy;
        UserNotifier().ShowMessage(install.Message);
        return install;
    }
    install.SafetyCopy = QFileInfo(copy).absoluteFilePath();
    // The load runs only after the safety copy has passed that check. The backup date goes in as a
    // year-month-day value.
    BackupFiles().LoadVarnholdBackupFile(FileName, DateToYMD(BackupDate));
    install.Installed = true;
    install.Message = T("SafetyCopySavedTxt") + KCRLF + install.SafetyCopy;
    UserNotifier().ShowMessage(install.Message);
    return install;
}
