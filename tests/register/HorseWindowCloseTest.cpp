// The horse window's snapshots, close question and commit, against the stand-in server.
#include "common/FullFileSystem.h"
#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ShippedTexts.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerCall.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/HorseFieldsOutsideChecksum.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseDiary.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/mirror/uServerMirror.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/treatments/uTreatments.h"
#include "common/TestFiles.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/text/LineEnds.h"
#include "foundation/xml/XMLRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <map>

namespace {

QString CloseUserDataFile() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }

// The Stable element of the stable named Name in the register's file.
QByteArray StableInFile(const QString& Name)
{
    const QByteArray file = ReadFileBytes(CloseUserDataFile());
    const qsizetype start = file.indexOf("<StableName0>" + Name.toUtf8() + "</StableName0>");
    return start < 0 ? QByteArray() : file.mid(start, file.indexOf("</Stable>", start) - start);
}

// The horse named Name (an empty Name: the first horse) of the stable StableName as the
// register's file holds it (as the next start reads it); null when the file has no such horse.
std::unique_ptr<THorse> HorseInFile(const QString& StableName, const QString& Name = QStringLiteral("Star"))
{
    QDomDocument document;
    if (!LoadXmlDocumentFromFile(CloseUserDataFile(), document))
        return nullptr;
    const QDomNodeList stables = document.elementsByTagName(QStringLiteral("Stable"));
    for (int i = 0; i < stables.size(); ++i) {
        const QDomElement stable = stables.at(i).toElement();
        if (stable.firstChildElement(QStringLiteral("StableName0")).text() != StableName)
            continue;
        const QDomNodeList horses = stable.elementsByTagName(QStringLiteral("Horse"));
        for (int j = 0; j < horses.size(); ++j)
            if (Name.isEmpty() || horses.at(j).toElement().firstChildElement(QStringLiteral("Name0")).text() == Name) {
                auto horse = std::make_unique<THorse>();
                horse->LoadFromXMLNode(TXmlNode(horses.at(j)));
                return horse;
            }
    }
    return nullptr;
}

// What the horse's checksum leaves out (or counts only by size) and its window edits, in
// words: each treatment (type, name, planned and done date), the end of the quarantine, the
// parents and the other fields.
QString OutsideText(const THorse& Horse)
{
    QStringList words{QStringLiteral("name ") + Horse.Name(), QStringLiteral("owner ") + Horse.HorseOwner};
    for (int i = 0; i < Horse.TreatmentList.Count(); ++i) {
        const TTreatment* t = Horse.TreatmentList.GetTreatment(i);
        words << QStringLiteral("%1 %2 planned %3 done %4")
                     .arg(TreatmentTypeCode(t->TreatmentType()), t->TreatmentName(),
                          t->PlannedDate().toString(Qt::ISODate), t->DoneDate().toString(Qt::ISODate));
    }
    words << QStringLiteral("quarantine ") + Horse.TreatmentList.HorseOKToStartDate().toString(Qt::ISODate)
          << QStringLiteral("father ") + Horse.Data.FathersName << QStringLiteral("mother ") + Horse.Data.MothersName;
    const TAnimalData& d = Horse.Data;
    words << QStringLiteral("reg %1 match %2 season %3-%4 roams %5 picture %6 breed %7 grazing %8")
                 .arg(d.RegNo)
                 .arg(d.MatchWeight)
                 .arg(d.BreedingPeriodStartDate.toString(Qt::ISODate), d.BreedingPeriodEndDate.toString(Qt::ISODate))
                 .arg(d.FreeToRoam)
                 .arg(static_cast<int>(d.HorseImageSource))
                 .arg(Horse.BreedID)
                 .arg(Horse.IsGrazing);
    words << QStringLiteral("diary ") + QString::fromUtf8(Horse.DiaryRTF())
          << QStringLiteral("description ") + QString::fromUtf8(Horse.HorseDescriptionStream())
          << QStringLiteral("condition ") + QString::fromUtf8(Horse.HorseConditionStream())
          << QStringLiteral("owner info ") + QString::fromUtf8(Horse.HorseOwnerInfoStream());
    return words.join(QStringLiteral("; "));
}

TTreatment Treatment(TTreatmentType Type, const QString& Name, const QDate& Planned)
{
    TTreatment t;
    t.Initialize();
    t.SetTreatmentType(Type);
    t.SetTreatmentName(Name);
    t.SetPlannedDate(Planned);
    return t;
}

// The changes of a horse that its checksum leaves out, as the window's pages make them, each
// with the field it changes.
struct TOutsideChange {
    const char* Name;
    const char* Field;
    std::function<void(THorse&)> Make;
    bool Bare = false; // the stored horse has no treatment
};
const TOutsideChange OutsideChanges[] = {
    {"treatment added", "TreatmentList",
     [](THorse& H) { StoreHorseTreatment(H, nullptr, Treatment(ttVet, QStringLiteral("Tannkontroll"), QDate(2026, 12, 23))); }},
    {"first treatment of a horse without any", "TreatmentList",
     [](THorse& H) { StoreHorseTreatment(H, nullptr, Treatment(ttVet, QStringLiteral("Tannkontroll"), QDate(2026, 12, 23))); },
     true},
    {"done date", "TreatmentList",
     [](THorse& H) {
         TTreatment done;
         done.TransferValuesFromTreatment(*H.TreatmentList.GetTreatment(0));
         done.SetDoneDate(QDate(2026, 12, 20));
         StoreHorseTreatment(H, H.TreatmentList.GetTreatment(0), done);
     }},
    {"treatment deleted", "TreatmentList",
     [](THorse& H) { EXPECT_TRUE(DeleteHorseTreatment(H, H.TreatmentList.GetTreatment(0))); }},
    {"quarantine end", "TreatmentList", [](THorse& H) { SetHorseQuarantineEnd(H, QDate(2027, 1, 15)); }},
    {"father", "FathersName", [](THorse& H) { H.Data.FathersName = QStringLiteral("Storm Jr"); }},
    {"mother", "MothersName", [](THorse& H) { H.Data.MothersName = QStringLiteral("Stjerna"); }},
    {"registration number", "RegNo", [](THorse& H) { H.Data.RegNo = QStringLiteral("578001020304050"); }},
    {"match weight", "MatchWeight", [](THorse& H) { H.Data.MatchWeight = 480; }},
    {"breeding period's start", "BreedStartDate",
     [](THorse& H) { H.Data.BreedingPeriodStartDate = QDate(2026, 4, 1); }},
    {"breeding period's end, today inside", "BreedEndDate",
     [](THorse& H) { H.Data.BreedingPeriodEndDate = QDate(2027, 6, 3); }},
    {"free to roam", "FreeToRoam", [](THorse& H) { H.Data.FreeToRoam = true; }},
    {"picture source", "ImageSource", [](THorse& H) { H.Data.HorseImageSource = hiBreedHorse; }},
    {"breed", "BreedID", [](THorse& H) { H.BreedID = 7; }},
    {"grazing", "IsGrazing", [](THorse& H) { H.IsGrazing = true; }},
    {"diary", "HorseDiary", [](THorse& H) { H.DiaryRTF() = "<p>Frisk og fin</p>"; }},
    {"description of the same length", "HorseDescription", [](THorse& H) { H.HorseDescriptionStream() = "Modig"; }},
    {"condition of the same length", "HorseCondition", [](THorse& H) { H.HorseConditionStream() = "Fin"; }},
    {"owner information", "OwnersHorseInfo", [](THorse& H) { H.HorseOwnerInfoStream() = "Kari, 99 88 77 66"; }},
    {"name of the same length", "Name", [](THorse& H) { H.SetName(QStringLiteral("Stor")); }},
    {"owner of the same length", "HorseOwner", [](THorse& H) { H.HorseOwner = QStringLiteral("Lia Rideskole"); }},
};

// ---- the horse's fields as its element in the file holds them

// A value of the horse's element: an element without child elements (its text) or an
// attribute, with its path below Horse, list positions left out.
struct TLeaf {
    QString Path;
    QDomNode Node;
};

void CollectLeaves(const QDomElement& Element, const QString& Path, QList<TLeaf>& Leaves)
{
    // Attributes by name: the document keeps them in no order.
    const QDomNamedNodeMap attributes = Element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    names.sort();
    for (const QString& name : names)
        Leaves << TLeaf{Path + QStringLiteral("/@") + name, attributes.namedItem(name)};
    if (Element.firstChildElement().isNull()) {
        Leaves << TLeaf{Path, Element};
        return;
    }
    for (QDomElement child = Element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        CollectLeaves(child, Path.isEmpty() ? child.tagName() : Path + u'/' + child.tagName(), Leaves);
}

QList<TLeaf> Leaves(const QDomDocument& Document)
{
    QList<TLeaf> leaves;
    CollectLeaves(Document.documentElement(), QString(), leaves);
    return leaves;
}

QString LeafText(const QDomNode& Node) { return Node.isAttr() ? Node.toAttr().value() : Node.toElement().text(); }

void SetLeafText(QDomNode Node, const QString& Text)
{
    if (Node.isAttr()) {
        Node.toAttr().setValue(Text);
        return;
    }
    QDomElement element = Node.toElement();
    while (!element.firstChild().isNull())
        element.removeChild(element.firstChild());
    element.appendChild(element.ownerDocument().createTextNode(Text));
}

// The field a value belongs to: a child of Horse, and each child of the animal data and of
// the ration's head on its own ("AnimalData/FathersName", "FeedList/Name").
QString FieldOf(const QString& Path)
{
    const QStringList parts = Path.split(u'/');
    const bool own = parts.size() > 1 &&
                     (parts[0] == QLatin1String("AnimalData") ||
                      (parts[0] == QLatin1String("FeedList") && parts[1] != QLatin1String("FeedInfoList")));
    return own ? parts[0] + u'/' + parts[1] : parts[0];
}

QDomDocument HorseDocument(const THorse& Horse)
{
    QStringList lines;
    Horse.HorseAsXML(lines, 0);
    QDomDocument document;
    EXPECT_TRUE(LoadXmlDocumentFromText(lines.join(KCRLF), document));
    return document;
}

std::unique_ptr<THorse> HorseFromDocument(const QDomDocument& Document)
{
    auto horse = std::make_unique<THorse>();
    horse->LoadFromXMLNode(TXmlNode(Document.documentElement()));
    return horse;
}

// Every field of the horse as the file keeps it: its values as path=text, in file order.
using TStoredFields = QMap<QString, QStringList>;
TStoredFields StoredFields(const THorse& Horse)
{
    TStoredFields fields;
    for (const TLeaf& leaf : Leaves(HorseDocument(Horse)))
        fields[FieldOf(leaf.Path)] << leaf.Path + u'=' + LeafText(leaf.Node);
    return fields;
}

QStringList FieldsChanged(const TStoredFields& Before, const TStoredFields& After)
{
    QStringList fields = Before.keys() + After.keys();
    fields.removeDuplicates();
    fields.removeIf([&](const QString& Field) { return Before.value(Field) == After.value(Field); });
    return fields;
}

// Text with its last letter or digit changed to a neighbour: the length stays.
QString OneCharacterChanged(QString Text)
{
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        const char16_t c = Text[i].unicode();
        if ((c >= u'0' && c < u'9') || (c >= u'a' && c < u'z') || (c >= u'A' && c < u'Z')) {
            Text[i] = QChar(char16_t(c + 1));
            return Text;
        }
        if (c == u'9' || c == u'z' || c == u'Z') {
            Text[i] = QChar(char16_t(c - 1));
            return Text;
        }
    }
    return Text + u'1';
}

// Another value in place of Text, as long where it is text: "true" and "false" swap; a text
// kept as base64 (the name, the owner, the diary) changes what it holds.
QString AnotherValue(const QString& Text)
{
    if (Text == QLatin1String("true") || Text == QLatin1String("false"))
        return Text == QLatin1String("true") ? QStringLiteral("false") : QStringLiteral("true");
    if (Text.size() >= 4 && Text.size() % 4 == 0) {
        const auto bytes = QByteArray::fromBase64Encoding(Text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString held = bytes ? QString(utf8(*bytes)) : QString();
        if (!utf8.hasError() && !held.isEmpty() &&
            std::all_of(held.begin(), held.end(), [](QChar c) { return c.isPrint() || c.isSpace(); }))
            return QString::fromLatin1(OneCharacterChanged(held).toUtf8().toBase64());
    }
    return OneCharacterChanged(Text);
}

// The fields of the horse's element that the checksum does not see change: each value of
// Sample's element changed in turn (a text as long as before), the horse read back and its
// checksum compared. A value the reader does not take (the plain copy of the name) is none.
QSet<QString> FieldsTheChecksumMisses(const THorse& Sample)
{
    const QDomDocument document = HorseDocument(Sample);
    const std::unique_ptr<THorse> read = HorseFromDocument(document);
    const TStoredFields fields = StoredFields(*read);
    const int sum = read->CheckSumNow();
    QSet<QString> missed;
    const qsizetype count = Leaves(document).size();
    for (qsizetype i = 0; i < count; ++i) {
        const QDomDocument changed = document.cloneNode(true).toDocument();
        const TLeaf leaf = Leaves(changed).at(i);
        SetLeafText(leaf.Node, AnotherValue(LeafText(leaf.Node)));
        const std::unique_ptr<THorse> horse = HorseFromDocument(changed);
        const QString field = FieldOf(leaf.Path);
        if (StoredFields(*horse).value(field) != fields.value(field) && horse->CheckSumNow() == sum)
            missed << field;
    }
    return missed;
}

// Two breeds of the same weights, so that picking the other changes no expected weight.
constexpr int KFjordBreed = 901;
constexpr int KNordlandBreed = 902;
void AddTwoBreedsOfTheSameWeights()
{
    if (!GStandardBreeds())
        GStandardBreeds() = std::make_unique<TBreeds>();
    for (const auto& [id, name] : {std::pair{KFjordBreed, "Fjord"}, std::pair{KNordlandBreed, "Nordland"}}) {
        if (GStandardBreeds()->GetBreed(id))
            continue;
        auto breed = std::make_shared<TBreed>();
        breed->BreedID = id;
        breed->GlobalName = QString::fromLatin1(name);
        breed->MaleWeight = 460;
        breed->FemaleWeight = 430;
        GStandardBreeds()->AddBreed(breed);
    }
}

// The horse's properties page as it is shown: its lists, and the horse in its copy.
std::unique_ptr<THorsePropertiesModel> PropertiesShown(THorse& Horse)
{
    auto page = std::make_unique<THorsePropertiesModel>(Horse);
    page->InitPropertyLists();
    page->HorseToPropertyControls();
    return page;
}

// The properties page shown, Edit done on its copy as the user does it on the page's controls,
// then the copy stored as the window's close stores it first.
std::function<void(THorse&)> TypedOnProperties(std::function<void(THorsePropertyCopy&)> Edit)
{
    return [Edit](THorse& Horse) {
        const std::unique_ptr<THorsePropertiesModel> page = PropertiesShown(Horse);
        Edit(page->Copy);
        page->PropertyControlsToHorse();
    };
}

const QDate KPageDay(2026, 12, 17);

// An edit of the horse on a page of its window, through the page's model, that changes a
// field without changing the horse's checksum; Prepare sets the stored horse up for it.
struct TPageEdit {
    const char* Name;
    std::function<void(THorse&)> Make;
    std::function<void(THorse&)> Prepare = {};
};
const TPageEdit PageEdits[] = {
    {"properties: owner of the same length, No to the new contact",
     [](THorse& H) { PropertiesShown(H)->TakeOwner(QStringLiteral("Lia Rideskole")); }},
    {"properties: owner typed, stored at the close",
     TypedOnProperties([](THorsePropertyCopy& C) { C.HorseOwner = QStringLiteral("Lia Rideskole"); })},
    {"properties: name of the same length typed, the field not left",
     TypedOnProperties([](THorsePropertyCopy& C) { C.HorseName = QStringLiteral("Stor"); })},
    {"properties: sire", TypedOnProperties([](THorsePropertyCopy& C) { C.FathersName = QStringLiteral("Old Sire"); })},
    {"properties: dam", TypedOnProperties([](THorsePropertyCopy& C) { C.MothersName = QStringLiteral("Stjernf"); })},
    {"properties: breed picked in the list, not confirmed",
     TypedOnProperties([](THorsePropertyCopy& C) { C.SelectedBreed = GStandardBreeds()->GetBreed(KNordlandBreed); })},
    {"properties: the breed's picture asked for, the breed has none",
     TypedOnProperties([](THorsePropertyCopy& C) { C.SelectedImageFileType = hiCaveHorse; })},
    {"properties: breeding season's start",
     TypedOnProperties([](THorsePropertyCopy& C) { C.SelectedBreedingPeriodStart = KPageDay.addDays(-20); }),
     [](THorse& H) {
         H.Data.Sex = seMale;
         H.Data.AnimalCategory = acBreedingMale;
     }},
    {"properties: breeding season's end",
     TypedOnProperties([](THorsePropertyCopy& C) { C.SelectedBreedingPeriodEnd = KPageDay.addDays(70); }),
     [](THorse& H) {
         H.Data.Sex = seMale;
         H.Data.AnimalCategory = acBreedingMale;
     }},
    {"properties: no training for a mare the file had free to roam without the active factor",
     [](THorse& H) { PropertiesShown(H)->rgPregnancyExerciseLevelClick(0); },
     [](THorse& H) {
         H.Data.AnimalCategory = acPregnant;
         H.Data.MatingDate = KPageDay.addDays(-100);
         H.Data.FreeToRoam = true;
     }},
    {"grazing: the horse grazes", [](THorse& H) { StartGrazing(H); }},
    {"diary of the same length",
     [](THorse& H) { StoreHorseDiary(H, "{\\rtf1 Frisk og FIN}", QStringLiteral("Frisk og FIN")); }},
    {"description of the same length", [](THorse& H) { StoreHorseNote(H, hnDescription, "Modig"); }},
    {"condition of the same length", [](THorse& H) { StoreHorseNote(H, hnCondition, "Fin"); }},
    {"owner information of the same length", [](THorse& H) { StoreHorseNote(H, hnOwnerInformation, "Karl"); }},
    {"treatments: one the editor holds, stored at the close",
     [](THorse& H) {
         StoreHorseTreatment(H, nullptr, Treatment(ttVet, QStringLiteral("Tannkontroll"), QDate(2026, 12, 23)));
     }},
    {"treatments: done",
     [](THorse& H) {
         TTreatment done;
         done.TransferValuesFromTreatment(*H.TreatmentList.GetTreatment(0));
         done.SetDoneDate(QDate(2026, 12, 2));
         StoreHorseTreatment(H, H.TreatmentList.GetTreatment(0), done);
     }},
    {"treatments: deleted", [](THorse& H) { EXPECT_TRUE(DeleteHorseTreatment(H, H.TreatmentList.GetTreatment(0))); }},
    {"treatments: end of the quarantine", [](THorse& H) { SetHorseQuarantineEnd(H, QDate(2027, 1, 15)); }},
};

// Fields the checksum does not see that no page of the horse window changes, and why.
const std::map<QString, const char*> FieldsNoPageChanges = {
    {QStringLiteral("ServerID"), "the server's identity: the program's, kept by a No"},
    {QStringLiteral("ServerExtID"), "the server's identity"},
    {QStringLiteral("FeedList/ServerID"), "the server's identity of the ration"},
    {QStringLiteral("FeedList/ServerExtID"), "the server's identity of the ration"},
    {QStringLiteral("FeedList/Name"), "given with a new ration, which empties it, or by the program sending it"},
    {QStringLiteral("FeedList/LastUpdated"), "the date of the ration's last amount edit, which the checksum sees"},
    {QStringLiteral("CreatedDate"), "set when the horse is made"},
    {QStringLiteral("IsArchived"), "the main window archives a horse"},
    {QStringLiteral("LastUpdated"), "set by the program"},
    {QStringLiteral("MealHours"), "the stable's meal hours, taken as the window opens"},
    {QStringLiteral("AnimalData/RegNo"), "kept and stored only"},
    {QStringLiteral("AnimalData/MatchWeight"), "kept and stored only"},
    {QStringLiteral("HorseUserInfo"), "kept and stored only"},
    {QStringLiteral("Shoeing"), "kept and stored only"},
    {QStringLiteral("VetTreatments"), "kept and stored only"},
    {QStringLiteral("Vaccinations"), "kept and stored only"},
    {QStringLiteral("Worming"), "kept and stored only"},
    {QStringLiteral("TrainingSessions"), "kept and stored only"},
};

class TFakeCloseAsker : public IHorseCloseAsker {
public:
    TFakeCloseAsker() { SetHorseCloseAsker(this); }
    ~TFakeCloseAsker() override { SetHorseCloseAsker(nullptr); }
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices,
                                          bool AllowDelete) override
    {
        Asked << HorseName;
        LastChoices = Choices;
        LastAllowDelete = AllowDelete;
        if (OnAsk)
            OnAsk();
        return Answer;
    }
    THorseCloseChoice Answer = hcSave;
    QStringList Asked;
    QStringList LastChoices;
    bool LastAllowDelete = true;
    std::function<void()> OnAsk;
};

class HorseWindowCloseTest : public TUserStandInTest {
protected:
    // A stable of the user's collection; on the server with its horse Star and Star's
    // ration when OnServer.
    THorse& NewHorse(const QString& StableName, bool OnServer)
    {
        auto owned = std::make_unique<TStable>(StableName);
        TStable& stable = *owned;
        GStableCollection().AddStable(std::move(owned));
        auto horse = std::make_unique<THorse>(QStringLiteral("Star"));
        THorse& h = *horse;
        stable.AddHorse(std::move(horse));
        h.FeedList->Add(12, std::make_unique<TFeedInfo>(2.5, 0));
        if (OnServer) {
            SetServerOnline(true);
            EXPECT_TRUE(stable.ServerCreate().Success);
            EXPECT_TRUE(h.ServerCreate(stable.ServerID()).Success);
            h.CreateRationOnServer();
            EXPECT_GT(h.FeedList->ServerID(), 0);
        }
        h.FeedList->StartChecksum = h.FeedList->CheckSumNow();
        h.ChecksumStart = h.CheckSumNow();
        return h;
    }
    // Star as a stored horse: a worming planned (unless Bare), a quarantine, a sire; the
    // register saved.
    THorse& StoredHorse(const QString& StableName, bool Bare = false)
    {
        THorse& star = NewHorse(StableName, false);
        star.SetLastUpdated(QDate(2026, 11, 30));
        if (!Bare)
            StoreHorseTreatment(star, nullptr, Treatment(ttWorm, QStringLiteral("Wormer"), QDate(2026, 12, 1)));
        star.TreatmentList.SetHorseOKToStartDate(QDate(2026, 12, 30));
        star.Data.FathersName = QStringLiteral("Old sire");
        star.Data.BreedingPeriodStartDate = QDate(2026, 4, 15);
        star.Data.BreedingPeriodEndDate = QDate(2026, 7, 15);
        star.HorseDescriptionStream() = "Rolig";
        star.HorseConditionStream() = "God";
        star.HorseOwnerInfoStream() = "Kari";
        star.HorseOwner = QStringLiteral("Lia rideskole");
        star.ChecksumStart = star.CheckSumNow();
        EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        return star;
    }
    // Star as stored with a value in every field of its element: an owner, parents, a
    // breeding season around the day, a breed, notes, a diary, a treatment with notes and
    // cost, a quarantine, care notes, meal hours, a named ration with meals; then Prepare.
    // The register saved.
    THorse& FullHorse(const QString& StableName, const std::function<void(THorse&)>& Prepare = {})
    {
        AddTwoBreedsOfTheSameWeights();
        THorse& star = NewHorse(StableName, false);
        star.HorseOwner = QStringLiteral("Lia rideskole");
        star.SetCreatedDate(QDate(2023, 3, 1));
        star.SetLastUpdated(QDate(2026, 11, 30));
        star.BreedID = KFjordBreed;
        star.DiaryRTF() = "{\\rtf1 Frisk og fin}";
        star.DiaryStream() = "Frisk og fin";
        star.HorseDescriptionStream() = "Rolig";
        star.HorseConditionStream() = "God";
        star.HorseOwnerInfoStream() = "Kari";
        star.ShoeingStream() = "Brodder";
        star.VetTreatmentStream() = "Tenner";
        star.VaccinationStream() = "Influensa";
        star.WormingStream() = "Ormekur";
        star.TrainingSessionsStream() = "Dressur";
        TAnimalData& d = star.Data;
        d.BirthDate = QDate(2015, 6, 22);
        d.Sex = seFemale;
        d.AnimalCategory = acMaintenance;
        d.ExpectedAdultWeight = 430;
        d.GestationLength = 340;
        d.RegNo = QStringLiteral("578001");
        d.FathersName = QStringLiteral("Old sire");
        d.MothersName = QStringLiteral("Stjerne");
        d.MatchWeight = 480;
        d.BreedingPeriodStartDate = KPageDay.addDays(-30);
        d.BreedingPeriodEndDate = KPageDay.addDays(60);
        d.ImageFileName = QStringLiteral("Star.jpg");
        d.HorseImageSource = hiUserHorse;
        star.BodyWeights.Add(DateToDelphiSerial(QDate(2026, 12, 1)), 455, 1);
        THorseUserInfo& info = star.UserInfo;
        info.NextShoeing = QDate(2027, 1, 10);
        info.NextWorming = QDate(2027, 2, 10);
        info.NextVaccination = QDate(2027, 3, 10);
        info.FirstRacingDate = QDate(2026, 5, 10);
        for (QStringList* list : {&info.slVaccinations, &info.slShoeing, &info.slWorming, &info.slTrainingSessions,
                                  &info.slVetTreatments})
            *list = {QStringLiteral("Notat")};
        TTreatment wormer = Treatment(ttWorm, QStringLiteral("Wormer"), QDate(2026, 12, 1));
        wormer.SetNotesText(QStringLiteral("Gitt i fôret"));
        wormer.SetCost(120);
        StoreHorseTreatment(star, nullptr, wormer);
        star.TreatmentList.SetTreatmentListName(QStringLiteral("Behandlinger"));
        star.TreatmentList.SetHorseOKToStartDate(QDate(2026, 12, 30));
        star.MealHours = {QStringLiteral("07:00"), QStringLiteral("15:00")};
        star.NumberOfMeals = 2;
        star.FeedList->FeedListName = QStringLiteral("Rasjon");
        star.FeedList->SetExternalServerID(QStringLiteral("ration-7"));
        star.FeedList->SetLastUpdated(QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
        star.FeedList->GetInfo(12)->Meals = {QStringLiteral("1.25"), QStringLiteral("1.25")};
        if (Prepare)
            Prepare(star);
        star.FeedList->StartChecksum = star.FeedList->CheckSumNow();
        star.ChecksumStart = star.CheckSumNow();
        EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        return star;
    }
    // The stand-in's request lines so far (every earlier request logged first).
    QStringList RequestLines() { return Server->SettledLogLines().filter(QStringLiteral("horse_api/")); }
    static void Change(THorse& Horse) { Horse.BodyWeights.Add(45000, 480, 1); }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    TRecordingHorseStableWindows Windows;
    TFakeCloseAsker Asker;
};

// The window's save command says "saved" only once the register's own file holds the
// change: on a full disk the old file stays, the change still counts and the user hears
// why; with room again the file is written and the message names the horse and the file.
TEST_F(HorseWindowCloseTest, SaveCommandSaysSavedOnlyWhenTheRegisterFileHoldsTheChange)
{
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    THorse& star = NewHorse(QStringLiteral("Yard"), false);
    THorseWindowSession session(&star);
    // UserData.xml lives on the small disk (the save routine writes through a link).
    const QString target = disk.FilePath(QStringLiteral("UserData.xml"));
    WriteFileBytes(target, "the register before");
    QFile::remove(CloseUserDataFile());
    ASSERT_TRUE(QFile::link(target, CloseUserDataFile()));
    ASSERT_TRUE(disk.Fill());

    const int before = star.ChecksumStart;
    int controlsStored = 0;
    EXPECT_FALSE(session.SaveCommand([&] {
        ++controlsStored;
        Change(star);
    }));
    EXPECT_EQ(controlsStored, 1);
    EXPECT_EQ(star.ChecksumStart, before); // the change still counts at closing
    EXPECT_NE(star.CheckSumNow(), star.ChecksumStart);
    EXPECT_EQ(ReadFileBytes(target), QByteArray("the register before"));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_FALSE(Notifier.Messages.first().contains(TranslateTextLowerFirst(QStringLiteral("SavedTxt")) + u':'));

    ASSERT_TRUE(QFile::remove(disk.FilePath(QStringLiteral(".filler"))));
    EXPECT_TRUE(session.SaveCommand());
    EXPECT_EQ(star.ChecksumStart, star.CheckSumNow());
    EXPECT_TRUE(ReadFileBytes(target).contains("<StableCollection>"));
    ASSERT_EQ(Notifier.Messages.size(), 2);
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("Star ") + TranslateTextLowerFirst(QStringLiteral("SavedTxt")) +
                                            QStringLiteral(":\r\n") + UserDataFileName());
    // The close finds nothing to ask.
    EXPECT_EQ(session.FormCloseQuery(), hoClose);
    EXPECT_TRUE(Asker.Asked.isEmpty());
}

// On a full disk (the register's file and the temp folder on it, filled): opening the
// window tells nothing, its snapshot stays in memory. Yes whose save fails is told once,
// in the user's words, and keeps the window with the change: after room is made the next
// close asks again and stores it. No is told once and closes on the last saved version.
TEST_F(HorseWindowCloseTest, OnAFullDiskEachFailureIsToldOnceAndAFailedYesKeepsTheWindow)
{
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    UseShippedTexts(47);
    const QString target = disk.FilePath(QStringLiteral("UserData.xml"));
    WriteFileBytes(target, "the register before");
    QFile::remove(CloseUserDataFile());
    ASSERT_TRUE(QFile::link(target, CloseUserDataFile()));
    const QString temp = QDir::cleanPath(TPreferences::TempFolder());
    ASSERT_TRUE(QDir(temp).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(disk.FilePath(QStringLiteral("Temp"))));
    ASSERT_TRUE(QFile::link(disk.FilePath(QStringLiteral("Temp")), temp));

    for (const THorseCloseChoice answer : {hcSave, hcKeepLastSaved}) {
        const QString yard = QStringLiteral("Blakken yard %1").arg(int(answer));
        SCOPED_TRACE(yard.toStdString());
        THorse& star = StoredHorse(yard);
        const QByteArray stored = ReadFileBytes(target);
        ASSERT_TRUE(disk.Fill());
        Notifier.Messages.clear();
        Asker.Asked.clear();
        THorseWindowSession session(&star);
        EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
        star.Data.FathersName = QStringLiteral("Brage II");
        Asker.Answer = answer;

        const THorseCloseOutcome outcome = session.FormCloseQuery();

        ASSERT_EQ(Notifier.Messages.size(), 1) << Notifier.Messages.join(u'|').toStdString();
        EXPECT_TRUE(Notifier.Messages.first().contains(QStringLiteral("Det er ikke mer plass på disken")))
            << Notifier.Messages.first().toStdString();
        EXPECT_EQ(ReadFileBytes(target), stored);
        if (answer == hcKeepLastSaved) {
            EXPECT_EQ(outcome, hoClose);
            EXPECT_EQ(star.Data.FathersName, QStringLiteral("Old sire"));
        } else {
            EXPECT_EQ(outcome, hoStay);
            EXPECT_EQ(star.Data.FathersName, QStringLiteral("Brage II"));
            EXPECT_TRUE(session.Changed());
            ASSERT_TRUE(QFile::remove(disk.FilePath(QStringLiteral(".filler"))));
            EXPECT_EQ(session.FormCloseQuery(), hoClose);
            EXPECT_EQ(Asker.Asked.size(), 2);
            const std::unique_ptr<THorse> inFile = HorseInFile(yard);
            ASSERT_TRUE(inFile);
            EXPECT_EQ(inFile->Data.FathersName, QStringLiteral("Brage II"));
            EXPECT_EQ(Notifier.Messages.size(), 1);
        }
        QFile::remove(disk.FilePath(QStringLiteral(".filler")));
        session.LetGo();
    }
}

TEST_F(HorseWindowCloseTest, UnchangedHorseOnTheServerChecksItsRationAndAsksNothing)
{
    THorse& star = NewHorse(QStringLiteral("Yard"), true);
    THorseWindowSession session(&star);
    ASSERT_TRUE(QFile::exists(session.StartSnapshotFileName()));
    ASSERT_TRUE(session.SaveTempSnapshot());
    const int before = RequestLines().size();

    EXPECT_EQ(session.FormCloseQuery(), hoClose);

    const QStringList sent = RequestLines().mid(before);
    const QString ration = QString::number(star.FeedList->ServerID());
    EXPECT_EQ(sent.filter(QStringLiteral("GET /horse_api/ration/")).filter(ration).size(), 1) << sent.join(u'\n').toStdString();
    EXPECT_EQ(sent.filter(QStringLiteral("PUT /horse_api/ration/update/")).size(), 1);
    EXPECT_FALSE(QFile::exists(session.StartSnapshotFileName()));
    EXPECT_FALSE(QFile::exists(session.TempSnapshotFileName()));
    EXPECT_TRUE(Asker.Asked.isEmpty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(HorseWindowCloseTest, StableNotOnTheServerIsOfferedOnlyWhileOnline)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online);
        THorse& star = NewHorse(online ? QStringLiteral("Online yard") : QStringLiteral("Offline yard"), false);
        THorseWindowSession session(&star);
        Change(star);
        SetServerOnline(online);
        Notifier.Questions.clear();
        Notifier.Answers = {TDialogAnswer::No};
        Asker.Asked.clear();
        QStringList order;
        Asker.OnAsk = [&] { order << QStringLiteral("choice %1").arg(Notifier.Questions.size()); };
        const int before = RequestLines().size();

        EXPECT_EQ(session.FormCloseQuery(), hoClose);

        EXPECT_EQ(Notifier.Questions.size(), online ? 1 : 0);
        if (online) {
            EXPECT_TRUE(Notifier.Questions.first().Text.endsWith(u'?'));
        }
        // The stable question comes before the choice.
        EXPECT_EQ(order, QStringList{QStringLiteral("choice %1").arg(online ? 1 : 0)});
        if (!online) {
            EXPECT_EQ(RequestLines().size(), before);
        }
        EXPECT_FALSE(star.CreatedNowByUser);
    }
}

// The plain diary, which the horse's element does not hold, goes back with it, and a feed
// added to the ration since goes again.
TEST_F(HorseWindowCloseTest, KeepLastSavedVersionRestoresTheLastSaveElseTheOpening)
{
    for (const bool savedBetween : {true, false}) {
        SCOPED_TRACE(savedBetween);
        THorse& star = NewHorse(savedBetween ? QStringLiteral("Saved yard") : QStringLiteral("Plain yard"), false);
        star.HorseOwner = QStringLiteral("At opening");
        star.DiaryStream() = "Opening";
        THorseWindowSession session(&star);
        if (savedBetween) {
            star.HorseOwner = QStringLiteral("At save");
            star.DiaryStream() = "At the save";
            star.FeedList->Add(13, std::make_unique<TFeedInfo>(1.0, 0));
            ASSERT_TRUE(session.SaveTempSnapshot());
            star.ChecksumStart = star.CheckSumNow();
        }
        star.HorseOwner = QStringLiteral("Changed later");
        star.DiaryStream() = "Typed later, then dropped";
        star.FeedList->Add(14, std::make_unique<TFeedInfo>(2.0, 0));
        QFile::remove(CloseUserDataFile());
        Asker.Answer = hcKeepLastSaved;

        EXPECT_EQ(session.FormCloseQuery(), hoClose);

        EXPECT_EQ(star.HorseOwner, savedBetween ? QStringLiteral("At save") : QStringLiteral("At opening"));
        EXPECT_EQ(QString::fromUtf8(star.DiaryStream()),
                  savedBetween ? QStringLiteral("At the save") : QStringLiteral("Opening"));
        EXPECT_EQ(star.FeedList->FeedIDs(), savedBetween ? QList<int>({12, 13}) : QList<int>({12}));
        EXPECT_TRUE(QFile::exists(CloseUserDataFile()));
        EXPECT_FALSE(QFile::exists(session.StartSnapshotFileName()));
        EXPECT_FALSE(QFile::exists(session.TempSnapshotFileName()));
    }
}

// Until the user answers nothing is sent and nothing written; then the answer decides:
// the save writes the change and sends the ration, the last saved version is sent and
// leaves the file byte for byte as the last save wrote it, Cancel leaves both untouched. The
// change (2.5 kg to 2.49 kg) is below the checksum's whole units and is asked about all the same.
TEST_F(HorseWindowCloseTest, NothingIsWrittenOrSentBeforeTheAnswer)
{
    const struct {
        THorseCloseChoice Answer;
        THorseCloseOutcome Outcome;
        bool FileChanged;
        bool RationSent;
    } cases[] = {{hcSave, hoClose, true, true}, {hcKeepLastSaved, hoClose, false, true}, {hcCancel, hoStay, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Answer));
        THorse& star = NewHorse(QStringLiteral("Yard %1").arg(int(c.Answer)), true);
        star.SetLastUpdated(QDate(2026, 11, 30)); // as a stored horse has
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        const QByteArray saved = ReadFileBytes(CloseUserDataFile());
        THorseWindowSession session(&star);
        star.FeedList->GetInfo(12)->SetKilo(2.49);
        const int before = RequestLines().size();
        Asker.Asked.clear();
        Asker.Answer = c.Answer;
        bool untouchedAtTheQuestion = false;
        Asker.OnAsk = [&] {
            untouchedAtTheQuestion = ReadFileBytes(CloseUserDataFile()) == saved &&
                                     RequestLines().mid(before).filter(QStringLiteral("/ration/")).isEmpty();
        };

        EXPECT_EQ(session.FormCloseQuery(), c.Outcome);

        EXPECT_EQ(Asker.Asked, QStringList{QStringLiteral("Star")});
        EXPECT_TRUE(untouchedAtTheQuestion);
        const QByteArray after = ReadFileBytes(CloseUserDataFile());
        EXPECT_EQ(after != saved, c.FileChanged);
        if (c.FileChanged) {
            EXPECT_TRUE(after.contains("<Kilo>2.49000</Kilo>"));
        }
        const QStringList updates = RequestLines().mid(before).filter(QStringLiteral("PUT /horse_api/ration/update/"));
        EXPECT_EQ(!updates.isEmpty(), c.RationSent);
        EXPECT_DOUBLE_EQ(star.FeedList->GetInfo(12)->Kilo(), c.Answer == hcKeepLastSaved ? 2.5 : 2.49);
        Asker.OnAsk = nullptr;
        session.LetGo();
    }
}

// With two horse windows open and both horses changed, a save from one window writes that
// horse as the answer leaves it and the other as it was last saved (at its save command,
// else at opening): "keep last saved" then leaves the file byte for byte as it was. The
// other horse keeps its change in memory, and its own window's answer writes it.
TEST_F(HorseWindowCloseTest, ASaveFromOneWindowWritesEveryOtherOpenHorseAsLastSaved)
{
    const struct {
        const char* Name;
        std::function<void(THorseWindowSession&)> Leave;
        bool OtherSavedBetween;
        const char* OwnKilo;
        const char* OtherKilo;
        bool FileAsLastSaved;
    } cases[] = {
        {"keep last saved", [](THorseWindowSession& S) { EXPECT_EQ(S.FormCloseQuery(), hoClose); }, false,
         "<Kilo>2.50000</Kilo>", "<Kilo>3.25000</Kilo>", true},
        {"keep last saved, other saved between", [](THorseWindowSession& S) { EXPECT_EQ(S.FormCloseQuery(), hoClose); },
         true, "<Kilo>2.50000</Kilo>", "<Kilo>3.50000</Kilo>", true},
        {"save command", [](THorseWindowSession& S) { EXPECT_TRUE(S.SaveCommand()); }, false, "<Kilo>2.49000</Kilo>",
         "<Kilo>3.25000</Kilo>", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ++n;
        THorse& blakken = NewHorse(QStringLiteral("Blakken yard %1").arg(n), false);
        THorse& storm = NewHorse(QStringLiteral("Storm yard %1").arg(n), false);
        for (THorse* h : {&blakken, &storm})
            h->SetLastUpdated(QDate(2026, 11, 30)); // as a stored horse has
        storm.FeedList->GetInfo(12)->SetKilo(3.25);
        storm.ChecksumStart = storm.CheckSumNow();
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        THorseWindowSession blakkenWindow(&blakken);
        THorseWindowSession stormWindow(&storm);
        if (c.OtherSavedBetween) {
            storm.FeedList->GetInfo(12)->SetKilo(3.5);
            ASSERT_TRUE(stormWindow.SaveCommand());
        }
        const QByteArray savedLast = ReadFileBytes(CloseUserDataFile());
        storm.FeedList->GetInfo(12)->SetKilo(3.75);
        blakken.FeedList->GetInfo(12)->SetKilo(2.49);
        Asker.Answer = hcKeepLastSaved;

        c.Leave(blakkenWindow);

        const QByteArray file = ReadFileBytes(CloseUserDataFile());
        const QByteArray own = StableInFile(QStringLiteral("Blakken yard %1").arg(n));
        const QByteArray other = StableInFile(QStringLiteral("Storm yard %1").arg(n));
        EXPECT_TRUE(own.contains(c.OwnKilo));
        EXPECT_TRUE(other.contains(c.OtherKilo));
        EXPECT_FALSE(other.contains("<Kilo>3.75000</Kilo>"));
        EXPECT_EQ(file == savedLast, c.FileAsLastSaved);
        EXPECT_DOUBLE_EQ(storm.FeedList->GetInfo(12)->Kilo(), 3.75);

        Asker.Answer = hcSave;
        EXPECT_EQ(stormWindow.FormCloseQuery(), hoClose);
        EXPECT_TRUE(StableInFile(QStringLiteral("Storm yard %1").arg(n)).contains("<Kilo>3.75000</Kilo>"));
        blakkenWindow.LetGo();
        stormWindow.LetGo();
    }
}

TEST_F(HorseWindowCloseTest, KeepAfterAFailedSnapshotWriteRestoresFromMemory)
{
    THorse& star = NewHorse(QStringLiteral("Yard"), false);
    star.HorseOwner = QStringLiteral("At opening");
    THorseWindowSession session(&star);
    // A folder where the temp snapshot goes: the write fails.
    ASSERT_TRUE(QDir().mkpath(session.TempSnapshotFileName()));
    star.HorseOwner = QStringLiteral("At save");
    EXPECT_FALSE(session.SaveTempSnapshot());
    EXPECT_EQ(Notifier.Messages.size(), 1);
    star.ChecksumStart = star.CheckSumNow();
    QDir(session.TempSnapshotFileName()).removeRecursively();
    star.HorseOwner = QStringLiteral("Changed later");
    star.DiaryStream() = "Typed later";
    Asker.Answer = hcKeepLastSaved;

    EXPECT_EQ(session.FormCloseQuery(), hoClose);

    EXPECT_EQ(star.HorseOwner, QStringLiteral("At save"));
    EXPECT_EQ(QString::fromUtf8(star.DiaryStream()), QString());
}

TEST_F(HorseWindowCloseTest, CancelKeepsTheWindowSnapshotsAndUserData)
{
    THorse& star = NewHorse(QStringLiteral("Yard"), false);
    THorseWindowSession session(&star);
    ASSERT_TRUE(session.SaveTempSnapshot());
    Change(star);
    QFile::remove(CloseUserDataFile());
    Asker.Answer = hcCancel;

    EXPECT_EQ(session.FormCloseQuery(), hoStay);

    EXPECT_TRUE(QFile::exists(session.StartSnapshotFileName()));
    EXPECT_TRUE(QFile::exists(session.TempSnapshotFileName()));
    EXPECT_FALSE(QFile::exists(CloseUserDataFile()));
}

TEST_F(HorseWindowCloseTest, DeleteRemovesTheHorseAfterTheWindowHasGone)
{
    THorse& star = NewHorse(QStringLiteral("Delete yard"), true);
    TStable* yard = star.OwnerStablePtr;
    const int starID = star.ServerID();
    const QString report = PathHorseInfoFileName(star, 1);
    QDir().mkpath(QFileInfo(report).path());
    {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    Services.OnDeleteHorseByNode = [](THorse* Horse, TStable* Stable) { Stable->DeleteHorse(Horse->Name()); };
    auto session = std::make_unique<THorseWindowSession>(&star);
    Change(star);
    Asker.Answer = hcDelete;

    EXPECT_EQ(session->FormCloseQuery(), hoDelete);
    EXPECT_FALSE(QFile::exists(session->StartSnapshotFileName()));
    // The window lets go and is gone before the horse is removed.
    session->LetGo();
    session.reset();
    RemoveHorseAfterClose(&star, yard);
    EXPECT_TRUE(yard->HasHorse(QStringLiteral("Star")));
    QCoreApplication::processEvents();

    EXPECT_EQ(Services.Calls.filter(QStringLiteral("DeleteHorseByNode")), QStringList{QStringLiteral("DeleteHorseByNode Delete yard/Star")});
    EXPECT_FALSE(yard->HasHorse(QStringLiteral("Star")));
    EXPECT_FALSE(GServerStableCollection().ServerHasHorse(KSampleUser, starID));
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_EQ(Notifier.Questions.size(), 0);
}

TEST_F(HorseWindowCloseTest, FailedRationUpdateIsToldAndTheSaveGoesOn)
{
    for (const QString& fault : {QStringLiteral("status=500"), QStringLiteral("delay=4000")}) {
        SCOPED_TRACE(fault.toStdString());
        THorse& star = NewHorse(QStringLiteral("Yard ") + fault.left(5), true);
        THorseWindowSession session(&star);
        star.FeedList->GetInfo(12)->SetKilo(4);
        QFile::remove(CloseUserDataFile());
        Notifier.Messages.clear();
        ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/ration/update/:9:") + fault));
        SetHttpTimeScale(0.01);

        EXPECT_EQ(session.FormCloseQuery(), hoClose);

        SetHttpTimeScale(1);
        ASSERT_TRUE(Server->ClearFaults());
        EXPECT_FALSE(Notifier.Messages.isEmpty());
        EXPECT_TRUE(QFile::exists(CloseUserDataFile()));
        EXPECT_EQ(Asker.Asked.size(), 1);
        Asker.Asked.clear();
        SetServerOnline(true);
    }
}

TEST_F(HorseWindowCloseTest, HorseWithoutStableClosesSilently)
{
    THorse loose(QStringLiteral("Loose"));
    loose.ChecksumStart = loose.CheckSumNow() + 1;
    THorseWindowSession session(&loose);
    Asker.Answer = hcCancel;
    EXPECT_EQ(session.FormCloseQuery(), hoClose);
    EXPECT_TRUE(Asker.Asked.isEmpty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(HorseWindowCloseTest, ActivityHorseHasNoDeleteChoiceAndOwnSnapshots)
{
    THorse& star = NewHorse(QStringLiteral("Yard"), false);
    THorseGroupActivity activity;
    activity.ActivityHorse->SetName(QStringLiteral("Star"));
    activity.ActivityHorse->OwnerStablePtr = star.OwnerStablePtr;
    THorse& model = *activity.ActivityHorse;
    model.ChecksumStart = model.CheckSumNow();

    THorseWindowSession stableSession(&star);
    THorseWindowSession activitySession(&model);
    EXPECT_TRUE(activitySession.IsActivityHorse());
    EXPECT_FALSE(stableSession.IsActivityHorse());
    EXPECT_NE(activitySession.StartSnapshotFileName(), stableSession.StartSnapshotFileName());
    EXPECT_NE(activitySession.TempSnapshotFileName(), stableSession.TempSnapshotFileName());

    Change(model);
    Asker.Answer = hcDelete; // not offered: taken as save
    EXPECT_EQ(activitySession.FormCloseQuery(), hoClose);
    EXPECT_FALSE(Asker.LastAllowDelete);
    EXPECT_EQ(Asker.LastChoices.size(), 3);
    EXPECT_TRUE(Services.Calls.filter(QStringLiteral("DeleteHorseByNode")).isEmpty());
    EXPECT_TRUE(QFile::exists(stableSession.StartSnapshotFileName()));
}

TEST_F(HorseWindowCloseTest, SnapshotNamesStayInsideTheTempFolder)
{
    const QString temp = QDir(TPreferences::TempFolder()).canonicalPath();
    struct TCase {
        QString Stable;
        bool WithStable;
    };
    for (const TCase& c : {TCase{QString(), true}, TCase{QStringLiteral("a/b"), true}, TCase{QStringLiteral("../x"), true},
                           TCase{QString(), false}}) {
        SCOPED_TRACE(c.Stable.toStdString());
        std::unique_ptr<THorse> loose;
        THorse* horse = nullptr;
        int key = -1;
        if (c.WithStable) {
            auto owned = std::make_unique<TStable>(c.Stable);
            TStable& stable = *owned;
            GStableCollection().AddStable(std::move(owned));
            auto h = std::make_unique<THorse>(QStringLiteral("Star"));
            horse = h.get();
            stable.AddHorse(std::move(h));
            key = stable.GetHorseID(QStringLiteral("Star"));
        } else {
            loose = std::make_unique<THorse>(QStringLiteral("Star"));
            horse = loose.get();
        }
        THorseWindowSession session(horse);
        const QFileInfo start(session.StartSnapshotFileName());
        EXPECT_TRUE(start.exists());
        EXPECT_EQ(start.dir().canonicalPath(), temp);
        EXPECT_TRUE(start.fileName().endsWith(QStringLiteral("_start.xml")));
        EXPECT_TRUE(session.TempSnapshotFileName().endsWith(QStringLiteral("_temp.xml")));
        if (c.WithStable && c.Stable.isEmpty()) {
            EXPECT_EQ(start.fileName(), QStringLiteral("_%1_start.xml").arg(key));
        }
        session.DeleteSnapshotFiles();
        EXPECT_FALSE(QFile::exists(start.filePath()));
    }
}

TEST_F(HorseWindowCloseTest, NewWindowStepsDownFromTheVisibleStableWindow)
{
    for (const bool normal : {true, false}) {
        SCOPED_TRACE(normal);
        TRecordingHorseStableWindows windows;
        THorse& star = NewHorse(normal ? QStringLiteral("Normal yard") : QStringLiteral("Small yard"), false);
        TStable& yard = *star.OwnerStablePtr;
        auto comet = std::make_unique<THorse>(QStringLiteral("Comet"));
        THorse& c = *comet;
        yard.AddHorse(std::move(comet));
        ASSERT_TRUE(windows.OpenStableWindow(&yard));
        auto& stableWindow = *windows.Find(windows.StableWindowOf(&yard));
        stableWindow.Visible = true;
        stableWindow.Normal = normal;
        stableWindow.Left = 100;
        stableWindow.Top = 50;

        star.ShowfrmHorseInfo();
        c.ShowfrmHorseInfo();

        const auto* cometWindow = windows.Find(windows.HorseWindowOf(&c));
        ASSERT_NE(cometWindow, nullptr);
        EXPECT_EQ(cometWindow->Left, normal ? 140 : 0);
        EXPECT_EQ(cometWindow->Top, normal ? 90 : 0);
    }
}

// Every field the checksum leaves out (the treatments with their done dates and the end of
// the quarantine, the parents' names, the breeding period ...), changed in the window, is
// asked about at its close: Yes stores it, No leaves the file byte for byte and the horse as
// last saved. The table has a row for every such field.
TEST_F(HorseWindowCloseTest, EveryFieldOutsideTheChecksumChangedInTheWindowIsAskedAbout)
{
    QStringList fields;
    for (const THorseFieldOutsideChecksum& field : HorseFieldsOutsideChecksum())
        fields << field.Tag;
    for (const TOutsideChange& change : OutsideChanges)
        fields.removeAll(QString::fromLatin1(change.Field));
    EXPECT_TRUE(fields.isEmpty()) << "fields without a row: " << fields.join(u' ').toStdString();
    int n = 0;
    for (const TOutsideChange& change : OutsideChanges)
        for (const THorseCloseChoice answer : {hcSave, hcKeepLastSaved}) {
            SCOPED_TRACE(std::string(change.Name) + (answer == hcSave ? ", yes" : ", no"));
            const QString yard = QStringLiteral("Outside yard %1").arg(++n);
            THorse& star = StoredHorse(yard, change.Bare);
            const QByteArray saved = ReadFileBytes(CloseUserDataFile());
            const QString before = OutsideText(star);
            THorseWindowSession session(&star);
            EXPECT_FALSE(session.Changed());
            change.Make(star);
            const QString changed = OutsideText(star);
            ASSERT_NE(changed, before);
            EXPECT_EQ(star.CheckSumNow(), star.ChecksumStart); // the checksum does not see it
            EXPECT_TRUE(session.Changed());
            const QString shownName = star.Name();
            Asker.Asked.clear();
            Asker.Answer = answer;

            EXPECT_EQ(session.FormCloseQuery(), hoClose);

            EXPECT_EQ(Asker.Asked, QStringList{shownName});
            const std::unique_ptr<THorse> stored = HorseInFile(yard, QString());
            ASSERT_TRUE(stored);
            if (answer == hcSave) {
                EXPECT_EQ(OutsideText(star), changed);
                EXPECT_EQ(OutsideText(*stored), changed);
            } else {
                EXPECT_EQ(OutsideText(star), before);
                EXPECT_EQ(ReadFileBytes(CloseUserDataFile()).toStdString(), saved.toStdString());
            }
            session.LetGo();
        }
}

// Every change a page of the horse window makes that the checksum does not see (the owner or
// the name typed as long as before, the parents, the breed picked, the breeding season, the
// notes ...), made through the page's own model, is asked about at the close: Yes stores it
// in the file, No leaves the file byte for byte and the horse as last saved. The fields come
// from the file and the checksum, not from the close's list: every field whose change the
// checksum misses has a page edit in the table, or is one that no page changes.
TEST_F(HorseWindowCloseTest, EveryChangeThePagesMakeThatTheChecksumMissesIsAskedAbout)
{
    SetFixedClock(QDateTime(KPageDay, QTime(10, 0)));
    struct TClockBack {
        ~TClockBack() { ResetClock(); }
    } clockBack;
    QSet<QString> changedByPages;
    int n = 0;
    for (const TPageEdit& edit : PageEdits)
        for (const THorseCloseChoice answer : {hcSave, hcKeepLastSaved}) {
            SCOPED_TRACE(std::string(edit.Name) + (answer == hcSave ? ", yes" : ", no"));
            const QString yard = QStringLiteral("Page yard %1").arg(++n);
            THorse& star = FullHorse(yard, edit.Prepare);
            const QByteArray saved = ReadFileBytes(CloseUserDataFile());
            const TStoredFields before = StoredFields(star);
            const QByteArray diaryBefore = star.DiaryStream();
            THorseWindowSession session(&star);
            edit.Make(star);
            const TStoredFields after = StoredFields(star);
            const QStringList fields = FieldsChanged(before, after);
            ASSERT_FALSE(fields.isEmpty());
            for (const QString& field : fields)
                changedByPages << field;
            EXPECT_EQ(star.CheckSumNow(), star.ChecksumStart)
                << "the checksum sees " << fields.join(u' ').toStdString();
            const QString shownName = star.Name();
            Asker.Asked.clear();
            Asker.Answer = answer;

            EXPECT_EQ(session.FormCloseQuery(), hoClose);

            EXPECT_EQ(Asker.Asked.join(u'|').toStdString(), shownName.toStdString())
                << "not asked about " << fields.join(u' ').toStdString();
            if (answer == hcSave) {
                const std::unique_ptr<THorse> stored = HorseInFile(yard, QString());
                ASSERT_TRUE(stored);
                EXPECT_EQ(FieldsChanged(StoredFields(*stored), after).join(u' ').toStdString(), "");
            } else {
                EXPECT_TRUE(ReadFileBytes(CloseUserDataFile()) == saved) << "the file changed";
                EXPECT_EQ(FieldsChanged(StoredFields(star), before).join(u' ').toStdString(), "");
                EXPECT_EQ(star.DiaryStream(), diaryBefore);
            }
            session.LetGo();
        }

    const QSet<QString> missed = FieldsTheChecksumMisses(FullHorse(QStringLiteral("Sample yard")));
    for (const QString& field : missed)
        EXPECT_TRUE(changedByPages.contains(field) || FieldsNoPageChanges.count(field))
            << field.toStdString() << ": the checksum misses it, and the table has no page edit of it";
    for (const auto& [field, why] : FieldsNoPageChanges) {
        EXPECT_TRUE(missed.contains(field)) << field.toStdString() << " (" << why << "): the checksum sees it";
        EXPECT_FALSE(changedByPages.contains(field)) << field.toStdString() << " (" << why << "): a page changes it";
    }
}

// Another window's save writes a horse whose treatments or parents changed and were not
// answered as it was last saved; its own window's answer decides later.
TEST_F(HorseWindowCloseTest, ASaveFromAnotherWindowLeavesUnansweredTreatmentsAndParentsOut)
{
    int n = 0;
    for (const TOutsideChange& change : OutsideChanges) {
        SCOPED_TRACE(change.Name);
        const QString yard = QStringLiteral("Other yard %1").arg(++n);
        THorse& star = StoredHorse(yard, change.Bare);
        THorse& blakken = NewHorse(yard + QStringLiteral(" B"), false);
        const QString before = OutsideText(star);
        THorseWindowSession starWindow(&star);
        THorseWindowSession blakkenWindow(&blakken);
        change.Make(star);
        const QString changed = OutsideText(star);
        Change(blakken);
        Asker.Answer = hcSave;

        EXPECT_EQ(blakkenWindow.FormCloseQuery(), hoClose);

        std::unique_ptr<THorse> stored = HorseInFile(yard, QString());
        ASSERT_TRUE(stored);
        EXPECT_EQ(OutsideText(*stored), before);
        EXPECT_EQ(OutsideText(star), changed);
        EXPECT_EQ(starWindow.FormCloseQuery(), hoClose);
        stored = HorseInFile(yard, QString());
        ASSERT_TRUE(stored);
        EXPECT_EQ(OutsideText(*stored), changed);
        starWindow.LetGo();
        blakkenWindow.LetGo();
    }
}

// The treatment editor's store writes the register at once, as the horse was last saved
// with that treatment: a ration change not yet answered stays out of the file. The last
// saved version holds the treatment: No keeps it, and a close with nothing else changed
// asks nothing.
TEST_F(HorseWindowCloseTest, StoredTreatmentIsInTheFileAtOnceWithoutTheHorsesOtherChanges)
{
    const struct {
        const char* Name;
        bool Existing;          // the stored worming gets a done date, else a new treatment
        bool RationChanged;     // 2.5 kg to 2.49 kg before the store
        THorseCloseChoice Answer;
        int Questions;
        const char* KiloInFile; // after the close
    } cases[] = {
        {"new, nothing else changed", false, false, hcCancel, 0, "<Kilo>2.50000</Kilo>"},
        {"done date, nothing else changed", true, false, hcCancel, 0, "<Kilo>2.50000</Kilo>"},
        {"new, ration changed, no", false, true, hcKeepLastSaved, 1, "<Kilo>2.50000</Kilo>"},
        {"done date, ration changed, no", true, true, hcKeepLastSaved, 1, "<Kilo>2.50000</Kilo>"},
        {"new, ration changed, yes", false, true, hcSave, 1, "<Kilo>2.49000</Kilo>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString yard = QStringLiteral("Store yard %1").arg(++n);
        THorse& star = StoredHorse(yard);
        THorseWindowSession session(&star);
        if (c.RationChanged)
            star.FeedList->GetInfo(12)->SetKilo(2.49);
        TTreatment values = Treatment(ttVet, QStringLiteral("Tannkontroll"), QDate(2026, 12, 23));
        const TTreatment* original = nullptr;
        if (c.Existing) {
            original = star.TreatmentList.GetTreatment(0);
            values.TransferValuesFromTreatment(*original);
            values.SetDoneDate(QDate(2026, 12, 20));
        }

        EXPECT_TRUE(session.StoreTreatment(original, values));

        const QString stored = OutsideText(star);
        std::unique_ptr<THorse> inFile = HorseInFile(yard);
        ASSERT_TRUE(inFile);
        EXPECT_EQ(OutsideText(*inFile), stored);
        EXPECT_TRUE(StableInFile(yard).contains("<Kilo>2.50000</Kilo>"));
        EXPECT_EQ(session.Changed(), c.RationChanged);
        Asker.Asked.clear();
        Asker.Answer = c.Answer;

        EXPECT_EQ(session.FormCloseQuery(), hoClose);

        EXPECT_EQ(Asker.Asked.size(), c.Questions);
        EXPECT_EQ(OutsideText(star), stored);
        inFile = HorseInFile(yard);
        ASSERT_TRUE(inFile);
        EXPECT_EQ(OutsideText(*inFile), stored);
        EXPECT_TRUE(StableInFile(yard).contains(c.KiloInFile));
        session.LetGo();
    }
}

// A store the register's file could not take is told, and the treatment counts as a
// change: No takes it away again.
TEST_F(HorseWindowCloseTest, AStoredTreatmentTheFileCouldNotTakeStillCounts)
{
    THorse& star = StoredHorse(QStringLiteral("Failing yard"));
    const QString before = OutsideText(star);
    THorseWindowSession session(&star);
    // A folder where the register's file goes: the save fails.
    ASSERT_TRUE(QFile::remove(CloseUserDataFile()));
    ASSERT_TRUE(QDir().mkpath(CloseUserDataFile()));
    Notifier.Messages.clear();

    EXPECT_FALSE(session.StoreTreatment(nullptr, Treatment(ttVet, QStringLiteral("Tannkontroll"), QDate(2026, 12, 23))));

    EXPECT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_EQ(star.TreatmentList.Count(), 2);
    EXPECT_TRUE(session.Changed());
    ASSERT_TRUE(QDir(CloseUserDataFile()).removeRecursively());
    Asker.Answer = hcKeepLastSaved;
    EXPECT_EQ(session.FormCloseQuery(), hoClose);
    EXPECT_EQ(Asker.Asked, QStringList{QStringLiteral("Star")});
    EXPECT_EQ(OutsideText(star), before);
}

} // namespace
