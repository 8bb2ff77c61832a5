// The Stable element in its normal and export forms, the stable's files and its server
// payload.
#include "register/stable/uStable.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "register/stable/HorseDict.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/common/RegisterTexts.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/uBase64.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uWholeSave.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include "foundation/xml/XmlNode.h"
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Returns the first child element with that tag, or a null node when there is none.
TXmlNode StableChild(const TXmlNode& Node, const QString& Tag) { return Node.firstChildElement(Tag); }

// A missing child reads as empty text.
QString StableChildText(const TXmlNode& Node, const QString& Tag) { return Node.firstChildElement(Tag).text(); }

// "-1" and any other number, or "true"/"false" in any case. Anything else reads false and
// goes to the error log.
bool ReadModelStable(const QString& Text, const QString& StableName)
{
    // Examples: "-1" and "2,5" read true (a comma is read as a point); "0" and "0,0" read false. "
    // TRUE " reads true after trimming. Empty text reads false without a log entry.
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return false;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = CommaToPoint(text).toDouble(&ok);
    if (!ok) {
        ErrorLog(QStringLiteral("Stable ") + StableName + QStringLiteral(": ModelStable \"") + text +
                 QStringLiteral("\" is no number nor boolean; read as false"));
        return false;
    }
    return value != 0.0;
}

// The Stable element's FeedList child into the stable feed list: entries with a price or
// an amount, and the user's own known feeds whatever their values.
void ReadStableFeedList(TFeedList& List, const TXmlNode& FeedListNode)
{
    // A FeedList node without children leaves the list exactly as it was.
    if (!FeedListNode.hasChildNodes())
        return;
    List.FeedListName = DecodeBase64Text(StableChildText(FeedListNode, QStringLiteral("Name")));
    // A LastUpdated that cannot be parsed becomes a null date-time; a missing one leaves the
    // list's value unchanged.
    const QString updated = StableChildText(FeedListNode, QStringLiteral("LastUpdated")).trimmed();
    if (!updated.isEmpty()) {
        try {
            List.SetLastUpdated(ParseDateTimeText(updated));
        } catch (const EConvertError&) {
            List.SetLastUpdated(QDateTime());
        }
    }
    // Only "true" in any case, after trimming, makes a mix feed list; any other text reads false.
    List.IsMixFeedList = StableChildText(FeedListNode, QStringLiteral("MixFeedList")).trimmed().toUpper() == QLatin1String("TRUE");
    List.FeedMixFeedType = FeedTypeFromGlobalName(StableChildText(FeedListNode, QStringLiteral("FeedType")));
    const TXmlNode infos = StableChild(FeedListNode, QStringLiteral("FeedInfoList"));
    // Every child element of FeedInfoList is read, whatever its tag.
    for (TXmlNode e = infos.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const int id = StrToInt(StableChildText(e, QStringLiteral("FeedID")));
        const double price = TextToFloat(StableChildText(e, QStringLiteral("Price")));
        const double kilo = TextToFloat(StableChildText(e, QStringLiteral("Kilo")));
        // An entry with zero price and zero kilo is kept only when the loaded feed collection
        // marks it as the owner's source. With no feed collection loaded, such entries are
        // dropped.
        bool keep = price != 0.0 || kilo != 0.0;
        if (!keep && GFeedCollection()) {
            const TFeedProperties* p = TFeedList::GetFeedProperty(GFeedCollection().get(), id);
            keep = p && p->FeedSource == ownersource;
        }
        if (!keep)
            continue;
        // Removing before adding means a FeedID repeated in the file keeps only its last entry.
        List.RemoveInfo(id);
        List.Add(id, std::make_unique<TFeedInfo>(kilo, price));
    }
}

}

// A null DiaryLine makes XMLLines write the diary inline as Base64.
void TStable::AsXML(QStringList& sl, int Indent) const { XMLLines(sl, Indent, nullptr); }

bool TStable::WriteXML(TUtf8Lines& Bytes, int Indent, const std::function<bool()>& Flush) const
{
    QStringList sl;
    qsizetype diary = -1;
    // XMLLines writes an empty StableDiary placeholder and reports its index. Here that line is
    // replaced by the diary streamed in Base64 pieces with Flush in between; every other line is
    // written as it is.
    XMLLines(sl, Indent, &diary);
    for (qsizetype i = 0; i < sl.size(); ++i) {
        if (i != diary) {
            Bytes.Line(sl.at(i));
            continue;
        }
        // The first failed Flush stops the writing, so the lines after the diary are never
        // written.
        if (!Bytes.Base64Line(QString(XmlIndent(Indent + 2) + QStringLiteral("<StableDiary>")), FStableDiary,
                              u"</StableDiary>", Flush))
            return false;
    }
    return true;
}

void TStable::XMLLines(QStringList& sl, int Indent, qsizetype* DiaryLine) const
{
    // sl may already hold lines, so first marks where this stable's element begins for the
    // kept-element insertion at the end.
    const qsizetype first = sl.size();
    const QString in = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Stable"));
    sl << in + XmlFileVersionElement(QStringLiteral("3.50"));
    sl << in + XmlElement(QStringLiteral("StableName"), EncodeBase64Text(FStableName));
    sl << in + XmlElement(QStringLiteral("StableName0"), FStableName);
    sl << in + XmlElement(QStringLiteral("StableOwner"), EncodeBase64Text(FStableOwner));
    // The export form leaves out the server IDs and the last horse diet. The ServerID element is
    // written only when the ID is nonzero.
    if (!FUseExportXMLFileMode && FServerID != 0)
        sl << in + XmlElement(QStringLiteral("ServerID"), QString::number(FServerID));
    if (!FUseExportXMLFileMode && !FExternalServerID.isEmpty())
        sl << in + XmlElement(QStringLiteral("ServerExtID"), FExternalServerID);
    sl << in + XmlElement(QStringLiteral("FavouriteBreed"), EncodeBase64Text(FPreSelectedBreedGlobalName));
    if (!QuickFeedListName.isEmpty())
        sl << in + XmlElement(QStringLiteral("QuickFeedList"), EncodeBase64Text(QuickFeedListName));
    if (!FUseExportXMLFileMode && FLastSelectedHorseDiet->Count() > 0) {
        sl << in + XmlOpenTag(QStringLiteral("LastHorseDietTag"));
        FLastSelectedHorseDiet->FeedListAsXML(sl, Indent + 4);
        sl << in + XmlCloseTag(QStringLiteral("LastHorseDietTag"));
    }
    // Written as -1 or 0, which ReadModelStable reads back as true or false.
    sl << in + XmlElement(QStringLiteral("ModelStable"), IsModelHorseStable ? QStringLiteral("-1") : QStringLiteral("0"));
    sl << in + XmlElement(QStringLiteral("StableType"), QString::number(static_cast<int>(StableType())));
    if (DiaryLine) {
        *DiaryLine = sl.size();
        sl << in + XmlElement(QStringLiteral("StableDiary"), QString());
    } else {
        sl << in + XmlElement(QStringLiteral("StableDiary"), StreamToBase64Text(FStableDiary));
    }
    AddXmlValueList(sl, MealHours, QStringLiteral("MealHours"), Indent + 2, QStringLiteral("Item"));
    if (FUseExportXMLFileMode)
        FHorseCollection->HorseDictAsExportXML(sl, Indent + 2);
    else
        FHorseCollection->HorseDictAsXML(sl, Indent + 2);
    FHorseGroups->AsXML(sl, Indent + 2);
    if (FUseExportXMLFileMode) {
        FeedListAsExportXML(*FStableFeedList, sl, Indent + 2);
    } else {
        // The normal form writes the feed list as last stored in place when such a copy exists,
        // otherwise the live list.
        const std::unique_ptr<TFeedList> lastStored = FeedListSavedInPlace(*FStableFeedList);
        (lastStored ? *lastStored : *FStableFeedList).FeedListAsXML(sl, Indent + 2);
    }
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Stable"));
    // Unknown child elements collected at load are written back, so a round trip keeps them.
    // DiaryLine is handed along with them because inserting lines can shift the placeholder.
    FKeptElements.InsertInto(sl, first, Indent + 2, DiaryLine);
}

void TStable::LoadFromXMLNode(const TXmlNode& StableNode)
{
    // These are the tags this reader handles; Collect keeps every other child element for XMLLines
    // to write back.
    static const QSet<QString> known = {"FileVersion",     "StableName", "StableName0",    "StableOwner",
                                        "ServerID",        "ServerExtID", "FavouriteBreed", "QuickFeedList",
                                        "LastHorseDietTag", "ModelStable", "StableType",     "StableDiary",
                                        "MealHours",       "HorseCollection", "HorseGroups", "FeedList",
                                        "FeedListExport"};
    FKeptElements.Collect(StableNode, known);
    // A Stable element without children sets nothing, and every field keeps its current value.
    if (!StableNode.hasChildNodes())
        return;
    FStableName = DecodeBase64Text(StableChildText(StableNode, QStringLiteral("StableName")));
    FStableOwner = DecodeBase64Text(StableChildText(StableNode, QStringLiteral("StableOwner")));
    FPreSelectedBreedGlobalName = DecodeBase64Text(StableChildText(StableNode, QStringLiteral("FavouriteBreed")));
    IsModelHorseStable = ReadModelStable(StableChildText(StableNode, QStringLiteral("ModelStable")), FStableName);
    // ServerID and ServerExtID are overwritten only when present. An export file omits them, so a
    // fresh stable keeps its own values.
    if (!StableChild(StableNode, QStringLiteral("ServerID")).isNull())
        FServerID = StrToInt(StableChildText(StableNode, QStringLiteral("ServerID")));
    if (!StableChild(StableNode, QStringLiteral("ServerExtID")).isNull())
        FExternalServerID = StableChildText(StableNode, QStringLiteral("ServerExtID"));
    if (!StableChild(StableNode, QStringLiteral("StableType")).isNull()) {
        const int type = StrToInt(StableChildText(StableNode, QStringLiteral("StableType")));
        // A StableType out of range becomes a normal stable. A missing one gives a model stable
        // only when ModelStable read true, and otherwise keeps the current type.
        FStableType = type >= stNormalStable && type <= stArchivedStable ? static_cast<TStableType>(type) : stNormalStable;
    } else if (IsModelHorseStable) {
        FStableType = stModelStable;
    }
    QuickFeedListName = DecodeBase64Text(StableChildText(StableNode, QStringLiteral("QuickFeedList")));
    // The last horse diet is read only in the normal form, matching what XMLLines writes.
    if (!FUseExportXMLFileMode) {
        const TXmlNode diet = StableChild(StableChild(StableNode, QStringLiteral("LastHorseDietTag")), QStringLiteral("FeedList"));
        if (!diet.isNull())
            FLastSelectedHorseDiet->LoadFromXMLNode(diet);
    }
    MealHours.clear();
    const TXmlNode meals = StableChild(StableNode, QStringLiteral("MealHours"));
    for (TXmlNode e = meals.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        MealHours << e.text();
    // NumberOfMeals follows the count of items read, so an empty MealHours list gives zero meals.
    NumberOfMeals = MealHours.size();
    // A diary of any length is read.
    FStableDiary = DecodeBase64Bytes(StableChildText(StableNode, QStringLiteral("StableDiary")));

    const TXmlNode groups = StableChild(StableNode, QStringLiteral("HorseGroups"));
    if (!groups.isNull())
        FHorseGroups->LoadfromXMLNode(groups);
    // Each group activity's horse is given this stable as owner. Each unread value is recorded as
    // "HorseGroups/group/activity/value".
    FUnreadValues.clear();
    for (int g = 0; g < FHorseGroups->Count(); ++g) {
        const THorseGroup* group = FHorseGroups->GetHorseGroup(g);
        for (int a = 0; a < group->ActivityCount(); ++a) {
            THorseGroupActivity* activity = group->GetActivity(a);
            activity->ActivityHorse->OwnerStablePtr = this;
            if (!activity->UnreadValue.isEmpty())
                FUnreadValues << QStringLiteral("HorseGroups/") + group->GroupName + u'/' + activity->ActivityName + u'/' +
                                     activity->UnreadValue;
        }
    }

    const TXmlNode horses = StableChild(StableNode, QStringLiteral("HorseCollection"));
    const TXmlNode exportList = StableChild(StableNode, QStringLiteral("FeedListExport"));
    // The FeedListExport element alone selects the export branch, whatever FUseExportXMLFileMode
    // says.
    if (!exportList.isNull()) {
        // One mapping for the stable list and every horse's ration: each feed is uploaded once.
        TFeedImportScope importScope;
        ImportFromXMLExportNode(*FStableFeedList, exportList.domElement());
        FStableFeedList->IsStableFeedList = true;
        if (!horses.isNull())
            FHorseCollection->LoadFromXMLNode(horses, nullptr);
        // An imported stable starts with no last horse diet.
        FLastSelectedHorseDiet->Clear();
        // Online, the user's feed properties are refreshed after the import scope has mapped the
        // feeds.
        if (ServerOnline() && GFeedCollection())
            GFeedCollection()->PopulateUserFeedPropertiesDictionary(UserAccount().UserID);
    } else {
        // A missing FeedList child gives a null node, which leaves the stable list's entries as
        // they were.
        ReadStableFeedList(*FStableFeedList, StableChild(StableNode, QStringLiteral("FeedList")));
        // A list stored without a name keeps the stable's own.
        if (FStableFeedList->FeedListName.isEmpty())
            SetFeedListName();
        if (!horses.isNull())
            FHorseCollection->LoadFromXMLNode(horses);
    }
    // Every loaded horse gets this stable as owner, in both branches.
    FHorseCollection->ForEach([this](THorse& h) { h.OwnerStablePtr = this; });
}

void TStable::AsExportXML(QStringList& sl, int Indent)
{
    const TStableFileScope rule;
    // The Stable element comes two blanks deeper than Indent, under the stable file's rule for the
    // whole call.
    InExportForm([&] { AsXML(sl, Indent + 2); });
}

bool TStable::WriteExportXML(TUtf8Lines& Bytes, int Indent, const std::function<bool()>& Flush)
{
    // Stays false when the writing fails or is not reached.
    bool written = false;
    InExportForm([&] { written = WriteXML(Bytes, Indent + 2, Flush); });
    return written;
}

void TStable::InExportForm(const std::function<void()>& Write)
{
    // Under a stable file's rule: what an open window can decline, as it last stored it.
    const std::unique_ptr<TFeedList> lastStored = FeedListSavedInPlace(*FStableFeedList);
    // The stable feed list's entries are set aside and put back however writing ends.
    TFeedList kept;
    // The stable list is emptied and kept holds its entries. TRestore's destructor swaps them back
    // and clears the export mode, even when Write throws.
    kept.SwapEntries(*FStableFeedList);
    struct TRestore {
        TStable& Stable;
        TFeedList& Kept;
        ~TRestore()
        {
            Stable.FUseExportXMLFileMode = false;
            Stable.FStableFeedList->SwapEntries(Kept);
        }
    } restore{*this, kept};

    const std::shared_ptr<TFeedCollection>& working = GFeedCollection();
    // Only feeds the loaded feed collection knows are collected; with no collection, the exported
    // stable list is empty.
    const auto known = [&](int id) { return working && working->HasFeedProperty(id); };
    TFeedList collected;
    // The first occurrence of a feed wins. The active horses' rations come first, in list order,
    // then the group horses, then the stable list itself.
    const auto collect = [&](const TFeedList& from, int id) {
        if (!collected.HasFeedID(id) && known(id))
            collected.Add(id, from.GetInfoCopy(id));
    };
    const auto collectRation = [&](const THorse* horse) {
        if (!horse)
            return;
        // A horse's saved-in-place copy, when there is one, is what gets exported.
        const std::unique_ptr<THorse> saved = HorseSavedInPlace(*horse);
        const THorse& written = saved ? *saved : *horse;
        if (written.FeedList)
            for (int id : written.FeedList->FeedIDs())
                collect(*written.FeedList, id);
    };
    for (const QString& name : ActiveHorseList())
        collectRation(GetHorse(name));
    for (int g = 0; g < FHorseGroups->Count(); ++g)
        collectRation(FHorseGroups->GetHorseGroup(g)->GroupHorse());
    // The user's own feeds and the entries with an amount or a price.
    const TFeedList& list = lastStored ? *lastStored : kept;
    for (int id : list.StableListWrittenIDs())
        collect(list, id);
    collected.SelectAllFeeds();
    // For the writing, the stable list holds every collected feed: each ration feed plus the
    // stable list's written IDs.
    FStableFeedList->TransferSelectedFeedInfos(collected);

    // Set last, just before Write; TRestore resets it afterwards.
    FUseExportXMLFileMode = true;
    Write();
}

void TStable::Savetofile(const QString& FileName) const
{
    const TStableFileScope rule;
    QStringList sl;
    sl << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    AsXML(sl, 0);
    // A failed atomic save raises, and the old file stays.
    SaveFileAtomicallyOrRaise(FileName, LinesAsUtf8BomBytes(sl));
}

void TStable::SaveAsLocalFile() const
{
    // The file is placed in the export/import folder and named after the stable.
    const QString fileName = StableFileName();
    Savetofile(fileName);
    // Shown only after the save succeeded; a raise from Savetofile skips it.
    UserNotifier().ShowMessage(FStableName + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("SavedAsTxt")) +
                               QStringLiteral(":") + KCRLF + fileName);
}

QString TStable::SaveAsExportFile(bool Silent)
{
    // Silent suppresses only the message; the path is returned either way.
    const QString fileName = ExportImportFileName();
    QStringList sl;
    AsExportXML(sl, 0);
    SaveFileAtomicallyOrRaise(fileName, LinesAsUtf8BomBytes(sl));
    if (!Silent)
        UserNotifier().ShowMessage(FStableName + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("SavedAsTxt")) +
                                   QStringLiteral(":") + KCRLF + fileName);
    return fileName;
}

bool TStable::IsXMLExportFile(const QString& FileName)
{
    QDomDocument document;
    // This is a single-stable file with root Stable, unlike the collection's
    // StableExportCollection root.
    return LoadXmlDocumentFromFile(FileName, document) && document.documentElement().tagName() == QLatin1String("Stable");
}

QString TStable::StableFilePath() const { return TPreferences::ExportImportFolder(); }

QString TStable::StableObjectFileName() const { return SafeFileNamePart(FStableName) + QStringLiteral(".xml"); }

QString TStable::StableFileName() const { return StableFilePath() + StableObjectFileName(); }

QString TStable::ExportImportFileName() const
{
    // For example, a stable whose safe name part is Oak gives Oak_StableExportImport.xml in the
    // export/import folder.
    return TPreferences::ExportImportFolder() + SafeFileNamePart(FStableName) + QStringLiteral("_StableExportImport.xml");
}

QString TStable::StableExportImportHorseFilePrefix() const
{
    return TPreferences::ExportImportFolder() + SafeFileNamePart(FStableName) + QStringLiteral("_");
}

QString TStable::ServerPayload() const
{
    // The name is serialized as a one-element JSON array to get JSON escaping. Stripping the first
    // and last character leaves the quoted string, for example ["Oak"] gives "Oak".
    const QString name = QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{FStableName}).toJson(QJsonDocument::Compact));
    // name is ["..."]: the JSON string between the brackets.
    QString text = QStringLiteral("{\"name\": ") + name.mid(1, name.size() - 2) + QStringLiteral(", \"meal_times\": [");
    for (int i = 0; i < MealHours.size(); ++i) {
        bool ok = false;
        // Each meal hour is read as whole seconds, and text that is not an integer sends 0. For
        // example, MealHours "3600" and "x" give {"index": 1, "seconds": 3600}, {"index": 2,
        // "seconds": 0}.
        const int seconds = MealHours.at(i).trimmed().toInt(&ok);
        if (i > 0)
            text += QStringLiteral(", ");
        text += QStringLiteral("{\"index\": %1, \"seconds\": %2}").arg(i + 1).arg(ok ? seconds : 0);
    }
    return text + QStringLiteral("]}");
}
