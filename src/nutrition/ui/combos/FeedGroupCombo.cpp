#include "FeedGroupCombo.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "nutrition/feeds/Feed.h"

#include <QComboBox>

void FillFeedGroupCombo(QComboBox* Combo, const TFeed* Feed)
{
    if (!Combo)
        return;
    Combo->clear();
    // In the order of TFeedSource.
    Combo->addItems({T("FeedSourceGuarantyTxt"), T("FeedSourcePublicTxt"), T("FeedSourceOwnTxt")});
    Combo->setCurrentIndex(Feed ? static_cast<int>(Feed->FeedSource()) : 0);
}
