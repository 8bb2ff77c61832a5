/*
 * Builds the stable's report-file tree from the ".htm" and ".html" files of its report folder, and
 * deletes report files. StableReportFileTree lists the folder once, then for the stable's own name
 * and for each active horse keeps the files ParseReportFileName accepts for that name, sorts them
 * newest first and turns them into file nodes. ReportFilePaths flattens a chosen subtree back into
 * paths, and DeleteStableReportFiles checks each of those paths against the folder before removing
 * it.
 */
#include "uStableReportFiles.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uReportFileNames.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Indexed by report number minus 30: number 30 reads "Info_ShortTxt" and number 35 reads
// "ParturitionDateTxt". The order fixes which number each kind belongs to.
const char* const KStableReportKinds[] = {"Info_ShortTxt", "FeedUseStableTxt", "MealChartTxt",
                                          "HorseRations_StableSummaryTxt", "TreatmentsTxt", "ParturitionDateTxt"};

bool IsReportFile(const QString& Name)
{
    return Name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
           Name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

// What the file is: its kind in the active language, then what the report trees show of
// every report file (ReportFileShownText).
QString ReadableReportFileName(const QString& FileName, const TReportFileNameParts& Parsed)
{
    QString kind;
    // Numbers 30 to 35 are stable reports and lower numbers are horse reports; higher numbers get
    // no kind. Any case whose kind comes out empty shows the bare file name.
    if (Parsed.Number >= 30 && Parsed.Number < 30 + static_cast<int>(std::size(KStableReportKinds)))
        kind = TranslateText(QString::fromLatin1(KStableReportKinds[Parsed.Number - 30]));
    else if (Parsed.Number < 30)
        kind = HorseReportTypeName(Parsed.Number);
    if (kind.isEmpty())
        return FileName;
    return kind + u' ' + ReportFileShownText(Parsed);
}

} // namespace

TReportFileNode StableReportFileTree(const TStable& Stable)
{
    const bool model = Stable.StableType() == stModelStable;
    // Icon 25 for a model stable, 24 otherwise. The key is the stable name, so it stays the same
    // whatever the language.
    TReportFileNode root{Stable.Name(), model ? 25 : 24, QString(), {}, Stable.Name()};
    const QString folder = ReportFolder(Stable);
    // The folder is read once, sorted by name and cut down to report files; every call of addFiles
    // scans this same list.
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& f) { return !IsReportFile(f); }),
                files.end());
    // The stable's and each horse's reports, in whichever language their kind was written.
    // Newest first.
    const auto addFiles = [&folder, &files](TReportFileNode& Node, const QString& Name) {
        std::vector<std::pair<TReportFileNameParts, QString>> found;
        for (const QString& f : files)
            if (const std::optional<TReportFileNameParts> parsed = ParseReportFileName(f, Name))
                found.emplace_back(*parsed, f);
        // stable_sort keeps the name order among files that ReportFileNewerFirst does not tell
        // apart.
        std::stable_sort(found.begin(), found.end(), [](const auto& A, const auto& B) {
            return ReportFileNewerFirst(A.first, A.second, B.first, B.second);
        });
        for (const auto& [parsed, f] : found)
            Node.Children.push_back(TReportFileNode{ReadableReportFileName(f, parsed), 21, folder + f, {}, folder + f});
    };

    // The key is the name plus "/", so it differs from the root's key even though both come from
    // the stable name.
    TReportFileNode own{TranslateText(QStringLiteral("StableReportsTxt")), 21, QString(), {}, Stable.Name() + u'/'};
    // Files are matched against StableName(), while the node texts use Name().
    addFiles(own, Stable.StableName());
    if (!own.Children.empty())
        root.Children.push_back(std::move(own));
    for (const QString& horse : Stable.ActiveHorseList()) {
        TReportFileNode node{horse, model ? 28 : 26, QString(), {}, horse};
        addFiles(node, horse);
        if (!node.Children.empty())
            root.Children.push_back(std::move(node));
    }
    return root;
}

QStringList ReportFilePaths(const TReportFileNode& Node)
{
    QStringList paths;
    // Folder nodes have an empty FilePath, so only file nodes add paths. The recursion collects
    // them depth-first in tree order.
    if (!Node.FilePath.isEmpty())
        paths << Node.FilePath;
    for (const TReportFileNode& child : Node.Children)
        paths << ReportFilePaths(child);
    return paths;
}

int DeleteStableReportFiles(const TStable& Stable, const QStringList& Paths)
{
    // When the folder does not exist this is empty, no existing file's directory equals it, and
    // nothing is deleted.
    const QString folder = QFileInfo(ReportFolder(Stable)).canonicalFilePath();
    int deleted = 0;
    for (const QString& path : Paths) {
        const QFileInfo info(path);
        // A path counts only if it is an existing regular file, not a symlink, with a report
        // extension, and its resolved directory is the folder itself. Files in subfolders, or
        // reached through "..", are skipped.
        if (!info.exists() || !info.isFile() || info.isSymLink() || !IsReportFile(info.fileName()) ||
            info.canonicalPath() != folder)
            continue;
        // A remove that fails is not counted, so the answer is the number of files actually gone.
        if (QFile::remove(info.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}
