#include "uTranslationOrganizor.h"
#include "foundation/core/LowerTexts.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uBase64.h"
#include "foundation/text/uJsonRoutines.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include "foundation/core/SafeFiles.h"

#include <algorithm>

namespace {

// The stored form of a key.
QString StoredKey(const QString& key) { return key.toUpper(); }

// The upper-cased key for a lookup, in a reused buffer: plain ASCII keys (all of the
// system's) cost no allocation once the buffer has grown.
const QString& LookupKey(const QString& key)
{
    thread_local QString buffer;
    const qsizetype n = key.size();
    const QChar* src = key.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (src[i].unicode() >= 0x80) {
            buffer = key.toUpper();
            return buffer;
        }
    }
    buffer.resize(n);
    QChar* dst = buffer.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i].unicode();
        dst[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    return buffer;
}

// Writes Lines as UTF-8 without byte-order mark, each ended by CR LF.
void SaveLinesUtf8(const QString& fileName, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += (line + KCRLF).toUtf8();
    QString error;
    if (!SaveFileAtomically(fileName, bytes, &error))
        throw ELynvaleException(fileName + QStringLiteral(": ") + error);
}

void ParseXmlFile(const QString& fileName, QDomDocument& doc)
{
    QString error;
    if (!LoadXmlDocumentFromFile(fileName, doc, &error))
        throw ELynvaleException(fileName + QStringLiteral(": ") + error);
}

// A text as a quoted string of the resource-string form: 'It''s', control
// characters as #13 outside the quotes; the empty text as ''.
QString ResourceLiteral(const QString& text)
{
    QString out;
    bool open = false;
    for (QChar c : text) {
        if (c.unicode() < 32) {
            if (open)
                out += QLatin1Char('\'');
            open = false;
            out += QLatin1Char('#') + QString::number(c.unicode());
            continue;
        }
        if (!open)
            out += QLatin1Char('\'');
        open = true;
        out += c == u'\'' ? QStringLiteral("''") : QString(c);
    }
    if (open)
        out += QLatin1Char('\'');
    return out.isEmpty() ? QStringLiteral("''") : out;
}

// Reads a quoted string as ResourceLiteral writes it, followed by an optional ";" and
// an optional "//" comment. False when Value is not of that form.
bool ParseResourceLiteral(const QString& value, QString& text)
{
    text.clear();
    const qsizetype n = value.size();
    qsizetype i = 0;
    bool any = false;
    while (i < n) {
        const QChar c = value[i];
        if (c == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (value[i] == u'\'') {
                    if (i + 1 < n && value[i + 1] == u'\'') {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += value[i++];
            }
            if (!closed)
                return false;
            any = true;
        } else if (c == u'#') {
            ++i;
            const qsizetype start = i;
            while (i < n && value[i].isDigit() && value[i].unicode() < 128)
                ++i;
            bool ok = false;
            const int code = value.mid(start, i - start).toInt(&ok);
            if (!ok || code < 0 || code > 0xFFFF)
                return false;
            text += QChar(char16_t(code));
            any = true;
        } else {
            break;
        }
    }
    QString rest = value.mid(i).trimmed();
    if (rest.startsWith(QLatin1Char(';')))
        rest = rest.mid(1).trimmed();
    return any && (rest.isEmpty() || rest.startsWith(QStringLiteral("//")));
}

}

// ---------------------------------------------------------------- TLanguageTranslation

void TLanguageTranslation::Add(const QString& key, const QString& translated)
{
    FLangDict.insert_or_assign(StoredKey(key), translated);
}

QString TLanguageTranslation::GetTranslation(const QString& key) const
{
    const QString* text = FindUpper(LookupKey(key));
    return text ? *text : QString();
}

bool TLanguageTranslation::HasKey(const QString& key) const { return FindUpper(LookupKey(key)) != nullptr; }

int TLanguageTranslation::Count() const { return static_cast<int>(FLangDict.size()); }

void TLanguageTranslation::Clear()
{
    FLangDict.clear();
    FKeyValues.clear();
}

QString TLanguageTranslation::TextOf(const QString& storedKey) const
{
    const QString* text = FindUpper(storedKey);
    return text ? *text : QString();
}

const QString* TLanguageTranslation::FindUpper(const QString& upperKey) const
{
    auto it = FLangDict.find(upperKey);
    return it == FLangDict.end() ? nullptr : &it->second;
}

QStringList TLanguageTranslation::SortedKeys() const
{
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(FLangDict.size()));
    for (const auto& entry : FLangDict)
        keys << entry.first;
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString TLanguageTranslation::FindKey(const QString& value) const
{
    for (const QString& key : SortedKeys())
        if (TextOf(key) == value)
            return key;
    return QString();
}

const QStringList& TLanguageTranslation::KeyValueStrings()
{
    FKeyValues.clear();
    for (const auto& [key, text] : FLangDict)
        FKeyValues << key + QLatin1Char('=') + text;
    FKeyValues.sort(Qt::CaseInsensitive);
    FKeyValues.removeDuplicates();
    return FKeyValues;
}

QString TLanguageTranslation::LanguageTranslationAsJson() const
{
    QString json;
    for (const QString& key : SortedKeys())
        json += JsonQuote(key) + QStringLiteral(": ") + JsonQuote(TextOf(key)) + QLatin1Char(',');
    if (!json.isEmpty())
        json.back() = QLatin1Char(' ');
    return json;
}

void TLanguageTranslation::LanguageTranslationAsXML(QStringList& sl, int indent) const
{
    const QString blanks = XmlIndent(indent);
    sl << blanks + QStringLiteral("<LanguageTranslation>");
    for (const QString& key : SortedKeys())
        sl << blanks + QStringLiteral("<Name Key=\"") + XmlEscapeAmpersand(key) + QStringLiteral("\" Value=\"")
                  + EncodeBase64Text(TextOf(key)) + QStringLiteral("\"/>");
    sl << blanks + QStringLiteral("</LanguageTranslation>");
}

void TLanguageTranslation::LoadNames(const QDomElement& first, const QString& source)
{
    for (QDomElement name = first; !name.isNull(); name = name.nextSiblingElement()) {
        if (!name.hasAttribute(QStringLiteral("Value")) || !name.hasAttribute(QStringLiteral("Key")))
            throw ELynvaleException(source + QStringLiteral(": the translation on line ")
                                    + QString::number(name.lineNumber()) + QStringLiteral(" has no Key or no Value"));
        Add(name.attribute(QStringLiteral("Key")), DecodeBase64Text(name.attribute(QStringLiteral("Value"))));
    }
}

void TLanguageTranslation::LoadfromXMLNode(const QDomElement& countryLanguageNode)
{
    LoadNames(countryLanguageNode.firstChildElement(QStringLiteral("Name")), QStringLiteral("The translation table"));
}

void TLanguageTranslation::LoadfromXMLFile(const QString& fileName)
{
    QDomDocument doc;
    ParseXmlFile(fileName, doc);
    const QDomElement root = doc.documentElement();
    // Every child counts here, whatever its name.
    if (root.tagName() == QLatin1String("LanguageTranslation"))
        LoadNames(root.firstChildElement(), fileName);
}

void TLanguageTranslation::SaveToXMLFile(const QString& fileName) const
{
    QStringList sl;
    LanguageTranslationAsXML(sl, 2);
    SaveLinesUtf8(fileName, sl);
}

void TLanguageTranslation::SaveToJsonFile(const QString& fileName) const
{
    WriteUtf8TextFile(fileName, LanguageTranslationAsJson());
}

void TLanguageTranslation::SaveToResourceFile(const QString& fileName, int /*countryCode*/) const
{
    QString text = QStringLiteral("Unit Langstrings;\r\ninterface\r\nresourcestring\r\n");
    for (const QString& key : SortedKeys())
        text += QStringLiteral("  ") + key + QStringLiteral(" = ") + ResourceLiteral(TextOf(key))
                + QLatin1Char(';') + KCRLF;
    text += QStringLiteral("implementation\r\nend.\r\n");
    WriteUtf8TextFile(fileName, text);
}

void TLanguageTranslation::SaveToKeyValueTextFile(const QString& fileName, int /*countryCode*/) const
{
    QString text;
    for (const QString& key : SortedKeys())
        text += QStringLiteral("  ") + key + QStringLiteral(" = ") + ResourceLiteral(TextOf(key))
                + QLatin1Char(';') + KCRLF;
    WriteUtf8TextFile(fileName, text);
}

void TLanguageTranslation::LoadFromResourceFile(const QString& fileName)
{
    const QStringList lines = ReadTextFileAutoDetect(fileName).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Comment lines and the unit's frame ("Unit ...;", "interface", "end.") hold
        // no "=" or start with "//".
        if (line.isEmpty() || line.startsWith(QStringLiteral("//")))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        QString text;
        if (!ParseResourceLiteral(value, text))
            text = value.size() >= 3 ? value.mid(1, value.size() - 3) : QString();
        Add(key, text);
    }
}

// ----------------------------------------------------------------- TLanguageOrganizer

std::unique_ptr<TLanguageOrganizer> TLanguageOrganizer::CreateFromJson(const QString& jsonS)
{
    auto organizer = std::make_unique<TLanguageOrganizer>();
    organizer->LoadFromJson(jsonS);
    return organizer;
}

std::unique_ptr<TLanguageOrganizer> TLanguageOrganizer::CreateFromStream(QIODevice& stream)
{
    auto organizer = std::make_unique<TLanguageOrganizer>();
    organizer->LoadFromStream(stream);
    return organizer;
}

void TLanguageOrganizer::RefreshCache()
{
    FActiveLanguage = GetCountryTranslation(FActiveCountry);
    FEnglish = GetCountryTranslation(44);
}

void TLanguageOrganizer::Clear()
{
    FCountryLangDict.clear();
    RefreshCache();
}

int TLanguageOrganizer::Count() const { return static_cast<int>(FCountryLangDict.size()); }

bool TLanguageOrganizer::HasCountry(int country) const { return FCountryLangDict.count(country) > 0; }

TLanguageTranslation& TLanguageOrganizer::AddCountry(int country)
{
    if (HasCountry(country))
        throw ELynvaleException(QStringLiteral("The translations hold country ") + QString::number(country)
                                + QStringLiteral(" twice"));
    auto& language = FCountryLangDict[country];
    language = std::make_unique<TLanguageTranslation>();
    RefreshCache();
    return *language;
}

void TLanguageOrganizer::AddCountryTranslation(int country, const TLanguageTranslation& languageTranslation)
{
    TLanguageTranslation* language = GetCountryTranslation(country);
    if (!language)
        language = &AddCountry(country);
    if (language != &languageTranslation)
        *language = languageTranslation;
}

TLanguageTranslation* TLanguageOrganizer::GetCountryTranslation(int country) const
{
    auto it = FCountryLangDict.find(country);
    return it == FCountryLangDict.end() ? nullptr : it->second.get();
}

void TLanguageOrganizer::SetActiveCountry(int country)
{
    if (HasCountry(country))
        FActiveCountry = country;
    else if (HasCountry(44))
        FActiveCountry = 44;
    else
        FActiveCountry = 0;
    RefreshCache();
}

QString TLanguageOrganizer::GT(const QString& key) const
{
    const QString* text = FActiveLanguage ? FActiveLanguage->FindUpper(LookupKey(key)) : nullptr;
    return text ? *text : QString();
}

QString TLanguageOrganizer::GTCountry(const QString& key, int country) const
{
    const TLanguageTranslation* language = GetCountryTranslation(country);
    return language ? language->GetTranslation(key) : QString();
}

QString TLanguageOrganizer::Translate(const QString& key) const
{
    const QString& upper = LookupKey(key);
    if (FActiveLanguage) {
        const QString* text = FActiveLanguage->FindUpper(upper);
        if (text && !text->isEmpty())
            return *text;
    }
    if (FEnglish && FEnglish != FActiveLanguage) {
        const QString* text = FEnglish->FindUpper(upper);
        if (text && !text->isEmpty())
            return *text;
    }
    return key;
}

void TLanguageOrganizer::SetTranslation(const QString& key, const QString& value)
{
    if (TLanguageTranslation* language = GetCountryTranslation(FActiveCountry))
        language->Add(key, value);
}

void TLanguageOrganizer::SetTranslationForCountry(const QString& key, const QString& value, int country)
{
    if (TLanguageTranslation* language = GetCountryTranslation(country))
        language->Add(key, value);
}

const QStringList& TLanguageOrganizer::TranslationCountryList()
{
    FCountryList.clear();
    for (const auto& entry : FCountryLangDict)
        FCountryList << QString::number(entry.first);
    FCountryList.sort();
    return FCountryList;
}

void TLanguageOrganizer::LoadFromStream(QIODevice& stream) { LoadFromBytes(stream.readAll()); }

void TLanguageOrganizer::LoadFromBytes(const QByteArray& data)
{
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocumentFromText(StreamToUtf8String(data), doc, &error))
        throw ELynvaleException(QStringLiteral("The translation table is not valid XML: ") + error);
    const QDomElement root = doc.documentElement();
    if (root.tagName() == QLatin1String("LanguageOrganizer"))
        LoadfromXMLNode(root);
}

void TLanguageOrganizer::LoadfromXMLFile(const QString& fileName)
{
    QDomDocument doc;
    ParseXmlFile(fileName, doc);
    const QDomElement root = doc.documentElement();
    if (root.tagName() == QLatin1String("LanguageOrganizer"))
        LoadfromXMLNode(root);
}

void TLanguageOrganizer::LoadfromXMLNode(const QDomElement& languageOrganizerNode)
{
    for (QDomElement language = languageOrganizerNode.firstChildElement(QStringLiteral("Language"));
         !language.isNull(); language = language.nextSiblingElement()) {
        const QDomElement countryNode = language.firstChildElement(QStringLiteral("Country"));
        if (countryNode.isNull())
            continue;
        bool ok = false;
        const int country = countryNode.text().trimmed().toInt(&ok);
        if (!ok)
            throw ELynvaleException(QStringLiteral("The translation table has a country that is not a number: \"")
                                    + countryNode.text() + QLatin1Char('"'));
        const QDomElement translation = language.firstChildElement(QStringLiteral("LanguageTranslation"));
        if (translation.isNull())
            continue;
        AddCountry(country).LoadfromXMLNode(translation);
    }
}

void TLanguageOrganizer::GetLanguageOrganizerAsXML(QStringList& sl, int indent) const
{
    sl << XmlIndent(indent) + QStringLiteral("<LanguageOrganizer>");
    for (const auto& [country, language] : FCountryLangDict) {
        sl << XmlIndent(indent + 2) + QStringLiteral("<Language>");
        sl << XmlIndent(indent + 4) + QStringLiteral("<Country>") + QString::number(country)
                  + QStringLiteral("</Country>");
        language->LanguageTranslationAsXML(sl, indent + 4);
        sl << XmlIndent(indent + 2) + QStringLiteral("</Language>");
        sl << QString();
    }
    sl << XmlIndent(indent) + QStringLiteral("</LanguageOrganizer>");
}

QByteArray TLanguageOrganizer::GetLanguageOrganizerAsXMLBytes() const
{
    QStringList sl;
    GetLanguageOrganizerAsXML(sl, 0);
    return (JoinCrLfTerminated(sl)).toUtf8();
}

void TLanguageOrganizer::SaveToXMLFile(const QString& fileName) const
{
    QStringList sl;
    GetLanguageOrganizerAsXML(sl, 0);
    WriteUtf8TextFile(fileName, JoinCrLfTerminated(sl));
}

void TLanguageOrganizer::GetLangaugeTranslationForActiveCountry(QStringList& sl) const
{
    const TLanguageTranslation* language = GetCountryTranslation(FActiveCountry);
    if (!language)
        return;
    sl << QStringLiteral("<Language>");
    sl << QStringLiteral("  <Country CountryCode=\"") + QString::number(FActiveCountry) + QStringLiteral("\">");
    language->LanguageTranslationAsXML(sl, 4);
    sl << QStringLiteral("  </Country>");
    sl << QStringLiteral("</Language>");
    sl << QString();
}

void TLanguageOrganizer::LoadFromJson(const QString& jsonS)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(jsonS.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw ELynvaleException(QStringLiteral("The translation table is not valid JSON: ") + error.errorString());
    if (!doc.isObject())
        throw ELynvaleException(QStringLiteral("The translation table (JSON) is not an object"));
    const QJsonObject countries = doc.object();
    for (auto it = countries.begin(); it != countries.end(); ++it) {
        bool ok = false;
        const int country = it.key().trimmed().toInt(&ok);
        if (!ok)
            throw ELynvaleException(QStringLiteral("The translation table (JSON) has a country that is not a number: \"")
                                    + it.key() + QLatin1Char('"'));
        if (!it.value().isObject())
            throw ELynvaleException(QStringLiteral("The translations of country ") + it.key()
                                    + QStringLiteral(" (JSON) are not an object"));
        TLanguageTranslation& language = AddCountry(country);
        const QJsonObject texts = it.value().toObject();
        for (auto t = texts.begin(); t != texts.end(); ++t)
            language.Add(t.key(), t.value().isString() ? t.value().toString() : t.value().toVariant().toString());
    }
}

QString TLanguageOrganizer::GetLanguageOrganizerAsJson() const
{
    QStringList countries;
    for (const auto& [country, language] : FCountryLangDict)
        countries << QLatin1Char('"') + QString::number(country) + QStringLiteral("\" : {")
                         + language->LanguageTranslationAsJson() + QLatin1Char('}');
    return QLatin1Char('{') + countries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void TLanguageOrganizer::SaveToJsonFile(const QString& fileName) const
{
    WriteUtf8TextFile(fileName, GetLanguageOrganizerAsJson());
}

void TLanguageOrganizer::LoadFromJSonFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    LoadFromJson(ReadTextFileAutoDetect(fileName));
}

void TLanguageOrganizer::LoadALanguageFromXML(int country, const QString& fileName)
{
    TLanguageTranslation* language = GetCountryTranslation(country);
    if (language)
        language->Clear();
    else
        language = &AddCountry(country);
    language->LoadfromXMLFile(fileName);
}

void TLanguageOrganizer::LoadFromResourceFolder(const QString& folder)
{
    const QDir root(folder);
    if (!root.exists())
        throw ELynvaleException(QStringLiteral("The translation folder does not exist: ") + folder);
    const QStringList countries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : countries) {
        bool ok = false;
        const int country = name.toInt(&ok);
        if (!ok)
            continue;
        TLanguageTranslation* language = GetCountryTranslation(country);
        if (!language)
            language = &AddCountry(country);
        const QDir countryDir(root.filePath(name));
        for (const QString& file : countryDir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            language->LoadFromResourceFile(countryDir.filePath(file));
    }
}

// -------------------------------------------------------------------- globals, lookups

std::unique_ptr<TLanguageOrganizer>& GLanguageOrganizer()
{
    static std::unique_ptr<TLanguageOrganizer> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    // The folders below speak through this organizer too.
    static const bool lowerTexts = [] {
        SetLowerTextLookup([](const QString& Key) {
            const TLanguageOrganizer* held = GLanguageOrganizer().get();
            const QString text = held ? held->Translate(Key) : QString();
            return text == Key ? QString() : text;
        });
        return true;
    }();
    (void)lowerTexts;
    return organizer;
}

std::unique_ptr<TLanguageOrganizer> LanguageOrganizerFromResourceFolder(const QString& folder)
{
    auto organizer = std::make_unique<TLanguageOrganizer>();
    organizer->LoadFromResourceFolder(folder);
    return organizer;
}

QString TranslateText(const QString& key)
{
    const TLanguageOrganizer* organizer = GLanguageOrganizer().get();
    return organizer ? organizer->Translate(key) : key;
}

QString TranslateTextLowerFirst(const QString& key)
{
    return key.isEmpty() ? QString() : LowerFirst(TranslateText(key));
}

QString TranslateTextUpperFirst(const QString& key)
{
    return key.isEmpty() ? QString() : UpperFirst(TranslateText(key));
}

QString TranslateNoun(const QString& key)
{
    const QString text = TranslateTextLowerFirst(key);
    const TLanguageOrganizer* organizer = GLanguageOrganizer().get();
    return organizer && organizer->ActiveCountry() == 49 ? UpperFirst(text) : text;
}

QString TranslateNounAlias(const QString& key) { return TranslateNoun(key); }
