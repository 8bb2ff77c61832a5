#include "uBrands.h"
#include "foundation/server/uServerCall.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

const QString KGeneric = QStringLiteral("GENERIC");
const QString KMyFeed = QStringLiteral("MYFEED");

// The number behind "GENERIC" (from the eighth character on); false when it is none.
bool GenericCountryCode(const QString& Name, int& Code)
{
    bool ok = false;
    Code = Name.mid(KGeneric.size()).trimmed().toInt(&ok);
    return ok;
}

// Boolean text as stored: "True"/"False" in any case, or a number (non-zero is true).
bool BoolFromText(const QString& Text)
{
    const QString s = Text.trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = s.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
    return value != 0.0;
}

}  // namespace

// ---- TBrand -------------------------------------------------------------------------

TBrand::TBrand(int ABrandID, const QString& AName) : BrandID(ABrandID), Name(AName) {}

QString TBrand::AsXML(int Indent) const
{
    QString s;
    s += XmlIndent(Indent) + XmlStartTagOpen(QStringLiteral("brand"))
         + XmlAttribute(QStringLiteral("id"), QString::number(BrandID))
         + XmlAttribute(QStringLiteral("name"), Name)
         + XmlAttribute(QStringLiteral("member_brand"), GuarantyBrand ? QStringLiteral("-1") : QStringLiteral("0"))
         + XmlTagClose() + KCRLF;
    s += XmlIndent(Indent + 2) + XmlOpenTag(QStringLiteral("country_list")) + KCRLF;
    for (int code : FBrandDistribution) {
        if (!IsValidCountry(code))
            continue;
        s += XmlIndent(Indent + 4) + XmlStartTagOpen(QStringLiteral("Country"))
             + XmlAttribute(QStringLiteral("id"), QString::number(code)) + XmlEmptyTagClose() + KCRLF;
    }
    s += XmlIndent(Indent + 2) + XmlCloseTag(QStringLiteral("country_list")) + KCRLF;
    s += XmlIndent(Indent) + XmlCloseTag(QStringLiteral("brand")) + KCRLF;
    return s;
}

void TBrand::ReadFromXMLNode(const QDomElement& BrandNode)
{
    BrandID = StrToInt(BrandNode.attribute(QStringLiteral("id")));
    Name = BrandNode.attribute(QStringLiteral("name"));
    if (BrandNode.hasAttribute(QStringLiteral("source")))
        Source = StrToFeedSource(BrandNode.attribute(QStringLiteral("source")));
    if (BrandNode.hasAttribute(QStringLiteral("member_brand")))
        GuarantyBrand = BoolFromText(BrandNode.attribute(QStringLiteral("member_brand")));
    const QDomElement countryList = BrandNode.firstChildElement(QStringLiteral("country_list"));
    for (QDomElement country = countryList.firstChildElement(); !country.isNull();
         country = country.nextSiblingElement()) {
        if (country.hasAttribute(QStringLiteral("id")))
            FBrandDistribution << StrToInt(country.attribute(QStringLiteral("id")));
    }
}

bool TBrand::IsGenericBrand() const { return Name.contains(KGeneric); }

bool TBrand::IsMyFeedsBrand() const { return Source == ownersource; }

int TBrand::GenericBrandCountryID() const
{
    int code = 0;
    if (IsGenericBrand() && GenericCountryCode(Name.trimmed(), code))
        return code;
    return 44;
}

QString TBrand::CountryDistributionList() const
{
    QStringList names;
    for (int code : FBrandDistribution)
        names << CountryNativeName(code);
    return names.join(QStringLiteral(", ")).trimmed();
}

QString TBrand::CountryIDDistributionList() const
{
    QStringList codes;
    for (int code : FBrandDistribution)
        codes << QString::number(code);
    return codes.join(QStringLiteral(", ")).trimmed();
}

// ---- TBrands ------------------------------------------------------------------------

TBrands::TBrands() = default;
TBrands::~TBrands() = default;

void TBrands::AddBrand(int BrandID, std::unique_ptr<TBrand> Value)
{
    if (BrandDict.count(BrandID) != 0)
        throw ELynvaleException(QStringLiteral("Duplicates not allowed (brand ID %1)").arg(BrandID));
    BrandDict[BrandID] = std::move(Value);
}

void TBrands::RemoveBrand(int BrandID) { BrandDict.erase(BrandID); }

void TBrands::Clear() { BrandDict.clear(); }

int TBrands::Count() const { return static_cast<int>(BrandDict.size()); }

TBrand* TBrands::GetBrand(int BrandID) const
{
    const auto it = BrandDict.find(BrandID);
    return it == BrandDict.end() ? nullptr : it->second.get();
}

bool TBrands::HasBrand(int BrandID) const { return BrandDict.count(BrandID) != 0; }

bool TBrands::IsGenericBrand(int BrandID) const
{
    const TBrand* brand = GetBrand(BrandID);
    return brand != nullptr && brand->IsGenericBrand();
}

int TBrands::GetBrandID(const QString& BrandName) const
{
    for (const auto& [id, brand] : BrandDict)
        if (CompareNamesAsciiNoCase(brand->Name, BrandName) == 0)
            return id;
    return -1;
}

QString TBrands::GetBrandName(int BrandID) const
{
    const TBrand* brand = GetBrand(BrandID);
    return brand ? brand->Name : KMyFeed;
}

QString TBrands::GetBrandLogoName(int BrandID) const
{
    const TBrand* brand = GetBrand(BrandID);
    if (!brand)
        return QString();
    QString name = brand->Name;
    for (QChar& c : name)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return name;
}

QString TBrands::GetBrandURL(int BrandID) const
{
    const TBrand* brand = GetBrand(BrandID);
    return brand ? brand->BrandURL : QString();
}

QList<int> TBrands::BrandIDs() const
{
    QList<int> ids;
    for (const auto& entry : BrandDict)
        ids << entry.first;
    return ids;
}

void TBrands::GetBrandNameList(QStringList& NameList) const
{
    NameList.clear();
    for (const auto& entry : BrandDict)
        NameList << entry.second->Name;
    SortStringListUnique(NameList);
}

void TBrands::GetBrandIDNameList(QStringList& NameList) const
{
    NameList.clear();
    for (const auto& [id, brand] : BrandDict)
        NameList << QString::number(id).rightJustified(4, u'0') + QStringLiteral(": ") + brand->Name;
    SortStringListUnique(NameList);
}

QString TBrands::GetBrandIDNameListAsText() const
{
    QStringList lines;
    GetBrandIDNameList(lines);
    QString text;
    for (const QString& line : lines)
        text += line + KCRLF;
    return text;
}

QString TBrands::GetBrandIDNameListFromSortedIDsAsText(const QList<int>& SortedIDList) const
{
    QString text;
    for (int id : SortedIDList) {
        const TBrand* brand = GetBrand(id);
        if (brand)
            text += SignedZeroPadded(id) + brand->Name + KCRLF;
    }
    return text;
}

QString TBrands::ReportInfo() const { return QStringLiteral("Brand Count = %1").arg(Count()); }

// ---- reading and writing --------------------------------------------------------------

bool TBrands::ReadBrands(const QDomElement& Root, std::map<int, std::unique_ptr<TBrand>>& Target)
{
    const QDomNode first = Root.firstChild();
    if (!first.isElement() || first.toElement().tagName() != QLatin1String("brand"))
        return false;
    for (QDomElement node = first.toElement(); !node.isNull(); node = node.nextSiblingElement()) {
        auto brand = std::make_unique<TBrand>();
        brand->ReadFromXMLNode(node);
        const int id = brand->BrandID;
        if (Target.count(id) != 0)
            throw ELynvaleException(QStringLiteral("Duplicates not allowed (brand ID %1)").arg(id));
        Target[id] = std::move(brand);
    }
    return true;
}

bool TBrands::ParsefromXML(const QString& sxml)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromText(sxml, document, &error))
        throw ELynvaleException(error);
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("brandlist")) {
        UserNotifier().ShowMessage(T("BrandListUnreadableTxt"));
        return false;
    }
    std::map<int, std::unique_ptr<TBrand>> brands;
    if (!ReadBrands(root, brands) || brands.empty())
        return false;
    BrandDict.swap(brands);
    return true;
}

bool TBrands::LoadFromXMLFile(const QString& FileName)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error))
        throw ELynvaleException(FileName + QStringLiteral(": ") + error);
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("brandcollection")) {
        UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + FileName);
        return false;
    }
    std::map<int, std::unique_ptr<TBrand>> brands;
    ReadBrands(root, brands);
    BrandDict.swap(brands);
    return true;
}

QString TBrands::AsXML(int Indent) const
{
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + KCRLF;
    s += XmlIndent(Indent) + XmlOpenTag(QStringLiteral("brandcollection")) + KCRLF;
    for (const auto& entry : BrandDict)
        s += entry.second->AsXML(Indent + 2) + KCRLF;
    s += XmlIndent(Indent) + XmlCloseTag(QStringLiteral("brandcollection")) + KCRLF;
    s += KCRLF + KCRLF;
    return s;
}

void TBrands::SaveToXMLFile(const QString& FileName) const { WriteUtf8TextFile(FileName, AsXML(0)); }

// ---- the server's list ----------------------------------------------------------------

bool TBrands::GetBrandListFromVarnhold(int UserID)
{
    TServerCall call;
    call.Url = BrandListURL(UserID);
    call.Online = TServerOnlineRule::AskOnly;
    const TServerOutcome answer = ServerCall(call);
    if (answer.Failure == TServerFailure::Offline)
        return false;  // the caller loads the stored copy
    if (!answer.Answered()) {
        UserNotifier().ShowMessage(T("NoBrandListFromServerTxt") + KCRLF + answer.ErrorMessage);
        return false;
    }
    if (answer.Status != 200) {
        UserNotifier().ShowMessage(T("NoBrandListFromServerTxt") + KCRLF + ServerStatusReasonText(answer.Status));
        return false;
    }
    try {
        if (ParsefromXML(answer.BodyText()))
            return true;
        UserNotifier().ShowMessage(T("NoBrandListFromServerTxt") + KCRLF + T("AnswerHoldsNoBrandListTxt"));
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(T("NoBrandListFromServerTxt") + KCRLF + e.Message());
    }
    return false;
}

bool TBrands::UpdateFromServer() { return GetBrandListFromVarnhold(UserAccount().UserID); }

QString TBrands::ResourcesBrandCollectionFileName()
{
    return TPreferences::ResourcesFolder() + QStringLiteral("BrandCollection.xml");
}

QString TBrands::OfflineBrandCollectionFileName()
{
    return TPreferences::OffLineFolder() + QStringLiteral("BrandCollection.xml");
}

bool TBrands::UpdateFromServerAndStore(int UserID)
{
    if (!GetBrandListFromVarnhold(UserID))
        return false;
    for (const QString& fileName : {ResourcesBrandCollectionFileName(), OfflineBrandCollectionFileName()}) {
        try {
            SaveToXMLFile(fileName);
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(e.Message());
        }
    }
    return true;
}

bool TBrands::LoadFromStoredCopy()
{
    for (const QString& fileName : {ResourcesBrandCollectionFileName(), OfflineBrandCollectionFileName()}) {
        if (!QFileInfo::exists(fileName))
            continue;
        try {
            if (LoadFromXMLFile(fileName))
                return true;
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + fileName + KCRLF + e.Message());
        }
    }
    return false;
}

// ---- shown names ------------------------------------------------------------------------

QString NationalGenericBrandName() { return KGeneric + QString::number(TPreferences::ActiveCountry()); }

QString TBrands::GetNationalGenericName(int BrandID) const
{
    const QString name = GetBrandName(BrandID);
    if (!name.contains(KGeneric))
        return name;
    QString shown = TranslateText(QStringLiteral("GenericFeedTxt"));
    bool ok = false;
    const int code = name.mid(KGeneric.size()).toInt(&ok);
    if (ok)
        shown += u'-' + TranslateText(CountryNameKey(code));
    return shown;
}

QString TBrands::TranslateToNationalBrandName(int BrandID) const
{
    const QString name = GetBrandName(BrandID);
    const QString myFeed = TranslateText(QStringLiteral("MyFeedTxt"));
    if (name == KMyFeed || name == TranslateText(QStringLiteral("MyFeedsTxt"))
        || name.contains(QLatin1String("Brand for")))
        return myFeed;
    if (name.contains(KGeneric))
        return GetNationalGenericName(BrandID);
    return name;
}

QString TBrands::TranslateToGlobalBrandName(const QString& ABrandName) const
{
    if (ABrandName == TranslateText(QStringLiteral("MyFeedTxt"))
        || ABrandName == TranslateText(QStringLiteral("MyFeedsTxt")))
        return KMyFeed;
    const QString generic = TranslateText(QStringLiteral("GenericFeedTxt"));
    const qsizetype at = generic.isEmpty() ? -1 : ABrandName.indexOf(generic);
    if (at < 0)
        return ABrandName;
    if (CompareNamesAsciiNoCase(ABrandName, generic) == 0)
        return NationalGenericBrandName();
    // The country name follows the "-" behind the generic text.
    const QString rest = ABrandName.mid(at + generic.size());
    const qsizetype dash = rest.indexOf(u'-');
    const QString countryName = dash >= 0 ? rest.mid(dash + 1) : rest;
    const int code = CountryCodeFromTranslatedName(countryName);
    if (code == 0)
        UserNotifier().ShowMessage(T("TranslationMissingForTxt") + u' ' + countryName + KCRLF
                                   + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")));
    return KGeneric + QString::number(code);
}

// ---- tree order -------------------------------------------------------------------------

void TBrands::SortIDsByBrandNameAndAdd(const QList<int>& Group, QList<int>& IDList) const
{
    struct TShown {
        QString Name;
        int ID;
    };
    QList<TShown> shown;
    for (int id : Group)
        shown.append({IsGenericBrand(id) ? GetNationalGenericName(id) : GetBrandName(id), id});
    std::sort(shown.begin(), shown.end(), [](const TShown& a, const TShown& b) {
        const int c = CompareTextLocaleNoCase(a.Name, b.Name);
        return c != 0 ? c < 0 : a.ID < b.ID;
    });
    for (const TShown& s : shown)
        if (!IDList.contains(s.ID))
            IDList << s.ID;
}

void TBrands::SortBrandIDsForFeedListTreeView(QList<int>& IDList) const
{
    if (BrandDict.empty())
        return;
    QList<int> generic, myFeeds, others;
    for (const auto& [id, brand] : BrandDict) {
        if (brand->IsGenericBrand())
            generic << id;
        else if (brand->IsMyFeedsBrand())
            myFeeds << id;
        else
            others << id;
    }
    const int national = GetBrandID(NationalGenericBrandName());
    SortIDsByBrandNameAndAdd(generic, IDList);
    if (national >= 0 && IDList.contains(national)) {
        IDList.removeAll(national);
        IDList.prepend(national);
    }
    SortIDsByBrandNameAndAdd(myFeeds, IDList);
    SortIDsByBrandNameAndAdd(others, IDList);
}

// ---- files of no use to the program -----------------------------------------------------

QString TBrands::VarnholdBrandsXMLFileName() const { return TempFolder + QStringLiteral("VarnholdFeedBrands.xml"); }

QString TBrands::URLsFileName() { return TPreferences::TempFolder() + QStringLiteral("brandurls.csv"); }

TBrands& GBrands()
{
    // A reset gives a new catalogue, every member at its start value.
    static std::unique_ptr<TBrands> brands = std::make_unique<TBrands>();
    static const bool resetRegistered =
        RegisterProgramStateReset([] { brands = std::make_unique<TBrands>(); });
    (void)resetRegistered;
    return *brands;
}
