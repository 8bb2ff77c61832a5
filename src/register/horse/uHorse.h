#pragma once
// One horse of a stable (THorse) and one ration saved on the server (TRationInfo).
//
// Where the parts of a horse live:
//   uHorse.h / uHorse.cpp      the record: fields, construction, checksum, predicates,
//                              breed and owner accessors, ration helpers
//   stable/uHorseInStable.cpp  the members that read the owning stable: set-up of a new
//                              horse, stable name and type, meal hours, the horse window
//   uttryksobjWords.cpp        the values of a requirement equation's words
//   uHorseGrowth.cpp           ages, pregnancy and lactation, body-weight estimates and
//                              growth curves (members below and free functions at the end)
//   uHorseData.h               TAnimalData (the AnimalData element)
//   uHorseUserInfo.h           THorseUserInfo (the HorseUserInfo element)
//   uWeight.h                  TWeight, TWeights (the BodyWeights element)
//   uBreed.h, uBreeds.h        breeds and the two global breed collections
//   uStable.h                  the owning stable
//   IHorseWindows.h            the horse window seam; IOwnerContacts.h the address book
// The horse's XML element, requirement computation, treatments, reports and server
// mirror are added in their own units beside these.

#include "foundation/translation/Countries.h"
#include "foundation/translation/HorseConst.h"
#include "register/horse/uHorseData.h"
#include "register/horse/uHorseUserInfo.h"
#include "register/requirements/IHorseWords.h"
#include "register/treatments/uTreatments.h"
#include "register/horse/uWeight.h"
#include "foundation/text/ComRut.h"
#include "foundation/server/uServerBase.h"
#include "foundation/xml/XmlKeptElements.h"
#include "foundation/xml/XmlNode.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDomNode>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TBreed;
class TFeed;
class TFeedList;
class TStable;
class T3EnergyObject;
class T3ProteinObject;
class T3Requirement;

class TRationInfo {
public:
    TRationInfo() = default;
    TRationInfo(const QDate& ADate, const QString& AName, const QString& AExternalID)
        : FDate(ADate), FName(AName), FExternalID(AExternalID)
    {
    }
    static std::unique_ptr<TRationInfo> CreateCopy(const TRationInfo& ARationInfo)
    {
        return std::make_unique<TRationInfo>(ARationInfo);
    }
    // Name, a blank and the date day/month/year.
    QString ReportText() const;

    QDate FDate;
    QString FName;
    QString FExternalID;
};

using TRationDictionary = std::map<int, std::unique_ptr<TRationInfo>>;

class THorse : public IHorseWords {
public:
    THorse();
    explicit THorse(const QString& AHorseName);
    // Tells its open windows that the horse goes; deletes no file.
    ~THorse() override;
    THorse(const THorse&) = delete;
    THorse& operator=(const THorse&) = delete;

    // A maintenance horse with AHorse's breed, sex and last weight (theoretical, today).
    static std::unique_ptr<THorse> CreateMaintenanceCopy(const THorse& AHorse);

    // ---- identity, owner, dates
    QString GetName() const { return FHorseName; }
    void SetName(const QString& Value) { FHorseName = Value; }
    QString Name() const { return FHorseName; }
    QString HorseName() const { return FHorseName; }
    QString HorseOwner;
    int BreedID = 0;
    QDate CreatedDate() const { return FCreatedDate; }
    void SetCreatedDate(const QDate& Value) { FCreatedDate = Value; }
    QDate ArchivedDate() const { return FArchivedDate; }
    void SetArchivedDate(const QDate& Value) { FArchivedDate = Value; }
    QDate LastUpdated() const { return FLastUpdated; }
    void SetLastUpdated(const QDate& Value) { FLastUpdated = Value; }
    bool IsArchived() const { return FArchived; }
    void SetArchived(bool Value) { FArchived = Value; }
    bool IsGrazing = false;
    TStable* OwnerStablePtr = nullptr; // not owned

    // ---- server identities
    int ServerID() const { return FServerID; }
    void SetServerID(int Value) { FServerID = Value; }
    QString ExternalServerID() const { return FExternalServerID; }
    void SetExternalServerID(const QString& Value) { FExternalServerID = Value; }
    TRationDictionary& RationDictionary() { return FRationDictionary; }
    const TRationDictionary& RationDictionary() const { return FRationDictionary; }

    // ---- owned parts
    TAnimalData Data;
    TWeights BodyWeights;
    THorseUserInfo UserInfo;
    std::unique_ptr<TFeedList> FeedList; // the ration
    TTreatmentList TreatmentList;
    QStringList MealHours;
    int NumberOfMeals = 0;
    QByteArray& DiaryRTF() { return FDiaryRTF; }
    const QByteArray& DiaryRTF() const { return FDiaryRTF; }
    QByteArray& DiaryStream() { return FDiaryStream; }
    QByteArray& HorseOwnerInfoStream() { return FHorseOwnerInfoStream; }
    const QByteArray& HorseOwnerInfoStream() const { return FHorseOwnerInfoStream; }
    QByteArray& HorseDescriptionStream() { return FHorseDescriptionStream; }
    const QByteArray& HorseDescriptionStream() const { return FHorseDescriptionStream; }
    QByteArray& HorseConditionStream() { return FHorseConditionStream; }
    const QByteArray& HorseConditionStream() const { return FHorseConditionStream; }
    QByteArray& VetTreatmentStream() { return FVetStream; }
    QByteArray& VaccinationStream() { return FVaccinationsStream; }
    QByteArray& ShoeingStream() { return FShoeingStream; }
    QByteArray& WormingStream() { return FWormingStream; }
    QByteArray& TrainingSessionsStream() { return FTrainingSessionsStream; }
    std::unique_ptr<QStringList> WebHorseFileNames; // present only for web horses

    // ---- values of the running program
    int ChecksumStart = 0;
    bool CreatedNowByUser = false;
    double LastPeriodsWeightGain = 0.0;
    TMobileReportType MobileReportType = mbSingleHorseOwner;
    QString AgentMessage;
    double DigestibleEnergyRequirement = 0.0;
    double MetabolisableEnergyRequirement = 0.0;
    double NetEnergyRequirement = 0.0;
    double DigestibleMaintenanceEnergy = 0.0;
    double MetabolisableMaintenanceEnergy = 0.0;
    double NetMaintenanceEnergy = 0.0;
    double NRCRequirementDE = 0.0;
    double NRCRequirementCP = 0.0;
    QString WebHorseCountryName;
    QString WebHorseRegionName;
    QString WebHorseVarnholdID;
    QString WebConsultantUserID;
    QString WebConsultantName;

    // Weights, ration, animal data, three text streams and the two name lengths,
    // summed unsigned and wrapped to 32 bits, with a hash of the weights, ration amounts
    // and animal data as stored, so that a small change of them counts too.
    int CheckSumNow() const;

    // ---- set-up
    // Defaults of a horse the user creates; the stable's preselected breed when found.
    void InitializeNewHorse();
    // Adult: maintenance, work factor 0, ration cleared on request (the views told of what
    // changed). Young: unchanged, the user is told.
    void ResetHorseObjectvalues(bool ClearFeedList);
    void SetNoMatingDate() { Data.MatingDate = QDate(); }

    // ---- accessors
    // The stored e-mail, else the address book's contact for the owner (which may ask
    // the user); empty when there is none. Never throws.
    QString OwnerEmail();
    // Stores the trimmed e-mail and hands it to the address book with the owner's name.
    void SetOwnerEmail(const QString& Value);
    QString StoredOwnerEmail() const { return FOwnerEmail; }
    QString StableName() const;
    bool IsModelHorse() const;
    TBreed* GetBreed() const;
    QString DisplayBreedName(int Country) const;
    // The breed's mare weight, whatever the horse's sex (500 kg without one).
    double MotherAdultWeight() const;
    TBloodType BloodType() const;
    double HorseBreedAdultBodyWeight() const;
    QString HorseBreedAdultBodyWeightText() const;
    double BreedAdultWeight() const;
    double GetIntake(const QString& Nutrient) const;
    // The ration's first feed of type pasture that the working collection knows (ration
    // order); null when none. FeedID, when given, gets its ID in the ration (0 when none).
    std::shared_ptr<TFeed> GetFirstPastureFeed(int* FeedID = nullptr) const;
    QString GetFirstFreeRationName(const QString& AName) const;
    bool RationNameDuplicated(const QString& AName) const;
    int HullIndex() const;
    // The horse's picture file; empty when the chosen picture is not there.
    QString ActiveImageFileName() const;
    void ClearServerIDs();

    // ---- server copy (the requests go through GServerStableCollection(), uServerMirror.h)
    // The JSON texts sent for the horse: the whole horse, its meal hours, its body weights.
    QString ServerPayload() const;
    QString ServerMealsPayload() const;
    QString ServerBodyWeightPayload() const;
    // Creates the horse under its owner stable's server copy; offline nothing is sent.
    TServerOperationResult ServerCreate(int StableServerID);
    // Renames the server copy; any status but 204 is shown to the user.
    void ServerUpdateHorse();
    // Deletes the server copy when the server has it; a failure is shown to the user.
    void ServerDelete();
    std::unique_ptr<THorse> ServerGetHorse(int HorseID);
    // Puts the owner stable (again, when the server lost it), the horse and its ration on
    // the server; failures are added to ErrorList.
    void RegisterHorseOnServer(QStringList& ErrorList);
    // A horse without a server ID that lost it here (a restored backup) takes its server
    // copy's again: the horse of its stable's server copy named exactly as this one whose
    // ID no horse of the stable here carries. True when found.
    bool AdoptServerCopyByName();
    TServerOperationResult ServerHorseRationCreate();
    void CreateRationOnServer();
    bool ServerUpdateRation(int RationID);
    std::unique_ptr<TFeedList> ServerGetRation(int RationID);
    bool ServerDeleteRation(int RationID);
    // Updates the ration on the server when it is there, else creates it; true when the
    // ration is on the server afterwards.
    bool EnsureRationOnServer();
    // The ration dictionary becomes the server's view; unchanged when the horse cannot be read.
    // True when the server's horse came back (the dictionary is the server's).
    bool ServerUpdateOfRationDictionary();
    // Refreshes the dictionary and adds every server ration name to ServerNames.
    void UpdateServerRationNames(QStringList& ServerNames);
    int GetRationID(const QString& RationName) const;
    int GetLastServerRationCreationID() const;
    void GetRationNameIDList(TNameIdPairList& List) const;
    QString ReportRationDictionaryContent();
    // The horse's mobile page (empty without a page builder).
    QString PrepareMobileFile();
    // Publishes the mobile page; tells the user when it could not. True when published.
    bool PostMobileSingleHorseHtml();
    void SetMobileReportType(TMobileUserReportChoice UserChoice);
    // The stable's meal count and times taken; each feed's stored split is kept.
    void SyncToStableMealHours();
    bool HasMealInformation() const;
    // A ration of one roughage without amount gets 1.5 kg dry matter per 100 kg of the last
    // body weight (a grazing horse's ration stays); the views are told.
    void SetStartRoughageDMIntake();

    // ---- state predicates
    bool IsAdult() const { return Data.AnimalCategory != acYoung; }
    bool IsFed() const;
    // 0.1009 < work factor < 0.102 (the active-horse mark).
    bool IsActiveHorse() const;
    bool IsTrained() const;
    bool IsPregnant() const;
    bool IsOnPasture() const;

    // ---- windows
    // Brings an open window to the front; otherwise opens one through the registered
    // windows, syncs the meal hours when they differ, sets its caption and ChecksumStart.
    void ShowfrmHorseInfo();

    // ---- ages, periods, weights and growth (uHorseGrowth.cpp)
    int YoungHorseAgeInMonths() const;
    int AgeInDays() const;
    int PregnancyMonth() const;
    int LactationMonth() const;
    int DaysPregnant() const;
    int DaysInlactation() const;
    int DaysToFoaling() const;
    QDate ExpectedPartusDate() const;
    // The last weight in list order; without weights the made-up weight of today.
    double GetLastBW() const;
    TWeight* LastRegisteredBodyWeight() const { return BodyWeights.GetLastRegisteredWeight(); }
    // A young horse's growth-curve weight of today; an adult's last weight, an adult
    // without weights first getting its made-up weight.
    double BodyWeightNow();
    double BirthWeight() const;
    // The adult weight a young horse grows toward: its expected adult weight, or its
    // breed's weight for its sex when none is set.
    double GrowthAdultWeight() const;
    // The weight taken in the user's place on Date: an adult's breed weight for its sex,
    // a young horse's growth-curve weight. Never 0 kg. Adult: as an adult or not.
    double MadeUpBodyWeight(double Date) const { return MadeUpBodyWeight(Date, IsAdult()); }
    double MadeUpBodyWeight(double Date, bool Adult) const;
    // Adds that weight, dated Date: not marked weighed, never written nor asked about.
    void AddMadeUpBodyWeight(double Date) { AddMadeUpBodyWeight(Date, IsAdult()); }
    void AddMadeUpBodyWeight(double Date, bool Adult);
    // Each made-up weight anew from the horse as it is now (its breed, sex, age).
    void RenewMadeUpBodyWeights();
    double TheoreticalBodyWeight(double ActualDate) const;
    double TheoreticalBodyWeightAt(double ActualDate) const;
    double TheoreticalGain(double ActualDate) const;
    double CalculateBodyWeight() const;
    int CalculateChestGirth(double BW);
    void SetInitialBodyweights(TAnimalCategory Category, const TBreed* Breed, TSex Sex);
    void InitializeYoungHorseBodyWeights();
    double BloodTypeSexMaintenanceFactor() const;

    // ---- physiology read by the requirement formulas and equations (uHorsePhysiology.cpp)
    // Last weight to the power 0.75; 0 without weight.
    double MetVekt() const;
    TMaintLevel_NRC2007 Maintenancelevel_NRC2007() const;
    // Sweat, kg per day.
    double Sweatloss() const;
    // Milk, kg per day, of a lactating mare by days since foaling.
    double MilkProduction() const;
    // Daily demand of the fetus for "Energy" (Mcal DE) or "Protein" (g CP); 0 otherwise.
    double FetalDemands(const QString& Nutrient) const;
    // The value of a requirement equation's word (uttryksobjWords.cpp).
    double HorseWordValue(THorseWord Word, const QString& Nutrient) const override;

    // ---- intake capacity, kg dry matter per day (uHorseIntake.cpp); the forms that read
    // BodyWeightNow give an adult without weights its breed's weight first
    double MaxDMIntake();
    double MinRoughageDMIntake();
    double DMIntake_NRC2007() const;
    double PastureDMIntake();
    // The verdict on the ration's Nutrient ("Starch", "Sugar", "Fibre") per kg body
    // weight; a ration without it, or a horse without weight, leaves both unchanged.
    void SetIntakeEvaluationText(const QString& Nutrient, QString& Text, QColor& TextColor);

    // ---- requirements under the user's requirement system (uHorseRequirements.cpp),
    // compliance flags (uHorseFlags.cpp) and information texts (uHorseTexts.cpp)
    // The daily requirement of Nutrient (the same as GetT3Requirement).
    double GetRequirement(const QString& Nutrient);
    double GetT3Requirement(const QString& Nutrient);
    // Intake minus requirement.
    double GetBalance(const QString& Nutrient);
    // Energy in the user's selected energy output (also left in that object).
    double GetT3EnergyRequirement(const T3Requirement& Requirement);
    // Protein in the type's own basis.
    double GetT3ProteinRequirement(const T3Requirement& Requirement);
    double GetT3AminoAcidRequirement(const T3Requirement& Requirement, const QString& Nutrient);
    // The built-in formulas, in the type's default energy expression and protein basis.
    void T3EnergyRequirement(const T3Requirement& Requirement, T3EnergyObject& EO);
    void T3ProteinRequirement(const T3Requirement& Requirement, T3ProteinObject& PO);
    double Nrc2007EnergyRequirement(const T3Requirement& Requirement);
    double Nrc2007ProteinRequirement(const T3Requirement& Requirement);
    double NordicEnergyRequirement();
    double NordicProteinRequirement(const T3Requirement& Requirement);

    // GfE 2014 (uHorseGfe2014.cpp): energy MJ ME, protein g DCP, minerals and vitamins in
    // their nutrients' units; INRA and CBV (uHorseInraCbv.cpp): energy in feed units (NE),
    // protein g DCP, for "Energy", "Protein" and "Lysine".
    double Gfe2014Requirement(const QString& Nutrient);
    // Maintenance variant B.
    double Gfe2014EnergyRequirement();
    // Maintenance variant A (the energy of T3EnergyRequirement).
    double Gfe2014DispatchEnergyRequirement();
    // Sets MetabolisableMaintenanceEnergy from the horse's maintenance copy.
    double Gfe2014ProteinRequirement();
    double Gfe2014AminoAcidRequirement(const QString& Nutrient);
    double Gfe2014VitMinRequirements(const QString& Nutrient);
    // The NRC 2007 equation's value; the active requirement is left as it was.
    double Gfe2014NRCRequirementFallback(const QString& Nutrient);
    double Gfe2014MilkNutrientRequirement(const QString& Nutrient) const;
    double Gfe2014MilkProduction() const;
    void Gfe2014YounghorseBWandGain(double& BW, double& Gain) const;
    // Variant B energy of the horse's maintenance copy, without making the copy.
    double Gfe2014MaintenanceCopyEnergy() const;
    double INRAEnergyProteinLysineRequirement(const QString& Nutrient);
    double DutchEnergyProteinLysineRequirement(const QString& Nutrient);

    TFlag GetFlag(const QString& Nutrient);
    // The same with the nutrient's requirement as GetRequirement gives it, already computed.
    TFlag GetFlag(const QString& Nutrient, double Requirement);
    bool GetFlagCobaltB12Combined(const QString& Nutrient);

    QString AgeDescription() const;
    QString SexDescription() const;
    QString BloodTypeDescription() const;
    QString BloodTypeText() const;
    QString BreedInfo() const;
    QString BreedText() const;
    QString AdultOrYoungText() const;
    QString AdultTrainingInfo() const;
    QString AdultTrainingDescription() const;
    QString BodyWeightCorrectionText() const;
    // The active horse's mark as the reports say it: "Active horse, increased energy ...".
    QString ActiveHorseEnergyText() const;
    QString GrazingInfo() const;
    QString HorseTypeInfo() const;
    void GetStaticInformation(QStringList& sl) const;
    // Adds a theoretical weight to an adult without weights first.
    void GetDynamicInformation(QStringList& sl);
    void GetHorseDescriptions(QStringList& sl, bool UpdateCurrentInfo);
    void GetHorseFeedingInfo(QStringList& sl);
    void StatusInfo(QStringList& sl) const;

    // True while today lies before the treatment list's OK-to-start date.
    bool HasQuarantine() const;

    // ---- the Horse element and the files of one horse (uHorseXML.cpp)
    // The element: tag at Indent, children at Indent + 2.
    void HorseAsXML(QStringList& sl, int Indent) const;
    void AsXML(QStringList& sl, int Indent) const { HorseAsXML(sl, Indent); }
    // The element at Indent + 2 with the ration in its export form.
    void AsExportXML(QStringList& sl, int Indent) const;
    // Reads a Horse node. Each value is read on its own: one that cannot be read keeps
    // its value, the first such failure is told once, and the rest is read; then the
    // migrations and weight repairs run. Never raises.
    void LoadFromXMLNode(const TXmlNode& HorseNode);
    // Single-horse file: declaration, element at indent 0 (UTF-8 with byte-order mark,
    // CR LF). Raises ELynvaleException naming the file; the old file stays.
    void Savetofile(const QString& FileName) const;
    // The element at indent 2, no declaration.
    void MakeTemporaryXMLFile(const QString& FileName) const;
    // Reads a file whose document element is Horse; another root changes nothing. A
    // missing or damaged file is told through the notifier.
    void LoadFromFile(const QString& FileName);
    // True when the file parses and its document element is Horse.
    static bool IsXMLExportFile(const QString& FileName);
    // <export-import folder><horse>[<stable>]_HorseExportImport.xml, names made safe;
    // empty without an owning stable.
    QString ExportImportFileName() const;
    // Writes the export file; the saved message unless Silent. Returns the file name
    // (empty without a stable). Raises ELynvaleException on a failed save.
    QString SaveAsExportFile(bool Silent);
    void ImportFromXMLExportFile(const QString& ExportFileName) { LoadFromFile(ExportFileName); }
    // Copies this horse's content into Horse through the writer and the reader (in
    // memory). A failure is told, never raised; Horse keeps what was read.
    void TransferValuesToClonedHorse(THorse& Horse) const;

    // ---- diagnostics
    QString TestReport() const;
    void TestReport(QStringList& sl);

    // ---- web-horse intake (uHorseWebIntake.cpp)
    // Fills this new horse from a web horse's Horse element: data, ration with template
    // roughage (when asked), diary account, owner contact block and attachments saved
    // under safe names. False with *Error when a value cannot be read (the horse is then
    // partly filled and must be discarded); never throws.
    bool LoadFromWebHorseNode(const QDomElement& HorseNode, bool AddTemplateRoughageFeed, QString* Error = nullptr);
    // The file's document element must hold a Horse child first; otherwise the user is
    // told. False when the horse was not read.
    bool LoadFromWebHorseFile(const QString& FileName, bool AddTemplateRoughageFeed);
    // The owner's contact block ("{Country=...} ... {Phone=...}"); empty when none.
    QString WebHorseContactBlock() const;
    QString WebHorseCustomerName() const;
    QString WebHorseEmail() const;
    QString WebHorsePhone() const;
    // Diary lines holding Extension (lower case), cut before a "\par".
    void GetWebHorseFiles(const QString& Extension, QStringList& sl) const;
    // Adds the owner to the address book unless a contact of that name exists.
    void AddWebHorseContactInfo();

private:
    mutable bool FUseExportXMLFileMode = false;
    // Children of the Horse element that this version does not read, written back in place.
    TXmlKeptElements FKeptElements;
    QString FHorseName;
    QString FOwnerEmail;
    QDate FCreatedDate;
    QDate FArchivedDate;
    QDate FLastUpdated;
    bool FArchived = false;
    int FServerID = 0;
    QString FExternalServerID;
    TRationDictionary FRationDictionary;
    QByteArray FDiaryRTF;
    QByteArray FDiaryStream;
    QByteArray FHorseOwnerInfoStream;
    QByteArray FHorseDescriptionStream;
    QByteArray FHorseConditionStream;
    QByteArray FVetStream;
    QByteArray FVaccinationsStream;
    QByteArray FShoeingStream;
    QByteArray FWormingStream;
    QByteArray FTrainingSessionsStream;
};

// ---- unit-level date checks and curves (no horse needed)
int AdultAgeInYears(const QDate& BirthDate);
QDate ThreeYearsAgo();
bool IsBirthDateOfAdultInvalid(const QDateTime& D);
bool IsLaterThanThreeYearsAgo(const QDate& D);
bool IsImplausibleRecentDate(const QDateTime& D);
bool IsImplausibleDate(const QDateTime& D);
bool IsNotLaterThanWeekAfter(const QDate& A, const QDate& B);
QDate EarliestRematingDate(const QDate& PartusDate);
bool IsEmptyOrReversedPeriod(const QDate& Start, const QDate& End);
bool TodayInPeriod(const QDate& Start, const QDate& End);
// Growth curve of the active requirement system; D and B day serials, A adult kg.
double TheoreticalBodyWeightCurve(double D, double B, double A);
double TheoreticalGainCurve(double D, double B, double A);
double YoungHorseTheoreticalGain(const THorse& Horse, double D);
// The breed's male weight for a male, its female weight for any other sex; 500 kg without a
// breed or when the breed lacks that weight.
double BreedAdultWeightForSex(const TBreed* Breed, TSex Sex);
// A picture file in Folder whose name matches Name ignoring case; empty when none,
// and for a name holding "/", "\" or "..".
QString FindFileIgnoringCase(const QString& Folder, const QString& Name);
