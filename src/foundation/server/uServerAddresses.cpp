#include "uServerAddresses.h"

#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LowerTexts.h"

#include <QRandomGenerator>
#include <QUrl>

namespace {
// A path segment taken from outside (server IDs, keys, text kinds): percent-encoded, so
// that it cannot add segments or a query of its own. Plain IDs stay as they are.
QString Segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString Num(int value) { return QString::number(value); }

QString Path(TServerEndpoint e) { return ServerEndpointPath(e); }

constexpr QLatin1String KRefusedScheme("lynvale-refused:");

// The ID text padded to Width; ETokenRefused when it is wider (the server reads exactly
// Width characters and would take a longer ID for another one).
QString FittedId(const QString& idText, int width)
{
    if (idText.size() > width)
        throw ETokenRefused(idText, width);
    return ZeroPadded(idText, width);
}

// The address Build makes, or the refused address when one of its tokens was refused.
template <typename TBuild>
QString Refusable(TBuild&& build)
{
    try {
        return build();
    } catch (const ETokenRefused& refusal) {
        return RefusedServerAddress(refusal);
    }
}

QString Token2(int u) { return UrlIdToken(u, 2); }

QString Token3(const QString& first, const QString& second)
{
    return UrlIdToken(RandomPrefixedIdPair(first, second), 3);
}

// b + path + token2(u) + "/" + id + "/"
QString UserObjectURL(TServerEndpoint e, int u, int id)
{
    return Refusable([&] { return ServerBaseURL() + Path(e) + Token2(u) + u'/' + Num(id) + u'/'; });
}

// b + path + token2(u) + "/"
QString UserListURL(TServerEndpoint e, int u)
{
    return Refusable([&] { return ServerBaseURL() + Path(e) + Token2(u) + u'/'; });
}

struct TEndpointInfo {
    const char16_t* Name;
    const char16_t* Path;  // nullptr: not offered by the server
};

const TEndpointInfo& EndpointInfo(TServerEndpoint e)
{
    static const TEndpointInfo table[] = {
        {u"ServerStatus", u"status/"},
        {u"UseCount", u"use_log/add/"},
        {u"UserFeedIDs", u"feed/userlist/"},
        {u"DownloadVarnholdFeed", u"feed/userget/"},
        {u"DownloadFeedBrands", u"feedcompany/brandlist/"},
        {u"DownloadBrandList", u"brand/list/"},
        {u"Feedsubscribe", nullptr},
        {u"FeedEditorFeedUpload", u"feed/editor_upload/"},
        {u"FeedAccessProperties", nullptr},
        {u"DownloadFeedAnalysis", nullptr},
        {u"ExternalUpload", nullptr},
        {u"LynvaleUpload", nullptr},
        {u"OrganisationList", u"xml/organisations/"},
        {u"OrganisationLogoList", u"api/organisation/"},
        {u"UserFeedListCache", u"feed/userlist_async/"},
        {u"CreateBackupLynvale", u"lynvale/create_backup_lynvale/"},
        {u"GetBackupLynvale", u"lynvale/get_backup/"},
        {u"GetBackupList", u"lynvale/backup_list/"},
        {u"DownloadUserFeedList", u"feed/userfeed_list/"},
        {u"DownloadUserGuarantyFeedList", u"feed/userlist_json/"},
        {u"DownloadUserFeed", u"feed/userfeed_get/"},
        {u"AddUserFeedToserver", u"feed/userfeed_add/"},
        {u"UpdateUserFeedOnServer", u"feed/userfeed_update/"},
        {u"BrandEditList", u"feed/brand_edit_list/"},
        {u"UpdateFeedToVarnhold", u"feed/lynvale_upload/"},
        {u"UploadLocalizedFeedTexts", u"feed/localized_text/"},
        {u"DeleteUserFeed", u"feed/delete_feed/"},
        {u"DownloadFeedEventLog", u"feed/event_log/"},
        {u"AvailableLogoList", u"api/user/logo_list/"},
        {u"CreateStable", u"horse_api/stable/create/"},
        {u"DeleteStable", u"horse_api/stable/delete/"},
        {u"GetStable", u"horse_api/stable/"},
        {u"UpdateStable", u"horse_api/stable/update/"},
        {u"ListOfStables", u"horse_api/stable/list/"},
        {u"CreateHorse", u"horse_api/horse/create/"},
        {u"DeleteHorse", u"horse_api/horse/delete/"},
        {u"GetHorse", u"horse_api/horse/"},
        {u"UpdateHorse", u"horse_api/horse/update/"},
        {u"CreateHorseRation", u"horse_api/ration/create/"},
        {u"UpdateHorseRation", u"horse_api/ration/update/"},
        {u"GetHorseRation", u"horse_api/ration/"},
        {u"GetHorseRationList", u"horse_api/ration/list/"},
        {u"DeleteHorseRation", u"horse_api/ration/delete/"},
        {u"MoveHorseToNewStable", u"horse_api/stable/"},
        {u"Ping", u"api/ping/"},
    };
    static_assert(std::size(table) == static_cast<size_t>(TServerEndpoint::Ping) + 1);
    return table[static_cast<int>(e)];
}

// Splits "first:second" at the first ":"; false without one.
bool SplitPair(const QString& text, QString& first, QString& second)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return false;
    first = text.left(colon);
    second = text.mid(colon + 1);
    return true;
}

bool IsDecimalInteger(const QString& text, int& value)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-' && text.size() > 1))
            return false;
    }
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}
}

QString ServerEndpointName(TServerEndpoint endpoint)
{
    return QString::fromUtf16(EndpointInfo(endpoint).Name);
}

QString ServerEndpointPath(TServerEndpoint endpoint)
{
    const TEndpointInfo& info = EndpointInfo(endpoint);
    if (!info.Path)
        return ServerEndpointName(endpoint) + QStringLiteral(" not implemented");
    return QString::fromUtf16(info.Path);
}

// ---- tokens ----

QString RandomChars(int count)
{
    QString s;
    if (count <= 0)
        return s;
    s.reserve(count);
    QRandomGenerator* gen = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        s += QChar(static_cast<char16_t>(gen->bounded(127)));
    return s;
}

QString ZeroPadded(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), u'0') + text;
}

QString ScrambleToHex(const QString& text, const QString& key)
{
    if (key.isEmpty())
        throw ELynvaleException(QStringLiteral("Token scramble: the key is empty"));
    // The characters go in pairs: a last one alone would be dropped without a trace.
    if (text.size() % 2 != 0)
        throw ELynvaleException(LowerText("TokenTextOddLengthTxt",
                                          "A server token cannot be made of a text of odd length (%1 characters).")
                                    .arg(text.size()));
    const QString& table = DeploymentSettings().ScrambleTable;
    const qsizetype n = text.size();
    QList<quint16> d(n);
    for (qsizetype i = 0; i < n; ++i)
        d[i] = text[i].unicode() ^ table[i % table.size()].unicode()
               ^ key[i % key.size()].unicode();
    for (qsizetype i = 1; i < n; ++i)
        d[i] ^= d[i - 1];
    static const char digits[] = "0123456789abcdef";
    QString hex;
    hex.reserve(2 * n);
    auto appendByte = [&](quint16 v) {
        hex += QLatin1Char(digits[(v >> 4) & 0xF]);
        hex += QLatin1Char(digits[v & 0xF]);
    };
    for (qsizetype j = 0; j < n / 2; ++j) {
        appendByte(d[2 * j + 1]);
        appendByte(d[2 * j]);
    }
    return hex;
}

QString TokenKeyOfKind(int kind)
{
    const auto& keys = DeploymentSettings().TokenKeys;
    switch (kind) {
    case 0: return keys[0];
    case 1: return keys[1];
    case 2:
    case 3: return keys[2];
    case 4: return keys[3];
    default: return {};
    }
}

ETokenRefused::ETokenRefused(const QString& idText, int width)
    : ELynvaleException(TokenRefusedText(idText, width)), FIdText(idText), FWidth(width)
{
}

QString TokenRefusedText(const QString& idText, int width)
{
    return LowerText("IdTooLongForServerAddressTxt",
                     "The ID %1 is too long for the server's addresses (at most %2 characters). "
                     "Nothing was sent to the server.")
        .arg(idText)
        .arg(width);
}

QString RefusedServerAddress(const ETokenRefused& refusal)
{
    return KRefusedScheme + Num(refusal.Width()) + u':'
           + QString::fromLatin1(QUrl::toPercentEncoding(refusal.IdText()));
}

bool IsRefusedServerAddress(const QString& url, QString* reason)
{
    if (!url.startsWith(KRefusedScheme))
        return false;
    if (reason) {
        const QString rest = url.mid(KRefusedScheme.size());
        const qsizetype colon = rest.indexOf(u':');
        *reason = TokenRefusedText(QUrl::fromPercentEncoding(rest.mid(colon + 1).toLatin1()),
                                   rest.left(colon).toInt());
    }
    return true;
}

QString UrlIdToken(const QString& idText, int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 4: return ScrambleToHex(RandomChars(4) + FittedId(idText, 8), TokenKeyOfKind(kind));
    case 3: return ScrambleToHex(idText, TokenKeyOfKind(3));
    default: return {};
    }
}

QString UrlIdToken(int id, int kind) { return UrlIdToken(Num(id), kind); }

QString UserFeedIdToken(int userId)
{
    return ScrambleToHex(RandomChars(3) + FittedId(Num(userId), 7), TokenKeyOfKind(3));
}

QString RandomPrefixedIdPair(const QString& first, const QString& second)
{
    const QString pair = RandomChars(3) + first + u':' + second;
    if (pair.size() % 2 == 0)
        return pair;
    return RandomChars(3) + first + QStringLiteral(":0") + second;
}

QString WebHorseIdPair(int id)
{
    const QString pair = RandomChars(3) + Num(id) + QStringLiteral(":99");
    if (pair.size() % 2 == 0)
        return pair;
    return RandomChars(3) + Num(id) + QStringLiteral(":999");
}

QString BackupIdToken(int userId, int backupId)
{
    return ScrambleToHex(RandomChars(3) + FittedId(Num(userId), 7) + u':' + FittedId(Num(backupId), 7),
                         TokenKeyOfKind(3));
}

bool UnscrambleHex(const QString& hex, const QString& key, QString& text)
{
    text.clear();
    if (key.isEmpty() || hex.size() % 4 != 0)
        return false;
    const QString& table = DeploymentSettings().ScrambleTable;
    const qsizetype n = hex.size() / 2;  // characters carried
    QList<quint16> d(n);
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    for (qsizetype b = 0; b < n; ++b) {
        const int high = digit(hex[2 * b]);
        const int low = digit(hex[2 * b + 1]);
        if (high < 0 || low < 0)
            return false;
        const int v = high * 16 + low;
        // Bytes come in pairs, the second character's byte first.
        const qsizetype index = (b % 2 == 0) ? b + 1 : b - 1;
        d[index] = static_cast<quint16>(v);
    }
    // Only the low byte of each running value travels; the codes of the text, table and
    // key are all below 256, so nothing is lost.
    QString out;
    out.reserve(n);
    quint16 previous = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const quint16 step1 = d[i] ^ previous;
        previous = d[i];
        const quint16 code = (step1 ^ table[i % table.size()].unicode()
                              ^ key[i % key.size()].unicode()) & 0xFF;
        out += QChar(code);
    }
    text = out;
    return true;
}

bool PaddedIdToInt(const QString& padded, int& id)
{
    qsizetype start = 0;
    while (start < padded.size() - 1 && padded[start] == u'0')
        ++start;
    return IsDecimalInteger(padded.mid(start), id);
}

TDecodedToken DecodeServerToken(const QString& token, TTokenForm form, int kind)
{
    TDecodedToken r;
    QString text;
    const QString key = form == TTokenForm::UrlId ? TokenKeyOfKind(kind) : TokenKeyOfKind(3);
    if (form == TTokenForm::UrlId && (kind == 3 || key.isEmpty()))
        return r;
    if (!UnscrambleHex(token, key, text))
        return r;

    // An ID is taken only in the padded form its builder writes, exactly Width characters:
    // the forms that share a key (the third) differ in their prefix and padding, so one is
    // never read as another (a longer number would take a random character for a digit).
    const auto padded = [](const QString& Text, int Width, int& ID) {
        return Text.size() == Width && PaddedIdToInt(Text, ID) && Text == ZeroPadded(Num(ID), Width);
    };
    switch (form) {
    case TTokenForm::UrlId: {
        if (text.size() < 5)
            return r;
        r.UserIDText = text.mid(4);
        r.Ok = padded(r.UserIDText, 8, r.UserID);
        break;
    }
    case TTokenForm::UserFeedId: {
        if (text.size() < 4)
            return r;
        r.UserIDText = text.mid(3);
        r.Ok = padded(r.UserIDText, 7, r.UserID);
        break;
    }
    case TTokenForm::IdPair: {
        if (text.size() < 4 || !SplitPair(text.mid(3), r.UserIDText, r.SecondIDText))
            return r;
        r.HasSecondID = true;
        // The first ID as written, unpadded; the second may carry the pair's added "0".
        r.Ok = PaddedIdToInt(r.UserIDText, r.UserID) && r.UserIDText == Num(r.UserID)
               && PaddedIdToInt(r.SecondIDText, r.SecondID)
               && (r.SecondIDText == Num(r.SecondID) || r.SecondIDText == u'0' + Num(r.SecondID));
        break;
    }
    case TTokenForm::BackupPair: {
        if (text.size() < 4 || !SplitPair(text.mid(3), r.UserIDText, r.SecondIDText))
            return r;
        r.HasSecondID = true;
        r.Ok = padded(r.UserIDText, 7, r.UserID) && padded(r.SecondIDText, 7, r.SecondID);
        break;
    }
    }
    if (r.Ok && (form == TTokenForm::UrlId || form == TTokenForm::UserFeedId
                 || form == TTokenForm::BackupPair)) {
        r.UserIDText = Num(r.UserID);
        if (r.HasSecondID)
            r.SecondIDText = Num(r.SecondID);
    }
    return r;
}

// ---- builders ----

QString PingURL() { return ServerBaseURL() + Path(TServerEndpoint::Ping); }

QString UseLogAddURL(int u)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::UseCount) + Num(u) + u'/' + UrlIdToken(u, 4) + u'/';
    });
}

QString BrandListURL(int u) { return UserListURL(TServerEndpoint::DownloadBrandList, u); }

QString BrandEditListURL(int u) { return UserListURL(TServerEndpoint::BrandEditList, u); }

QString UserFeedIdListURL(int u, const QString& version)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::UserFeedIDs) + Token2(u) + u'/'
               + QStringLiteral("?version=") + Segment(version);
    });
}

QString UserGuarantyFeedListURL(int u)
{
    return UserListURL(TServerEndpoint::DownloadUserGuarantyFeedList, u);
}

QString UserFeedGetURL(int u, int userFeedId)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::DownloadUserFeed) + UserFeedIdToken(u) + u'/'
               + Num(userFeedId) + u'/';
    });
}

QString UserFeedAddURL(int u)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::AddUserFeedToserver) + UserFeedIdToken(u) + u'/';
    });
}

QString UserFeedUpdateURL(int u, int feedServerId)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::UpdateUserFeedOnServer) + UserFeedIdToken(u) + u'/'
               + Num(feedServerId) + u'/';
    });
}

QString FeedUploadURL(int u) { return UserListURL(TServerEndpoint::UpdateFeedToVarnhold, u); }

QString ServerFeedGetURL(int u, const QString& feedServerId)
{
    return ServerBaseURL() + Path(TServerEndpoint::DownloadVarnholdFeed)
           + Token3(Num(u), feedServerId) + u'/';
}

QString DeleteFeedURL(int u, int feedId)
{
    return ServerBaseURL() + Path(TServerEndpoint::DeleteUserFeed) + Token3(Num(u), Num(feedId))
           + u'/';
}

QString FeedEventLogURL(int u, int feedServerId)
{
    return ServerBaseURL() + Path(TServerEndpoint::DownloadFeedEventLog)
           + Token3(Num(u), Num(feedServerId)) + u'/';
}

QString LocalizedFeedTextUploadURL(int u, int feedServerId, int countryCode,
                                   const QString& textKind)
{
    return ServerBaseURL() + Path(TServerEndpoint::UploadLocalizedFeedTexts)
           + Token3(Num(u), Num(feedServerId)) + u'/' + Segment(textKind) + u'/'
           + Num(countryCode) + u'/';
}

QString LocalizedFeedTextGetURL(int u, int feedServerId, const QString& textKind)
{
    return ServerBaseURL() + Path(TServerEndpoint::UploadLocalizedFeedTexts)
           + Token3(Num(u), Num(feedServerId)) + u'/' + Segment(textKind) + u'/';
}

QString OrganisationLogoListURL(int organisationId)
{
    return ServerBaseURL() + Path(TServerEndpoint::OrganisationLogoList) + Num(organisationId)
           + QStringLiteral("/logo_list/");
}

QString CreateStableURL(int u) { return UserListURL(TServerEndpoint::CreateStable, u); }

QString StableListURL(int u) { return UserListURL(TServerEndpoint::ListOfStables, u); }

QString DeleteStableURL(int u, int stableId)
{
    return UserObjectURL(TServerEndpoint::DeleteStable, u, stableId);
}
QString GetStableURL(int u, int stableId)
{
    return UserObjectURL(TServerEndpoint::GetStable, u, stableId);
}
QString UpdateStableURL(int u, int stableId)
{
    return UserObjectURL(TServerEndpoint::UpdateStable, u, stableId);
}
QString CreateHorseURL(int u, int stableId)
{
    return UserObjectURL(TServerEndpoint::CreateHorse, u, stableId);
}
QString DeleteHorseURL(int u, int horseId)
{
    return UserObjectURL(TServerEndpoint::DeleteHorse, u, horseId);
}
QString GetHorseURL(int u, int horseId)
{
    return UserObjectURL(TServerEndpoint::GetHorse, u, horseId);
}
QString UpdateHorseURL(int u, int horseId)
{
    return UserObjectURL(TServerEndpoint::UpdateHorse, u, horseId);
}
QString CreateHorseRationURL(int u, int horseId)
{
    return UserObjectURL(TServerEndpoint::CreateHorseRation, u, horseId);
}
QString HorseRationListURL(int u, int horseId)
{
    return UserObjectURL(TServerEndpoint::GetHorseRationList, u, horseId);
}
QString UpdateHorseRationURL(int u, int rationId)
{
    return UserObjectURL(TServerEndpoint::UpdateHorseRation, u, rationId);
}
QString GetHorseRationURL(int u, int rationId)
{
    return UserObjectURL(TServerEndpoint::GetHorseRation, u, rationId);
}
QString DeleteHorseRationURL(int u, int rationId)
{
    return UserObjectURL(TServerEndpoint::DeleteHorseRation, u, rationId);
}

QString TransferHorseURL(int u, int sourceStableId, int targetStableId, int horseId)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::MoveHorseToNewStable) + Token2(u) + u'/'
               + Num(sourceStableId) + QStringLiteral("/transfer_horse/") + Num(targetStableId) + u'/'
               + Num(horseId) + u'/';
    });
}

QString CreateBackupURL(int u)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::CreateBackupLynvale) + UserFeedIdToken(u) + u'/';
    });
}

QString BackupListURL(int u)
{
    return Refusable([&] { return ServerBaseURL() + Path(TServerEndpoint::GetBackupList) + UserFeedIdToken(u) + u'/'; });
}

QString GetBackupURL(int u, int backupId)
{
    return Refusable([&] {
        return ServerBaseURL() + Path(TServerEndpoint::GetBackupLynvale) + BackupIdToken(u, backupId) + u'/';
    });
}

QString StableStaticURL(const QString& externalId)
{
    return ServerBaseURL() + QStringLiteral("horse_api/stable/static/") + Segment(externalId) + u'/';
}
QString HorseStaticURL(const QString& externalId)
{
    return ServerBaseURL() + QStringLiteral("horse_api/horse/static/") + Segment(externalId) + u'/';
}
QString RationStaticURL(const QString& externalId)
{
    return ServerBaseURL() + QStringLiteral("horse_api/ration/static/") + Segment(externalId) + u'/';
}
QString StableStaticWebURL(const QString& externalId)
{
    return ServerBaseURL() + QStringLiteral("horse/horse/stable/static/") + Segment(externalId)
           + u'/';
}
QString HorseStaticWebURL(const QString& externalId)
{
    return ServerBaseURL() + QStringLiteral("horse/horse/horse/static/") + Segment(externalId)
           + u'/';
}
QString RationStaticWebURL(const QString& externalId)
{
    return ServerBaseURL() + QStringLiteral("horse/horse/ration/static/") + Segment(externalId)
           + u'/';
}

QString WebHorseListURL(int u)
{
    return CurrentServerBaseURL() + QStringLiteral("api/webhorse/list/")
           + UrlIdToken(WebHorseIdPair(u), 3) + u'/';
}

QString WebHorseCountURL(int u)
{
    return CurrentServerBaseURL() + QStringLiteral("api/webhorse/count/")
           + UrlIdToken(WebHorseIdPair(u), 3) + u'/';
}

QString WebHorseGetURL(const QString& webHorseKey)
{
    return CurrentServerBaseURL() + QStringLiteral("api/webhorse/get/") + Segment(webHorseKey)
           + u'/';
}

QString WebHorseUpdateConsultantURL()
{
    return CurrentServerBaseURL() + QStringLiteral("api/webhorse/update_consultant/");
}

QString PageOwnerURL(const QString& url, int u)
{
    return Refusable([&] { return url + QStringLiteral("?owner=") + Token2(u); });
}
