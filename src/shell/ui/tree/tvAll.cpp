#include "tvAll.h"

#include "register/seams/IHorseStableWindows.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/ProgressReporter.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "shell/tree/uMainTree.h"
#include "register/stable/uStable.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

TTreeImageProvider& ProviderSlot()
{
    static TTreeImageProvider provider;
    static const bool resetRegistered = RegisterProgramStateReset([] { provider = nullptr; });
    (void)resetRegistered;
    return provider;
}

// Draws each node's picture from its image number.
class TTreeIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        Option->icon = TreeImageProvider()(Index.data(TObjectTree::ImageIndexRole).toInt());
        Option->features |= QStyleOptionViewItem::HasDecoration;
        Option->decorationSize = QSize(20, 20);
    }
};

}

TTreeImageProvider TreeImageProvider()
{
    const TTreeImageProvider& p = ProviderSlot();
    if (p)
        return p;
    return [](int) { return QIcon(); };
}

void SetTreeImageProvider(TTreeImageProvider Provider) { ProviderSlot() = std::move(Provider); }

TtvAll::TtvAll(TMainTreeServices& Services, QWidget* Parent) : QTreeView(Parent), FServices(Services)
{
    setObjectName(QStringLiteral("tvAll"));
    setModel(&Services.Tree());
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(23);
    setIconSize(QSize(20, 20));
    setExpandsOnDoubleClick(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setItemDelegate(new TTreeIconDelegate(this));
    // The selection stays visible without focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    connect(&Services.Tree(), &TObjectTree::SelectionRequested, this,
            [this](const QModelIndex& Index) { setCurrentIndex(Index); });
    connect(this, &QTreeView::clicked, this, [this] { tvAllClick(); });
    connect(this, &QTreeView::doubleClicked, this, [this] { tvAllDblClick(); });
}

void TtvAll::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::RightButton) {
        const QModelIndex at = indexAt(Event->position().toPoint());
        if (at.isValid())
            setCurrentIndex(at);
    }
    QTreeView::mousePressEvent(Event);
}

void TtvAll::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTreeView::currentChanged(Current, Previous);
    FServices.Tree().SetSelected(FServices.Tree().NodeAt(Current));
    if (Current.isValid())
        expand(Current);
}

void TtvAll::tvAllClick()
{
    ProgressReporter().HideProgress();
    if (FServices.SetHorseAndStableControlVisibility)
        FServices.SetHorseAndStableControlVisibility();
}

void TtvAll::Cascade()
{
    if (CascadeChildWindows)
        CascadeChildWindows();
}

void TtvAll::tvAllDblClick()
{
    if (FServices.HideSplash)
        FServices.HideSplash();
    const TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    // The object is held, not the node: the server calls below run their own event loop.
    if (TStable* stable = node->Stable) {
        FServices.EnsureStableIsOnServer(stable);
        stable->ShowfrmStableInfo();
        if (IHorseStableWindows* windows = HorseStableWindows(); windows && windows->HasStableWindow(stable))
            windows->ShowStableWindow(stable);
    } else if (TFeedList* list = node->FeedList) {
        if (list->IsMixFeedList)
            list->ShowfrmFeedCalculator();
        else
            list->ShowfrmFeedListInfo();
        Cascade();
    } else if (THorse* horse = node->Horse) {
        if (horse->FeedList)
            horse->FeedList->CleanoutZeroFeedIds();
        FServices.EnsureSelectedHorseIsOnServer(horse);
        if (horse->FeedList)
            horse->FeedList->SelectAllFeeds();
        horse->ShowfrmHorseInfo();
        unsetCursor();
        Cascade();
    }
}

QDockWidget* PlacetvAllInDock(QMainWindow& Main, TtvAll& View)
{
    auto* dock = new QDockWidget(&Main);
    dock->setObjectName(QStringLiteral("dockTvAll"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(&View);
    Main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    return dock;
}
