/*
 * Writes a feed list's export file and builds the label that names it. ExportFeedList turns a
 * thrown ELynvaleException into Error and returns with the caption alone; FeedListExportFolder
 * takes the folder from the list's export file name.
 */
#include "uFeedListExport.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"

#include <QDir>
#include <QFileInfo>

TFeedListExport ExportFeedList(const TFeedList& List)
{
    TFeedListExport result;
    result.Label = TranslateText(QStringLiteral("FileNameTxt"));
    try {
        result.FileName = SaveFeedListAsExportFile(List);
    } catch (const ELynvaleException& e) {
        result.Error = e.Message();
        return result;
    }
    result.Written = true;
    const QFileInfo info(result.FileName);
    // The folder keeps a trailing separator in the platform's form. On Windows a file C:/a/b.xml
    // gives the lines "C:\a\" and "b.xml".
    result.Label += u'\n' + QDir::toNativeSeparators(info.absolutePath() + u'/') + u'\n' +
                    info.fileName();
    return result;
}

QString FeedListExportFolder(const TFeedList& List)
{
    return QFileInfo(ExportImportFileName(List)).absolutePath() + u'/';
}
