#include "uHorseReportTree.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uReportFileNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int KFeedingPlanKind = 1;
constexpr int KSimpleSheetKind = 8;
constexpr int KExtendedSheetKind = 9;
constexpr int KDailyRationKind = 14;

} // namespace

std::vector<TRationHistoryEntry> RationHistoryEntries(const THorse& Horse)
{
    std::vector<TRationHistoryEntry> entries;
    for (const auto& [id, info] : Horse.RationDictionary()) {
        if (!info)
            continue;
        TRationHistoryEntry entry;
        entry.RationID = id;
        entry.Info = info.get();
        entry.Text = TranslateText(QStringLiteral("NameTxt")) + QStringLiteral(" \"") + info->FName +
                     QStringLiteral("\", ") + ShownDateText(info->FDate) +
                     QStringLiteral(" id=") + QString::number(id);
        entries.push_back(std::move(entry));
    }
    return entries; // the dictionary is ordered by ID
}

QString HistoryRationFileName(const THorse& Horse, const QDate& RationDate)
{
    QString name = QFileInfo(HorseInfoFileName(Horse, KDailyRationKind)).completeBaseName();
    const QString today = u'_' + ReportFileDate(ClockToday()) + u'_';
    const qsizetype at = name.lastIndexOf(today);
    if (at >= 0)
        name.replace(at, today.size(), u'_' + ReportFileDate(RationDate) + u'_');
    return name;
}

QStringList GetFilesForPatterns(const QString& Folder, const QStringList& Patterns)
{
    QStringList paths;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return paths;
    const QDir dir(Folder);
    for (const QString& name : dir.entryList(Patterns, QDir::Files, QDir::Name | QDir::IgnoreCase))
        paths << dir.filePath(name);
    paths.removeDuplicates();
    paths.sort();
    return paths;
}

QString ReportFileDisplayName(const QString& Name)
{
    if (Name.size() >= 3 && Name.at(Name.size() - 3) == u'_') {
        const QString suffix = Name.right(3);
        const qsizetype start = std::max<qsizetype>(0, Name.size() - 11);
        const QString date = Name.mid(start, Name.size() - 3 - start);
        return suffix == QStringLiteral("_00") ? date : date + suffix;
    }
    const qsizetype last = Name.lastIndexOf(u'_');
    if (last < 0)
        return Name;
    const qsizetype before = last > 0 ? Name.lastIndexOf(u'_', last - 1) : -1;
    return Name.mid(before + 1, last - before - 1) + Name.mid(last);
}

std::vector<THorseReportGroup> HorseReportGroups(const THorse& Horse, bool RationSheetsOnly)
{
    std::vector<THorseReportGroup> groups;
    const QString folder = HorseReportsFolder(Horse);
    const QStringList paths =
        GetFilesForPatterns(folder, {QStringLiteral("*.htm*"), QStringLiteral("*.png")});
    // Each group's files with what their names tell, newest first.
    std::vector<std::vector<std::pair<TReportFileNameParts, QString>>> read;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString fileName = info.fileName();
        // Only the horse's own reports: Bo's tree never shows Bo_2's files.
        if (!IsHorseReportFileName(fileName, Horse.GetName()))
            continue;
        const std::optional<TReportFileNameParts> parts = ParseReportFileName(fileName, Horse.GetName());
        if (!parts || parts->Number == KFeedingPlanKind)
            continue;
        if (RationSheetsOnly && parts->Number != KSimpleSheetKind && parts->Number != KExtendedSheetKind)
            continue;
        const QString groupName = HorseReportTypeName(parts->Number);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const THorseReportGroup& g) { return g.Name == groupName; });
        if (group == groups.end()) {
            groups.push_back(THorseReportGroup{parts->Number, groupName, {}});
            read.emplace_back();
            group = std::prev(groups.end());
        }
        read[group - groups.begin()].emplace_back(*parts, path);
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto& files = read[g];
        std::stable_sort(files.begin(), files.end(), [](const auto& A, const auto& B) {
            return ReportFileNewerFirst(A.first, A.second, B.first, B.second);
        });
        for (const auto& [parts, path] : files)
            groups[g].Files.push_back(THorseReportFile{
                ReportFileShownText(parts), path,
                parts.Extension.compare(QStringLiteral(".png"), Qt::CaseInsensitive) == 0});
    }
    return groups;
}
