#pragma once
// Body weights of a horse: one dated weight (TWeight) and the horse's list of them
// (TWeights), stored as the BodyWeights element of the horse.
//
// The list is kept sorted by whole days (stable: entries of one day keep their order),
// so the last entry is the latest weight for every caller. Add, SetWeight and the
// reader re-sort; Insert places an entry where the caller says and re-sorts as well.

#include "foundation/xml/XmlNode.h"

#include <QDateTime>
#include <QDomNode>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TWeight {
public:
    TWeight() = default;
    TWeight(double ADate, double AWeigth, int AWeightRegistration = 0);

    double Date = 0.0;          // day serial; a time of day only on estimates for "now"
    double Weight = 0.0;        // kg
    int WeightRegistration = 0; // 1 registered by the user, 0 theoretical
    // Made up by the program in the user's place: shown and used, never written nor
    // summed; a value the user gives it makes it the user's.
    bool MadeUp = false;

    // The Weight line at Indent + 2 blanks.
    void AsXML(QStringList& sl, int Indent) const;
    QString AsXML() const;
    // Date, Kg and RegBW attributes; a RegBW that is no integer throws EConvertError.
    void LoadFromXMLNode(const TXmlNode& WeightNode);
    // "05.03.2024, 513 kg" in the short date format; empty when formatting fails.
    QString DateKgText() const;
    QString ReportValues() const;
    double WholeDay() const; // the day without its time
};

class TWeights {
public:
    TWeights() = default;
    TWeights(const TWeights&) = delete;
    TWeights& operator=(const TWeights&) = delete;

    // A registered 50 kg dated today - 360 and a theoretical 250 kg dated yesterday.
    static std::unique_ptr<TWeights> CreateTest();

    // Takes BodyWeight; the list is re-sorted.
    void Add(std::unique_ptr<TWeight> BodyWeight);
    void Add(double ADate, double Weight, int WeightRegistration);
    // A weight made up in the user's place (THorse::AddMadeUpBodyWeight), not marked weighed.
    void AddMadeUp(double ADate, double Weight);
    // At Index (kept within the list), the order left as it is.
    void Insert(int Index, std::unique_ptr<TWeight> Weight);
    // Before the first entry dated on or after Weight's day.
    void InsertByDate(std::unique_ptr<TWeight> Weight);

    int Count() const { return static_cast<int>(FList.size()); }
    TWeight* GetWeight(int index) const;
    TWeight* GetLast() const;
    // Copies Value into entry Index, or appends a copy at or beyond the end.
    void SetWeight(int index, const TWeight& Value);
    void Delete(int Index);
    // Deletes every entry dated after DeleteDate's day.
    void DeleteByDate(double DeleteDate);
    void Clear();

    TWeight* MaxWeight() const;
    TWeight* GetLastRegisteredWeight() const;
    int RegisteredWeightsCount() const;
    void RegisterAllWeights();
    void DeleteUnregisteredWeights();
    void DeleteMadeUpWeights();
    void SortByDate();
    QString GetLastAsKgString() const;
    // Sum of Trunc(kg) + Trunc(day) over the entries the file keeps (not the made-up
    // ones), unsigned, wrapped to 32 bits.
    int CheckSum() const;

    // The element; a made-up entry is left out.
    void Asxml(QStringList& sl, int Indent) const;
    // Clears the list and reads every Weight child (other children are skipped).
    void LoadFromXMLNode(const TXmlNode& WeightsNode);

    void GetWeightsAsHTML(QStringList& sl) const;
    QString ReportAsXML() const;
    QString TestReport() const;
    void TestReport(QStringList& sl) const;

private:
    std::vector<std::unique_ptr<TWeight>> FList;
};
