#include "FeedListFiles.h"

#include "ComRut.h"
#include "FeedCollectionFiles.h"
#include "Lynvale.Common.Classes.h"
#include "PreferencesObj.h"
#include "UserNotifier.h"
#include "XMLRoutines.h"
#include "uFeedList.h"
#include "uTranslationOrganizor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString LinesWithCRLF(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + kCRLF;
    return text;
}

}  // namespace

// ---- file names -------------------------------------------------------------------

QString FeedListObjectFileName(const TFeedList& FeedList)
{
    return SafeFileNamePart(FeedList.FeedListName) + QStringLiteral(".xml");
}

QString FeedListFilePath()
{
    return TPreferences::FeedsFolder();
}

QString FeedListFileName(const TFeedList& FeedList)
{
    return TPreferences::FeedsFolder() + FeedListObjectFileName(FeedList);
}

QString GlobalFeedlistFileName(const TFeedList& FeedList)
{
    return TPreferences::FeedsDirectory() + FeedListObjectFileName(FeedList);
}

QString MirrorFileName(const TFeedList& FeedList)
{
    return TPreferences::TempFolder() + FeedListObjectFileName(FeedList);
}

QString ExportImportFileName(const TFeedList& FeedList)
{
    return TPreferences::ExportImportFolder() + SafeFileNamePart(FeedList.FeedListName) +
           QStringLiteral("_FeedsExportImport.xml");
}

// ---- element forms ----------------------------------------------------------------

QString FeedListAsXMLText(const TFeedList& FeedList)
{
    QStringList lines;
    FeedList.FeedListAsXML(lines, 2);
    return LinesWithCRLF(lines);
}

void FeedListAsTLynvaleXMLObjectXML(const TFeedList& FeedList, QStringList& sl, int Indent)
{
    const QString inner = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("<FeedList>");
    sl << inner + XmlElement(QStringLiteral("FeedListName"), FeedList.FeedListName);
    sl << inner + XmlElement(QStringLiteral("DateTimeStamp"),
                             FloatToFixedRightAligned(14, 7, DateTimeToDelphiSerial(FeedList.LastUpdated()))
                                 .trimmed());
    sl << inner + XmlElement(QStringLiteral("IsGuarantyFeedList"), BoolToText(FeedList.IsGuarantyFeedList));
    sl << inner + XmlElement(QStringLiteral("MixFeedListTagText"), BoolToText(FeedList.IsMixFeedList));
    sl << inner + QStringLiteral("<FeedInfos>");
    for (const int id : FeedList.FeedIDs())
        FeedList.GetInfo(id)->FeedInfoAsTLynvaleXMLObjectXML(sl, Indent + 4, id);
    sl << inner + QStringLiteral("</FeedInfos>");
    sl << XmlIndent(Indent) + QStringLiteral("</FeedList>");
}

// ---- the list's file --------------------------------------------------------------

bool SaveFeedListToFile(TFeedList& FeedList, const QString& FileName)
{
    const QString text = QLatin1String(kXmlDeclaration) + QStringLiteral(" ") + kCRLF +
                         FeedListAsXMLText(FeedList);
    try {
        SaveBytesToFile(FileName, text.toUtf8());
    } catch (const ELynvaleException&) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral(" ") +
                                   TranslateText(QStringLiteral("CouldNotSaveTxt")) + QStringLiteral(": ") +
                                   kCRLF + FileName);
        return false;
    }
    FeedList.StartChecksum = FeedList.CheckSumNow();
    return true;
}

void LoadFeedListFromFile(TFeedList& FeedList, const QString& FileName)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error))
        throw ELynvaleException(QStringLiteral("Could not read the feed list file ") + FileName + kCRLF + error);
    const QDomElement root = document.documentElement();
    if (root.tagName() == QStringLiteral("FeedList"))
        FeedList.LoadFromXMLNode(root);
}

// ---- memory streams ---------------------------------------------------------------

void SaveFeedListToStream(const TFeedList& FeedList, QByteArray& Stream)
{
    const QString text = QLatin1String(kXmlDeclaration) + QStringLiteral(" ") + kCRLF + kCRLF +
                         FeedListAsXMLText(FeedList);
    Stream = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void LoadFeedListFromStream(TFeedList& FeedList, const QByteArray& Stream)
{
    const QString invalid = TranslateText(QStringLiteral("InvalidTxt")) + QStringLiteral(" ") +
                            TranslateNoun(QStringLiteral("FeedListTxt")) + QStringLiteral(" XML-stream");
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromText(StreamToUtf8String(Stream), document, &error)) {
        UserNotifier().ShowMessage(error + kCRLF + invalid);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("FeedList")) {
        UserNotifier().ShowMessage(invalid);
        return;
    }
    FeedList.LoadFromXMLNode(root);
}

// ---- the mirror copy --------------------------------------------------------------

void DeleteMirrorXMLFile(const TFeedList& FeedList)
{
    const QString fileName = MirrorFileName(FeedList);
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
}
