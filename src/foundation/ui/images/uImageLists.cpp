/*
 * Builds the program's picture set: a table maps list numbers to either a shape painted with
 * QPainter in a given colour or a theme icon file stored as a compiled resource. DrawPicture
 * renders one number at a pixel size, either by scaling the file or by painting the shape on a
 * transparent square. MakeIcon wraps that in a QIcon, and the TdmImageLists constructor fills a
 * 20-pixel and a 40-pixel list with KImageCount icons each. dmImageLists keeps one instance, which
 * the program-state reset drops and the next call builds again. The resources are registered
 * before any icon file is read.
 */
#include "uImageLists.h"

#include "foundation/core/ProgramState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>
#include <memory>

// The icon files are resources of this static library: registered on first use.
static void InitImageResources()
{
    // A function-local static's initialiser runs once, even when several threads call, so the
    // registration happens on the first call only and later calls cost a check.
    static const bool done = [] {
        // Q_INIT_RESOURCE may not be used inside a namespace, which is why this function stands
        // before the anonymous namespace.
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)done;
}

namespace {

// Icon means nothing is painted: the picture comes from the file named by IconName.
enum class TGlyph { Stable, Horse, FeedList, MixList, Vet, Shoe, Vaccine, Reproduction, Worming, Dot, Icon };

// Colour is read only for painted shapes and IconName only for TGlyph::Icon.
struct TPicture {
    TGlyph Glyph;
    QColor Colour;
    const char* IconName = nullptr; // TGlyph::Icon: the file name of images/adwaita/<size>/
};

// Colour stays invalid, since file icons are never painted.
TPicture Icon(const char* Name) { return {TGlyph::Icon, QColor(), Name}; }

// Shared colours tie related pictures together, e.g. KBrown for the stable (24) and the stable
// feed list (33), and KWeb for the web horse, stable and horse of a web stable.
const QColor KBrown(0x8b, 0x4a, 0x2b);
const QColor KBlue(0x2b, 0x6c, 0x8b);
const QColor KWeb(0x1f, 0x8a, 0x80);
const QColor KRed(0xc6, 0x28, 0x28);
const QColor KGreen(0x3c, 0x8d, 0x2e);
const QColor KYellow(0xe8, 0xb0, 0x10);
const QColor KDotBlue(0x1f, 0x6f, 0xc4);

// The numbers the windows use and what they show: the program's own drawings of stables,
// horses, feed lists and treatment kinds, coloured state dots (red, green, blue, yellow;
// shared by the treatment states and the feed groups), and icons of the Adwaita theme.
const std::map<int, TPicture>& Pictures()
{
    // Built once on first call. The keys are sparse: a number such as 4 or 7 has no entry, so it
    // gets an empty icon or a null image. Equal shape and colour pairs (86 and 94, 59 to 62
    // against 71 to 73) draw identical pictures.
    static const std::map<int, TPicture> pictures = {
        {1, Icon("text-x-generic")},                  // report group, own treatment
        {2, Icon("process-stop")},                    // cancel
        {3, Icon("emblem-default")},                  // done, OK
        {5, Icon("edit-delete")},                     // delete
        {8, Icon("document-save")},                   // save
        {10, Icon("edit-copy")},                      // copy
        {12, Icon("edit-undo")},                      // back to normal
        {14, Icon("document-print")},                 // print
        {16, Icon("mail-message-new")},               // e-mail
        {17, Icon("view-sort-descending")},           // compare feeds
        {21, Icon("text-html")},                      // report file
        {23, Icon("insert-text")},                    // rename, new feed
        {24, {TGlyph::Stable, KBrown}},               // stable
        {25, {TGlyph::Stable, KBlue}},                // model-horse stable
        {26, {TGlyph::Horse, QColor(0x7a, 0x4b, 0x24)}}, // horse
        {27, {TGlyph::Horse, QColor(0x4f, 0x7d, 0x2a)}}, // grazing horse
        {28, {TGlyph::Horse, KBlue}},                 // model horse
        {29, {TGlyph::Horse, QColor(0x9a, 0x9a, 0x9a)}}, // archived horse
        {30, {TGlyph::FeedList, KGreen}},             // feed list
        {32, {TGlyph::FeedList, QColor(0xb0, 0x8a, 0x1e)}}, // guaranty feed list
        {33, {TGlyph::FeedList, KBrown}},             // stable feed list
        {34, {TGlyph::MixList, QColor(0x6a, 0x3d, 0x9a)}}, // feed mix
        {35, Icon("document-properties")},            // a feed's values
        {48, Icon("emblem-shared")},                  // open-source feed list
        {50, {TGlyph::Vet, KRed}},
        {51, {TGlyph::Shoe, QColor(0x55, 0x55, 0x66)}},
        {52, {TGlyph::Vaccine, KDotBlue}},
        {53, {TGlyph::Reproduction, QColor(0xc2, 0x3b, 0x7a)}},
        {54, {TGlyph::Worming, QColor(0x6f, 0x8f, 0x1f)}},
        {56, Icon("document-open")},                  // show, open
        {57, Icon("go-next")},                        // move
        {58, Icon("changes-prevent")},                // quarantine
        {59, {TGlyph::Dot, KRed}},                    // overdue; digestive and medical feeds
        {60, {TGlyph::Dot, KGreen}},                  // planned later; roughage
        {61, {TGlyph::Dot, KDotBlue}},                // vitamins and minerals
        {62, {TGlyph::Dot, KYellow}},                 // planned soon; concentrate
        {KImageHelp, Icon("help-browser")},
        {KImageSearch, Icon("edit-find")},
        {KImageUpdateFeeds, Icon("view-refresh")},
        {KImagePrepareOffline, Icon("emblem-downloads")},
        {KImageWarning, Icon("dialog-warning")},
        {KImageFeedEditor, Icon("accessories-text-editor")},
        {69, Icon("address-book-new")},               // contacts
        {KImageSettings, Icon("preferences-system")},
        {71, {TGlyph::Dot, KGreen}},                  // roughage
        {72, {TGlyph::Dot, KYellow}},                 // concentrate
        {73, {TGlyph::Dot, KDotBlue}},                // vitamins and minerals
        {KImageLanguage, Icon("preferences-desktop-locale")},
        {KImageCloseWindows, Icon("window-close")},
        {KImageExit, Icon("application-exit")},
        {77, Icon("folder")},                         // category
        {83, Icon("document-send")},                  // export file
        {85, Icon("dialog-information")},             // information, quick feed list
        {86, {TGlyph::Horse, KWeb}},                  // web horse
        {87, Icon("emblem-web")},                     // web horses
        {88, Icon("software-update-available")},      // new web horses
        {90, Icon("accessories-calculator")},         // feed prices
        {91, Icon("document-new")},                   // new; the user's feed list
        {94, {TGlyph::Horse, KWeb}},                  // horse of a web stable
        {95, {TGlyph::Stable, KWeb}},                 // web stable
        {101, Icon("image-x-generic")},               // picture file
    };
    return pictures;
}

// The theme icon Name drawn at Size pixels from the nearest larger copy.
QImage ThemeImage(const char* Name, int Size)
{
    InitImageResources();
    // Sizes up to 24 read the 24-pixel file, larger ones the 48-pixel file. For example, 20 scales
    // 24 down, 40 scales 48 down, and 64 scales 48 up.
    const int source = Size <= 24 ? 24 : 48;
    QImage image(QStringLiteral(":/icons/adwaita/%1/%2.png").arg(source).arg(QLatin1String(Name)));
    // A missing file gives a null image, the same answer DrawPicture gives for an unknown number.
    if (image.isNull())
        return image;
    // Scaling is skipped when the file already has the asked width; KeepAspectRatio keeps a
    // non-square file inside Size by Size.
    return image.width() == Size ? image
                                 : image.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Every coordinate is a fraction of s, so a shape looks the same at any size. At s = 20 the roof's
// apex is at (10, 2) and the outline pen is 1.25 pixels wide.
void DrawGlyph(QPainter& p, const TPicture& picture, double s)
{
    const QColor ink = picture.Colour;
    // This darker outline pen serves every case that does not set its own.
    p.setPen(QPen(ink.darker(140), s / 16.0));
    switch (picture.Glyph) {
    case TGlyph::Stable: {
        p.setBrush(ink);
        const QPolygonF roof{{s * 0.08, s * 0.48}, {s * 0.5, s * 0.1}, {s * 0.92, s * 0.48}};
        p.drawPolygon(roof);
        // Walls lighter and door darker than the roof, all from the one ink colour.
        p.setBrush(ink.lighter(150));
        p.drawRect(QRectF(s * 0.18, s * 0.46, s * 0.64, s * 0.46));
        p.setBrush(ink.darker(130));
        p.drawRect(QRectF(s * 0.4, s * 0.6, s * 0.2, s * 0.32));
        break;
    }
    case TGlyph::Horse: {
        QPainterPath head;
        head.moveTo(s * 0.30, s * 0.92);
        head.lineTo(s * 0.36, s * 0.50);
        head.lineTo(s * 0.12, s * 0.62);
        head.lineTo(s * 0.06, s * 0.50);
        head.lineTo(s * 0.40, s * 0.18);
        head.lineTo(s * 0.46, s * 0.04);
        head.lineTo(s * 0.56, s * 0.16);
        head.cubicTo(s * 0.86, s * 0.24, s * 0.94, s * 0.60, s * 0.84, s * 0.92);
        head.closeSubpath();
        p.setBrush(ink);
        p.drawPath(head);
        p.setBrush(Qt::white);
        // The pen is dropped only after the head is drawn, so the head keeps its outline and the
        // eye has none.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s * 0.44, s * 0.32), s * 0.05, s * 0.05);
        break;
    }
    case TGlyph::FeedList:
    case TGlyph::MixList: {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.16, s * 0.08, s * 0.68, s * 0.84));
        // Four lines, one ink pen wide, at 0.26, 0.43, 0.60 and 0.77 of the height.
        p.setPen(QPen(ink, s / 12.0));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(s * 0.28, s * (0.26 + 0.17 * i)), QPointF(s * 0.72, s * (0.26 + 0.17 * i)));
        // The mix list adds a filled disc at the lower right over the lines, with the outline pen
        // back.
        if (picture.Glyph == TGlyph::MixList) {
            p.setPen(QPen(ink.darker(140), s / 16.0));
            p.setBrush(ink);
            p.drawEllipse(QPointF(s * 0.72, s * 0.74), s * 0.2, s * 0.2);
        }
        break;
    }
    case TGlyph::Vet:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(s * 0.38, s * 0.12, s * 0.24, s * 0.76));
        p.drawRect(QRectF(s * 0.12, s * 0.38, s * 0.76, s * 0.24));
        break;
    case TGlyph::Shoe: {
        p.setPen(QPen(ink, s * 0.16, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at -60 degrees and sweeps 300,
        // leaving a 60-degree gap around the bottom.
        p.drawArc(QRectF(s * 0.18, s * 0.14, s * 0.64, s * 0.7), -60 * 16, 300 * 16);
        break;
    }
    case TGlyph::Vaccine:
        p.setPen(QPen(ink, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.75, s * 0.25));
        // Two thinner, darker strokes: one continues the line at its top end and one crosses it.
        p.setPen(QPen(ink.darker(140), s * 0.06, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.9, s * 0.1));
        p.drawLine(QPointF(s * 0.55, s * 0.3), QPointF(s * 0.7, s * 0.45));
        break;
    case TGlyph::Reproduction: {
        QPainterPath heart;
        heart.moveTo(s * 0.5, s * 0.88);
        heart.cubicTo(s * 0.05, s * 0.55, s * 0.1, s * 0.1, s * 0.5, s * 0.3);
        heart.cubicTo(s * 0.9, s * 0.1, s * 0.95, s * 0.55, s * 0.5, s * 0.88);
        p.setBrush(ink);
        p.drawPath(heart);
        break;
    }
    case TGlyph::Worming:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(s * 0.14, s * 0.34, s * 0.72, s * 0.32), s * 0.16, s * 0.16);
        p.setBrush(Qt::white);
        // A white half over the right end of the coloured bar gives a two-tone capsule.
        p.drawRoundedRect(QRectF(s * 0.5, s * 0.34, s * 0.36, s * 0.32), s * 0.16, s * 0.16);
        break;
    case TGlyph::Dot: {
        // The gradient's centre lies up and left of the dot's centre, so the lighter shade sits
        // there and fades to the ink at the rim.
        QRadialGradient shine(QPointF(s * 0.38, s * 0.36), s * 0.5);
        shine.setColorAt(0, ink.lighter(150));
        shine.setColorAt(1, ink);
        p.setBrush(shine);
        p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
        break;
    }
    // DrawPicture answers icon entries through ThemeImage before reaching here; the empty case
    // keeps the switch complete.
    case TGlyph::Icon:
        break;
    }
}

// The icon of Index at the list's Size: drawn pictures at that size and twice it, theme
// icons from their files (Qt scales them to the size asked for).
QIcon MakeIcon(int Index, int Size)
{
    const auto found = Pictures().find(Index);
    if (found == Pictures().end())
        return QIcon();
    QIcon icon;
    if (found->second.Glyph == TGlyph::Icon) {
        InitImageResources();
        // Both file sizes are added, so QIcon can start from the copy nearest the size asked for.
        for (int source : {24, 48})
            icon.addFile(QStringLiteral(":/icons/adwaita/%1/%2.png").arg(source).arg(QLatin1String(found->second.IconName)));
        return icon;
    }
    // Painted twice, the second copy for screens with a device pixel ratio of 2; the 20-pixel list
    // gets 20 and 40 pixel copies.
    for (int size : {Size, 2 * Size})
        icon.addPixmap(QPixmap::fromImage(TdmImageLists::DrawPicture(Index, size)));
    return icon;
}

QList<QIcon> MakeList(int Size)
{
    QList<QIcon> list;
    // A list position equals its picture number, so ImageList20()[26] is the horse. 102 entries
    // reach the highest key, 101.
    for (int i = 0; i < TdmImageLists::KImageCount; ++i)
        list << MakeIcon(i, Size);
    return list;
}

}

// Both lists are made at once, each painted shape twice per list, so this needs a running GUI
// application.
TdmImageLists::TdmImageLists()
    : FList20(MakeList(20))
    , FList40(MakeList(40))
{
}

bool TdmImageLists::HasPicture(int Index) { return Pictures().count(Index) > 0; }

QImage TdmImageLists::DrawPicture(int Index, int Size)
{
    const auto found = Pictures().find(Index);
    // A size of zero or less is refused before any image is created.
    if (found == Pictures().end() || Size <= 0)
        return QImage();
    if (found->second.Glyph == TGlyph::Icon)
        return ThemeImage(found->second.IconName, Size);
    // A transparent start keeps everything outside the shape see-through; QPainter draws fastest
    // onto premultiplied ARGB.
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Antialiasing smooths the shapes, whose coordinates are mostly fractional.
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(p, found->second, Size);
    return image;
}

// Negative numbers and numbers from 102 on give an empty icon instead of an out-of-range read.
QIcon TdmImageLists::Image20(int Index) const { return Index >= 0 && Index < FList20.size() ? FList20[Index] : QIcon(); }

QIcon TdmImageLists::Image40(int Index) const { return Index >= 0 && Index < FList40.size() ? FList40[Index] : QIcon(); }

QIcon ProgramIcon()
{
    QIcon icon;
    // The horse shape (26) is painted afresh at seven sizes on each call, independently of
    // dmImageLists.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(TdmImageLists::DrawPicture(26, size)));
    return icon;
}

TdmImageLists& dmImageLists()
{
    // A unique_ptr lets the reset destroy the lists; the static bool makes the reset callback
    // register only on the first call.
    static std::unique_ptr<TdmImageLists> lists;
    static const bool reset = RegisterProgramStateReset([] { lists.reset(); });
    (void)reset;
    // After a reset the next call builds a fresh instance.
    if (!lists)
        lists = std::make_unique<TdmImageLists>();
    return *lists;
}

QImage EnlargeImagePicture(const QImage& Image, int Factor)
{
    if (Image.isNull() || Factor < 1)
        return QImage();
    // RGB888 has no alpha, so the white fill is what transparent parts become. A 20 by 20 image
    // with factor 3 gives 60 by 60.
    QImage enlarged(Image.width() * Factor, Image.height() * Factor, QImage::Format_RGB888);
    enlarged.fill(Qt::white);
    QPainter p(&enlarged);
    // Drawn into the whole larger rectangle, the image is stretched by Factor; no smooth-transform
    // hint is set, so each pixel becomes a block.
    p.drawImage(enlarged.rect(), Image);
    // Painting is ended before the image goes to the clipboard and is returned.
    p.end();
    QGuiApplication::clipboard()->setImage(enlarged);
    return enlarged;
}
