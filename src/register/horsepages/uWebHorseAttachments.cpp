/*
 * Finds the attachment files that a web horse's diary lines name, groups them for a picker, and
 * imports the XML feed analyses among them into the horse's ration. UpdateWebHorseFileNames fills
 * the horse's WebHorseFileNames through FindWebHorseFiles. That accepts only bare file names with
 * a listed extension that exist inside the image folder or the analysis folder.
 * ImportWebHorseFeedAnalyses then loads each listed .xml file as a feed, names it, and uploads it
 * or keeps it locally. It adds the feed to the horse's ration and to the stable's feed list, then
 * sends change notices.
 */
#include "uWebHorseAttachments.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uServerFeeds.h"
#include "nutrition/lab/uLabAnalysis.h"
#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList& AttachmentExtensions()
{
    // The suffix is lowercased before this list is checked, so "PDF" is accepted.
    static const QStringList extensions = {QStringLiteral("pdf"), QStringLiteral("xml"), QStringLiteral("png"),
                                           QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return extensions;
}

bool IsPlainFileName(const QString& Name)
{
    // Any slash, backslash or ".." is refused, so a diary line can only name a file by itself.
    // "a..b.png" is refused too.
    return !Name.isEmpty() && !Name.contains(u'/') && !Name.contains(u'\\') && !Name.contains(QStringLiteral("..")) &&
           Name != QStringLiteral(".");
}

QString CanonicalFolder(const QString& Folder)
{
    const QString canonical = QFileInfo(Folder).canonicalFilePath();
    // The trailing slash stops "/x/img2" from passing as inside "/x/img". A folder that does not
    // exist gives an empty string, which matches nothing.
    return canonical.isEmpty() ? QString() : canonical + u'/';
}

// Folder + Name when that is an existing file whose real path lies in Folder.
QString FileInFolder(const QString& Folder, const QString& Name)
{
    if (Folder.isEmpty())
        return {};
    const QString path = QDir(Folder).filePath(Name);
    return IsFileInsideFolders(path, {Folder}) ? path : QString();
}


} // namespace

bool IsFileInsideFolders(const QString& Path, const QStringList& Folders)
{
    const QFileInfo info(Path);
    if (!info.exists() || !info.isFile())
        return false;
    const QString real = info.canonicalFilePath();
    for (const QString& folder : Folders) {
        const QString root = CanonicalFolder(folder);
        // Symbolic links are resolved before the prefix test, so a link that points out of the
        // folder fails. Files in subfolders pass.
        if (!root.isEmpty() && real.startsWith(root))
            return true;
    }
    return false;
}

QString UserImageFileToEdit(const QString& Name, const QString& ImageFolder)
{
    // The result is empty unless Name is a bare file name that exists inside ImageFolder.
    return IsPlainFileName(Name) ? FileInFolder(ImageFolder, Name) : QString();
}

QStringList FindWebHorseFiles(const QStringList& DiaryLines, const QString& ImageFolder,
                              const QString& AnalysisFolder)
{
    QStringList files;
    for (const QString& line : DiaryLines) {
        const QString name = line.trimmed();
        if (!IsPlainFileName(name) || !AttachmentExtensions().contains(QFileInfo(name).suffix().toLower()))
            continue;
        // The image folder is searched first, so a name found in both folders gives the image. The
        // same path is kept only once.
        QString path = FileInFolder(ImageFolder, name);
        if (path.isEmpty())
            path = FileInFolder(AnalysisFolder, name);
        if (!path.isEmpty() && !files.contains(path))
            files << path;
    }
    return files;
}

QStringList WebHorsePickerLines(const QStringList& Files, const QString& ImageFolder)
{
    QStringList analyses;
    QStringList images;
    for (const QString& file : Files) {
        // Files that no longer exist are dropped. Anything not inside the image folder counts as
        // an analysis.
        if (!QFileInfo(file).isFile())
            continue;
        (IsFileInsideFolders(file, {ImageFolder}) ? images : analyses) << file;
    }
    analyses.sort();
    images.sort();
    QStringList lines;
    // Each non-empty group is sorted and starts with an empty line and its translated heading.
    if (!analyses.isEmpty())
        lines << QString() << T("FilesWithFeedAnalysesTxt") << analyses;
    if (!images.isEmpty())
        lines << QString() << T("HorseImageTxt") << images;
    return lines;
}

QStringList WebHorseFilesOfKind(const QStringList& Files, const QString& Extension)
{
    QStringList kind;
    // The match ignores case, and Extension is taken as given, including its dot.
    for (const QString& file : Files)
        if (file.endsWith(Extension, Qt::CaseInsensitive))
            kind << file;
    return kind;
}

QString ImportedFeedName(const TFeedCollection& Collection, const QString& Owner, const QString& FeedName)
{
    // Owner "Ann" and feed "Hay" give "Ann_Hay". If that is taken, digits from 1 are appended
    // directly ("Ann_Hay1", "Ann_Hay2", …) until a name is free.
    const QString name = (Owner + u'_' + FeedName).trimmed();
    if (!Collection.HasFeedProperty(name))
        return name;
    for (int n = 1;; ++n) {
        const QString numbered = name + QString::number(n);
        if (!Collection.HasFeedProperty(numbered))
            return numbered;
    }
}

int ImportWebHorseFeedAnalyses(THorse& Horse)
{
    int added = 0;
    // Without a file list or a ration, nothing happens and SetStartRoughageDMIntake is not called.
    if (!Horse.WebHorseFileNames || !Horse.FeedList)
        return added;
    std::shared_ptr<TFeedCollection>& collection = GFeedCollection();
    if (!collection)
        collection = std::make_shared<TFeedCollection>();
    // Only files ending in .xml are read. Files that vanished since the list was built are skipped
    // without a message.
    for (const QString& file : WebHorseFilesOfKind(*Horse.WebHorseFileNames, QStringLiteral(".xml"))) {
        if (!QFileInfo::exists(file))
            continue;
        std::unique_ptr<TFeed> feed;
        try {
            // An exception from the loader counts as a failed load, the same as a null feed.
            feed = LoadFromXMLFeedAnalysisFile(*Horse.FeedList, file);
        } catch (const std::exception&) {
            feed.reset();
        }
        if (!feed) {
            UserNotifier().ShowMessage(T("ErrorImportingTxt") + u' ' +
                                       TranslateTextLowerFirst(QStringLiteral("FileTxt")) + QStringLiteral("\r\n\r\n") +
                                       file);
            // The first failure is reported and ends the loop. Feeds added before it stay and are
            // counted.
            break;
        }
        feed->ExpressPerKGDM();
        feed->SetFeedName(ImportedFeedName(*collection, Horse.HorseOwner, feed->FeedName()));
        feed->SetVarnholdID(0);
        const int userID = UserAccount().UserID;
        // An upload is tried only while the server is online, and an ID of 0 means no upload.
        int feedID = ServerOnline() ? UploadFeedToServer(userID, *feed) : 0;
        const bool uploaded = feedID != 0;
        if (uploaded) {
            // After an upload, the user's feed properties are read again so the collection knows
            // the new feed.
            collection->PopulateUserFeedPropertiesDictionary(userID);
        } else {
            // Never an entry of feed 0: a free local ID, the feed waiting for its upload.
            feedID = FirstFreeLocalFeedID();
            KeepUserFeedMadeOffline(*feed, feedID);
        }
        // The feed enters the ration with a new, empty TFeedInfo under the ID from the server or
        // the local one.
        Horse.FeedList->Add(feedID, std::make_unique<TFeedInfo>());
        // The stable list's open window keeps the feed through its Yes and its No.
        if (Horse.OwnerStablePtr)
            FeedListTakesChange(Horse.OwnerStablePtr->StableFeedList(), [feedID](TFeedList& List) {
                List.Add(feedID, std::make_unique<TFeedInfo>());
            });
        ++added;
        QString message = T("WebHorseTxt") + QStringLiteral(": ") + Horse.GetName() +
                          QStringLiteral("\r\n") + T("FeedTxt") + u' ' +
                          TranslateTextLowerFirst(QStringLiteral("AddedTxt")) + QStringLiteral(": ") +
                          feed->FeedName() + u' ' + IdText(feedID) + QStringLiteral("\r\n(") +
                          T("FileTxt") + QStringLiteral(": ") + file + u')';
        if (!uploaded)
            message += QStringLiteral("\r\n") + T("FeedKeptLocallyTxt");
        UserNotifier().ShowMessage(message);
    }
    // Runs even when no feed was added, as long as the early return was not taken.
    Horse.SetStartRoughageDMIntake();
    // Notices are sent only when at least one feed was added. The stable notice needs an owner
    // stable.
    if (added > 0) {
        RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Ration);
        if (Horse.OwnerStablePtr)
            RegisterNotifier().NotifyStableChanged(Horse.OwnerStablePtr, TStableChange::Settings);
    }
    return added;
}

void UpdateWebHorseFileNames(THorse& Horse, const QStringList& DiaryLines)
{
    // The list is created when missing and then replaced in full, so files the diary no longer
    // names drop out.
    if (!Horse.WebHorseFileNames)
        Horse.WebHorseFileNames = std::make_unique<QStringList>();
    *Horse.WebHorseFileNames =
        FindWebHorseFiles(DiaryLines, TPreferences::UserDataImageFolder(), TPreferences::MyFeedAnalysesFolder());
}
