/*
 * Lists a stable's report files as a tree and deletes the ones chosen. StableReportFileTree reads
 * the stable's report folder once and keeps the .htm and .html names. It matches each name against
 * the stable's name and each active horse's name, and files each hit with a readable label under a
 * stable-reports node or that horse's node. ReportFilePaths flattens a tree, or any branch of it,
 * back into file paths. DeleteStableReportFiles removes only those paths that are still report
 * files lying directly in the stable's report folder.
 */
#include "uStableReportFiles.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// A stable report's two-digit kind number minus 30 indexes this table, so kinds 30 to 35 are the
// stable's own reports.
const char* const KStableReportKinds[] = {"Info_ShortTxt", "FeedUseStableTxt", "MealChartTxt",
                                          "HorseRations_StableSummaryTxt", "TreatmentsTxt", "ParturitionDateTxt"};

// The ending is compared without regard to case, so ".HTM" counts.
bool IsReportFile(const QString& Name)
{
    return Name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
           Name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

// The date a report file name carries (the short date without "." and "/"), shown as a
// short date; the digits as they stand when they are no date of that form.
QString ReportFileDateText(const QString& Digits)
{
    QString format = GFormatSettings().ShortDateFormat;
    format.remove(u'.');
    format.remove(u'/');
    const QDate date = QDate::fromString(Digits, format);
    return date.isValid() ? date.toString(GFormatSettings().ShortDateFormat) : Digits;
}

// A report file name of the stable's or a horse's: "NN<kind>_<name>_<date>.html" (the
// stable's) or "NN<kind>_<name>_<date>_<nn>.<ext>" (a horse's), the kind in whichever
// language wrote it.
struct TReportFileName {
    // Kind holds the two leading digits, Date the date digits, and Day the horse file's trailing
    // two-digit number; Day is 0 for a stable file.
    int Kind = -1;
    QString Date;
    int Day = 0;
};

std::optional<TReportFileName> ParseReportFileName(const QString& FileName, const QString& NamePart, bool Horse)
{
    static const QRegularExpression stableTail(QStringLiteral("^(\\d+)\\.html?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression horseTail(QStringLiteral("^(\\d+)_(\\d\\d)\\.[A-Za-z]+$"));
    // A name needs two leading digits for its kind.
    if (FileName.size() < 2 || !FileName.at(0).isDigit() || !FileName.at(1).isDigit())
        return std::nullopt;
    const int kind = FileName.left(2).toInt();
    const QString key = u'_' + NamePart + u'_';
    // Every occurrence of "_name_" is tried, and the first one whose remainder fits the tail wins.
    // For a horse named A, "12Kind_A_B_<digits>_01.html" fails, because "B_..." is not a tail.
    for (qsizetype at = FileName.indexOf(key, 2); at >= 0; at = FileName.indexOf(key, at + 1)) {
        // A stable tail is digits and then .htm or .html. A horse tail is digits, an underscore,
        // exactly two digits, a dot and letters.
        const QRegularExpressionMatch tail = (Horse ? horseTail : stableTail).match(FileName.mid(at + key.size()));
        if (tail.hasMatch())
            return TReportFileName{kind, tail.captured(1), Horse ? tail.captured(2).toInt() : 0};
    }
    return std::nullopt;
}

// What the file is: its kind in the active language and its date, with the day's number
// from the second file of a day on.
QString ReadableReportFileName(const QString& FileName, const TReportFileName& Parsed)
{
    QString kind;
    // Kinds 30 to 35 take the stable table and kinds below 30 take HorseReportTypeName. Kinds from
    // 36 up, or a kind with an empty name, show the bare file name.
    if (Parsed.Kind >= 30 && Parsed.Kind < 30 + static_cast<int>(std::size(KStableReportKinds)))
        kind = TranslateText(QString::fromLatin1(KStableReportKinds[Parsed.Kind - 30]));
    else if (Parsed.Kind < 30)
        kind = HorseReportTypeName(Parsed.Kind);
    if (kind.isEmpty())
        return FileName;
    QString text = kind + u' ' + ReportFileDateText(Parsed.Date);
    // Day 0 gets no number, so the second file of a day, with Day 1, shows "(2)".
    if (Parsed.Day > 0)
        text += QStringLiteral(" (") + QString::number(Parsed.Day + 1) + u')';
    return text;
}

} // namespace

TReportFileNode StableReportFileTree(const TStable& Stable)
{
    // A model stable's root and horse nodes take 25 and 28 where other stables take 24 and 26.
    const bool model = Stable.StableType() == stModelStable;
    TReportFileNode root{Stable.Name(), model ? 25 : 24, QString(), {}};
    const QString folder = ReportFolder(Stable);
    // Only plain files are listed, sorted by name, so each node's children keep that order.
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& f) { return !IsReportFile(f); }),
                files.end());
    // The stable's and each horse's reports, in whichever language their kind was written.
    const auto addFiles = [&folder, &files](TReportFileNode& Node, const QString& Name, bool Horse) {
        // Both the stable's and the horses' names are matched in their SafeFileNamePart form.
        const QString part = SafeFileNamePart(Name);
        for (const QString& f : files)
            if (const std::optional<TReportFileName> parsed = ParseReportFileName(f, part, Horse))
                Node.Children.push_back(TReportFileNode{ReadableReportFileName(f, *parsed), 21, folder + f, {}});
    };

    TReportFileNode own{TranslateText(QStringLiteral("StableReportsTxt")), 21, QString(), {}};
    addFiles(own, Stable.StableName(), false);
    // Groups without files are left out, so a folder without matching reports gives a root with no
    // children.
    if (!own.Children.empty())
        root.Children.push_back(std::move(own));
    for (const QString& horse : Stable.ActiveHorseList()) {
        TReportFileNode node{horse, model ? 28 : 26, QString(), {}};
        addFiles(node, horse, true);
        if (!node.Children.empty())
            root.Children.push_back(std::move(node));
    }
    return root;
}

QStringList ReportFilePaths(const TReportFileNode& Node)
{
    QStringList paths;
    // Only nodes that carry a path add one, in depth-first order from Node down.
    if (!Node.FilePath.isEmpty())
        paths << Node.FilePath;
    for (const TReportFileNode& child : Node.Children)
        paths << ReportFilePaths(child);
    return paths;
}

int DeleteStableReportFiles(const TStable& Stable, const QStringList& Paths)
{
    // A missing report folder gives an empty canonical path, which no file's path equals, so
    // nothing is deleted.
    const QString folder = QFileInfo(ReportFolder(Stable)).canonicalFilePath();
    int deleted = 0;
    for (const QString& path : Paths) {
        const QFileInfo info(path);
        // A path is skipped if it is gone, is a symbolic link, is not a report file, or lies
        // outside the folder itself, including in a subfolder.
        if (!info.exists() || !info.isFile() || info.isSymLink() || !IsReportFile(info.fileName()) ||
            info.canonicalPath() != folder)
            continue;
        // Only removals that succeed are counted; a failed removal is passed over without notice.
        if (QFile::remove(info.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}
