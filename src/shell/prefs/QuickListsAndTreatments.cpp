#include "QuickListsAndTreatments.h"

#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/text/LineEnds.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

QString ProposeQuickFeedListName(const TFeedListCollection& Collection)
{
    const QString stem = TranslateText(QStringLiteral("MyQuickFeedListTxt"));
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!Collection.HasFeedList(name))
            return name;
    }
}

bool QuickFeedListNameUsable(const TFeedListCollection& Collection, const QString& Name)
{
    return !Name.trimmed().isEmpty() && !Collection.HasFeedList(Name);
}

QStringList QuickFeedListFeedNames(const TFeedList& List)
{
    QList<int> ids;
    List.GetFeedIDsTypeSortedAsIDList(ids);
    QStringList names;
    for (int id : ids)
        if (const TFeedProperties* p = List.FeedCollectionProperty(id))
            names << p->FeedName;
    return names;
}

QString QuickFeedListRoughageLine(const TFeedList& List)
{
    const int roughage = List.GetFeedCount(RoughageFeedClass);
    return List.FeedListName + KCRLF
           + (roughage > 0 ? QString::number(roughage) + u' ' + TranslateText(QStringLiteral("RoughageTxt"))
                           : TranslateText(QStringLiteral("RoughageMissingTxt")));
}

TTreatmentNameCheck CheckTreatmentName(const TTreatmentDescriptorsOrganizer& Names, TTreatmentType Type,
                                       const QString& Name, const QString& RenamedName)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return TTreatmentNameCheck::Blank;
    if (name.compare(TranslateText(QStringLiteral("MyTreatmentTxt")), Qt::CaseInsensitive) == 0)
        return TTreatmentNameCheck::Illegal;
    for (const QString& existing : Names.GetTreatmentNames(Type)) {
        if (!RenamedName.isEmpty() && existing.compare(RenamedName, Qt::CaseInsensitive) == 0)
            continue;
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return TTreatmentNameCheck::Illegal;
    }
    return TTreatmentNameCheck::Ok;
}

QString IllegalTreatmentNameText()
{
    return TranslateText(QStringLiteral("IllegalNameTxt")) + QStringLiteral(" \"")
           + TranslateText(QStringLiteral("MyTreatmentTxt")) + u'"';
}

TTreatmentNameCheck SaveTreatmentName(TTreatmentDescriptorsOrganizer& Names, TTreatmentType Type, const QString& Name,
                                      const QString& RenamedName)
{
    const TTreatmentNameCheck check = CheckTreatmentName(Names, Type, Name, RenamedName);
    if (check != TTreatmentNameCheck::Ok)
        return check;
    if (RenamedName.isEmpty()) {
        Names.AddUserTreatment(Type, Name.trimmed());
    } else {
        const int index = Names.GetIndex(Type, RenamedName);
        if (index >= 0)
            Names.ChangeExistingName(Type, index, Name.trimmed());
    }
    return check;
}
