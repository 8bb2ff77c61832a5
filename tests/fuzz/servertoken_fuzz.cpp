// Path tokens as the stand-in server reads them and as the program makes them. The input
// is taken three ways: as a token from outside (any text decodes without harm); as the
// text a token of the third key carries (the path token of kind 2, the user-feed token and
// the backup pair share that key and differ only in prefix and width, so a text decodes in
// one of them at most, and what it decodes to, written again at its width, is the text
// carried); and as an ID of any width, which each token routine either carries whole or
// refuses, never cuts.
#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/uServerAddresses.h"

#include <functional>

namespace {

// The text a decoded token of a padded form carries, rebuilt from its prefix and IDs.
QString Rebuilt(const QString& Carried, int Prefix, int Width, const TDecodedToken& Token)
{
    QString text = Carried.left(Prefix) + ZeroPadded(QString::number(Token.UserID), Width);
    if (Token.HasSecondID)
        text += u':' + ZeroPadded(QString::number(Token.SecondID), Width);
    return text;
}

// The ID the input spells: a leading "-" when it starts with one, then its decimal digits
// in order (at most 12, so that every width around the forms' is reached).
QString IdTextOf(const QString& Input)
{
    QString id = Input.startsWith(u'-') ? QStringLiteral("-") : QString();
    for (const QChar c : Input)
        if (c >= u'0' && c <= u'9' && id.size() < 12)
            id += c;
    return id;
}

// Make's token, or empty when it raised ETokenRefused (Refused then true).
QString Made(const std::function<QString()>& Make, bool& Refused)
{
    Refused = false;
    try {
        return Make();
    } catch (const ETokenRefused&) {
        Refused = true;
        return QString();
    }
}

// The whole text Token carries under Key; an empty text when it does not unscramble.
QString Carried(const QString& Token, const QString& Key)
{
    QString text;
    return UnscrambleHex(Token, Key, text) ? text : QString();
}

void CheckScramble(const QString& Input)
{
    // The scramble carries an even number of characters whole and refuses an odd one.
    const QString key = TokenKeyOfKind(3);
    const QString text = Input.left(40);
    QString token;
    bool refused = false;
    try {
        token = ScrambleToHex(text, key);
    } catch (const ELynvaleException&) {
        refused = true;
    }
    FUZZ_CHECK(refused == (text.size() % 2 != 0), text);
    if (refused)
        return;
    FUZZ_CHECK(token.size() == 2 * text.size(), token);
    FUZZ_CHECK(Carried(token, key) == text, token);

    const TDecodedToken url = DecodeServerToken(token, TTokenForm::UrlId, 2);
    const TDecodedToken feed = DecodeServerToken(token, TTokenForm::UserFeedId);
    const TDecodedToken backup = DecodeServerToken(token, TTokenForm::BackupPair);
    FUZZ_CHECK(int(url.Ok) + int(feed.Ok) + int(backup.Ok) <= 1, text);
    if (url.Ok)
        FUZZ_CHECK(Rebuilt(text, 4, 8, url) == text, text);
    if (feed.Ok)
        FUZZ_CHECK(Rebuilt(text, 3, 7, feed) == text, text);
    if (backup.Ok)
        FUZZ_CHECK(Rebuilt(text, 3, 7, backup) == text, text);
}

void CheckIdWidths(const QString& Input)
{
    const QString idText = IdTextOf(Input);
    if (idText.isEmpty() || idText == QLatin1String("-"))
        return;
    bool refused = false;

    // The ID text as passed: padded to 8 in kinds 0, 1, 2 and 4, refused when wider.
    for (const int kind : {0, 1, 2, 4}) {
        const QString token = Made([&] { return UrlIdToken(idText, kind); }, refused);
        FUZZ_CHECK(refused == (idText.size() > 8), idText);
        if (!refused)
            FUZZ_CHECK(Carried(token, TokenKeyOfKind(kind)).mid(4) == ZeroPadded(idText, 8), idText);
    }

    bool isInt = false;
    const int id = idText.toInt(&isInt);
    if (!isInt)
        return;
    const int width = int(QString::number(id).size());
    const int second = int(Input.size());

    // Path token of kind 2: read back as the same user, or refused; its addresses alike.
    const QString path = Made([&] { return UrlIdToken(id, 2); }, refused);
    FUZZ_CHECK(refused == (width > 8), idText);
    if (!refused) {
        const TDecodedToken t = DecodeServerToken(path, TTokenForm::UrlId, 2);
        FUZZ_CHECK(t.Ok && t.UserID == id, idText);
    }
    QString reason;
    FUZZ_CHECK(IsRefusedServerAddress(CreateStableURL(id), &reason) == (width > 8), idText);
    FUZZ_CHECK(!refused || reason == TokenRefusedText(QString::number(id), 8), reason);

    // User-feed and backup tokens: padded to 7.
    const QString feed = Made([&] { return UserFeedIdToken(id); }, refused);
    FUZZ_CHECK(refused == (width > 7), idText);
    if (!refused) {
        const TDecodedToken t = DecodeServerToken(feed, TTokenForm::UserFeedId);
        FUZZ_CHECK(t.Ok && t.UserID == id, idText);
    }
    FUZZ_CHECK(IsRefusedServerAddress(UserFeedAddURL(id)) == (width > 7), idText);
    FUZZ_CHECK(IsRefusedServerAddress(BackupListURL(id)) == (width > 7), idText);

    const QString pair = Made([&] { return BackupIdToken(id, second); }, refused);
    FUZZ_CHECK(refused == (width > 7 || QString::number(second).size() > 7), idText);
    if (!refused) {
        const TDecodedToken t = DecodeServerToken(pair, TTokenForm::BackupPair);
        FUZZ_CHECK(t.Ok && t.UserID == id && t.SecondID == second, idText);
    }
    FUZZ_CHECK(IsRefusedServerAddress(GetBackupURL(id, second)) == refused, idText);

    // The pair tokens carry the ID unpadded, whatever its width.
    const TDecodedToken idPair = DecodeServerToken(
        UrlIdToken(RandomPrefixedIdPair(QString::number(id), QString::number(second)), 3), TTokenForm::IdPair);
    FUZZ_CHECK(idPair.Ok && idPair.UserID == id && idPair.SecondID == second, idText);
}

} // namespace

LYNVALE_FUZZ_TARGET(servertoken)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QString input = QString::fromLatin1(FuzzBytes(Data, Size));
    for (int kind : {0, 1, 2, 3, 4, 7})
        DecodeServerToken(input, TTokenForm::UrlId, kind);
    DecodeServerToken(input, TTokenForm::IdPair);
    DecodeServerToken(input, TTokenForm::UserFeedId);
    DecodeServerToken(input, TTokenForm::BackupPair);

    CheckScramble(input);
    CheckIdWidths(input);

    // A refused address gives back the ID text it was made for, whatever that text holds.
    QString reason;
    FUZZ_CHECK(IsRefusedServerAddress(RefusedServerAddress(ETokenRefused(input, 7)), &reason), input);
    FUZZ_CHECK(reason == TokenRefusedText(input, 7), reason);
    return 0;
}
