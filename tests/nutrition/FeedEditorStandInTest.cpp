// The feed editor's help document and its close against the stand-in server: the
// document fetched into the temp folder (the account's country, else the English one),
// nothing asked offline, the contact message when there is none; the working collection
// rebuilt from the user's catalogue, and kept when the catalogue cannot be had.

#include "common/DevServer.h"
#include "common/ShippedTexts.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedpages/FeedEditor.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedProperties.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FeedEditorStandInTest : public TFeedWindowStandInTest<> {
protected:
    // The stand-in's sample user.
    static constexpr int KSampleUserOfEditor = 1001;

    void SetUp() override
    {
        TFeedWindowStandInTest::SetUp();
        if (HasFatalFailure())
            return;
        QDir(TPreferences::TempFolder()).removeRecursively();
    }
    void TearDown() override
    {
        TDevServerProcess::RestoreClient();
        FeedWindowTest::TearDown();
    }

    // Help requests the server logged (after a ping, so every earlier request is in).
    static int HelpRequests()
    {
        return static_cast<int>(Server->SettledLogLines().filter(QStringLiteral("FeedEditorHelp.pdf")).size());
    }

    static QByteArray HelpBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString TempHelp(int country)
    {
        return QDir(TPreferences::TempFolder()).filePath(QString::number(country) + "FeedEditorHelp.pdf");
    }

    TRecordingNotifier Notifier;
};

TEST_F(FeedEditorStandInTest, TheHelpDocumentIsFetchedForTheAccountCountryElseEnglish)
{
    const QByteArray sample =
        HelpBytes(TDevServerProcess::DataFolder() + QStringLiteral("/resources/44/44FeedEditorHelp.pdf"));
    ASSERT_TRUE(sample.startsWith("%PDF"));
    for (int country : {44, 47}) {
        SCOPED_TRACE(country);
        QDir(TPreferences::TempFolder()).removeRecursively();
        EXPECT_EQ(FeedEditorHelpFile(country), TempHelp(44));
        EXPECT_EQ(HelpBytes(TempHelp(44)), sample);
        EXPECT_FALSE(QFile::exists(TempHelp(47)));
    }
    // A file already there is opened without a request.
    const int before = HelpRequests();
    EXPECT_EQ(FeedEditorHelpFile(44), TempHelp(44));
    EXPECT_EQ(HelpRequests(), before);
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
}

TEST_F(FeedEditorStandInTest, WithoutADocumentTheUserIsToldWhomToContact)
{
    UseShippedTexts(44);
    const QString contact =
        "The help file of the feed editor " + TranslateTextLowerFirst("NotFoundTxt") + "\r\n" + TranslateText("ContactLynvaleForHelpTxt");
    // Offline: nothing is asked.
    SetServerOnline(false);
    int before = HelpRequests();
    EXPECT_TRUE(FeedEditorHelpFile(47).isEmpty());
    EXPECT_EQ(HelpRequests(), before);
    EXPECT_EQ(Notifier.Messages, QStringList{contact});

    // The server has neither document.
    SetServerOnline(true);
    ASSERT_TRUE(Server->AddFault(QStringLiteral("resources/44/:5:status=404")));
    EXPECT_TRUE(FeedEditorHelpFile(44).isEmpty());
    EXPECT_FALSE(QFile::exists(TempHelp(44)));
    EXPECT_EQ(Notifier.Messages.last(), contact);
}

// The sample brands' feeds follow the editor's name rule (the brand's name, one blank,
// the feed's own name), so their owner can publish them as they are.
TEST_F(FeedEditorStandInTest, TheSampleBrandsFeedsFollowTheNameRule)
{
    ASSERT_TRUE(GBrands().GetBrandListFromVarnhold(KSampleUserOfEditor));
    ASSERT_TRUE(RebuildWorkingFeedCollection(KSampleUserOfEditor));
    QStringList checked;
    for (const auto& [id, properties] : GFeedCollection()->FeedPropertiesDictionary()) {
        // The commercial brands' feeds: not the generic ones', not the user's own.
        const TBrand* brand = GBrands().GetBrand(properties->BrandID);
        if (!brand || brand->IsGenericBrand() || brand->IsMyFeedsBrand())
            continue;
        QStringList errors;
        EXPECT_TRUE(CheckFeedName(properties->FeedName, properties->BrandID, errors))
            << properties->FeedName.toStdString() << ": " << errors.join(u' ').toStdString();
        checked << properties->FeedName;
    }
    EXPECT_TRUE(checked.contains(QStringLiteral("Kvistholt F\u00f4r F\u00f8ll og Unghest"))) << checked.join(u'|').toStdString();
    EXPECT_GE(checked.size(), 14);
}

TEST_F(FeedEditorStandInTest, TheCloseRebuildsTheWorkingCollectionAndTheGuarantyList)
{
    TRecordingFeedListLookup tree;
    auto guaranty = MakeList("Guaranty", {TimothyHay, Oats}, lkGuaranty);
    tree.GuarantyFeedList = guaranty.get();
    const auto old = GFeedCollection();
    const TFeedPtr handedOut = old->GetFeed(Oats);

    ASSERT_TRUE(RebuildWorkingFeedCollection(KSampleUserOfEditor));
    ASSERT_NE(GFeedCollection(), old);
    EXPECT_TRUE(GFeedCollection()->FeedsExpressedPerKgDM());
    EXPECT_GE(GFeedCollection()->FeedPropertyCount(), 40);
    EXPECT_GT(guaranty->Count(), 2);
    EXPECT_FALSE(guaranty->HasFeedID(TimothyHay)); // a feed of the old collection only
    // A feed handed out before stays usable.
    EXPECT_EQ(handedOut->FeedName(), "Oats");
}

TEST_F(FeedEditorStandInTest, AFailedCatalogueKeepsTheOldCollectionAndList)
{
    for (const char* fault : {"feed/userlist_json/:1:status=500", "feed/userlist_json/:1:badbody"}) {
        SCOPED_TRACE(fault);
        TRecordingNotifier notifier;
        TRecordingFeedListLookup tree;
        auto guaranty = MakeList("Guaranty", {TimothyHay, Oats}, lkGuaranty);
        tree.GuarantyFeedList = guaranty.get();
        const auto old = GFeedCollection();
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        SetServerOnline(true);
        EXPECT_FALSE(RebuildWorkingFeedCollection(KSampleUserOfEditor));
        EXPECT_EQ(GFeedCollection(), old);
        EXPECT_EQ(guaranty->Count(), 2);
        EXPECT_TRUE(guaranty->HasFeedID(TimothyHay));
        EXPECT_FALSE(notifier.Messages.isEmpty());
    }
}

} // namespace
