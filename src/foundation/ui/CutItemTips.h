#pragma once
// Item views whose names are cut where the view is narrow: a name is cut in its middle (so
// that the ends, which tell similar names apart, stay), and the whole name shows when the
// mouse rests on a cut item.

class QAbstractItemView;
class QModelIndex;

void ShowCutItemsWhole(QAbstractItemView* View);
// Index's text does not fit where View shows it.
bool IsItemTextCut(const QAbstractItemView& View, const QModelIndex& Index);
