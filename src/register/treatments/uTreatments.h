#pragma once
// A horse's treatments (veterinary, worming, vaccination, shoeing, reproduction and
// the user's own kinds), the list a horse keeps of them with its XML element, the
// tree of treatments as plain data, the treatment reports, and the known treatment
// names per country and type.
//
// "Today" comes from ClockToday(); dates shown to the user use the short date format
// of GFormatSettings().

#include "foundation/xml/XmlNode.h"

#include <QByteArray>
#include <QDate>
#include <QDomNode>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

enum TTreatmentType { ttVet = 0, ttWorm = 1, ttVacc = 2, ttShoe = 3, ttRepro = 4, ttOwn = 5 };
constexpr int TreatmentTypeCount = 6;

// "vet", "worm", "vacc", "shoe", "repro", "own".
QString TreatmentTypeCode(TTreatmentType Type);
// The code compared exactly; any other text gives ttOwn.
TTreatmentType TreatmentTypeFromCode(const QString& Code);
// The translated display name; "UnknownTxt" for a value outside the enumeration.
QString TreatmentTypeName(int Type);
// Tree image index of the type: 50, 54, 52, 51, 53, 1.
int TreatmentTypeImageIndex(TTreatmentType Type);

// Image indexes of the treatment tree.
constexpr int TreatmentImageDone = 3;
constexpr int TreatmentImageOverdue = 59;
constexpr int TreatmentImageSoon = 62;
constexpr int TreatmentImagePlanned = 60;
constexpr int TreatmentImageRoot = 26;

class TTreatment {
public:
    TTreatment();
    virtual ~TTreatment() = default;

    TTreatmentType TreatmentType() const { return FTreatmentType; }
    void SetTreatmentType(TTreatmentType Value) { FTreatmentType = Value; }
    QDate PlannedDate() const { return FPlannedDate; }
    void SetPlannedDate(const QDate& Value) { FPlannedDate = Value; }
    QDate DoneDate() const { return FDoneDate; }
    void SetDoneDate(const QDate& Value) { FDoneDate = Value; }
    QString TreatmentName() const { return FTreatmentName; }
    void SetTreatmentName(const QString& Value) { FTreatmentName = Value; }
    const QByteArray& NotesStream() const { return FNotesStream; }
    void SetNotesStream(const QByteArray& Value) { FNotesStream = Value; }
    QString Notes() const { return FNotes; }
    void SetNotes(const QString& Value) { FNotes = Value; }
    // Sets the text and the stream (UTF-8) together.
    void SetNotesText(const QString& Value);
    double Cost() const { return FCost; }
    void SetCost(double Value) { FCost = Value; }

    // Name emptied, type ttVet, planned today, done InitialDonedate; notes and cost kept.
    void Initialize();
    // Today + 5000 days: the done date of a treatment not done yet.
    static QDate InitialDonedate();
    // The done date is not later than today + 7.
    bool TreatmentDone() const;
    void TransferValuesFromTreatment(const TTreatment& Treatment);
    // 3 when done; else 59 planned before today, 62 planned before today + 7, 60 later.
    int GetColorCode() const;
    // The done date when done, else the planned date, + ": " + name.
    QString Nodetext() const;
    QString NodeTextExtended() const;
    QString GetHeaderText() const;

    // The element Treatment at Indent.
    void AsXML(QStringList& Lines, int Indent) const;
    // Reads a Treatment element. A value that cannot be read keeps its current value;
    // the return value is false when any value could not be read.
    bool LoadFromXMLNode(const TXmlNode& TreatmentNode);

    QString ReportTreatmentLineAsHTML() const;
    QString ReportTreatmentObjectAsHTML() const;
    QString TestReport() const;

private:
    QString DateText(const QDate& Date) const;

    TTreatmentType FTreatmentType = ttVet;
    QDate FPlannedDate;
    QDate FDoneDate;
    QString FTreatmentName;
    QByteArray FNotesStream;
    QString FNotes;
    double FCost = 0.0;
};

// A treatment kind attached to a tree node.
class TTreatmentTypeObject {
public:
    explicit TTreatmentTypeObject(TTreatmentType ATreatmentType) : TreatMentType(ATreatmentType) {}
    TTreatmentType TreatMentType;
};

// One node of the treatment tree. A treatment node carries the treatment only as an
// identity: look it up with TTreatmentList::FindTreatment before use.
struct TTreatmentTreeNode {
    QString Text;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    bool IsTypeNode = false;
    TTreatmentType TreatmentType = ttVet;
    const TTreatment* Treatment = nullptr;
    std::vector<TTreatmentTreeNode> Children;
};

class TTreatmentList {
public:
    TTreatmentList();
    virtual ~TTreatmentList() = default;
    TTreatmentList(const TTreatmentList&) = delete;
    TTreatmentList& operator=(const TTreatmentList&) = delete;

    QString TreatmentListName() const { return FTreatmentListName; }
    void SetTreatmentListName(const QString& Value) { FTreatmentListName = Value; }
    QDate HorseOKToStartDate() const { return FHorseOKToStartDate; }
    void SetHorseOKToStartDate(const QDate& Value) { FHorseOKToStartDate = Value; }

    int Count() const { return static_cast<int>(FList.size()); }
    // nullptr when Index is out of range.
    TTreatment* GetTreatment(int Index) const;
    // Appends; the list owns the treatment.
    void AddTreatment(std::unique_ptr<TTreatment> Treatment);
    // Removes and frees the treatment; its former index (-1 when not in the list).
    int RemoveTreatment(const TTreatment* Treatment);
    void Clear();
    // The treatment of this list with that identity, nullptr when it is not (any more)
    // in the list.
    TTreatment* FindTreatment(const TTreatment* Identity) const;
    int IndexOf(const TTreatment* Treatment) const;

    // Stable sorts, oldest first.
    void SortByPlannedDate();
    void SortByDoneDate();
    // Not done (oldest planned first), then done (oldest done first).
    void SortAllPlannedBeforeDone();
    // The treatments in that order; the list's own order stays.
    std::vector<TTreatment*> InPlannedBeforeDoneOrder() const;

    bool HasTreatmentType(TTreatmentType Type) const;
    bool HasPlannedTreatmentType(TTreatmentType Type) const;
    // Some treatment's done date is later than today + 4000.
    bool TreatmentPending() const;
    // The not done treatment planned first (of one type); the list's order stays.
    TTreatment* FirstPendingTreatment() const;
    TTreatment* FirstPendingTreatment(TTreatmentType Type) const;
    bool TreatmentPlannedBeforeDate(TTreatmentType Type, const QDate& BeforeDate) const;
    bool TreatmentActivityPlannedBeforeDate(const QDate& BeforeDate) const;

    // The tree of the list: a root (image 26), with ShowTreatmentTypes six type nodes
    // holding their treatments, latest planned first; without, every treatment under
    // the root in InPlannedBeforeDoneOrder.
    TTreatmentTreeNode Generate_tvTreatments(bool ShowTreatmentTypes);

    // The element TreatmentList at Indent.
    void AsXML(QStringList& Lines, int Indent) const;
    // Reads a TreatmentList element (only when it has children). Treatments are
    // replaced only when the element holds a Treatment. False when a value could not
    // be read (the rest is read all the same).
    bool LoadFromXMLNode(const TXmlNode& TreatmentListNode);

    // The HTML page of all treatments; Header (escaped) on the left of the title bar.
    QString TreatmentReport(const QString& Header) const;
    QString TreatmentsShortReport() const;

    TTreatment* SelectedTreatment = nullptr;
    bool SelectedIsNew = false;

private:
    TTreatment* FirstNotDone(const std::function<bool(const TTreatment&)>& Wanted) const;
    std::vector<std::unique_ptr<TTreatment>> FList;
    QString FTreatmentListName;
    QDate FHorseOKToStartDate;
};

// The known treatment names of one country: six lists in the order of TTreatmentType.
struct TTreatmentDescriptor {
    QStringList Lists[TreatmentTypeCount];
};

// Treatment names per country and type: the server's defaults supplemented with the
// user's own names.
class TTreatmentDescriptorsOrganizer {
public:
    TTreatmentDescriptorsOrganizer() = default;

    // Adds the country with six empty lists (nothing when it is present).
    void AddCountry(int Country);
    bool HasCountry(int Country) const;
    int ActiveCountry() const { return FActiveCountry; }
    void SetActiveCountry(int Country) { FActiveCountry = Country; }
    // The codes of all countries as decimal text, sorted as text.
    QStringList GetCountryList() const;
    QStringList CountryList() const { return GetCountryList(); }
    // Empties the six lists of the active country.
    void Clear();
    // A copy of the names of that type for the active country (empty when the country
    // is not present).
    QStringList GetTreatmentNames(TTreatmentType TT) const;
    // Position of the name (case ignored), -1 when absent.
    int GetIndex(TTreatmentType Key, const QString& CurrentTreatmentName) const;
    // Appends the name to the active country's list unless it is there (case ignored);
    // the country is added when missing.
    void AddUserTreatment(TTreatmentType TreatmentType, const QString& TreatmentName);
    // Every named treatment of the list, for the country of the active language.
    void AddUserTreatmentNames(const TTreatmentList& TreatmentList);
    void ChangeExistingName(TTreatmentType Key, int Index, const QString& TreatmentName);
    void DeleteNameAndURL(TTreatmentType Key, const QString& TreatmentName);
    // Merges the supplement's names by name: each name once (case ignored), this
    // organizer's order first, then the supplement's new names in their order.
    void SupplementWithUserTreatmentNames(const TTreatmentDescriptorsOrganizer& Supplement);

    // Reads a file. A file that cannot be parsed is reported through the notifier and
    // renamed with "_Error"; false then, and false for a missing file. A Country
    // element that repeats a country or has no numeric id is skipped with an error-log
    // line.
    bool LoadfromXMLFile(const QString& FileName);
    // Reads one Country element; false when it was skipped.
    bool LoadfromXMLNode(const QDomNode& CountryNode);
    // Writes the file through the save routine; raises ELynvaleException on failure
    // (the old file stays).
    void SaveToXMLFile(const QString& FileName) const;
    void AsXML(QStringList& Lines, int Indent) const;

private:
    TTreatmentDescriptor* ActiveDescriptor();
    const TTreatmentDescriptor* ActiveDescriptor() const;

    std::map<int, TTreatmentDescriptor> FTreatmentNamesDict;
    int FActiveCountry = 0;
};

// List tag of a type in the names file: VetTreatments, Worming, Vaccinations, Shoeing,
// ReproductionTreatments, UserTreatments.
QString TreatmentNamesListTag(TTreatmentType Type);
