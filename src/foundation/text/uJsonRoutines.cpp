#include "uJsonRoutines.h"

#include <cmath>

QString JsonQuote(const QString& text, TJsonEscaping escaping)
{
    static const char lower[] = "0123456789abcdef";
    static const char upper[] = "0123456789ABCDEF";
    const bool ascii = escaping == TJsonEscaping::Ascii;
    const char* hex = ascii ? upper : lower;
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char* shortForm = nullptr;
        switch (u) {
        case u'"': shortForm = "\\\""; break;
        case u'\\': shortForm = "\\\\"; break;
        case u'\b': shortForm = escaping == TJsonEscaping::ShortForms ? "\\b" : nullptr; break;
        case u'\f': shortForm = escaping == TJsonEscaping::ShortForms ? "\\f" : nullptr; break;
        case u'\n': shortForm = ascii ? nullptr : "\\n"; break;
        case u'\r': shortForm = ascii ? nullptr : "\\r"; break;
        case u'\t': shortForm = ascii ? nullptr : "\\t"; break;
        default: break;
        }
        if (shortForm) {
            out += QLatin1String(shortForm);
        } else if (u < 0x20 || (ascii && u > 0x7F)) {
            out += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(hex[(u >> shift) & 0xF]);
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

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
