#pragma once
// The new-feed page of the feed list window without a window: the name prefix and name
// check, the feed made from a template, the message of a finished new feed, the PDF
// analyses of the user, and the import of a laboratory analysis file. The acceptance
// question of the import is asked through a function the window installs (the import
// dialog) and tests replace.

#include "nutrition/common/FeedConst.h"
#include "nutrition/lab/uLabAnalysis.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TFeed;
class TFeedList;

// The name field's start for a new feed of List: a stable's list the stable's name + "-",
// a plain list (icon 30) its name + "-", any other nothing.
QString NewFeedNamePrefix(const TFeedList* List);
// The name step: an empty name, or one a feed of the working collection has (any letter
// case), is refused with a continue dialog; true when the name may be used.
bool CheckNewFeedName(const QString& Name);
// A fresh new feed (TFeedList::GetInitializedNewEditFeed) of type hay.
std::unique_ptr<TFeed> NewEditFeed();
// Feed takes Template's values (marked templated) and its user text gets, after
// Separator when it was not empty, "AnalysedFeedTxt (templatefeedUsedTxt: name). ".
void ApplyTemplateFeed(TFeed& Feed, const TFeed& Template, const QString& Separator = QStringLiteral(" "));
// The template list's selection: the guaranty list's name when offered, else Own's,
// else the first; -1 for no names.
int TemplateFeedListIndex(const QStringList& Names, const TFeedList* Own);
// The message of a finished new feed (line breaks as CR LF).
QString NewFeedReadyMessage(const QString& FeedName);

// The user's feed analysis PDFs: the names of the "*.pdf" files of the analyses folder,
// sorted.
QStringList FeedAnalysisPdfFiles();
// The open dialog's filter and title of the laboratory import.
QString LabFileDialogFilter();
QString LabFileDialogTitle();
// A chosen PDF: the warning; true when the user wants to open it and start a feed
// without analysis.
bool AskOpenPdfAnalysis(const QString& FileName);
bool IsPdfFileName(const QString& FileName);

// The acceptance dialog's answer; none for Cancel.
struct TLabTemplateAnswer {
    TTemplateFeedSelection Selection = tsUseNoTemplate;
    int SampleIndex = -1;
    int SelectedFeedID = 0;
};
// Asked with the imported feed, the analysis text and the window's list.
using TLabTemplateAsker =
    std::function<std::optional<TLabTemplateAnswer>(const TFeed& Feed, const QString& AnalysisText, TFeedList* List)>;

// Imports the analysis of ChosenFile: converted (FKRA, BLGG, Danish) or copied into the
// temp folder, repaired there for doubly encoded UTF-8 and read into a new feed; the
// acceptance question decides the template. The chosen file is never changed, and the
// import's own temp files are removed. Null when the file holds no analysis (the user is
// told, naming the file) or the user cancelled.
std::unique_ptr<TFeed> ImportLaboratoryFeedFile(const QString& ChosenFile, TFeedList* List,
                                                const TLabTemplateAsker& Ask);
