#include "uMdiSubWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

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

void PlaceSubWindow(QMdiSubWindow* Window, int Left, int Top)
{
    if (Window)
        Window->move(Left, Top);
}

QWidget* NewWindowBookClient(QMenuBar*& Bar, QTabWidget*& Tabs)
{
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
