#pragma once
// What the horse window's print, copy and save buttons compute: the name a report is
// saved under when the user completes it, the proposed picture names, and the pages of
// the two-picture printout.

#include <QDate>
#include <QRect>
#include <QString>

#include <functional>

class QImage;
class QPainter;
class THorse;

// Asks the user for a text: the caption and the explanation; true with the text typed.
using TReportNameAsker = std::function<bool(const QString& Caption, const QString& Explanation, QString& Text)>;

// The automatic name of report Kind up to its "_00", "_", the user's text made path-safe
// and the automatic name's extension; the automatic name itself for an empty text.
QString UserReportFileName(const THorse& Horse, int Kind, const QString& UserText);
// Asks for a name (Cancel: nothing written, false), writes Html into the horse's report
// folder under UserReportFileName; an existing file is overwritten after Yes, No asks
// for a name again, Cancel stops (the automatic name, the pages' own report, is written
// without asking). After a write the "saved" message; true.
bool SaveReportWithUserName(const THorse& Horse, const QString& Html, int Kind, const TReportNameAsker& Ask);

// Prefix + the horse's name made path-safe + "_" + Date as yyyy-MM-dd + ".jpg".
QString ProposedPictureFileName(const QString& Prefix, const THorse& Horse, const QDate& Date);

// One page of the picture printout on a page of Width x Height pixels: the frame from
// (10 %, 3 %) to (90 %, 6.5 %), Title centred in it at 4 % of the height (font 2 % of the
// height), and Picture stretched into PicturePrintRect.
void PaintPicturePage(QPainter& Painter, int Width, int Height, const QString& Title, const QImage& Picture,
                      double HeightShare);
// Left 20 % and right 80 % of Width, top 8 % of Height, bottom = top + picture height /
// picture width x HeightShare x Width (0.60 for the nutrient columns, 0.65 for the
// contribution); positions rounded. A picture that would reach below 97 % of Height ends
// there and is made narrower in its proportions, in the middle.
QRect PicturePrintRect(int Width, int Height, int PictureWidth, int PictureHeight, double HeightShare);
