#pragma once
// What the grid tests set around an edit's commit: the view's word about an editor it no
// longer owns (a commit or close that came after the grid was rebuilt under its editor),
// the store running an event loop as the program's server calls do (what is queued runs,
// input waits), and input typed ahead (each step waiting in the queue behind the one
// before it, as a window system's queued input does).

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// While one lives: the view's warnings about editors are kept in Messages.
class TEditorWarnings {
public:
    TEditorWarnings()
    {
        Current() = this;
        FPrevious = qInstallMessageHandler(&Handle);
    }
    ~TEditorWarnings()
    {
        qInstallMessageHandler(FPrevious);
        Current() = nullptr;
    }
    TEditorWarnings(const TEditorWarnings&) = delete;
    TEditorWarnings& operator=(const TEditorWarnings&) = delete;

    QStringList Messages;

private:
    static TEditorWarnings*& Current()
    {
        static TEditorWarnings* current = nullptr;
        return current;
    }
    static void Handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
    {
        TEditorWarnings* current = Current();
        if (current && Message.contains(QStringLiteral("editor")))
            current->Messages << Message;
        if (current && current->FPrevious)
            current->FPrevious(Type, Context, Message);
    }

    QtMessageHandler FPrevious = nullptr;
};

// The program's event loop run for Ms: what is queued runs (in the order queued, inside
// an event loop as in the program, not before one starts).
inline void RunProgramLoop(int Ms = 50)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An event loop as a server call runs one, for Ms: input waits; what is queued runs, as
// the call's network replies keep coming in as queued calls that wake the loop.
inline void RunServerCallLoop(int Ms = 20)
{
    QEventLoop loop;
    QTimer replies;
    replies.setInterval(1);
    QObject::connect(&replies, &QTimer::timeout, &loop,
                     [&loop] { QMetaObject::invokeMethod(&loop, [] {}, Qt::QueuedConnection); });
    replies.start();
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// While one lives: the first change Grid's model tells of (a stored value, a rebuild) is
// followed, inside that store, by Rebuild (when set: what a page does when it shows the
// grid anew) and a server call's event loop (as the feed-mix analysis fetches a feed).
class TServerCallInStore {
public:
    TServerCallInStore(QAbstractItemView* Grid, std::function<void()> Rebuild = {}) : FRebuild(std::move(Rebuild))
    {
        QAbstractItemModel* model = Grid->model();
        const auto once = [this] {
            if (FDone)
                return;
            FDone = true;
            if (FRebuild)
                FRebuild();
            RunServerCallLoop();
        };
        FConnections = {QObject::connect(model, &QAbstractItemModel::dataChanged, model, once),
                        QObject::connect(model, &QAbstractItemModel::modelReset, model, once),
                        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, once)};
    }
    ~TServerCallInStore()
    {
        for (const QMetaObject::Connection& c : FConnections)
            QObject::disconnect(c);
    }
    TServerCallInStore(const TServerCallInStore&) = delete;
    TServerCallInStore& operator=(const TServerCallInStore&) = delete;

    // Whether a store came.
    bool Stored() const { return FDone; }

private:
    std::function<void()> FRebuild;
    bool FDone = false;
    std::vector<QMetaObject::Connection> FConnections;
};

// Grid's editor of Cell, opened as a user opens it (F2; the view's edit where F2 opens
// none), with the focus; null when none opened.
inline QWidget* OpenCellEditor(QAbstractItemView* Grid, const QModelIndex& Cell)
{
    Grid->setFocus();
    Grid->setCurrentIndex(Cell);
    QCoreApplication::processEvents();
    if (!Grid->indexWidget(Cell))
        QTest::keyClick(Grid, Qt::Key_F2);
    if (!Grid->indexWidget(Cell))
        Grid->edit(Cell);
    QWidget* editor = Grid->indexWidget(Cell);
    if (editor)
        editor->setFocus();
    return editor;
}

// Whether an editor shows in Grid other than one open on its current cell (a grid that
// edits the cell a move makes current opens one there).
inline bool StrayEditorShown(const QAbstractItemView* Grid)
{
    const QWidget* current = Grid->indexWidget(Grid->currentIndex());
    for (const QWidget* child : Grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child != current)
            return true;
    return false;
}

// Input typed ahead: every step is queued at once, each goes where input goes when its
// turn comes (a key to the focus), and nothing queued while one is handled runs before the
// steps after it. Runs the event loop until all are handled and what they queued has run.
using TInputStep = std::function<void()>;
inline TInputStep TypedKey(Qt::Key Key)
{
    return [Key] { QTest::keyClick(QApplication::focusWidget(), Key); };
}
inline TInputStep TypedText(const char* Text)
{
    return [Text] {
        for (const char* c = Text; *c; ++c)
            QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*c)));
    };
}
inline TInputStep ClickedCell(QAbstractItemView* Grid, int Row, int Column)
{
    return [Grid, Row, Column] {
        const QPoint at = Grid->visualRect(Grid->model()->index(Row, Column)).center();
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, at);
    };
}
inline void TypeAhead(std::initializer_list<TInputStep> Steps)
{
    auto left = std::make_shared<int>(int(Steps.size()));
    for (const TInputStep& step : Steps)
        QMetaObject::invokeMethod(
            qApp,
            [step, left] {
                step();
                --*left;
            },
            Qt::QueuedConnection);
    for (int round = 0; round < 20 && *left > 0; ++round)
        RunProgramLoop(10);
    RunProgramLoop();
}
