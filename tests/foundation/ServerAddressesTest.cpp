#include "foundation/settings/DeploymentSettings.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "common/ShippedTexts.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFile>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {
QString RandomSecret()
{
    QString s;
    for (int i = 0; i < DeploymentSecretLength; ++i)
        s += QChar(char16_t(33 + QRandomGenerator::global()->bounded(94)));
    return s;
}

// Settings with fresh random secrets and two distinct loopback bases.
TDeploymentSettings TestSettings()
{
    TDeploymentSettings s;
    s.ProductionBaseURL = "http://127.0.0.1:9101/";
    s.DevelopmentBaseURL = "http://dev.example.test:9102/";
    s.ResourceBaseURL = "http://127.0.0.1:9101/resources/";
    s.HelpBaseURL = "http://127.0.0.1:9101/help/";
    s.DefaultOrganisationLogoID = "00000000-0000-4000-8000-000000000000";
    for (auto& k : s.TokenKeys)
        k = RandomSecret();
    s.ScrambleTable = RandomSecret();
    return s;
}

class ServerAddresses : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings = TestSettings();
        SetDeploymentSettings(Settings);
        ResetServerSelectors();
    }
    void TearDown() override
    {
        ResetServerSelectors();
        ResetDeploymentSettings();
    }
    TDeploymentSettings Settings;
};

bool IsLowerHex(const QString& s)
{
    static const QRegularExpression re("^[0-9a-f]*$");
    return re.match(s).hasMatch();
}
}

TEST_F(ServerAddresses, EndpointPathsFollowTheTable)
{
    struct Case {
        TServerEndpoint E;
        const char* Path;
    };
    const Case cases[] = {
        {TServerEndpoint::ServerStatus, "status/"},
        {TServerEndpoint::UseCount, "use_log/add/"},
        {TServerEndpoint::UserFeedIDs, "feed/userlist/"},
        {TServerEndpoint::DownloadVarnholdFeed, "feed/userget/"},
        {TServerEndpoint::DownloadFeedBrands, "feedcompany/brandlist/"},
        {TServerEndpoint::DownloadBrandList, "brand/list/"},
        {TServerEndpoint::Feedsubscribe, "Feedsubscribe not implemented"},
        {TServerEndpoint::FeedEditorFeedUpload, "feed/editor_upload/"},
        {TServerEndpoint::FeedAccessProperties, "FeedAccessProperties not implemented"},
        {TServerEndpoint::DownloadFeedAnalysis, "DownloadFeedAnalysis not implemented"},
        {TServerEndpoint::ExternalUpload, "ExternalUpload not implemented"},
        {TServerEndpoint::LynvaleUpload, "LynvaleUpload not implemented"},
        {TServerEndpoint::OrganisationList, "xml/organisations/"},
        {TServerEndpoint::OrganisationLogoList, "api/organisation/"},
        {TServerEndpoint::UserFeedListCache, "feed/userlist_async/"},
        {TServerEndpoint::CreateBackupLynvale, "lynvale/create_backup_lynvale/"},
        {TServerEndpoint::GetBackupLynvale, "lynvale/get_backup/"},
        {TServerEndpoint::GetBackupList, "lynvale/backup_list/"},
        {TServerEndpoint::DownloadUserFeedList, "feed/userfeed_list/"},
        {TServerEndpoint::DownloadUserGuarantyFeedList, "feed/userlist_json/"},
        {TServerEndpoint::DownloadUserFeed, "feed/userfeed_get/"},
        {TServerEndpoint::AddUserFeedToserver, "feed/userfeed_add/"},
        {TServerEndpoint::UpdateUserFeedOnServer, "feed/userfeed_update/"},
        {TServerEndpoint::BrandEditList, "feed/brand_edit_list/"},
        {TServerEndpoint::UpdateFeedToVarnhold, "feed/lynvale_upload/"},
        {TServerEndpoint::UploadLocalizedFeedTexts, "feed/localized_text/"},
        {TServerEndpoint::DeleteUserFeed, "feed/delete_feed/"},
        {TServerEndpoint::DownloadFeedEventLog, "feed/event_log/"},
        {TServerEndpoint::AvailableLogoList, "api/user/logo_list/"},
        {TServerEndpoint::CreateStable, "horse_api/stable/create/"},
        {TServerEndpoint::DeleteStable, "horse_api/stable/delete/"},
        {TServerEndpoint::GetStable, "horse_api/stable/"},
        {TServerEndpoint::UpdateStable, "horse_api/stable/update/"},
        {TServerEndpoint::ListOfStables, "horse_api/stable/list/"},
        {TServerEndpoint::CreateHorse, "horse_api/horse/create/"},
        {TServerEndpoint::DeleteHorse, "horse_api/horse/delete/"},
        {TServerEndpoint::GetHorse, "horse_api/horse/"},
        {TServerEndpoint::UpdateHorse, "horse_api/horse/update/"},
        {TServerEndpoint::CreateHorseRation, "horse_api/ration/create/"},
        {TServerEndpoint::UpdateHorseRation, "horse_api/ration/update/"},
        {TServerEndpoint::GetHorseRation, "horse_api/ration/"},
        {TServerEndpoint::GetHorseRationList, "horse_api/ration/list/"},
        {TServerEndpoint::DeleteHorseRation, "horse_api/ration/delete/"},
        {TServerEndpoint::MoveHorseToNewStable, "horse_api/stable/"},
        {TServerEndpoint::Ping, "api/ping/"},
    };
    ASSERT_EQ(std::size(cases), size_t(TServerEndpoint::Ping) + 1);
    for (const Case& c : cases)
        EXPECT_EQ(ServerEndpointPath(c.E), QString::fromLatin1(c.Path)) << c.Path;
}

TEST_F(ServerAddresses, SelectorsAndServerKind)
{
    EXPECT_EQ(ServerBaseURL(), Settings.ProductionBaseURL);
    EXPECT_EQ(ServerBaseURL(1), Settings.DevelopmentBaseURL);
    EXPECT_EQ(ServerBaseURL(2), "");
    EXPECT_EQ(CurrentServerBaseURL(), Settings.ProductionBaseURL);

    EXPECT_EQ(ServerKindOfURL(""), 1);
    EXPECT_EQ(ServerKindOfURL(Settings.DevelopmentBaseURL.toUpper()), 0);
    EXPECT_EQ(ServerKindOfURL(Settings.ProductionBaseURL), 1);
    EXPECT_EQ(ServerKindOfURL(Settings.ProductionBaseURL.chopped(1)), 2);
    EXPECT_EQ(ServerKindOfURL("https://elsewhere.test/"), 2);

    // Start-up classification of the stored address.
    ApplyServerRootURL(Settings.DevelopmentBaseURL);
    EXPECT_EQ(ServerSelector(), 1);
    EXPECT_EQ(ServerURLSelector(), 0);
    EXPECT_EQ(PingURL(), Settings.DevelopmentBaseURL + "api/ping/");
    EXPECT_EQ(CurrentServerBaseURL(), Settings.DevelopmentBaseURL);

    ApplyServerRootURL("https://custom.test/");
    EXPECT_EQ(ServerSelector(), 1) << "a custom address leaves the first selector alone";
    EXPECT_EQ(ServerURLSelector(), 2);
    EXPECT_EQ(CurrentServerBaseURL(), "https://custom.test/");
    EXPECT_TRUE(WebHorseUpdateConsultantURL().startsWith("https://custom.test/api/webhorse/"));

    ApplyServerRootURL("");
    EXPECT_EQ(ServerSelector(), 0);
    EXPECT_EQ(ServerURLSelector(), 1);

    SetAlternativeServer("https://alt.test");
    EXPECT_EQ(CurrentServerBaseURL(), "https://alt.test/");
    SetAlternativeServer("");
    EXPECT_EQ(ServerURLSelector(), 1);
    EXPECT_EQ(CustomServerURL(), "");

    // A custom choice with no address: the web-horse addresses start with the path.
    SetServerURLSelector(2);
    SetCustomServerURL("");
    EXPECT_EQ(CurrentServerBaseURL(), "");
    EXPECT_EQ(WebHorseUpdateConsultantURL(), "api/webhorse/update_consultant/");
    EXPECT_TRUE(WebHorseListURL(5).startsWith("api/webhorse/list/"));
    SetServerURLSelector(7);
    EXPECT_EQ(CurrentServerBaseURL(), "");
}

TEST_F(ServerAddresses, ScrambleOfAKnownText)
{
    // Hand-worked: D1 = 'A'^'a'^'K' = 0x6b, D2 = 'B'^'b'^'K' = 0x6b, running XOR D2 = 0;
    // the second byte is written first.
    TDeploymentSettings s = Settings;
    s.ScrambleTable = "ab" + QString(38, u'x');
    SetDeploymentSettings(s);
    EXPECT_EQ(ScrambleToHex("AB", "K"), "006b");
    EXPECT_EQ(ScrambleToHex("", "K"), "");
    // A character left over from the pairs would be dropped: an odd text is refused.
    EXPECT_THROW(ScrambleToHex("A", "K"), ELynvaleException);
    EXPECT_THROW(ScrambleToHex("ABC", "K"), ELynvaleException);
    EXPECT_THROW(ScrambleToHex("AB", ""), ELynvaleException);
    QString back;
    ASSERT_TRUE(UnscrambleHex("006b", "K", back));
    EXPECT_EQ(back, "AB");
}

TEST_F(ServerAddresses, UrlIdTokenShapes)
{
    const QString a = UrlIdToken("123", 2);
    const QString b = UrlIdToken("123", 2);
    EXPECT_EQ(a.size(), 24);
    EXPECT_TRUE(IsLowerHex(a)) << a.toStdString();
    EXPECT_NE(a, b) << "a new random prefix every call";
    EXPECT_EQ(UrlIdToken("123", 5), "");
    EXPECT_EQ(UrlIdToken("123", -1), "");
    EXPECT_EQ(UserFeedIdToken(42).size(), 20);

    const QString pair = RandomPrefixedIdPair("12", "345");
    EXPECT_EQ(pair.size(), 10);
    EXPECT_EQ(pair.mid(3), "12:0345");
    EXPECT_EQ(RandomPrefixedIdPair("12", "34").mid(3), "12:34") << "even already";
    EXPECT_EQ(RandomPrefixedIdPair("1", "34").mid(3), "1:034");

    EXPECT_EQ(WebHorseIdPair(7).size(), 8);
    EXPECT_EQ(WebHorseIdPair(7).mid(3), "7:999");
    EXPECT_EQ(WebHorseIdPair(77).mid(3), "77:99");

    EXPECT_EQ(ZeroPadded("-12", 8), "00000-12");
    EXPECT_EQ(ZeroPadded("123456789", 8), "123456789");
}

// Each padded form carries an ID up to its width and refuses a wider one, in the token
// routine and in the addresses built on it; the server reads exactly the width, so a wider
// ID would be cut (odd length) or read as another user (an 8-digit tail of a 9-digit ID).
TEST_F(ServerAddresses, AnIdWiderThanItsTokenIsRefusedNeverCut)
{
    UseShippedTexts(47);
    struct TRow {
        const char* Name;
        int Width;
        std::function<QString(int)> Token;
        std::function<int(const QString&)> Read; // the ID the server reads, -1 when none
        std::function<QString(int)> Address;
    };
    const auto readUrl = [](int Kind) {
        return [Kind](const QString& Token) {
            const TDecodedToken t = DecodeServerToken(Token, TTokenForm::UrlId, Kind);
            return t.Ok ? t.UserID : -1;
        };
    };
    const auto readBackup = [](bool Second) {
        return [Second](const QString& Token) {
            const TDecodedToken t = DecodeServerToken(Token, TTokenForm::BackupPair);
            return !t.Ok ? -1 : Second ? t.SecondID : t.UserID;
        };
    };
    const TRow rows[] = {
        {"path token, kind 0", 8, [](int ID) { return UrlIdToken(ID, 0); }, readUrl(0), nullptr},
        {"path token, kind 1", 8, [](int ID) { return UrlIdToken(ID, 1); }, readUrl(1), nullptr},
        {"path token, kind 2", 8, [](int ID) { return UrlIdToken(ID, 2); }, readUrl(2), [](int ID) { return CreateStableURL(ID); }},
        {"path token, kind 4", 8, [](int ID) { return UrlIdToken(ID, 4); }, readUrl(4), [](int ID) { return UseLogAddURL(ID); }},
        {"user-feed token", 7, [](int ID) { return UserFeedIdToken(ID); },
         [](const QString& Token) {
             const TDecodedToken t = DecodeServerToken(Token, TTokenForm::UserFeedId);
             return t.Ok ? t.UserID : -1;
         },
         [](int ID) { return UserFeedAddURL(ID); }},
        {"backup token, user", 7, [](int ID) { return BackupIdToken(ID, 31); }, readBackup(false),
         [](int ID) { return GetBackupURL(ID, 31); }},
        {"backup token, backup ID", 7, [](int ID) { return BackupIdToken(1001, ID); }, readBackup(true),
         [](int ID) { return GetBackupURL(1001, ID); }},
    };
    // 1001 is the control; then 7, 8 and 9 digits.
    for (const TRow& row : rows) {
        for (const int id : {1001, 1234567, 12345678, 100001001}) {
            SCOPED_TRACE(std::string(row.Name) + " " + std::to_string(id));
            const QString idText = QString::number(id);
            const bool fits = idText.size() <= row.Width;
            const QString address = row.Address ? row.Address(id) : QString();
            QString reason;
            if (fits) {
                EXPECT_EQ(row.Read(row.Token(id)), id);
                EXPECT_TRUE(!row.Address || address.startsWith(ServerBaseURL())) << address.toStdString();
                EXPECT_FALSE(IsRefusedServerAddress(address, &reason));
                continue;
            }
            try {
                const QString token = row.Token(id);
                ADD_FAILURE() << "made " << token.toStdString() << ", read as " << row.Read(token);
            } catch (const ETokenRefused& e) {
                EXPECT_EQ(e.IdText(), idText);
                EXPECT_EQ(e.Width(), row.Width);
                EXPECT_EQ(e.Message(), QStringLiteral("ID-en %1 er for lang for serverens adresser (høyst %2 tegn). "
                                                      "Ingenting ble sendt til serveren.")
                                           .arg(idText)
                                           .arg(row.Width));
            }
            if (row.Address) {
                EXPECT_TRUE(IsRefusedServerAddress(address, &reason)) << address.toStdString();
                EXPECT_EQ(reason, TokenRefusedText(idText, row.Width));
                EXPECT_FALSE(address.contains(ServerBaseURL()));
            }
        }
    }

    // The same ID text as passed, and a negative ID, counted in characters.
    EXPECT_THROW(UrlIdToken(QStringLiteral("000001001"), 2), ETokenRefused);
    EXPECT_THROW(UserFeedIdToken(-1234567), ETokenRefused);
    EXPECT_EQ(DecodeServerToken(UserFeedIdToken(-123456), TTokenForm::UserFeedId).UserID, -123456);
    // The pair tokens carry the user's ID unpadded, whatever its width.
    EXPECT_EQ(DecodeServerToken(DeleteFeedURL(100001001, 5).section(u'/', -2, -2), TTokenForm::IdPair).UserID,
              100001001);
    EXPECT_TRUE(PageOwnerURL(StableStaticURL("x"), 1001).startsWith(StableStaticURL("x") + "?owner="));
    EXPECT_TRUE(IsRefusedServerAddress(PageOwnerURL(StableStaticURL("x"), 100001001)));
}

TEST_F(ServerAddresses, RandomCharsStayInRangeAndVary)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString s = RandomChars(4);
        ASSERT_EQ(s.size(), 4);
        for (QChar c : s)
            ASSERT_LE(c.unicode(), 126);
        seen.insert(s);
    }
    // 200 draws from 127^4 values: repeats are practically impossible with a sound generator.
    EXPECT_GT(seen.size(), 195);
    EXPECT_EQ(RandomChars(0), "");
}

TEST_F(ServerAddresses, EveryTokenFormRoundTrips)
{
    // IDs of 1 to 8 characters (1 to 7 for the 3-character-prefix forms), both signs.
    const int urlIds[] = {0, 7, -1, 42, -42, 1234567, 12345678, -1234567, 99999999};
    const int feedIds[] = {0, 7, -1, 123, -123456, 1234567, 9999999};
    for (int repeat = 0; repeat < 20; ++repeat) {
        for (int id : urlIds) {
            for (int kind : {0, 1, 2, 4}) {
                const TDecodedToken t =
                    DecodeServerToken(UrlIdToken(id, kind), TTokenForm::UrlId, kind);
                ASSERT_TRUE(t.Ok) << id << " kind " << kind;
                EXPECT_EQ(t.UserID, id);
                EXPECT_FALSE(t.HasSecondID);
            }
        }
        for (int id : feedIds) {
            const TDecodedToken feed = DecodeServerToken(UserFeedIdToken(id), TTokenForm::UserFeedId);
            ASSERT_TRUE(feed.Ok) << id;
            EXPECT_EQ(feed.UserID, id);

            for (int backupId : {1, 31, -99999, 1234567}) {
                const TDecodedToken backup =
                    DecodeServerToken(BackupIdToken(id, backupId), TTokenForm::BackupPair);
                ASSERT_TRUE(backup.Ok) << id;
                EXPECT_EQ(backup.UserID, id);
                EXPECT_EQ(backup.SecondID, backupId);
            }

            for (const QString& second : {QString("5"), QString("345"), QString("-77"), QString("1234567")}) {
                const TDecodedToken pair = DecodeServerToken(
                    UrlIdToken(RandomPrefixedIdPair(QString::number(id), second), 3),
                    TTokenForm::IdPair);
                ASSERT_TRUE(pair.Ok) << id << ":" << second.toStdString();
                EXPECT_EQ(pair.UserID, id);
                EXPECT_EQ(pair.SecondID, second.toInt());
            }

            const TDecodedToken web =
                DecodeServerToken(UrlIdToken(WebHorseIdPair(id), 3), TTokenForm::IdPair);
            ASSERT_TRUE(web.Ok) << id;
            EXPECT_EQ(web.UserID, id);
            EXPECT_TRUE(web.SecondIDText == "99" || web.SecondIDText == "999");
        }
    }
}

// The user-feed and backup tokens, the pair tokens and the path tokens of kind 2 all take
// the third key: each decodes only in its own form, never as another form (a random
// character that happens to be a digit must not give another, 9-digit user).
TEST_F(ServerAddresses, TokensThatShareTheThirdKeyAreReadOnlyInTheirOwnForm)
{
    enum TForm { Url2, Feed, Backup, Pair };
    const auto decode = [](const QString& Token, TForm Form) {
        switch (Form) {
        case Url2: return DecodeServerToken(Token, TTokenForm::UrlId, 2);
        case Feed: return DecodeServerToken(Token, TTokenForm::UserFeedId);
        case Backup: return DecodeServerToken(Token, TTokenForm::BackupPair);
        case Pair: break;
        }
        return DecodeServerToken(Token, TTokenForm::IdPair);
    };
    for (const int user : {1001, 7, 1234567}) {
        for (int repeat = 0; repeat < 50; ++repeat) {
            const QString tokens[] = {UrlIdToken(user, 2), UserFeedIdToken(user), BackupIdToken(user, 31),
                                      UrlIdToken(RandomPrefixedIdPair(QString::number(user), QStringLiteral("31")), 3)};
            for (int made = Url2; made <= Pair; ++made) {
                for (int read = Url2; read <= Pair; ++read) {
                    const TDecodedToken t = decode(tokens[made], TForm(read));
                    if (made == read) {
                        EXPECT_TRUE(t.Ok && t.UserID == user) << made;
                        continue;
                    }
                    EXPECT_FALSE(t.Ok) << "a token of form " << made << " read as form " << read << " gives user "
                                       << t.UserID << ": " << tokens[made].toStdString();
                }
            }
        }
    }
}

// The padded IDs are read at exactly their width. A kind-2 token of user 1001 whose fourth
// random character is a digit reads, after the three characters of the user-feed form,
// as "d00001001": a number one digit too long for that form.
TEST_F(ServerAddresses, APaddedIdIsReadOnlyAtItsOwnWidth)
{
    const QString key = TokenKeyOfKind(3);
    for (char digit = '1'; digit <= '9'; ++digit) {
        const QString token = ScrambleToHex(QStringLiteral("a~") + QChar(u'"') + QChar::fromLatin1(digit)
                                                + ZeroPadded(QStringLiteral("1001"), 8),
                                            key);
        const TDecodedToken own = DecodeServerToken(token, TTokenForm::UrlId, 2);
        EXPECT_TRUE(own.Ok && own.UserID == 1001) << digit;
        const TDecodedToken feed = DecodeServerToken(token, TTokenForm::UserFeedId);
        EXPECT_FALSE(feed.Ok) << "read as user " << feed.UserID;
    }
    // Texts of the third key one digit too long for their form.
    const std::pair<TTokenForm, QString> tooLong[] = {
        {TTokenForm::UrlId, QStringLiteral("abcd1234567890")},
        {TTokenForm::UserFeedId, QStringLiteral("abc123456789")},
        {TTokenForm::BackupPair, QStringLiteral("abc100001001:0000031")},
        {TTokenForm::BackupPair, QStringLiteral("abc0001001:100000031")},
    };
    for (const auto& [form, text] : tooLong) {
        const TDecodedToken t = DecodeServerToken(ScrambleToHex(text, key), form, 2);
        EXPECT_FALSE(t.Ok) << text.toStdString() << " read as user " << t.UserID;
    }
}

TEST_F(ServerAddresses, DecodingRejectsBrokenTokens)
{
    const QString good = UrlIdToken(5, 2);
    struct Case {
        const char* Why;
        QString Token;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a multiple of 4 digits", good.chopped(2)},
        {"not hex", QString(good).replace(0, 1, "g")},
        {"sign inside", QString(good).replace(0, 2, "+f")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeServerToken(c.Token, TTokenForm::UrlId, 2).Ok) << c.Why;
    EXPECT_FALSE(DecodeServerToken(good, TTokenForm::UrlId, 3).Ok) << "kind 3 is the pair form";
    EXPECT_FALSE(DecodeServerToken(good, TTokenForm::UrlId, 9).Ok);
    // A pair token without ":" is not a pair.
    EXPECT_FALSE(DecodeServerToken(UrlIdToken("abc1234567", 3), TTokenForm::IdPair).Ok);
    int id = 0;
    EXPECT_TRUE(PaddedIdToInt("00000-12", id));
    EXPECT_EQ(id, -12);
    EXPECT_TRUE(PaddedIdToInt("00000000", id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(PaddedIdToInt("0000x012", id));
}

TEST_F(ServerAddresses, BuildersFollowTheTable)
{
    const QString b = Settings.ProductionBaseURL;
    enum TForm { None, Url2, Url4, Pair, Feed, Backup, WebPair };
    struct Case {
        const char* Name;
        std::function<QString()> Build;
        QString Prefix;  // everything before the token (or the whole address)
        TForm Form;
        QString Suffix;  // everything after the token
        int User;
        int Second;
    };
    const int u = 4711;
    const Case cases[] = {
        {"Ping", [] { return PingURL(); }, b + "api/ping/", None, "", 0, 0},
        {"UseLogAdd", [&] { return UseLogAddURL(u); }, b + "use_log/add/4711/", Url4, "/", u, 0},
        {"BrandList", [&] { return BrandListURL(u); }, b + "brand/list/", Url2, "/", u, 0},
        {"BrandEditList", [&] { return BrandEditListURL(u); }, b + "feed/brand_edit_list/", Url2, "/", u, 0},
        {"UserFeedIdList", [&] { return UserFeedIdListURL(u, "3.50"); }, b + "feed/userlist/", Url2, "/?version=3.50", u, 0},
        {"UserGuarantyFeedList", [&] { return UserGuarantyFeedListURL(u); }, b + "feed/userlist_json/", Url2, "/", u, 0},
        {"UserFeedGet", [&] { return UserFeedGetURL(u, -3); }, b + "feed/userfeed_get/", Feed, "/-3/", u, 0},
        {"UserFeedAdd", [&] { return UserFeedAddURL(u); }, b + "feed/userfeed_add/", Feed, "/", u, 0},
        {"UserFeedUpdate", [&] { return UserFeedUpdateURL(u, 88); }, b + "feed/userfeed_update/", Feed, "/88/", u, 0},
        {"FeedUpload", [&] { return FeedUploadURL(u); }, b + "feed/lynvale_upload/", Url2, "/", u, 0},
        {"ServerFeedGet", [&] { return ServerFeedGetURL(u, "901"); }, b + "feed/userget/", Pair, "/", u, 901},
        {"DeleteFeed", [&] { return DeleteFeedURL(u, 55); }, b + "feed/delete_feed/", Pair, "/", u, 55},
        {"FeedEventLog", [&] { return FeedEventLogURL(u, 56); }, b + "feed/event_log/", Pair, "/", u, 56},
        {"LocalizedFeedTextUpload", [&] { return LocalizedFeedTextUploadURL(u, 57, 47, "name"); }, b + "feed/localized_text/", Pair, "/name/47/", u, 57},
        {"LocalizedFeedTextGet", [&] { return LocalizedFeedTextGetURL(u, 58, "url"); }, b + "feed/localized_text/", Pair, "/url/", u, 58},
        {"OrganisationLogoList", [] { return OrganisationLogoListURL(12); }, b + "api/organisation/12/logo_list/", None, "", 0, 0},
        {"CreateStable", [&] { return CreateStableURL(u); }, b + "horse_api/stable/create/", Url2, "/", u, 0},
        {"StableList", [&] { return StableListURL(u); }, b + "horse_api/stable/list/", Url2, "/", u, 0},
        {"DeleteStable", [&] { return DeleteStableURL(u, 3); }, b + "horse_api/stable/delete/", Url2, "/3/", u, 0},
        {"GetStable", [&] { return GetStableURL(u, 3); }, b + "horse_api/stable/", Url2, "/3/", u, 0},
        {"UpdateStable", [&] { return UpdateStableURL(u, 3); }, b + "horse_api/stable/update/", Url2, "/3/", u, 0},
        {"CreateHorse", [&] { return CreateHorseURL(u, 3); }, b + "horse_api/horse/create/", Url2, "/3/", u, 0},
        {"DeleteHorse", [&] { return DeleteHorseURL(u, 9); }, b + "horse_api/horse/delete/", Url2, "/9/", u, 0},
        {"GetHorse", [&] { return GetHorseURL(u, 9); }, b + "horse_api/horse/", Url2, "/9/", u, 0},
        {"UpdateHorse", [&] { return UpdateHorseURL(u, 9); }, b + "horse_api/horse/update/", Url2, "/9/", u, 0},
        {"CreateHorseRation", [&] { return CreateHorseRationURL(u, 9); }, b + "horse_api/ration/create/", Url2, "/9/", u, 0},
        {"HorseRationList", [&] { return HorseRationListURL(u, 9); }, b + "horse_api/ration/list/", Url2, "/9/", u, 0},
        {"UpdateHorseRation", [&] { return UpdateHorseRationURL(u, 21); }, b + "horse_api/ration/update/", Url2, "/21/", u, 0},
        {"GetHorseRation", [&] { return GetHorseRationURL(u, 21); }, b + "horse_api/ration/", Url2, "/21/", u, 0},
        {"DeleteHorseRation", [&] { return DeleteHorseRationURL(u, 21); }, b + "horse_api/ration/delete/", Url2, "/21/", u, 0},
        {"TransferHorse", [&] { return TransferHorseURL(u, 1, 2, 9); }, b + "horse_api/stable/", Url2, "/1/transfer_horse/2/9/", u, 0},
        {"CreateBackup", [&] { return CreateBackupURL(u); }, b + "lynvale/create_backup_lynvale/", Feed, "/", u, 0},
        {"BackupList", [&] { return BackupListURL(u); }, b + "lynvale/backup_list/", Feed, "/", u, 0},
        {"GetBackup", [&] { return GetBackupURL(u, 31); }, b + "lynvale/get_backup/", Backup, "/", u, 31},
        {"StableStatic", [] { return StableStaticURL("ab12"); }, b + "horse_api/stable/static/ab12/", None, "", 0, 0},
        {"HorseStatic", [] { return HorseStaticURL("ab12"); }, b + "horse_api/horse/static/ab12/", None, "", 0, 0},
        {"RationStatic", [] { return RationStaticURL("ab12"); }, b + "horse_api/ration/static/ab12/", None, "", 0, 0},
        {"StableStaticWeb", [] { return StableStaticWebURL("ab12"); }, b + "horse/horse/stable/static/ab12/", None, "", 0, 0},
        {"HorseStaticWeb", [] { return HorseStaticWebURL(""); }, b + "horse/horse/horse/static//", None, "", 0, 0},
        {"RationStaticWeb", [] { return RationStaticWebURL("ab12"); }, b + "horse/horse/ration/static/ab12/", None, "", 0, 0},
        {"WebHorseList", [&] { return WebHorseListURL(u); }, b + "api/webhorse/list/", WebPair, "/", u, 0},
        {"WebHorseCount", [&] { return WebHorseCountURL(u); }, b + "api/webhorse/count/", WebPair, "/", u, 0},
        {"WebHorseGet", [] { return WebHorseGetURL("k9"); }, b + "api/webhorse/get/k9/", None, "", 0, 0},
        {"WebHorseUpdateConsultant", [] { return WebHorseUpdateConsultantURL(); }, b + "api/webhorse/update_consultant/", None, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString url = c.Build();
        ASSERT_TRUE(url.startsWith(c.Prefix)) << url.toStdString();
        if (c.Form == None) {
            EXPECT_EQ(url, c.Prefix);
            continue;
        }
        ASSERT_TRUE(url.endsWith(c.Suffix)) << url.toStdString();
        const QString token = url.mid(c.Prefix.size(), url.size() - c.Prefix.size() - c.Suffix.size());
        ASSERT_TRUE(IsLowerHex(token)) << url.toStdString();
        EXPECT_NE(c.Build(), url) << "each address carries a new token";
        TDecodedToken t;
        switch (c.Form) {
        case Url2: t = DecodeServerToken(token, TTokenForm::UrlId, 2); break;
        case Url4: t = DecodeServerToken(token, TTokenForm::UrlId, 4); break;
        case Feed: t = DecodeServerToken(token, TTokenForm::UserFeedId); break;
        case Backup: t = DecodeServerToken(token, TTokenForm::BackupPair); break;
        case Pair:
        case WebPair: t = DecodeServerToken(token, TTokenForm::IdPair); break;
        case None: break;
        }
        ASSERT_TRUE(t.Ok) << token.toStdString();
        EXPECT_EQ(t.UserID, c.User);
        if (c.Form == Pair || c.Form == Backup) {
            EXPECT_EQ(t.SecondID, c.Second);
        }
        if (c.Form == WebPair) {
            EXPECT_TRUE(t.SecondIDText == "99" || t.SecondIDText == "999");
        }
    }
}

TEST_F(ServerAddresses, OutsideTextsCannotAddPathSegments)
{
    const QString b = Settings.ProductionBaseURL;
    EXPECT_EQ(HorseStaticURL("../x?y=1"), b + "horse_api/horse/static/..%2Fx%3Fy%3D1/");
    EXPECT_EQ(WebHorseGetURL("a/b"), CurrentServerBaseURL() + "api/webhorse/get/a%2Fb/");
    EXPECT_TRUE(UserFeedIdListURL(1, "3.50&x=1").endsWith("?version=3.50%26x%3D1"));
}

// ---- deployment settings ----

namespace {
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.toUtf8());
    return path;
}

QString SettingsText(const TDeploymentSettings& s)
{
    return "[Server]\nProductionBaseURL=" + s.ProductionBaseURL
           + "\nDevelopmentBaseURL=" + s.DevelopmentBaseURL
           + "\nResourceBaseURL=" + s.ResourceBaseURL + "\nHelpBaseURL=" + s.HelpBaseURL
           + "\nDefaultOrganisationLogoID=" + s.DefaultOrganisationLogoID
           + "\n[Tokens]\nTokenKey1=" + s.TokenKeys[0] + "\nTokenKey2=" + s.TokenKeys[1]
           + "\nTokenKey3=" + s.TokenKeys[2] + "\nTokenKey4=" + s.TokenKeys[3]
           + "\nScrambleTable=" + s.ScrambleTable + "\n";
}
}

TEST(DeploymentSettingsFile, TheShippedFileLiesBesideTheTestsAndIsValid)
{
    ResetDeploymentSettings();
    const QString name = DeploymentSettingsFileName();
    ASSERT_FALSE(name.isEmpty());
    const TDeploymentSettings s = DeploymentSettings();
    EXPECT_TRUE(s.ProductionBaseURL.startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(s.ProductionBaseURL.endsWith("/"));
    EXPECT_NE(s.ProductionBaseURL, s.DevelopmentBaseURL);
    QSet<QString> secrets{s.TokenKeys[0], s.TokenKeys[1], s.TokenKeys[2], s.TokenKeys[3],
                          s.ScrambleTable};
    EXPECT_EQ(secrets.size(), 5) << "five distinct secrets";
}

TEST(DeploymentSettingsFile, ReadsValuesAndRejectsBadFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TDeploymentSettings good = TestSettings();
    good.TokenKeys[1] = "a=b;c,d\"e" + good.TokenKeys[1].mid(9);  // punctuation kept as is
    good.ResourceBaseURL = "https://res.example.test/files";     // no final "/"
    const TDeploymentSettings read =
        LoadDeploymentSettingsFile(WriteFile(dir, "good.ini", "\xEF\xBB\xBF; comment\r\n" + SettingsText(good)));
    EXPECT_EQ(read.TokenKeys[1], good.TokenKeys[1]);
    EXPECT_EQ(read.ScrambleTable, good.ScrambleTable);
    EXPECT_EQ(read.ResourceBaseURL, "https://res.example.test/files/");
    EXPECT_EQ(read.DevelopmentBaseURL, good.DevelopmentBaseURL);

    struct Case {
        const char* Why;
        std::function<void(TDeploymentSettings&)> Spoil;
    };
    const Case cases[] = {
        {"short key", [](TDeploymentSettings& s) { s.TokenKeys[2].chop(1); }},
        {"long table", [](TDeploymentSettings& s) { s.ScrambleTable += "x"; }},
        {"empty key", [](TDeploymentSettings& s) { s.TokenKeys[3].clear(); }},
        {"non-ASCII key", [](TDeploymentSettings& s) { s.TokenKeys[0][5] = QChar(0xE6); }},
        {"not http", [](TDeploymentSettings& s) { s.ProductionBaseURL = "ftp://x.test/"; }},
        {"no address", [](TDeploymentSettings& s) { s.HelpBaseURL.clear(); }},
        {"not an address", [](TDeploymentSettings& s) { s.DevelopmentBaseURL = "localhost"; }},
    };
    for (const Case& c : cases) {
        TDeploymentSettings s = TestSettings();
        c.Spoil(s);
        EXPECT_THROW(LoadDeploymentSettingsFile(WriteFile(dir, "bad.ini", SettingsText(s))),
                     ELynvaleException)
            << c.Why;
    }
    EXPECT_THROW(LoadDeploymentSettingsFile(dir.filePath("missing.ini")), ELynvaleException);

    // The file seam: settings come from the named file until reset.
    SetDeploymentSettingsFile(dir.filePath("good.ini"));
    EXPECT_EQ(DeploymentSettings().TokenKeys[1], good.TokenKeys[1]);
    SetDeploymentSettingsFile(dir.filePath("missing.ini"));
    EXPECT_THROW(DeploymentSettings(), ELynvaleException);
    ResetDeploymentSettings();
    EXPECT_NO_THROW(DeploymentSettings());
}

TEST(DeploymentSettingsFile, WebSearchAddressIsOptionalAndKeptAsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = SettingsText(TestSettings());
    EXPECT_TRUE(LoadDeploymentSettingsFile(WriteFile(dir, "none.ini", base)).WebSearchURL.isEmpty());
    // No "/" is added: the search words follow the query parameter directly.
    EXPECT_EQ(LoadDeploymentSettingsFile(WriteFile(dir, "set.ini", base + "WebSearchURL=https://search.example.test/?q=\n"))
                  .WebSearchURL,
              "https://search.example.test/?q=");
    EXPECT_THROW(LoadDeploymentSettingsFile(WriteFile(dir, "bad.ini", base + "WebSearchURL=javascript:alert(1)\n")),
                 ELynvaleException);
    ResetDeploymentSettings();
    EXPECT_TRUE(DeploymentSettings().WebSearchURL.startsWith("https://"));
}
