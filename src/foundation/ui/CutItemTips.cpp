#include "CutItemTips.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace {

class TCutItemTips final : public QObject {
public:
    explicit TCutItemTips(QAbstractItemView& View) : QObject(&View), FView(View)
    {
        View.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(Event);
        const QModelIndex index = FView.indexAt(help->pos());
        // An item's own tip, and the view's where nothing is cut, show as they would.
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid() || !IsItemTextCut(FView, index))
            return false;
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), FView.viewport(),
                           FView.visualRect(index));
        return true;
    }

private:
    QAbstractItemView& FView;
};

} // namespace

bool IsItemTextCut(const QAbstractItemView& View, const QModelIndex& Index)
{
    QAbstractItemDelegate* delegate = Index.isValid() ? View.itemDelegateForIndex(Index) : nullptr;
    if (!delegate || Index.data(Qt::DisplayRole).toString().isEmpty())
        return false;
    QStyleOptionViewItem option;
    option.initFrom(&View);
    option.font = View.font();
    option.fontMetrics = View.fontMetrics();
    const int icon = View.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &View);
    option.decorationSize = View.iconSize().isValid() ? View.iconSize() : QSize(icon, icon);
    const int shown = View.visualRect(Index).intersected(View.viewport()->rect()).width();
    return delegate->sizeHint(option, Index).width() > shown;
}

void ShowCutItemsWhole(QAbstractItemView* View)
{
    if (!View)
        return;
    View->setTextElideMode(Qt::ElideMiddle);
    new TCutItemTips(*View);
}
