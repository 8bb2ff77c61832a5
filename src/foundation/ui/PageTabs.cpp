/*
 * Gives screen readers a view of each tab of every QTabBar, and adds keyboard stepping between the
 * pages of a QTabWidget. InstallPageTabAccessibility registers PageTabBarFactory, so a QTabBar
 * gets a TAccessiblePageTabBar. That bar interface lists one TAccessiblePageTab per tab first,
 * then the widget's own children, and it creates, caches and deletes the tab interfaces. A tab
 * interface holds only a guarded bar pointer and an index, and reads its name, state and geometry
 * from the bar on every call. AddPageStepKeys binds Ctrl+PgDn and Ctrl+PgUp to StepToVisibleTab,
 * which skips hidden pages and wraps round.
 */
#include "PageTabs.h"

#include "foundation/ui/Mnemonics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <utility>

namespace {

// One tab of a tab bar.
class TAccessiblePageTab final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessiblePageTab(QTabBar* Bar, int Index) : FBar(Bar), FIndex(Index) {}

    // The interface turns invalid once the bar is destroyed (the QPointer goes null) or once the
    // bar has fewer tabs than the stored index needs. The methods that read from the bar check
    // this first.
    bool isValid() const override { return FBar && FIndex < FBar->count(); }
    // No QObject stands behind a single tab, so object() has none; parent() resolves the bar's own
    // interface instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FBar ? FBar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FBar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text Kind) const override
    {
        if (!isValid())
            return QString();
        switch (Kind) {
        case QAccessible::Name: {
            const QString name = FBar->accessibleTabName(FIndex);
            // A name set with setAccessibleTabName wins; otherwise the visible caption is used
            // after passing through CaptionWithoutMnemonic.
            return name.isEmpty() ? CaptionWithoutMnemonic(FBar->tabText(FIndex)) : name;
        }
        case QAccessible::Description:
            return FBar->tabToolTip(FIndex);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect tab = FBar->tabRect(FIndex);
        // tabRect is in bar coordinates, so only the top-left corner is mapped to the screen and
        // the size carries over.
        return QRect(FBar->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = FIndex == FBar->currentIndex();
        s.disabled = !FBar->isEnabled() || !FBar->isTabEnabled(FIndex);
        s.invisible = !FBar->isVisible() || !FBar->isTabVisible(FIndex);
        // A tab scrolled out of the bar's area is reported offscreen even while it counts as
        // visible.
        s.offscreen = !FBar->rect().intersects(FBar->tabRect(FIndex));
        s.selectable = true;
        s.selected = current;
        s.focusable = FBar->focusPolicy() != Qt::NoFocus;
        // Only the current tab is focused, and only while the bar itself holds keyboard focus,
        // because the focus belongs to the bar rather than to a tab.
        s.focused = current && FBar->hasFocus();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // Only the action interface is offered; every other interface type yields nullptr.
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& Action) override
    {
        // A press makes the tab current, as a click would; a press on a tab that no longer exists
        // is ignored.
        if (Action == pressAction() && isValid())
            FBar->setCurrentIndex(FIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> FBar;
    int FIndex;
};

// The tab bar: its tabs, then its other parts (the scroll arrows).
class TAccessiblePageTabBar final : public QAccessibleWidget {
public:
    explicit TAccessiblePageTabBar(QTabBar* Bar) : QAccessibleWidget(Bar, QAccessible::PageTabList) {}
    ~TAccessiblePageTabBar() override
    {
        // The tab interfaces are registered with QAccessible, so they are deleted by id when the
        // bar's interface goes.
        for (const QAccessible::Id id : std::as_const(FTabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Tabs take child indexes 0 to count-1, and the widget's other children follow them. With 3
    // tabs and 2 scroll arrows, childCount is 5 and child(3) is the first arrow.
    int childCount() const override { return Bar()->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int Index) const override
    {
        const int tabs = Bar()->count();
        if (Index < 0)
            return nullptr;
        if (Index >= tabs)
            return QAccessibleWidget::child(Index - tabs);
        auto found = FTabs.constFind(Index);
        if (found == FTabs.constEnd())
            found = FTabs.insert(Index, QAccessible::registerAccessibleInterface(new TAccessiblePageTab(Bar(), Index)));
        return QAccessible::accessibleInterface(found.value());
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        for (auto it = FTabs.constBegin(); it != FTabs.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == Child)
                return it.key() < Bar()->count() ? it.key() : -1;
        const int other = QAccessibleWidget::indexOfChild(Child);
        // The widget's own children are shifted by the tab count, to match the numbering in
        // child().
        return other < 0 ? -1 : Bar()->count() + other;
    }

    QAccessibleInterface* focusChild() const override
    {
        return Bar()->hasFocus() && Bar()->currentIndex() >= 0 ? child(Bar()->currentIndex()) : nullptr;
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }

    // Mutable because the const child() fills the cache.
    mutable QHash<int, QAccessible::Id> FTabs;
};

QAccessibleInterface* PageTabBarFactory(const QString& ClassName, QObject* Object)
{
    // Returning nullptr for any other class leaves it to the other installed factories and to Qt's
    // default interfaces.
    if (ClassName == QLatin1String("QTabBar") && Object && Object->isWidgetType())
        return new TAccessiblePageTabBar(static_cast<QTabBar*>(Object));
    return nullptr;
}

} // namespace

void InstallPageTabAccessibility()
{
    // The static flag keeps a second call from installing the factory twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(PageTabBarFactory);
}

void KeepTabScrollArrowsOutOfTabChain(QWidget* Root)
{
    if (!Root)
        return;
    // findChildren finds bars nested at any depth under Root, but only the direct QToolButton
    // children of each bar are changed.
    for (QTabBar* bar : Root->findChildren<QTabBar*>())
        for (QToolButton* arrow : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            arrow->setFocusPolicy(Qt::NoFocus);
}

void StepToVisibleTab(QTabWidget& Tabs, int Step)
{
    const int count = Tabs.count();
    // i runs from 1 to count-1, so every other page is tried once and the current page is never
    // chosen again. With count 0 or 1, or with no other visible page, the current index stays as
    // it is.
    for (int i = 1; i < count; ++i) {
        // The second modulo keeps the index in range for negative steps. For example, with count
        // 4, current index 0 and Step -1, i=1 gives ((0-1)%4+4)%4 = 3.
        const int index = ((Tabs.currentIndex() + Step * i) % count + count) % count;
        if (Tabs.isTabVisible(index)) {
            Tabs.setCurrentIndex(index);
            break;
        }
    }
    // The bar takes the focus even when no other page could be chosen.
    Tabs.tabBar()->setFocus(Qt::ShortcutFocusReason);
}

void AddPageStepKeys(QWidget& Window, QTabWidget& Tabs)
{
    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ControlModifier | key), &Window);
        // WidgetWithChildrenShortcut lets the keys fire while the focus is anywhere inside Window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Tabs is the connection's context object, so the connection ends when Tabs is destroyed
        // and the captured reference is never called after that.
        QObject::connect(shortcut, &QShortcut::activated, &Tabs, [&Tabs, step] { StepToVisibleTab(Tabs, step); });
    }
}
