#pragma once
// Files that a horse owner attaches to a web horse (pictures, feed analyses): their
// kinds and the one safe way such a file is named and written into a folder.

#include <QString>

enum TWebHorseFileType { wfUnknown = 0, wfHorseImage = 1, wfFeedAnalysisXml = 2, wfFeedAnalysisOther = 3 };

// Largest attachment written, decoded bytes.
constexpr qsizetype KMaxWebHorseFileBytes = 20 * 1024 * 1024;
// Longest file name given to an attachment, characters.
constexpr int KMaxWebHorseFileNameLength = 120;

// The type attribute, trimmed and compared ignoring case: "horse_image" 1,
// "feed_analysis_xml" 2, "feed_analysis_other" 3, anything else 0.
int WebHorseFileTypeFromString(const QString& Text);

// One plain file name for an attachment that the sender called SentName, inside Folder:
// the base name of SentName ("\" read as "/"), control characters dropped; the customer's
// name and the stem made path-safe, joined by "_"; the extension kept only when it is
// letters and digits; at most 120 characters; a name taken in Folder gives way to
// "name (2).ext" and so on. Empty (with *Why a translation key) when the base name is
// empty, "." or "..", or no free name is found.
QString WebHorseAttachmentName(const QString& Folder, const QString& CustomerName, const QString& SentName,
                               QString* Why = nullptr);

// Decodes Base64Content and writes it as FileName inside Folder (WebHorseAttachmentName
// gives it). Refused beyond KMaxWebHorseFileBytes, and for a picture that cannot be read
// as one; a failed write is shown to the user. False with *Why (a text for the diary).
bool SaveWebHorseAttachment(const QString& Folder, const QString& FileName, const QString& Base64Content,
                            bool IsPicture, QString* Why = nullptr);
