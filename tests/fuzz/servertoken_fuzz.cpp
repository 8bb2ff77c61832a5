// Path tokens as the stand-in server reads them. The input is taken twice: as a token
// from outside (any text decodes without harm), and as the text a token of the third key
// carries. The path token of kind 2, the user-feed token and the backup pair share that
// key and differ only in prefix and width, so a text decodes in one of them at most, and
// what it decodes to, written again at its width, is the text carried.
#include "FuzzSupport.h"
#include "foundation/server/uServerAddresses.h"

namespace {

// The text a decoded token of a padded form carries, rebuilt from its prefix and IDs.
QString Rebuilt(const QString& Carried, int Prefix, int Width, const TDecodedToken& Token)
{
    QString text = Carried.left(Prefix) + ZeroPadded(QString::number(Token.UserID), Width);
    if (Token.HasSecondID)
        text += u':' + ZeroPadded(QString::number(Token.SecondID), Width);
    return text;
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

    // The scramble takes at most 40 characters, and carries an even number of them.
    const QString key = TokenKeyOfKind(3);
    const QString token = ScrambleToHex(input.left(40), key);
    QString carried;
    FUZZ_CHECK(UnscrambleHex(token, key, carried), token);
    FUZZ_CHECK(carried == input.left(carried.size()), token);

    const TDecodedToken url = DecodeServerToken(token, TTokenForm::UrlId, 2);
    const TDecodedToken feed = DecodeServerToken(token, TTokenForm::UserFeedId);
    const TDecodedToken backup = DecodeServerToken(token, TTokenForm::BackupPair);
    FUZZ_CHECK(int(url.Ok) + int(feed.Ok) + int(backup.Ok) <= 1, carried);
    if (url.Ok)
        FUZZ_CHECK(Rebuilt(carried, 4, 8, url) == carried, carried);
    if (feed.Ok)
        FUZZ_CHECK(Rebuilt(carried, 3, 7, feed) == carried, carried);
    if (backup.Ok)
        FUZZ_CHECK(Rebuilt(carried, 3, 7, backup) == carried, carried);
    return 0;
}
