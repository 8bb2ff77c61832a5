/*
 * Connects the overview's formulate button, and double clicks on the missing-feeds panel, to one
 * handler. That handler saves the window's controls into the horse and runs FormulateRation with
 * the two askers. It then refreshes the ration tab's caption, the overview buttons and the
 * missing-feeds panel. Unless the result is cancelled, it also shows the feeding tabs and opens
 * either the selection or the allocation page. AskRationChoice defaults to a three-button message
 * box.
 */
#include "frmHorseFormulate.h"

#include "foundation/core/UserNotifier.h"
#include "horsewindows/horse/frmHorse.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowRoutines.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

THorseFormulateRation::THorseFormulateRation(TfrmHorse& Window) : QObject(&Window), FWindow(Window)
{
    // The asker is a plain member and can be replaced after construction; this default forwards to
    // the static message-box helper with the window as parent.
    AskRationChoice = [this](const QString& Caption, const QString& Title, const QStringList& Buttons) {
        return AskRationChoiceInBox(&FWindow, Caption, Title, Buttons);
    };
    // Built before the window takes its client widget: the controls are found from the page control's parent.
    QWidget* client = FWindow.pcForm->parentWidget();
    if (auto* button = client->findChild<QPushButton*>(QStringLiteral("btnFormulateRation"))) {
        // The overview's plain page switch gives way to formulating.
        QObject::disconnect(button, &QPushButton::clicked, &FWindow, nullptr);
        connect(button, &QPushButton::clicked, this, [this] { btnFormulateRationClick(); });
    }
    // Either widget may be absent; each one found sends its events to eventFilter, which
    // formulates on a double click.
    for (const char* name : {"paMissingFeeds", "lblMissingFeedsInfo"})
        if (auto* w = client->findChild<QWidget*>(QString::fromLatin1(name)))
            w->installEventFilter(this);
}

TRationChoice THorseFormulateRation::AskRationChoiceInBox(QWidget* Parent, const QString& Caption,
                                                          const QString& Title, const QStringList& Buttons)
{
    QMessageBox box(QMessageBox::NoIcon, Caption, Title, QMessageBox::NoButton, Parent);
    // QStringList::value gives an empty string past the list's end, so fewer than three names give
    // blank buttons instead of failing.
    QAbstractButton* yes = box.addButton(Buttons.value(0), QMessageBox::YesRole);
    QAbstractButton* no = box.addButton(Buttons.value(1), QMessageBox::NoRole);
    QAbstractButton* cancel = box.addButton(Buttons.value(2), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    box.setDefaultButton(static_cast<QPushButton*>(yes));
    box.exec();
    if (box.clickedButton() == yes)
        return TRationChoice::Yes;
    if (box.clickedButton() == no)
        return TRationChoice::No;
    // Any other outcome, including a box closed with no click, counts as Cancel.
    return TRationChoice::Cancel;
}

void THorseFormulateRation::btnFormulateRationClick()
{
    THorse* h = FWindow.HO();
    if (!h)
        return;
    try {
        // Edits still in the window's controls go into the horse first, so formulating works on
        // current data.
        FWindow.ControlsToHorse();
        const TFormulateRationResult result = FormulateRation(*h, AskRationChoice, AskRationName);
        // The ration tab's caption is rebuilt from the feed list; this and the next two refreshes
        // run even for a cancelled result.
        if (QWidget* ration = FWindow.pcFeeding->findChild<QWidget*>(QStringLiteral("tsRation")))
            FWindow.pcFeeding->setTabText(FWindow.pcFeeding->indexOf(ration), RationCaptionText(*h->FeedList));
        FWindow.UpdateOverviewButtons();
        FWindow.ShowMissingFeedsPanel();
        if (result.Cancelled)
            return;
        FWindow.SetFeedingTabVisibility();
        if (!result.ToAllocation) {
            FWindow.ShowFeedingPage(QStringLiteral("tsSelectFeeds"));
        } else {
            FWindow.ShowFeedingPage(QStringLiteral("tsAllocateFeed"));
            FWindow.actPageReadyExecute(QStringLiteral("imgFeedSelectionReady"));
        }
    } catch (const std::exception& e) {
        // An exception from saving or formulating becomes a message, and the steps after the
        // throwing one are skipped.
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

bool THorseFormulateRation::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only double clicks are consumed; every other event goes on to the base filter.
    if (Event->type() == QEvent::MouseButtonDblClick) {
        btnFormulateRationClick();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}
