// The brand logo of the feed page, against the stand-in server: a local file first, the
// server's logo on 200 only, the generic logo after a 404, nothing written after a 500 or a time-out,
// and no request while offline.

#include "common/DevServer.h"
#include "common/FeedWindowTestSupport.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "foundation/server/LynvaleHttp.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class BrandLogoFileTest : public TFeedWindowStandInTest<> {
protected:
    void TearDown() override
    {
        TDevServerProcess::RestoreClient();
        FeedWindowTest::TearDown();
    }

    // Logo requests the server logged, after a ping has arrived (the log is read as the
    // server writes it; the ping marks that every earlier request is in).
    static int LogoRequests()
    {
        return static_cast<int>(Server->SettledLogLines().filter(QStringLiteral("/resources/logos/")).size());
    }

    static QString Logo(const QString& name) { return TPreferences::LogosFolder() + name; }

};

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(BrandLogoFileTest, ALocalLogoIsUsedWithoutARequest)
{
    const QString local = Logo(QStringLiteral("tindervale mills.png"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("local picture");
    file.close();
    const int before = LogoRequests();
    EXPECT_EQ(BrandLogoFile(Tindervale), local);
    EXPECT_EQ(LogoRequests(), before);
    EXPECT_EQ(Bytes(local), QByteArray("local picture"));
}

TEST_F(BrandLogoFileTest, TheServersLogoIsFetchedOnStatus200)
{
    const QString expected = Logo(QStringLiteral("tindervale mills.png"));
    EXPECT_EQ(BrandLogoFile(Tindervale), expected);
    EXPECT_EQ(Bytes(expected),
              Bytes(TDevServerProcess::DataFolder() + QStringLiteral("/resources/logos/tindervale mills.png")));
    EXPECT_FALSE(Bytes(expected).isEmpty());
}

TEST_F(BrandLogoFileTest, ABrandWithoutLogoGetsTheGenericOne)
{
    // Brambleford has no logo on the server: 404, then url.png.
    const QString generic = Logo(QStringLiteral("url.png"));
    EXPECT_EQ(BrandLogoFile(Brambleford), generic);
    EXPECT_FALSE(QFile::exists(Logo(QStringLiteral("brambleford feeds.png"))));
    EXPECT_EQ(Bytes(generic), Bytes(TDevServerProcess::DataFolder() + QStringLiteral("/resources/logos/url.png")));
}

TEST_F(BrandLogoFileTest, AServerFailureOrTimeOutWritesNoFile)
{
    SetHttpTimeScale(0.05); // time-outs of a few seconds, well within the delay
    for (const char* fault : {"resources/logos/:2:status=500", "resources/logos/:2:delay=20000"}) {
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        SetServerOnline(true);
        const QString result = BrandLogoFile(Tindervale);
        EXPECT_EQ(result, Logo(QStringLiteral("url.png"))) << fault;
        EXPECT_FALSE(QFile::exists(result)) << fault;
        EXPECT_FALSE(QFile::exists(Logo(QStringLiteral("tindervale mills.png")))) << fault;
    }
}

TEST_F(BrandLogoFileTest, OfflineNothingIsAsked)
{
    SetServerOnline(false);
    const int before = LogoRequests();
    const QString result = BrandLogoFile(Tindervale);
    EXPECT_EQ(result, Logo(QStringLiteral("url.png")));
    EXPECT_FALSE(QFile::exists(result));
    EXPECT_EQ(LogoRequests(), before);
}
