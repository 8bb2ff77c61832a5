// The writers of a horse's report files.
#include "uHorseReportWriters.h"

#include "register/stable/uHorseReportFiles.h"

#include "register/reports/uHorseReportPieces.h"
#include "register/reports/uHorseReports.h"
#include "register/reports/uHorseWeightPage.h"
#include "register/draw/uMealChart.h"

#include "register/seams/IHorseWindows.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "register/horse/uHorse.h"

#include <exception>
#include <functional>

using namespace HorseReportPieces;

namespace {

// The byte-order mark that the header calls "BOM". Each plain-text piece below puts it in front of
// its UTF-8 bytes, so every such report file starts with it.
const QByteArray KBom("\xEF\xBB\xBF");

// Builds the content and saves it; false when building throws or the save fails.
bool WriteKind(const THorse& Horse, int Kind, const std::function<QByteArray()>& Content, QString* Path = nullptr,
               QString* Reason = nullptr)
{
    // Content runs inside the try, so a std::exception thrown while building a page becomes a
    // false result with the exception text as the reason. Exception types not derived from
    // std::exception are not caught here.
    QByteArray bytes;
    try {
        bytes = Content();
    } catch (const std::exception& e) {
        // This path never reaches SaveHorseReportFile, which would otherwise fill Path. It is set
        // here so the caller can still name the file in its message.
        if (Path)
            *Path = PathHorseInfoFileName(Horse, Kind);
        if (Reason)
            *Reason = QStringLiteral("The report could not be made: ") + QString::fromUtf8(e.what());
        return false;
    }
    return SaveHorseReportFile(Horse, Kind, bytes, Path, Reason);
}

// As WriteKind; a failure is told to the user with the path and the reason.
bool WriteKindTold(const THorse& Horse, int Kind, const std::function<QByteArray()>& Content, QString* Path = nullptr)
{
    // Path and reason are always collected, even when the caller asks for neither, because the
    // user message needs both. The path is copied out on success as well as on failure.
    QString path;
    QString reason;
    const bool written = WriteKind(Horse, Kind, Content, &path, &reason);
    if (!written)
        UserNotifier().ShowMessage(T("ErrorSavingTxt") + KCRLF + path + KCRLF + reason);
    if (Path)
        *Path = path;
    return written;
}

void AppendRtfText(QByteArray& Rtf, const QString& Line)
{
    for (const QChar c : Line) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            Rtf += '\\';
            Rtf += char(u);
        } else if (u == u'\t') {
            Rtf += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            continue;
        } else if (u < 0x80) {
            Rtf += char(u);
        } else {
            // Signed 16 bits, as RTF readers expect; "?" for readers without Unicode.
            Rtf += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
}

} // namespace

QByteArray ReportTextBytes(const QString& Text) { return KBom + Text.toUtf8() + "\r\n"; }

// Walks the text once, cutting at each CR or LF. Trace for "a\r\nb\n": "a" is cut at index 1, the
// CR LF pair is skipped, and then "b" is cut at the final LF. The result is BOM "a" CRLF "b" CRLF.
// An empty text gives the BOM alone, and "a\n\nb" keeps an empty middle line.
QByteArray ReportLineBytes(const QString& Text)
{
    QByteArray bytes = KBom;
    qsizetype start = 0;
    const qsizetype size = Text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && Text[end] != u'\r' && Text[end] != u'\n')
            ++end;
        bytes += QStringView(Text).mid(start, end - start).toUtf8();
        bytes += "\r\n";
        // Counts a CR LF pair as one break. Without this step, "a\r\nb" would produce an empty
        // line between "a" and "b".
        if (end < size && Text[end] == u'\r' && end + 1 < size && Text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return bytes;
}

QByteArray ReportLinesBytes(const QStringList& Lines)
{
    QByteArray bytes = KBom;
    for (const QString& line : Lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QByteArray DiaryLinesAsRtf(const QStringList& Lines)
{
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\f0\\fs20\r\n");
    for (const QString& line : Lines) {
        // A line holding line breaks of its own becomes several lines.
        QString text = line;
        // CR LF is replaced before a lone CR, so "a\r\nb" becomes two parts rather than three. An
        // empty line still yields one "\par", and an empty list gives only the header and the
        // closing brace.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        for (const QString& part : text.split(u'\n')) {
            AppendRtfText(rtf, part);
            rtf += "\\par\r\n";
        }
    }
    rtf += "}\r\n";
    return rtf;
}

bool SaveHorseReportFile(const THorse& Horse, int Kind, const QByteArray& Bytes, QString* Path, QString* Reason)
{
    // The path is worked out and handed back before the folder check, so callers can show it even
    // when nothing is saved.
    const QString path = PathHorseInfoFileName(Horse, Kind);
    if (Path)
        *Path = path;
    // Without a stable the name has no folder: nothing goes to the working folder.
    if (HorseReportsFolder(Horse).isEmpty()) {
        if (Reason)
            *Reason = QStringLiteral("The horse belongs to no stable, so it has no report folder.");
        return false;
    }
    return SaveFileAtomically(path, Bytes, Reason);
}

bool LagForplanAsHTMLFil(THorse& Horse, bool NutrientErrorTextIncluded)
{
    return WriteKindTold(Horse, 1, [&] { return ReportTextBytes(ForplanAsHTML(Horse, NutrientErrorTextIncluded)); });
}

bool LagForplanExtendedAsHTMLFil(THorse& Horse, bool NutrientErrorTextIncluded)
{
    return WriteKindTold(Horse, 9,
                         [&] { return ReportTextBytes(ForplanExtendedAsHTML(Horse, NutrientErrorTextIncluded)); });
}

bool LagRationSimpleAsHtmlFil(THorse& Horse)
{
    return WriteKindTold(Horse, 8, [&] { return ReportTextBytes(RationSimpleAsHTML(Horse)); });
}

bool RequirementsAsHTMLFile(THorse& Horse)
{
    return WriteKind(Horse, 3, [&] { return ReportLineBytes(RequirementsAsHTML(Horse)); });
}

bool MealChartAsHtmlFile(THorse& Horse)
{
    return WriteKind(Horse, 4, [&] {
        QStringList sl;
        MealChartAsHTML(Horse, sl);
        return ReportLinesBytes(sl);
    });
}

bool WeightDevelopmentGraphicAsHTMLFile(THorse& Horse)
{
    return WriteKind(Horse, 5, [&] {
        // The kind-13 file path is passed in so the page can refer to the graph image next to it.
        return ReportTextBytes(WeightDevelopmentGraphicWithGraph(Horse, PathHorseInfoFileName(Horse, 13)));
    });
}

QString TreatmentListAsHTMLFile(THorse& Horse, bool* Written)
{
    QString path;
    // WriteKindTold fills path on both success and failure, which is why the returned path is
    // meaningful even when Written is false.
    const bool written = WriteKindTold(
        Horse, 6,
        [&] {
            const QString title = Horse.GetName() + L(": ") + LowerFirst(T("TreatmentsTxt"));
            return ReportTextBytes(Horse.TreatmentList.TreatmentReport(title));
        },
        &path);
    if (Written)
        *Written = written;
    return path;
}

QString HorseDiaryAsRtfFile(THorse& Horse, bool* Written)
{
    const QString path = PathHorseInfoFileName(Horse, 0);
    bool written = false;
    IHorseWindows* windows = HorseWindows();
    // HorseWindows() may return null. Without an open window for this horse, nothing is written,
    // no message appears, and Written stays false.
    if (windows && windows->HasHorseWindow(&Horse)) {
        written = SaveHorseReportFile(Horse, 0, DiaryLinesAsRtf(windows->DiaryLines(&Horse)));
        if (!written)
            UserNotifier().ShowMessage(T("CouldNotSaveTxt") + L(":") + KCRLF + path);
    }
    if (Written)
        *Written = written;
    return path;
}

int WebHorseFileCount(const THorse& Horse, const QString& Extension)
{
    if (!Horse.WebHorseFileNames)
        return 0;
    int count = 0;
    for (const QString& name : *Horse.WebHorseFileNames) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // mid(dot) keeps the dot, so Extension must include it. ".pdf" matches "Scan.PDF", while
        // "x.tar.gz" counts only for ".gz". A name with no dot is never counted.
        if (dot >= 0 && name.mid(dot).compare(Extension, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}
