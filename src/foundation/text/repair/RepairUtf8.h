#pragma once
// Repair of text files whose UTF-8 text was encoded to UTF-8 a second time ("Ã¸" for "ø").

#include <QString>

// Line is decoded once more: its characters taken as bytes and read as UTF-8. A line
// with a character above code 255, or whose bytes are not valid UTF-8, is kept as it is.
QString RepairDoubleUtf8Line(const QString& Line);
// Reads FileName as UTF-8, repairs every line and writes it back in UTF-8 (its
// byte-order mark and line ends kept) through the save routine. A missing file gives the
// message "File not found: " + FileName. False when nothing was written.
bool RepairDoubleUtf8File(const QString& FileName);
