#include "uStableReportFiles.h"

#include "foundation/text/FormatSettings.h"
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

namespace {

const char* const KStableReportKinds[] = {"Info_ShortTxt", "FeedUseStableTxt", "MealChartTxt",
                                          "HorseRations_StableSummaryTxt", "TreatmentsTxt", "ParturitionDateTxt"};

bool IsReportFile(const QString& Name)
{
    return Name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
           Name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

// What the file is: its kind in the active language and its date, with the day's number
// from the second file of a day on.
QString ReadableReportFileName(const QString& FileName, const TReportFileNameParts& Parsed)
{
    QString kind;
    if (Parsed.Number >= 30 && Parsed.Number < 30 + static_cast<int>(std::size(KStableReportKinds)))
        kind = TranslateText(QString::fromLatin1(KStableReportKinds[Parsed.Number - 30]));
    else if (Parsed.Number < 30)
        kind = HorseReportTypeName(Parsed.Number);
    if (kind.isEmpty())
        return FileName;
    QString text = kind + u' ' +
                   (Parsed.Date.isValid() ? Parsed.Date.toString(GFormatSettings().ShortDateFormat) : Parsed.DateText);
    if (Parsed.DayNumber > 0)
        text += QStringLiteral(" (") + QString::number(Parsed.DayNumber + 1) + u')';
    if (!Parsed.UserName.isEmpty())
        text += QStringLiteral(" - ") + Parsed.UserName;
    return text;
}

} // namespace

TReportFileNode StableReportFileTree(const TStable& Stable)
{
    const bool model = Stable.StableType() == stModelStable;
    TReportFileNode root{Stable.Name(), model ? 25 : 24, QString(), {}};
    const QString folder = ReportFolder(Stable);
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& f) { return !IsReportFile(f); }),
                files.end());
    // The stable's and each horse's reports, in whichever language their kind was written.
    const auto addFiles = [&folder, &files](TReportFileNode& Node, const QString& Name) {
        for (const QString& f : files)
            if (const std::optional<TReportFileNameParts> parsed = ParseReportFileName(f, Name))
                Node.Children.push_back(TReportFileNode{ReadableReportFileName(f, *parsed), 21, folder + f, {}});
    };

    TReportFileNode own{TranslateText(QStringLiteral("StableReportsTxt")), 21, QString(), {}};
    addFiles(own, Stable.StableName());
    if (!own.Children.empty())
        root.Children.push_back(std::move(own));
    for (const QString& horse : Stable.ActiveHorseList()) {
        TReportFileNode node{horse, model ? 28 : 26, QString(), {}};
        addFiles(node, horse);
        if (!node.Children.empty())
            root.Children.push_back(std::move(node));
    }
    return root;
}

QStringList ReportFilePaths(const TReportFileNode& Node)
{
    QStringList paths;
    if (!Node.FilePath.isEmpty())
        paths << Node.FilePath;
    for (const TReportFileNode& child : Node.Children)
        paths << ReportFilePaths(child);
    return paths;
}

int DeleteStableReportFiles(const TStable& Stable, const QStringList& Paths)
{
    const QString folder = QFileInfo(ReportFolder(Stable)).canonicalFilePath();
    int deleted = 0;
    for (const QString& path : Paths) {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile() || info.isSymLink() || !IsReportFile(info.fileName()) ||
            info.canonicalPath() != folder)
            continue;
        if (QFile::remove(info.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}
