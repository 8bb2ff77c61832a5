#pragma once
// The body weight page of a horse: title, creation date, status section and a table of
// every weighing in list order, then the report header. Lines each followed by CR LF.

#include <QString>

class THorse;

// The page.
QString WeightDevelopmentGraphicAsHTML(THorse& Horse);
// The page with the graph: when the PNG file GraphFileName exists, " <img src="..." /> "
// (the path HTML-escaped) goes between the CR and the LF ahead of the closing body tag.
QString WeightDevelopmentGraphicWithGraph(THorse& Horse, const QString& GraphFileName);
// A day serial in the user's date-time format: the short date, and the long time only
// when the serial holds a time of day.
QString WeightDateText(double Date);
