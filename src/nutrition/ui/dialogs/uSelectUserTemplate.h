#pragma once
// The picker of a template feed from one of the feed lists of the main window's object
// tree (asked for through IShellServices). Shown modally: mrOk with SelectedFeedID (and
// SelectedFeedName) when a feed was accepted, mrCancel otherwise. The answer of the
// import dialogs, TTemplateFeedSelection, is declared in uLabAnalysis.h.

#include "nutrition/common/FeedConst.h"
#include "nutrition/lab/uLabAnalysis.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFeed;
class TFeedList;

class TfrmSelectUserTemplate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectUserTemplate(QWidget* parent = nullptr);

    // Set by the caller: the feed list the import works for, and the imported feed's
    // type, whose feed class the tree shows.
    TFeedList* ActiveFeedListPtr = nullptr;
    TFeedType FortypeXMLFeed = pasture;
    // The answer: the accepted feed's ID in its list and its name.
    int SelectedFeedID = 0;
    QString SelectedFeedName;
    // The tree node last looked at; the feed class shown.
    QTreeWidgetItem* SelectedFeedNode = nullptr;
    TFeedClass FeedClass;

    // The list shown in the tree; nullptr when the chosen name has no list.
    TFeedList* DisplayedFeedList() const { return DisplayedFeedListPtr; }
    // The working collection's feed of the selected tree node; nullptr for a node that
    // is no feed (the list, a group or a brand) and when nothing is selected.
    std::shared_ptr<TFeed> SelectedFeed() const;
    // Whether a node carries the mark (state picture 59) that a click puts on every feed
    // node bearing the selected feed's name.
    bool IsNodeMarked(const QTreeWidgetItem* Node) const;

    void Oversett();

    // Shows a feed's nutrient page (double-click on a feed): by default a new
    // information window (ShowHtmlWindow, medium width, no navigation buttons).
    std::function<void(const QString& Html, const QString& Caption)> ShowFeedReport;

    QPushButton* btnAccept;
    QPushButton* btnNoTemplateFeed;
    QLabel* paSelectTemplateHeader;
    QComboBox* cbTemplateFeedLists;
    QTreeWidget* tvSelectTemplateFeed;

    static constexpr int MarkedStateIndex = 59;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FeedListChanged();
    void TreeClick();
    void TreeDoubleClick();
    void AcceptClick();

    TFeedList* DisplayedFeedListPtr = nullptr;
};

// The one shared instance, made when first asked for; it lives until the application
// ends.
TfrmSelectUserTemplate* frmSelectUserTemplate();
