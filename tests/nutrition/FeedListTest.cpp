// The feed list: entries, selection, prices, meals, kinds, check sum, copies and the
// list's windows. Operations that need the feeds are in FeedListTotalsTest.cpp.

#include "nutrition/feedlists/uFeedList.h"
#include "common/ShippedTexts.h"
#include "nutrition/feedlists/FeedListFiles.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <limits>

namespace {

std::unique_ptr<TFeedInfo> Info(double kilo, double price, bool selected = false)
{
    auto info = std::make_unique<TFeedInfo>(kilo, price);
    info->SetSelected(selected);
    return info;
}

QList<int> Ids(std::initializer_list<int> ids)
{
    return QList<int>(ids);
}

} // namespace

TEST(FeedListTest, NewList)
{
    SetFixedClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    TFeedList list(QStringLiteral("Winter"));
    ResetClock();
    EXPECT_EQ(list.FeedListName, "Winter");
    EXPECT_EQ(list.LastUpdated(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(list.ServerID(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetFeedListType(), flGlobal);
    EXPECT_EQ(list.CheckSumNow(), 0);
}

TEST(FeedListTest, AddKeepsTheExistingEntry)
{
    TFeedList list;
    EXPECT_TRUE(list.Add(5, Info(2.0, 1.0)));
    EXPECT_FALSE(list.Add(5, Info(9.0, 9.0)));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_DOUBLE_EQ(list.GetKilo(5), 2.0);
    EXPECT_DOUBLE_EQ(list.GetPrice(5), 1.0);
    EXPECT_FALSE(list.Add(6, nullptr));
}

TEST(FeedListTest, AbsentIdsAnswerNothing)
{
    TFeedList list;
    list.Add(1, Info(2.0, 3.0));
    EXPECT_EQ(list.GetInfo(2), nullptr);
    EXPECT_DOUBLE_EQ(list.GetKilo(2), 0.0);
    EXPECT_DOUBLE_EQ(list.GetPrice(2), 0.0);
    EXPECT_EQ(list.GetInfoCopy(2), nullptr);
    list.SetPrice(2, 5.0);
    list.RemoveInfo(2);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.HasFeedID(2));
}

TEST(FeedListTest, EntriesInPlaceAndCopies)
{
    TFeedList list;
    list.Add(1, Info(2.0, 3.0, true));
    list.GetInfo(1)->Meals = QStringList{"1"};
    list.GetInfo(1)->SetKilo(4.0);
    EXPECT_DOUBLE_EQ(list.GetKilo(1), 4.0);
    list.SetPrice(1, 7.5);
    EXPECT_DOUBLE_EQ(list.GetPrice(1), 7.5);

    const auto copy = list.GetInfoCopy(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->Kilo(), 4.0);
    EXPECT_DOUBLE_EQ(copy->Price(), 7.5);
    EXPECT_FALSE(copy->Selected());
    EXPECT_TRUE(copy->Meals.isEmpty());
    EXPECT_NE(copy.get(), list.GetInfo(1));
}

TEST(FeedListTest, ClearingValuesAndIds)
{
    TFeedList list;
    list.Add(0, Info(1.0, 1.0));
    list.Add(3, Info(2.0, 3.0, true));
    list.ClearKilos();
    EXPECT_DOUBLE_EQ(list.GetKilo(3), 0.0);
    EXPECT_DOUBLE_EQ(list.GetPrice(3), 3.0);
    list.ClearValues();
    EXPECT_TRUE(list.GetInfo(3)->IsEmpty());
    EXPECT_FALSE(list.GetInfo(3)->Selected());
    list.CleanoutZeroFeedIds();
    EXPECT_EQ(list.FeedIDs(), Ids({3}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(FeedListTest, SelectionOperations)
{
    TFeedList list;
    for (int id : {-2, 1, 4, 9})
        list.Add(id, Info(1.0, 1.0));
    list.SelectAllFeeds();
    EXPECT_EQ(list.SelectedCount(), 4);
    list.ClearFeedSelections();
    EXPECT_EQ(list.SelectedCount(), 0);
    list.SelectFeed(4);
    list.SelectFeed(77);
    EXPECT_EQ(list.SelectedCount(), 1);

    TFeedList source;
    source.Add(-2, Info(0, 0));
    source.Add(100, Info(0, 0));
    list.SelectFeedsPresentInFeedList(source);
    QStringList ids;
    list.GetIDsOfSelectedFeedsAsStringList(ids);
    EXPECT_EQ(ids, (QStringList{"-2", "4"}));
    list.GetIDsOfSelectedFeedsAsStringList(ids); // appends
    EXPECT_EQ(ids.size(), 4);
}

TEST(FeedListTest, RemovalsVisitEverySelectedOrUnselectedEntry)
{
    struct TCase {
        QList<bool> Selected; // for IDs 1..n
        QList<int> AfterRemoveSelected;
        QList<int> AfterRemoveNonSelected;
    };
    const TCase cases[] = {
        {{true, true, true, true}, {}, {1, 2, 3, 4}},
        {{false, false, false}, {1, 2, 3}, {}},
        {{true, false, true, true, false}, {2, 5}, {1, 3, 4}},
    };
    for (const TCase& c : cases) {
        for (int pass = 0; pass < 2; ++pass) {
            TFeedList list;
            for (int i = 0; i < c.Selected.size(); ++i)
                list.Add(i + 1, Info(1.0, 0.0, c.Selected[i]));
            if (pass == 0) {
                list.RemoveSelectedFeeds();
                EXPECT_EQ(list.FeedIDs(), c.AfterRemoveSelected);
            } else {
                list.RemoveNonSelectedFeedInfos();
                EXPECT_EQ(list.FeedIDs(), c.AfterRemoveNonSelected);
            }
        }
    }
}

TEST(FeedListTest, TransferSelectedFeedInfos)
{
    TFeedList target;
    target.Add(1, Info(5.0, 1.0));
    TFeedList source;
    source.Add(1, Info(2.0, 9.0, true));
    source.Add(2, Info(3.0, 4.0, true));
    source.GetInfo(2)->Meals = QStringList{"3"};
    source.Add(3, Info(1.0, 1.0, false));
    target.TransferSelectedFeedInfos(source);
    EXPECT_EQ(target.FeedIDs(), Ids({1, 2}));
    EXPECT_DOUBLE_EQ(target.GetKilo(1), 5.0); // only the price moves
    EXPECT_DOUBLE_EQ(target.GetPrice(1), 9.0);
    EXPECT_DOUBLE_EQ(target.GetKilo(2), 3.0);
    EXPECT_DOUBLE_EQ(target.GetPrice(2), 4.0);
    EXPECT_TRUE(target.GetInfo(2)->Meals.isEmpty());
    EXPECT_FALSE(target.GetInfo(2)->Selected());
}

TEST(FeedListTest, RationPrice)
{
    TFeedList list;
    EXPECT_EQ(list.RationPriceInfo(), TranslateText("RationCostTxt") + " " +
                                          TranslateText("NotCalculatedTxt"));
    list.Add(1, Info(2.0, 1.5));
    list.Add(2, Info(1.0, 3.0));
    list.Add(3, Info(4.0, 0.0));
    EXPECT_DOUBLE_EQ(list.RationPrice(), 6.0);
    const TFormatSettings saved = GFormatSettings();
    GFormatSettings().DecimalSeparator = u'.';
    const QString info = list.RationPriceInfo();
    GFormatSettings() = saved;
    EXPECT_TRUE(info.startsWith(TranslateText("RationCostTxt") + " 6.00 ")) << info.toStdString();
    EXPECT_TRUE(info.endsWith(TranslateText("PerDayTxt"))) << info.toStdString();
}

TEST(FeedListTest, TransferPrices)
{
    TFeedList donor;
    donor.Add(1, Info(0.0, 2.0));
    donor.Add(2, Info(0.0, 0.0));
    for (bool omitZero : {false, true}) {
        TFeedList list;
        list.Add(1, Info(1.0, 5.0));
        list.Add(2, Info(1.0, 5.0));
        list.Add(3, Info(1.0, 5.0));
        list.TransferFeedPricesFrom(donor, omitZero);
        EXPECT_DOUBLE_EQ(list.GetPrice(1), 2.0);
        EXPECT_DOUBLE_EQ(list.GetPrice(2), omitZero ? 5.0 : 0.0);
        EXPECT_DOUBLE_EQ(list.GetPrice(3), 5.0);
    }
    TFeedList list;
    list.Add(2, Info(1.0, 5.0));
    list.TransferFeedPricesFrom(donor);
    EXPECT_DOUBLE_EQ(list.GetPrice(2), 0.0);
}

TEST(FeedListTest, Meals)
{
    TFeedList list;
    list.Add(1, Info(2.0, 0.0));
    list.Add(2, Info(1.0, 0.0));
    EXPECT_FALSE(list.HasMealInformation());
    list.ClearMealInformation(); // nothing to clear
    list.GetInfo(2)->Meals = QStringList{"0", "0,5"};
    EXPECT_TRUE(list.HasMealInformation());
    EXPECT_FALSE(list.HasAllocatedMeals()); // slots not refreshed yet
    list.SetTempMealAllocations();
    EXPECT_TRUE(list.HasAllocatedMeals());
    EXPECT_DOUBLE_EQ(list.GetInfo(2)->MealAllocation(1), 0.5);
    list.ClearMealInformation();
    EXPECT_FALSE(list.HasMealInformation());
    EXPECT_DOUBLE_EQ(list.GetInfo(2)->MealAllocation(1), 0.0);
}

TEST(FeedListTest, KindsAndIcons)
{
    enum { Stable = 1, Guaranty = 2, Mix = 4, User = 8, Open = 16, Quick = 32 };
    struct TCase {
        int Flags;
        TFeedListType Type;
        int Icon;
        bool System;
        bool Prompt;
    };
    const TCase cases[] = {
        {0, flGlobal, 30, false, true},
        {Stable, flStable, 33, false, false},
        {Stable | Quick, flStable, 33, true, false},
        {Guaranty, flGlobal, 32, true, false},
        {Mix, flFeedMix, 34, false, true},
        {Mix | Guaranty, flFeedMix, 32, true, false},
        {Quick, flQuick, 85, true, false},
        {Quick | Mix, flQuick, 34, true, false},
        {User, flUser, 91, true, false},
        {Open, flOpenSource, 48, true, false},
        {Open | User, flOpenSource, 91, true, false},
    };
    for (const TCase& c : cases) {
        TFeedList list;
        list.IsStableFeedList = c.Flags & Stable;
        list.IsGuarantyFeedList = c.Flags & Guaranty;
        list.IsMixFeedList = c.Flags & Mix;
        list.IsUserFeedList = c.Flags & User;
        list.IsOpenSourceFeedList = c.Flags & Open;
        list.IsQuickFeedList = c.Flags & Quick;
        SCOPED_TRACE(c.Flags);
        EXPECT_EQ(list.GetFeedListType(), c.Type);
        EXPECT_EQ(list.FeedListIcon(), c.Icon);
        EXPECT_EQ(list.IsSystemFeedList(), c.System);
        EXPECT_EQ(list.ShouldPromptForSave(), c.Prompt);
        EXPECT_EQ(list.IsExternallyStored(), bool(c.Flags & Stable));
    }
}

TEST(FeedListTest, CheckSum)
{
    TFeedList list(QStringLiteral("L"));
    EXPECT_EQ(list.CheckSumNow(), 0);
    list.Add(12, Info(1.0, 2.0));
    EXPECT_EQ(list.CheckSumNow(), 30013); // 1 entry + 12 + 3 in ten-thousandths
    list.Add(-20, Info(2.5, 3.2));
    list.GetInfo(-20)->Meals = QStringList{"1", "1,5"};
    EXPECT_EQ(list.CheckSumNow(), 2 + 12 + 30000 + (-20) + 97000);
    EXPECT_DOUBLE_EQ(list.GetInfo(-20)->TotalMealAllocation(), 2.5); // slots refreshed
    list.StartChecksum = 5;
    EXPECT_EQ(list.CheckSumsText(), "L\r\nStartCheckSum = 5\r\nCheckSumNow = " +
                                        QString::number(list.CheckSumNow()));
}

TEST(FeedListTest, CheckSumWrapsInThirtyTwoBits)
{
    TFeedList list;
    list.Add(std::numeric_limits<int>::max(), Info(0.0, 0.0));
    list.Add(std::numeric_limits<int>::max() - 1, Info(10.0, 0.0));
    // 2 + (2^31 - 1) + (2^31 - 2) + 100000 = 2^32 + 99999, wrapped to 99999.
    EXPECT_EQ(list.CheckSumNow(), 99999);
}

TEST(FeedListTest, CopyGoesThroughTheListElement)
{
    TRecordingNotifier notifier;
    TFeedList org(QStringLiteral("Hay & oats / winter"));
    org.SetServerID(17);
    org.SetExternalServerID(QStringLiteral("ext-9"));
    org.SetLastUpdated(QDateTime(QDate(2023, 11, 2), QTime(8, 30)));
    org.IsMixFeedList = true;
    org.FeedMixFeedType = concentrate;
    org.IsGuarantyFeedList = true;
    org.IsQuickFeedList = true;
    org.Add(4, Info(2.5, 1.25, true));
    org.GetInfo(4)->Meals = QStringList{"1", "1,5"};
    org.Add(-7, Info(0.0, 0.0));
    org.StartChecksum = -1;

    TFeedList copy;
    copy.IsUserFeedList = true;
    copy.Add(99, Info(1.0, 1.0));
    copy.CreateCopyFeedList(org);

    EXPECT_EQ(copy.FeedListName, org.FeedListName + "-" + TranslateText("CopyTxt"));
    EXPECT_EQ(copy.FeedIDs(), Ids({-7, 4}));
    EXPECT_DOUBLE_EQ(copy.GetKilo(4), 2.5);
    EXPECT_DOUBLE_EQ(copy.GetPrice(4), 1.25);
    EXPECT_EQ(copy.GetInfo(4)->Meals, (QStringList{"1", "1,5"}));
    EXPECT_FALSE(copy.GetInfo(4)->Selected());
    EXPECT_EQ(copy.ServerID(), 17);
    EXPECT_EQ(copy.ExternalServerID(), "ext-9");
    EXPECT_EQ(copy.LastUpdated(), QDateTime(QDate(2023, 11, 2), QTime(8, 30)));
    EXPECT_TRUE(copy.IsMixFeedList);
    EXPECT_EQ(copy.FeedMixFeedType, concentrate);
    EXPECT_FALSE(copy.IsGuarantyFeedList);
    EXPECT_FALSE(copy.IsQuickFeedList);
    EXPECT_TRUE(copy.IsUserFeedList);
    EXPECT_EQ(org.StartChecksum, org.CheckSumNow());
    EXPECT_EQ(copy.CheckSumNow(), org.CheckSumNow());
    EXPECT_TRUE(notifier.Messages.isEmpty());

    // A plain list copied onto a mix list clears the mix flag.
    TFeedList plain(QStringLiteral("P"));
    copy.CreateCopyFeedList(plain);
    EXPECT_FALSE(copy.IsMixFeedList);
    EXPECT_EQ(copy.FeedMixFeedType, hay);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(FeedListTest, ReadingTheListElement)
{
    UseShippedTexts(44);
    TRecordingNotifier notifier;
    SetFixedClock(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<FeedList><Name>SMO4IFdpbnRlcg==</Name><LastUpdated></LastUpdated>"
        "<MixFeedList> TRUE </MixFeedList><FeedType>grain</FeedType><FeedInfoList>"
        "<FeedInfo><FeedID>0</FeedID><Kilo>1</Kilo></FeedInfo>"
        "<FeedInfo><FeedID>abc</FeedID><Kilo>1</Kilo></FeedInfo>"
        "<FeedInfo><FeedID>5</FeedID><Kilo>2,5</Kilo></FeedInfo>"
        "</FeedInfoList></FeedList>")));
    TFeedList list;
    list.Add(5, Info(9.0, 9.0));
    list.LoadFromXMLNode(doc.documentElement());
    ResetClock();
    EXPECT_EQ(list.FeedListName, QString::fromUtf8("Hø Winter"));
    EXPECT_EQ(list.LastUpdated(), QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    EXPECT_TRUE(list.IsMixFeedList);
    EXPECT_EQ(list.FeedMixFeedType, grain);
    EXPECT_EQ(list.FeedIDs(), Ids({5}));
    EXPECT_DOUBLE_EQ(list.GetKilo(5), 2.5); // replaced by the element's entry
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith("Error reading a feed of the list (EConvertError)\r\n\r\n"));
}

// ---- windows -------------------------------------------------------------------------

TEST(FeedListWindowsTest, ShowingTheWindowKeepsAnUndoCopy)
{
    TTempDataRoot root;
    TRecordingFeedListWindows windows;
    TFeedList list(QStringLiteral("Stable A"));
    list.Add(3, Info(1.0, 2.0));
    list.ShowfrmFeedListInfo();
    ASSERT_NE(windows.FeedListInfoOf(&list), nullptr);
    // The window's undo copy is saved as the list stood when it opened.
    TFeedList mirror;
    LoadFeedListFromFile(mirror, MirrorFileName(list));
    EXPECT_DOUBLE_EQ(mirror.GetKilo(3), 1.0);
    EXPECT_EQ(list.StartChecksum, list.CheckSumNow());

    // Shown again while open: the change made in the window stays a change, and the copy
    // keeps the list as the window opened.
    const int opened = list.StartChecksum;
    list.GetInfo(3)->SetKilo(4.0);
    list.ShowfrmFeedListInfo();
    EXPECT_EQ(windows.Calls, (QStringList{"ShowFeedListInfo", "ShowFeedListInfo"}));
    EXPECT_EQ(windows.Created(TRecordingFeedListWindows::FeedListInfoWindow), 1);
    EXPECT_EQ(list.StartChecksum, opened);
    EXPECT_NE(list.StartChecksum, list.CheckSumNow());
    TFeedList mirror2;
    LoadFeedListFromFile(mirror2, MirrorFileName(list));
    EXPECT_DOUBLE_EQ(mirror2.GetKilo(3), 1.0);
}

TEST(FeedListWindowsTest, GuarantyListKeepsNoUndoCopy)
{
    TTempDataRoot root;
    TRecordingFeedListWindows windows;
    TFeedList list(QStringLiteral("Guaranty Feeds"));
    list.IsGuarantyFeedList = true;
    list.Add(3, Info(1.0, 2.0));
    list.ShowfrmFeedListInfo();
    ASSERT_NE(windows.FeedListInfoOf(&list), nullptr);
    EXPECT_FALSE(QFileInfo::exists(MirrorFileName(list)));
}

TEST(FeedListWindowsTest, NoUndoCopyWhenNoWindowOpens)
{
    TTempDataRoot root;
    TRecordingFeedListWindows windows;
    windows.OpenNothing = true;
    TFeedList list(QStringLiteral("Stable A"));
    list.Add(3, Info(1.0, 2.0));
    list.ShowfrmFeedListInfo();
    EXPECT_EQ(windows.Calls, QStringList{"ShowFeedListInfo"});
    EXPECT_FALSE(QFileInfo::exists(MirrorFileName(list)));
    EXPECT_EQ(list.StartChecksum, list.CheckSumNow());
}

TEST(FeedListWindowsTest, FreeingTheListTellsTheWindows)
{
    TRecordingFeedListWindows windows;
    auto list = std::make_unique<TFeedList>(QStringLiteral("R"));
    TFeedList other(QStringLiteral("S"));
    list->ShowfrmFeedListInfo();
    other.ShowfrmFeedListInfo();
    list.reset();
    EXPECT_EQ(windows.Calls.count(QStringLiteral("ListDestroyed")), 1);
    EXPECT_TRUE(windows.Windows[0].ToldListDestroyed);
    EXPECT_EQ(windows.Windows[0].List, nullptr);
    EXPECT_FALSE(windows.Windows[1].ToldListDestroyed);
    EXPECT_EQ(windows.FeedListInfoOf(&other), windows.Windows[1].Window.get());
}

TEST(FeedListWindowsTest, WithoutRegisteredWindowsNothingOpens)
{
    TTempDataRoot root;
    TFeedList list;
    list.Add(1, Info(1.0, 1.0));
    list.ShowfrmFeedListInfo();
    EXPECT_EQ(FeedListWindows(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(MirrorFileName(list)));
    EXPECT_EQ(list.StartChecksum, list.CheckSumNow());
}

TEST(FeedListTest, InfoStrengIsTheRequirementSetupReport)
{
    auto& setup = GUserRequirementSetup();
    auto saved = std::move(setup);
    TFeedList list;
    EXPECT_EQ(list.InfoStreng(), "");
    setup = CreateUserRequirementSetup(47);
    EXPECT_FALSE(list.InfoStreng().isEmpty());
    EXPECT_EQ(list.InfoStreng(), setup->ReportUserRequirementSetup());
    setup = std::move(saved);
}

TEST(FeedListTest, ConvertFeedInfosMovesEntriesToTheirNewIds)
{
    struct TCase {
        const char* Name;
        QList<int> Ids;
        QMap<int, int> Map;
        QList<int> Expected;
    };
    const TCase cases[] = {
        {"one user feed", {-1, 7}, {{-1, 501}}, {7, 501}},
        {"key not in list", {3}, {{-1, 501}}, {3}},
        {"swap", {1, 2}, {{1, 2}, {2, 1}}, {1, 2}},
        {"chain", {1, 2}, {{1, 2}, {2, 3}}, {2, 3}},
        {"target held by a staying entry", {1, 3}, {{1, 3}}, {1, 3}},
        {"two onto one", {-1, -2}, {{-1, 9}, {-2, 9}}, {-1, 9}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFeedList list;
        for (int id : c.Ids)
            list.Add(id, Info(double(id), 1.0, true));
        list.ConvertFeedInfos(c.Map);
        EXPECT_EQ(list.FeedIDs(), c.Expected);
    }

    // The moved entry keeps amount, price and meals and is not selected.
    TFeedList list;
    list.Add(-1, Info(2.0, 3.0, true));
    list.GetInfo(-1)->Meals = QStringList{"2"};
    list.Add(7, Info(1.0, 1.0, true));
    list.ConvertFeedInfos({{-1, 501}});
    ASSERT_NE(list.GetInfo(501), nullptr);
    EXPECT_DOUBLE_EQ(list.GetKilo(501), 2.0);
    EXPECT_DOUBLE_EQ(list.GetPrice(501), 3.0);
    EXPECT_EQ(list.GetInfo(501)->Meals, QStringList{"2"});
    EXPECT_FALSE(list.GetInfo(501)->Selected());
    EXPECT_TRUE(list.GetInfo(7)->Selected());

    // Swapped entries carry their own values.
    TFeedList swapped;
    swapped.Add(1, Info(1.0, 0.0));
    swapped.Add(2, Info(2.0, 0.0));
    swapped.ConvertFeedInfos({{1, 2}, {2, 1}});
    EXPECT_DOUBLE_EQ(swapped.GetKilo(1), 2.0);
    EXPECT_DOUBLE_EQ(swapped.GetKilo(2), 1.0);
}
