/*
 * Holds the new-feed page's steps that need no window: the name prefix and name check, a hay feed
 * or one filled from a template, the finished-feed message, the user's analysis PDFs and the
 * laboratory import. The import first settles on a working file, either a copy of an analysis XML
 * or the converter's output. It then repairs that file, reads it into a fresh feed and hands the
 * feed to the caller's asker, whose answer chooses the template. TTempFiles removes the working
 * file on every return made after its path is known. Messages and questions go through the user
 * notifier.
 */
#include "uFeedListNewFeed.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/repair/RepairUtf8.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/feedpages/uFeedListStore.h"
#include "nutrition/lab/uLabConverters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {



// Removes the files it was given when it goes: the import's own temp files, by path.
class TTempFiles {
public:
    // Each added path is removed when the object leaves scope. ImportLaboratoryFeedFile can
    // therefore return at any step after Add without leaving its working file behind.
    ~TTempFiles()
    {
        for (const QString& file : FFiles)
            QFile::remove(file);
    }
    void Add(const QString& File) { FFiles << File; }

private:
    QStringList FFiles;
};

// The translated caption and "not found", a CR LF, then the file's name without its folder.
QString NoAnalysisText(const QString& FileName)
{
    return T("FeedAnalysisTxt") + QStringLiteral(" ") + TLower("NotFoundTxt") + QStringLiteral(":") + KCRLF +
           QFileInfo(FileName).fileName();
}
} // namespace

QString NewFeedNamePrefix(const TFeedList* List)
{
    if (!List)
        return {};
    // A stable's list takes the owner stable's name. With no owner stable, or an empty owner name,
    // it takes the list's own name. A stable named "North" gives "North-".
    if (List->IsStableFeedList) {
        const QString stable = List->OwnerStable ? List->OwnerStable->OwnerName() : QString();
        return (stable.isEmpty() ? List->FeedListName : stable) + QStringLiteral("-");
    }
    // No list, or a list that is neither a stable's nor has icon 30, gets an empty prefix.
    if (List->FeedListIcon() == 30)
        return List->FeedListName + QStringLiteral("-");
    return {};
}

bool CheckNewFeedName(const QString& Name)
{
    // The name is trimmed before both checks, so a name of only spaces counts as empty.
    const QString name = Name.trimmed();
    if (name.isEmpty()) {
        UserNotifier().Ask(TDialogKind::Continue, T("FeedNameTxt"),
                           T("FeedNameTxt") + QStringLiteral(" ") + TLower("MissingTxt"));
        return false;
    }
    // Without a working collection only emptiness is checked. Both refusals use a Continue dialog
    // and ignore its answer.
    if (GFeedCollection() && GFeedCollection()->HasFeedProperty(name)) {
        UserNotifier().Ask(TDialogKind::Continue, T("DuplicatesTxt"), FeedNameExistsText(name));
        return false;
    }
    return true;
}

std::unique_ptr<TFeed> NewEditFeed()
{
    std::unique_ptr<TFeed> feed = TFeedList::GetInitializedNewEditFeed();
    // The type is set after the list's initialization, so every new feed starts as hay whatever
    // that initialization chose.
    feed->SetFeedType(hay);
    return feed;
}

void ApplyTemplateFeed(TFeed& Feed, const TFeed& Template, const QString& Separator)
{
    Feed.GetTemplateValues(Template);
    // The separator goes in only between existing text and the new sentence. Empty user text gives
    // the sentence alone; "dry" gives "dry" + Separator + the sentence naming the template.
    QString text = Feed.UserText();
    if (!text.isEmpty())
        text += Separator;
    text += T("AnalysedFeedTxt") + QStringLiteral(" (") + TLower("TemplatefeedUsedTxt") + QStringLiteral(": ") +
            Template.FeedName() + QStringLiteral("). ");
    Feed.SetUserText(text);
}

// The choice runs in this order: guaranty list, own list, first entry. With Names {"A", "B", "C"},
// a guaranty list named "C" and Own named "B", the result is 2.
int TemplateFeedListIndex(const QStringList& Names, const TFeedList* Own)
{
    if (Names.isEmpty())
        return -1;
    // The lookup may give no guaranty list; the own list is tried next.
    if (const TFeedList* guaranty = FeedListLookup().GetGuarantyFeedList()) {
        const int index = static_cast<int>(Names.indexOf(guaranty->FeedListName));
        if (index >= 0)
            return index;
    }
    if (Own) {
        const int index = static_cast<int>(Names.indexOf(Own->FeedListName));
        if (index >= 0)
            return index;
    }
    return 0;
}

QString NewFeedReadyMessage(const QString& FeedName)
{
    return FeedName + KCRLF + T("ChangeOfNutrientValuesAllowedTxt") + KCRLF + KCRLF + T("ClickTxt") +
           QStringLiteral(" \"") + T("AcceptAndSaveFeedTxt") + QStringLiteral("\" ") + TLower("WhenYouAreReadyTxt") +
           KCRLF + T("ClickTxt") + QStringLiteral(" \"") + T("CancelTxt") + QStringLiteral("\" ") +
           TLower("ToCancelOperationTxt");
}

QStringList FeedAnalysisPdfFiles()
{
    const QDir folder(TPreferences::MyFeedAnalysesFolder());
    if (!folder.exists())
        return {};
    // Only files are listed, sorted by name. A missing folder gives an empty list.
    return folder.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files, QDir::Name);
}

QString LabFileDialogFilter()
{
    // The open dialog's own filter form: caption, then the patterns in brackets.
    return T("ExternalTxt") + QStringLiteral(" ") + T("FeedAnalysisTxt") + QStringLiteral(" (*.xml *.txt *.pdf)");
}

QString LabFileDialogTitle()
{
    return T("SearchTxt") + QStringLiteral(" ") + T("FeedAnalysisFileTxt");
}

bool IsPdfFileName(const QString& FileName)
{
    // The check ignores letter case and looks only at the end. "a.Pdf" counts; "a.pdf.txt" does
    // not.
    return FileName.toUpper().endsWith(QStringLiteral(".PDF"));
}

bool AskOpenPdfAnalysis(const QString& FileName)
{
    const QString title = T("PDFFileWarning1Txt") + QStringLiteral(" - ") + QFileInfo(FileName).fileName();
    // Only a Yes answer gives true; No or a closed dialog gives false.
    return UserNotifier().Ask(TDialogKind::YesNo, QStringLiteral("PDF-") + T("FileTxt") + QStringLiteral(": ") + title,
                              T("PDFFileWarning2Txt") + KCRLF + KCRLF + T("PDFFileWarning3Txt")) == TDialogAnswer::Yes;
}

std::unique_ptr<TFeed> ImportLaboratoryFeedFile(const QString& ChosenFile, TFeedList* List,
                                                const TLabTemplateAsker& Ask)
{
    TTempFiles temps;
    QString file;
    try {
        // Only the analysis XML kind is copied as it is; every other kind goes through the
        // converter. A std::exception from the detection, the copy or the conversion ends the
        // import with the not-found text followed by the exception's text.
        if (DetectLabFileKind(ChosenFile) == lfkLabAnalysisXml) {
            // Read as it is, from a copy: the repair below never touches the user's file.
            QFile source(ChosenFile);
            if (!source.open(QIODevice::ReadOnly)) {
                UserNotifier().ShowMessage(NoAnalysisText(ChosenFile));
                return nullptr;
            }
            // The name comes from the chosen file's base name, made safe. For ".../Lab 1.xml" it
            // is the temp folder + "LabImport_" + SafeFileNamePart("Lab 1") + ".xml".
            file = TPreferences::TempFolder() + QStringLiteral("LabImport_") +
                   SafeFileNamePart(QFileInfo(ChosenFile).completeBaseName()) + QStringLiteral(".xml");
            // This covers a user who picked the very temp file. "_copy" goes in before the four
            // characters of ".xml", so ".../LabImport_a.xml" becomes ".../LabImport_a_copy.xml"
            // and the source is not overwritten.
            if (QFileInfo(file) == QFileInfo(ChosenFile))
                file.insert(file.size() - 4, QStringLiteral("_copy"));
            QString error;
            // The copy is written atomically. A failed write names the target path and the save's
            // error text.
            if (!SaveFileAtomically(file, source.readAll(), &error)) {
                UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(": ") + KCRLF + file + KCRLF + error);
                return nullptr;
            }
        } else {
            file = ConvertLabFileForImport(ChosenFile);
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(NoAnalysisText(ChosenFile) + KCRLF + QString::fromUtf8(e.what()));
        return nullptr;
    }
    // The working file is registered only now that its path is known. Every return below, the
    // failures included, removes it.
    temps.Add(file);
    // The double-UTF-8 repair rewrites only the working file, never ChosenFile. That is why even a
    // ready XML file is copied first.
    RepairDoubleUtf8File(file);

    std::unique_ptr<TFeed> feed = TFeedList::GetInitializedNewEditFeed();
    // A file that reads into no analysis is told with the chosen file's name, not the working
    // file's name.
    if (!LoadFeedAnalysisFromXML(*feed, file)) {
        UserNotifier().ShowMessage(NoAnalysisText(ChosenFile));
        return nullptr;
    }
    // Without an asker the read feed is dropped silently and the import counts as cancelled.
    if (!Ask)
        return nullptr;
    // The asker is shown the feed's documentation, a CR, then its nutrients as text.
    const QString analysis = feed->Documentation() + QStringLiteral("\r") + GetNutrientsInfoAsText(*feed);
    const std::optional<TLabTemplateAnswer> answer = Ask(*feed, analysis, List);
    if (!answer)
        return nullptr;
    // tsUseNoTemplate leaves the feed as it was read. A selection whose template lookup gives null
    // does the same.
    if (answer->Selection != tsUseNoTemplate) {
        const std::shared_ptr<TFeed> templ =
            TemplateFeedForSelection(*feed, answer->Selection, answer->SampleIndex, answer->SelectedFeedID);
        if (templ)
            CompleteAnalysedFeedFromTemplate(*feed, *templ);
    }
    // The documentation has served its purpose in the asker's text, so the returned feed carries
    // none.
    feed->SetDocumentation(QString());
    return feed;
}
