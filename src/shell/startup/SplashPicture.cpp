/*
 * Decodes, fetches and caches the splash picture, and computes the main window's first rectangle.
 * LoadSplashPicture tries the server only when Online. It keeps a decoded answer as the new cache
 * through an atomic save, and otherwise falls back to the cached file. Failures are reported
 * through UserNotifier and do not stop the start. MainFormGeometry clamps the stored percentages
 * and the height through two local helpers.
 */
#include "SplashPicture.h"

#include "foundation/report/PictureRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include <cmath>

namespace {

// Out-of-range percentages count as 95. Example: 0 or 120 gives 95, while 60 stays 60.
int UsablePercent(int percent) { return percent <= 0 || percent > 100 ? 95 : percent; }

// 96 % of the screen height, truncated. Example: 1080 gives 1036.
int MaxHeight(int screenHeight) { return static_cast<int>(std::trunc(screenHeight * 0.96)); }

}

QImage DecodeSplashPicture(const QByteArray& Bytes)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A picture claiming a huge size is no splash picture; it is not allocated.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 8000 || size.height() > 8000))
        return QImage();
    return reader.read();
}

QRect MainFormGeometry(const QSize& Screen, const TUserPreferences* Preferences)
{
    if (!Preferences)
        return QRect(0, 0, Screen.width(), MaxHeight(Screen.height()));
    // Example: a 1920×1080 screen with 80 % and 100 % gives width 1536 and height 1080, which is
    // capped to 1036.
    const int width = Screen.width() * UsablePercent(Preferences->MainScreenWidthPct()) / 100;
    int height = Screen.height() * UsablePercent(Preferences->MainScreenHeightPct()) / 100;
    height = std::min(height, MaxHeight(Screen.height()));
    return QRect(0, 0, width, height);
}

QString SplashCacheFile() { return TPreferences::OffLineFolder() + QStringLiteral("splash.png"); }

QImage LoadSplashPicture(bool Online, const THttpTimeouts& Timeouts)
{
    const QString cache = SplashCacheFile();
    if (Online) {
        const QString address = TPreferences::VarnholdSplashResourceURL(QStringLiteral("splash.png"));
        TServerCall call;
        call.Url = address;
        call.Timeouts = Timeouts;
        call.Online = TServerOnlineRule::Ignore; // the caller passes the start's online state
        call.Accepted = {};
        const TServerOutcome result = ServerCall(call);
        // Only a 200 answer is decoded; any other status, or a body that does not decode, gives a
        // null picture.
        const QImage picture = result.Status == 200 ? DecodeSplashPicture(result.Body) : QImage();
        if (!picture.isNull()) {
            QString error;
            // A failed cache write is reported, but the fetched picture is still returned.
            if (!SaveFileAtomically(cache, result.Body, &error))
                UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral("\r\n") + error);
            return picture;
        }
        // An answer without a usable picture reports the status and the address; no answer at all
        // reports the transport error.
        if (result.Answered()) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' '
                                       + QString::number(result.Status) + QStringLiteral("\r\n") + address
                                       + u' ' + TranslateText(QStringLiteral("NotFoundOnServerTxt")));
        } else {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral(" Lynvale ")
                                       + TranslateTextLowerFirst(QStringLiteral("ServerTxt")) + QStringLiteral("\r\n")
                                       + TranslateText(QStringLiteral("FileNotFoundTxt")) + QStringLiteral(": ")
                                       + address + QStringLiteral("\r\n") + result.ErrorMessage);
        }
    }
    if (QFileInfo::exists(cache))
        return QImage(cache);
    // Without a cache, a white placeholder is written so that the next start finds a cache file,
    // and a null image is returned for this start.
    QImage blank(SplashWidth, SplashHeight, QImage::Format_RGB888);
    blank.fill(Qt::white);
    QString error;
    if (!SaveImageAsPNG(blank, cache, &error))
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral("\r\n") + error);
    return QImage();
}
