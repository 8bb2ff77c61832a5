/*
 * Shows one stable in the stable window: a coloured top panel, a form for the name, owner and
 * model-stable switch, the number of meals with a grid of meal times, planned treatments and a
 * tree of the active horses. Fill loads every widget from the stable with FFilling set, so the
 * meal spin box's handler does not write the loaded value back. Edits go back to the stable
 * through NameExit, StoreEdits, the owner field's callbacks and the meal handlers. The selected
 * horse is looked up again by name from the tree each time it is needed. When focus leaves the
 * meal grid, the stable is pushed to the server.
 */
#include "StableInformationPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/uGridView.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/frames/uOwnerField.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/contacts/AdrObj.h"
#include "output/horsemail/IMailWindow.h"
#include "output/mail/EMailUI.h"
#include "register/horse/uHorse.h"
#include "register/stablepages/uStableFeeding.h"
#include "register/stablepages/uStableWindow.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IStableRegister.h"
#include "register/seams/ITreeSelection.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStable.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Item data role on each tree node that holds the horse's name. SelectedHorse reads it back and
// looks the horse up in the stable. A node with an empty name is not a horse and yields null.
constexpr int KHorseNameRole = Qt::UserRole + 1;
// The meal grid grows by one row of height per meal up to this count, and more meals scroll: 8
// meals get the height of 6 rows.
constexpr int KMaxMealRowsShown = 6;

// Accepts the keys the name edit allows; Enter moves on.
class TStableNameKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Only key presses are checked; every other event passes through. Returning true drops the key
    // before the edit sees it.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        // The cast holds because the event type was checked as KeyPress just above.
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // As Tab does: on to the next control of the tab order.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab is sent to the edit itself. Returning true then keeps the Enter key from
            // reaching the edit.
            QCoreApplication::sendEvent(Watched, &tab);
            return true;
        }
        const QString text = key->text();
        // Only a single printable character that IsStableNameKeyAccepted refuses is dropped. Keys
        // with no text or control text, such as arrows or Backspace, always pass, so the edit can
        // still be moved in and trimmed.
        return text.size() == 1 && text.at(0).isPrint() && !IsStableNameKeyAccepted(text.at(0));
    }
};

// Three horse heads side by side: the stable has horse groups.
QPixmap GroupsPicture()
{
    // The heads are 26 wide and placed every 11 pixels, so each overlaps the next; the one drawn
    // later lies on top. The middle head sits at y 0 and the outer two at y 6, so 6 + 18 fills the
    // 24-pixel height.
    QImage image(40, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QImage head = TdmImageLists::DrawPicture(26, 18);
    for (int x : {0, 11, 22})
        p.drawImage(QPoint(x, x == 11 ? 0 : 6), head);
    // Painting is ended before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

// ---- the meal-time grid ---------------------------------------------------------------------

QWidget* TMealTimeDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The time editor has no frame so it fits inside the grid cell, and it edits hours and minutes
    // only.
    auto* editor = NewNamed<TTimeEdit>(Parent, "edMealTime");
    editor->setDisplayFormat(QStringLiteral("hh:mm"));
    editor->setAlignment(Qt::AlignCenter);
    editor->setFrame(false);
    return editor;
}

// Loads the cell's edit-role value as a time; any editor that is not a time edit is left as it is.
void TMealTimeDelegate::ShowCell(QWidget* Editor, const QModelIndex& Index) const
{
    if (auto* e = qobject_cast<QTimeEdit*>(Editor))
        e->setTime(Index.data(Qt::EditRole).toTime());
}

// Writes the edited time back under the edit role; the model decides what storing it means.
void TMealTimeDelegate::StoreCell(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    if (auto* e = qobject_cast<QTimeEdit*>(Editor))
        Model->setData(Index, e->time(), Qt::EditRole);
}

// ---- the page ----------------------------------------------------------------------------------

TStableInformationPage::TStableInformationPage(IStablePageHost& Host) : TStablePage(Host, "tsInformation")
{
    // A two-column grid: the top panel spans both columns; on the left are the form, the meals and
    // the treatments (which take spare height); on the right are the active horses. Stretch 3 to 2
    // gives the left side three fifths of the width.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(BuildTopPanel(), 0, 0, 1, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(BuildForm());
    left->addLayout(BuildMeals());
    left->addWidget(BuildPendingTreatments(), 1);
    left->addStretch(0);
    grid->addLayout(left, 1, 0);
    grid->addWidget(BuildActiveHorses(), 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // Both connectors use the widgets created by the Build calls above, so they must come after
    // them.
    ConnectOwner();
    ConnectCommands();
    // The application-wide focus signal catches a move from the grid, or from any child of it such
    // as an open time editor, to somewhere outside. Moves within the grid do not count.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        const auto inTable = [this](QWidget* W) { return W && (W == otMealTimes || otMealTimes->isAncestorOf(W)); };
        if (inTable(Old) && !inTable(Now))
            MealTableLeft();
    });
}

QWidget* TStableInformationPage::BuildTopPanel()
{
    // Picture, name and the stable feed list's update line, its buttons, archive,
    // quarantine and groups, the horses' picture.
    auto* top = NewNamed<QFrame>(this, "paStableTop");
    // The background is limited by object name to this frame, so frames inside it keep their own
    // look; every label in it is drawn white.
    top->setStyleSheet(QStringLiteral("QFrame#paStableTop { background-color: #6B8E23; } QLabel { color: white; }"));
    auto* row = new QHBoxLayout(top);
    imgStableFlag = NewNamed<QLabel>(top, "imgStableFlag");
    imgStableFlag->setFixedSize(40, 40);
    // The page's eventFilter shows the stable's information message when the picture is
    // double-clicked.
    imgStableFlag->installEventFilter(this);
    lblStableName = NewNamed<QLabel>(top, "lblStableName");
    lblStableName->setTextFormat(Qt::PlainText);
    QFont big = lblStableName->font();
    // The stable's name is drawn six points larger than the label font and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblStableName->setFont(big);
    lblStableAndFeedListUpdate = NewNamed<QLabel>(top, "lblStableAndFeedListUpdate");
    lblStableAndFeedListUpdate->setTextFormat(Qt::PlainText);
    // A long name or line is cut rather than widen the page beyond its window (its tip
    // gives it whole); they keep one line each, so the page's height stays as it is.
    for (QLabel* label : {lblStableName, lblStableAndFeedListUpdate})
        label->setMinimumWidth(60);
    auto* names = new QVBoxLayout;
    names->addWidget(lblStableName);
    names->addWidget(lblStableAndFeedListUpdate);
    btnShowStableFeedList = NewNamed<QPushButton>(top, "btnShowStableFeedList");
    btnSyncFeedPrices = NewNamed<QPushButton>(top, "btnSyncFeedPrices");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnShowStableFeedList);
    buttons->addWidget(btnSyncFeedPrices);
    lblArchiveInfo = NewNamed<QLabel>(top, "lblArchiveInfo");
    imgQuarantine = NewNamed<QLabel>(top, "imgQuarantine");
    imgHorseGroupsPresent = NewNamed<QLabel>(top, "imgHorseGroupsPresent");
    // The picture is set once here; FillTopPanel shows it only when the stable has horse groups.
    imgHorseGroupsPresent->setPixmap(GroupsPicture());
    imgActiveHorses = NewNamed<QLabel>(top, "imgActiveHorses");
    imgActiveHorses->setFixedSize(40, 40);
    row->addWidget(imgStableFlag);
    row->addLayout(names, 1);
    row->addLayout(buttons);
    for (QLabel* label : {lblArchiveInfo, imgQuarantine, imgHorseGroupsPresent, imgActiveHorses})
        row->addWidget(label);
    return top;
}

QLayout* TStableInformationPage::BuildForm()
{
    auto* column = new QVBoxLayout;
    paStableInformationHeader = NewStableHeader(this, "paStableInformationHeader");
    column->addWidget(paStableInformationHeader);
    auto* form = new QGridLayout;
    lblStableNameCaption = NewNamed<QLabel>(this, "lblStableNameCaption");
    edStableName = NewNamed<QLineEdit>(this, "edStableName");
    // A stable name can have at most 60 characters.
    edStableName->setMaxLength(60);
    // Two filters: the key filter is owned by the edit and drops refused characters, turning Enter
    // into Tab. The page's own filter records the name on focus-in. Qt runs the filter installed
    // last first, so the page sees each event before the key filter does.
    edStableName->installEventFilter(new TStableNameKeyFilter(edStableName));
    edStableName->installEventFilter(this);
    // Through the watch, NameExit renames the stable from the edit's text.
    TFieldEdit::Watch(edStableName, [this] { NameExit(); });
    lblStableNameCaption->setBuddy(edStableName);
    lblStableOwner = NewNamed<QLabel>(this, "lblStableOwner");
    // The owner field creates its edit and its list under the given names; this page places both
    // in its own grid.
    FOwnerField = new TOwnerField(this, QStringLiteral("edStableOwner"), QStringLiteral("lbStableOwner"));
    lblStableOwner->setBuddy(FOwnerField->Edit());
    btnRegistrer = NewNamed<QPushButton>(this, "btnRegistrer");
    btnReset = NewNamed<QPushButton>(this, "btnReset");
    btnHelpContacts_Stable = NewNamed<QToolButton>(this, "btnHelpContacts_Stable");
    cbIsModelHorseStable = NewNamed<QCheckBox>(this, "cbIsModelHorseStable");
    btnModelStableHelp = NewNamed<QToolButton>(this, "btnModelStableHelp");
    // A small question mark beside what it explains.
    for (QToolButton* help : {btnHelpContacts_Stable, btnModelStableHelp}) {
        help->setText(QStringLiteral("?"));
        help->setAutoRaise(false);
    }
    btnEmail_Stableinfo = NewNamed<QPushButton>(this, "btnEmail_Stableinfo");
    form->addWidget(lblStableNameCaption, 0, 0);
    // The name spans columns 1 to 4. The owner edit takes column 1, its two buttons and help take
    // columns 2 to 4, and the owner list spans columns 1 to 3 below.
    form->addWidget(edStableName, 0, 1, 1, 4);
    form->addWidget(lblStableOwner, 1, 0);
    form->addWidget(FOwnerField->Edit(), 1, 1);
    form->addWidget(btnRegistrer, 1, 2);
    form->addWidget(btnReset, 1, 3);
    form->addWidget(btnHelpContacts_Stable, 1, 4);
    form->addWidget(FOwnerField->List(), 2, 1, 1, 3);
    auto* model = new QHBoxLayout;
    model->addWidget(cbIsModelHorseStable);
    model->addWidget(btnModelStableHelp);
    model->addStretch(1);
    form->addLayout(model, 3, 1, 1, 3);
    form->addWidget(btnEmail_Stableinfo, 4, 1);
    form->setColumnStretch(1, 1);
    column->addLayout(form);
    return column;
}

QLayout* TStableInformationPage::BuildMeals()
{
    auto* column = new QVBoxLayout;
    paMealsHeader = NewStableHeader(this, "paMealsHeader");
    column->addWidget(paMealsHeader);
    auto* meals = new QHBoxLayout;
    lblNoMeals = NewNamed<QLabel>(this, "lblNoMeals");
    nfNoMeals = NewNamed<QSpinBox>(this, "nfNoMeals");
    // 0 (a stable without meals as loaded) shows empty and is never stored.
    nfNoMeals->setRange(0, KMaxMealCount);
    // A space rather than an empty string, because Qt turns the special value text off when it is
    // empty.
    nfNoMeals->setSpecialValueText(QStringLiteral(" "));
    lblNoMeals->setBuddy(nfNoMeals);
    otMealTimes = NewNamed<TGridView>(this, "otMealTimes");
    // Typing any key in a cell starts editing it, so times can be entered without a double click.
    otMealTimes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    otMealTimes->setSelectionMode(QAbstractItemView::SingleSelection);
    otMealTimes->verticalHeader()->hide();
    // Rows as high as a line of text; the meal's number as wide as its heading.
    otMealTimes->verticalHeader()->setDefaultSectionSize(otMealTimes->fontMetrics().height() + 8);
    otMealTimes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    otMealTimes->horizontalHeader()->setStretchLastSection(true);
    otMealTimes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The model is owned by the page and reads the current stable; StableReleased detaches it
    // again.
    FMealTimes = new TStableMealTimesModel(this);
    FMealTimes->SetStable(Stable());
    otMealTimes->setModel(FMealTimes);
    // Enter stores the edited time and moves to the next meal, after the last back to the first.
    auto* times = new TMealTimeDelegate(otMealTimes);
    // The lambda captures the grid rather than the page.
    times->EnterPressed = [grid = otMealTimes] { MoveToNextRow(grid, 1); };
    // Only column 1 gets the time editor; column 0 keeps the grid's default delegate.
    otMealTimes->setItemDelegateForColumn(1, times);
    MoveDownOnReturn(otMealTimes, 1);
    // A fixed width with the horizontal scroll bar off keeps the grid to two narrow columns.
    otMealTimes->setFixedWidth(180);
    meals->addWidget(lblNoMeals, 0, Qt::AlignTop);
    meals->addWidget(nfNoMeals, 0, Qt::AlignTop);
    meals->addSpacing(12);
    meals->addWidget(otMealTimes, 0, Qt::AlignTop);
    meals->addStretch(1);
    column->addLayout(meals);
    return column;
}

QWidget* TStableInformationPage::BuildPendingTreatments()
{
    // FillPendingTreatments hides this whole panel, header included, unless there are treatment
    // lines to show.
    paPendingTreatments = NewNamed<QWidget>(this, "paPendingTreatments");
    auto* pending = new QVBoxLayout(paPendingTreatments);
    pending->setContentsMargins(0, 0, 0, 0);
    paPendingTreatmentsHeader = NewStableHeader(paPendingTreatments, "paPendingTreatmentsHeader");
    lbWaitingTreatments = NewNamed<QListWidget>(paPendingTreatments, "lbWaitingTreatments");
    lblTreatmentsUntil = NewNamed<QLabel>(paPendingTreatments, "lblTreatmentsUntil");
    pending->addWidget(paPendingTreatmentsHeader);
    pending->addWidget(lbWaitingTreatments);
    pending->addWidget(lblTreatmentsUntil);
    return paPendingTreatments;
}

QWidget* TStableInformationPage::BuildActiveHorses()
{
    auto* box = NewNamed<QWidget>(this, "paActiveHorses");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    paActiveHorsesHeader = NewStableHeader(box, "paActiveHorsesHeader");
    column->addWidget(paActiveHorsesHeader);
    tvActiveHorses = NewNamed<QTreeWidget>(box, "tvActiveHorses");
    tvActiveHorses->setHeaderHidden(true);
    column->addWidget(tvActiveHorses, 1);
    // Two rows of two: the column stays narrow enough for the page to fit the window.
    auto* buttons = new QGridLayout;
    btnNewHorse = NewNamed<QPushButton>(box, "btnNewHorse");
    btnDeleteHorse = NewNamed<QPushButton>(box, "btnDeleteHorse");
    btnHorseToArchive = NewNamed<QPushButton>(box, "btnHorseToArchive");
    btnSortAlpha_Category = NewNamed<QPushButton>(box, "btnSortAlpha_Category");
    buttons->addWidget(btnNewHorse, 0, 0);
    buttons->addWidget(btnDeleteHorse, 0, 1);
    buttons->addWidget(btnHorseToArchive, 1, 0);
    buttons->addWidget(btnSortAlpha_Category, 1, 1);
    column->addLayout(buttons);
    // Without horses the tree is hidden: the room below stays empty, the header keeps its height.
    column->addStretch(0);
    return box;
}

void TStableInformationPage::ConnectOwner()
{
    // Each callback checks Stable() because the page can be without a stable. With none, the owner
    // is empty and writes are dropped.
    FOwnerField->HasOwnerObject = [this] { return Stable() != nullptr; };
    FOwnerField->CurrentOwner = [this] { return Stable() ? Stable()->StableOwner() : QString(); };
    FOwnerField->TakeOwner = [this](const QString& Name) {
        if (TStable* stable = Stable())
            stable->SetStableOwner(Name);
    };
    // Choosing a contact sets the owner's name and e-mail together. Typing a name through
    // TakeOwner leaves the e-mail as it is.
    FOwnerField->TakeContact = [this](const QString& Name, const QString& Email) {
        if (TStable* stable = Stable()) {
            stable->SetStableOwner(Name);
            stable->OwnerEmail = Email;
        }
    };
    // Enter on a known owner moves on to the stable's feed list.
    FOwnerField->FocusAfterEnter = btnShowStableFeedList;
    // Moving to either button does not leave the field: its name is asked about later.
    FOwnerField->NoExitFor = {btnRegistrer, btnReset};
    connect(btnRegistrer, &QPushButton::clicked, this, [this] { FOwnerField->RegisterOwner(); });
    // Clearing empties both the owner's name and e-mail in the stable, then shows the empty owner
    // in the field.
    connect(btnReset, &QPushButton::clicked, this, [this] {
        TStable* stable = Stable();
        if (!stable)
            return;
        stable->SetStableOwner(QString());
        stable->OwnerEmail.clear();
        FOwnerField->ShowOwner(QString());
    });
}

void TStableInformationPage::ConnectCommands()
{
    connect(btnShowStableFeedList, &QPushButton::clicked, this, [this] { ShowStableFeedListClicked(); });
    connect(btnSyncFeedPrices, &QPushButton::clicked, this, [this] { SyncFeedPricesClicked(); });
    connect(btnHelpContacts_Stable, &QToolButton::clicked, this,
            [this] { ShowHelp(T("ContactsTxt"), QStringLiteral("/3other/3contactbook")); });
    connect(btnModelStableHelp, &QToolButton::clicked, this,
            [this] { ShowHelp(T("HelpTxt"), QStringLiteral("/3horses/3modelhorses")); });
    connect(cbIsModelHorseStable, &QCheckBox::clicked, this, [this] { ModelSwitchClicked(); });
    connect(btnEmail_Stableinfo, &QPushButton::clicked, this, [this] { SendInfoByMail(); });
    connect(lbWaitingTreatments, &QListWidget::itemActivated, this, [this] { PendingTreatmentChosen(); });
    // valueChanged fires for every step and every typed digit. While Fill sets the loaded count,
    // FFilling keeps that value from being written back into the stable.
    connect(nfNoMeals, &QSpinBox::valueChanged, this, [this] {
        if (!FFilling)
            NumberOfMealsChanged();
    });
    connect(tvActiveHorses, &QTreeWidget::currentItemChanged, this, [this] { UpdateHorseButtons(); });
    connect(tvActiveHorses, &QTreeWidget::itemActivated, this, [this] { ActiveHorseChosen(); });
    connect(btnNewHorse, &QPushButton::clicked, this, [this] { NewHorse(); });
    connect(btnDeleteHorse, &QPushButton::clicked, this, [this] { DeleteHorse(); });
    connect(btnHorseToArchive, &QPushButton::clicked, this, [this] { ArchiveSelectedHorse(); });
    // Flips the sort order and rebuilds the tree. FillActiveHorses keeps the selected horse
    // selected by its name.
    connect(btnSortAlpha_Category, &QPushButton::clicked, this, [this] {
        SetSortActiveHorsesByCategory(!SortActiveHorsesByCategory());
        if (TStable* stable = Stable())
            FillActiveHorses(*stable);
    });
}

QString TStableInformationPage::Caption() const { return T("InformationTxt"); }

// Every text is read again from the translations. Each help button's accessible name copies its
// tooltip, so it must be set after the tooltip.
void TStableInformationPage::Retranslate()
{
    paStableInformationHeader->setText(T("InformationAboutStableTxt"));
    paMealsHeader->setText(T("FeedingHoursTxt"));
    paActiveHorsesHeader->setText(T("ActiveHorsesTxt"));
    paPendingTreatmentsHeader->setText(T("TreatmentsTxt") + QStringLiteral(": ") + T("HorsesInStableTxt"));
    lblStableNameCaption->setText(T("NameTxt"));
    lblStableOwner->setText(T("OwnerTxt"));
    lblNoMeals->setText(T("NumberOfMealsTxt"));
    btnShowStableFeedList->setText(T("StableFeedListTxt"));
    btnSyncFeedPrices->setText(T("FeedPricesTxt"));
    btnSyncFeedPrices->setToolTip(T("UpdateFeedPricesForHorsesTxt"));
    btnRegistrer->setText(T("ContactsTxt"));
    btnReset->setText(T("ClearTxt"));
    btnHelpContacts_Stable->setToolTip(T("HelpTxt") + QStringLiteral(": ") + T("ContactsTxt"));
    btnHelpContacts_Stable->setAccessibleName(btnHelpContacts_Stable->toolTip());
    cbIsModelHorseStable->setText(T("ModelStableTxt"));
    btnModelStableHelp->setToolTip(T("HelpTxt") + QStringLiteral(": ") + T("ModelStableTxt"));
    btnModelStableHelp->setAccessibleName(btnModelStableHelp->toolTip());
    btnEmail_Stableinfo->setText(T("SendInfoWithEmailTxt"));
    btnNewHorse->setText(T("NewHorseTxt"));
    btnDeleteHorse->setText(T("DeleteTxt") + u' ' + T("HorseTxt").toLower());
    btnHorseToArchive->setText(T("ArchiveTxt"));
    btnSortAlpha_Category->setText(T("SortTxt"));
    // The planned-treatments line ends at today plus the forward reporting days, or today when
    // there are no user preferences: with 14 days it names the date two weeks on.
    const QDate until = ClockToday().addDays(GUserPreferences() ? GUserPreferences()->ForwardReportingDays() : 0);
    lblTreatmentsUntil->setText(T("TreatmentsPlannedUptoDateTxt") + u' ' +
                                ShownDateText(until));
    tvActiveHorses->setToolTip(T("DblClickToShowTxt") + u' ' + T("HorseTxt"));
    tvActiveHorses->setAccessibleName(T("ActiveHorsesTxt"));
    lbWaitingTreatments->setToolTip(TLower("TreatmentsTxt"));
    lbWaitingTreatments->setAccessibleName(T("TreatmentsTxt"));
    FOwnerField->List()->setAccessibleName(T("OwnerTxt"));
    otMealTimes->setAccessibleName(T("FeedingHoursTxt"));
    imgStableFlag->setAccessibleName(T("StableTxt"));
    imgHorseGroupsPresent->setAccessibleName(T("HorseGroupsTxt"));
    // The top panel holds translated words too (the model-stable suffix and the tooltips), so it
    // is filled again.
    if (TStable* stable = Stable())
        FillTopPanel(*stable);
}

// ---- filling ------------------------------------------------------------------------------------

void TStableInformationPage::Fill(TStable& Stable)
{
    // While FFilling is set, the meal spin box's handler does nothing; it is cleared before
    // UpdateHorseButtons runs.
    FFilling = true;
    cbIsModelHorseStable->setChecked(Stable.StableType() == stModelStable);
    FillTopPanel(Stable);
    // What the user is typing stays as it is.
    if (!edStableName->hasFocus()) {
        edStableName->setText(Stable.Name());
        FOriginalStableName = Stable.Name();
    }
    // The owner shown is left alone while it has focus or holds a new, not yet registered name.
    // Otherwise the contact names are refreshed before the owner is shown.
    if (!FOwnerField->Edit()->hasFocus() && !FOwnerField->HasNewName()) {
        Contacts().RefreshNameList();
        FOwnerField->ShowOwner(Stable.StableOwner());
    }
    // The stored count is clamped to what the spin box can show: 0 shows blank and a count above
    // the maximum shows the maximum. Because FFilling is set, the clamped value is not stored.
    nfNoMeals->setValue(std::clamp(Stable.NumberOfMeals, 0, KMaxMealCount));
    UpdateMealTable();
    FillPendingTreatments(Stable);
    FillActiveHorses(Stable);
    btnNewHorse->setIcon(dmImageLists().Image20(Stable.StableType() == stModelStable ? 28 : 26));
    FFilling = false;
    // Runs after the tree is rebuilt with its signals blocked, since the tree's own change signal
    // did not call it.
    UpdateHorseButtons();
}

void TStableInformationPage::FillTopPanel(TStable& Stable)
{
    const TStableType type = Stable.StableType();
    // Archived stables keep the normal stable picture; only the horse picture differs for them.
    const int stableImage = type == stModelStable ? 25 : type == stWebStable ? 87 : 24;
    const int horseImage = type == stModelStable ? 28 : type == stWebStable ? 86 : type == stArchivedStable ? 29 : 26;
    imgStableFlag->setPixmap(dmImageLists().Image40(stableImage).pixmap(40, 40));
    imgActiveHorses->setPixmap(dmImageLists().Image40(horseImage).pixmap(40, 40));
    lblStableName->setText(type == stModelStable ? Stable.Name() + QStringLiteral(" (") + T("ModelStableTxt") + u')'
                                                 : Stable.Name());
    lblStableAndFeedListUpdate->setText(StableFeedListUpdateText(Stable));
    // Either label may be cut short, so its tooltip holds the full text.
    for (QLabel* label : {lblStableName, lblStableAndFeedListUpdate})
        label->setToolTip(label->text());
    const QString archive = ArchiveInfoText(Stable);
    lblArchiveInfo->setText(archive);
    // With no archive text, the label is hidden instead of leaving an empty gap.
    lblArchiveInfo->setVisible(!archive.isEmpty());
    const int quarantined = Stable.QuarantinedHorseCount();
    // The quarantine picture shows only when at least one horse is quarantined. Its tooltip reads,
    // for 2 horses, QuarantineTxt, colon, 2, HorsesTxt.
    imgQuarantine->setVisible(quarantined > 0);
    imgQuarantine->setPixmap(dmImageLists().Image20(58).pixmap(20, 20));
    imgQuarantine->setToolTip(T("QuarantineTxt") + QStringLiteral(": ") + QString::number(quarantined) + u' ' +
                              T("HorsesTxt"));
    const int groups = Stable.HorseGroups().Count();
    imgHorseGroupsPresent->setVisible(groups > 0);
    imgHorseGroupsPresent->setToolTip(QString::number(groups) + u' ' + T("HorseGroupsTxt"));
}

void TStableInformationPage::FillPendingTreatments(TStable& Stable)
{
    lbWaitingTreatments->clear();
    // Treatment lines are read only when the stable's treatments tab is visible. Otherwise the
    // list stays empty, and the check below then hides the panel.
    if (StableTabVisibility(Stable).Treatments) {
        QStringList lines;
        Stable.GetPlannedHorseTreatmentsInfo(lines);
        lbWaitingTreatments->addItems(lines);
    }
    // Model stables never show the panel; other stables show it only when it holds at least one
    // line.
    paPendingTreatments->setVisible(Stable.StableType() != stModelStable && lbWaitingTreatments->count() > 0);
}

void TStableInformationPage::FillActiveHorses(TStable& Stable)
{
    // The selected horse's name is read before clear() removes the items it comes from.
    const QString selected = SelectedHorse() ? SelectedHorse()->Name() : QString();
    // Blocking the tree's signals keeps currentItemChanged from running UpdateHorseButtons for
    // each item while the tree is torn down and rebuilt.
    const QSignalBlocker block(tvActiveHorses);
    tvActiveHorses->clear();
    const TActiveHorseNode tree = ActiveHorseTree(Stable, SortActiveHorsesByCategory());
    QTreeWidgetItem* current = nullptr;
    // A std::function, because a lambda cannot call itself by name. Each node gets its text, icon
    // and horse name, and its children are added under it depth first. The node whose non-empty
    // name matches the old selection is remembered.
    const std::function<void(const TActiveHorseNode&, QTreeWidgetItem*)> add = [&](const TActiveHorseNode& Node,
                                                                                     QTreeWidgetItem* Item) {
        Item->setText(0, Node.Text);
        Item->setIcon(0, dmImageLists().Image20(Node.Icon));
        Item->setData(0, KHorseNameRole, Node.HorseName);
        if (!Node.HorseName.isEmpty() && Node.HorseName == selected)
            current = Item;
        for (const TActiveHorseNode& child : Node.Children)
            add(child, new QTreeWidgetItem(Item));
    };
    // The tree's root becomes the single top-level item, and everything else hangs beneath it.
    add(tree, new QTreeWidgetItem(tvActiveHorses));
    tvActiveHorses->expandAll();
    // When the horse selected before is gone, the root item is selected instead.
    tvActiveHorses->setCurrentItem(current ? current : tvActiveHorses->topLevelItem(0));
    // The tree is built even when there are no active horses, but it is shown only when there is
    // at least one.
    tvActiveHorses->setVisible(Stable.ActiveHorseCount() > 0);
}

void TStableInformationPage::UpdateMealTable()
{
    // The height is the header's height plus one row height per meal, up to six, plus the frame on
    // both sides. For example, header 25, row 22, frame 1 and 3 meals gives 25 + 66 + 2 = 93. With
    // no rows the grid is hidden.
    FMealTimes->Refresh();
    const int rows = FMealTimes->rowCount();
    otMealTimes->setVisible(rows > 0);
    const int rowHeight = otMealTimes->verticalHeader()->defaultSectionSize();
    otMealTimes->setFixedHeight(otMealTimes->horizontalHeader()->sizeHint().height() +
                                rowHeight * std::min(rows, KMaxMealRowsShown) + 2 * otMealTimes->frameWidth());
}

void TStableInformationPage::UpdateHorseButtons()
{
    TStable* stable = Stable();
    if (!stable)
        return;
    // Sorting needs at least two active horses. Delete shows whenever there are active horses but
    // works only on a selected horse. Model stables cannot archive horses.
    const bool horse = SelectedHorse() != nullptr;
    btnSortAlpha_Category->setEnabled(stable->ActiveHorseCount() > 1);
    btnDeleteHorse->setVisible(stable->ActiveHorseCount() > 0);
    btnDeleteHorse->setEnabled(horse);
    btnEmail_Stableinfo->setEnabled(MailWindowEnabled(EmailChannel()));
    btnHorseToArchive->setEnabled(horse && stable->StableType() != stModelStable);
}

THorse* TStableInformationPage::SelectedHorse() const
{
    QTreeWidgetItem* item = tvActiveHorses->currentItem();
    TStable* stable = Stable();
    if (!stable || !item)
        return nullptr;
    // Nodes without a horse name, names the stable does not know and archived horses all give
    // null.
    const QString name = item->data(0, KHorseNameRole).toString();
    THorse* horse = name.isEmpty() ? nullptr : stable->GetHorse(name);
    return horse && !horse->IsArchived() ? horse : nullptr;
}

// ---- writing into the stable ----------------------------------------------------------------

bool TStableInformationPage::StoreEdits()
{
    // With no stable there is nothing to store, and storing counts as done. The trimmed owner text
    // is stored first, so a rename that fails afterwards still leaves the owner written. A failed
    // rename returns false and leaves the typed name in the edit.
    TStable* stable = Stable();
    if (!stable)
        return true;
    stable->SetStableOwner(FOwnerField->Edit()->text().trimmed());
    if (edStableName->text() != stable->Name()) {
        if (!RenameStable(*stable, edStableName->text()))
            return false;
        // After a rename, the edit and FOriginalStableName take the name the stable really has,
        // which may differ from what was typed.
        edStableName->setText(stable->Name());
        FOriginalStableName = stable->Name();
    }
    SetModelHorseStable(*stable, cbIsModelHorseStable->isChecked());
    return true;
}

// Compares against the name recorded on focus-in or by Fill, so leaving the field without typing
// does nothing.
void TStableInformationPage::NameExit()
{
    TStable* stable = Stable();
    const QString typed = edStableName->text();
    if (!stable || typed == FOriginalStableName)
        return;
    if (!RenameStable(*stable, typed))
        return; // the edit keeps the typed text
    edStableName->setText(stable->Name());
    FOriginalStableName = stable->Name();
}

bool TStableInformationPage::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // Exceptions from showing the message or reading the name are shown to the user instead of
    // passing into Qt's event loop. The event always goes on to the base filter.
    try {
        if (Watched == imgStableFlag && type == QEvent::MouseButtonDblClick && Stable()) {
            UserNotifier().ShowMessage(StableInformationMessage(*Stable()));
        } else if (Watched == edStableName && type == QEvent::FocusIn) {
            FOriginalStableName = Stable() ? Stable()->Name() : QString();
        }
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
    return TStablePage::eventFilter(Watched, Event);
}

// ---- commands -------------------------------------------------------------------------------------

void TStableInformationPage::ModelSwitchClicked()
{
    TStable* stable = Stable();
    if (!stable)
        return;
    const bool checked = cbIsModelHorseStable->isChecked();
    // The warning is asked only when the box differs from the stable's current flag. Answering No
    // resets the box; setChecked does not emit clicked, so this handler is not run again.
    if (checked != stable->IsModelHorseStable) {
        const QString text = (checked ? T("WarningChangeToModelStableTxt") : T("WarningChangeToNormalStableTxt")) +
                             QStringLiteral("\r\n") + T("ContinueTxt") + QStringLiteral(" ?");
        if (UserNotifier().Ask(TDialogKind::YesNo, T("StableTxt"), text) != TDialogAnswer::Yes) {
            cbIsModelHorseStable->setChecked(!checked);
            return;
        }
    }
    // The window, the tree and this page follow the stable's new type.
    SetModelHorseStable(*stable, checked);
}

void TStableInformationPage::SendInfoByMail()
{
    if (Stable() && MailWindow())
        MailWindow()->Stablemail(Stable(), QString());
}

void TStableInformationPage::PendingTreatmentChosen()
{
    TStable* stable = Stable();
    if (!stable || !lbWaitingTreatments->currentItem())
        return;
    // The horse is found from the chosen line's text; an unknown line does nothing.
    THorse* horse = PendingTreatmentHorse(*stable, lbWaitingTreatments->currentItem()->text());
    if (!horse || !HorseWindows())
        return;
    Host().ReturnToPage(this);
    HorseWindows()->ShowTreatmentsPage(horse, QString());
}

void TStableInformationPage::ActiveHorseChosen()
{
    THorse* horse = SelectedHorse();
    if (!horse)
        return;
    Host().ReturnToPage(this);
    // The horse is made sure to be on the server and all its feeds are selected before its
    // information window opens.
    TreeSelection().EnsureSelectedHorseIsOnServer(horse);
    if (horse->FeedList)
        horse->FeedList->SelectAllFeeds();
    horse->ShowfrmHorseInfo();
}

void TStableInformationPage::NewHorse()
{
    if (TStable* stable = Stable()) {
        Host().ReturnToPage(this);
        StableRegister().NewHorse(stable);
    }
}

void TStableInformationPage::DeleteHorse()
{
    TStable* stable = Stable();
    THorse* horse = SelectedHorse();
    if (!stable)
        return;
    // A stable with active horses but no horse node selected gets a message instead of a deletion.
    if (!horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    DeleteStableHorse(*stable, *horse);
}

void TStableInformationPage::ArchiveSelectedHorse()
{
    TStable* stable = Stable();
    THorse* horse = SelectedHorse();
    if (!stable || !horse) {
        UserNotifier().ShowMessage(T("HorseTxt") + u' ' + TLower("NotSelectedTxt"));
        return;
    }
    ArchiveHorse(*stable, *horse);
}

void TStableInformationPage::ShowStableFeedListClicked()
{
    if (TStable* stable = Stable())
        ShowStableFeedList(*stable);
}

void TStableInformationPage::SyncFeedPricesClicked()
{
    if (TStable* stable = Stable()) {
        SyncStableFeedPrices(*stable);
        // The confirmation is shown after SyncStableFeedPrices returns.
        UserNotifier().ShowMessage(T("FeedPricesTxt") + u' ' + TLower("UpdatedTxt"));
    }
}

// ---- meal times ------------------------------------------------------------------------------------

void TStableInformationPage::NumberOfMealsChanged()
{
    TStable* stable = Stable();
    if (!stable)
        return;
    // Only 0 is below 1, and it shows blank. The stable's own count is put back with the signal
    // blocked, and nothing is stored. Stepping down from 1 gives 0, which then turns back into 1.
    // A stable that was loaded with 0 stays at 0.
    if (nfNoMeals->value() < 1) {
        const QSignalBlocker block(nfNoMeals);
        nfNoMeals->setValue(std::clamp(stable->NumberOfMeals, 0, KMaxMealCount));
        return;
    }
    // The new count is stored, the grid is resized to match, and focus moves into the grid so the
    // new times can be typed straight away.
    SetNumberOfMeals(*stable, nfNoMeals->value());
    UpdateMealTable();
    if (otMealTimes->isVisible())
        otMealTimes->setFocus(Qt::OtherFocusReason);
}

void TStableInformationPage::MealTableLeft()
{
    if (TStable* stable = Stable()) {
        try {
            // Leaving the meal grid sends the stable to the server when it needs it. A failure is
            // shown instead of being passed on.
            stable->UpdateServerIfRequired();
        } catch (const std::exception& e) {
            ShowStableError(e);
        }
    }
}

// Detaches the meal model so it no longer reads a stable that has been let go.
void TStableInformationPage::StableReleased() { FMealTimes->SetStable(nullptr); }

void TStableInformationPage::FocusName()
{
    edStableName->setFocus(Qt::OtherFocusReason);
    edStableName->selectAll();
}

void TStableInformationPage::FocusNumberOfMeals()
{
    nfNoMeals->setFocus(Qt::OtherFocusReason);
    nfNoMeals->selectAll();
}

void TStableInformationPage::ShowHelp(const QString& Caption, const QString& Path)
{
    // The help path is joined to the manual path given by the preferences.
    ShowHelpScreen(Caption, TPreferences::CorvelManualPath() + Path);
}
