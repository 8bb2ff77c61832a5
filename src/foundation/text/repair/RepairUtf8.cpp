#include "RepairUtf8.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"

#include <QFile>
#include <QStringDecoder>

QString RepairDoubleUtf8Line(const QString& Line)
{
    QByteArray bytes;
    bytes.reserve(Line.size());
    for (const QChar c : Line) {
        if (c.unicode() > 0xFF)
            return Line;
        bytes.append(char(c.unicode()));
    }
    // A byte-order mark at the start of a line is a character of the text, not a header:
    // the decoder keeps it as U+FEFF.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString repaired = decoder.decode(bytes);
    return decoder.hasError() ? Line : repaired;
}

bool RepairDoubleUtf8File(const QString& FileName)
{
    QFile file(FileName);
    if (!file.exists()) {
        UserNotifier().ShowMessage(LowerText("FileNotFoundTxt", "File not found") + QStringLiteral(": ") + FileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom)
        bytes.remove(0, 3);
    // Split on LF only, so CR LF line ends stay with their lines. A second mark right after
    // the first is text and stays.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QStringList lines = QString(decoder.decode(bytes)).split(u'\n');
    for (QString& line : lines) {
        const bool cr = line.endsWith(u'\r');
        if (cr)
            line.chop(1);
        line = RepairDoubleUtf8Line(line);
        if (cr)
            line += u'\r';
    }
    QByteArray out = lines.join(u'\n').toUtf8();
    if (bom)
        out.prepend("\xEF\xBB\xBF");
    SaveFileAtomicallyOrRaise(FileName, out);
    return true;
}
