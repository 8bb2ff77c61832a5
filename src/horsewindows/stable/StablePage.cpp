#include "StablePage.h"

#include "foundation/core/UserNotifier.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include "foundation/ui/WidgetNames.h"

#include <QLabel>

QLabel* NewStableHeader(QWidget* Parent, const char* Name)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setStyleSheet(QStringLiteral("background-color: #6B8E23; color: white; font-weight: bold; padding: 3px;"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void ShowStableError(const std::exception& Error) { UserNotifier().ShowMessage(QString::fromStdString(Error.what())); }

TStablePage::TStablePage(IStablePageHost& Host, const char* Name) : FHost(Host)
{
    setObjectName(QString::fromLatin1(Name));
    TRegisterNotifier& notifier = RegisterNotifier();
    connect(&notifier, &TRegisterNotifier::StableChanged, this, [this](TStable* Changed, TStableChanges What) {
        if (Changed && Changed == Stable() && Concerns(What))
            MarkDirty();
    });
    connect(&notifier, &TRegisterNotifier::HorseChanged, this, [this](THorse* Horse, THorseChanges) { HorseChanged(Horse); });
    connect(&notifier, &TRegisterNotifier::FeedListChanged, this, [this](TFeedList* List) { FeedListChanged(List); });
}

void TStablePage::HorseChanged(THorse* Horse)
{
    if (ConcernsHorses() && Horse && Stable() && Horse->OwnerStablePtr == Stable())
        MarkDirty();
}

void TStablePage::FeedListChanged(TFeedList* List)
{
    TStable* stable = Stable();
    if (!ConcernsFeedLists() || !stable || !List)
        return;
    bool ours = List == &stable->StableFeedList();
    for (const QString& name : ours ? QStringList() : stable->ActiveHorseList())
        if (const THorse* horse = stable->GetHorse(name); horse && horse->FeedList.get() == List)
            ours = true;
    if (ours)
        MarkDirty();
}

void TStablePage::Refresh()
{
    FDirty = false;
    TStable* stable = Stable();
    if (!stable)
        return;
    try {
        Fill(*stable);
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
}

void TStablePage::MarkDirty()
{
    FDirty = true;
    if (!isVisible() || FQueued)
        return;
    FQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FQueued = false;
            if (FDirty && isVisible())
                Refresh();
        },
        Qt::QueuedConnection);
}

void TStablePage::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (FDirty)
        Refresh();
}
