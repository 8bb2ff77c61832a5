#pragma once
// The main window's object tree view tvAll: read-only, 20-pixel pictures by the nodes'
// image numbers, indentation 23, the selected node expands, the highlight stays when
// the view loses focus, hover highlight, a right click selects the node under the mouse.
// A click refreshes the commands, a double-click opens the node's window.

#include <QIcon>
#include <QTreeView>

#include <functional>

class QDockWidget;
class QMainWindow;
class TMainTreeServices;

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

    // Hides the progress window, then refreshes the enabled state of the commands.
    void tvAllClick();
    // Opens the selected node's object: stable window, feed list window or feed-mix
    // calculator, horse window; nothing without a selected node.
    void tvAllDblClick();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    void Cascade();
    TMainTreeServices& FServices;
};

// Puts View into a new dock on the left of Main and answers the dock.
QDockWidget* PlacetvAllInDock(QMainWindow& Main, TtvAll& View);
