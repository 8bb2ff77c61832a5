#include "uJsonRoutines.h"

#include <cmath>

QString JsonQuote(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (u < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return out;
}

QString JsonQuote2(const QString& text) { return JsonQuote(text); }

QString JsonNameValue(const QString& name, const QString& value)
{
    return JsonQuote(name) + QLatin1String(": ") + value;
}

bool JsonValueToInt(const QJsonValue& Value, int& Result)
{
    if (!Value.isDouble())
        return false;
    const double d = Value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return false;
    Result = static_cast<int>(d);
    return true;
}

bool JsonValueToNumber(const QJsonValue& Value, double& Result)
{
    double d = 0;
    if (Value.isDouble()) {
        d = Value.toDouble();
    } else if (Value.isString()) {
        bool ok = false;
        d = Value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return false;
    } else {
        return false;
    }
    if (!std::isfinite(d))
        return false;
    Result = d;
    return true;
}
