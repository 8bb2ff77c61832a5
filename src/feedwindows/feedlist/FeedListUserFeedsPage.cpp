/*
 * Builds the page where the user picks their own feeds by year and use and then acts on them. The
 * anonymous-namespace helpers make checkable lists that carry an int under Qt::UserRole, and radio
 * boxes whose buttons share one parent. Fill resets the page: the year list is rebuilt from the
 * host's list, the results are cleared and the action panel is hidden. After that, the statistics
 * line is filled. Start selection fills the result list from FYearItems, the ticked year indexes
 * and the chosen base. Ticking results shows the action panel with a summary. Export, removal and
 * new-list creation all work on the ticked feed IDs. Signal blockers keep list rebuilds from
 * reaching the itemChanged handler.
 */
#include "feedwindows/feedlist/FeedListUserFeedsPage.h"

#include "feedwindows/common/FeedWidgets.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WaitCursor.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedReports.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {


// Row selection is separate from the check boxes: extended selection lets the user select several
// rows with Shift and Ctrl.
QListWidget* CheckList(QWidget* Parent, const char* Name)
{
    auto* list = NewNamed<QListWidget>(Parent, Name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// The item is already in List when its flags and check state are set, so these changes emit
// itemChanged. That is why callers block signals while filling clbSelectedFeeds.
void AddCheckItem(QListWidget* List, const QString& Text, int Data)
{
    auto* item = new QListWidgetItem(Text, List);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, Data);
}

// Returns the UserRole values of checked rows, in list order. For clbYears these are indexes into
// FYearItems; for clbSelectedFeeds they are feed IDs. Example: three year rows with rows 0 and 2
// ticked give {0, 2}.
QList<int> CheckedData(const QListWidget* List)
{
    QList<int> data;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            data << List->item(i)->data(Qt::UserRole).toInt();
    return data;
}

// The buttons share the box as parent, so Qt's auto-exclusive radios let only one be checked per
// box. The box must come from RadioGroup, because Box->layout() is used here.
QRadioButton* Radio(QGroupBox* Box, const char* Name)
{
    auto* radio = NewNamed<QRadioButton>(Box, Name);
    Box->layout()->addWidget(radio);
    return radio;
}

// The layout is installed on the box at creation; Radio then adds buttons to it.
QGroupBox* RadioGroup(QWidget* Parent, const char* Name)
{
    auto* box = NewNamed<QGroupBox>(Parent, Name);
    new QVBoxLayout(box);
    return box;
}

} // namespace

TUserFeedsPage::TUserFeedsPage(IFeedListPageHost& Host, QWidget* Parent) : TFeedListPageWidget(Host, "tsManageUserFeeds", Parent)
{
    auto* layout = new QVBoxLayout(this);
    AddReadyButton(layout, "ImgOwnfeeds");
    layout->setContentsMargins(0, 0, 0, 0);
    lblUserdataStatistics = NewNamed<QLabel>(this, "lblUserdataStatistics");
    lblUserdataStatistics->setWordWrap(true);
    layout->addWidget(lblUserdataStatistics);

    auto* body = new QHBoxLayout;
    auto* select = new QVBoxLayout;
    paSortAndSelect = NewHeader(this, "paSortAndSelect", KGreenHeader);
    clbYears = CheckList(this, "clbYears");
    rgSelectionBase = RadioGroup(this, "rgSelectionBase");
    rbAllFeeds = Radio(rgSelectionBase, "rbAllFeeds");
    rbFeedsInUse = Radio(rgSelectionBase, "rbFeedsInUse");
    rbFeedsNotInUse = Radio(rgSelectionBase, "rbFeedsNotInUse");
    btnStartSelection = NewNamed<QPushButton>(this, "btnStartSelection");
    btnResetSelection = NewNamed<QPushButton>(this, "btnResetSelection");
    select->addWidget(paSortAndSelect);
    select->addWidget(clbYears, 1);
    select->addWidget(rgSelectionBase);
    auto* selectButtons = new QHBoxLayout;
    selectButtons->addWidget(btnStartSelection);
    selectButtons->addWidget(btnResetSelection);
    select->addLayout(selectButtons);
    body->addLayout(select, 1);

    auto* result = new QVBoxLayout;
    clbSelectedFeeds = CheckList(this, "clbSelectedFeeds");
    btnSelectAllFeeds = NewNamed<QPushButton>(this, "btnSelectAllFeeds");
    btnDeselectAll = NewNamed<QPushButton>(this, "btnDeselectAll");
    result->addWidget(clbSelectedFeeds, 1);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->addWidget(btnSelectAllFeeds);
    resultButtons->addWidget(btnDeselectAll);
    result->addLayout(resultButtons);
    body->addLayout(result, 2);

    paUserfeedActions = NewNamed<QWidget>(this, "paUserfeedActions");
    auto* actions = new QVBoxLayout(paUserfeedActions);
    paUserfeedActionsHeader = new QLabel(paUserfeedActions);
    // Copies the header style of paSortAndSelect, so both headers look alike without a second
    // NewHeader.
    paUserfeedActionsHeader->setStyleSheet(paSortAndSelect->styleSheet());
    lblSelectedfeedsSummary = NewNamed<QLabel>(paUserfeedActions, "lblSelectedfeedsSummary");
    lblSelectedfeedsSummary->setWordWrap(true);
    // Room for three lines, so the panel does not jump in height as the summary text grows or
    // shrinks.
    lblSelectedfeedsSummary->setMinimumHeight(lblSelectedfeedsSummary->fontMetrics().lineSpacing() * 3);
    rgNutrientDryMatter = RadioGroup(paUserfeedActions, "rgNutrientDryMatter");
    rbPerKgFeed = Radio(rgNutrientDryMatter, "rbUserFeedsPerKgFeed");
    rbPerKgDM = Radio(rgNutrientDryMatter, "rbUserFeedsPerKgDM");
    rgNutrientAnalysis = RadioGroup(paUserfeedActions, "rgNutrientAnalysis");
    rbAnalysedNutrients = Radio(rgNutrientAnalysis, "rbAnalysedNutrients");
    rbAllNutrients = Radio(rgNutrientAnalysis, "rbAllNutrients");
    btnExportAsCSVFile = NewNamed<QPushButton>(paUserfeedActions, "btnExportAsCSVFile");
    btnRemoveFeedsFromServer = NewNamed<QPushButton>(paUserfeedActions, "btnRemoveFeedsFromServer");
    btnCreateNewFeedList = NewNamed<QPushButton>(paUserfeedActions, "btnCreateNewFeedList");
    meReportUserfeedAction = NewNamed<QPlainTextEdit>(paUserfeedActions, "meReportUserfeedAction");
    meReportUserfeedAction->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{paUserfeedActionsHeader, lblSelectedfeedsSummary, rgNutrientDryMatter,
                                                      rgNutrientAnalysis, btnExportAsCSVFile, btnRemoveFeedsFromServer,
                                                      btnCreateNewFeedList})
        actions->addWidget(w);
    actions->addWidget(meReportUserfeedAction, 1);
    body->addWidget(paUserfeedActions, 2);
    layout->addLayout(body, 1);
    // Defaults: values per kg dry matter, analysed nutrients only, and all feeds as the base.
    rbPerKgDM->setChecked(true);
    rbAnalysedNutrients->setChecked(true);
    rbAllFeeds->setChecked(true);

    connect(btnStartSelection, &QPushButton::clicked, this, [this] { btnStartSelectionClick(); });
    connect(btnResetSelection, &QPushButton::clicked, this, [this] { btnResetSelectionClick(); });
    connect(btnSelectAllFeeds, &QPushButton::clicked, this, [this] { SelectAllFeeds(true); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { SelectAllFeeds(false); });
    // Any check change, in either direction, re-evaluates the action panel.
    connect(clbSelectedFeeds, &QListWidget::itemChanged, this, [this] { clbSelectedFeedsClickCheck(); });
    connect(clbSelectedFeeds, &QListWidget::itemDoubleClicked, this, [this] { clbSelectedFeedsDblClick(); });
    connect(btnExportAsCSVFile, &QPushButton::clicked, this, [this] { btnExportAsCSVFileClick(); });
    connect(btnRemoveFeedsFromServer, &QPushButton::clicked, this, [this] { btnRemoveFeedsFromServerClick(); });
    connect(btnCreateNewFeedList, &QPushButton::clicked, this, [this] { btnCreateNewFeedListClick(); });
    // Texts are set before the first show; the window calls Oversett again when the language
    // changes.
    Oversett();
}

void TUserFeedsPage::Oversett()
{
    paSortAndSelect->setText(T("SelectTxt") + u' ' + TranslateNoun(QStringLiteral("FeedsTxt")));
    clbYears->setAccessibleName(T("YearsTxt"));
    rgSelectionBase->setTitle(T("SelectionBaseTxt"));
    rbAllFeeds->setText(T("AllFeedsTxt"));
    rbFeedsInUse->setText(T("FeedsInUseTxt"));
    rbFeedsNotInUse->setText(T("FeedsNotInUseTxt"));
    btnStartSelection->setText(T("SelectTxt"));
    btnResetSelection->setText(T("ResetTxt"));
    clbSelectedFeeds->setAccessibleName(T("SelectedFeedsTxt"));
    btnSelectAllFeeds->setText(T("SelectAllFeedsTxt"));
    btnDeselectAll->setText(T("DeSelectTxt"));
    paUserfeedActionsHeader->setText(T("SelectTaskTxt"));
    meReportUserfeedAction->setAccessibleName(T("SelectTaskTxt"));
    rgNutrientDryMatter->setTitle(T("NutrientTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("ValueTxt")));
    rbPerKgFeed->setText(T("PerKgFeedTxt"));
    rbPerKgDM->setText(T("PerKgDMTxt"));
    rgNutrientAnalysis->setTitle(T("NutrientTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("StatusTxt")));
    rbAnalysedNutrients->setText(T("AnalysedNutrientsTxt"));
    rbAllNutrients->setText(T("AllTxt") + u' ' + TranslateNoun(QStringLiteral("NutrientsTxt")));
    btnExportAsCSVFile->setText(T("SaveAsTxt") + QStringLiteral(" Excel"));
    btnRemoveFeedsFromServer->setText(T("DeleteFeedsTxt"));
    btnCreateNewFeedList->setText(T("AddToNewFeedListTxt"));
}

TUserFeedBase TUserFeedsPage::Base() const
{
    // In-use is checked first, then not-in-use. All feeds is the fallback, including the case
    // where no radio is checked.
    return rbFeedsInUse->isChecked() ? ubFeedsInUse : rbFeedsNotInUse->isChecked() ? ubFeedsNotInUse : ubAllFeeds;
}

QList<int> TUserFeedsPage::TickedFeeds() const { return CheckedData(clbSelectedFeeds); }
QList<int> TUserFeedsPage::TickedYears() const { return CheckedData(clbYears); }

void TUserFeedsPage::InitTsManageUserfeeds()
{
    Oversett();
    rbAllFeeds->setChecked(true);
    clbYears->clear();
    FYearItems.clear();
    if (const TFeedList* list = FHost.List())
        FYearItems = UserFeedYearItems(*list);
    for (int i = 0; i < FYearItems.size(); ++i)
        AddCheckItem(clbYears, FYearItems[i].Text, i);
    meReportUserfeedAction->clear();
    // The blocker holds to the end of the function, so clearing the results fires no itemChanged.
    const QSignalBlocker block(clbSelectedFeeds);
    clbSelectedFeeds->clear();
    // The panel stays hidden until a result is ticked.
    paUserfeedActions->hide();
}

void TUserFeedsPage::tsManageUserFeedsEnter()
{
    if (const TFeedList* list = FHost.List())
        lblUserdataStatistics->setText(UserFeedStatistics(*list));
}

void TUserFeedsPage::btnStartSelectionClick()
{
    const QList<int> years = TickedYears();
    // With no year ticked, only a message appears; the previous results stay.
    if (years.isEmpty()) {
        UserNotifier().ShowMessage(NoYearSelectedMessage());
        return;
    }
    // The rebuilt results start unticked, so the panel is hidden to match.
    paUserfeedActions->hide();
    TWaitCursor wait;
    const QSignalBlocker block(clbSelectedFeeds);
    clbSelectedFeeds->clear();
    for (const TUserFeedItem& item : UserFeedResultItems(SelectUserFeeds(FYearItems, years, Base())))
        AddCheckItem(clbSelectedFeeds, item.Text, item.FeedID);
}

void TUserFeedsPage::btnResetSelectionClick() { InitTsManageUserfeeds(); }

void TUserFeedsPage::clbSelectedFeedsClickCheck()
{
    const QList<int> ticked = TickedFeeds();
    // With nothing ticked the panel is hidden and the summary is not updated.
    if (ticked.isEmpty()) {
        paUserfeedActions->hide();
        return;
    }
    paUserfeedActions->show();
    lblSelectedfeedsSummary->setText(
        UserFeedSelectionSummary(static_cast<int>(ticked.size()), Base(), FYearItems, TickedYears()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TUserFeedsPage::SelectAllFeeds(bool Ticked)
{
    {
        // The inner scope releases the blocker before the single summary update. Without the
        // blocker, the handler would run once per item.
        const QSignalBlocker block(clbSelectedFeeds);
        for (int i = 0; i < clbSelectedFeeds->count(); ++i)
            clbSelectedFeeds->item(i)->setCheckState(Ticked ? Qt::Checked : Qt::Unchecked);
    }
    clbSelectedFeedsClickCheck();
}

void TUserFeedsPage::clbSelectedFeedsDblClick()
{
    const QListWidgetItem* item = clbSelectedFeeds->currentItem();
    // Without a current item or a feed collection nothing opens. A feed ID not found in the
    // collection is skipped as well.
    if (!item || !GFeedCollection())
        return;
    if (const auto feed = GFeedCollection()->GetFeed(item->data(Qt::UserRole).toInt()))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed, false), feed->FeedName(), wtMedium, false);
}

void TUserFeedsPage::btnExportAsCSVFileClick()
{
    const QList<int> ticked = TickedFeeds();
    if (ticked.isEmpty())
        return;
    // The per-kg-DM choice sets both the proposed file name and the values written.
    const bool dm = rbPerKgDM->isChecked();
    const QString proposed = UserFeedsCSVFileName(dm);
    const QString file = AskSaveFileName(this, QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"),
                                         TPreferences::UserCSVFilesFolder(), QFileInfo(proposed).fileName());
    if (file.isEmpty())
        return;
    QStringList report;
    const bool saved = SaveUserFeedsCSV(file, ticked, dm, rbAnalysedNutrients->isChecked(), report);
    // On success the report lines go into the page's log. On failure they are shown as a message,
    // joined with CRLF.
    if (saved)
        meReportUserfeedAction->appendPlainText(report.join(u'\n'));
    else
        UserNotifier().ShowMessage(report.join(QStringLiteral("\r\n")));
}

void TUserFeedsPage::btnRemoveFeedsFromServerClick()
{
    const QList<int> ticked = TickedFeeds();
    if (ticked.isEmpty())
        return;
    const TUserFeedQuestion q = RemovalQuestion(static_cast<int>(ticked.size()));
    // Any answer but Yes aborts, with a message saying so.
    if (UserNotifier().Ask(TDialogKind::YesCancel, q.Caption, q.Title + QStringLiteral("\r\n") + q.Text) !=
        TDialogAnswer::Yes) {
        UserNotifier().ShowMessage(T("OperationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("AbortedTxt")));
        return;
    }
    TFeedList* list = FHost.List();
    // Without a list nothing is removed, after the user has already confirmed.
    if (!list)
        return;
    TUserFeedRemoval removal;
    {
        // The wait cursor's scope ends before the message box, so the normal cursor is back while
        // the message is shown.
        TWaitCursor wait;
        meReportUserfeedAction->clear();
        removal = RemoveUserFeedsFromServer(*list, ticked);
    }
    UserNotifier().ShowMessage(removal.Message);
    lblSelectedfeedsSummary->clear();
    // Init clears the log and the results. The lines of kept feeds are appended after it, so they
    // survive the reset.
    InitTsManageUserfeeds();
    for (const QString& line : removal.Kept)
        meReportUserfeedAction->appendPlainText(line);
    // The statistics change after removal, so they are read again.
    tsManageUserFeedsEnter();
}

void TUserFeedsPage::btnCreateNewFeedListClick()
{
    // Ticked IDs are read before the dialog opens, from the list as it is now.
    const QList<int> ticked = TickedFeeds();
    TfrmStringEdit* dialog = frmStringEdit();
    dialog->setWindowTitle(T("NewTxt") + u' ' + T("FeedListTxt"));
    dialog->SetExplanation(T("NameTxt") + u':');
    dialog->SetDefaultName(ProposedNewFeedListName());
    // Cancel leaves everything as it was.
    if (dialog->exec() != QDialog::Accepted)
        return;
    const TNewUserFeedList made = CreateUserFeedList(dialog->DefaultName(), ticked);
    if (!made.Created) {
        UserNotifier().ShowMessage(made.Message);
        return;
    }
    // On success the statistics line is refreshed and the message goes to the log rather than into
    // a dialog.
    tsManageUserFeedsEnter();
    meReportUserfeedAction->appendPlainText(made.Message);
}
