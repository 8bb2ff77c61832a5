#include "uStableReportFiles.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const char* const KStableReportKinds[] = {"Info_ShortTxt", "FeedUseStableTxt", "MealChartTxt",
                                          "HorseRations_StableSummaryTxt", "TreatmentsTxt", "ParturitionDateTxt"};

bool IsReportFile(const QString& Name)
{
    return Name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
           Name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

} // namespace

bool IsStableReportFileName(const QString& FileName, const TStable& Stable)
{
    if (!FileName.endsWith(QStringLiteral(".html")))
        return false;
    const QString stablePart = u'_' + SafeFileNamePart(Stable.StableName()) + u'_';
    for (int no = 0; no < 6; ++no) {
        const QString head = QString::number(no + 30) + SafeFileNamePart(TranslateText(QString::fromLatin1(KStableReportKinds[no]))) + stablePart;
        if (!FileName.startsWith(head))
            continue;
        // What is left is the date: digits only.
        const QString date = FileName.mid(head.size(), FileName.size() - head.size() - 5);
        bool digits = !date.isEmpty();
        for (QChar c : date)
            digits = digits && c.isDigit();
        if (digits)
            return true;
    }
    return false;
}

TReportFileNode StableReportFileTree(const TStable& Stable)
{
    const bool model = Stable.StableType() == stModelStable;
    TReportFileNode root{Stable.Name(), model ? 25 : 24, QString(), {}};
    const QString folder = ReportFolder(Stable);
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& f) { return !IsReportFile(f); }),
                files.end());
    const auto fileNode = [&folder](const QString& Name) { return TReportFileNode{Name, 21, folder + Name, {}}; };

    TReportFileNode own{TranslateText(QStringLiteral("StableReportsTxt")), 21, QString(), {}};
    for (const QString& f : files)
        if (IsStableReportFileName(f, Stable))
            own.Children.push_back(fileNode(f));
    if (!own.Children.empty())
        root.Children.push_back(std::move(own));
    for (const QString& horse : Stable.ActiveHorseList()) {
        TReportFileNode node{horse, model ? 28 : 26, QString(), {}};
        for (const QString& f : files)
            if (IsHorseReportFileName(f, horse))
                node.Children.push_back(fileNode(f));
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
