#include "frmStable.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "foundation/ui/XMLRoutinesWidgets.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "horsewindows/frames/uOwnerField.h"
#include "horsewindows/stable/frmStableFeeding.h"
#include "horsewindows/stable/frmStableGroups.h"
#include "horsewindows/stable/frmStableReports.h"
#include "horsewindows/stable/frmStableTreatments.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/contacts/AdrObj.h"
#include "output/horsemail/IMailWindow.h"
#include "output/mail/EMailUI.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uStableWindow.h"
#include "register/seams/IHorseStableWindows.h"
#include "register/seams/IMainWindowServices.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

const QString KStableHeaderStyle =
    QStringLiteral("background-color: #6B8E23; color: white; font-weight: bold; padding: 3px;");
const QString KStableCRLF = QStringLiteral("\r\n");
constexpr int KHorseNameRole = Qt::UserRole + 1;
constexpr int KMaxMealRowsShown = 6;


void StableReport(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

// Accepts the keys the name edit allows; Enter moves on.
class TStableNameKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // As Tab does: on to the next control of the tab order.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(Watched, &tab);
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isPrint() && !IsStableNameKeyAccepted(text.at(0)))
            return true;
        return false;
    }
};

} // namespace

// ---- the meal-time grid ---------------------------------------------------------------------

TMealTimesView::TMealTimesView(QWidget* Parent) : QTableView(Parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void TMealTimesView::MoveToNextMeal()
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return;
    const int row = currentIndex().isValid() ? (currentIndex().row() + 1) % rows : 0;
    setCurrentIndex(model()->index(row, 1));
}

void TMealTimesView::keyPressEvent(QKeyEvent* Event)
{
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && state() != EditingState) {
        MoveToNextMeal();
        Event->accept();
        return;
    }
    QTableView::keyPressEvent(Event);
}

void TMealTimesView::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    QTableView::closeEditor(Editor, Hint);
    // Enter in the editor ends the edit with this hint: on to the next meal.
    if (Hint == QAbstractItemDelegate::SubmitModelCache)
        MoveToNextMeal();
}

QWidget* TMealTimeDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QTimeEdit(Parent);
    editor->setObjectName(QStringLiteral("edMealTime"));
    editor->setDisplayFormat(QStringLiteral("hh:mm"));
    editor->setAlignment(Qt::AlignCenter);
    editor->setFrame(false);
    return editor;
}

void TMealTimeDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    if (auto* e = qobject_cast<QTimeEdit*>(Editor))
        e->setTime(Index.data(Qt::EditRole).toTime());
}

void TMealTimeDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    if (auto* e = qobject_cast<QTimeEdit*>(Editor))
        Model->setData(Index, e->time(), Qt::EditRole);
}

// ---- the window ------------------------------------------------------------------------------

TfrmStableInfo::TfrmStableInfo(QMdiArea& Area, TStable* SP, THorseStableWindowBook* Book)
    : FOS(SP), FArea(&Area), FBook(Book)
{
    setObjectName(QStringLiteral("frmStableInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(860, 600);
    resize(940, 660);

    QWidget* client = NewWindowBookClient(MenuStable, pcForm);
    MenuStable->setObjectName(QStringLiteral("MenuStable"));
    auto page = [this](const char* Name) { return AddWindowBookPage(pcForm, Name); };
    tsInformation = page("tsInformation");
    tsStableSettings = page("tsStableSettings");
    tsHorses = page("tsHorses");
    tsStableDiary = page("tsStableDiary");
    tsFeeding = page("tsFeeding");
    tsStableAndHorseReports = page("tsStableAndHorseReports");
    tsStableTreatments = page("tsStableTreatments");
    tsArchive = page("tsArchive");
    tsDevelopment = page("tsDevelopment");
    BuildInformationPage();
    BuildArchivePage();
    BuildDiaryPage();
    FReports = new TStableReportPages(tsHorses, tsFeeding, this);
    FReports->BuildReportFilesPage(tsStableAndHorseReports);
    FReports->SetStable(FOS);
    FGroups = new TStableGroupPages(this, tsDevelopment);
    BuildMenu();
    setWidget(client);
    FFeeding = new TStableFeedingPages(*this, tsStableSettings);
    // Enter on a known owner moves on to the stable's feed list.
    FOwnerField->FocusAfterEnter = FFeeding->btnShowStableFeedList;
    FTreatments = new TStableTreatmentsPage(*this, tsStableTreatments);
    Area.addSubWindow(this);

    connect(pcForm, &QTabWidget::currentChanged, this, [this] {
        if (!FFilling)
            pcFormChange();
    });
    connect(&Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* Window) {
        if (Window == this)
            FormActivate();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        if (IsInMealTable(Old) && !IsInMealTable(Now))
            otMealTimesExit();
    });
    if (FOS)
        FOS->StartChecksum = FOS->CheckSumNow();
    FormShow();
}

TfrmStableInfo::~TfrmStableInfo() = default;

QLabel* TfrmStableInfo::Header(const char* ObjectName, QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(ObjectName));
    label->setStyleSheet(KStableHeaderStyle);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* TfrmStableInfo::Button(const char* ObjectName, QWidget* Parent)
{
    auto* button = new QPushButton(Parent);
    button->setObjectName(QString::fromLatin1(ObjectName));
    return button;
}

void TfrmStableInfo::BuildInformationPage()
{
    QWidget* p = tsInformation;
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(6, 6, 6, 6);

    // Top panel: stable picture, name, archive count, quarantine and groups.
    auto* top = new QFrame(p);
    top->setObjectName(QStringLiteral("paStableTop"));
    top->setStyleSheet(QStringLiteral("QFrame#paStableTop { background-color: #6B8E23; } QLabel { color: white; }"));
    auto* topRow = new QHBoxLayout(top);
    imgStableFlag = new QLabel(top);
    imgStableFlag->setObjectName(QStringLiteral("imgStableFlag"));
    imgStableFlag->setFixedSize(40, 40);
    imgStableFlag->installEventFilter(this);
    lblStableName = new QLabel(top);
    lblStableName->setObjectName(QStringLiteral("lblStableName"));
    lblStableName->setTextFormat(Qt::PlainText);
    QFont big = lblStableName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblStableName->setFont(big);
    lblArchiveInfo = new QLabel(top);
    lblArchiveInfo->setObjectName(QStringLiteral("lblArchiveInfo"));
    imgQuarantine = new QLabel(top);
    imgQuarantine->setObjectName(QStringLiteral("imgQuarantine"));
    imgHorseGroupsPresent = new QLabel(top);
    imgHorseGroupsPresent->setObjectName(QStringLiteral("imgHorseGroupsPresent"));
    imgActiveHorses = new QLabel(top);
    imgActiveHorses->setObjectName(QStringLiteral("imgActiveHorses"));
    imgActiveHorses->setFixedSize(40, 40);
    topRow->addWidget(imgStableFlag);
    topRow->addWidget(lblStableName, 1);
    topRow->addWidget(lblArchiveInfo);
    topRow->addWidget(imgQuarantine);
    topRow->addWidget(imgHorseGroupsPresent);
    topRow->addWidget(imgActiveHorses);
    grid->addWidget(top, 0, 0, 1, 2);

    // Left: information, meal times, pending treatments.
    auto* left = new QVBoxLayout;
    left->addWidget(Header("paStableInformationHeader", p));
    auto* form = new QGridLayout;
    auto* lblName = new QLabel(p);
    lblName->setObjectName(QStringLiteral("lblStableNameCaption"));
    edStableName = new QLineEdit(p);
    edStableName->setObjectName(QStringLiteral("edStableName"));
    edStableName->setMaxLength(60);
    edStableName->installEventFilter(new TStableNameKeyFilter(edStableName));
    edStableName->installEventFilter(this);
    lblName->setBuddy(edStableName);
    auto* lblOwner = new QLabel(p);
    lblOwner->setObjectName(QStringLiteral("lblStableOwner"));
    FOwnerField = new TOwnerField(p, QStringLiteral("edStableOwner"), QStringLiteral("lbStableOwner"),
                                  {.HandledBeforeTaking = false, .ClearWithoutContact = true});
    edStableOwner = FOwnerField->Edit();
    lbStableOwner = FOwnerField->List();
    lblOwner->setBuddy(edStableOwner);
    btnRegistrer = Button("btnRegistrer", p);
    btnReset = Button("btnReset", p);
    btnHelpContacts_Stable = Button("btnHelpContacts_Stable", p);
    cbIsModelHorseStable = new QCheckBox(p);
    cbIsModelHorseStable->setObjectName(QStringLiteral("cbIsModelHorseStable"));
    btnModelStableHelp = Button("btnModelStableHelp", p);
    btnEmail_Stableinfo = Button("btnEmail_Stableinfo", p);
    form->addWidget(lblName, 0, 0);
    form->addWidget(edStableName, 0, 1, 1, 3);
    form->addWidget(lblOwner, 1, 0);
    form->addWidget(edStableOwner, 1, 1);
    form->addWidget(btnRegistrer, 1, 2);
    form->addWidget(btnReset, 1, 3);
    form->addWidget(lbStableOwner, 2, 1, 1, 3);
    form->addWidget(btnHelpContacts_Stable, 3, 3);
    form->addWidget(cbIsModelHorseStable, 4, 1);
    form->addWidget(btnModelStableHelp, 4, 3);
    form->addWidget(btnEmail_Stableinfo, 5, 1);
    left->addLayout(form);

    left->addWidget(Header("paMealsHeader", p));
    auto* meals = new QHBoxLayout;
    auto* lblMeals = new QLabel(p);
    lblMeals->setObjectName(QStringLiteral("lblNoMeals"));
    nfNoMeals = new QSpinBox(p);
    nfNoMeals->setObjectName(QStringLiteral("nfNoMeals"));
    // 0 (a stable without meals as loaded) shows empty and is never stored.
    nfNoMeals->setRange(0, KMaxMealCount);
    nfNoMeals->setSpecialValueText(QStringLiteral(" "));
    lblMeals->setBuddy(nfNoMeals);
    otMealTimes = new TMealTimesView(p);
    otMealTimes->setObjectName(QStringLiteral("otMealTimes"));
    FMealTimes = new TStableMealTimesModel(this);
    otMealTimes->setModel(FMealTimes);
    otMealTimes->setItemDelegateForColumn(1, new TMealTimeDelegate(otMealTimes));
    otMealTimes->setMaximumWidth(220);
    meals->addWidget(lblMeals);
    meals->addWidget(nfNoMeals);
    meals->addWidget(otMealTimes, 1, Qt::AlignTop);
    meals->addStretch(1);
    left->addLayout(meals);

    paPendingTreatments = new QWidget(p);
    paPendingTreatments->setObjectName(QStringLiteral("paPendingTreatments"));
    auto* pending = new QVBoxLayout(paPendingTreatments);
    pending->setContentsMargins(0, 0, 0, 0);
    pending->addWidget(Header("paPendingTreatmentsHeader", paPendingTreatments));
    lbWaitingTreatments = new QListWidget(paPendingTreatments);
    lbWaitingTreatments->setObjectName(QStringLiteral("lbWaitingTreatments"));
    lblTreatmentsUntil = new QLabel(paPendingTreatments);
    lblTreatmentsUntil->setObjectName(QStringLiteral("lblTreatmentsUntil"));
    pending->addWidget(lbWaitingTreatments);
    pending->addWidget(lblTreatmentsUntil);
    left->addWidget(paPendingTreatments, 1);
    left->addStretch(0);
    grid->addLayout(left, 1, 0);

    // Right: the tree of active horses and its buttons.
    paActiveHorses = new QWidget(p);
    paActiveHorses->setObjectName(QStringLiteral("paActiveHorses"));
    auto* right = new QVBoxLayout(paActiveHorses);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(Header("paActiveHorsesHeader", paActiveHorses));
    tvActiveHorses = new QTreeWidget(paActiveHorses);
    tvActiveHorses->setObjectName(QStringLiteral("tvActiveHorses"));
    tvActiveHorses->setHeaderHidden(true);
    tvActiveHorses->installEventFilter(this);
    right->addWidget(tvActiveHorses, 1);
    auto* buttons = new QHBoxLayout;
    btnNewHorse = Button("btnNewHorse", paActiveHorses);
    btnDeleteHorse = Button("btnDeleteHorse", paActiveHorses);
    btnHorseToArchive = Button("btnHorseToArchive", paActiveHorses);
    btnSortAlpha_Category = Button("btnSortAlpha_Category", paActiveHorses);
    for (QPushButton* b : {btnNewHorse, btnDeleteHorse, btnHorseToArchive, btnSortAlpha_Category})
        buttons->addWidget(b);
    right->addLayout(buttons);
    grid->addWidget(paActiveHorses, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    connect(btnRegistrer, &QPushButton::clicked, this, [this] { btnRegistrerClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    FOwnerField->HasOwnerObject = [this] { return FOS != nullptr; };
    FOwnerField->CurrentOwner = [this] { return FOS ? FOS->StableOwner() : QString(); };
    FOwnerField->TakeOwner = [this](const QString& Name) { FOS->SetStableOwner(Name); };
    FOwnerField->TakeContact = [this](const QString& Name, const QString& Email) {
        FOS->SetStableOwner(Name);
        FOS->OwnerEmail = Email;
    };
    FOwnerField->FocusAfterEnter = cbIsModelHorseStable;
    FOwnerField->NoExitFor = {btnReset};
    connect(btnHelpContacts_Stable, &QPushButton::clicked, this,
            [this] { ShowHelp(T("ContactsTxt"), QStringLiteral("/3other/3contactbook")); });
    connect(btnModelStableHelp, &QPushButton::clicked, this,
            [this] { ShowHelp(T("HelpTxt"), QStringLiteral("/3horses/3modelhorses")); });
    connect(cbIsModelHorseStable, &QCheckBox::clicked, this, [this] { cbIsModelHorseStableClick(); });
    connect(btnEmail_Stableinfo, &QPushButton::clicked, this, [this] { btnEmail_StableinfoClick(); });
    connect(lbWaitingTreatments, &QListWidget::itemActivated, this, [this] { lbWaitingTreatmentsDblClick(); });
    connect(nfNoMeals, &QSpinBox::valueChanged, this, [this] {
        if (!FFilling)
            nfNoMealsChange();
    });
    connect(tvActiveHorses, &QTreeWidget::currentItemChanged, this, [this] { tvActiveHorsesClick(); });
    connect(tvActiveHorses, &QTreeWidget::itemActivated, this, [this] { tvActiveHorsesDblClick(); });
    connect(btnNewHorse, &QPushButton::clicked, this, [this] { btnNewHorseClick(); });
    connect(btnDeleteHorse, &QPushButton::clicked, this, [this] { btnDeleteHorseClick(btnDeleteHorse); });
    connect(btnHorseToArchive, &QPushButton::clicked, this, [this] { btnHorseToArchiveClick(); });
    connect(btnSortAlpha_Category, &QPushButton::clicked, this, [this] { btnSortAlpha_CategoryClick(); });
}

void TfrmStableInfo::BuildArchivePage()
{
    QWidget* p = tsArchive;
    auto* layout = new QGridLayout(p);
    layout->addWidget(Header("paArchivedHorseHeader", p), 0, 0, 1, 2);
    lbArchivedHorses = new QListWidget(p);
    lbArchivedHorses->setObjectName(QStringLiteral("lbArchivedHorses"));
    lblSelectedArchivedHorseInfo = new QLabel(p);
    lblSelectedArchivedHorseInfo->setObjectName(QStringLiteral("lblSelectedArchivedHorseInfo"));
    lblSelectedArchivedHorseInfo->setTextFormat(Qt::PlainText);
    lblSelectedArchivedHorseInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblSelectedArchivedHorseInfo->setWordWrap(true);
    layout->addWidget(lbArchivedHorses, 1, 0);
    layout->addWidget(lblSelectedArchivedHorseInfo, 1, 1);
    auto* buttons = new QHBoxLayout;
    btnActivateHorse = Button("btnActivateHorse", p);
    btnDeleteArchivedHorse = Button("btnDeleteArchivedHorse", p);
    buttons->addWidget(btnActivateHorse);
    buttons->addWidget(btnDeleteArchivedHorse);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    connect(lbArchivedHorses, &QListWidget::currentItemChanged, this, [this] { lbArchivedHorsesClick(); });
    connect(btnActivateHorse, &QPushButton::clicked, this, [this] { btnActivateHorseClick(); });
    connect(btnDeleteArchivedHorse, &QPushButton::clicked, this, [this] { btnDeleteHorseClick(btnDeleteArchivedHorse); });
}

void TfrmStableInfo::BuildDiaryPage()
{
    auto* layout = new QVBoxLayout(tsStableDiary);
    StandardToolBar = new TDiaryToolBar(tsStableDiary);
    btnAddNotes = new QToolButton(tsStableDiary);
    btnAddNotes->setObjectName(QStringLiteral("btnAddNotes"));
    btnAddNotes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    StandardToolBar->AddButton(btnAddNotes);
    layout->addWidget(StandardToolBar);
    reStableDiary = new QTextEdit(tsStableDiary);
    reStableDiary->setObjectName(QStringLiteral("reStableDiary"));
    reStableDiary->setAcceptRichText(true);
    QFont font = QApplication::font();
    font.setPointSize(10);
    reStableDiary->document()->setDefaultFont(font);
    StandardToolBar->SetEditor(reStableDiary);
    layout->addWidget(reStableDiary, 1);
    connect(btnAddNotes, &QToolButton::clicked, this, [this] { btnAddNotesClick(); });
    connect(StandardToolBar, &TDiaryToolBar::PrintRequested, this, [this] { btnPrintDiaryClick(); });
}

void TfrmStableInfo::BuildMenu()
{
    miStable = MenuStable->addMenu(QString());
    miStable->setObjectName(QStringLiteral("miStable"));
    miStableEmail = miStable->addAction(QString());
    miStableEmail->setObjectName(QStringLiteral("miStableEmail"));
    miStableHelp = miStable->addAction(QString());
    miStableHelp->setObjectName(QStringLiteral("miStableHelp"));
    miStable->addSeparator();
    miStableHorses = miStable->addMenu(QString());
    miStableHorses->setObjectName(QStringLiteral("miStableHorses"));
    miStableCreateHorse = miStableHorses->addAction(QString());
    miStableCreateHorse->setObjectName(QStringLiteral("miStableCreateHorse"));
    miStableImportHorse = miStableHorses->addAction(QString());
    miStableImportHorse->setObjectName(QStringLiteral("miStableImportHorse"));
    miStableExportHorse = miStableHorses->addAction(QString());
    miStableExportHorse->setObjectName(QStringLiteral("miStableExportHorse"));
    connect(miStableEmail, &QAction::triggered, this, [this] { btnEmail_StableinfoClick(); });
    connect(miStableHelp, &QAction::triggered, this, [this] { ShowHelp(T("HelpTxt"), QStringLiteral("/3stable")); });
    connect(miStableImportHorse, &QAction::triggered, this, [this] { miStableImportHorseClick(); });
    connect(miStableExportHorse, &QAction::triggered, this, [this] { miStableExportHorseClick(); });
}

// ---- showing, activation, pages -----------------------------------------------------------

void TfrmStableInfo::StableToControls(const QString& Name, const QString& DiaryText)
{
    if (!FOS)
        return;
    edStableName->setText(Name);
    FOriginalStableName = Name;
    setWindowTitle(Name);
    LoadDiary(DiaryText.toUtf8());
    show();
    pcForm->setCurrentWidget(tsInformation);
    edStableName->setFocus(Qt::OtherFocusReason);
}

void TfrmStableInfo::LoadDiary(const QByteArray& Diary)
{
    if (Diary.isEmpty())
        reStableDiary->clear();
    else
        LoadRichEditFromStream(Diary, reStableDiary);
    reStableDiary->document()->setModified(false);
    StandardToolBar->SelectionChange();
}

void TfrmStableInfo::FormShow()
{
    if (!FOS)
        return;
    FFilling = true;
    try {
        cbIsModelHorseStable->setChecked(FOS->StableType() == stModelStable);
        SetStableImages();
        SetStableCaption();
        edStableName->setText(FOS->Name());
        FOriginalStableName = FOS->Name();
        Contacts().RefreshNameList();
        FOwnerField->ShowOwner(FOS->StableOwner());
        LoadDiary(FOS->StableDiaryRTF());
        nfNoMeals->setValue(std::clamp(FOS->NumberOfMeals, 0, KMaxMealCount));
        FMealTimes->SetStable(FOS);
        SetControlVisibility();
        FTreatments->FormShow();
        UpdateHorseLists();
        FFeeding->FormShow();
        Oversett();
        pcForm->setCurrentWidget(tsInformation);
    } catch (const std::exception& e) {
        StableReport(e);
    }
    FFilling = false;
    UpdateInformationPage();
}

void TfrmStableInfo::FormActivate()
{
    if (!FOS)
        return;
    MainWindowServices().SelectStableNode(FOS);
    SetControlVisibility();
    if (ActivePageWhenReturning && pcForm->indexOf(ActivePageWhenReturning) >= 0) {
        QWidget* page = ActivePageWhenReturning;
        ActivePageWhenReturning = nullptr;
        SetTabVisible(page, true);
        if (pcForm->currentWidget() != page) {
            pcForm->setCurrentWidget(page);
            return; // the switch refreshes the page
        }
    }
    pcFormChange();
}

void TfrmStableInfo::pcFormChange()
{
    if (!FOS)
        return;
    QWidget* page = pcForm->currentWidget();
    try {
        if (page == tsInformation) {
            UpdateHorseLists();
            UpdateInformationPage();
        } else if (page == tsHorses) {
            FReports->ShowHorseOverviewReport();
        } else if (page == tsFeeding) {
            FReports->tsFeedingShow();
        } else if (page == tsStableAndHorseReports) {
            FReports->Generate_tvReports();
        } else if (page == tsStableTreatments) {
            FTreatments->PageShown();
        } else if (page == tsArchive) {
            lbArchivedHorses->clear();
            lbArchivedHorses->addItems(FOS->ArchivedHorseList());
            lblSelectedArchivedHorseInfo->clear();
            btnActivateHorse->setEnabled(false);
            btnDeleteArchivedHorse->setEnabled(false);
        }
    } catch (const std::exception& e) {
        StableReport(e);
    }
}

void TfrmStableInfo::SetTabVisible(QWidget* Page, bool Visible)
{
    pcForm->setTabVisible(pcForm->indexOf(Page), Visible);
}

void TfrmStableInfo::SetControlVisibility()
{
    if (!FOS)
        return;
    btnDeleteHorse->setVisible(FOS->ActiveHorseCount() > 0);
    btnEmail_Stableinfo->setEnabled(MailWindowEnabled(EmailChannel()));
    miStableEmail->setEnabled(MailWindowEnabled(EmailChannel()));
    miStableCreateHorse->setVisible(false);
    miStableHorses->menuAction()->setVisible(miStableCreateHorse->isVisible() || miStableImportHorse->isVisible() ||
                                             miStableExportHorse->isVisible());
    UpdateTabVisibility();
}

void TfrmStableInfo::UpdateTabVisibility()
{
    if (!FOS)
        return;
    const TStableTabVisibility v = StableTabVisibility(*FOS);
    SetTabVisible(tsArchive, v.Archive);
    SetTabVisible(tsHorses, v.Horses);
    SetTabVisible(tsStableAndHorseReports, v.Reports);
    SetTabVisible(tsStableTreatments, v.Treatments);
}

void TfrmStableInfo::UpdateInformationPage()
{
    if (!FOS)
        return;
    const QString archive = ArchiveInfoText(*FOS);
    lblArchiveInfo->setText(archive);
    lblArchiveInfo->setVisible(!archive.isEmpty());
    SetTabVisible(tsArchive, !archive.isEmpty());
    UpdateMealTable();
    if (pcForm->currentWidget() != tsInformation)
        return;
    const int quarantined = FOS->QuarantinedHorseCount();
    imgQuarantine->setVisible(quarantined > 0);
    imgQuarantine->setPixmap(dmImageLists().Image20(58).pixmap(20, 20));
    imgQuarantine->setToolTip(T("QuarantineTxt") + QStringLiteral(": ") + QString::number(quarantined) + u' ' +
                              T("HorsesTxt"));
    const int groups = FOS->HorseGroups().Count();
    imgHorseGroupsPresent->setVisible(groups > 0);
    imgHorseGroupsPresent->setToolTip(QString::number(groups) + u' ' + T("HorseGroupsTxt"));
    lbWaitingTreatments->clear();
    if (pcForm->isTabVisible(pcForm->indexOf(tsStableTreatments))) {
        QStringList lines;
        FOS->GetPlannedHorseTreatmentsInfo(lines);
        lbWaitingTreatments->addItems(lines);
    }
    paPendingTreatments->setVisible(FOS->StableType() != stModelStable && lbWaitingTreatments->count() > 0);
    UpdateHorseButtons();
}

void TfrmStableInfo::UpdateHorseButtons()
{
    if (!FOS)
        return;
    const bool horse = SelectedTreeHorse() != nullptr;
    btnSortAlpha_Category->setEnabled(FOS->ActiveHorseCount() > 1);
    btnDeleteHorse->setEnabled(horse);
    btnHorseToArchive->setEnabled(horse && FOS->StableType() != stModelStable);
    tvActiveHorses->setVisible(FOS->ActiveHorseCount() > 0);
}

void TfrmStableInfo::UpdateMealTable()
{
    if (!FOS)
        return;
    FMealTimes->Refresh();
    const int rows = FMealTimes->rowCount();
    otMealTimes->setVisible(rows > 0);
    const int rowHeight = otMealTimes->verticalHeader()->defaultSectionSize();
    otMealTimes->setFixedHeight(otMealTimes->horizontalHeader()->sizeHint().height() +
                                rowHeight * std::min(rows, KMaxMealRowsShown) + 5);
}

void TfrmStableInfo::SetStableCaption()
{
    if (!FOS)
        return;
    setWindowTitle(FOS->Name());
    setWindowIcon(dmImageLists().Image20(FOS->StableIcon20pix()));
}

void TfrmStableInfo::SetStableImages()
{
    if (!FOS)
        return;
    const TStableType type = FOS->StableType();
    const int stableImage = type == stModelStable ? 25 : type == stWebStable ? 87 : 24;
    const int horseImage = type == stModelStable ? 28 : type == stWebStable ? 86 : type == stArchivedStable ? 29 : 26;
    imgStableFlag->setPixmap(dmImageLists().Image40(stableImage).pixmap(40, 40));
    imgActiveHorses->setPixmap(dmImageLists().Image40(horseImage).pixmap(40, 40));
    btnNewHorse->setIcon(dmImageLists().Image20(type == stModelStable ? 28 : 26));
    pcForm->setTabIcon(pcForm->indexOf(tsInformation), dmImageLists().Image20(FOS->StableIcon20pix()));
}

void TfrmStableInfo::Oversett()
{
    if (!FOS)
        return;
    miStable->setTitle(QString(FOS->Name()).replace(u'&', QStringLiteral("&&")));
    miStableHelp->setText(T("HelpTxt"));
    miStableHorses->setTitle(T("HorsesTxt"));
    miStableCreateHorse->setText(T("NewHorseTxt"));
    miStableImportHorse->setText(T("ImportHorseTxt"));
    miStableExportHorse->setText(T("ExportHorseTxt"));
    miStableEmail->setText(T("SendInfoWithEmailTxt"));
    const std::pair<QWidget*, const char*> tabs[] = {
        {tsInformation, "InformationTxt"}, {tsStableSettings, "SettingsTxt"}, {tsFeeding, "FeedUseStableTxt"},
        {tsStableDiary, "DiaryTxt"},       {tsStableAndHorseReports, "ReportsTxt"},
        {tsStableTreatments, "TreatmentsTxt"}, {tsArchive, "ArchivedHorsesTxt"}, {tsDevelopment, "HorseGroupsTxt"}};
    for (const auto& [page, key] : tabs)
        pcForm->setTabText(pcForm->indexOf(page), T(key));
    pcForm->setTabText(pcForm->indexOf(tsHorses), TranslateTextUpperFirst(QStringLiteral("HorsesTxt")));
    lblStableName->setText(FOS->StableType() == stModelStable
                               ? FOS->Name() + QStringLiteral(" (") + T("ModelStableTxt") + u')'
                               : FOS->Name());
    const std::pair<QWidget*, const char*> headers[] = {
        {findChild<QLabel*>(QStringLiteral("paStableInformationHeader")), "InformationAboutStableTxt"},
        {findChild<QLabel*>(QStringLiteral("paMealsHeader")), "FeedingHoursTxt"},
        {findChild<QLabel*>(QStringLiteral("paActiveHorsesHeader")), "ActiveHorsesTxt"},
        {findChild<QLabel*>(QStringLiteral("paArchivedHorseHeader")), "ArchivedHorsesTxt"}};
    for (const auto& [label, key] : headers)
        if (auto* l = qobject_cast<QLabel*>(label))
            l->setText(T(key));
    if (auto* l = findChild<QLabel*>(QStringLiteral("paPendingTreatmentsHeader")))
        l->setText(T("TreatmentsTxt") + QStringLiteral(": ") + T("HorsesInStableTxt"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblStableNameCaption")))
        l->setText(T("NameTxt"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblStableOwner")))
        l->setText(T("OwnerTxt"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblNoMeals")))
        l->setText(T("NumberOfMealsTxt"));
    btnRegistrer->setText(T("ContactsTxt"));
    btnReset->setText(T("ClearTxt"));
    btnHelpContacts_Stable->setText(T("HelpTxt"));
    cbIsModelHorseStable->setText(T("ModelStableTxt"));
    btnModelStableHelp->setText(T("HelpTxt"));
    btnEmail_Stableinfo->setText(T("SendInfoWithEmailTxt"));
    btnNewHorse->setText(T("NewHorseTxt"));
    btnDeleteHorse->setText(T("DeleteTxt") + u' ' + T("HorseTxt").toLower());
    btnHorseToArchive->setText(T("ArchiveTxt"));
    btnSortAlpha_Category->setText(T("SortTxt"));
    btnActivateHorse->setText(T("ActivateTxt"));
    btnDeleteArchivedHorse->setText(T("DeleteTxt"));
    btnAddNotes->setText(T("DateTxt"));
    btnAddNotes->setToolTip(T("NotesTxt"));
    StandardToolBar->Oversett();
    FReports->Oversett();
    FFeeding->Oversett();
    FTreatments->Oversett();
    FGroups->Oversett();
    const QDate until = ClockToday().addDays(GUserPreferences() ? GUserPreferences()->ForwardReportingDays() : 0);
    lblTreatmentsUntil->setText(T("TreatmentsPlannedUptoDateTxt") + u' ' +
                                QLocale().toString(until, GFormatSettings().ShortDateFormat));
    tvActiveHorses->setToolTip(T("DblClickToShowTxt") + u' ' + T("HorseTxt"));
    tvActiveHorses->setAccessibleName(T("ActiveHorsesTxt"));
    lbWaitingTreatments->setToolTip(TLower("TreatmentsTxt"));
    lbWaitingTreatments->setAccessibleName(T("TreatmentsTxt"));
    lbArchivedHorses->setAccessibleName(T("ArchivedHorsesTxt"));
    lbStableOwner->setAccessibleName(T("OwnerTxt"));
    otMealTimes->setAccessibleName(T("FeedingHoursTxt"));
    reStableDiary->setAccessibleName(T("DiaryTxt"));
    imgStableFlag->setAccessibleName(T("StableTxt"));
}

void TfrmStableInfo::ShowHelp(const QString& Caption, const QString& Path)
{
    ShowHelpScreen(Caption, TPreferences::CorvelManualPath() + Path);
}

// ---- writing into the stable --------------------------------------------------------------

bool TfrmStableInfo::ControlsToStable()
{
    if (!FOS)
        return true;
    FOS->SetStableOwner(edStableOwner->text().trimmed());
    if (edStableName->text() != FOS->Name()) {
        if (!RenameStable(*FOS, edStableName->text()))
            return false;
        edStableName->setText(FOS->Name());
        FOriginalStableName = FOS->Name();
        SetStableCaption();
        Oversett();
    }
    // A diary left untouched keeps its stored form (a legacy text stays as it was).
    if (reStableDiary->document()->isModified()) {
        SaveRichEditToStream(FOS->StableDiaryRTF(), reStableDiary);
        reStableDiary->document()->setModified(false);
    }
    FOS->IsModelHorseStable = cbIsModelHorseStable->isChecked();
    return true;
}

void TfrmStableInfo::edStableNameExit()
{
    if (!FOS)
        return;
    const QString typed = edStableName->text();
    if (typed == FOriginalStableName)
        return;
    if (!RenameStable(*FOS, typed))
        return; // the edit keeps the typed text
    edStableName->setText(FOS->Name());
    FOriginalStableName = FOS->Name();
    SetStableCaption();
    Oversett();
    if (QTreeWidgetItem* root = tvActiveHorses->topLevelItem(0))
        root->setText(0, FOS->Name());
}

// ---- owner ----------------------------------------------------------------------------------

void TfrmStableInfo::btnRegistrerClick()
{
    FOwnerField->RegisterOwner();
}

void TfrmStableInfo::btnResetClick()
{
    if (!FOS)
        return;
    FOwnerField->SetHandled(true);
    FOS->SetStableOwner(QString());
    FOS->OwnerEmail.clear();
    edStableOwner->clear();
}

// ---- model switch, information, mail, pending treatments ----------------------------------

void TfrmStableInfo::cbIsModelHorseStableClick()
{
    if (!FOS)
        return;
    const bool checked = cbIsModelHorseStable->isChecked();
    if (checked != FOS->IsModelHorseStable) {
        const QString text = (checked ? T("WarningChangeToModelStableTxt") : T("WarningChangeToNormalStableTxt")) +
                             KStableCRLF + T("ContinueTxt") + QStringLiteral(" ?");
        if (UserNotifier().Ask(TDialogKind::YesNo, T("StableTxt"), text) == TDialogAnswer::Yes)
            FOS->IsModelHorseStable = checked;
        else
            cbIsModelHorseStable->setChecked(!checked);
    }
    FOS->SetStableType(FOS->IsModelHorseStable ? stModelStable : stNormalStable);
    SetStableImages();
    SetStableCaption();
    Generate_tvActiveHorses();
    Oversett();
    MainWindowServices().UpdatetvAllIconsVer3();
    UpdateTabVisibility();
    UpdateInformationPage();
}

void TfrmStableInfo::imgStableFlagDblClick()
{
    if (FOS)
        UserNotifier().ShowMessage(StableInformationMessage(*FOS));
}

void TfrmStableInfo::btnEmail_StableinfoClick()
{
    if (FOS && MailWindow())
        MailWindow()->Stablemail(FOS, QString());
}

void TfrmStableInfo::lbWaitingTreatmentsDblClick()
{
    if (!FOS || !lbWaitingTreatments->currentItem())
        return;
    THorse* horse = PendingTreatmentHorse(*FOS, lbWaitingTreatments->currentItem()->text());
    if (!horse)
        return;
    ActivePageWhenReturning = pcForm->currentWidget();
    if (HorseStableWindows())
        HorseStableWindows()->ShowTreatmentsPage(horse);
}

// ---- diary ------------------------------------------------------------------------------------

void TfrmStableInfo::btnAddNotesClick()
{
    StandardToolBar->InsertLinesAtTop(
        {T("NotesTxt") + u' ' + QLocale().toString(ClockToday(), GFormatSettings().LongDateFormat)});
}

bool TfrmStableInfo::btnPrintDiaryClick() { return FOS && StandardToolBar->Print(FOS->Name()); }

// ---- horses -------------------------------------------------------------------------------------

void TfrmStableInfo::UpdateHorseLists()
{
    if (!FOS)
        return;
    lbArchivedHorses->clear();
    lbArchivedHorses->addItems(FOS->ArchivedHorseList());
    Generate_tvActiveHorses();
    tvActiveHorses->setVisible(FOS->ActiveHorseCount() > 0);
}

void TfrmStableInfo::Generate_tvActiveHorses()
{
    if (!FOS)
        return;
    const QString selected = SelectedTreeHorse() ? SelectedTreeHorse()->Name() : QString();
    const QSignalBlocker block(tvActiveHorses);
    tvActiveHorses->clear();
    const TActiveHorseNode tree = ActiveHorseTree(*FOS, SortActiveHorsesByCategory());
    QTreeWidgetItem* current = nullptr;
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
    add(tree, new QTreeWidgetItem(tvActiveHorses));
    tvActiveHorses->expandAll();
    tvActiveHorses->setCurrentItem(current ? current : tvActiveHorses->topLevelItem(0));
}

THorse* TfrmStableInfo::SelectedTreeHorse() const
{
    QTreeWidgetItem* item = tvActiveHorses->currentItem();
    if (!FOS || !item)
        return nullptr;
    const QString name = item->data(0, KHorseNameRole).toString();
    THorse* horse = name.isEmpty() ? nullptr : FOS->GetHorse(name);
    return horse && !horse->IsArchived() ? horse : nullptr;
}

THorse* TfrmStableInfo::SelectedArchivedHorse() const
{
    QListWidgetItem* item = lbArchivedHorses->currentItem();
    if (!FOS || !item)
        return nullptr;
    THorse* horse = FOS->GetHorse(item->text());
    return horse && horse->IsArchived() ? horse : nullptr;
}

void TfrmStableInfo::tvActiveHorsesClick() { UpdateInformationPage(); }

void TfrmStableInfo::tvActiveHorsesDblClick()
{
    THorse* horse = SelectedTreeHorse();
    if (!horse)
        return;
    ActivePageWhenReturning = pcForm->currentWidget();
    MainWindowServices().EnsureSelectedHorseIsOnServer(horse);
    if (horse->FeedList)
        horse->FeedList->SelectAllFeeds();
    horse->ShowfrmHorseInfo();
}

void TfrmStableInfo::btnSortAlpha_CategoryClick()
{
    SetSortActiveHorsesByCategory(!SortActiveHorsesByCategory());
    Generate_tvActiveHorses();
}

void TfrmStableInfo::btnNewHorseClick()
{
    if (!FOS)
        return;
    ActivePageWhenReturning = pcForm->currentWidget();
    MainWindowServices().NewHorse(FOS);
    if (!FOS)
        return;
    UpdateHorseLists();
    SetControlVisibility();
    UpdateInformationPage();
}

void TfrmStableInfo::btnDeleteHorseClick(QObject* Sender)
{
    if (!FOS)
        return;
    const bool archived = Sender == btnDeleteArchivedHorse;
    THorse* horse = archived ? SelectedArchivedHorse() : SelectedTreeHorse();
    if (!horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    try {
        DeleteStableHorse(*FOS, *horse);
    } catch (const std::exception& e) {
        StableReport(e);
    }
    if (!FOS)
        return;
    UpdateHorseLists();
    if (archived) {
        lblSelectedArchivedHorseInfo->clear();
        if (FOS->ArchivedHorseCount() == 0)
            pcForm->setCurrentWidget(tsInformation);
    }
    SetControlVisibility();
    UpdateInformationPage();
}

void TfrmStableInfo::btnHorseToArchiveClick()
{
    THorse* horse = SelectedTreeHorse();
    if (!FOS || !horse) {
        UserNotifier().ShowMessage(T("HorseTxt") + u' ' + TLower("NotSelectedTxt"));
        return;
    }
    ArchiveHorse(*FOS, *horse);
    UpdateHorseLists();
    SetControlVisibility();
    UpdateInformationPage();
}

void TfrmStableInfo::lbArchivedHorsesClick()
{
    THorse* horse = SelectedArchivedHorse();
    btnActivateHorse->setEnabled(horse != nullptr);
    btnDeleteArchivedHorse->setEnabled(horse != nullptr);
    lblSelectedArchivedHorseInfo->setText(horse ? ArchivedHorseInfo(*horse) : QString());
}

void TfrmStableInfo::btnActivateHorseClick()
{
    THorse* horse = SelectedArchivedHorse();
    if (!FOS || !horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    ReactivateHorse(*FOS, *horse);
    UpdateHorseLists();
    lblSelectedArchivedHorseInfo->clear();
    SetControlVisibility();
    if (FOS->ArchivedHorseCount() == 0)
        pcForm->setCurrentWidget(tsInformation);
    UpdateInformationPage();
}

void TfrmStableInfo::miStableExportHorseClick()
{
    if (!FOS)
        return;
    THorse* horse = pcForm->currentWidget() == tsArchive ? SelectedArchivedHorse() : SelectedTreeHorse();
    if (!horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    ExportStableHorse(*FOS, *horse);
}

void TfrmStableInfo::miStableImportHorseClick()
{
    if (!FOS)
        return;
    const QString file = AskOpenFileName(this, T("SearchHorseObjectFileTxt"),
                                         T("HorseTxt") + QStringLiteral(" (*.xml *.XML)"),
                                         TPreferences::ExportImportFolder());
    if (file.isEmpty())
        return;
    try {
        ImportStableHorse(*FOS, file);
    } catch (const std::exception& e) {
        StableReport(e);
    }
    UpdateHorseLists();
    SetControlVisibility();
    UpdateInformationPage();
}

// ---- meal times -------------------------------------------------------------------------------

void TfrmStableInfo::nfNoMealsChange()
{
    if (!FOS)
        return;
    if (nfNoMeals->value() < 1) {
        const QSignalBlocker block(nfNoMeals);
        nfNoMeals->setValue(std::clamp(FOS->NumberOfMeals, 0, KMaxMealCount));
        return;
    }
    SetNumberOfMeals(*FOS, nfNoMeals->value());
    UpdateTabVisibility();
    UpdateMealTable();
    if (otMealTimes->isVisible())
        otMealTimes->setFocus(Qt::OtherFocusReason);
}

bool TfrmStableInfo::IsInMealTable(QWidget* Widget) const
{
    return Widget && otMealTimes && (Widget == otMealTimes || otMealTimes->isAncestorOf(Widget));
}

void TfrmStableInfo::otMealTimesExit()
{
    if (!FOS)
        return;
    try {
        FOS->UpdateServerIfRequired();
    } catch (const std::exception& e) {
        StableReport(e);
    }
}

void TfrmStableInfo::FocusNumberOfMeals()
{
    pcForm->setCurrentWidget(tsInformation);
    nfNoMeals->setFocus(Qt::OtherFocusReason);
    nfNoMeals->selectAll();
}

void TfrmStableInfo::StartRename()
{
    pcForm->setCurrentWidget(tsInformation);
    edStableName->setFocus(Qt::OtherFocusReason);
    edStableName->selectAll();
}

// ---- events and closing -------------------------------------------------------------------------

bool TfrmStableInfo::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // A question's own box hands the focus back: those focus events are no entry or exit.
    const auto userFocus = [Event] {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(Event)->reason();
        return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
    };
    try {
        if (Watched == imgStableFlag && type == QEvent::MouseButtonDblClick) {
            imgStableFlagDblClick();
        } else if (Watched == edStableName) {
            if (type == QEvent::FocusIn && userFocus())
                FOriginalStableName = FOS ? FOS->Name() : QString();
            else if (type == QEvent::FocusOut && userFocus())
                edStableNameExit();
        }
    } catch (const std::exception& e) {
        StableReport(e);
    }
    return QMdiSubWindow::eventFilter(Watched, Event);
}

void TfrmStableInfo::ReleaseStable()
{
    FOS = nullptr;
    FMealTimes->SetStable(nullptr);
    FReports->SetStable(nullptr);
    FFeeding->SetStable(nullptr);
    FTreatments->SetStable(nullptr);
    if (FBook)
        FBook->WindowClosed(this);
    FBook = nullptr;
}

void TfrmStableInfo::LetGo()
{
    ReleaseStable();
    FClosed = true;
    close();
}

void TfrmStableInfo::closeEvent(QCloseEvent* Event)
{
    if (FClosed || !FOS) {
        Event->accept();
        return;
    }
    bool close = true;
    try {
        close = StableFormCloseQuery(*FOS, [this] { return ControlsToStable(); });
    } catch (const std::exception& e) {
        StableReport(e);
    }
    if (!close) {
        Event->ignore();
        return;
    }
    // FormClose: the window lets go of the stable and leaves the book.
    FClosed = true;
    ReleaseStable();
    QMdiSubWindow::closeEvent(Event);
    Event->accept();
}
