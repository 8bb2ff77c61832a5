#pragma once
// The one reader of multipart/form-data request bodies of the stand-in server.

#include <QByteArray>
#include <QMap>
#include <QString>

struct TDevRequest;

struct TDevFormPart {
    QByteArray Data;
    QString FileName;       // the part's filename, empty for a plain field
    QByteArray ContentType; // the part's Content-Type, empty when it has none
};

// The parts of Request's multipart/form-data body by field name (a repeated name: the
// first part). False with Why when the body is not such a form: no boundary in the
// content type, no closing delimiter, a part without head or field name.
bool ReadMultipartForm(const TDevRequest& request, QMap<QString, TDevFormPart>& parts, QString& why);
