// The laboratory import: the detectors, the converters and the reader of the
// lab-analysis file. A file one converter took is read by the importer without harm.

#include "FuzzSupport.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/lab/uLabAnalysis.h"
#include "nutrition/lab/uLabConverters.h"

#include <QFile>

LYNVALE_FUZZ_TARGET(labimport)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));

    const bool fkra = IsFkraLabFile(file);
    const bool blgg = IsBlggLabFile(file);
    const bool danish = IsDanishLabFile(file);
    IsDumeaAnalysisFile(file);
    IsVidilabAnalysisFile(file);
    const TLabFileKind kind = DetectLabFileKind(file);
    FUZZ_CHECK(kind != lfkFkra || fkra, QString());
    FUZZ_CHECK(kind != lfkBlgg || blgg, QString());
    FUZZ_CHECK(kind != lfkDanish || danish, QString());
    FUZZ_CHECK(kind != lfkLabAnalysisXml || (!fkra && !blgg && !danish), QString());

    QString converted;
    try {
        converted = ConvertLabFileForImport(file);
    } catch (const ELynvaleException&) {
    }
    for (const QString& source : {file, converted}) {
        if (source.isEmpty())
            continue;
        try {
            TFeed feed;
            LoadFeedAnalysisFromXML(feed, source);
        } catch (const ELynvaleException&) {
        }
    }
    if (!converted.isEmpty() && converted != file)
        QFile::remove(converted);
    return 0;
}
