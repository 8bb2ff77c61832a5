#pragma once
// The splash window's picture and the main window's first placement.

#include "foundation/server/LynvaleHttp.h"

#include <QImage>
#include <QRect>
#include <QSize>

class TUserPreferences;

// The splash window's client size.
inline constexpr int SplashWidth = 805;
inline constexpr int SplashHeight = 584;

// The main window's place when the user starts: at the top left corner; with preferences
// Screen width × width % div 100 by Screen height × height % div 100, the height at most
// Trunc(0.96 × screen height); a stored percentage ≤ 0 or > 100 counts as 95. Without
// preferences the full width by Trunc(0.96 × height).
QRect MainFormGeometry(const QSize& Screen, const TUserPreferences* Preferences);

// The picture in Bytes (any format the program reads); null when they hold none.
QImage DecodeSplashPicture(const QByteArray& Bytes);

// The cache of the splash picture, OffLine/splash.png.
QString SplashCacheFile();

// The splash picture. Online, the server's picture is fetched; when it answers 200 with a
// picture that decodes, it replaces the cache and is returned. Otherwise (offline, a failed
// download, a body that is no picture, reported through UserNotifier) the cache is left as
// it was and shown; with no cache a white picture of the splash's size is written to the
// cache and a null image returned (nothing shown on this start).
QImage LoadSplashPicture(bool Online, const THttpTimeouts& Timeouts = DefaultHttpTimeouts());
