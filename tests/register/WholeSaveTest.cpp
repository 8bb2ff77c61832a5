// Every way the register's file is saved writes, of an object that an open window can still
// answer "No" for, that window's last stored version: a horse window's ration amount or
// typed sire, a stable list window's typed price. The object keeps the change in memory.
#include "common/AnsweringCloseAsker.h"
#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "register/stablepages/uStableWindow.h"
#include "register/treatments/uTreatments.h"

#include <QDomDocument>
#include <QFile>

#include <functional>
#include <string>
#include <memory>

namespace {

constexpr int KAllround = 12;

QString WholeSaveFile() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }

QDomElement StableElement(const QDomDocument& Document, const QString& Stable)
{
    for (QDomElement s = Document.documentElement().firstChildElement(QStringLiteral("Stable")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("Stable")))
        if (s.firstChildElement(QStringLiteral("StableName0")).text() == Stable)
            return s;
    return {};
}

// The horse's element of the stable in the register's file.
QDomElement HorseElement(const QDomDocument& Document, const QString& Stable, const QString& Horse)
{
    const QDomElement horses = StableElement(Document, Stable).firstChildElement(QStringLiteral("HorseCollection"));
    for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull();
         h = h.nextSiblingElement(QStringLiteral("Horse")))
        if (h.firstChildElement(QStringLiteral("Name0")).text() == Horse)
            return h;
    return {};
}

// The Allround entry's Child (Kilo or Price) of a FeedList element.
QString AllroundValue(const QDomElement& FeedList, const QString& Child)
{
    const QDomElement infos = FeedList.firstChildElement(QStringLiteral("FeedInfoList"));
    for (QDomElement i = infos.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
        if (i.firstChildElement(QStringLiteral("FeedID")).text().toInt() == KAllround)
            return i.firstChildElement(Child).text();
    return QStringLiteral("missing");
}

// What the file holds of the objects the open windows hold: Tinka's Allround amount and
// sire, Lia's list's Allround price; and of the door's own object: Blakken's sire, the
// Haugen list's Allround price and the name the Haugen stable has.
struct TInFile {
    std::string TinkaKilo;
    std::string TinkaSire;
    std::string LiaPrice;
    std::string BlakkenSire;
    std::string HaugenPrice;
    bool HaugenRenamed = false;
};

TInFile ReadInFile(const QString& Lia, const QString& Haugen)
{
    TInFile in;
    QDomDocument document;
    if (!LoadXmlDocumentFromFile(WholeSaveFile(), document))
        return in;
    const QDomElement tinka = HorseElement(document, Lia, QStringLiteral("Tinka"));
    in.TinkaKilo =
        AllroundValue(tinka.firstChildElement(QStringLiteral("FeedList")), QStringLiteral("Kilo")).toStdString();
    in.TinkaSire = tinka.firstChildElement(QStringLiteral("AnimalData"))
                       .firstChildElement(QStringLiteral("FathersName"))
                       .text()
                       .toStdString();
    in.LiaPrice = AllroundValue(StableElement(document, Lia).firstChildElement(QStringLiteral("FeedList")),
                                QStringLiteral("Price"))
                      .toStdString();
    QDomElement haugen = StableElement(document, Haugen);
    if (haugen.isNull()) {
        haugen = StableElement(document, Haugen + QStringLiteral(" II"));
        in.HaugenRenamed = !haugen.isNull();
    }
    in.HaugenPrice =
        AllroundValue(haugen.firstChildElement(QStringLiteral("FeedList")), QStringLiteral("Price")).toStdString();
    const QDomElement horses = haugen.firstChildElement(QStringLiteral("HorseCollection"));
    for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull();
         h = h.nextSiblingElement(QStringLiteral("Horse")))
        if (h.firstChildElement(QStringLiteral("Name0")).text() == QStringLiteral("Blakken"))
            in.BlakkenSire = h.firstChildElement(QStringLiteral("AnimalData"))
                                 .firstChildElement(QStringLiteral("FathersName"))
                                 .text()
                                 .toStdString();
    return in;
}

class WholeSaveTest : public TUserStandInTest {
protected:
    void SetUp() override
    {
        TUserStandInTest::SetUp();
        // A stable's list writes the entries of feeds the working collection knows.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        auto allround = std::make_shared<TFeed>();
        allround->SetVarnholdID(KAllround);
        allround->SetFeedName(QStringLiteral("Allround"));
        allround->SetFeedType(concentrate);
        allround->SetFeedSource(guaranty);
        allround->SetDryMatter(88.0);
        GFeedCollection()->AddOrSetFeed(KAllround, allround);
    }

    struct TYard {
        TStable* Lia = nullptr;
        TStable* Haugen = nullptr;
        THorse* Storm = nullptr;
        THorse* Tinka = nullptr;
        THorse* Blakken = nullptr;
    };

    static THorse& AddHorse(TStable& Stable, const QString& Name)
    {
        auto owned = std::make_unique<THorse>(Name);
        THorse& horse = *owned;
        Stable.AddHorse(std::move(owned));
        horse.FeedList->Add(KAllround, std::make_unique<TFeedInfo>(2.5, 9.8));
        horse.Data.FathersName = QStringLiteral("Brage");
        horse.SetLastUpdated(QDate(2026, 11, 30));
        horse.ChecksumStart = horse.CheckSumNow();
        return horse;
    }

    // Lia (Storm, Tinka) and Haugen (Blakken), each list with Allround at 9.80, on the
    // server, stored.
    TYard StoredYard(int N)
    {
        TYard y;
        for (TStable** stable : {&y.Lia, &y.Haugen}) {
            auto owned = std::make_unique<TStable>(
                QStringLiteral("%1 %2").arg(stable == &y.Lia ? QStringLiteral("Lia") : QStringLiteral("Haugen")).arg(N));
            *stable = owned.get();
            GStableCollection().AddStable(std::move(owned));
            (*stable)->StableFeedList().Add(KAllround, std::make_unique<TFeedInfo>(0.0, 9.8));
            SetServerOnline(true);
            EXPECT_TRUE((*stable)->ServerCreate().Success);
            SetServerOnline(false);
        }
        y.Storm = &AddHorse(*y.Lia, QStringLiteral("Storm"));
        y.Tinka = &AddHorse(*y.Lia, QStringLiteral("Tinka"));
        y.Blakken = &AddHorse(*y.Haugen, QStringLiteral("Blakken"));
        EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        for (TStable* s : {y.Lia, y.Haugen}) {
            s->StableFeedList().StartChecksum = s->StableFeedList().CheckSumNow();
            s->StartChecksum = s->CheckSumNow();
        }
        return y;
    }

    // A stable's list window opened on List: the copy its No goes back to.
    static void OpenListWindow(TFeedList& List)
    {
        List.StartChecksum = List.CheckSumNow();
        ASSERT_TRUE(SaveMirrorXMLFile(List));
    }

public:
    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    TRecordingHorseStableWindows Windows;
    TAnsweringCloseAsker Asker;
};

TTreatment Checkup()
{
    TTreatment t;
    t.Initialize();
    t.SetTreatmentType(ttVet);
    t.SetTreatmentName(QStringLiteral("Tannkontroll"));
    t.SetPlannedDate(QDate(2026, 12, 23));
    return t;
}

// The save doors × the kinds of open window holding a change it has not stored.
TEST_F(WholeSaveTest, NoSaveWritesWhatAnOpenWindowHasNotStored)
{
    struct TDoor {
        const char* Name;
        // Saves through the door, with a change of its own where it has one.
        std::function<void(WholeSaveTest&, TYard&)> Save;
        // What the door's own change leaves in the file.
        std::function<void(const TInFile&)> Check;
    };
    const auto sire = [](const TInFile& In) { EXPECT_EQ(In.BlakkenSire, "Brage II"); };
    const auto haugenPrice = [](const TInFile& In) { EXPECT_EQ(In.HaugenPrice, "7.00000"); };
    const auto nothing = [](const TInFile&) {};
    // The Haugen list's window: Allround typed at 7.00, the window closed with Answer.
    const auto listClosed = [](TDialogAnswer Answer) {
        return [Answer](WholeSaveTest& T, TYard& Y) {
            TFeedList& list = Y.Haugen->StableFeedList();
            OpenListWindow(list);
            list.SetPrice(KAllround, 7.0);
            TFeedListWindowModel window(&list);
            T.Notifier.Answers = {Answer};
            EXPECT_TRUE(window.CloseQuery().CanClose);
        };
    };
    const TDoor doors[] = {
        {"a treatment stored in another horse's window",
         [](WholeSaveTest&, TYard& Y) {
             THorseWindowSession storm(Y.Storm);
             EXPECT_TRUE(storm.StoreTreatment(nullptr, Checkup()));
             storm.LetGo();
         },
         nothing},
        {"another horse window's yes",
         [](WholeSaveTest& T, TYard& Y) {
             THorseWindowSession blakken(Y.Blakken);
             Y.Blakken->Data.FathersName = QStringLiteral("Brage II");
             T.Asker.Answer = hcSave;
             EXPECT_EQ(blakken.FormCloseQuery(), hoClose);
             blakken.LetGo();
         },
         sire},
        {"another horse window's save command",
         [](WholeSaveTest&, TYard& Y) {
             THorseWindowSession blakken(Y.Blakken);
             Y.Blakken->Data.FathersName = QStringLiteral("Brage II");
             EXPECT_TRUE(blakken.SaveCommand());
             blakken.LetGo();
         },
         sire},
        {"a stable renamed",
         [](WholeSaveTest&, TYard& Y) {
             SetServerOnline(true);
             EXPECT_TRUE(RenameStable(*Y.Haugen, Y.Haugen->Name() + QStringLiteral(" II")));
             SetServerOnline(false);
         },
         [](const TInFile& In) { EXPECT_TRUE(In.HaugenRenamed); }},
        {"the stable window's yes",
         [](WholeSaveTest& T, TYard& Y) {
             Y.Haugen->SetStableOwner(QStringLiteral("Kari"));
             T.Notifier.Answers = {TDialogAnswer::Yes};
             EXPECT_TRUE(StableFormCloseQuery(*Y.Haugen, {}));
         },
         nothing},
        {"another list's no", listClosed(TDialogAnswer::No),
         [](const TInFile& In) { EXPECT_EQ(In.HaugenPrice, "9.80000"); }},
        {"another list's yes", listClosed(TDialogAnswer::Yes), haugenPrice},
        {"the main window's save of everything",
         [](WholeSaveTest&, TYard& Y) {
             Y.Haugen->StableFeedList().SetPrice(KAllround, 7.0);
             EXPECT_TRUE(SaveStablesXML(GStableCollection().Stables(), UserDataFileName()));
         },
         haugenPrice},
        {"a save asked for later",
         [](WholeSaveTest&, TYard& Y) {
             Y.Haugen->StableFeedList().SetPrice(KAllround, 7.0);
             SaveUserDataSoon(QStringLiteral("test "));
         },
         haugenPrice},
        {"any other register save",
         [](WholeSaveTest&, TYard& Y) {
             Y.Haugen->StableFeedList().SetPrice(KAllround, 7.0);
             EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
         },
         haugenPrice},
    };
    struct TKind {
        const char* Name;
        // Opens the window on its object and makes the change it does not store.
        std::function<std::unique_ptr<THorseWindowSession>(TYard&)> Open;
        // The change is still in memory.
        std::function<void(const TYard&)> Kept;
    };
    const TKind kinds[] = {
        {"a horse window's ration amount",
         [](TYard& Y) {
             auto window = std::make_unique<THorseWindowSession>(Y.Tinka);
             Y.Tinka->FeedList->GetInfo(KAllround)->SetKilo(2.49);
             return window;
         },
         [](const TYard& Y) { EXPECT_DOUBLE_EQ(Y.Tinka->FeedList->GetInfo(KAllround)->Kilo(), 2.49); }},
        {"a horse window's typed sire",
         [](TYard& Y) {
             auto window = std::make_unique<THorseWindowSession>(Y.Tinka);
             Y.Tinka->Data.FathersName = QStringLiteral("Storm Jr");
             return window;
         },
         [](const TYard& Y) { EXPECT_EQ(Y.Tinka->Data.FathersName, QStringLiteral("Storm Jr")); }},
        {"a stable list window's price",
         [](TYard& Y) {
             OpenListWindow(Y.Lia->StableFeedList());
             Y.Lia->StableFeedList().SetPrice(KAllround, 10.0);
             return std::unique_ptr<THorseWindowSession>();
         },
         [](const TYard& Y) { EXPECT_DOUBLE_EQ(Y.Lia->StableFeedList().GetPrice(KAllround), 10.0); }},
    };
    int n = 0;
    for (const TDoor& door : doors)
        for (const TKind& kind : kinds) {
            SCOPED_TRACE(std::string(door.Name) + " / " + kind.Name);
            TYard yard = StoredYard(++n);
            const QString lia = yard.Lia->Name();
            const QString haugen = yard.Haugen->Name();
            std::unique_ptr<THorseWindowSession> open = kind.Open(yard);
            // What the file holds then is the door's own writing.
            ASSERT_TRUE(QFile::remove(WholeSaveFile()));

            door.Save(*this, yard);

            ASSERT_TRUE(QFile::exists(WholeSaveFile())) << "the door saved";
            const TInFile in = ReadInFile(lia, haugen);
            EXPECT_EQ(in.TinkaKilo, "2.50000");
            EXPECT_EQ(in.TinkaSire, "Brage");
            EXPECT_EQ(in.LiaPrice, "9.80000");
            door.Check(in);
            kind.Kept(yard);
            if (open)
                open->LetGo();
            DeleteMirrorXMLFile(yard.Lia->StableFeedList());
            DeleteMirrorXMLFile(yard.Haugen->StableFeedList());
            GStableCollection().RemoveStable(yard.Lia);
            GStableCollection().RemoveStable(yard.Haugen);
        }
}

// The crash copy keeps what is in memory, the open windows' changes too.
TEST_F(WholeSaveTest, TheCrashCopyHoldsEverythingInMemory)
{
    TYard yard = StoredYard(1);
    THorseWindowSession tinka(yard.Tinka);
    yard.Tinka->Data.FathersName = QStringLiteral("Storm Jr");
    OpenListWindow(yard.Lia->StableFeedList());
    yard.Lia->StableFeedList().SetPrice(KAllround, 10.0);

    const QByteArray copy = StablesXMLBytes(GStableCollection().Stables());

    EXPECT_TRUE(copy.contains("<FathersName>Storm Jr</FathersName>"));
    EXPECT_TRUE(copy.contains("<Price>10.00000</Price>"));
    tinka.LetGo();
    DeleteMirrorXMLFile(yard.Lia->StableFeedList());
}

} // namespace
