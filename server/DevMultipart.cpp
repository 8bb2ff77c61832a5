#include "DevMultipart.h"

#include "DevServer.h"

namespace {

// The value of Attribute (name="...") in a Content-Disposition line; Found tells whether it is there.
QByteArray DispositionValue(const QByteArray& line, const QByteArray& attribute, bool& found)
{
    found = false;
    qsizetype at = 0;
    while ((at = line.indexOf(attribute + "=", at)) >= 0) {
        const bool wordStart = at == 0 || line[at - 1] == ' ' || line[at - 1] == ';';
        at += attribute.size() + 1;
        if (!wordStart)
            continue;
        found = true;
        if (at < line.size() && line[at] == '"') {
            const qsizetype end = line.indexOf('"', at + 1);
            return end < 0 ? QByteArray() : line.mid(at + 1, end - at - 1);
        }
        const qsizetype end = line.indexOf(';', at);
        return line.mid(at, end < 0 ? -1 : end - at).trimmed();
    }
    return QByteArray();
}

bool ReadParts(const TDevRequest& request, QMap<QString, TDevFormPart>& parts, QString& why);

} // namespace

bool ReadMultipartForm(const TDevRequest& request, QMap<QString, TDevFormPart>& parts, QString& why)
{
    parts.clear();
    const bool ok = ReadParts(request, parts, why);
    if (!ok)
        parts.clear();
    return ok;
}

namespace {

bool ReadParts(const TDevRequest& request, QMap<QString, TDevFormPart>& parts, QString& why)
{
    const QByteArray type = request.ContentType;
    if (!type.trimmed().toLower().startsWith("multipart/form-data")) {
        why = QStringLiteral("The body is not multipart/form-data");
        return false;
    }
    bool found = false;
    QByteArray boundary = DispositionValue(type, "boundary", found);
    if (!found || boundary.isEmpty() || boundary.size() > 200) {
        why = QStringLiteral("The form has no boundary");
        return false;
    }
    const QByteArray& body = request.Body;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.startsWith(delimiter) ? 0 : body.indexOf("\r\n" + delimiter);
    if (pos < 0) {
        why = QStringLiteral("The form has no parts");
        return false;
    }
    if (pos > 0)
        pos += 2;
    for (;;) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return true;
        if (body.mid(pos, 2) != "\r\n") {
            why = QStringLiteral("A delimiter line is malformed");
            return false;
        }
        pos += 2;
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0) {
            why = QStringLiteral("The form has no closing delimiter");
            return false;
        }
        const QByteArray part = body.mid(pos, next - pos);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const QByteArray head = headEnd < 0 ? QByteArray() : part.left(headEnd);
        QByteArray name;
        TDevFormPart field;
        bool named = false;
        for (const QByteArray& line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                name = DispositionValue(l, "name", named);
                bool hasFile = false;
                field.FileName = QString::fromUtf8(DispositionValue(l, "filename", hasFile));
            } else if (l.toLower().startsWith("content-type:")) {
                field.ContentType = l.mid(13).trimmed();
            }
        }
        if (headEnd < 0 || !named || name.isEmpty()) {
            why = QStringLiteral("A part has no head or no field name");
            return false;
        }
        field.Data = part.mid(headEnd + 4);
        const QString key = QString::fromUtf8(name);
        if (!parts.contains(key))
            parts.insert(key, field);
        pos = next + 2;
    }
}

} // namespace
