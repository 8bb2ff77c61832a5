#include "AdrObj.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgramState.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uBase64.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"
#include "output/mail/EMailUI.h"

#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QStringDecoder>

#include <stdexcept>

namespace {


// Base64 of UTF-8 as the attribute holds it; the raw text when the decoded bytes are not
// UTF-8.
QString DecodeNameAttribute(const QString& Raw)
{
    const QByteArray bytes = DecodeBase64Bytes(Raw);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Raw;
    return text;
}

QString AsciiLower(const QString& S)
{
    QString result = S;
    for (QChar& c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

} // namespace

// ---- TContact -------------------------------------------------------------------

void TContact::AsXML(QStringList& sl, int Indent) const
{
    QString line = XmlIndent(Indent + 2) + XmlStartTagOpen(QStringLiteral("Contact"));
    line += XmlAttribute(QStringLiteral("Name"), EncodeBase64Text(Name));
    line += XmlAttribute(QStringLiteral("Street"), EncodeBase64Text(StreetAddress));
    line += XmlAttribute(QStringLiteral("Post"), EncodeBase64Text(PostalAddress));
    line += XmlAttribute(QStringLiteral("Country"), Country);
    line += XmlAttribute(QStringLiteral("Phone"), Phone);
    line += XmlAttribute(QStringLiteral("Email"), Email);
    line += XmlAttribute(QStringLiteral("url"), URL);
    line += XmlEmptyTagClose();
    sl << line;
}

void TContact::LoadFromXMLNode(const QDomNode& ContactNode)
{
    const QDomElement element = ContactNode.toElement();
    if (element.isNull())
        return;
    struct TField {
        const char* Attribute;
        QString TContact::*Field;
        bool Base64;
    };
    static const TField fields[] = {
        {"Name", &TContact::Name, true},       {"Street", &TContact::StreetAddress, true},
        {"Post", &TContact::PostalAddress, true}, {"Country", &TContact::Country, false},
        {"Phone", &TContact::Phone, false},    {"Email", &TContact::Email, false},
        {"url", &TContact::URL, false}};
    for (const TField& f : fields) {
        const QString name = QString::fromLatin1(f.Attribute);
        if (!element.hasAttribute(name))
            return;
        const QString raw = element.attribute(name);
        this->*f.Field = f.Base64 ? DecodeNameAttribute(raw) : raw;
    }
}

QString TContact::ReportValues() const
{
    QString result;
    for (const QString* value : {&Name, &StreetAddress, &PostalAddress, &Country, &Phone, &Email, &URL})
        result += *value + KCRLF;
    return result;
}

QString TContact::ReportValuesCommaSeparated() const
{
    return QStringList{Name, StreetAddress, PostalAddress, Country, Phone, Email, URL}.join(u';');
}

QString TContact::CommaSeparatedHeader(int Country)
{
    QString result;
    const auto& organizer = GLanguageOrganizer();
    for (const char* key : {"NameTxt", "AddressTxt", "PostalCodeTxt", "CountryTxt", "PhoneTxt", "EmailTxt"}) {
        if (organizer)
            result += organizer->GTCountry(QString::fromLatin1(key), Country);
        result += u';';
    }
    return result + QStringLiteral("URL;");
}

// ---- TContacts ------------------------------------------------------------------

QString TContacts::ContactsFilePath() const
{
    return TPreferences::UserDataFolder() + ContactsFileName();
}

TContact* TContacts::GetContact(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Contact index out of range");
    return FList[static_cast<size_t>(Index)].get();
}

void TContacts::SetContact(int Index, TContact* Value)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Contact index out of range");
    // Nothing, or a contact the list already owns, is not taken.
    if (!Value || IndexOf(Value) >= 0)
        return;
    FList[static_cast<size_t>(Index)].reset(Value);
}

void TContacts::Add(TContact* Contact)
{
    // A contact the register already owns is not taken a second time.
    if (!Contact || IndexOf(Contact) >= 0)
        return;
    FList.emplace_back(Contact);
    FNameList << Contact->Name;
    SortStringListUnique(FNameList);
}

TContact* TContacts::Add(const QString& ContactName)
{
    auto* contact = new TContact(ContactName);
    Add(contact);
    return contact;
}

void TContacts::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Contact index out of range");
    FList.erase(FList.begin() + Index);
}

void TContacts::Clear()
{
    FList.clear();
    FNameList.clear();
}

void TContacts::Sort() { SortStringListUnique(FNameList); }

const QStringList& TContacts::RefreshNameList()
{
    FNameList.clear();
    for (const auto& contact : FList)
        FNameList << contact->Name;
    SortStringListUnique(FNameList);
    ContactNameList() = FNameList;
    return FNameList;
}

bool TContacts::HasContact(const QString& PersonName) const
{
    return FindContactByNamePublic(PersonName) != nullptr;
}

bool TContacts::HasContact(const TContact* Contact) const { return IndexOf(Contact) >= 0; }

int TContacts::IndexOf(const TContact* Contact) const
{
    if (!Contact)
        return -1;
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == Contact)
            return static_cast<int>(i);
    return -1;
}

QString TContacts::DebugNormalize(const QString& S)
{
    QString result = AsciiLower(S);
    qsizetype start = 0;
    qsizetype end = result.size();
    while (start < end && result[start].unicode() <= 32)
        ++start;
    while (end > start && result[end - 1].unicode() <= 32)
        --end;
    result = result.mid(start, end - start);
    result.replace(QChar(0x00A0), u' ');
    while (result.contains(QStringLiteral("  ")))
        result.replace(QStringLiteral("  "), QStringLiteral(" "));
    return result;
}

TContact* TContacts::FindContactByNamePublic(const QString& ContactName) const
{
    const QString wanted = DebugNormalize(ContactName);
    for (const auto& contact : FList)
        if (DebugNormalize(contact->Name) == wanted)
            return contact.get();
    return nullptr;
}

void TContacts::Asxml(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Contacts"));
    for (const auto& contact : FList)
        if (!contact->Name.isEmpty())
            contact->AsXML(sl, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Contacts"));
}

void TContacts::LoadFromXMLNode(const QDomNode& ContactsNode)
{
    if (!ContactsNode.hasChildNodes())
        return;
    Clear();
    for (QDomElement element = ContactsNode.firstChildElement(QStringLiteral("Contact"));
         !element.isNull(); element = element.nextSiblingElement()) {
        auto contact = std::make_unique<TContact>();
        contact->LoadFromXMLNode(element);
        FList.push_back(std::move(contact));
    }
}

void TContacts::LoadfromXMLfile()
{
    const QString path = ContactsFilePath();
    if (!QFileInfo(path).isFile())
        return;
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(path, document, &error)) {
        UserNotifier().ShowMessage(ReportCorruptXmlFile(path, error));
        return;
    }
    const QDomElement root = document.documentElement();
    if (!root.isNull() && root.tagName() == QLatin1String("Contacts"))
        LoadFromXMLNode(root);
}

QByteArray TContacts::XmlFileBytes() const
{
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Asxml(lines, 2);
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += (line + KCRLF).toUtf8();
    return bytes;
}

bool TContacts::SaveToXMLFile() const
{
    const QString path = ContactsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (SaveFileAtomically(path, XmlFileBytes(), &error))
        return true;
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotSaveTxt")) + u' ' + path + KCRLF
                               + error);
    return false;
}

QString TContacts::ContactsAsCSV(QStringList& sl) const
{
    sl << TContact::CommaSeparatedHeader(TPreferences::ActiveCountry());
    for (const auto& contact : FList)
        if (!contact->Name.isEmpty())
            sl << contact->ReportValuesCommaSeparated();
    return QString();
}

QString TContacts::ContactsAsHTML(QStringList&) const { return QString(); }

void TContacts::TestReport(QStringList& sl) const
{
    for (const auto& contact : FList) {
        sl << contact->ReportValues();
        sl << QString();
    }
}

QString TContacts::TestReport() const
{
    QStringList sl;
    TestReport(sl);
    return sl.join(KCRLF);
}

// ---- globals ---------------------------------------------------------------------

TContacts& Contacts()
{
    static TContacts register_;
    static const bool resetRegistered = RegisterProgramStateReset([] { register_.Clear(); });
    (void)resetRegistered;
    return register_;
}

QStringList& ContactNameList()
{
    static QStringList names;
    static const bool resetRegistered = RegisterProgramStateReset([] { names.clear(); });
    (void)resetRegistered;
    return names;
}

void ResetContacts()
{
    Contacts().Clear();
    ContactNameList().clear();
}

TContact* GetContactForMail(const QString& ContactName)
{
    TContact* contact = ContactName.trimmed().isEmpty() ? nullptr
                                                        : Contacts().FindContactByNamePublic(ContactName);
    if (contact && !contact->Email.trimmed().isEmpty())
        return contact;
    QString title;
    QString question;
    if (!contact) {
        title = T("ContactTxt") + u' ' + TLower("MissingTxt");
        question = T("SelectTxt") + u' ' + TLower("OrTxt") + u' ' + TLower("CreateNewContactTxt") + u'?';
    } else {
        title = T("ContactTxt") + QStringLiteral(" \"") + ContactName + QStringLiteral("\" ")
                + TLower("MissingTxt") + u' ' + TranslateNoun(QStringLiteral("EmailTxt"));
        question = T("UpdateTxt") + u' ' + TranslateNoun(QStringLiteral("InformationTxt")) + u' '
                   + TLower("NowTxt") + u'?';
    }
    if (UserNotifier().Ask(TDialogKind::YesCancel, T("ContactTxt"), title + KCRLF + KCRLF + question)
        != TDialogAnswer::Yes)
        return nullptr;
    const TContactEditor& editor = InstalledContactEditor();
    return editor ? editor(ContactName) : nullptr;
}
