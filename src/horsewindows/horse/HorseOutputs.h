#pragma once
// The print, copy, save and e-mail routines the horse window's pages share: a report
// view printed, the two report pictures drawn and printed, a report saved under a name the
// user completes, a picture saved as JPEG, HTML and pictures copied. Each page connects
// its own buttons to the routine of what it shows.

#include <QImage>
#include <QString>

#include <functional>

class IHtmlView;
class QPrinter;
class QWidget;
class THorse;

// View printed after the printer question (Parent its owner); false when nothing printed.
bool PrintHtmlView(IHtmlView* View, QWidget* Parent);
// The pictures as the report pages show them: the nutrient columns, the contribution.
QImage NutrientColumnsPicture(THorse& Horse);
// The nutrient columns as printed: drawn at the page's own size, the rows to its foot.
QImage PrintedColumnsPicture(THorse& Horse);
QImage ContributionPicture(THorse& Horse);
// The two-page picture printout on Printer (no dialog): the nutrient columns, then the
// nutrient contribution; the user told it is printing.
void PrintPicturePages(THorse& Horse, QPrinter& Printer);
// The picture printout after the printer question; false when cancelled.
bool PrintPictures(THorse& Horse, QWidget* Parent);
// Picture saved as JPEG under a name the user chooses in the horse's report folder, the
// proposed name Prefix + the horse's name + today's date.
void SavePictureAsJpeg(THorse& Horse, const QImage& Picture, const QString& Prefix, QWidget* Parent);
// Html saved as report Kind of the horse under a name the user completes.
void SaveReportAskingName(THorse& Horse, const QString& Html, int Kind);
// A mail of the horse e-mailer sent; a failure told to the user.
void SendHorseMail(const std::function<void()>& Send);
// Widget's picture (as shown) on the clipboard.
void CopyWidgetPicture(QWidget* Widget);
