// Brand edit rights and organisation logo lists from the stand-in server, with its
// faults: a failed or malformed answer leaves an empty list and a message.
#include "common/DevServer.h"
#include "foundation/server/LynvaleHttp.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/server/uOrganisations.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerBase.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Before each test, the development server process is started and the client pointed at it, with
// the server online and no organisations cached. TearDown resets the signed-in account, the online
// state and the cache, so no test sees another's state.
class Organisations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If Start fails, the test stops and reports the server's error text.
        ASSERT_TRUE(Server.Start()) << Server.Error().toStdString();
        Server.UseForClient();
        SetServerOnline(true);
        OrganisationDictionary().clear();
    }
    void TearDown() override
    {
        ResetUserAccount();
        SetServerOnline(true);
        OrganisationDictionary().clear();
    }
    // Sets the global account fields that the profile's calls read.
    static void SignIn(int userID, const QString& name)
    {
        UserAccount().UserID = userID;
        UserAccount().Name = name;
        UserAccount().SignedIn = true;
    }
    static QStringList Logos(int organisationID)
    {
        const auto it = OrganisationDictionary().find(organisationID);
        return it == OrganisationDictionary().end() ? QStringList{QStringLiteral("<none>")} : it->second->LogoList;
    }

    TDevServerProcess Server;
    TRecordingNotifier Notifier;
};

} // namespace

// A new profile has neither rights nor a list until it fetches. For each user the list is kept as
// the server returns it, including a quoted "LV-17", and HasBrandEditRights is true only for a
// non-empty list. No message is shown, and the server log records the GET.
TEST_F(Organisations, BrandEditRightsOfTheSignedInUser)
{
    TUserProfile profile;
    EXPECT_FALSE(profile.HasBrandEditRights());
    EXPECT_EQ(profile.UserEditBrandIDList(), nullptr);

    const struct {
        int User;
        QStringList Brands;
    } cases[] = {
        {1001, {QStringLiteral("12"), QStringLiteral("40")}},
        {1002, {}},
        {1003, {QStringLiteral("40"), QStringLiteral("\"LV-17\"")}},
    };
    for (const auto& c : cases) {
        SignIn(c.User, QStringLiteral("Sample user"));
        // The same profile is reused, so each fetch replaces the previous user's list.
        EXPECT_TRUE(profile.GetBrandEditRightsList()) << c.User;
        ASSERT_NE(profile.UserEditBrandIDList(), nullptr);
        EXPECT_EQ(*profile.UserEditBrandIDList(), c.Brands) << c.User;
        EXPECT_EQ(profile.HasBrandEditRights(), !c.Brands.isEmpty()) << c.User;
    }
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Server.WaitForLogLine(QStringLiteral("GET /feed/brand_edit_list/")));
}

TEST_F(Organisations, BrandEditRightsFailuresLeaveNoRightsAndTellTheUser)
{
    TUserProfile profile;
    SignIn(1001, QStringLiteral("Ingrid Haugen"));
    const QString intro = QStringLiteral("Error checking feed edit rights for Ingrid Haugen\r\n\r\n");
    struct TCase {
        const char* Fault;
        QString Message;
    };
    // Each fault makes a request to the list path fail, either with a status or with an unreadable
    // body.
    const TCase cases[] = {
        {"feed/brand_edit_list/:1:status=503",
         intro + QStringLiteral("The server is not available at the moment; try again later (503 Service Unavailable)")},
        {"feed/brand_edit_list/:1:badbody", intro + QStringLiteral("The server's answer could not be read.")},
    };
    for (const TCase& c : cases) {
        // A successful fetch before each fault gives rights, so the failure is seen to clear them.
        ASSERT_TRUE(profile.GetBrandEditRightsList());
        ASSERT_TRUE(profile.HasBrandEditRights());
        Notifier.Messages.clear();
        ASSERT_TRUE(Server.AddFault(QString::fromLatin1(c.Fault)));
        EXPECT_FALSE(profile.GetBrandEditRightsList()) << c.Fault;
        EXPECT_FALSE(profile.HasBrandEditRights()) << c.Fault;
        // The single message is the intro naming the user, followed by the program's text for the
        // failure.
        EXPECT_EQ(Notifier.Messages, QStringList{c.Message}) << c.Fault;
    }

    // A user the server does not know is refused.
    Notifier.Messages.clear();
    // An unknown user gets 403 and its text.
    SignIn(4242, QStringLiteral("Nobody"));
    EXPECT_FALSE(profile.GetBrandEditRightsList());
    EXPECT_EQ(Notifier.Messages,
              QStringList{QStringLiteral("Error checking feed edit rights for Nobody\r\n\r\n"
                                         "The server refused access: the account or its key is not accepted (403 Forbidden)")});

    // No answer at all: the rights are unknown, and the user is told so.
    SignIn(1001, QStringLiteral("Ingrid Haugen"));
    Notifier.Messages.clear();
    // With the server stopped there is no answer at all; the message keeps the intro and ends with
    // CRLF and -1.
    Server.Stop();
    EXPECT_FALSE(profile.GetBrandEditRightsList());
    EXPECT_FALSE(profile.HasBrandEditRights());
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(intro));
    EXPECT_TRUE(Notifier.Messages[0].endsWith(QStringLiteral("\r\n-1")));
}

// Offline, the fetch returns false, sends no request and shows no message, yet leaves a list
// pointer that is not null, with no rights. The later ping is used to confirm from the server log
// that no brand_edit_list request was made.
TEST_F(Organisations, OfflineAsksNothing)
{
    TUserProfile profile;
    SignIn(1001, QStringLiteral("Ingrid Haugen"));
    SetServerOnline(false);
    EXPECT_FALSE(profile.GetBrandEditRightsList());
    ASSERT_NE(profile.UserEditBrandIDList(), nullptr);
    EXPECT_FALSE(profile.HasBrandEditRights());
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    // A request made afterwards is the first the server saw.
    ASSERT_EQ(HttpGet(PingURL()).Status, 200);
    // The log is scanned only after the ping's line appears in it.
    ASSERT_TRUE(Server.WaitForLogLine(QStringLiteral("GET /api/ping/")));
    for (const QString& line : Server.LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("brand_edit_list"))) << line.toStdString();
}

// Organisation 501 has three logos and 503 none. GetOrganisationLogoURL gives the path at an index
// and an empty string outside 0 to 2. The first path, appended to ServerBaseURL, fetches a 96 by
// 48 image.
TEST_F(Organisations, LogoListsOfOrganisations)
{
    EXPECT_TRUE(DownloadOrganisationLogoList(501));
    EXPECT_TRUE(DownloadOrganisationLogoList(503));
    const QStringList logos = Logos(501);
    ASSERT_EQ(logos.size(), 3);
    EXPECT_EQ(logos[0], QStringLiteral("resources/organisations/501/fjordheim-horseshoe.png"));
    EXPECT_TRUE(Logos(503).isEmpty());

    const TOrganisationObject& organisation = *OrganisationDictionary().at(501);
    EXPECT_EQ(organisation.GetOrganisationLogoURL(2), QStringLiteral("resources/organisations/501/fjordheim-blocks.png"));
    EXPECT_TRUE(organisation.GetOrganisationLogoURL(-1).isEmpty());
    EXPECT_TRUE(organisation.GetOrganisationLogoURL(3).isEmpty());

    // A logo path below the server's base address is the picture.
    const THttpResult picture = HttpGet(ServerBaseURL() + organisation.GetOrganisationLogoURL(0));
    ASSERT_EQ(picture.Status, 200);
    QImage image;
    ASSERT_TRUE(image.loadFromData(picture.Body));
    EXPECT_EQ(image.size(), QSize(96, 48));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// A failed fetch empties only the list of the organisation asked for, so 502 keeps its one logo. A
// 404 gives one message naming the organisation, and a malformed body empties 502 with a message
// and no exception.
TEST_F(Organisations, FailedLogoListEmptiesOnlyThatOrganisation)
{
    ASSERT_TRUE(DownloadOrganisationLogoList(501));
    ASSERT_TRUE(DownloadOrganisationLogoList(502));
    ASSERT_EQ(Logos(502).size(), 1);

    ASSERT_TRUE(Server.AddFault(QStringLiteral("api/organisation/:1:status=404")));
    EXPECT_FALSE(DownloadOrganisationLogoList(501));
    EXPECT_TRUE(Logos(501).isEmpty());
    EXPECT_EQ(Logos(502).size(), 1);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_EQ(Notifier.Messages[0],
              QStringLiteral("Error fetching the logos of organisation 501\r\n\r\n"
                             "The server does not have what was asked for (404 Not Found)"));

    // An organisation the server does not hold gets an empty list too.
    EXPECT_FALSE(DownloadOrganisationLogoList(999));
    EXPECT_TRUE(Logos(999).isEmpty());

    // A malformed answer: empty list and a message, no exception.
    ASSERT_TRUE(Server.AddFault(QStringLiteral("api/organisation/:1:badbody")));
    Notifier.Messages.clear();
    EXPECT_FALSE(DownloadOrganisationLogoList(502));
    EXPECT_TRUE(Logos(502).isEmpty());
    EXPECT_EQ(Notifier.Messages.size(), 1);
}
