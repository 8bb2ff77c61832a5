#pragma once
// Base64 codec and the conversions between texts, streams and Base64 texts.
// Memory streams are QByteArray, text streams QString. The encoder writes lines of
// 76 characters joined by CR LF (no line break at the end); the decoder skips every
// character outside the Base64 alphabet (line breaks, blanks), drops the filler bits
// before a padding "=" (so joined encodings decode alike) and drops bits at the end
// that do not complete a byte.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The codec.
QString EncodeBase64Bytes(const QByteArray& bytes);
QByteArray DecodeBase64Bytes(const QString& text);
// EncodeBase64Bytes' text as ASCII bytes, made and handed to Piece a part of about
// PieceBytes of the input at a time (every part but the last ends with a whole line, the
// CR LF before the next line leading the next part), so that the text of a large stream is
// never held whole. False as soon as Piece returns false.
bool EncodeBase64Pieces(const QByteArray& bytes, const std::function<bool(const QByteArray& Piece)>& piece,
                        qsizetype pieceBytes = qsizetype(1) << 20);

// Base64 of the UTF-8 bytes of Text.
QString EncodeBase64Text(const QString& text);
// Base64 text decoded and read as UTF-8.
QString DecodeBase64Text(const QString& text);
// Base64 of all bytes of Stream ("" for an empty stream).
QString StreamToBase64Text(const QByteArray& stream);
QString StreamToBase64(const QByteArray& stream);
// Stream replaced by the bytes decoded from Text.
void Base64ToStream(const QString& text, QByteArray& stream);
// Stream replaced by the text decoded from Text (bytes read as UTF-8).
void Base64ToStringStream(const QString& text, QString& stream);
// Stream replaced by the Base64-decoded bytes of Text when Text, trimmed, ends with
// "=", else by the UTF-8 bytes of Text.
void TextToStream(const QString& text, QByteArray& stream);
// Strings replaced by the lines of Stream (a BOM decides the encoding, else UTF-8,
// else Windows-1252; CR LF, LF and CR end lines; a last line break adds no line).
void StreamToStrings(const QByteArray& stream, QStringList& strings);
// Zero bytes at the end removed, the rest decoded as UTF-8 (invalid sequences become
// U+FFFD), zero characters at the end removed, and Stream rewritten as that UTF-8 text.
void NormalizeUtf8Stream(QByteArray& stream);
// True when Text without CR and LF, trimmed, is not empty and holds only A-Z, a-z,
// 0-9, "+", "/" and "=".
bool IsBase64Text(const QString& text);

// The decoded bytes written to FileName (SaveFileAtomically). A failure is shown through
// UserNotifier() as "Could not save file:" CR LF FileName CR LF reason; never throws.
void SaveBase64ToFile(const QString& fileName, const QString& base64Text);
// The decoded bytes must be a picture that Qt can read (format recognised from the
// bytes); they are then written to FileName unchanged, so the file keeps its format and
// quality. A failure shows "Could not save image:" CR LF FileName CR LF reason;
// never throws.
void SaveBase64ImageToFile(const QString& fileName, const QString& base64Text);

// "d-m-yyyy hh:mm" (day and month of any length): seconds 0. Malformed parts and
// impossible values throw EConvertError; the day 30-12-1899 00:00 gives an invalid
// QDateTime ("no date").
QDateTime DecodeDateTimeText(const QString& text);
