/*
 * Implements the main tree view over the services' object tree, with its context menu, opening by
 * double-click or Enter, and a hand-made drag of horse nodes onto stable nodes. Selection flows
 * both ways: currentChanged pushes the view's current node into the tree's Selected, and the
 * tree's SelectionRequested sets the view's current index. Menu actions and the double-click act
 * on Tree().Selected(), choosing between stable, horse and feed-list handling by what the node
 * holds. Optional hooks are tested before each call, so an unset hook leaves its action doing
 * nothing. The tree image provider lives in a program-wide slot that the state reset empties.
 */
#include "tvAll.h"

#include "register/seams/IHorseWindows.h"
#include "register/seams/IStableWindows.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/ProgressReporter.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "shell/tree/uMainTree.h"
#include "register/stable/uStable.h"
#include "register/stable/uWholeSave.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "shell/commands/uTreeCommands.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "register/seams/IMainWindowMessages.h"

#include <QKeyEvent>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QHeaderView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

// The mime type a dragged horse travels under (only this view reads it).
const QString HorseMimeType = QStringLiteral("application/x-lynvale-horse");

// The hourglass while a long step runs; back on every way out.
class TWaitCursorScope {
public:
    // Override cursors stack, so each scope pushes one. Copying is deleted so that exactly one
    // restore matches each set cursor, including when an exception leaves the scope.
    TWaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursorScope() { QApplication::restoreOverrideCursor(); }
    TWaitCursorScope(const TWaitCursorScope&) = delete;
    TWaitCursorScope& operator=(const TWaitCursorScope&) = delete;
};

TTreeImageProvider& ProviderSlot()
{
    // The reset empties the stored function, and TreeImageProvider then falls back to empty icons.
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
        // The icon is looked up from the node's image number on every paint. HasDecoration forces
        // an icon area even when the model gives no icon, and 20x20 matches the view's icon size.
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
    // The fallback returns an empty icon for any number, so callers can always call the result
    // without testing it.
    return [](int) { return QIcon(); };
}

void SetTreeImageProvider(TTreeImageProvider Provider) { ProviderSlot() = std::move(Provider); }

TtvAll::TtvAll(TMainTreeServices& Services, QWidget* Parent) : QTreeView(Parent), FServices(Services)
{
    setObjectName(QStringLiteral("tvAll"));
    setModel(&Services.Tree());
    setHeaderHidden(true);
    setAccessibleName(QStringLiteral("Stables, horses and feed lists"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(23);
    setIconSize(QSize(20, 20));
    // A double-click opens the object through tvAllDblClick instead of expanding the node.
    setExpandsOnDoubleClick(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setItemDelegate(new TTreeIconDelegate(this));
    // The selection stays visible without focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    // setCurrentIndex leads to currentChanged, which calls SetSelected, so the tree's request ends
    // up back in Selected.
    connect(&Services.Tree(), &TObjectTree::SelectionRequested, this,
            [this](const QModelIndex& Index) { setCurrentIndex(Index); });
    // A stable that gains a horse shows it.
    connect(&Services.Tree(), &TObjectTree::HorseNodesAdded, this, [this](const QModelIndex& Index) { expand(Index); });
    connect(this, &QTreeView::clicked, this, [this] { tvAllClick(); });
    connect(this, &QTreeView::doubleClicked, this, [this] { tvAllDblClick(); });
    // Horse nodes are dragged by hand (a distance of their own); stable nodes take them.
    setDragEnabled(false);
    setAcceptDrops(true);
    // Drag events arrive at the viewport, so it must accept drops as well as the view.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    // When a horse's node is removed, the prepared drag forgets it, so a later move or drop never
    // uses that horse.
    connect(&Services.Tree(), &TObjectTree::NodeRemoving, this, [this](TTreeNode* Node) {
        if (FDragHorse && Node && Node->Horse == FDragHorse)
            FDragHorse = nullptr;
    });
    BuildPopup();
}

QString TtvAll::HorseDragMimeType() { return HorseMimeType; }

void TtvAll::BuildPopup()
{
    pop_tvAll = new QMenu(this);
    pop_tvAll->setObjectName(QStringLiteral("pop_tvAll"));
    // Takes the object name, an image number (-1 for no icon) and a member to run, or nullptr when
    // the caller connects its own handler. Captions are not set here; pop_tvAllPopup sets them
    // when the menu opens.
    const auto add = [this](const char* Name, int Image, void (TtvAll::*Run)()) {
        auto* action = new QAction(pop_tvAll);
        action->setObjectName(QString::fromLatin1(Name));
        if (Image >= 0)
            action->setIcon(TreeImageProvider()(Image));
        if (Run)
            connect(action, &QAction::triggered, this, Run);
        pop_tvAll->addAction(action);
        return action;
    };
    // Show runs the same path as a double-click.
    popShowItem = add("popShowItem", 56, &TtvAll::tvAllDblClick);
    popSaveItem = add("popSaveItem", 8, &TtvAll::popSaveItemClick);
    popDeleteItem = add("popDeleteItem", 5, &TtvAll::popDeleteItemClick);
    popRenameItem = add("popRenameItem", 23, &TtvAll::popRenameItemClick);
    popEmailItem = add("popEmailItem", 16, nullptr);
    connect(popEmailItem, &QAction::triggered, this, [this] {
        if (TTreeNode* node = FServices.Tree().Selected(); node && EmailObject)
            EmailObject(node);
    });
    popCopyObject = add("popCopyObject", 10, &TtvAll::popCopyObjectClick);
    popReadObject = add("popReadObject", 56, nullptr);
    connect(popReadObject, &QAction::triggered, this, [this] {
        if (TTreeNode* node = FServices.Tree().Selected(); node && node->Stable && ReadObject)
            ReadObject(node);
    });
    popMakeExportFile = add("popMakeExportFile", 83, &TtvAll::popMakeExportFileClick);
    popImportExternalHorseToStable = add("popImportExternalHorseToStable", 83, nullptr);
    connect(popImportExternalHorseToStable, &QAction::triggered, this, [this] {
        if (TTreeNode* node = FServices.Tree().Selected(); node && node->Stable && ImportHorsesObject)
            ImportHorsesObject(node);
    });
    popResetObjectProperties = add("popResetObjectProperties", 12, nullptr);
    connect(popResetObjectProperties, &QAction::triggered, this, [this] {
        if (TTreeNode* node = FServices.Tree().Selected(); node && node->Stable)
            ResetStableType(FServices, *node->Stable);
    });
    popMoveObject = add("popMoveObject", 57, nullptr);
    connect(popMoveObject, &QAction::triggered, this, [this] {
        if (TTreeNode* node = FServices.Tree().Selected(); node && node->Horse && MoveHorseObject)
            MoveHorseObject(node->Horse);
    });
    // The testing entry has no icon and stays hidden until a popup state makes it visible.
    popTestingObject = add("popTestingObject", -1, nullptr);
    popTestingObject->setVisible(false);
    // Visibility, captions and icons are refreshed from the current selection each time the menu
    // opens.
    connect(pop_tvAll, &QMenu::aboutToShow, this, [this] { pop_tvAllPopup(); });
}

bool TtvAll::pop_tvAllPopup()
{
    const std::optional<TTreePopupState> state = TreePopupState(FServices.Tree().Selected());
    // Without a popup state for the selection, the actions keep whatever they showed last time.
    if (!state)
        return false;
    const std::pair<QAction*, const TTreePopupEntry*> entries[] = {
        {popShowItem, &state->Show},     {popSaveItem, &state->Save},
        {popDeleteItem, &state->Delete}, {popRenameItem, &state->Rename},
        {popEmailItem, &state->Email},   {popCopyObject, &state->Copy},
        {popReadObject, &state->Read},   {popMakeExportFile, &state->Export},
        {popImportExternalHorseToStable, &state->Import},
        {popResetObjectProperties, &state->Reset},
        {popMoveObject, &state->Move},   {popTestingObject, &state->Testing}};
    for (const auto& [action, entry] : entries) {
        action->setVisible(entry->Visible);
        // An empty caption keeps the action's previous text, and a negative image keeps its
        // previous icon.
        if (!entry->Caption.isEmpty())
            action->setText(entry->Caption);
        if (entry->Image >= 0)
            action->setIcon(TreeImageProvider()(entry->Image));
    }
    // Rename and save are enabled again on every opening, whatever state they were left in.
    popRenameItem->setEnabled(true);
    popSaveItem->setEnabled(true);
    if (FServices.SetHorseAndStableControlVisibility)
        FServices.SetHorseAndStableControlVisibility();
    return true;
}

void TtvAll::contextMenuEvent(QContextMenuEvent* Event)
{
    // A right-click makes the item under the mouse current first. Through currentChanged it
    // becomes Selected, and the popup state is then computed for it.
    if (Event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = indexAt(Event->pos());
        if (at.isValid())
            setCurrentIndex(at);
    }
    if (!TreePopupState(FServices.Tree().Selected()))
        return;
    QPoint pos = Event->globalPos();
    // A menu opened from the keyboard appears at the bottom-left corner of the current item
    // instead of the cursor position.
    if (Event->reason() != QContextMenuEvent::Mouse && currentIndex().isValid())
        pos = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    pop_tvAll->popup(pos);
}

void TtvAll::popDeleteItemClick()
{
    TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    // The first field that is set decides the action: stable, then horse, then feed list.
    if (node->Stable) {
        DeleteStableCommand(FServices, *node->Stable);
    } else if (node->Horse) {
        // A drag in progress lets go first.
        FDragHorse = nullptr;
        FDragging = false;
        DeleteHorseCommand(FServices, *node->Horse);
    } else if (node->FeedList) {
        DeleteFeedListCommand(FServices, node->FeedList);
    }
}

void TtvAll::popRenameItemClick()
{
    TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    // Stable and horse renames first open the object's window through the double-click path, then
    // ask the registered windows to start the rename. A feed list is renamed through a command.
    if (TStable* stable = node->Stable) {
        tvAllDblClick();
        if (IStableWindows* windows = StableWindows())
            windows->StartRename(stable);
    } else if (THorse* horse = node->Horse) {
        tvAllDblClick();
        if (IHorseWindows* windows = HorseWindows())
            windows->StartRename(horse);
    } else if (node->FeedList) {
        RenameFeedListCommand(FServices, node->FeedList);
    }
}

void TtvAll::popCopyObjectClick()
{
    TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    if (THorse* horse = node->Horse) {
        TStable* stable = horse->OwnerStablePtr;
        // A horse without an owner stable cannot be copied, and nothing happens.
        if (!stable)
            return;
        QString error;
        try {
            if (!stable->MakeCopyHorse(*horse))
                error = TranslateText(QStringLiteral("CouldNotCreateTxt"));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // The message reads: translated "could not create", the horse noun, "copy", the horse's
        // name in quotes, then the error on a new line. When MakeCopyHorse returns false, that
        // error line repeats the translated "could not create" text.
        if (!error.isEmpty())
            MainWindowMessages().ShowErrorToUser(
                TranslateText(QStringLiteral("CouldNotCreateTxt")) + QStringLiteral(" ") +
                TranslateNoun(QStringLiteral("HorseTxt")) + QStringLiteral(" ") +
                TranslateTextLowerFirst(QStringLiteral("CopyTxt")) + QStringLiteral(" - \"") + horse->Name() +
                QStringLiteral("\"\r\n") + error);
    } else if (node->FeedList) {
        CopyFeedListCommand(FServices, *node->FeedList);
    }
}

void TtvAll::popMakeExportFileClick()
{
    TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    // The object as its open window last stored it: what that window can decline stays out.
    try {
        if (THorse* horse = node->Horse) {
            const TStableFileScope rule;
            // When HorseSavedInPlace gives nothing, the horse itself is exported.
            const std::unique_ptr<THorse> saved = HorseSavedInPlace(*horse);
            (saved ? *saved : *horse).SaveAsExportFile(false);
        } else if (TStable* stable = node->Stable) {
            // The wait cursor covers the stable export and is restored even if the export throws.
            TWaitCursorScope wait;
            stable->SaveAsExportFile(false);
        } else if (TFeedList* list = node->FeedList) {
            const std::unique_ptr<TFeedList> stored = LastStoredWhenWindowChanged(*list);
            SaveFeedListAsExportFile(stored ? *stored : *list);
        }
    } catch (const std::exception& e) {
        // Only std::exception is caught and shown as a message. Anything else propagates.
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
}

void TtvAll::popSaveItemClick()
{
    TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    try {
        if (TStable* stable = node->Stable) {
            stable->SaveAsLocalFile();
        } else if (TFeedList* list = node->FeedList) {
            if (IFeedListWindows* windows = FeedListWindows())
                windows->ControlsToFeed(list);
            // The list's own store: as its window shows it.
            if (list->IsStableFeedList && node->Parent() && node->Parent()->Stable) {
                const TOwnStoreScope own(list);
                node->Parent()->Stable->SaveAsLocalFile();
            } else if (StoreFeedListToFile(*list, FeedListFileName(*list))) {
                UserNotifier().ShowMessage(FeedListSavedMessage(*list, FeedListFileName(*list)));
            }
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
}

void TtvAll::mousePressEvent(QMouseEvent* Event)
{
    const QModelIndex at = indexAt(Event->position().toPoint());
    // A right press makes the item current, so the context menu acts on it.
    if (Event->button() == Qt::RightButton && at.isValid())
        setCurrentIndex(at);
    // A press on empty space leaves the drag state unchanged.
    if (at.isValid()) {
        // A press on a horse prepares its drag; on any other node it cancels one.
        const TTreeNode* node = FServices.Tree().NodeAt(at);
        FDragHorse = node ? node->Horse : nullptr;
        FPressPos = Event->position().toPoint();
        FDragging = false;
    }
    // The base handler still runs, so selection and clicks work as usual.
    QTreeView::mousePressEvent(Event);
}

void TtvAll::mouseMoveEvent(QMouseEvent* Event)
{
    // A drag starts only while the left button is held and the Manhattan distance from the press
    // reaches DragStartDistance. For example, a press at (10,10) and a move to (13,12) give 3+2=5.
    if (FDragHorse && !FDragging && (Event->buttons() & Qt::LeftButton) &&
        (Event->position().toPoint() - FPressPos).manhattanLength() >= DragStartDistance) {
        FDragging = true;
        THorse* horse = FDragHorse;
        if (StartDrag) {
            // A StartDrag hook takes over the drag and leaves FDragHorse set.
            StartDrag(horse);
        } else {
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData;
            // The payload is the horse's address as decimal digits. The drop handler uses
            // FDragHorse instead of reading it back.
            mime->setData(HorseMimeType, QByteArray::number(reinterpret_cast<quintptr>(horse)));
            drag->setMimeData(mime);
            // exec blocks until the drop or a cancel, and dropEvent on this view runs inside that
            // call.
            drag->exec(Qt::MoveAction);
            // The drag ended (dropped or cancelled).
            FDragHorse = nullptr;
        }
        FDragging = false;
        // Returning early skips the base handler, so a started drag does not also move the
        // selection.
        return;
    }
    QTreeView::mouseMoveEvent(Event);
}

void TtvAll::dragEnterEvent(QDragEnterEvent* Event)
{
    // Only a drag that started here carries a horse.
    if (Event->mimeData()->hasFormat(HorseMimeType) && FDragHorse)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TtvAll::dragMoveEvent(QDragMoveEvent* Event)
{
    const TTreeNode* node = FServices.Tree().NodeAt(indexAt(Event->position().toPoint()));
    // A drop is offered only over a node that holds a stable.
    if (Event->mimeData()->hasFormat(HorseMimeType) && FDragHorse && node && node->Stable)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TtvAll::dropEvent(QDropEvent* Event)
{
    TTreeNode* target = FServices.Tree().NodeAt(indexAt(Event->position().toPoint()));
    // The horse is taken and FDragHorse cleared first, so every path through the drop ends the
    // drag.
    THorse* horse = FDragHorse;
    FDragHorse = nullptr;
    if (!horse || !FServices.Tree().Selected() || !target || !Event->mimeData()->hasFormat(HorseMimeType)) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    // The target is not checked for a stable here; DropDragHorse receives whatever node lies under
    // the drop point.
    DropDragHorse(FServices, horse, target);
    viewport()->update();
}

void TtvAll::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTreeView::currentChanged(Current, Previous);
    // Keeps the tree's Selected in step with the view. Every menu action and the double-click read
    // Selected.
    FServices.Tree().SetSelected(FServices.Tree().NodeAt(Current));
    if (Current.isValid())
        expand(Current);
}

void TtvAll::tvAllClick()
{
    // A click hides any progress display and lets the services refresh which horse and stable
    // controls are visible.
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
    // The splash is hidden first, even when no node is selected.
    if (FServices.HideSplash)
        FServices.HideSplash();
    const TTreeNode* node = FServices.Tree().Selected();
    if (!node)
        return;
    // The object is held, not the node: the server calls below run their own event loop.
    if (TStable* stable = node->Stable) {
        FServices.EnsureStableIsOnServer(stable);
        stable->ShowfrmStableInfo();
    } else if (TFeedList* list = node->FeedList) {
        // A mix feed list opens its calculator, and any other list opens its info window.
        if (list->IsMixFeedList)
            list->OpenFeedCalculator();
        else
            list->ShowfrmFeedListInfo();
        Cascade();
    } else if (THorse* horse = node->Horse) {
        // Zero feed ids are removed before the server check, and all feeds are selected after it,
        // before the horse window shows.
        if (horse->FeedList)
            horse->FeedList->CleanoutZeroFeedIds();
        FServices.EnsureSelectedHorseIsOnServer(horse);
        if (horse->FeedList)
            horse->FeedList->SelectAllFeeds();
        horse->ShowfrmHorseInfo();
        // Resets the view's own cursor after the window opens.
        unsetCursor();
        Cascade();
    }
}

void TtvAll::keyPressEvent(QKeyEvent* Event)
{
    // Return or Enter on a current item runs a click followed by a double-click. The event is
    // accepted so the base view does not handle it as well.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && currentIndex().isValid()
        && state() != QAbstractItemView::EditingState) {
        tvAllClick();
        tvAllDblClick();
        Event->accept();
        return;
    }
    QTreeView::keyPressEvent(Event);
}

QDockWidget* PlacetvAllInDock(QMainWindow& Main, TtvAll& View)
{
    auto* dock = new QDockWidget(&Main);
    dock->setObjectName(QStringLiteral("dockTvAll"));
    // With no features the dock cannot be moved, floated or closed. An empty widget as the title
    // bar hides the title.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(&View);
    Main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    return dock;
}
