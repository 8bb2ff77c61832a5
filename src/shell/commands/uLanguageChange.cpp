#include "uLanguageChange.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/holder/uLNVClasses.h"
#include "register/treatments/uTreatments.h"
#include "shell/tree/uMainTree.h"

void ApplyLanguageCountry(int Country, TMainTreeServices& Tree)
{
    if (GLanguageOrganizer())
        GLanguageOrganizer()->SetActiveCountry(Country);
    SetHorseEnumNamesActiveCountry(Country);
    if (GNutrientOrganizer())
        GNutrientOrganizer()->SetActiveCountry(Country);
    if (GFeedTypeNameOrganizer())
        GFeedTypeNameOrganizer()->SetActiveCountry(Country);
    if (GLnvClasses() && GLnvClasses()->UserTreatments)
        GLnvClasses()->UserTreatments->SetActiveCountry(Country);

    TObjectTree& tree = Tree.Tree();
    if (TTreeNode* mine = Tree.FindMyFeedsFeedListNode()) {
        const QString name = TMainTreeServices::GetMyFeedsFeedlistName();
        mine->FeedList->FeedListName = name;
        tree.SetNodeText(mine, name);
    }
    const QString prefix = TranslateText(QStringLiteral("FeedListTxt")) + u'_';
    for (TTreeNode* node : tree.AllNodes())
        if (node->Kind == nkStableFeedList && node->Parent())
            tree.SetNodeText(node, prefix + node->Parent()->Text);
}
