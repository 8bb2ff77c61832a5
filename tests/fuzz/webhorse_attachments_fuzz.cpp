// Diary lines of a web horse read as attachment names, and report file names read for the
// report tree: any text finds only files inside the two folders, never a crash.

#include "FuzzSupport.h"
#include "register/horsepages/uWebHorseAttachments.h"
#include "register/stable/uReportFileNames.h"

#include <QDir>
#include <QFileInfo>

LYNVALE_FUZZ_TARGET(webhorse_attachments)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QString text = QString::fromUtf8(FuzzBytes(Data, Size));
    const QString images = QFileInfo(FuzzScratchFile(QStringLiteral("images"))).absoluteFilePath();
    const QString analyses = QFileInfo(FuzzScratchFile(QStringLiteral("analyses"))).absoluteFilePath();
    QDir().mkpath(images);
    QDir().mkpath(analyses);
    const QStringList lines = text.split(QStringLiteral("\n"));
    for (const QString& found : FindWebHorseFiles(lines, images, analyses))
        FUZZ_CHECK(IsFileInsideFolders(found, {images, analyses}), found);
    WebHorsePickerLines(lines, images);
    for (const QString& line : lines) {
        // A name read as a report of Star carries Star's mark and its two-digit kind.
        if (const std::optional<TReportFileNameParts> parts = ParseReportFileName(line, QStringLiteral("Star"))) {
            FUZZ_CHECK(line.contains(QStringLiteral("_Star_")) && parts->Number >= 0 && parts->Number < 100, line);
            ReportFileShownText(*parts);
        }
    }
    return 0;
}
