#pragma once
// The user's address book: contacts found by a normalised name, kept in memory for the
// whole run and stored as Contacts.xml in the user-data folder.

#include <QDomNode>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TContact {
public:
    TContact() = default;
    explicit TContact(const QString& ContactName) : Name(ContactName) {}

    QString Name;
    QString StreetAddress;
    QString PostalAddress;
    QString Country;
    QString Phone;
    QString Email;
    QString URL;

    // Appends the contact's one-line element, indented by Indent + 2 blanks.
    void AsXML(QStringList& sl, int Indent) const;
    // Reads one Contact element: Name, Street and Post from Base64 of UTF-8 (the raw
    // text when that is not valid UTF-8), the rest as they stand. A missing attribute
    // ends the reading; the fields read so far stay.
    void LoadFromXMLNode(const QDomNode& ContactNode);
    // The seven fields, each on a line ended by CR LF.
    QString ReportValues() const;
    // The seven fields joined by ";".
    QString ReportValuesCommaSeparated() const;
    // The CSV column titles in the language of Country, each followed by ";".
    static QString CommaSeparatedHeader(int Country);
};

class TContacts {
public:
    TContacts() = default;
    TContacts(const TContacts&) = delete;
    TContacts& operator=(const TContacts&) = delete;

    QString ContactsFileName() const { return QStringLiteral("Contacts.xml"); }
    // The full path of the file: the user-data folder and ContactsFileName.
    QString ContactsFilePath() const;

    int Count() const { return static_cast<int>(FList.size()); }
    // Throws std::out_of_range for an index outside 0 .. Count - 1.
    TContact* GetContact(int Index) const;
    // Replaces (and frees) the contact at Index; the register owns Value from then on.
    // Nothing happens for nullptr or a contact the register already holds.
    void SetContact(int Index, TContact* Value);

    // Appends Contact (nullptr and a contact already held are ignored; the register owns
    // it) and adds its name to the sorted name list. No test for an existing name.
    void Add(TContact* Contact);
    TContact* Add(const QString& ContactName);
    // Removes and frees the contact at Index; the sorted name list keeps its name.
    void Delete(int Index);
    void Clear();
    void Sort();

    // Refills the sorted name list from every contact (names alike without case count
    // once), copies it into ContactNameList() and returns it.
    const QStringList& RefreshNameList();
    const QStringList& NameList() { return RefreshNameList(); }

    bool HasContact(const QString& PersonName) const;
    bool HasContact(const TContact* Contact) const;
    int IndexOf(const TContact* Contact) const;
    // The first contact whose normalised name equals the normalised ContactName.
    TContact* FindContactByNamePublic(const QString& ContactName) const;
    // A to Z lowered, outer characters up to blank cut, no-break spaces as blanks,
    // blank runs folded to one blank.
    static QString DebugNormalize(const QString& S);

    void Asxml(QStringList& sl, int Indent) const;
    void LoadFromXMLNode(const QDomNode& ContactsNode);
    // Loads the file when it exists. A damaged file is renamed "…_Error" and reported
    // once; the register keeps what it held.
    void LoadfromXMLfile();
    // The whole file's bytes (UTF-8 with byte-order mark, CR LF line ends).
    QByteArray XmlFileBytes() const;
    // Writes the file through the save routine. On failure the old file stays, the
    // failure is reported to the user and false is returned.
    bool SaveToXMLFile() const;

    QString ContactsAsCSV(QStringList& sl) const;
    QString ContactsAsHTML(QStringList& sl) const;
    void TestReport(QStringList& sl) const;
    QString TestReport() const;

private:
    std::vector<std::unique_ptr<TContact>> FList;
    QStringList FNameList;
};

// The one register of the run (empty until loaded).
TContacts& Contacts();
// The names every contact combo box offers: a copy of the last RefreshNameList.
QStringList& ContactNameList();
// Empties the register and ContactNameList (tests).
void ResetContacts();

// The register's contact named ContactName when it has an e-mail address; otherwise the
// user is asked whether to open the contacts window on that name, and its result is
// returned (nullptr on Cancel or without a contacts window).
TContact* GetContactForMail(const QString& ContactName);
