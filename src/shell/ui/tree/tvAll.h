#pragma once
// The main window's object tree view tvAll: read-only, 20-pixel pictures by the nodes'
// image numbers, indentation 23, the selected node expands, the highlight stays when
// the view loses focus, hover highlight, a right click selects the node under the mouse.
// A click refreshes the commands, a double-click opens the node's window. A right click
// opens the pop-up menu pop_tvAll of the selected node; a horse node dragged (50 pixels
// with the button held) onto another stable's node moves the horse there.

#include <QIcon>
#include <QTreeView>

#include <functional>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class THorse;
class TMainTreeServices;
class TTreeNode;

// The picture of an image number of the 20-pixel list.
using TTreeImageProvider = std::function<QIcon(int ImageIndex)>;
// The installed provider; until one is installed every number gives an empty icon.
TTreeImageProvider TreeImageProvider();
// Installs Provider (an empty function goes back to empty icons).
void SetTreeImageProvider(TTreeImageProvider Provider);

class TtvAll : public QTreeView {
    Q_OBJECT
public:
    TtvAll(TMainTreeServices& Services, QWidget* Parent = nullptr);

    // Cascades the main window's child windows (set by the main window).
    std::function<void()> CascadeChildWindows;

    TMainTreeServices& Services() { return FServices; }
    // The width the shown names need, indentation included.
    int NamesWidth() const { return sizeHintForColumn(0); }

    // ---- the pop-up menu
    QMenu* pop_tvAll = nullptr;
    QAction* popShowItem = nullptr;
    QAction* popSaveItem = nullptr;
    QAction* popDeleteItem = nullptr;
    QAction* popRenameItem = nullptr;
    QAction* popEmailItem = nullptr;
    QAction* popCopyObject = nullptr;
    QAction* popReadObject = nullptr;
    QAction* popMakeExportFile = nullptr;
    QAction* popImportExternalHorseToStable = nullptr;
    QAction* popResetObjectProperties = nullptr;
    QAction* popMoveObject = nullptr;
    QAction* popTestingObject = nullptr;
    // Sets the entries for the selected node and refreshes the commands; false without a
    // node (the menu does not open then).
    bool pop_tvAllPopup();
    // Steps of the entries that belong to the main window (set by it): e-mail, the
    // move-horse dialog, the import of horses into a stable, reading a horse file.
    std::function<void(TTreeNode* Node)> EmailObject;
    std::function<void(THorse* Horse)> MoveHorseObject;
    std::function<void(TTreeNode* Node)> ImportHorsesObject;
    std::function<void(TTreeNode* Node)> ReadObject;

    // ---- dragging a horse
    static constexpr int DragStartDistance = 50;
    // The mime type a dragged horse travels under.
    static QString HorseDragMimeType();
    THorse* DragHorse() const { return FDragHorse; }
    // Starts the drag of a horse (a QDrag unless set; tests record).
    std::function<void(THorse* Horse)> StartDrag;

    // Hides the progress window, then refreshes the enabled state of the commands.
    void tvAllClick();
    // Opens the selected node's object: stable window, feed list window or feed-mix
    // calculator, horse window; nothing without a selected node.
    void tvAllDblClick();

protected:
    // Return or Enter on a node opens it as a double-click does.
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    void Cascade();
    void BuildPopup();
    void popDeleteItemClick();
    void popRenameItemClick();
    void popCopyObjectClick();
    void popMakeExportFileClick();
    void popSaveItemClick();
    TMainTreeServices& FServices;
    THorse* FDragHorse = nullptr;
    QPoint FPressPos;
    bool FDragging = false;
};

// Puts View into a new dock on the left of Main and answers the dock.
QDockWidget* PlacetvAllInDock(QMainWindow& Main, TtvAll& View);
