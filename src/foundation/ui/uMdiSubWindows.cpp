#include "uMdiSubWindows.h"

#include "foundation/ui/PageTabs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

void BringSubWindowToFront(QMdiSubWindow* Window, bool KeepMaximized)
{
    if (!Window)
        return;
    if (Window->isMinimized() || (Window->isMaximized() && !KeepMaximized))
        Window->showNormal();
    Window->show();
    Window->raise();
    if (QMdiArea* area = Window->mdiArea())
        area->setActiveSubWindow(Window);
}

void PlaceWindowOverArea(QWidget& Window, const QWidget& Area)
{
    const QRect area(Area.mapToGlobal(QPoint(0, 0)), Area.size());
    // The frame the window manager adds: known once shown, else the title bar's height
    // and a frame's width.
    QMargins frame(Window.geometry().left() - Window.frameGeometry().left(),
                   Window.geometry().top() - Window.frameGeometry().top(),
                   Window.frameGeometry().right() - Window.geometry().right(),
                   Window.frameGeometry().bottom() - Window.geometry().bottom());
    if (frame.isNull()) {
        const int border = Window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        frame = QMargins(border, Window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    }
    const QSize client = Window.size().boundedTo(area.size().shrunkBy(frame)).expandedTo(Window.minimumSize());
    QRect outer(QPoint(), client.grownBy(frame));
    outer.moveCenter(area.center());
    Window.resize(client);
    Window.move(outer.topLeft());
}

bool IsSubWindowVisible(const QMdiSubWindow* Window) { return Window && Window->isVisible(); }

bool IsSubWindowNormalState(const QMdiSubWindow* Window)
{
    return Window && !Window->isMinimized() && !Window->isMaximized();
}

void SubWindowPosition(const QMdiSubWindow* Window, int& Left, int& Top)
{
    if (!Window)
        return;
    Left = Window->x();
    Top = Window->y();
}

namespace {

QSize AreaSize(const QMdiSubWindow* Window)
{
    const QMdiArea* area = Window ? Window->mdiArea() : nullptr;
    return area ? area->viewport()->size() : QSize();
}

// An area smaller than a usable window is a passing state (an area not yet laid out).
bool IsUsableArea(const QSize& Area) { return Area.width() >= 200 && Area.height() >= 150; }

const QString KKeeperName = QStringLiteral("KeepInArea");

// The size the window is to have where the area has room: the designed one, or the last
// one the user gave it. The area's passing sizes do not change it.
const char* const KWantedSize = "lynvaleWantedSize";
// Set while a window is resized here rather than by the user.
bool GResizingHere = false;

void ResizeHere(QMdiSubWindow* Window, const QSize& Size)
{
    const bool was = GResizingHere;
    GResizingHere = true;
    Window->resize(Size);
    GResizingHere = was;
}

// Window given its wanted size as far as the area has room where it stands (not below its
// minimum), then moved up and left until it lies inside.
void KeepInside(QMdiSubWindow* Window)
{
    const QSize area = AreaSize(Window);
    if (!IsUsableArea(area) || !IsSubWindowNormalState(Window))
        return;
    QSize wanted = Window->property(KWantedSize).toSize();
    if (!wanted.isValid())
        wanted = Window->size();
    const QSize least = Window->minimumSizeHint().expandedTo(Window->minimumSize()).boundedTo(area);
    // A short step out of the area (a cascade's offset) is taken by a smaller window, a long
    // one by moving the window.
    QSize size = wanted.boundedTo(area);
    const QSize room(area.width() - std::max(0, Window->x()), area.height() - std::max(0, Window->y()));
    if (room.width() * 4 >= size.width() * 3)
        size.setWidth(std::min(size.width(), room.width()));
    if (room.height() * 4 >= size.height() * 3)
        size.setHeight(std::min(size.height(), room.height()));
    size = size.expandedTo(least);
    if (size != Window->size())
        ResizeHere(Window, size);
    const int left = std::clamp(Window->x(), 0, std::max(0, area.width() - Window->width()));
    const int top = std::clamp(Window->y(), 0, std::max(0, area.height() - Window->height()));
    if (left != Window->x() || top != Window->y())
        Window->move(left, top);
}

// Keeps its window inside the area when the area's size changes; a size the user gives the
// window becomes its wanted size.
class TKeepInArea final : public QObject {
public:
    explicit TKeepInArea(QMdiSubWindow* Window) : QObject(Window), FWindow(Window)
    {
        setObjectName(KKeeperName);
        Window->mdiArea()->viewport()->installEventFilter(this);
        Window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (!FWindow)
            return false;
        if (Watched == FWindow && Event->type() == QEvent::Show && !FShown) {
            // The area gives a window it shows for the first time a size of its own; the
            // wanted one is restored once that has happened.
            FShown = true;
            QTimer::singleShot(0, this, [this] {
                KeepInside(FWindow);
                FSettled = true;
            });
        } else if (Event->type() == QEvent::Resize) {
            if (Watched != FWindow)
                KeepInside(FWindow);
            else if (FSettled && !GResizingHere && IsSubWindowNormalState(FWindow) && FWindow->isVisible())
                FWindow->setProperty(KWantedSize, FWindow->size());
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QMdiSubWindow* FWindow;
    bool FShown = false;
    bool FSettled = false;
};

// A page's content: at least its layout's minimum and Least.
class TPageContent final : public QWidget {
public:
    explicit TPageContent(const QSize& Least) : FLeast(Least) {}
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(FLeast); }

private:
    QSize FLeast;
};

} // namespace

void PlaceSubWindow(QMdiSubWindow* Window, int Left, int Top)
{
    if (!Window)
        return;
    Window->move(Left, Top);
    KeepInside(Window);
}

void FitSubWindowInArea(QMdiSubWindow* Window, const QSize& Preferred)
{
    if (!Window || !Window->mdiArea())
        return;
    Window->setProperty(KWantedSize, Preferred);
    const QSize area = AreaSize(Window);
    ResizeHere(Window, IsUsableArea(area) ? Preferred.boundedTo(area).expandedTo(Window->minimumSize()) : Preferred);
    KeepInside(Window);
    if (!Window->findChild<QObject*>(KKeeperName, Qt::FindDirectChildrenOnly))
        new TKeepInArea(Window);
}

void CascadeSubWindows(QMdiArea& Area)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : Area.subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    QStyleOptionTitleBar title;
    title.initFrom(windows.constFirst());
    const int down = std::max(8, windows.constFirst()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title,
                                                                            windows.constFirst()));
    const int right = 10;
    // Past the area's lower part the steps start again at the top.
    const int rows = std::max(1, (Area.viewport()->height() - 100) / down);
    int step = 0;
    for (QMdiSubWindow* w : windows) {
        if (w->isMaximized())
            w->showNormal();
        const int row = step % rows;
        const int column = step / rows;
        w->move(row * right + column * 4 * right, row * down);
        KeepInside(w);
        ++step;
    }
}

void ScrollPageContent(QWidget* Page, const QSize& Least)
{
    QLayout* layout = Page ? Page->layout() : nullptr;
    if (!layout)
        return;
    auto* content = new TPageContent(Least);
    content->setObjectName(Page->objectName() + QStringLiteral("Content"));
    content->setLayout(layout); // takes the layout and the widgets it places from Page
    // The widgets outside the layout go along, as they were shown or hidden.
    for (QWidget* child : Page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const bool hidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        child->setParent(content);
        if (hidden)
            child->hide();
    }
    auto* scroll = new QScrollArea(Page);
    scroll->setObjectName(Page->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A click beside the controls leaves the focus where it was, and Tab passes over it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* fill = new QVBoxLayout(Page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
}

QWidget* NewWindowBookClient(QMenuBar*& Bar, QTabWidget*& Tabs)
{
    // The pages' tabs tell a screen reader which one is shown.
    InstallPageTabAccessibility();
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Bar = new QMenuBar(client);
    layout->setMenuBar(Bar);
    Tabs = new QTabWidget(client);
    Tabs->setObjectName(QStringLiteral("pcForm"));
    layout->addWidget(Tabs);
    return client;
}

QWidget* AddWindowBookPage(QTabWidget* Tabs, const char* Name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(Name));
    Tabs->addTab(page, QString());
    return page;
}
