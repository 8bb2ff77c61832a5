#pragma once
// A collection of breeds (TBreeds) and the two global collections: the standard
// breeds from the server (breeds.json in the off-line folder) and the user's breeds
// (UserBreeds.json in the user-data folder, which is backed up). A standard breed the
// user picked is one object held by both collections.

#include "register/breeds/uBreed.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

using TBreedPtr = std::shared_ptr<TBreed>;

class TBreeds {
public:
    TBreeds() = default;
    TBreeds(const TBreeds&) = delete;
    TBreeds& operator=(const TBreeds&) = delete;

    int NextNegativeID = -1;
    int MinExistingNegativeID = 0;

    // Ignored when the ID is present.
    void AddBreed(const TBreedPtr& Breed);
    void RemoveBreed(int ID);
    void RemoveBreed(const QString& GlobalName);
    void RemoveBreed(const QString& LocalName, int Country);
    bool HasBreed(const QString& GlobalName) const;
    bool HasBreed(const QString& LocalName, int Country) const;
    bool HasBreed(int ID) const;
    int Count() const { return static_cast<int>(FBreeds.size()); }
    TBreed* GetBreed(const QString& GlobalBreedName) const;
    TBreed* GetBreed(const QString& CountryBreedName, int ActiveCountry) const;
    TBreed* GetBreed(int ID) const;
    TBreedPtr GetBreedPtr(int ID) const;
    // In the order they were added.
    const std::vector<TBreedPtr>& GetBreeds() const { return FBreeds; }

    void GetGlobalBreedNames(QStringList& sl) const;
    void GetBreedNames(int ActiveCountry, QStringList& sl) const;
    // The name without its trailing digits, then the first 1, 2 ... free in the
    // active country.
    QString GetFirstFreeBreedName(const QString& LocalizedBreedName) const;

    static QString BreedsFilename();
    static QString UserBreedsFileName();
    static QString OffLineUserBreedsFileName();

    // GET of the standard breeds from the production server. On a JSON array holding
    // at least one breed the answer is saved as breeds.json ({"breeds": ...}) and
    // returned in Json; anything else leaves the file as it was, tells the user once
    // and returns false with Json empty. Nothing is sent after an offline start.
    bool LoadFromServer(QString& Json);
    // Adds the breeds of the array "breeds"; invalid JSON throws ELynvaleException.
    void LoadFromJson(const QString& JsonS);
    // The user file; a missing file loads nothing. A damaged one (no JSON object with a
    // "breeds" array) is told and moved to a free "_Error" name, and the breeds that can
    // still be read from it are loaded. A value that cannot be read (TBreed::LoadFromJson;
    // a breed without a readable id is left out) is told once with the others, the
    // untouched file copied to a free "_Error" name. Standard IDs not in the standard
    // collection are kept and written back by the next save.
    void LoadUserBreedsFromJsonFile(const QString& FileName);
    // Invalid JSON loads nothing. Unread (when given) gets the values that could not be read.
    void LoadUserBreedsFromJson(const QString& JsonS, QStringList* Unread = nullptr);
    // Writes the user file through the atomic save; false (old file kept) on failure.
    bool SaveUserBreedsToJSONFile(const QString& FileName) const;
    QString UserBreedsAsJson() const;
    // The legacy XML; a damaged file is renamed "_Error" and reported, nothing loaded.
    void LoadFromXMLFile(const QString& FileName);

    int GetNextNegativeID() { return NextNegativeID--; }
    void ResetNegativeIDSequence();
    void RemoveTestBreedsOnly();

    QString BreedsAsJson() const;
    bool SaveToJSONFile(const QString& FileName) const;
    void LoadFromJSONFile(const QString& FileName);
    QString AsXML() const;
    void GetCountryList(QStringList& sl) const;
    QString ReportBreedCountryStatistics() const;

    // Standard IDs named by the user file that the standard collection lacked.
    const QList<int>& PendingStandardIDs() const { return FPendingStandardIDs; }

private:
    std::vector<TBreedPtr> FBreeds;
    QList<int> FPendingStandardIDs;
};

// The two global collections (owning; replaced by start-up and by tests).
std::unique_ptr<TBreeds>& GStandardBreeds();
std::unique_ptr<TBreeds>& GUserBreeds();
// Both collections new and empty (tests, and the register holder's start).
void ResetBreedCollections();

// A well-formed user-breeds text of every breed object of Text's "breeds" array that
// parses on its own (a truncated or garbled file keeps what can be read).
QString SalvageUserBreedsJson(const QString& Text);

// Start-up: when the user-data folder holds no UserBreeds.json but the off-line folder
// does, the off-line copy is copied there (and kept). True when it was adopted.
bool AdoptOffLineUserBreedsFile();
