#include "uServerFeeds.h"

#include "ComRut.h"
#include "Lynvale.Common.Classes.h"
#include "uBase64.h"
#include "uTranslationOrganizor.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

namespace {

// ---- a JSON reader that keeps document order ----

// A scalar or the members of an object, as written.
struct TOrderedJsonValue {
    enum Kind { Null, Bool, Number, String, Object, Array } kind = Null;
    QString text;  // a string decoded, a number's digits, "true"/"false"
    QList<QPair<QString, TOrderedJsonValue>> members;
};

class TOrderedJsonReader {
public:
    explicit TOrderedJsonReader(const QString& text) : s(text) {}

    // Reads one value; false on a syntax error.
    bool ReadValue(TOrderedJsonValue& v)
    {
        SkipBlanks();
        if (p >= s.size())
            return false;
        const QChar c = s[p];
        if (c == u'{')
            return ReadObject(v);
        if (c == u'[')
            return ReadArray(v);
        if (c == u'"') {
            v.kind = TOrderedJsonValue::String;
            return ReadString(v.text);
        }
        if (Match(u"true")) {
            v.kind = TOrderedJsonValue::Bool;
            v.text = QStringLiteral("true");
            return true;
        }
        if (Match(u"false")) {
            v.kind = TOrderedJsonValue::Bool;
            v.text = QStringLiteral("false");
            return true;
        }
        if (Match(u"null")) {
            v.kind = TOrderedJsonValue::Null;
            return true;
        }
        const qsizetype start = p;
        while (p < s.size() && (s[p].isDigit() || s[p] == u'-' || s[p] == u'+' || s[p] == u'.'
                                || s[p] == u'e' || s[p] == u'E'))
            ++p;
        if (p == start)
            return false;
        v.kind = TOrderedJsonValue::Number;
        v.text = s.mid(start, p - start);
        return true;
    }

    bool AtEnd()
    {
        SkipBlanks();
        return p >= s.size();
    }

private:
    void SkipBlanks()
    {
        while (p < s.size() && (s[p] == u' ' || s[p] == u'\t' || s[p] == u'\r' || s[p] == u'\n'))
            ++p;
    }

    bool Match(const char16_t* word)
    {
        const QString w = QString::fromUtf16(word);
        if (s.mid(p, w.size()) != w)
            return false;
        p += w.size();
        return true;
    }

    bool ReadObject(TOrderedJsonValue& v)
    {
        v.kind = TOrderedJsonValue::Object;
        ++p;  // {
        SkipBlanks();
        if (p < s.size() && s[p] == u'}') {
            ++p;
            return true;
        }
        for (;;) {
            SkipBlanks();
            QString name;
            if (p >= s.size() || s[p] != u'"' || !ReadString(name))
                return false;
            SkipBlanks();
            if (p >= s.size() || s[p] != u':')
                return false;
            ++p;
            TOrderedJsonValue member;
            if (!ReadValue(member))
                return false;
            v.members.append({name, member});
            SkipBlanks();
            if (p < s.size() && s[p] == u',') {
                ++p;
                continue;
            }
            if (p < s.size() && s[p] == u'}') {
                ++p;
                return true;
            }
            return false;
        }
    }

    bool ReadArray(TOrderedJsonValue& v)
    {
        v.kind = TOrderedJsonValue::Array;
        ++p;  // [
        SkipBlanks();
        if (p < s.size() && s[p] == u']') {
            ++p;
            return true;
        }
        for (;;) {
            TOrderedJsonValue item;
            if (!ReadValue(item))
                return false;
            SkipBlanks();
            if (p < s.size() && s[p] == u',') {
                ++p;
                continue;
            }
            if (p < s.size() && s[p] == u']') {
                ++p;
                return true;
            }
            return false;
        }
    }

    bool ReadString(QString& out)
    {
        ++p;  // opening quote
        out.clear();
        while (p < s.size()) {
            const QChar c = s[p++];
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (p >= s.size())
                return false;
            const QChar e = s[p++];
            switch (e.unicode()) {
            case u'"': out += u'"'; break;
            case u'\\': out += u'\\'; break;
            case u'/': out += u'/'; break;
            case u'b': out += u'\b'; break;
            case u'f': out += u'\f'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'u': {
                bool ok = false;
                const ushort code = s.mid(p, 4).toUShort(&ok, 16);
                if (!ok || p + 4 > s.size())
                    return false;
                p += 4;
                out += QChar(code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    const QString& s;
    qsizetype p = 0;
};

bool ScalarToInt(const TOrderedJsonValue& v, int& out)
{
    if (v.kind != TOrderedJsonValue::Number && v.kind != TOrderedJsonValue::String)
        return false;
    bool ok = false;
    const QString t = v.text.trimmed();
    out = t.toInt(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (ok && d == static_cast<int>(d))
            out = static_cast<int>(d);
        else
            ok = false;
    }
    return ok;
}

QString StripSurroundingQuotes(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}


} // namespace

// ---- catalogue ----

bool ReadFeedCatalogueJson(const QByteArray& body, QList<TFeedCatalogueRecord>& records)
{
    records.clear();
    if (body.trimmed().isEmpty())
        return false;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return false;

    const QString text = QString::fromUtf8(body);
    TOrderedJsonReader reader(text);
    TOrderedJsonValue root;
    if (!reader.ReadValue(root) || !reader.AtEnd() || root.kind != TOrderedJsonValue::Object)
        return false;

    std::set<int> seen;
    for (const auto& [memberName, record] : root.members) {
        if (record.kind != TOrderedJsonValue::Object)
            continue;
        bool idOk = false;
        int id = StripSurroundingQuotes(memberName).trimmed().toInt(&idOk);
        QString name;
        TFeedType feedType = hay;
        int brandID = 0;
        TFeedSource source = ownersource;
        QDate updated;
        for (const auto& [key, value] : record.members) {
            if (key == u"id") {
                int v = 0;
                if (ScalarToInt(value, v)) {
                    id = v;
                    idOk = true;
                }
            } else if (key == u"name") {
                name = StripSurroundingQuotes(value.text);
            } else if (key == u"feed_type") {
                feedType = FeedTypeFromGlobalName(value.text);
            } else if (key == u"brand_id") {
                int v = 0;
                if (ScalarToInt(value, v))
                    brandID = v;
            } else if (key == u"source") {
                source = StrToFeedSource(value.text);
            } else if (key == u"updated") {
                try {
                    updated = ParseDateByPattern(value.text, QStringLiteral("YYYY-MM-DD"));
                } catch (const ELynvaleException&) {
                    updated = QDate();
                }
            }
        }
        if (!idOk || seen.count(id))
            continue;
        seen.insert(id);
        records.append(TFeedCatalogueRecord{id, brandID, name, feedType, source, updated});
    }
    return true;
}

// ---- single feeds ----

QString FeedDownloadErrorText(int varnholdID, int userID, const THttpResult& lastResponse)
{
    QString text = TranslateText(QStringLiteral("ErrorTxt")) + u' '
                   + TranslateTextLowerFirst(QStringLiteral("DownloadTxt")) + u' '
                   + TranslateNoun(QStringLiteral("FeedTxt")) + u' ' + QString::number(varnholdID)
                   + QStringLiteral("\r\n") + TranslateText(QStringLiteral("UserTxt")) + u' '
                   + QString::number(userID) + QStringLiteral("\r\n\r\n");
    if (lastResponse.Answered())
        text += CodeText(lastResponse.Status);
    text += QStringLiteral("\r\n");
    return text;
}

// ---- feed orders ----

bool ReadFeedOrderList(const QByteArray& body, QList<TFeedOrderEntry>& entries, QString& error)
{
    entries.clear();
    QDomDocument doc;
    QString parseError;
    int line = 0;
    if (!doc.setContent(body, &parseError, &line)) {
        error = parseError + QStringLiteral(" (line %1)").arg(line);
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.isNull()) {
        error = QStringLiteral("No feed document received");
        return false;
    }
    for (QDomElement e = root.firstChildElement(QStringLiteral("feed")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("feed"))) {
        TFeedOrderEntry entry;
        entry.Name = e.firstChildElement(QStringLiteral("name")).text();
        bool ok = false;
        entry.ID = e.firstChildElement(QStringLiteral("varnhold_id")).text().trimmed().toInt(&ok);
        if (!ok)
            continue;
        entry.TimeText = e.firstChildElement(QStringLiteral("time")).text();
        try {
            entry.Time = DecodeDateTimeText(entry.TimeText.trimmed());
        } catch (const ELynvaleException&) {
            entry.Time = QDateTime();
        }
        entry.Code = e.firstChildElement(QStringLiteral("status")).attribute(QStringLiteral("code")).toInt();
        entries.append(entry);
    }
    return true;
}
