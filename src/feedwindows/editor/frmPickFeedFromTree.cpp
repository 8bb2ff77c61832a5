/*
 * Lets the user pick one feed from a tree and keeps that pick after the dialog closes.
 * FillFromList builds the tree without check boxes. Activating a feed node, by double-click or
 * Return, writes its ID into the shared FeedIDPicked value, names it in the instruction line and
 * moves focus to Ready. Ready accepts only while FeedIDPicked holds a positive ID, which can be a
 * pick from an earlier opening in the same run. Cancel clears it and rejects.
 */
#include "frmPickFeedFromTree.h"

#include "foundation/ui/WidgetNames.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/images/uImageLists.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The pick lives in a function-local static, so every dialog shares it. The static initializer of
// reset runs once, so the clearing lambda is registered with the program-state reset on the first
// call only.
int& FeedIDPicked()
{
    static int picked = 0;
    static const bool reset = RegisterProgramStateReset([] { picked = 0; });
    (void)reset;
    return picked;
}

TfrmPickFeedFromTree::TfrmPickFeedFromTree(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmPickFeedFromTree"));
    resize(460, 560);
    auto* layout = new QVBoxLayout(this);

    paFeedPickerInfo = NewNamed<QWidget>(this, "paFeedPickerInfo");
    auto* top = new QHBoxLayout(paFeedPickerInfo);
    top->setContentsMargins(0, 0, 0, 0);
    lblInstruction = NewNamed<QLabel>(paFeedPickerInfo, "lblInstruction");
    lblInstruction->setWordWrap(true);
    imgReady = NewNamed<QToolButton>(paFeedPickerInfo, "imgReady");
    imgReady->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnCancel = NewNamed<QPushButton>(paFeedPickerInfo, "btnCancel");
    // With auto-default off, Cancel never becomes the dialog's default button, so Return pressed
    // elsewhere in the dialog does not cancel.
    btnCancel->setAutoDefault(false);
    top->addWidget(lblInstruction, 1);
    top->addWidget(imgReady);
    top->addWidget(btnCancel);
    layout->addWidget(paFeedPickerInfo);

    tvFeedPicker = NewNamed<QTreeWidget>(this, "tvFeedPicker");
    tvFeedPicker->setHeaderHidden(true);
    tvFeedPicker->setIconSize(QSize(20, 20));
    layout->addWidget(tvFeedPicker, 1);

    // Return on an item does what a double-click does.
    connect(tvFeedPicker, &QTreeWidget::itemActivated, this, [this] { tvFeedPickerDblClick(); });
    connect(imgReady, &QToolButton::clicked, this, [this] { imgReadyClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Tab runs from the tree to Ready, then to Cancel.
    setTabOrder(tvFeedPicker, imgReady);
    setTabOrder(imgReady, btnCancel);
    Oversett();
}

void TfrmPickFeedFromTree::Oversett()
{
    setWindowTitle(T("SelectTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("TemplateFeedTxt")));
    btnCancel->setText(T("CancelTxt"));
    btnCancel->setToolTip(T("CancelTxt"));
    imgReady->setText(T("ReadyTxt"));
    imgReady->setToolTip(T("ReadyTxt"));
    imgReady->setAccessibleName(T("ReadyTxt"));
    tvFeedPicker->setAccessibleName(TranslateNoun(QStringLiteral("TemplateFeedTxt")));
    lblInstruction->setText(T("SelectFeedTxt") + QStringLiteral(" ") + QStringLiteral("(") + T("DblClickTxt") +
                            QStringLiteral(")"));
}

void TfrmPickFeedFromTree::FillFromList(const TFeedList* List)
{
    FillFeedTree(List, tvFeedPicker, AllButDigestiveMedicalFeedClass);
    // A pick is a double-click, not a check: no check boxes.
    QList<QTreeWidgetItem*> pending;
    // Every item at every depth is visited through a queue. It starts with the top-level items,
    // and each item taken from it appends its children.
    for (int i = 0; i < tvFeedPicker->topLevelItemCount(); ++i)
        pending << tvFeedPicker->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeFirst();
        item->setData(0, Qt::CheckStateRole, QVariant());
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
    }
    // All branches are opened, so each feed shows without expanding its brand first.
    tvFeedPicker->expandAll();
    Oversett();
}

void TfrmPickFeedFromTree::tvFeedPickerDblClick()
{
    // The activated item is read as the current item; with none, the call does nothing.
    QTreeWidgetItem* item = tvFeedPicker->currentItem();
    if (!item)
        return;
    // Only feed nodes carry a pick. A brand or other node shows a message naming it and leaves
    // FeedIDPicked as it was.
    if (IsFeedNode(item)) {
        // The pick shows in the instruction line; Ready takes it.
        FeedIDPicked() = NodeID(item);
        lblInstruction->setText(T("SelectedFeedTxt") + QStringLiteral(": ") + item->text(0));
        // With focus on Ready, the next Return reaches keyPressEvent and confirms the pick.
        imgReady->setFocus();
        return;
    }
    UserNotifier().ShowMessage(T("FeedNotSelectedTxt") + QStringLiteral(": ") + item->text(0) +
                               QStringLiteral("\r\n") + T("ContinueTxt"));
}

void TfrmPickFeedFromTree::imgReadyClick()
{
    // 0 means nothing was picked in this run. Any positive ID is accepted, even one from an
    // earlier opening.
    if (FeedIDPicked() <= 0) {
        UserNotifier().ShowMessage(T("FeedNotSelectedTxt"));
        done(QDialog::Rejected);
        return;
    }
    done(QDialog::Accepted);
}

void TfrmPickFeedFromTree::keyPressEvent(QKeyEvent* Event)
{
    // Return on Ready presses it, as a click does. Return on a feed of the tree comes here
    // too, after the tree picked the feed and gave Ready the focus: the feed is taken.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && focusWidget() == imgReady) {
        imgReadyClick();
        return;
    }
    // Other keys go to QDialog. Escape there rejects the dialog without clearing FeedIDPicked,
    // unlike Cancel.
    QDialog::keyPressEvent(Event);
}

void TfrmPickFeedFromTree::btnCancelClick()
{
    // Clearing the pick means a later Ready without a new pick is refused.
    FeedIDPicked() = 0;
    UserNotifier().ShowMessage(T("FeedNotSelectedTxt"));
    done(QDialog::Rejected);
}
