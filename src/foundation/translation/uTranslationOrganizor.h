#pragma once
// Translation of user-visible texts by key ("ErrorTxt") and active country (telephone
// code; 44 English is the fallback language). Keys match without regard to case.
//
// The LanguageOrganizer document (server reply to "api/translation/global/", kept as
// TranslationOrganizer.xml):
//   <LanguageOrganizer>
//     <Language>
//       <Country>44</Country>
//       <LanguageTranslation>
//       <Name Key="ERRORTXT" Value="RXJyb3I="/>      Value: Base64 of the UTF-8 text
//       </LanguageTranslation>
//     </Language>
//   </LanguageOrganizer>

#include <QByteArray>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <unordered_map>

class QIODevice;

// The texts of one language, keyed by upper-cased key.
class TLanguageTranslation {
public:
    // Stores Translated under Key, replacing an existing entry.
    void Add(const QString& key, const QString& translated);
    // The text of Key, or the empty text.
    QString GetTranslation(const QString& key) const;
    bool HasKey(const QString& key) const;
    int Count() const;
    void Clear();
    // The first key (upper-cased, in key order) whose text equals Value exactly.
    QString FindKey(const QString& value) const;
    // One line Key=Text per entry, sorted without regard to case; owned by the language.
    const QStringList& KeyValueStrings();
    // The keys (upper-cased), sorted.
    QStringList SortedKeys() const;

    // "KEY": "text", ... (no braces; the final comma replaced by a blank).
    QString LanguageTranslationAsJson() const;
    // Appends the "LanguageTranslation" element, Name lines at the same indentation.
    void LanguageTranslationAsXML(QStringList& sl, int indent) const;
    // Adds the texts of a "LanguageTranslation" element; a "Name" without "Key" or
    // "Value" throws ELynvaleException (what was read before stays).
    void LoadfromXMLNode(const QDomElement& countryLanguageNode);
    // Adds the texts of a single-language document (root "LanguageTranslation");
    // another root adds nothing; unreadable or malformed XML throws.
    void LoadfromXMLFile(const QString& fileName);
    void SaveToXMLFile(const QString& fileName) const;
    void SaveToJsonFile(const QString& fileName) const;
    // The resource-string form for translators: "Unit Langstrings;" ... lines
    // "  KEY = 'Text';" sorted by key ... "end.", UTF-8 with byte-order mark, CR LF.
    // Quotes are doubled and control characters written as #nn. CountryCode is unused.
    void SaveToResourceFile(const QString& fileName, int countryCode) const;
    // The key lines of the resource-string form alone.
    void SaveToKeyValueTextFile(const QString& fileName, int countryCode) const;
    // Adds the texts of a resource-string (or key-value) file. Throws when it cannot
    // be read.
    void LoadFromResourceFile(const QString& fileName);

    // Lookup by an already upper-cased key, without copying: null when not held.
    const QString* FindUpper(const QString& upperKey) const;

private:
    // Hashes keys with Qt's unseeded string hash: several times faster than QHash's
    // seeded one, and the keys come from the program's own table.
    struct TKeyHash {
        size_t operator()(const QString& key) const noexcept { return qHash(key, 0); }
    };

    // Reads First and each following sibling element as a translation.
    void LoadNames(const QDomElement& first, const QString& source);
    QString TextOf(const QString& storedKey) const;

    std::unordered_map<QString, QString, TKeyHash> FLangDict;
    QStringList FKeyValues;
};

// The languages of all countries and the active country.
class TLanguageOrganizer {
public:
    TLanguageOrganizer() = default;
    TLanguageOrganizer(const TLanguageOrganizer&) = delete;
    TLanguageOrganizer& operator=(const TLanguageOrganizer&) = delete;

    static std::unique_ptr<TLanguageOrganizer> CreateFromJson(const QString& jsonS);
    static std::unique_ptr<TLanguageOrganizer> CreateFromStream(QIODevice& stream);

    void Clear();
    int Count() const;
    bool HasCountry(int country) const;
    // Adds an empty language; a country already held throws ELynvaleException.
    TLanguageTranslation& AddCountry(int country);
    // The language of Country (added when not held) gets exactly the texts of
    // LanguageTranslation.
    void AddCountryTranslation(int country, const TLanguageTranslation& languageTranslation);
    // Null when not held.
    TLanguageTranslation* GetCountryTranslation(int country) const;

    int GetActiveCountry() const { return FActiveCountry; }
    int ActiveCountry() const { return FActiveCountry; }
    // Country when held, else 44 when held, else 0.
    void SetActiveCountry(int country);

    // The text in the active country / in Country; empty when not held.
    QString GT(const QString& key) const;
    QString GTCountry(const QString& key, int country) const;
    // Active country, else 44, else Key itself (empty texts count as missing).
    QString Translate(const QString& key) const;
    void SetTranslation(const QString& key, const QString& value);
    void SetTranslationForCountry(const QString& key, const QString& value, int country);
    // The held country codes as decimal texts, sorted as texts (1, 31, 44, 47, 7).
    const QStringList& TranslationCountryList();

    // Readers of the LanguageOrganizer document. Malformed XML throws
    // ELynvaleException; another document element is ignored. A non-numeric or
    // repeated country or a "Name" without "Key"/"Value" throws, keeping what was read.
    void LoadFromStream(QIODevice& stream); // decoded as UTF-8 whatever it declares
    void LoadFromBytes(const QByteArray& data); // the same from bytes
    void LoadfromXMLFile(const QString& fileName);
    void LoadfromXMLNode(const QDomElement& languageOrganizerNode);

    // Writers of the LanguageOrganizer document.
    void GetLanguageOrganizerAsXML(QStringList& sl, int indent) const;
    // The whole document as UTF-8 bytes (lines ended by CR LF, no declaration).
    QByteArray GetLanguageOrganizerAsXMLBytes() const;
    void SaveToXMLFile(const QString& fileName) const;
    // The active country's language in a per-country layout the readers do not accept.
    void GetLangaugeTranslationForActiveCountry(QStringList& sl) const;

    // JSON form: {"44" : {"KEY": "text", ...}, "47" : {...}}.
    void LoadFromJson(const QString& jsonS);
    QString GetLanguageOrganizerAsJson() const;
    void SaveToJsonFile(const QString& fileName) const;
    // Nothing when the file does not exist.
    void LoadFromJSonFile(const QString& fileName);

    // Country's language (cleared, or added) filled from a single-language document.
    void LoadALanguageFromXML(int country, const QString& fileName);

    // Every numeric subfolder of Folder is a country; all its *.txt files (by name)
    // are read in the resource-string form into that country's language.
    void LoadFromResourceFolder(const QString& folder);

private:
    void RefreshCache();

    std::map<int, std::unique_ptr<TLanguageTranslation>> FCountryLangDict;
    int FActiveCountry = 0;
    QStringList FCountryList;
    // The active and the English language, so a lookup needs no country search.
    const TLanguageTranslation* FActiveLanguage = nullptr;
    const TLanguageTranslation* FEnglish = nullptr;
};

// The global organizer; empty until start-up creates it. Replacing it frees the old
// one, so nobody may keep references to its languages.
std::unique_ptr<TLanguageOrganizer>& GLanguageOrganizer();

// A new organizer holding the translation table kept as files
// <Folder>/<country>/<area>.txt (resource-string form).
std::unique_ptr<TLanguageOrganizer> LanguageOrganizerFromResourceFolder(const QString& folder);

// The active language's text for Key, else the English text, else Key itself.
// Until a language organizer exists, the key is returned.
QString TranslateText(const QString& key);
// The same with the first letter lower-cased / upper-cased (A to Z only).
QString TranslateTextLowerFirst(const QString& key);
QString TranslateTextUpperFirst(const QString& key);
// TranslateTextLowerFirst, except that German (active country 49) keeps the capital
// of its nouns.
QString TranslateNoun(const QString& key);
// The shorthands of the sources: the translation of a key written in the source ("FeedTxt").
inline QString T(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }
inline QString TLower(const char* Key) { return TranslateTextLowerFirst(QString::fromLatin1(Key)); }
QString TranslateNounAlias(const QString& key);
