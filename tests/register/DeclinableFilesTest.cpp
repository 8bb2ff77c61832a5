// Every writer of a file of an object that an open window can still answer "No" for (a
// feed list's, a mix's, a stable's own file and its export) writes that window's last
// stored version with the writer's own change, and hands the change to that version: the
// window asks exactly when it holds a change of its own, its Yes and its No both keep the
// writer's change, and its No drops only what was changed in the window.

#include "common/AnsweringCloseAsker.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlNode.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedpages/uFeedCalculator.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "register/feedpages/uFeedMixHorseTest.h"
#include "register/feedpages/uFeedPriceSharing.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The open window whose change the writer must leave out: a list's (Winter) or a stable's
// list's (Lia's) with the timothy hay's price typed 3.00 -> 3.50, or untouched; a mix's
// (Summer) with the hay typed 1 -> 2 kg; Tinka's horse window with the sire typed
// "Storm Jr".
enum TOpenWindow { owList, owListUntouched, owStableList, owStableListUntouched, owHorse, owMix };

const char* OpenWindowName(TOpenWindow Window)
{
    switch (Window) {
    case owList: return "a list window changed";
    case owListUntouched: return "a list window untouched";
    case owStableList: return "a stable's list window changed";
    case owStableListUntouched: return "a stable's list window untouched";
    case owHorse: return "a horse window changed";
    case owMix: return "a mix window changed";
    }
    return "?";
}

bool WindowChanged(TOpenWindow Window)
{
    return Window != owListUntouched && Window != owStableListUntouched;
}

// What a file (or memory) holds of the objects concerned: the open window's list (or
// Lia's) and Tinka; null when it holds none.
struct TDeclinableHeld {
    const TFeedList* List = nullptr;
    const THorse* Tinka = nullptr;
    // What was read from a file.
    std::unique_ptr<TFeedList> ReadList;
    std::unique_ptr<THorse> ReadTinka;
};

// A Stable element's list (normal or export form) and Tinka.
void ReadDeclinableStable(const QDomElement& Stable, TDeclinableHeld& Held)
{
    QDomElement list = Stable.firstChildElement(QStringLiteral("FeedList"));
    if (list.isNull())
        list = Stable.firstChildElement(QStringLiteral("FeedListExport")).firstChildElement(QStringLiteral("FeedList"));
    if (!list.isNull()) {
        Held.ReadList = std::make_unique<TFeedList>();
        Held.ReadList->LoadFromXMLNode(TXmlNode(list));
        Held.List = Held.ReadList.get();
    }
    const QDomElement horses = Stable.firstChildElement(QStringLiteral("HorseCollection"));
    for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull();
         h = h.nextSiblingElement(QStringLiteral("Horse")))
        if (h.firstChildElement(QStringLiteral("Name0")).text() == QStringLiteral("Tinka")) {
            Held.ReadTinka = std::make_unique<THorse>();
            Held.ReadTinka->LoadFromXMLNode(TXmlNode(h));
            Held.Tinka = Held.ReadTinka.get();
        }
}

// A list's file, a stable's file or export, a horse's file, or the user's data (the stable
// StableName).
TDeclinableHeld ReadDeclinableFile(const QString& FileName, const QString& StableName)
{
    TDeclinableHeld held;
    QDomDocument document;
    if (!LoadXmlDocumentFromFile(FileName, document))
        return held;
    const QDomElement root = document.documentElement();
    if (root.tagName() == QStringLiteral("FeedList")) {
        held.ReadList = std::make_unique<TFeedList>();
        held.ReadList->LoadFromXMLNode(TXmlNode(root));
        held.List = held.ReadList.get();
    } else if (root.tagName() == QStringLiteral("Stable")) {
        ReadDeclinableStable(root, held);
    } else if (root.tagName() == QStringLiteral("Horse")) {
        held.ReadTinka = std::make_unique<THorse>();
        held.ReadTinka->LoadFromXMLNode(TXmlNode(root));
        held.Tinka = held.ReadTinka.get();
    } else {
        for (QDomElement s = root.firstChildElement(QStringLiteral("Stable")); !s.isNull();
             s = s.nextSiblingElement(QStringLiteral("Stable")))
            if (s.firstChildElement(QStringLiteral("StableName0")).text() == StableName)
                ReadDeclinableStable(s, held);
    }
    return held;
}

class DeclinableFilesTest : public TFeedWindowStandInTest<> {
protected:
    void SetUp() override
    {
        TFeedWindowStandInTest::SetUp();
        if (HasFatalFailure())
            return;
        UserAccount().UserID = 1002;
        for (const QString& folder : {FeedListFilePath(), TPreferences::UserDataFolder(),
                                      TPreferences::ExportImportFolder(), TPreferences::TempFolder()})
            QDir().mkpath(folder);
        Lookup.MyFeedsFeedlist = MyFeeds.get();
    }
    void TearDown() override
    {
        SetHttpTimeScale(1);
        TDevServerProcess::RestoreClient();
        FeedWindowTest::TearDown();
    }

    // Lia's stable (its list: oats 1 kg at 4.00 and timothy hay 1 kg at 3.00; Tinka eats
    // 2 kg of the oats, her sire Brage), the list Winter and the mix Summer (as Lia's
    // list), the list Donor (oats at 6.00): all stored, Lia's own file written.
    struct TYard {
        TStable* Lia = nullptr;
        THorse* Tinka = nullptr;
        std::unique_ptr<TFeedList> Winter, Summer, Donor;
        std::unique_ptr<THorseWindowSession> TinkaWindow;
        TFeedList& LiaList() const { return Lia->StableFeedList(); }
    };

    static void TwoFeeds(TFeedList& List)
    {
        List.Add(Oats, std::make_unique<TFeedInfo>(1.0, 4.0));
        List.Add(TimothyHay, std::make_unique<TFeedInfo>(1.0, 3.0));
    }

    TYard StoredYard(int N)
    {
        TYard y;
        auto stable = std::make_unique<TStable>(QStringLiteral("Lia %1").arg(N));
        y.Lia = stable.get();
        GStableCollection().AddStable(std::move(stable));
        TwoFeeds(y.LiaList());
        auto tinka = std::make_unique<THorse>(QStringLiteral("Tinka"));
        tinka->FeedList->Add(Oats, std::make_unique<TFeedInfo>(2.0, 4.0));
        tinka->Data.FathersName = QStringLiteral("Brage");
        y.Tinka = tinka.get();
        y.Lia->AddHorse(std::move(tinka));
        y.Tinka->ChecksumStart = y.Tinka->CheckSumNow();
        EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        y.LiaList().StartChecksum = y.LiaList().CheckSumNow();
        y.Lia->SaveAsLocalFile();

        y.Winter = MakeList(QStringLiteral("Winter %1").arg(N), {});
        y.Summer = MakeList(QStringLiteral("Summer %1").arg(N), {}, lkMix);
        for (TFeedList* list : {y.Winter.get(), y.Summer.get()}) {
            TwoFeeds(*list);
            EXPECT_TRUE(SaveFeedListToFile(*list, FeedListFileName(*list)));
        }
        y.Donor = MakeList(QStringLiteral("Donor %1").arg(N), {Oats});
        y.Donor->SetPrice(Oats, 6.0);
        Lookup.TreeFeedLists = {{y.Winter->FeedListName, y.Winter.get()},
                                {y.LiaList().FeedListName, &y.LiaList()},
                                {y.Summer->FeedListName, y.Summer.get()},
                                {y.Donor->FeedListName, y.Donor.get()}};
        return y;
    }

    static TFeedList& WindowList(TYard& Y, TOpenWindow Window)
    {
        switch (Window) {
        case owList:
        case owListUntouched: return *Y.Winter;
        case owMix: return *Y.Summer;
        default: return Y.LiaList();
        }
    }

    // The window opened as its window opens it, then the change typed and not stored.
    static void OpenWindow(TYard& Y, TOpenWindow Window)
    {
        if (Window == owHorse) {
            Y.TinkaWindow = std::make_unique<THorseWindowSession>(Y.Tinka);
            Y.Tinka->Data.FathersName = QStringLiteral("Storm Jr");
            return;
        }
        TFeedList& list = WindowList(Y, Window);
        list.StartChecksum = list.CheckSumNow();
        ASSERT_TRUE(SaveMirrorXMLFile(list));
        if (Window == owMix)
            list.GetInfo(TimothyHay)->SetKilo(2.0);
        else if (WindowChanged(Window))
            list.SetPrice(TimothyHay, 3.5);
    }

    // The window's close answered Yes or No; the number of questions asked.
    int CloseWindow(TYard& Y, TOpenWindow Window, bool Yes)
    {
        Notifier.Questions.clear();
        Asker.Asked.clear();
        if (Window == owHorse) {
            Asker.Answer = Yes ? hcSave : hcKeepLastSaved;
            EXPECT_EQ(Y.TinkaWindow->FormCloseQuery(), hoClose);
            Y.TinkaWindow->LetGo();
            Y.TinkaWindow.reset();
            return static_cast<int>(Asker.Asked.size());
        }
        TFeedList& list = WindowList(Y, Window);
        Notifier.Answers = {Yes ? TDialogAnswer::Yes : TDialogAnswer::No};
        if (Window == owMix) {
            EXPECT_NE(FeedCalculatorCloseQuery(list), TMixClose::Keep);
            DeleteMirrorXMLFile(list);
        } else {
            TFeedListWindowModel window(&list);
            EXPECT_TRUE(window.CloseQuery().CanClose);
        }
        return static_cast<int>(Notifier.Questions.size());
    }

    // The file that holds the window's object once its close is done; empty when the close
    // writes nothing.
    static QString StoreFile(TYard& Y, TOpenWindow Window)
    {
        switch (Window) {
        case owList:
        case owListUntouched: return FeedListFileName(*Y.Winter);
        case owMix: return FeedListFileName(*Y.Summer);
        case owStableListUntouched: return {};
        default: return UserDataFileName();
        }
    }

    // The window's own change as a file or memory holds it: the hay's price or amount,
    // Storm Jr.
    static bool HoldsWindowsChange(const TDeclinableHeld& Held, TOpenWindow Window)
    {
        if (Window == owHorse)
            return Held.Tinka && Held.Tinka->Data.FathersName == QStringLiteral("Storm Jr");
        if (Window == owMix)
            return Held.List && Held.List->GetKilo(TimothyHay) == 2.0;
        return Held.List && Held.List->GetPrice(TimothyHay) == 3.5;
    }
    static TDeclinableHeld InMemory(TYard& Y, TOpenWindow Window)
    {
        TDeclinableHeld held;
        held.List = &WindowList(Y, Window);
        held.Tinka = Y.Tinka;
        return held;
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    TAnsweringCloseAsker Asker;
    std::unique_ptr<TFeedList> MyFeeds = MakeList(QStringLiteral("My feeds"), {}, lkUser);
};

} // namespace

// The writers × the open windows; each cell reads the file the writer wrote, then closes
// the window with Yes and with No and reads the file the close leaves.
TEST_F(DeclinableFilesTest, EveryWriterWritesTheWindowsLastStoredVersionWithItsOwnChange)
{
    // The mix saved as the user's feed, to be put into lists and rations.
    auto mix = MakeList(QStringLiteral("Mix"), {TimothyHay, Oats}, lkMix);
    mix->GetInfo(TimothyHay)->SetKilo(6.0);
    mix->GetInfo(Oats)->SetKilo(2.0);
    TFeedMixSaveModel save(*mix);
    QString shown;
    ASSERT_TRUE(save.SaveMixAsFeed(QStringLiteral("Yard mix"), concentrate, QString(), shown));
    const int mixFeed = save.HorseFeedID();
    ASSERT_NE(mixFeed, 0);
    save.OutPriceFeedMix = 5.5;

    struct TWriter {
        const char* Name;
        std::vector<TOpenWindow> Windows;
        // Writes, changing what the window shows (Target: its list, or Lia's).
        std::function<void(TYard&, TFeedList& Target)> Write;
        // The file it writes; empty: none.
        std::function<QString(const TYard&, TOpenWindow)> File;
        // Its change, as a file or memory holds it (null: it changes nothing).
        std::function<bool(const TDeclinableHeld&)> Change;
    };
    const auto ownFile = [](const TYard& Y, TOpenWindow Window) -> QString {
        if (Window == owList || Window == owListUntouched)
            return FeedListFileName(*Y.Winter);
        return Window == owMix ? FeedListFileName(*Y.Summer) : QString();
    };
    const auto ownOrStableFile = [ownFile](const TYard& Y, TOpenWindow Window) {
        const QString own = ownFile(Y, Window);
        return own.isEmpty() ? Y.Lia->StableFileName() : own;
    };
    const auto listOats = [](double Price) {
        return [Price](const TDeclinableHeld& Held) { return Held.List && Held.List->GetPrice(Oats) == Price; };
    };
    const auto tinkaOats = [](double Price) {
        return [Price](const TDeclinableHeld& Held) {
            return Held.Tinka && Held.Tinka->FeedList && Held.Tinka->FeedList->GetPrice(Oats) == Price;
        };
    };
    const std::vector<TOpenWindow> lists = {owList, owListUntouched, owStableList, owStableListUntouched, owMix};
    const TWriter writers[] = {
        {"the mix put into the list", lists,
         [&](TYard&, TFeedList& Target) { save.AddToFeedLists({Target.FeedListName}, true); }, ownFile,
         [mixFeed](const TDeclinableHeld& Held) {
             return Held.List && Held.List->HasFeedID(mixFeed) && Held.List->GetPrice(mixFeed) == 5.5;
         }},
        {"a price typed in another list with the list ticked",
         {owList, owListUntouched, owStableList, owStableListUntouched, owHorse, owMix},
         [](TYard& Y, TFeedList& Target) { EditFeedPrice(*Y.Donor, Oats, 6.0, false, {Target.FeedListName}); },
         ownOrStableFile, listOats(6.0)},
        {"prices shared with the list", lists,
         [](TYard& Y, TFeedList& Target) {
             EXPECT_TRUE(SharePrices(*Y.Donor, {Oats}, {Target.FeedListName}, false, false).isEmpty());
         },
         ownFile, listOats(6.0)},
        {"a price typed in the stable's list for its horses too", {owHorse},
         [](TYard& Y, TFeedList&) { EditFeedPrice(Y.LiaList(), Oats, 6.0, true, {}); },
         [](const TYard& Y, TOpenWindow) { return Y.Lia->StableFileName(); }, tinkaOats(6.0)},
        {"that price taken back by the stable's list's No", {owHorse},
         [this](TYard& Y, TFeedList&) {
             TFeedList& list = Y.LiaList();
             ASSERT_TRUE(SaveMirrorXMLFile(list));
             TFeedListWindowModel window(&list);
             auto passedOn = std::make_unique<TPricesPassedOn>();
             TPricesPassedOn* passed = passedOn.get();
             window.SetPassedOn(std::move(passedOn));
             EditFeedPrice(list, Oats, 6.0, true, {}, passed);
             Notifier.Answers = {TDialogAnswer::No};
             EXPECT_TRUE(window.CloseQuery().CanClose);
         },
         [](const TYard& Y, TOpenWindow) { return Y.Lia->StableFileName(); }, tinkaOats(4.0)},
        {"the stable's export", {owStableList, owHorse},
         [](TYard& Y, TFeedList&) { Y.Lia->SaveAsExportFile(true); },
         [](const TYard& Y, TOpenWindow) { return Y.Lia->ExportImportFileName(); }, nullptr},
        {"the mix tried on a horse", {owHorse},
         [mixFeed](TYard& Y, TFeedList&) { AddMixFeedToHorseRation(*Y.Tinka, mixFeed, true, 5.5); },
         [](const TYard&, TOpenWindow) { return QString(); },
         [mixFeed](const TDeclinableHeld& Held) {
             return Held.Tinka && Held.Tinka->FeedList && Held.Tinka->FeedList->HasFeedID(mixFeed);
         }},
        {"a copy of the horse", {owHorse},
         [](TYard& Y, TFeedList&) { EXPECT_TRUE(Y.Lia->MakeCopyHorse(*Y.Tinka)); },
         [](const TYard&, TOpenWindow) { return TPreferences::TempFolder() + QStringLiteral("CopyHorse.xml"); },
         nullptr},
        {"a horse imported into the stable", {owStableList, owStableListUntouched},
         [](TYard& Y, TFeedList&) {
             THorse import(QStringLiteral("Fjord"));
             // An own feed: a stable's list writes it also without amount and price.
             import.FeedList->Add(MyOats, std::make_unique<TFeedInfo>(1.0, 2.0));
             const QString file = TPreferences::TempFolder() + QStringLiteral("Fjord.xml");
             import.Savetofile(file);
             EXPECT_TRUE(Y.Lia->ImportHorse(file));
         },
         [](const TYard&, TOpenWindow) { return QString(); },
         [](const TDeclinableHeld& Held) { return Held.List && Held.List->HasFeedID(MyOats); }},
    };

    int n = 0;
    for (const TWriter& writer : writers)
        for (const TOpenWindow window : writer.Windows)
            for (const bool yes : {true, false}) {
                SCOPED_TRACE(std::string(writer.Name) + " / " + OpenWindowName(window) + " / " + (yes ? "yes" : "no"));
                TYard yard = StoredYard(++n);
                const QString stable = yard.Lia->Name();
                OpenWindow(yard, window);
                Notifier.Questions.clear();

                writer.Write(yard, WindowList(yard, window));

                if (const QString file = writer.File(yard, window); !file.isEmpty()) {
                    const TDeclinableHeld written = ReadDeclinableFile(file, stable);
                    ASSERT_TRUE(window == owHorse ? written.Tinka != nullptr : written.List != nullptr)
                        << file.toStdString();
                    EXPECT_FALSE(HoldsWindowsChange(written, window)) << "the file holds the window's change";
                    if (writer.Change) {
                        EXPECT_TRUE(writer.Change(written)) << "the file lacks the writer's change";
                    }
                }

                EXPECT_EQ(CloseWindow(yard, window, yes), WindowChanged(window) ? 1 : 0);
                const bool keptWindowsChange = WindowChanged(window) && yes;
                const TDeclinableHeld memory = InMemory(yard, window);
                EXPECT_EQ(HoldsWindowsChange(memory, window), keptWindowsChange);
                if (writer.Change) {
                    EXPECT_TRUE(writer.Change(memory)) << "the close dropped the writer's change";
                }
                if (const QString file = StoreFile(yard, window); !file.isEmpty()) {
                    const TDeclinableHeld stored = ReadDeclinableFile(file, stable);
                    EXPECT_EQ(HoldsWindowsChange(stored, window), keptWindowsChange) << file.toStdString();
                    if (writer.Change) {
                        EXPECT_TRUE(writer.Change(stored)) << "the stored file lacks the writer's change";
                    }
                }

                for (TFeedList* list : {yard.Winter.get(), yard.Summer.get(), &yard.LiaList()})
                    DeleteMirrorXMLFile(*list);
                for (const QString& file : {yard.Lia->StableFileName(), yard.Lia->ExportImportFileName(),
                                            FeedListFileName(*yard.Winter), FeedListFileName(*yard.Summer)})
                    QFile::remove(file);
                GStableCollection().RemoveStable(yard.Lia);
            }
}
