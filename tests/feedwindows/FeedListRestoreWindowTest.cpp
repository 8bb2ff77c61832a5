// A stable's feed list edited in its window and closed: No puts back the list as it was
// last stored (every feed it held, the empty ones too) and leaves the file so, also after
// another save wrote the change; Yes stores exactly the change with the user's data. No puts back only what was changed in that
// window: not another list's copy, not prices passed on from another list.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "feedwindows/feedlist/FeedListPricesPage.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "common/AnsweringCloseAsker.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class FeedListRestoreWindowTest : public TFeedWindowAreaTest {
protected:
    void SetUp() override
    {
        TFeedWindowAreaTest::SetUp();
        QDir().mkpath(TPreferences::UserDataFolder());
        // A catalogue of many commercial feeds, most of them without a price in the stable.
        for (int i = 0; i < 40; ++i)
            AddFixture(300 + i, QStringLiteral("Brambleford feed %1").arg(i), concentrate, Brambleford, guaranty, 88.0);
    }
    void TearDown() override
    {
        for (TStable* s : GStableCollection().Stables())
            GStableCollection().RemoveStable(s);
        TFeedWindowAreaTest::TearDown();
    }

    static QString UserDataFile() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }

    // A stable whose list holds two priced feeds, the own feed with an amount, and the
    // empty entries of the other commercial feeds, as read at the start; stored. Each of
    // Horses eats 0.2 kg of the mineral pellets at the list's price.
    static TStable& StoredYard(const QString& Name = QStringLiteral("Hill farm"), const QStringList& Horses = {})
    {
        auto owned = std::make_unique<TStable>(Name);
        TStable& yard = *owned;
        TFeedList& list = yard.StableFeedList();
        list.Add(MeadowHaylage, std::make_unique<TFeedInfo>(0.0, 9.8));
        list.Add(MineralPellets, std::make_unique<TFeedInfo>(0.0, 38.0));
        list.Add(MyHaylage, std::make_unique<TFeedInfo>(2.5, 0.0));
        list.ExpandWithGuarantyFeeds();
        for (const QString& name : Horses) {
            auto horse = std::make_unique<THorse>(name);
            horse->FeedList->Add(MineralPellets, std::make_unique<TFeedInfo>(0.2, 38.0));
            yard.AddHorse(std::move(horse));
        }
        GStableCollection().AddStable(std::move(owned));
        EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test")));
        list.StartChecksum = list.CheckSumNow();
        return yard;
    }

    // The meadow haylage's price in Stable's feed list as the user's data file holds it.
    static std::string StoredHaylagePrice(const QString& Stable)
    {
        QDomDocument document;
        if (!document.setContent(ReadFileBytes(UserDataFile())))
            return "unreadable";
        for (QDomElement s = document.documentElement().firstChildElement(QStringLiteral("Stable")); !s.isNull();
             s = s.nextSiblingElement(QStringLiteral("Stable"))) {
            if (s.firstChildElement(QStringLiteral("StableName0")).text() != Stable)
                continue;
            const QDomElement infos =
                s.firstChildElement(QStringLiteral("FeedList")).firstChildElement(QStringLiteral("FeedInfoList"));
            for (QDomElement i = infos.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
                if (i.firstChildElement(QStringLiteral("FeedID")).text().toInt() == MeadowHaylage)
                    return i.firstChildElement(QStringLiteral("Price")).text().toStdString();
        }
        return "missing";
    }

    // Every entry of the list, one a line: feed ID, amount, price and meals.
    static std::string Entries(const TFeedList& List)
    {
        QStringList entries;
        for (int id : List.FeedIDs()) {
            const TFeedInfo* info = List.GetInfo(id);
            entries << QStringLiteral("%1 %2 %3 [%4]").arg(id).arg(info->Kilo()).arg(info->Price()).arg(info->Meals.join(u','));
        }
        return entries.join(u'\n').toStdString();
    }

    // Sets the price of a Tindervale feed on the price page, as the grid's commit does.
    static void SetPagePrice(TFeedPricesPage& Page, int FeedID, double Price)
    {
        Page.btnEditPricesCurrentFeedListClick();
        for (int i = 0; i < Page.lbFeedListBrands->count(); ++i)
            if (Page.lbFeedListBrands->item(i)->data(Qt::UserRole).toInt() == Tindervale)
                Page.lbFeedListBrands->setCurrentItem(Page.lbFeedListBrands->item(i));
        Page.lbFeedListBrandsDblClick();
        bool found = false;
        for (int r = 0; r < Page.PriceModel->rowCount(); ++r) {
            if (Page.PriceModel->FeedID(r) == FeedID) {
                found = true;
                ASSERT_TRUE(Page.PriceModel->setData(Page.PriceModel->index(r, 1), Price, Qt::EditRole));
            }
        }
        ASSERT_TRUE(found);
    }
    static void SetHaylagePrice(TFeedPricesPage& Page, double Price) { SetPagePrice(Page, MeadowHaylage, Price); }

    // The mineral pellets' prices of the stable Name in a file of stables (the user's data)
    // or of one stable: "list <price>", then "<horse> <price>" for each horse, joined by
    // ", "; "none" without the stable.
    static std::string MineralPrices(const QString& FileName, const QString& Name)
    {
        QDomDocument document;
        if (!document.setContent(ReadFileBytes(FileName)))
            return "unreadable";
        const auto price = [](const QDomElement& Owner) {
            const QDomElement infos =
                Owner.firstChildElement(QStringLiteral("FeedList")).firstChildElement(QStringLiteral("FeedInfoList"));
            for (QDomElement i = infos.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
                if (i.firstChildElement(QStringLiteral("FeedID")).text().toInt() == MineralPellets)
                    return i.firstChildElement(QStringLiteral("Price")).text();
            return QStringLiteral("missing");
        };
        QList<QDomElement> stables;
        const QDomElement root = document.documentElement();
        if (root.tagName() == QLatin1String("Stable"))
            stables << root;
        for (QDomElement e = root.firstChildElement(QStringLiteral("Stable")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Stable")))
            stables << e;
        for (const QDomElement& stable : stables) {
            if (stable.firstChildElement(QStringLiteral("StableName0")).text() != Name)
                continue;
            QStringList prices{QStringLiteral("list ") + price(stable)};
            const QDomElement horses = stable.firstChildElement(QStringLiteral("HorseCollection"));
            for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull();
                 h = h.nextSiblingElement(QStringLiteral("Horse")))
                prices << h.firstChildElement(QStringLiteral("Name0")).text() + u' ' + price(h);
            return prices.join(QStringLiteral(", ")).toStdString();
        }
        return "none";
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
};

} // namespace

TEST_F(FeedListRestoreWindowTest, NoPutsBackTheStoredListAndYesStoresExactlyTheChange)
{
    const struct {
        const char* Name;
        bool SavedOnThePage; // 10.50 saved with the price page's button, then 11 typed
        bool ShownAgain;     // the list opened again from the tree while its window is open
        TDialogAnswer Answer;
        const char* Price;   // the haylage's price in the list and the file afterwards
    } cases[] = {
        {"no", false, false, TDialogAnswer::No, "9.80000"},
        {"yes", false, false, TDialogAnswer::Yes, "10.50000"},
        {"no after the page's save", true, false, TDialogAnswer::No, "10.50000"},
        {"no after the list was shown again", false, true, TDialogAnswer::No, "9.80000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStable& yard = StoredYard();
        TFeedList& list = yard.StableFeedList();
        const QByteArray storedFile = ReadFileBytes(UserDataFile());
        ASSERT_EQ(storedFile.count("<Price>9.80000</Price>"), 1);
        const std::string stored = Entries(list);
        ASSERT_EQ(list.Count(), 49); // 8 + 40 commercial feeds and the own feed, 3 of them written
        const std::string haylage = std::to_string(MeadowHaylage) + " 0 9.8 []";
        ASSERT_NE(stored.find(haylage), std::string::npos);
        Notifier.Questions.clear();

        QPointer<TfrmFeedListInfo> w = OpenOn(list, IFeedListWindows::pgFeedPrices);
        ASSERT_TRUE(w);
        SetHaylagePrice(*w->PricesPage, 10.5);
        if (c.SavedOnThePage) {
            w->PricesPage->btnSaveFeedsPriceEditClick();
            SetHaylagePrice(*w->PricesPage, 11.0);
        }
        if (c.ShownAgain)
            list.ShowfrmFeedListInfo();
        ASSERT_DOUBLE_EQ(list.GetPrice(MeadowHaylage), c.SavedOnThePage ? 11.0 : 10.5);

        Notifier.Answers = {c.Answer};
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_EQ(Notifier.Questions.size(), 1);
        // Every feed as stored, the haylage at its price; the file holds that price, and
        // nothing else changed.
        std::string expected = stored;
        expected.replace(expected.find(haylage), haylage.size(),
                         QStringLiteral("%1 0 %2 []").arg(MeadowHaylage).arg(QString::fromLatin1(c.Price).toDouble()).toStdString());
        EXPECT_EQ(Entries(list), expected);
        QByteArray expectedFile = storedFile;
        expectedFile.replace("<Price>9.80000</Price>", QByteArray("<Price>") + c.Price + "</Price>");
        EXPECT_EQ(ReadFileBytes(UserDataFile()).toStdString(), expectedFile.toStdString());
        EXPECT_FALSE(QFile::exists(MirrorFileName(list)));
        EXPECT_EQ(list.StartChecksum, list.CheckSumNow());
        GStableCollection().RemoveStable(&yard);
    }
}

// A stable's list changed and not stored, then the user's data written by another save
// between: another list's Yes, or a save of the whole register (as a horse's save makes
// it), maybe while a third window holds a change of its own. No save writes the change an
// open window has not stored, and the No at the list's close leaves the file with the list
// as last stored.
TEST_F(FeedListRestoreWindowTest, NoSaveBetweenWritesTheListsChangeAndNoLeavesTheFileAsStored)
{
    const struct {
        const char* Name;
        bool OtherYes;        // the other stable's list 11 typed and closed with Yes
        bool OtherOpen;       // the other stable's list 11 typed, its window left open
        const char* Between;  // the first list's haylage in the file after the save between
        const char* Other;    // the other list's haylage in the file at the end
    } cases[] = {
        {"another list's yes", true, false, "9.80000", "11.00000"},
        {"a register save", false, false, "9.80000", "9.80000"},
        {"a register save, another window changed", false, true, "9.80000", "9.80000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStable& hill = StoredYard(QStringLiteral("Hill farm"));
        TStable& lia = StoredYard(QStringLiteral("Lia riding school"));
        ASSERT_EQ(StoredHaylagePrice(QStringLiteral("Hill farm")), "9.80000");

        QPointer<TfrmFeedListInfo> w = OpenOn(hill.StableFeedList(), IFeedListWindows::pgFeedPrices);
        ASSERT_TRUE(w);
        SetHaylagePrice(*w->PricesPage, 10.0);
        QPointer<TfrmFeedListInfo> other;
        if (c.OtherYes || c.OtherOpen) {
            other = OpenOn(lia.StableFeedList(), IFeedListWindows::pgFeedPrices);
            ASSERT_TRUE(other);
            SetHaylagePrice(*other->PricesPage, 11.0);
        }
        if (c.OtherYes) {
            Notifier.Answers = {TDialogAnswer::Yes};
            other->SubWindow()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(other);
        } else {
            ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test")));
        }
        EXPECT_EQ(StoredHaylagePrice(QStringLiteral("Hill farm")), c.Between);

        Notifier.Questions.clear();
        Notifier.Answers = {TDialogAnswer::No};
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_EQ(Notifier.Questions.size(), 1);
        EXPECT_DOUBLE_EQ(hill.StableFeedList().GetPrice(MeadowHaylage), 9.8);
        EXPECT_EQ(StoredHaylagePrice(QStringLiteral("Hill farm")), "9.80000");
        EXPECT_EQ(StoredHaylagePrice(QStringLiteral("Lia riding school")), c.Other);

        if (c.OtherOpen) {
            // The other window still asks about its change, and its No keeps the file too.
            EXPECT_DOUBLE_EQ(lia.StableFeedList().GetPrice(MeadowHaylage), 11.0);
            Notifier.Answers = {TDialogAnswer::No};
            other->SubWindow()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(other);
            EXPECT_EQ(Notifier.Questions.size(), 2);
            EXPECT_EQ(StoredHaylagePrice(QStringLiteral("Lia riding school")), "9.80000");
        }
        GStableCollection().RemoveStable(&hill);
        GStableCollection().RemoveStable(&lia);
    }
}

// A stable made where the user's own list of its feed list's name already exists: both
// lists open, each No puts back that list's own copy, and nothing else.
TEST_F(FeedListRestoreWindowTest, TwoOpenListsOfOneNameEachUndoToTheirOwnCopy)
{
    GUserFeedCollection() = std::make_shared<TFeedCollection>();
    GUserFeedCollection()->AddFeed(MyOats, Fixture(MyOats));
    TStable& yard = StoredYard();
    TFeedList& stableList = yard.StableFeedList();
    const QByteArray storedFile = ReadFileBytes(UserDataFile());
    auto own = MakeList(stableList.FeedListName, {MeadowHaylage, MyOats});
    own->SetPrice(MeadowHaylage, 12.0);
    ASSERT_TRUE(SaveFeedListToFile(*own, FeedListFileName(*own)));
    const std::string ownStored = Entries(*own);
    const std::string stableStored = Entries(stableList);

    QPointer<TfrmFeedListInfo> a = OpenOn(*own, IFeedListWindows::pgFeedPrices);
    QPointer<TfrmFeedListInfo> b = OpenOn(stableList, IFeedListWindows::pgFeedPrices);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    Notifier.Questions.clear();

    SetHaylagePrice(*a->PricesPage, 10.5);
    Notifier.Answers = {TDialogAnswer::No};
    a->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(a);
    EXPECT_EQ(Entries(*own), ownStored);
    EXPECT_TRUE(GUserFeedCollection()->HasFeed(MyOats));

    SetHaylagePrice(*b->PricesPage, 11.0);
    Notifier.Answers = {TDialogAnswer::No};
    b->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(b);
    EXPECT_EQ(Notifier.Questions.size(), 2);
    EXPECT_EQ(Entries(stableList), stableStored);
    EXPECT_EQ(ReadFileBytes(UserDataFile()).toStdString(), storedFile.toStdString());
    // Each window took its copy away with it.
    EXPECT_TRUE(QDir(TPreferences::TempFolder()).entryList({QStringLiteral("FeedListMirror_*")}).isEmpty());
}

// Prices passed on from another list's price page to a list whose window is open (or
// opens later): a No at that window's close puts back what was changed in the window and
// keeps the passed prices; a list with a file of its own gets them in its file without
// the window's unsaved change; a stable's file is not written by the pass.
TEST_F(FeedListRestoreWindowTest, PricesPassedToAnOpenListSurviveItsNo)
{
    const struct {
        const char* Name;
        bool StableList;    // the stable's list, else a list with a file of its own
        bool OpenBefore;    // the receiving window is open when the prices are passed
        bool Changed;       // the haylage 9.80 -> 10.50 typed in the receiving window
        TDialogAnswer Answer;
        int Questions;      // asked at the close
        double Haylage;     // in the list afterwards (and in its own file)
    } cases[] = {
        {"stable list, changed, no", true, true, true, TDialogAnswer::No, 1, 9.8},
        {"stable list, changed, yes", true, true, true, TDialogAnswer::Yes, 1, 10.5},
        {"stable list, unchanged", true, true, false, TDialogAnswer::Cancel, 0, 9.8},
        {"stable list opened after the pass, changed, no", true, false, true, TDialogAnswer::No, 1, 9.8},
        {"own file, changed, no", false, true, true, TDialogAnswer::No, 1, 9.8},
        {"own file, changed, yes", false, true, true, TDialogAnswer::Yes, 1, 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStable& yard = StoredYard();
        auto own = MakeList(QStringLiteral("Winter list"), {MeadowHaylage, Oats, SportMuesli});
        own->SetPrice(MeadowHaylage, 9.8);
        ASSERT_TRUE(SaveFeedListToFile(*own, FeedListFileName(*own)));
        auto donor = MakeList(QStringLiteral("Donor list"), {Oats, SportMuesli});
        donor->SetPrice(Oats, 6.5);
        donor->SetPrice(SportMuesli, 12.9);
        TFeedList& recipient = c.StableList ? yard.StableFeedList() : *own;
        TRecordingFeedListLookup lookup;
        lookup.TreeFeedLists = {{donor->FeedListName, donor.get()},
                                {yard.StableFeedList().FeedListName, &yard.StableFeedList()},
                                {own->FeedListName, own.get()}};
        const QByteArray storedFile = ReadFileBytes(UserDataFile());

        QPointer<TfrmFeedListInfo> w;
        if (c.OpenBefore)
            w = OpenOn(recipient, IFeedListWindows::pgFeedPrices);
        if (c.OpenBefore && c.Changed)
            SetHaylagePrice(*w->PricesPage, 10.5);

        // Oats and the muesli passed on, as the user ticks them.
        QPointer<TfrmFeedListInfo> d = OpenOn(*donor, IFeedListWindows::pgFeedPrices);
        ASSERT_TRUE(d);
        TFeedPricesPage& page = *d->PricesPage;
        page.btnExportFeedPricesClick();
        for (int id : {Oats, SportMuesli})
            ToggleNodeCheck(FindFeedNode(page.tvSelectSharePriceFeeds, id));
        const QList<QListWidgetItem*> ticked =
            page.OvcSelectRecipientFeedlistsForPrice->findItems(recipient.FeedListName, Qt::MatchExactly);
        ASSERT_EQ(ticked.size(), 1);
        ticked.first()->setCheckState(Qt::Checked);
        Notifier.Answers = {TDialogAnswer::Yes};
        Notifier.Messages.clear();
        page.btnExecuteShareClick();
        ASSERT_EQ(Notifier.Messages.size(), 1);
        EXPECT_FALSE(Notifier.Messages.first().contains(QStringLiteral("\r\n")));
        EXPECT_DOUBLE_EQ(recipient.GetPrice(Oats), 6.5);
        EXPECT_EQ(ReadFileBytes(UserDataFile()).toStdString(), storedFile.toStdString());
        d->SubWindow()->close();

        if (!c.OpenBefore) {
            w = OpenOn(recipient, IFeedListWindows::pgFeedPrices);
            SetHaylagePrice(*w->PricesPage, 10.5);
        }
        ASSERT_TRUE(w);
        Notifier.Questions.clear();
        Notifier.Answers = {c.Answer};
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_EQ(Notifier.Questions.size(), c.Questions);
        EXPECT_DOUBLE_EQ(recipient.GetPrice(MeadowHaylage), c.Haylage);
        EXPECT_DOUBLE_EQ(recipient.GetPrice(Oats), 6.5);
        EXPECT_DOUBLE_EQ(recipient.GetPrice(SportMuesli), 12.9);
        EXPECT_EQ(recipient.StartChecksum, recipient.CheckSumNow());
        if (!c.StableList) {
            TFeedList stored;
            LoadFeedListFromFile(stored, FeedListFileName(*own));
            EXPECT_DOUBLE_EQ(stored.GetPrice(MeadowHaylage), c.Haylage);
            EXPECT_DOUBLE_EQ(stored.GetPrice(Oats), 6.5);
            EXPECT_DOUBLE_EQ(stored.GetPrice(SportMuesli), 12.9);
        }
        GStableCollection().RemoveStable(&yard);
    }
}

// A price typed in a stable's list with its horses and two other lists ticked (another
// stable's list, whose horses take it too, and a list with a file of its own) reaches all
// of them at once, and the stables' files are written. The list's No takes the price back
// from each of them, in the user's data, the list's file and the stables' files (the file
// made by the typing goes); a target that something else changed since keeps that, an open
// horse window's last saved version and an open list window's mirror take it back too. Yes
// and the page's save keep it.
TEST_F(FeedListRestoreWindowTest, APriceTheListsNoDeclinesIsTakenBackWhereverItsTypingPutIt)
{
    const struct {
        const char* Name;
        TDialogAnswer Answer;
        bool SavedAt40;       // 40 saved with the page's button, then 42 typed
        bool BlakkenChanged;  // Blakken's price made 45 by another window after the typing
        bool StormWindow;     // Storm's window open, unchanged, through the typing
        bool HillWindow;      // Hill farm's list open with the haylage at 10.50, not stored
        const char* Lia;      // the user's data: Lia riding school's list and horses
        const char* Hill;     // the user's data: Hill farm's list and horses
        double Winter;        // the winter list and its own file
        const char* LiaFile;  // ExportImport: Lia riding school's file (made by the typing)
        const char* HillFile; // ExportImport: Hill farm's file (there before)
    } cases[] = {
        {"no", TDialogAnswer::No, false, false, false, false,
         "list 38.00000, Storm 38.00000, Tinka 38.00000", "list 38.00000, Blakken 38.00000, Freya 38.00000", 38.0,
         "none", "list 38.00000, Blakken 38.00000, Freya 38.00000"},
        {"yes", TDialogAnswer::Yes, false, false, false, false,
         "list 40.00000, Storm 40.00000, Tinka 40.00000", "list 40.00000, Blakken 40.00000, Freya 40.00000", 40.0,
         "list 40.00000, Storm 40.00000, Tinka 40.00000", "list 40.00000, Blakken 40.00000, Freya 40.00000"},
        {"no after the page's save", TDialogAnswer::No, true, false, false, false,
         "list 40.00000, Storm 40.00000, Tinka 40.00000", "list 40.00000, Blakken 40.00000, Freya 40.00000", 40.0,
         "list 40.00000, Storm 40.00000, Tinka 40.00000", "list 40.00000, Blakken 40.00000, Freya 40.00000"},
        {"no, a horse changed since", TDialogAnswer::No, false, true, false, false,
         "list 38.00000, Storm 38.00000, Tinka 38.00000", "list 38.00000, Blakken 45.00000, Freya 38.00000", 38.0,
         "none", "list 38.00000, Blakken 45.00000, Freya 38.00000"},
        {"no, horse and list windows open", TDialogAnswer::No, false, false, true, true,
         "list 38.00000, Storm 38.00000, Tinka 38.00000", "list 38.00000, Blakken 38.00000, Freya 38.00000", 38.0,
         "none", "list 38.00000, Blakken 38.00000, Freya 38.00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStable& lia = StoredYard(QStringLiteral("Lia riding school"), {QStringLiteral("Storm"), QStringLiteral("Tinka")});
        TStable& hill = StoredYard(QStringLiteral("Hill farm"), {QStringLiteral("Blakken"), QStringLiteral("Freya")});
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test")));
        auto winter = MakeList(QStringLiteral("Winter list"), {MineralPellets});
        winter->SetPrice(MineralPellets, 38.0);
        ASSERT_TRUE(SaveFeedListToFile(*winter, FeedListFileName(*winter)));
        QFile::remove(lia.StableFileName());
        hill.SaveAsLocalFile();
        TRecordingFeedListLookup lookup;
        lookup.TreeFeedLists = {{lia.StableFeedList().FeedListName, &lia.StableFeedList()},
                                {hill.StableFeedList().FeedListName, &hill.StableFeedList()},
                                {winter->FeedListName, winter.get()}};
        THorse& storm = *lia.GetHorse(QStringLiteral("Storm"));
        THorse& blakken = *hill.GetHorse(QStringLiteral("Blakken"));
        TAnsweringCloseAsker asker;
        std::optional<THorseWindowSession> stormWindow;
        if (c.StormWindow) {
            storm.ChecksumStart = storm.CheckSumNow();
            stormWindow.emplace(&storm);
            ASSERT_FALSE(stormWindow->Changed());
        }
        QPointer<TfrmFeedListInfo> hillWindow;
        if (c.HillWindow) {
            hillWindow = OpenOn(hill.StableFeedList(), IFeedListWindows::pgFeedPrices);
            ASSERT_TRUE(hillWindow);
            SetHaylagePrice(*hillWindow->PricesPage, 10.5);
        }

        // The lists ticked and the horses' option set on the sharing panel, then the price
        // typed in the brand's table.
        QPointer<TfrmFeedListInfo> w = OpenOn(lia.StableFeedList(), IFeedListWindows::pgFeedPrices);
        ASSERT_TRUE(w);
        TFeedPricesPage& page = *w->PricesPage;
        page.btnExportFeedPricesClick();
        for (const QString& name : {hill.StableFeedList().FeedListName, winter->FeedListName}) {
            const QList<QListWidgetItem*> items =
                page.OvcSelectRecipientFeedlistsForPrice->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            items.first()->setCheckState(Qt::Checked);
        }
        page.cbChangeFeedPricesInHorses->setChecked(true);
        SetPagePrice(page, MineralPellets, 40.0);
        if (c.SavedAt40) {
            page.btnSaveFeedsPriceEditClick();
            SetPagePrice(page, MineralPellets, 42.0);
        }
        const double typed = c.SavedAt40 ? 42.0 : 40.0;
        ASSERT_DOUBLE_EQ(storm.FeedList->GetPrice(MineralPellets), typed);
        ASSERT_DOUBLE_EQ(hill.StableFeedList().GetPrice(MineralPellets), typed);
        ASSERT_DOUBLE_EQ(blakken.FeedList->GetPrice(MineralPellets), typed);
        ASSERT_DOUBLE_EQ(winter->GetPrice(MineralPellets), typed);
        ASSERT_TRUE(QFile::exists(lia.StableFileName()));
        if (c.BlakkenChanged)
            blakken.FeedList->SetPrice(MineralPellets, 45.0);

        Notifier.Questions.clear();
        Notifier.Answers = {c.Answer};
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_EQ(Notifier.Questions.size(), 1);

        EXPECT_EQ(MineralPrices(UserDataFile(), lia.Name()), c.Lia);
        EXPECT_EQ(MineralPrices(UserDataFile(), hill.Name()), c.Hill);
        TFeedList winterStored;
        LoadFeedListFromFile(winterStored, FeedListFileName(*winter));
        EXPECT_DOUBLE_EQ(winterStored.GetPrice(MineralPellets), c.Winter);
        EXPECT_DOUBLE_EQ(winter->GetPrice(MineralPellets), c.Winter);
        EXPECT_EQ(QFile::exists(lia.StableFileName()) ? MineralPrices(lia.StableFileName(), lia.Name()) : "none",
                  c.LiaFile);
        EXPECT_EQ(MineralPrices(hill.StableFileName(), hill.Name()), c.HillFile);

        if (stormWindow) {
            // The window's last saved version took the price back: it closes without asking.
            EXPECT_FALSE(stormWindow->Changed());
            EXPECT_EQ(stormWindow->FormCloseQuery(), hoClose);
            EXPECT_TRUE(asker.Asked.isEmpty());
            EXPECT_DOUBLE_EQ(storm.FeedList->GetPrice(MineralPellets), 38.0);
            stormWindow->LetGo();
        }
        if (hillWindow) {
            // Hill farm's window keeps its own change until its No, which keeps the price
            // taken back.
            EXPECT_DOUBLE_EQ(hill.StableFeedList().GetPrice(MeadowHaylage), 10.5);
            Notifier.Answers = {TDialogAnswer::No};
            hillWindow->SubWindow()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(hillWindow);
            EXPECT_DOUBLE_EQ(hill.StableFeedList().GetPrice(MeadowHaylage), 9.8);
            EXPECT_EQ(MineralPrices(UserDataFile(), hill.Name()), c.Hill);
        }
        stormWindow.reset();
        QFile::remove(lia.StableFileName());
        QFile::remove(hill.StableFileName());
        GStableCollection().RemoveStable(&lia);
        GStableCollection().RemoveStable(&hill);
    }
}

// A list with a file of its own passes a typed price to a stable's list and its horses; a
// save of the whole register writes it before the list's close. The list's No takes it
// back and leaves the user's data without it; Yes keeps it.
TEST_F(FeedListRestoreWindowTest, AListsNoTakesBackWhatItPassedToAStableAlsoAfterARegisterSave)
{
    const struct {
        TDialogAnswer Answer;
        const char* Hill; // the user's data: Hill farm's list and horses
        double Winter;    // the list and its file
    } cases[] = {
        {TDialogAnswer::No, "list 38.00000, Blakken 38.00000", 38.0},
        {TDialogAnswer::Yes, "list 40.00000, Blakken 40.00000", 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer == TDialogAnswer::No ? "no" : "yes");
        TStable& hill = StoredYard(QStringLiteral("Hill farm"), {QStringLiteral("Blakken")});
        auto winter = MakeList(QStringLiteral("Winter list"), {MineralPellets});
        winter->SetPrice(MineralPellets, 38.0);
        ASSERT_TRUE(SaveFeedListToFile(*winter, FeedListFileName(*winter)));
        TRecordingFeedListLookup lookup;
        lookup.TreeFeedLists = {{winter->FeedListName, winter.get()},
                                {hill.StableFeedList().FeedListName, &hill.StableFeedList()}};

        QPointer<TfrmFeedListInfo> w = OpenOn(*winter, IFeedListWindows::pgFeedPrices);
        ASSERT_TRUE(w);
        TFeedPricesPage& page = *w->PricesPage;
        page.btnExportFeedPricesClick();
        const QList<QListWidgetItem*> items =
            page.OvcSelectRecipientFeedlistsForPrice->findItems(hill.StableFeedList().FeedListName, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items.first()->setCheckState(Qt::Checked);
        page.cbChangeFeedPricesInHorses->setChecked(true);
        SetPagePrice(page, MineralPellets, 40.0);
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test")));
        ASSERT_EQ(MineralPrices(UserDataFile(), hill.Name()), "list 40.00000, Blakken 40.00000");

        Notifier.Answers = {c.Answer};
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_EQ(MineralPrices(UserDataFile(), hill.Name()), c.Hill);
        EXPECT_DOUBLE_EQ(hill.GetHorse(QStringLiteral("Blakken"))->FeedList->GetPrice(MineralPellets), c.Winter);
        TFeedList stored;
        LoadFeedListFromFile(stored, FeedListFileName(*winter));
        EXPECT_DOUBLE_EQ(stored.GetPrice(MineralPellets), c.Winter);
        QFile::remove(hill.StableFileName());
        GStableCollection().RemoveStable(&hill);
    }
}
