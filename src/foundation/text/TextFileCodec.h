#pragma once
// Reading text files whose encoding is not declared: a byte-order mark decides
// (UTF-8, UTF-16 LE/BE); without one, bytes that form valid UTF-8 are read as
// UTF-8, and anything else as Windows-1252 (files made by the Windows program).

#include <QByteArray>
#include <QString>

enum class TTextFileEncoding { Utf8Bom, Utf16LE, Utf16BE, Utf8, Windows1252 };

// True when Bytes is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut off at the end).
bool IsValidUtf8(const QByteArray& bytes);

// Windows-1252 to text; 0x80-0x9F map to their Windows characters (0x80 is the euro
// sign), the five bytes without a character to the control characters of that code.
QString DecodeWindows1252(const QByteArray& bytes);

// Bytes as text by the rule above; the byte-order mark is not part of the result.
// Detected (optional) receives the encoding that was used.
QString DecodeTextAutoDetect(const QByteArray& bytes, TTextFileEncoding* detected = nullptr);

// The whole file decoded by DecodeTextAutoDetect. A file that cannot be opened or
// read raises ELynvaleException naming the file.
QString ReadTextFileAutoDetect(const QString& fileName, TTextFileEncoding* detected = nullptr);
