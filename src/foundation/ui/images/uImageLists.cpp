#include "uImageLists.h"

#include "foundation/core/ProgramState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>
#include <memory>

namespace {

enum class TGlyph { Stable, Horse, FeedList, MixList, Vet, Shoe, Vaccine, Reproduction, Worming, Note, Letter };

struct TPicture {
    TGlyph Glyph;
    QColor Colour;
    char Letter = 0;
};

// The numbers the windows use and what they show.
const std::map<int, TPicture>& Pictures()
{
    static const std::map<int, TPicture> pictures = {
        {1, {TGlyph::Note, QColor(0x6d, 0x6d, 0x6d)}},
        {3, {TGlyph::Letter, QColor(0x3c, 0x7d, 0x2e), 'V'}},     // treatment done
        {5, {TGlyph::Letter, QColor(0xc0, 0x20, 0x20), 'X'}},     // delete
        {8, {TGlyph::Letter, QColor(0x1f, 0x6f, 0xb4), 'S'}},     // save
        {10, {TGlyph::Letter, QColor(0x3c, 0x7d, 0x2e), 'C'}},    // copy
        {12, {TGlyph::Letter, QColor(0x55, 0x55, 0x66), 'N'}},    // back to normal
        {16, {TGlyph::Letter, QColor(0x1f, 0x6f, 0xb4), '@'}},    // e-mail
        {23, {TGlyph::Letter, QColor(0xb0, 0x8a, 0x1e), 'A'}},    // rename
        {24, {TGlyph::Stable, QColor(0x8b, 0x4a, 0x2b)}},         // stable
        {25, {TGlyph::Stable, QColor(0x2b, 0x6c, 0x8b)}},         // model-horse stable
        {26, {TGlyph::Horse, QColor(0x7a, 0x4b, 0x24)}},          // horse
        {27, {TGlyph::Horse, QColor(0x9a, 0x9a, 0x9a)}},          // archived horse
        {28, {TGlyph::Horse, QColor(0x2b, 0x6c, 0x8b)}},          // model horse
        {30, {TGlyph::FeedList, QColor(0x3c, 0x7d, 0x2e)}},       // feed list
        {32, {TGlyph::FeedList, QColor(0xb0, 0x8a, 0x1e)}},       // guaranty feed list
        {33, {TGlyph::FeedList, QColor(0x8b, 0x4a, 0x2b)}},       // stable feed list
        {34, {TGlyph::MixList, QColor(0x6a, 0x3d, 0x9a)}},        // feed mix list
        {48, {TGlyph::Letter, QColor(0x3c, 0x7d, 0x2e), 'U'}},    // user feeds
        {50, {TGlyph::Vet, QColor(0xc0, 0x20, 0x20)}},
        {51, {TGlyph::Shoe, QColor(0x55, 0x55, 0x66)}},
        {52, {TGlyph::Vaccine, QColor(0x1f, 0x6f, 0xb4)}},
        {53, {TGlyph::Reproduction, QColor(0xc2, 0x3b, 0x7a)}},
        {54, {TGlyph::Worming, QColor(0x6f, 0x8f, 0x1f)}},
        {56, {TGlyph::Letter, QColor(0x1f, 0x6f, 0xb4), 'O'}},    // show, open
        {57, {TGlyph::Letter, QColor(0x7a, 0x4b, 0x24), '>'}},    // move
        {58, {TGlyph::Letter, QColor(0xd0, 0x70, 0x10), 'Q'}},    // quarantine
        {59, {TGlyph::Letter, QColor(0xc0, 0x20, 0x20), '!'}},    // treatment overdue
        {60, {TGlyph::Letter, QColor(0x1f, 0x6f, 0xb4), 'L'}},    // treatment planned later
        {62, {TGlyph::Letter, QColor(0xe0, 0x9a, 0x10), 'S'}},    // treatment planned soon
        {83, {TGlyph::Letter, QColor(0x6a, 0x3d, 0x9a), 'E'}},    // export file
        {85, {TGlyph::Letter, QColor(0x1f, 0x6f, 0xb4), 'i'}},    // information
        {91, {TGlyph::Letter, QColor(0x3c, 0x7d, 0x2e), '+'}},    // new
        {94, {TGlyph::Letter, QColor(0xc0, 0x20, 0x20), '!'}},    // warning
        {95, {TGlyph::Letter, QColor(0x3c, 0x7d, 0x2e), 'V'}},    // ready
    };
    return pictures;
}

void DrawGlyph(QPainter& p, const TPicture& picture, double s)
{
    const QColor ink = picture.Colour;
    p.setPen(QPen(ink.darker(140), s / 16.0));
    switch (picture.Glyph) {
    case TGlyph::Stable: {
        p.setBrush(ink);
        const QPolygonF roof{{s * 0.08, s * 0.48}, {s * 0.5, s * 0.1}, {s * 0.92, s * 0.48}};
        p.drawPolygon(roof);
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
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s * 0.44, s * 0.32), s * 0.05, s * 0.05);
        break;
    }
    case TGlyph::FeedList:
    case TGlyph::MixList: {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.16, s * 0.08, s * 0.68, s * 0.84));
        p.setPen(QPen(ink, s / 12.0));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(s * 0.28, s * (0.26 + 0.17 * i)), QPointF(s * 0.72, s * (0.26 + 0.17 * i)));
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
        p.drawArc(QRectF(s * 0.18, s * 0.14, s * 0.64, s * 0.7), -60 * 16, 300 * 16);
        break;
    }
    case TGlyph::Vaccine:
        p.setPen(QPen(ink, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.75, s * 0.25));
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
        p.drawRoundedRect(QRectF(s * 0.5, s * 0.34, s * 0.36, s * 0.32), s * 0.16, s * 0.16);
        break;
    case TGlyph::Note:
        p.setBrush(QColor(0xff, 0xf4, 0xb0));
        p.drawRect(QRectF(s * 0.16, s * 0.1, s * 0.68, s * 0.8));
        p.setPen(QPen(ink, s / 14.0));
        p.drawLine(QPointF(s * 0.3, s * 0.35), QPointF(s * 0.7, s * 0.35));
        p.drawLine(QPointF(s * 0.3, s * 0.55), QPointF(s * 0.7, s * 0.55));
        break;
    case TGlyph::Letter: {
        p.setBrush(ink);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(qMax(6, int(s * 0.6)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QString(QLatin1Char(picture.Letter)));
        break;
    }
    }
}

QList<QIcon> MakeList(int Size)
{
    QList<QIcon> list;
    for (int i = 0; i < TdmImageLists::KImageCount; ++i) {
        const QImage image = TdmImageLists::DrawPicture(i, Size);
        list << (image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    }
    return list;
}

}

TdmImageLists::TdmImageLists()
    : FList20(MakeList(20))
    , FList40(MakeList(40))
{
}

bool TdmImageLists::HasPicture(int Index) { return Pictures().count(Index) > 0; }

QImage TdmImageLists::DrawPicture(int Index, int Size)
{
    const auto found = Pictures().find(Index);
    if (found == Pictures().end() || Size <= 0)
        return QImage();
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(p, found->second, Size);
    return image;
}

QIcon TdmImageLists::Image20(int Index) const { return Index >= 0 && Index < FList20.size() ? FList20[Index] : QIcon(); }

QIcon TdmImageLists::Image40(int Index) const { return Index >= 0 && Index < FList40.size() ? FList40[Index] : QIcon(); }

TdmImageLists& dmImageLists()
{
    static std::unique_ptr<TdmImageLists> lists;
    static const bool reset = RegisterProgramStateReset([] { lists.reset(); });
    (void)reset;
    if (!lists)
        lists = std::make_unique<TdmImageLists>();
    return *lists;
}

QImage EnlargeImagePicture(const QImage& Image, int Factor)
{
    if (Image.isNull() || Factor < 1)
        return QImage();
    QImage enlarged(Image.width() * Factor, Image.height() * Factor, QImage::Format_RGB888);
    enlarged.fill(Qt::white);
    QPainter p(&enlarged);
    p.drawImage(enlarged.rect(), Image);
    p.end();
    QGuiApplication::clipboard()->setImage(enlarged);
    return enlarged;
}
