// Fuzz target of the mail window's report reader: any bytes as an HTML report whose
// local pictures are made attachable. Only existing pictures in the user-reports folder
// may come back, and the rewritten report reads as text again.
#include "FuzzSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/TextFileCodec.h"
#include "output/horsemail/uMailComposer.h"

#include <QFile>
#include <QFileInfo>

LYNVALE_FUZZ_TARGET(mailpictures)(const uint8_t* data, size_t size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(data, size);
    (void)DecodeHtmlEntities(DecodeTextAutoDetect(bytes));
    const QString report = FuzzInputFile(bytes, QStringLiteral(".html"));
    const QString reports = QFileInfo(TPreferences::UserReportsFolder()).canonicalFilePath() + u'/';
    for (const QString& picture : MakeLocalPicturesAttachable(report))
        FUZZ_CHECK(QFileInfo(picture).isFile() && picture.startsWith(reports), picture);
    QFile file(report);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), report);
    (void)DecodeTextAutoDetect(file.readAll());
    return 0;
}
