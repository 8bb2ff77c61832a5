#include "FeedGroupCombo.h"

#include "nutrition/feeds/Feed.h"

#include <QComboBox>

void FillFeedGroupCombo(QComboBox* Combo, const TFeed* Feed)
{
    if (!Combo)
        return;
    Combo->clear();
    Combo->addItems({QStringLiteral("Guaranty"), QStringLiteral("Publicsource"), QStringLiteral("Ownersource")});
    Combo->setCurrentIndex(Feed ? static_cast<int>(Feed->FeedSource()) : 0);
}
