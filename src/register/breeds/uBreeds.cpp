#include "uBreeds.h"
#include "foundation/core/ProgramState.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/ShellServices.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QCollator>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// "<CouldNotSaveTxt>: " CR LF file CR LF reason.
QString BreedsSaveFailedText(const QString& FileName, const QString& Reason)
{
    return TranslateText(QStringLiteral("CouldNotSaveTxt")) + QStringLiteral(": \r\n") + FileName
           + QStringLiteral("\r\n") + Reason;
}
void SortNames(QStringList& names)
{
    names.sort(Qt::CaseSensitive);
}

QByteArray Utf8WithBom(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ReadWholeFile(const QString& FileName)
{
    try {
        return ReadUtf8TextFile2(FileName);
    } catch (const std::exception&) {
        return QString();
    }
}

// The "breeds" array of a JSON object text; ok false when the text is no such object.
QJsonArray BreedsArray(const QString& JsonS, bool& ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(JsonS.toUtf8(), &error);
    ok = error.error == QJsonParseError::NoError && doc.isObject();
    return ok ? doc.object().value(QLatin1String("breeds")).toArray() : QJsonArray();
}
} // namespace

void TBreeds::AddBreed(const TBreedPtr& Breed)
{
    if (!Breed || HasBreed(Breed->BreedID))
        return;
    FBreeds.push_back(Breed);
    FPendingStandardIDs.removeAll(Breed->BreedID);
    if (Breed->BreedID < MinExistingNegativeID)
        MinExistingNegativeID = Breed->BreedID;
}

void TBreeds::RemoveBreed(int ID)
{
    std::erase_if(FBreeds, [ID](const TBreedPtr& b) { return b->BreedID == ID; });
    FPendingStandardIDs.removeAll(ID);
}

void TBreeds::RemoveBreed(const QString& GlobalName)
{
    for (auto it = FBreeds.rbegin(); it != FBreeds.rend(); ++it)
        if ((*it)->GlobalName == GlobalName) {
            FBreeds.erase(std::next(it).base());
            return;
        }
}

void TBreeds::RemoveBreed(const QString& LocalName, int Country)
{
    if (TBreed* b = GetBreed(LocalName, Country))
        RemoveBreed(b->BreedID);
}

bool TBreeds::HasBreed(const QString& GlobalName) const { return GetBreed(GlobalName) != nullptr; }

bool TBreeds::HasBreed(const QString& LocalName, int Country) const
{
    return std::any_of(FBreeds.begin(), FBreeds.end(), [&](const TBreedPtr& b) {
        return b->HasAliasCountry(Country) && b->DisplayName(Country) == LocalName;
    });
}

bool TBreeds::HasBreed(int ID) const { return GetBreed(ID) != nullptr; }

TBreed* TBreeds::GetBreed(const QString& GlobalBreedName) const
{
    for (const auto& b : FBreeds)
        if (b->GlobalName == GlobalBreedName)
            return b.get();
    return nullptr;
}

TBreed* TBreeds::GetBreed(const QString& CountryBreedName, int ActiveCountry) const
{
    for (const auto& b : FBreeds)
        if (b->DisplayName(ActiveCountry) == CountryBreedName)
            return b.get();
    return nullptr;
}

TBreed* TBreeds::GetBreed(int ID) const { return GetBreedPtr(ID).get(); }

TBreedPtr TBreeds::GetBreedPtr(int ID) const
{
    for (const auto& b : FBreeds)
        if (b->BreedID == ID)
            return b;
    return nullptr;
}

void TBreeds::GetGlobalBreedNames(QStringList& sl) const
{
    QStringList names;
    for (const auto& b : FBreeds)
        names << b->GlobalName;
    SortNames(names);
    sl << names;
}

void TBreeds::GetBreedNames(int ActiveCountry, QStringList& sl) const
{
    QStringList names;
    for (const auto& b : FBreeds) {
        QString name = b->DisplayName(ActiveCountry);
        if (name.isEmpty())
            name = TranslateText(QStringLiteral("BreedTxt")) + QString::number(b->BreedID);
        if (!names.contains(name))
            names << name;
    }
    SortNames(names);
    sl << names;
}

QString TBreeds::GetFirstFreeBreedName(const QString& LocalizedBreedName) const
{
    const QString base = StripTrailingDigits(LocalizedBreedName);
    const int country = TPreferences::ActiveCountry();
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        const bool taken = std::any_of(FBreeds.begin(), FBreeds.end(),
                                       [&](const TBreedPtr& b) { return b->DisplayName(country) == name; });
        if (!taken)
            return name;
    }
}

QString TBreeds::BreedsFilename() { return TPreferences::OffLineFolder() + QStringLiteral("breeds.json"); }
QString TBreeds::UserBreedsFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserBreeds.json"); }
QString TBreeds::OffLineUserBreedsFileName()
{
    return TPreferences::OffLineFolder() + QStringLiteral("UserBreeds.json");
}

bool TBreeds::LoadFromServer(QString& Json)
{
    Json.clear();
    if (!StartedOnline())
        return false;
    const QString url = ProductionServerURL() + QStringLiteral("horse_api/breeds/legacy/");
    TServerCall call;
    call.Url = url;
    call.Online = TServerOnlineRule::Ignore; // asked above: the start's online state
    call.Accepted = {};                      // the status is judged below
    const TServerOutcome result = ServerCall(call);
    const QString failed = TranslateText(QStringLiteral("BreedsNotLoadedTxt"));
    if (!result.Answered()) {
        UserNotifier().ShowMessage(failed + QStringLiteral("\r\nURL ") + url + QStringLiteral("\r\n\r\n")
                                   + result.ErrorMessage);
        return false;
    }
    if (result.Status != 200) {
        UserNotifier().ShowMessage(failed + QStringLiteral("\r\n") + TranslateText(QStringLiteral("CodeTxt"))
                                   + QLatin1Char(' ') + QString::number(result.Status));
        return false;
    }
    // Only a JSON array holding at least one breed object replaces the stored copy.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(result.Body, &error);
    const bool usable = error.error == QJsonParseError::NoError && doc.isArray()
                        && std::any_of(doc.array().begin(), doc.array().end(),
                                       [](const QJsonValue& v) { return v.isObject(); });
    if (!usable) {
        UserNotifier().ShowMessage(failed + QStringLiteral("\r\n")
                                   + TranslateText(QStringLiteral("BreedsAnswerUnusableTxt")));
        return false;
    }
    const QString text = QStringLiteral("{\"breeds\": ") + QString::fromUtf8(result.Body) + QStringLiteral("}");
    QString saveError;
    if (!SaveFileAtomically(BreedsFilename(), Utf8WithBom(text), &saveError))
        UserNotifier().ShowMessage(BreedsSaveFailedText(BreedsFilename(), saveError));
    Json = text;
    return true;
}

void TBreeds::LoadFromJson(const QString& JsonS)
{
    bool ok = false;
    const QJsonArray breeds = BreedsArray(JsonS, ok);
    if (!ok)
        throw ELynvaleException(TranslateText(QStringLiteral("BreedsFileInvalidTxt")));
    for (const QJsonValue& v : breeds) {
        if (!v.isObject())
            continue;
        auto b = std::make_shared<TBreed>();
        b->LoadFromJson(v.toObject());
        AddBreed(b);
    }
}

void TBreeds::LoadUserBreedsFromJsonFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return;
    QFile file(FileName);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QString text = ReadWholeFile(FileName);
    if (text.isEmpty())
        text = QString::fromUtf8(bytes);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject() && doc.object().value(QLatin1String("breeds")).isArray()) {
        QStringList unread;
        LoadUserBreedsFromJson(text, &unread);
        // The next save writes what was read: the file as it was is kept first.
        if (!unread.isEmpty())
            UserNotifier().ShowMessage(ReportUnreadValues(FileName, bytes, unread));
        return;
    }
    // Damaged: moved to a free "_Error" name before any save can replace it, told, and the
    // breeds that can still be read are loaded (the next save writes them).
    const QString reason = error.error != QJsonParseError::NoError
                               ? error.errorString() + QStringLiteral(" (offset %1)").arg(error.offset)
                               : QStringLiteral("no \"breeds\" array");
    UserNotifier().ShowMessage(ReportCorruptXmlFile(FileName, reason));
    LoadUserBreedsFromJson(SalvageUserBreedsJson(text));
}

QString SalvageUserBreedsJson(const QString& Text)
{
    QStringList objects;
    const qsizetype key = Text.indexOf(QLatin1String("\"breeds\""));
    const qsizetype open = key < 0 ? -1 : Text.indexOf(u'[', key);
    if (open >= 0) {
        int depth = 0;
        bool inString = false;
        bool escaped = false;
        qsizetype start = -1;
        for (qsizetype i = open + 1; i < Text.size(); ++i) {
            const QChar c = Text[i];
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == u'\\')
                    escaped = true;
                else if (c == u'"')
                    inString = false;
                continue;
            }
            if (c == u'"') {
                inString = true;
            } else if (c == u'{') {
                if (depth++ == 0)
                    start = i;
            } else if (c == u'}' && depth > 0) {
                if (--depth == 0) {
                    const QJsonDocument one = QJsonDocument::fromJson(Text.mid(start, i - start + 1).toUtf8());
                    if (one.isObject())
                        objects << QString::fromUtf8(one.toJson(QJsonDocument::Compact));
                }
            } else if (c == u']' && depth == 0) {
                break;
            }
        }
    }
    return QStringLiteral("{\"breeds\": [") + objects.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

void TBreeds::LoadUserBreedsFromJson(const QString& JsonS, QStringList* Unread)
{
    bool ok = false;
    const QJsonArray breeds = BreedsArray(JsonS, ok);
    if (!ok)
        return;
    int position = 0;
    for (const QJsonValue& v : breeds) {
        ++position;
        if (!v.isObject()) {
            if (Unread)
                *Unread << QStringLiteral("breeds[%1]").arg(position);
            continue;
        }
        const QJsonObject o = v.toObject();
        TBreed probe;
        QStringList unreadID;
        probe.LoadFromJson(QJsonObject{{QStringLiteral("id"), o.value(QLatin1String("id"))},
                                       {QStringLiteral("name"), o.value(QLatin1String("name"))}},
                           &unreadID);
        const int id = probe.BreedID;
        if (id == 0 && Unread)
            *Unread << (unreadID.isEmpty() ? o.value(QLatin1String("name")).toString() + QStringLiteral(": id") : unreadID.first());
        if (id > 0) {
            const TBreedPtr standard = GStandardBreeds() ? GStandardBreeds()->GetBreedPtr(id) : nullptr;
            if (standard)
                AddBreed(standard);
            else if (!FPendingStandardIDs.contains(id))
                FPendingStandardIDs << id; // kept, so the next save does not drop the pick
        } else if (id < 0) {
            auto b = std::make_shared<TBreed>();
            b->LoadFromJson(o, Unread);
            AddBreed(b);
        }
    }
}

QString TBreeds::UserBreedsAsJson() const
{
    QStringList items;
    for (const auto& b : FBreeds)
        items << b->AsUserBreedJson();
    for (int id : FPendingStandardIDs)
        if (!HasBreed(id))
            items << QStringLiteral("{\"id\": ") + JsonQuote(QString::number(id), TJsonEscaping::LineShortForms)
                         + QStringLiteral("}");
    return QStringLiteral("{\"breeds\": [") + items.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

bool TBreeds::SaveUserBreedsToJSONFile(const QString& FileName) const
{
    QString error;
    if (SaveFileAtomically(FileName, Utf8WithBom(UserBreedsAsJson()), &error))
        return true;
    UserNotifier().ShowMessage(BreedsSaveFailedText(FileName, error));
    return false;
}

void TBreeds::LoadFromXMLFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return;
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, doc, &error)) {
        UserNotifier().ShowMessage(ReportCorruptXmlFile(FileName, error));
        return;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Breeds"))
        return;
    for (QDomElement e = root.firstChildElement(QStringLiteral("Breed")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Breed"))) {
        auto b = std::make_shared<TBreed>(e);
        if (HasBreed(b->GlobalName))
            continue;
        if (b->BreedID == 0)
            b->BreedID = GetNextNegativeID();
        AddBreed(b);
    }
}

void TBreeds::ResetNegativeIDSequence()
{
    int lowest = 0;
    for (const auto& b : FBreeds)
        lowest = std::min(lowest, b->BreedID);
    MinExistingNegativeID = lowest;
    NextNegativeID = lowest - 1;
}

void TBreeds::RemoveTestBreedsOnly()
{
    const int min = MinExistingNegativeID;
    std::erase_if(FBreeds, [min](const TBreedPtr& b) { return b->BreedID < 0 && b->BreedID < min; });
}

QString TBreeds::BreedsAsJson() const
{
    QStringList items;
    for (const auto& b : FBreeds)
        items << b->AsJson();
    return QStringLiteral("{\"breeds\": [") + items.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

bool TBreeds::SaveToJSONFile(const QString& FileName) const
{
    return SaveFileAtomically(FileName, Utf8WithBom(BreedsAsJson()));
}

void TBreeds::LoadFromJSONFile(const QString& FileName)
{
    if (QFileInfo::exists(FileName))
        LoadFromJson(ReadWholeFile(FileName));
}

QString TBreeds::AsXML() const
{
    QStringList sl{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<Breeds>")};
    for (const auto& b : FBreeds)
        b->AsXML(sl, 2);
    sl << QStringLiteral("</Breeds>");
    return sl.join(QStringLiteral("\r\n"));
}

void TBreeds::GetCountryList(QStringList& sl) const
{
    QStringList codes;
    for (const auto& b : FBreeds)
        for (const auto& [country, name] : b->Alias)
            if (!codes.contains(QString::number(country)))
                codes << QString::number(country);
    sl << codes;
}

QString TBreeds::ReportBreedCountryStatistics() const
{
    QStringList sl{QStringLiteral("TBreeds report"), QStringLiteral("BreedCount = ") + QString::number(Count()),
                   QStringLiteral("Countries")};
    GetCountryList(sl);
    return sl.join(QStringLiteral("\r\n"));
}

std::unique_ptr<TBreeds>& GStandardBreeds()
{
    static std::unique_ptr<TBreeds> breeds = std::make_unique<TBreeds>();
    static const bool resetRegistered = RegisterProgramStateReset([] { breeds = std::make_unique<TBreeds>(); });
    (void)resetRegistered;
    return breeds;
}

std::unique_ptr<TBreeds>& GUserBreeds()
{
    static std::unique_ptr<TBreeds> breeds = std::make_unique<TBreeds>();
    static const bool resetRegistered = RegisterProgramStateReset([] { breeds = std::make_unique<TBreeds>(); });
    (void)resetRegistered;
    return breeds;
}

void ResetBreedCollections()
{
    GStandardBreeds() = std::make_unique<TBreeds>();
    GUserBreeds() = std::make_unique<TBreeds>();
}

bool AdoptOffLineUserBreedsFile()
{
    const QString target = TBreeds::UserBreedsFileName();
    const QString source = TBreeds::OffLineUserBreedsFileName();
    if (QFileInfo::exists(target) || !QFileInfo::exists(source))
        return false;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return SaveFileAtomically(target, file.readAll());
}
