#pragma once
// The endpoint paths, the path tokens that carry user and object IDs, and one builder per
// server operation (on the base addresses of ServerBaseAddresses).
//
// Token forms (all lower-case hexadecimal, ScrambleToHex of the text shown; r = random
// characters, the number after the ID its zero-padded width):
//   UrlIdToken(id, 0/1/2/4)   rrrr + id padded to 8, key 1/2/3/4
//   UrlIdToken(pair, 3)       the pair text as passed, key 3, where the pair is
//                             RandomPrefixedIdPair: rrr + first + ":" [+ "0"] + second, or
//                             WebHorseIdPair:       rrr + id + ":99" | ":999"
//   UserFeedIdToken(u)        rrr + u padded to 7, key 3 (also the backup tokens)
//   backup pair               rrr + u padded to 7 + ":" + backup ID padded to 7, key 3
// An ID wider than its padding is refused (ETokenRefused): the server would read another
// ID from it. The Decode… routines below undo the forms (the stand-in server reads tokens
// with them).

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QString>

enum class TServerEndpoint {
    ServerStatus,
    UseCount,
    UserFeedIDs,
    DownloadVarnholdFeed,
    DownloadFeedBrands,
    DownloadBrandList,
    Feedsubscribe,
    FeedEditorFeedUpload,
    FeedAccessProperties,
    DownloadFeedAnalysis,
    ExternalUpload,
    LynvaleUpload,
    OrganisationList,
    OrganisationLogoList,
    UserFeedListCache,
    CreateBackupLynvale,
    GetBackupLynvale,
    GetBackupList,
    DownloadUserFeedList,
    DownloadUserGuarantyFeedList,
    DownloadUserFeed,
    AddUserFeedToserver,
    UpdateUserFeedOnServer,
    BrandEditList,
    UpdateFeedToVarnhold,
    UploadLocalizedFeedTexts,
    DeleteUserFeed,
    DownloadFeedEventLog,
    AvailableLogoList,
    CreateStable,
    DeleteStable,
    GetStable,
    UpdateStable,
    ListOfStables,
    CreateHorse,
    DeleteHorse,
    GetHorse,
    UpdateHorse,
    CreateHorseRation,
    UpdateHorseRation,
    GetHorseRation,
    GetHorseRationList,
    DeleteHorseRation,
    MoveHorseToNewStable,
    Ping,
};

// The endpoint's name ("CreateStable").
QString ServerEndpointName(TServerEndpoint endpoint);
// The relative path ("horse_api/stable/create/"); for an endpoint the server does not
// offer, the endpoint's name followed by " not implemented".
QString ServerEndpointPath(TServerEndpoint endpoint);

// Token routines.
// N characters with codes drawn uniformly from 0 to 126 (one system-seeded generator).
QString RandomChars(int count);
// Text padded on the left with "0" to Width characters (-12 at 8 gives "00000-12").
QString ZeroPadded(const QString& text, int width);
// The scramble of Text with Key as 2 × length lower-case hex digits (the characters go
// in pairs). The table repeats for texts longer than 40 characters. Throws
// ELynvaleException for an empty key and for a text of odd length, whose last character
// the scramble could not carry.
QString ScrambleToHex(const QString& text, const QString& key);
// The key of a token kind: 0 → first, 1 → second, 2 and 3 → third, 4 → fourth; empty
// for any other kind.
QString TokenKeyOfKind(int kind);

// An ID too wide for its token's padding: IdText has more than Width characters.
// Message() says so in the user's language (TokenRefusedText).
class ETokenRefused : public ELynvaleException {
public:
    ETokenRefused(const QString& idText, int width);
    const QString& IdText() const { return FIdText; }
    int Width() const { return FWidth; }

private:
    QString FIdText;
    int FWidth;
};
// "The ID 100001001 is too long for the server's addresses (at most 7 characters). ..."
QString TokenRefusedText(const QString& idText, int width);

// Kinds 0, 1, 2 and 4: RandomChars(4) + the ID padded to 8 (ETokenRefused for an ID of
// more than 8 characters); kind 3: the text as passed; other kinds: empty.
QString UrlIdToken(const QString& idText, int kind);
QString UrlIdToken(int id, int kind);
// RandomChars(3) + the ID padded to 7; ETokenRefused for more than 7 characters.
QString UserFeedIdToken(int userId);
QString RandomPrefixedIdPair(const QString& first, const QString& second);
QString WebHorseIdPair(int id);
// RandomChars(3) + both IDs padded to 7 with ":" between; ETokenRefused when either is wider.
QString BackupIdToken(int userId, int backupId);

// The address a builder gives when one of its tokens was refused: no call sends it.
// ServerCall answers it with a local failure that says why (TokenRefusedText), and the
// HTTP layer would not take it either (no host). The form is "lynvale-refused:" + width
// + ":" + the percent-encoded ID text.
QString RefusedServerAddress(const ETokenRefused& refusal);
// True when Url is such an address; Reason (when given) gets TokenRefusedText of it.
bool IsRefusedServerAddress(const QString& url, QString* reason = nullptr);

// Reverse routines. UnscrambleHex undoes ScrambleToHex: false when the text is not a
// whole number of 4-digit groups of hex digits or the key is empty. Only the low byte of
// each character travels, so texts of codes below 256 come back whole.
bool UnscrambleHex(const QString& hex, const QString& key, QString& text);
// An ID text padded with zeros back to its number ("00000-12" gives -12); false when
// what is left is not a decimal integer.
bool PaddedIdToInt(const QString& padded, int& id);

// What a token carries. UserIDText/SecondIDText are the texts as the token holds them
// (padding removed for the padded forms); the numbers are valid only where Ok says so.
struct TDecodedToken {
    bool Ok = false;
    QString UserIDText;
    QString SecondIDText;
    int UserID = 0;
    int SecondID = 0;
    bool HasSecondID = false;
};
enum class TTokenForm {
    UrlId,       // UrlIdToken kinds 0, 1, 2, 4 (the kind picks the key)
    IdPair,      // UrlIdToken kind 3 of RandomPrefixedIdPair or WebHorseIdPair
    UserFeedId,  // UserFeedIdToken, CreateBackupURL, BackupListURL
    BackupPair,  // GetBackupURL
};
// Decodes a token of the given form. For UrlId, Kind selects the key (0, 1, 2 or 4).
// IdPair: the text after the random prefix split at the first ":" (the second part as
// sent, a "0" the pair routine added included; SecondID its number). An ID is read only
// in the form its builder writes it (padded to exactly 8 characters in UrlId, to exactly
// 7 in UserFeedId and both of BackupPair, a longer number refused; unpadded as the first
// of IdPair, its second with at most the one "0" the pair routine adds), so that the
// forms sharing the third key are not taken for one another (a backup pair whose IDs
// both have 7 digits reads as a pair as well).
TDecodedToken DecodeServerToken(const QString& token, TTokenForm form, int kind = 2);

// Address builders (u = the signed-in user's server ID). A builder whose token cannot
// carry an ID (ETokenRefused) gives RefusedServerAddress instead of raising.
QString PingURL();
QString UseLogAddURL(int u);
QString BrandListURL(int u);
QString BrandEditListURL(int u);
QString UserFeedIdListURL(int u, const QString& version);
QString UserGuarantyFeedListURL(int u);
QString UserFeedGetURL(int u, int userFeedId);
QString UserFeedAddURL(int u);
QString UserFeedUpdateURL(int u, int feedServerId);
QString FeedUploadURL(int u);
QString ServerFeedGetURL(int u, const QString& feedServerId);
QString DeleteFeedURL(int u, int feedId);
QString FeedEventLogURL(int u, int feedServerId);
QString LocalizedFeedTextUploadURL(int u, int feedServerId, int countryCode, const QString& textKind);
QString LocalizedFeedTextGetURL(int u, int feedServerId, const QString& textKind);
QString OrganisationLogoListURL(int organisationId);
QString CreateStableURL(int u);
QString StableListURL(int u);
QString DeleteStableURL(int u, int stableId);
QString GetStableURL(int u, int stableId);
QString UpdateStableURL(int u, int stableId);
QString CreateHorseURL(int u, int stableId);
QString DeleteHorseURL(int u, int horseId);
QString GetHorseURL(int u, int horseId);
QString UpdateHorseURL(int u, int horseId);
QString CreateHorseRationURL(int u, int horseId);
QString HorseRationListURL(int u, int horseId);
QString UpdateHorseRationURL(int u, int rationId);
QString GetHorseRationURL(int u, int rationId);
QString DeleteHorseRationURL(int u, int rationId);
QString TransferHorseURL(int u, int sourceStableId, int targetStableId, int horseId);
QString CreateBackupURL(int u);
QString BackupListURL(int u);
QString GetBackupURL(int u, int backupId);
QString StableStaticURL(const QString& externalId);
QString HorseStaticURL(const QString& externalId);
QString RationStaticURL(const QString& externalId);
QString StableStaticWebURL(const QString& externalId);
QString HorseStaticWebURL(const QString& externalId);
QString RationStaticWebURL(const QString& externalId);
QString WebHorseListURL(int u);
QString WebHorseCountURL(int u);
QString WebHorseGetURL(const QString& webHorseKey);
QString WebHorseUpdateConsultantURL();
// Url + "?owner=" + the kind-2 token of u: the owner of a published page.
QString PageOwnerURL(const QString& url, int u);
