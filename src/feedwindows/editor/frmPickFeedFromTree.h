#pragma once
// The template picker of the feed editor: a tree of the feeds of the user's editable
// brands; a double-click on a feed picks it (the instruction line names it and Ready takes
// the focus), Ready (or Return on it) confirms the pick (the last one of the run when none
// was made now), Return on a feed does both, Cancel forgets it.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFeedList;

// The feed ID of the last pick of the run; 0 for none. The program state's reset clears it.
int& FeedIDPicked();

class TfrmPickFeedFromTree : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPickFeedFromTree(QWidget* Parent = nullptr);

    void Oversett();
    // The tree of List's feeds of every type but digestive and medical.
    void FillFromList(const TFeedList* List);
    void tvFeedPickerDblClick();
    void imgReadyClick();
    void btnCancelClick();

    QWidget* paFeedPickerInfo = nullptr;
    QLabel* lblInstruction = nullptr;
    QToolButton* imgReady = nullptr;
    QPushButton* btnCancel = nullptr;
    QTreeWidget* tvFeedPicker = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
