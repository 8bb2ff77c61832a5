// The Horse element, its reader with the repairs and migrations by file version, and
// the files of one horse.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/common/RegisterTexts.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlChildIndex.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/xml/XmlNode.h"

#include <functional>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// The program's version number; files of a lower version are migrated.
constexpr double ProgramVersion = 3.507;

// Child and Present are used together when reading an old Breed element: Present tells a missing
// element apart from an empty one, so only the weights and blood type actually written replace the
// new breed's own values.
QString Child(const TXmlNode& Node, const QString& Tag) { return Node.firstChildElement(Tag).text(); }
bool Present(const TXmlNode& Node, const QString& Tag) { return !Node.firstChildElement(Tag).isNull(); }

// A date; empty text gives a null date; unreadable text raises.
QDate ReadDateText(const QString& Text)
{
    // Surrounding whitespace is dropped first, so a blank or whitespace-only element also gives
    // the null date instead of reaching ParseDateText.
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return QDate();
    return ParseDateText(text);
}

// "-1" and any other non-zero integer true, "0" false, "true"/"false" in any case;
// empty is false. Anything else raises.
bool ReadBooleanText(const QString& Text)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return false;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Example: "-1", as HorseAsXML writes for an archived horse, gives -1 and so true; "0" gives 0
    // and so false.
    return StrToInt(text) != 0;
}

// Today as a day serial, the form TWeight dates use, so made-up weights can be compared with
// WholeDay of stored weights.
double XmlTodaySerial() { return DateToDelphiSerial(ClockToday()); }

} // namespace

// Strict comparison: on the start date the treatment list gives, the quarantine is already over.
bool THorse::HasQuarantine() const { return ClockToday() < TreatmentList.HorseOKToStartDate(); }

void THorse::HorseAsXML(QStringList& sl, int Indent) const
{
    // first marks where this horse's lines begin, since sl may already hold other lines;
    // FKeptElements uses it at the end to insert the elements kept from reading relative to this
    // Horse element rather than the start of the list.
    const qsizetype first = sl.size();
    const QString in = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Horse"));
    // When read back, 3.50 is below ProgramVersion but matches neither migration case (exactly
    // 3.25, or below 3.41), so a file written here runs no migration.
    sl << in + XmlFileVersionElement(QStringLiteral("3.50"));
    sl << in + XmlElement(QStringLiteral("ServerID"), QString::number(FServerID));
    sl << in + XmlElement(QStringLiteral("ServerExtID"), FExternalServerID);
    // The reader takes the name only from the Base64 Name; Name0 is in its known set, so it is
    // neither read nor kept as an unknown element.
    sl << in + XmlElement(QStringLiteral("Name"), EncodeBase64Text(FHorseName));
    sl << in + XmlElement(QStringLiteral("Name0"), FHorseName);
    sl << in + XmlElement(QStringLiteral("HorseOwner"), EncodeBase64Text(HorseOwner));
    sl << in + XmlElement(QStringLiteral("CreatedDate"), DateToDMYSlash(FCreatedDate));
    // Written as -1/0 for ReadBooleanText; ArchivedDate follows only for an archived horse,
    // matching the reader, which reads it only when IsArchived was true.
    sl << in + XmlElement(QStringLiteral("IsArchived"), FArchived ? QStringLiteral("-1") : QStringLiteral("0"));
    if (FArchived)
        sl << in + XmlElement(QStringLiteral("ArchivedDate"), DateToDMYSlash(FArchivedDate));
    sl << in + XmlElement(QStringLiteral("LastUpdated"), DateToDMYSlash(FLastUpdated));
    sl << in + XmlElement(QStringLiteral("IsGrazing"), BoolToText(IsGrazing));
    // The diary goes as Base64 and is read back with Base64ToStream; the text streams below go as
    // UTF-8 text with line breaks kept and are read back with StoredTextToStream.
    sl << in + XmlElement(QStringLiteral("HorseDiary"), StreamToBase64Text(FDiaryRTF));
    const auto text = [&](const QString& tag, const QByteArray& stream) {
        sl << in + XmlElementKeepingLineBreaks(tag, StreamToUtf8String(stream));
    };
    text(QStringLiteral("HorseDescription"), FHorseDescriptionStream);
    text(QStringLiteral("OwnersHorseInfo"), FHorseOwnerInfoStream);
    text(QStringLiteral("HorseCondition"), FHorseConditionStream);
    text(QStringLiteral("Shoeing"), FShoeingStream);
    text(QStringLiteral("VetTreatments"), FVetStream);
    text(QStringLiteral("Vaccinations"), FVaccinationsStream);
    text(QStringLiteral("Worming"), FWormingStream);
    text(QStringLiteral("TrainingSessions"), FTrainingSessionsStream);
    sl << in + XmlElement(QStringLiteral("BreedID"), QString::number(BreedID));
    // The reader looks each child up by tag through TXmlChildIndex, so the order of these
    // sub-elements is free to change.
    Data.AsXML(sl, Indent + 2);
    BodyWeights.Asxml(sl, Indent + 2);
    UserInfo.AsXML(sl, Indent + 2);
    TreatmentList.AsXML(sl, Indent + 2);
    AddXmlValueList(sl, MealHours, QStringLiteral("MealHours"), Indent + 2, QStringLiteral("Item"));
    // Nothing is written when there is no feed list. The reader accepts either a FeedListExport or
    // a FeedList element and prefers FeedListExport when both are present.
    if (FeedList) {
        if (FUseExportXMLFileMode)
            FeedListAsExportXML(*FeedList, sl, Indent + 2);
        else
            FeedList->FeedListAsXML(sl, Indent + 2);
    }
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Horse"));
    // Added after the closing tag is written, so the kept lines can be placed inside this horse's
    // element using the first index.
    FKeptElements.InsertInto(sl, first, Indent + 2);
}

void THorse::AsExportXML(QStringList& sl, int Indent) const
{
    // FUseExportXMLFileMode is changed inside a const method and switches how HorseAsXML writes
    // the feed list.
    FUseExportXMLFileMode = true;
    // The guard's destructor clears the flag even when HorseAsXML throws, so a later ordinary save
    // never keeps writing the export format.
    struct TResetFlag {
        bool& Flag;
        ~TResetFlag() { Flag = false; }
    } reset{FUseExportXMLFileMode};
    HorseAsXML(sl, Indent + 2);
}

void THorse::LoadFromXMLNode(const TXmlNode& HorseNode)
{
    // Stays 0 when the Horse element has no children; 0 is below ProgramVersion and below 3.41, so
    // the grazing migration can still run on the data the horse already had.
    double fileVersion = 0.0;
    // Only the first problem is kept, so a file with many bad values gives one message at the end,
    // not one per value.
    QString firstProblem;
    // One step; a failure keeps what the step had not set, is remembered once, and the
    // next step runs.
    const auto step = [&firstProblem](const QString& tag, const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            if (firstProblem.isEmpty())
                firstProblem = tag + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    };
    // Used by sub-loaders that report problems in a list instead of throwing; an empty list leaves
    // firstProblem alone.
    const auto problems = [&firstProblem](const QString& tag, const QStringList& list) {
        if (!list.isEmpty() && firstProblem.isEmpty())
            firstProblem = tag + QStringLiteral(": ") + list.first();
    };

    // Every tag not in this set is collected into FKeptElements and written back by HorseAsXML, so
    // elements this reader does not know survive a load and save.
    static const QSet<QString> known = {
        "FileVersion",     "ServerID",       "ServerExtID",  "Name",          "Name0",       "HorseOwner",
        "CreatedDate",     "IsArchived",     "ArchivedDate", "LastUpdated",   "IsGrazing",   "HorseDiary",
        "HorseDescription", "OwnersHorseInfo", "HorseCondition", "Shoeing",    "VetTreatments", "Vaccinations",
        "Worming",         "TrainingSessions", "BreedID",    "Breed",         "AnimalData",  "BodyWeights",
        "HorseUserInfo",   "TreatmentList",  "MealHours",    "FeedList",      "FeedListExport"};
    FKeptElements.Collect(HorseNode, known);
    if (HorseNode.hasChildNodes()) {
        const TXmlChildIndex n(HorseNode);
        // 1-3
        fileVersion = n.Has(QStringLiteral("FileVersion")) ? TextToFloat(n.Text(QStringLiteral("FileVersion")))
                                                                : 3.35;
        step(QStringLiteral("ServerID"), [&] {
            if (n.Has(QStringLiteral("ServerID")))
                FServerID = StrToInt(n.Text(QStringLiteral("ServerID")));
        });
        // Read without a step and only when present, so a horse read again keeps its earlier
        // external ID when the element is missing.
        if (n.Has(QStringLiteral("ServerExtID")))
            FExternalServerID = n.Text(QStringLiteral("ServerExtID"));
        // 4-5
        FHorseName = ReplaceIllegalNameChars(DecodeBase64Text(n.Text(QStringLiteral("Name"))));
        // The owner is decoded like the name but keeps every character; only the name passes
        // ReplaceIllegalNameChars.
        HorseOwner = DecodeBase64Text(n.Text(QStringLiteral("HorseOwner")));
        // 6-10
        step(QStringLiteral("CreatedDate"), [&] { FCreatedDate = ReadDateText(n.Text(QStringLiteral("CreatedDate"))); });
        step(QStringLiteral("IsArchived"), [&] { FArchived = ReadBooleanText(n.Text(QStringLiteral("IsArchived"))); });
        // A non-archived horse keeps whatever ArchivedDate it had; the element is not consulted.
        if (FArchived)
            step(QStringLiteral("ArchivedDate"),
                 [&] { FArchivedDate = ReadDateText(n.Text(QStringLiteral("ArchivedDate"))); });
        step(QStringLiteral("LastUpdated"), [&] { FLastUpdated = ReadDateText(n.Text(QStringLiteral("LastUpdated"))); });
        // A missing or empty LastUpdated gives a null date and so becomes today; an unreadable one
        // leaves the earlier value, which is replaced only if it is also invalid.
        if (!FLastUpdated.isValid())
            FLastUpdated = ClockToday();
        // Read with TextIsTrue rather than ReadBooleanText, and only when present, so a missing
        // element keeps the current value.
        if (n.Has(QStringLiteral("IsGrazing")))
            IsGrazing = TextIsTrue(n.Text(QStringLiteral("IsGrazing")));
        // 11-13
        Base64ToStream(n.Text(QStringLiteral("HorseDiary")), FDiaryRTF);
        // Each stream is loaded from the element's text even when the element is missing, which
        // gives empty text rather than keeping the earlier stream.
        StoredTextToStream(n.Text(QStringLiteral("HorseDescription")), FHorseDescriptionStream);
        StoredTextToStream(n.Text(QStringLiteral("OwnersHorseInfo")), FHorseOwnerInfoStream);
        StoredTextToStream(n.Text(QStringLiteral("HorseCondition")), FHorseConditionStream);
        StoredTextToStream(n.Text(QStringLiteral("Shoeing")), FShoeingStream);
        StoredTextToStream(n.Text(QStringLiteral("VetTreatments")), FVetStream);
        StoredTextToStream(n.Text(QStringLiteral("Worming")), FWormingStream);
        StoredTextToStream(n.Text(QStringLiteral("TrainingSessions")), FTrainingSessionsStream);
        StoredTextToStream(n.Text(QStringLiteral("Vaccinations")), FVaccinationsStream);
        // 14
        step(QStringLiteral("Breed"), [&] {
            // The breed is resolved in this order: a numeric BreedID; otherwise an old Breed
            // element by name, first among the standard breeds, then among the user breeds, and if
            // neither matches, a new user-defined breed. With no BreedID and no Breed element, the
            // horse gets BreedID 0.
            if (n.Has(QStringLiteral("BreedID"))) {
                BreedID = StrToInt(n.Text(QStringLiteral("BreedID")));
                return;
            }
            const TXmlNode breed = n.Element(QStringLiteral("Breed"));
            if (breed.isNull()) {
                BreedID = 0;
                return;
            }
            const TXmlNode nameElement = breed.firstChildElement(QStringLiteral("Name"));
            // Old files hold the breed name either in a Name child or as the Breed element's own
            // text; both forms are accepted.
            const QString name = nameElement.isNull() ? breed.text() : nameElement.text();
            if (GStandardBreeds())
                if (const TBreed* standard = GStandardBreeds()->GetBreed(name); standard && standard->IsVarnholdBreed()) {
                    BreedID = standard->BreedID;
                    return;
                }
            // The shared user-breed list is created on demand, so the lookup and AddBreed below
            // always have a list.
            if (!GUserBreeds())
                GUserBreeds() = std::make_unique<TBreeds>();
            if (const TBreed* user = GUserBreeds()->GetBreed(name); user && user->IsUserDefined()) {
                BreedID = user->BreedID;
                return;
            }
            // The new breed takes the next negative ID of the user list and is added to that
            // shared list. A later horse naming the same breed can then match it at the user-breed
            // check above.
            auto created = TBreed::CreateUserDefined(name, GUserBreeds()->GetNextNegativeID());
            if (Present(breed, QStringLiteral("MaleWeight")))
                created->MaleWeight = TextToFloat(Child(breed, QStringLiteral("MaleWeight")));
            if (Present(breed, QStringLiteral("FemaleWeight")))
                created->FemaleWeight = TextToFloat(Child(breed, QStringLiteral("FemaleWeight")));
            if (Present(breed, QStringLiteral("BloodType")))
                created->BloodType = BloodTypeFromKeyName(Child(breed, QStringLiteral("BloodType")));
            GUserBreeds()->AddBreed(created);
            BreedID = created->BreedID;
        });
        // 15-17
        step(QStringLiteral("BodyWeights"), [&] {
            if (n.Has(QStringLiteral("BodyWeights")))
                BodyWeights.LoadFromXMLNode(n.Element(QStringLiteral("BodyWeights")));
        });
        step(QStringLiteral("HorseUserInfo"), [&] {
            if (n.Has(QStringLiteral("HorseUserInfo"))) {
                QStringList list;
                UserInfo.LoadFromXMLNode(n.Element(QStringLiteral("HorseUserInfo")), &list);
                problems(QStringLiteral("HorseUserInfo"), list);
            }
        });
        step(QStringLiteral("TreatmentList"), [&] {
            if (!n.Has(QStringLiteral("TreatmentList")))
                return;
            // The treatments are the element's: a horse read again (its last saved version)
            // keeps no treatment added since.
            TreatmentList.Clear();
            if (!TreatmentList.LoadFromXMLNode(n.Element(QStringLiteral("TreatmentList"))))
                problems(QStringLiteral("TreatmentList"), {QStringLiteral("a value could not be read")});
        });
        // 18
        step(QStringLiteral("FeedList"), [&] {
            // A feed list always exists after loading, even when the file has none; it is emptied
            // only when the file carries one of the two feed elements.
            if (!FeedList)
                FeedList = std::make_unique<TFeedList>();
            // The ration is the element's: a horse read again (its last saved version) keeps
            // no feed added since.
            if (n.Has(QStringLiteral("FeedListExport")) || n.Has(QStringLiteral("FeedList")))
                FeedList->Clear();
            if (n.Has(QStringLiteral("FeedListExport")))
                ImportFromXMLExportNode(*FeedList, n.Element(QStringLiteral("FeedListExport")).domElement());
            else if (n.Has(QStringLiteral("FeedList")))
                FeedList->LoadFromXMLNode(n.Element(QStringLiteral("FeedList")));
        });
        // 19-20
        ReadXmlChildTexts(n.Element(QStringLiteral("MealHours")), MealHours);
        // NumberOfMeals always follows the number of meal hours just read, so the two cannot
        // disagree after a load.
        NumberOfMeals = static_cast<int>(MealHours.size());
        step(QStringLiteral("AnimalData"), [&] {
            if (n.Has(QStringLiteral("AnimalData"))) {
                QStringList list;
                Data.LoadFromXMLNode(n.Element(QStringLiteral("AnimalData")), &list);
                problems(QStringLiteral("AnimalData"), list);
            }
        });
    }

    // 21: migrations by file version.
    if (fileVersion < ProgramVersion) {
        // Example: a 3.25 file has all positive weights registered. A 3.30 file with a horse that
        // is not grazing and 8 pasture hours becomes grazing if the feed list has pasture feed or
        // a user pasture quality factor is set. Pasture hours outside 1 to 24 leave it unchanged.
        if (qFuzzyCompare(fileVersion, 3.25)) {
            BodyWeights.RegisterAllWeights();
        } else if (fileVersion < 3.41 && !IsGrazing && Data.HoursOnPasture >= 1 && Data.HoursOnPasture <= 24) {
            IsGrazing = (FeedList && FeedList->HasPastureFeed()) || Data.UserDefPastureQualityFactor != 0.0;
        }
    }
    // 22: weights.
    if (IsAdult()) {
        // A theoretical weight of 0 kg (a gelding's, written by an earlier version) stands for none.
        for (int i = BodyWeights.Count() - 1; i >= 0; --i)
            if (const TWeight* w = BodyWeights.GetWeight(i); w->WeightRegistration != 1 && !(w->Weight > 0))
                BodyWeights.Delete(i);
        // The loop above runs from the end so each Delete leaves the indices still to visit
        // unchanged. An adult left with no weight gets a made-up weight for today. Otherwise, once
        // any registered weight remains, all unregistered ones are dropped.
        if (BodyWeights.Count() == 0)
            AddMadeUpBodyWeight(XmlTodaySerial());
        else if (BodyWeights.RegisteredWeightsCount() > 0)
            BodyWeights.DeleteUnregisteredWeights();
    } else {
        // A young horse keeps only registered weights. If the last one is on an earlier day than
        // today, a made-up weight for today is added; with no weights at all, nothing is added.
        BodyWeights.DeleteUnregisteredWeights();
        // Example: with the last weight's day 45000 and today 45010, a made-up weight for 45010 is
        // added; with the last weight on day 45010 itself, none is.
        if (const TWeight* last = BodyWeights.GetLast(); last && XmlTodaySerial() > last->WholeDay())
            AddMadeUpBodyWeight(XmlTodaySerial());
    }
    // 23-24
    if (Data.AnimalCategory == acBreedingMale && !(Data.BreedingPeriodStartDate < Data.BreedingPeriodEndDate))
        Data.AnimalCategory = acMaintenance;
    // The lines above move a breeding male to maintenance when the breeding period does not end
    // after it starts, equal dates included. The period's weight gain then starts from the user's
    // value.
    LastPeriodsWeightGain = Data.UserDefWeightGain;

    // One message names the horse and the first recorded problem; values read before and after the
    // failure stay loaded.
    if (!firstProblem.isEmpty())
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' '
                                   + LowerFirst(TranslateText(QStringLiteral("ReadingTxt"))) + u' '
                                   + LowerFirst(TranslateText(QStringLiteral("HorseTxt"))) + u' ' + FHorseName + kCRLF
                                   + firstProblem + kCRLF + kCRLF + TranslateText(QStringLiteral("CheckTxt")) + u' '
                                   + LowerFirst(TranslateText(QStringLiteral("InformationTxt"))) + u'!');
}

// Writes the XML declaration and then the Horse element at indent 0. The file is replaced
// atomically or the call raises, so a failed save does not leave a half-written file.
void THorse::Savetofile(const QString& FileName) const
{
    QStringList sl;
    sl << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    HorseAsXML(sl, 0);
    SaveFileAtomicallyOrRaise(FileName, LinesAsUtf8BomBytes(sl));
}

// Unlike Savetofile, no XML declaration is written, and the Horse element starts at indent 2.
void THorse::MakeTemporaryXMLFile(const QString& FileName) const
{
    QStringList sl;
    HorseAsXML(sl, 2);
    SaveFileAtomicallyOrRaise(FileName, LinesAsUtf8BomBytes(sl));
}

// An unreadable file gives a message and leaves the horse unchanged. A file whose root is not
// Horse is ignored without any message.
void THorse::LoadFromFile(const QString& FileName)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorInHorseDataTxt")) + kCRLF + FileName + kCRLF
                                   + kCRLF + error);
        return;
    }
    const TXmlNode root = document.documentElement();
    if (root.tagName() == QLatin1String("Horse"))
        LoadFromXMLNode(root);
}

// True for any readable file whose root is Horse, whether it was written as an ordinary save or as
// an export.
bool THorse::IsXMLExportFile(const QString& FileName)
{
    QDomDocument document;
    return LoadXmlDocumentFromFile(FileName, document) && document.documentElement().tagName() == QLatin1String("Horse");
}

// Empty when the horse has no owner stable. Otherwise the file name is built from the horse name
// and the stable name in brackets, both passed through SafeFileNamePart.
QString THorse::ExportImportFileName() const
{
    if (!OwnerStablePtr)
        return QString();
    return TPreferences::ExportImportFolder() + SafeFileNamePart(FHorseName) + u'[' + SafeFileNamePart(StableName())
           + QStringLiteral("]_HorseExportImport.xml");
}

QString THorse::SaveAsExportFile(bool Silent)
{
    const QString fileName = ExportImportFileName();
    // An empty name means no stable, so nothing is written and the empty name tells the caller so.
    if (fileName.isEmpty())
        return fileName;
    QStringList sl;
    AsExportXML(sl, 0);
    SaveFileAtomicallyOrRaise(fileName, LinesAsUtf8BomBytes(sl));
    if (!Silent)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FileTxt")) + u' '
                                   + LowerFirst(TranslateText(QStringLiteral("SavedTxt"))) + kCRLF + fileName);
    return fileName;
}

// Copies this horse into Horse by writing it as XML and reading it back. The clone's treatments
// and ration are replaced by this horse's, and the clone goes through the same repairs as a file
// read, with file version 3.50.
void THorse::TransferValuesToClonedHorse(THorse& Horse) const
{
    QStringList sl;
    HorseAsXML(sl, 2);
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromText(sl.join(kCRLF), document, &error)) {
        UserNotifier().ShowMessage(Horse.Name() + kCRLF + T("CouldNotTransferDataFromTxt") + u' ' + FHorseName
                                   + kCRLF + error);
        return;
    }
    Horse.LoadFromXMLNode(document.documentElement());
}
