#pragma once
// The attachments of a web horse as the horse window offers them: the files its diary
// names in the user's image and feed-analysis folders, the picker's lines, and the import
// of the attached lab analyses as the user's own feeds.

#include <QString>
#include <QStringList>

class THorse;
class TFeedCollection;

// The files that diary lines name: each line trimmed; a plain file name (no "/", "\" or
// "..") whose extension is ".pdf", ".xml", ".png", ".bmp", ".jpg" or ".jpeg" (letter case
// ignored) is looked up in ImageFolder, then AnalysisFolder; a file that exists there and
// whose real path lies inside that folder is taken (full path, once).
QStringList FindWebHorseFiles(const QStringList& DiaryLines, const QString& ImageFolder,
                              const QString& AnalysisFolder);
// True when Path is an existing file whose real path lies inside one of Folders.
bool IsFileInsideFolders(const QString& Path, const QStringList& Folders);
// The user's picture Name to open for editing: ImageFolder + Name when Name is a plain
// file name whose file exists with its real path inside ImageFolder; empty otherwise.
QString UserImageFileToEdit(const QString& Name, const QString& ImageFolder);
// The attachment picker's lines: of the existing Files, those outside ImageFolder (an
// empty line, "FilesWithFeedAnalysesTxt", the sorted paths), then those inside it (an
// empty line, "HorseImageTxt", the sorted paths); a group without files left out.
QStringList WebHorsePickerLines(const QStringList& Files, const QString& ImageFolder);
// The horse's attachments: the files its diary's Lines name in the user's image and
// feed-analysis folders (FindWebHorseFiles).
void UpdateWebHorseFileNames(THorse& Horse, const QStringList& DiaryLines);
// The files of Files whose extension is Extension (".pdf", letter case ignored), in order.
QStringList WebHorseFilesOfKind(const QStringList& Files, const QString& Extension);

// The name of a feed imported for Owner: Owner + "_" + FeedName, outer blanks removed;
// when Collection knows that name, the smallest number from 1 that makes it free appended.
QString ImportedFeedName(const TFeedCollection& Collection, const QString& Owner, const QString& FeedName);

// Imports the horse's attached lab analyses (".xml", in list order) as the user's feeds:
// each read and completed from a template, named by ImportedFeedName, uploaded as the
// user's feed (the server's ID), or, when the upload fails or the program is offline,
// given a free local negative ID and kept waiting for the next online start; the
// catalogue is fetched again (online), an empty entry added to the horse's ration and to
// its stable's feed list, and a message names the feed and its ID. A file that cannot be
// read stops the import with a message (the feeds before it stay). Afterwards the horse
// sets its first roughage amount; the views are told of the new ration. Returns the
// number of feeds added.
int ImportWebHorseFeedAnalyses(THorse& Horse);
