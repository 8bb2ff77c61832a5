#pragma once
// The feed-source choice of a feed.

class QComboBox;
class TFeed;

// Fills Combo with "Guaranty", "Publicsource", "Ownersource" (TFeedSource order) and
// selects Feed's source; the first without a feed.
void FillFeedGroupCombo(QComboBox* Combo, const TFeed* Feed);
