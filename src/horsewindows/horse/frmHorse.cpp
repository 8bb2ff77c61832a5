#include "frmHorse.h"
#include "foundation/text/LineEnds.h"
#include "horsewindows/horse/frmHorseActions.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "foundation/ui/XMLRoutinesWidgets.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/contacts/AdrObj.h"
#include "register/breeds/uBreed.h"
#include "register/horse/uHorse.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "horsewindows/frames/uFrameExercise.h"
#include "horsewindows/horse/frmHorseBodyWeight.h"
#include "horsewindows/horse/frmHorseDiary.h"
#include "horsewindows/horse/frmHorseTreatments.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseHistory.h"
#include "horsewindows/horse/frmHorseMobile.h"
#include "horsewindows/horse/frmHorseOutputs.h"
#include "horsewindows/horse/frmHorseWebHorse.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReports.h"
#include "register/seams/IMainWindowServices.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QFocusEvent>
#include <QFrame>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QSlider>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString KHeaderStyle = QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;");

QString Upper(const char* Key) { return TranslateTextUpperFirst(QString::fromLatin1(Key)); }
QString Noun(const char* Key) { return TranslateNoun(QString::fromLatin1(Key)); }

void Report(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

} // namespace

// One row of the caption table: a control by object name, what of it gets the text, and
// the text.
struct TfrmHorse::TCaptionRow {
    enum TKind { Caption, Hint, Tab, MenuTitle };
    QString Name;
    TKind Kind;
    std::function<QString()> Text;
};

TfrmHorse::TfrmHorse(QMdiArea& Area, THorse* HP, THorseStableWindowBook* Book)
    : FHO(HP), FArea(&Area), FBook(Book)
{
    setObjectName(QStringLiteral("frmHorse"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(1000, 730);
    setMaximumWidth(1400);
    resize(1086, 730);
    setWindowIcon(dmImageLists().Image20(26));

    QWidget* client = NewWindowBookClient(FMenuBar, pcForm);
    auto page = [this](const char* Name) { return AddWindowBookPage(pcForm, Name); };
    tsHorseOverview = page("tsHorseOverview");
    tsHorseProperties = page("tsHorseProperties");
    tsBodyWeight = page("tsBodyWeight");
    tsFeedsAndfeeding = page("tsFeedsAndfeeding");
    tsDiary = page("tsDiary");
    tsTreatments = page("tsTreatments");
    tsHorseReports = page("tsHorseReports");
    BuildOverview(tsHorseOverview);
    BuildOtherPages();
    BuildMenu();
    FFeeding = std::make_unique<THorseFeedingPages>(*this);
    setWidget(client);
    Area.addSubWindow(this);

    // FormCreate: the feeding pages start on the feed choice; side pages hidden.
    pcFeeding->setCurrentWidget(pcFeeding->findChild<QWidget*>(QStringLiteral("tsSelectFeeds")));
    for (const char* name : {"tsNutrientGraphics", "tsMakeMobileRation", "tsMealSheet"})
        pcFeeding->setTabVisible(pcFeeding->indexOf(pcFeeding->findChild<QWidget*>(QString::fromLatin1(name))), false);
    FillFontNames();
    FSession = std::make_unique<THorseWindowSession>(FHO);

    connect(pcForm, &QTabWidget::currentChanged, this, [this] { pcFormChange(); });
    connect(pcFeeding, &QTabWidget::currentChanged, this, [this] {
        const QString page = pcFeeding->currentWidget() ? pcFeeding->currentWidget()->objectName() : QString();
        if (page == QLatin1String("tsRequirements") || page == QLatin1String("tsSelectFeeds") ||
            page == QLatin1String("tsAllocateFeed") || page == QLatin1String("tsMealSheet"))
            tsRequirementsShow();
    });
    connect(&Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* Window) {
        if (Window == this)
            FormActivate();
    });
    // Added after the page control's own change handler, so they follow the page's load.
    BuildActionControls();
    BuildPageFlow();
    FOutputs->ConnectPageButtons();
    FormShow();
    UpdateEmailUI();
}

TfrmHorse::~TfrmHorse() = default;

QLabel* TfrmHorse::Header(const QString& ObjectName, QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(ObjectName);
    label->setStyleSheet(KHeaderStyle);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* TfrmHorse::Button(const QString& ObjectName, QWidget* Parent)
{
    auto* button = new QPushButton(Parent);
    button->setObjectName(ObjectName);
    return button;
}

void TfrmHorse::BuildOverview(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    grid->setContentsMargins(6, 6, 6, 6);

    // Header: flag, name, last change, quarantine.
    paInformationTop = new QFrame(Page);
    paInformationTop->setObjectName(QStringLiteral("paInformationTop"));
    paInformationTop->setStyleSheet(QStringLiteral("QFrame#paInformationTop { background-color: #CD853F; }"
                                                   "QLabel { color: white; }"));
    auto* top = new QHBoxLayout(paInformationTop);
    imgHorseFlag = new QLabel(paInformationTop);
    imgHorseFlag->setObjectName(QStringLiteral("imgHorseFlag"));
    imgHorseFlag->setFixedSize(40, 40);
    lblHorseName = new QLabel(paInformationTop);
    lblHorseName->setObjectName(QStringLiteral("lblHorseName"));
    lblHorseName->setTextFormat(Qt::PlainText);
    QFont big = lblHorseName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblHorseName->setFont(big);
    lblHorseUpdate = new QLabel(paInformationTop);
    lblHorseUpdate->setObjectName(QStringLiteral("lblHorseUpdate"));
    lblHorseUpdate->setTextFormat(Qt::PlainText);
    imgQuarantine = new QLabel(paInformationTop);
    imgQuarantine->setObjectName(QStringLiteral("imgQuarantine"));
    top->addWidget(imgHorseFlag);
    top->addWidget(lblHorseName, 1);
    top->addWidget(lblHorseUpdate);
    top->addWidget(imgQuarantine);
    grid->addWidget(paInformationTop, 0, 0, 1, 3);

    // Left column: information lines and the diary.
    auto* left = new QVBoxLayout;
    left->addWidget(Header(QStringLiteral("paHorseInformationHeader"), Page));
    lvHorseInformation = new QTreeWidget(Page);
    lvHorseInformation->setObjectName(QStringLiteral("lvHorseInformation"));
    lvHorseInformation->setColumnCount(2);
    lvHorseInformation->setRootIsDecorated(false);
    lvHorseInformation->setHeaderHidden(true);
    lvHorseInformation->header()->setStretchLastSection(true);
    lvHorseInformation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvHorseInformation->installEventFilter(this);
    left->addWidget(lvHorseInformation, 3);
    auto* diaryHeader = Header(QStringLiteral("paDiaryHeader"), Page);
    left->addWidget(diaryHeader);
    meShortDiary = new QPlainTextEdit(Page);
    meShortDiary->setObjectName(QStringLiteral("meShortDiary"));
    meShortDiary->setReadOnly(true);
    left->addWidget(meShortDiary, 2);
    grid->addLayout(left, 1, 0);

    // Middle column: the short reports and their buttons.
    auto* middle = new QVBoxLayout;
    middle->addWidget(Header(QStringLiteral("paNutritionInfoHeader"), Page));
    wbRequirementsShort = CreateHtmlView(Page);
    wbRequirementsShort->setObjectName(QStringLiteral("wbRequirementsShort"));
    middle->addWidget(wbRequirementsShort, 2);
    middle->addWidget(Header(QStringLiteral("paDailyRationHeader"), Page));
    wbRationShort = CreateHtmlView(Page);
    wbRationShort->setObjectName(QStringLiteral("wbRationShort"));
    middle->addWidget(wbRationShort, 2);
    auto* rationButtons = new QHBoxLayout;
    btnShowActualRation = Button(QStringLiteral("btnShowActualRation"), Page);
    btnShowReports = Button(QStringLiteral("btnShowReports"), Page);
    btnDailyRationsOnServer = Button(QStringLiteral("btnDailyRationsOnServer"), Page);
    btnLastMobileRation = Button(QStringLiteral("btnLastMobileRation"), Page);
    for (QPushButton* b : {btnShowActualRation, btnShowReports, btnDailyRationsOnServer, btnLastMobileRation})
        rationButtons->addWidget(b);
    middle->addLayout(rationButtons);
    // The horse's report files; the history pages fill it.
    auto* reportsBox = new QWidget(Page);
    reportsBox->setObjectName(QStringLiteral("paRationsAndReports"));
    middle->addWidget(reportsBox, 1);
    paMissingFeeds = new QFrame(Page);
    paMissingFeeds->setObjectName(QStringLiteral("paMissingFeeds"));
    paMissingFeeds->setAutoFillBackground(true);
    QPalette missing = paMissingFeeds->palette();
    missing.setColor(QPalette::Window, QColor(0xD0, 0xF0, 0xF7)); // colour value 16249552
    paMissingFeeds->setPalette(missing);
    auto* missingLayout = new QHBoxLayout(paMissingFeeds);
    lblMissingFeedsInfo = new QLabel(paMissingFeeds);
    lblMissingFeedsInfo->setObjectName(QStringLiteral("lblMissingFeedsInfo"));
    lblMissingFeedsInfo->setTextFormat(Qt::PlainText);
    lblMissingFeedsInfo->setWordWrap(true);
    missingLayout->addWidget(lblMissingFeedsInfo);
    middle->addWidget(paMissingFeeds);
    grid->addLayout(middle, 1, 1);

    // Right column: picture and shortcut buttons.
    auto* right = new QVBoxLayout;
    right->addWidget(Header(QStringLiteral("paStatusHeader"), Page));
    imgHorse = new QLabel(Page);
    imgHorse->setObjectName(QStringLiteral("imgHorse"));
    imgHorse->setMinimumSize(200, 150);
    imgHorse->setAlignment(Qt::AlignCenter);
    imgHorse->setFrameShape(QFrame::StyledPanel);
    imgHorse->installEventFilter(this);
    right->addWidget(imgHorse);
    right->addWidget(Header(QStringLiteral("paRapidButtonsHeader"), Page));
    auto* rapid = new QWidget(Page);
    rapid->setObjectName(QStringLiteral("paRapidButtons"));
    auto* rapidLayout = new QVBoxLayout(rapid);
    rapidLayout->setContentsMargins(0, 0, 0, 0);
    struct TShortcut {
        const char* Name;
        QWidget* Page;
    };
    const TShortcut shortcuts[] = {{"btnShowStable", nullptr},
                                   {"btnEditHorseProperties", tsHorseProperties},
                                   {"btnShowRequirements", nullptr},
                                   {"btnFormulateRation", tsFeedsAndfeeding},
                                   {"btnDiary", tsDiary},
                                   {"btnTreatments", tsTreatments},
                                   {"btnBodyWeight", tsBodyWeight},
                                   {"btnEnterNewFeed", nullptr},
                                   {"btnMealChart", nullptr},
                                   {"btnShowHorseOwner", nullptr}};
    for (const TShortcut& s : shortcuts) {
        QPushButton* b = Button(QString::fromLatin1(s.Name), rapid);
        rapidLayout->addWidget(b);
        if (s.Page) {
            QWidget* target = s.Page;
            connect(b, &QPushButton::clicked, this, [this, target] { ShowPage(target); });
        }
    }
    btnMealChart = rapid->findChild<QPushButton*>(QStringLiteral("btnMealChart"));
    connect(rapid->findChild<QPushButton*>(QStringLiteral("btnShowStable")), &QPushButton::clicked, this, [this] {
        if (FHO && FHO->OwnerStablePtr)
            MainWindowServices().OpenTreeNode(FHO->OwnerStablePtr, nullptr);
    });
    // Their pages come with the meal sheet and the feed windows.
    for (const char* name : {"btnEnterNewFeed", "btnMealChart"})
        rapid->findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(false);
    right->addWidget(rapid);
    right->addStretch(1);
    grid->addLayout(right, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 2);

    connect(btnShowReports, &QPushButton::clicked, this, [this] { ShowPage(tsHorseReports); });
}

void TfrmHorse::BuildOtherPages()
{
    BuildPropertiesPage();

    FBodyWeightPage = new THorseBodyWeightPage(*this, tsBodyWeight);
    FTreatmentsPage = new THorseTreatmentsPage(*this, tsTreatments);

    auto* feeding = new QVBoxLayout(tsFeedsAndfeeding);
    pcFeeding = new QTabWidget(tsFeedsAndfeeding);
    pcFeeding->setObjectName(QStringLiteral("pcFeeding"));
    for (const char* name : {"tsRequirements", "tsSelectFeeds", "tsAllocateFeed", "tsRation", "tsNutrientGraphics",
                             "tsMealSheet", "tsOptimize", "tsMakeMobileRation", "tsRationHistory"}) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        pcFeeding->addTab(w, QString());
    }
    feeding->addWidget(pcFeeding);
    FHistoryPages =
        new THorseHistoryPages(*this, pcFeeding->findChild<QWidget*>(QStringLiteral("tsRationHistory")), tsHorseReports);
    FOutputs = new THorseOutputs(*this);
    FMobilePage = new THorseMobilePage(*this, pcFeeding->findChild<QWidget*>(QStringLiteral("tsMakeMobileRation")));
    FAttachments = new THorseAttachments(*this, tsHorseOverview->findChild<QWidget*>(QStringLiteral("paRapidButtons")));

    FDiaryPage = new THorseDiaryPage(*this, tsDiary);
    reDiary = FDiaryPage->reDiary;
    FontName = FDiaryPage->StandardToolBar->FontName;
    meAvtegn = FDiaryPage->meAvtegn;
    meKondisjon = FDiaryPage->meKondisjon;
    meEierOpplysninger = FDiaryPage->meEierOpplysninger;
}

void TfrmHorse::BuildMenu()
{
    miHorse = FMenuBar->addMenu(QString());
    miHorse->setObjectName(QStringLiteral("miHorse"));
    auto action = [this](QMenu* Menu, const char* Name) {
        QAction* a = Menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(Name));
        return a;
    };
    connect(action(miHorse, "miRation"), &QAction::triggered, this, [this] { ShowPage(tsFeedsAndfeeding); });
    connect(action(miHorse, "miEmailRation"), &QAction::triggered, this, [this] { FOutputs->btnEmailDietClick(); });
    // The save command: controls stored, checksum re-based, the temp snapshot written.
    connect(action(miHorse, "miSaveHorse"), &QAction::triggered, this,
            [this] { FOutputs->actSaveHorseExecute(QStringLiteral("miSaveHorse")); });
    miResetHorse = miHorse->addMenu(QString());
    miResetHorse->setObjectName(QStringLiteral("miResetHorse"));
    action(miResetHorse, "miResetHorseToDefault");
    action(miResetHorse, "miResetHorseAndFeedsToDefault");
    miResetFeedAmounts = action(miResetHorse, "miResetFeedAmounts");
    miResetFeedChoices = action(miResetHorse, "miResetFeedChoices");
    connect(miResetHorse, &QMenu::triggered, this, [this](QAction* Item) { FDiaryPage->miResetHorseClick(Item); });
    connect(miResetHorse, &QMenu::aboutToShow, this, [this] { UpdateResetMenu(); });
}

void TfrmHorse::FormShow()
{
    if (!FHO)
        return;
    try {
        Contacts().RefreshNameList();
        lbHorseOwner->hide();
        if (!FProperties)
            FProperties = std::make_unique<THorsePropertiesPage>(*FHO);
        FProperties->Copy.SelectedHorseImageFileName = FHO->Data.ImageFileName;
        FProperties->Copy.SelectedImageFileType = FHO->Data.HorseImageSource;
        FProperties->Copy.SelectedCategory = FHO->Data.AnimalCategory;
        TBreed* breed = FHO->GetBreed();
        FProperties->Copy.SelectedBreed = breed && !breed->GlobalName.isEmpty() ? breed : nullptr;
        oversett();
        ShowMissingFeedsPanel();
        for (QWidget* page : {tsBodyWeight, tsDiary, tsHorseReports})
            pcForm->setTabVisible(pcForm->indexOf(page), false);
        if (FHO->CreatedNowByUser) {
            pcForm->setTabVisible(pcForm->indexOf(tsHorseOverview), false);
            pcForm->setCurrentWidget(tsHorseProperties);
        } else {
            pcForm->setTabVisible(pcForm->indexOf(tsHorseProperties), false);
            pcForm->setCurrentWidget(tsHorseOverview);
        }
        pcFormChange();
        LoadDiary();
        FAttachments->FindWebHorseFiles();
        SetFeedingTabVisibility();
        meShortDiary->moveCursor(QTextCursor::Start);
    } catch (const std::exception& e) {
        Report(e);
    }
}

void TfrmHorse::LoadDiary()
{
    ExitControlstoHorse = true;
    QByteArray& rich = FHO->DiaryRTF();
    const QByteArray& plain = FHO->DiaryStream();
    if (!rich.isEmpty())
        LoadRichEditFromStream(rich, reDiary);
    else if (!plain.isEmpty())
        LoadRichEditFromStream(plain, reDiary);
    else
        reDiary->clear();
    reDiary->document()->setModified(false);
    meShortDiary->setPlainText(reDiary->toPlainText());
    struct TMemo {
        QPlainTextEdit* Memo;
        QByteArray& Stream;
    };
    for (const TMemo& m : {TMemo{meAvtegn, FHO->HorseDescriptionStream()},
                           TMemo{meEierOpplysninger, FHO->HorseOwnerInfoStream()},
                           TMemo{meKondisjon, FHO->HorseConditionStream()}}) {
        LoadMemoFromUtf8Stream(m.Stream, m.Memo);
        m.Memo->document()->setModified(false);
    }
    ExitControlstoHorse = false;
}

void TfrmHorse::FormActivate()
{
    if (!FHO)
        return;
    if (!FSession->IsActivityHorse()) {
        MainWindowServices().SelectHorseNode(FHO);
        MainWindowServices().SetHorseAndStableControlVisibility();
    }
    UpdateOverviewButtons();
    FDiaryScrolled = true;
}

void TfrmHorse::ShowPage(QWidget* Page)
{
    pcForm->setTabVisible(pcForm->indexOf(Page), true);
    pcForm->setCurrentWidget(Page);
}

void TfrmHorse::pcFormChange()
{
    if (!FHO)
        return;
    QWidget* page = pcForm->currentWidget();
    try {
        if (page == tsHorseOverview) {
            if (!FHO->LastUpdated().isValid()) {
                FHO->SetLastUpdated(ClockToday());
                lblHorseUpdate->setText(T("ChangedTxt") + u' ' +
                                        FHO->LastUpdated().toString(GFormatSettings().ShortDateFormat));
            }
            FillHorseInformationList();
            ShowShortRequirements();
            ShowHorseFlagImage();
            meShortDiary->setPlainText(reDiary->toPlainText());
            ShowShortRation();
        } else if (page == tsHorseProperties) {
            InitPropertyLists();
            HorseToPropertyControls();
        } else if (page == tsFeedsAndfeeding) {
            SetFeedingTabVisibility();
            FFeeding->FeedingTabEntered();
        } else if (page == tsBodyWeight) {
            FBodyWeightPage->PageShown();
        } else if (page == tsTreatments) {
            FTreatmentsPage->RefreshTreatmentsPage();
        }
        // The diary's tab goes again when the diary is left.
        if (FPreviousPage == tsDiary && page != tsDiary)
            pcForm->setTabVisible(pcForm->indexOf(tsDiary), false);
        FPreviousPage = page;
        if (page)
            pcForm->setTabVisible(pcForm->indexOf(page), true);
    } catch (const std::exception& e) {
        Report(e);
    }
}

void TfrmHorse::FillHorseInformationList()
{
    if (!FHO)
        return;
    QStringList lines;
    FHO->GetStaticInformation(lines);
    FHO->GetDynamicInformation(lines);
    lvHorseInformation->clear();
    int longest = 0;
    int longestName = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const int eq = line.indexOf(u'=');
        auto* item = new QTreeWidgetItem(lvHorseInformation);
        item->setText(0, eq < 0 ? line : line.left(eq));
        item->setText(1, eq < 0 ? QString() : line.mid(eq + 1));
        longest = std::max(longest, int(line.size()));
        longestName = std::max(longestName, int(eq < 0 ? line.size() : eq));
    }
    FInfoLongest = longest;
    FInfoLongestName = longestName;
    SizeInformationColumns();
}

void TfrmHorse::SizeInformationColumns()
{
    const int longest = FInfoLongest;
    const int longestName = FInfoLongestName;
    const int width = lvHorseInformation->viewport()->width();
    if (longest > 0) {
        const int first = width * longestName / longest;
        lvHorseInformation->setColumnWidth(0, first);
        lvHorseInformation->setColumnWidth(1, width - first - 1);
    }
}

void TfrmHorse::ShowHorseFlagImage()
{
    if (!FHO)
        return;
    int index = 26;
    if (FHO->OwnerStablePtr && FHO->OwnerStablePtr->IsModelHorseStable)
        index = 28;
    else if (FHO->IsArchived())
        index = 29;
    else if (FHO->IsGrazing)
        index = 27;
    imgHorseFlag->setPixmap(dmImageLists().Image40(index).pixmap(40, 40));
    imgHorseFlag->setProperty("ImageIndex", index);
}

void TfrmHorse::ShowMissingFeedsPanel()
{
    const int missing = FHO && FHO->FeedList ? FHO->FeedList->MissingFeedCount() : 0;
    if (missing != 0)
        lblMissingFeedsInfo->setText(QString::number(missing) + u' ' + T("FeedsNolongerAvailableTxt") +
                                     QStringLiteral(". ") + T("UpdateRationNowTxt"));
    paMissingFeeds->setVisible(missing != 0);
}

void TfrmHorse::UpdateOverviewButtons()
{
    if (!FHO || pcForm->currentWidget() != tsHorseOverview)
        return;
    const TFeedList& ration = *FHO->FeedList;
    btnMealChart->setEnabled(ration.TotalKiloFeed() > 0);
    wbRationShort->setVisible(ration.Count() > 0);
    btnShowActualRation->setVisible(ration.Count() > 0);
    const bool reports = GetHorseReportFileCount(*FHO) > 0;
    btnShowReports->setVisible(reports);
    btnShowReports->setEnabled(reports);
    btnLastMobileRation->setText(QString(T("MobileTxt") + u' ' + RationNameDisplayText(ration)).replace(u'&', QStringLiteral("&&")));
}

void TfrmHorse::ShowShortRequirements()
{
    if (FHO)
        wbRequirementsShort->SetHtml(RequirementsShortAsHTML(*FHO));
}

void TfrmHorse::ShowShortRation()
{
    if (!FHO)
        return;
    UpdateOverviewButtons();
    auto* header = findChild<QLabel*>(QStringLiteral("paDailyRationHeader"));
    if (wbRationShort->isHidden()) {
        if (header)
            header->setText(T("DailyRationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt")));
        return;
    }
    if (header)
        header->setText(T("LatestTxt") + u' ' + TranslateNoun(QStringLiteral("DailyRationTxt")) + u' ' +
                        FHO->LastUpdated().toString(GFormatSettings().ShortDateFormat));
    wbRationShort->SetHtml(RationShortAsHTML(*FHO));
}

void TfrmHorse::SetFeedingTabVisibility()
{
    if (!FHO)
        return;
    const THorseFeedingTabs tabs = FeedingTabVisibility(*FHO);
    auto set = [this](const char* Name, bool Visible) {
        if (QWidget* w = pcFeeding->findChild<QWidget*>(QString::fromLatin1(Name)))
            pcFeeding->setTabVisible(pcFeeding->indexOf(w), Visible);
    };
    pcForm->setTabVisible(pcForm->indexOf(tsFeedsAndfeeding),
                          tabs.FeedsAndFeeding || pcForm->currentWidget() == tsFeedsAndfeeding);
    set("tsRequirements", tabs.Requirements);
    set("tsAllocateFeed", tabs.AllocateFeed);
    set("tsRation", tabs.Ration);
    set("tsMakeMobileRation", tabs.MakeMobileRation);
    set("tsMealSheet", tabs.MealSheet);
}

void TfrmHorse::UpdateResetMenu()
{
    if (!FHO)
        return;
    miResetFeedAmounts->setEnabled(FHO->FeedList->TotalKiloFeed() > 0);
    miResetFeedChoices->setEnabled(FHO->FeedList->Count() > 0);
}

void TfrmHorse::FillFontNames()
{
    // The font box lists the system's fonts itself; it shows the editor's.
    FDiaryPage->StandardToolBar->SelectionChange();
}

void TfrmHorse::tsRequirementsShow()
{
    if (QWidget* w = pcFeeding->findChild<QWidget*>(QStringLiteral("tsNutrientGraphics")))
        pcFeeding->setTabVisible(pcFeeding->indexOf(w), false);
}

void TfrmHorse::pcFeedingChange() { FFeeding->pcFeedingChange(); }

void TfrmHorse::ShowAllocateFeedPage() { FFeeding->ShowAllocateFeedPage(); }

void TfrmHorse::UpdateEmailUI()
{
    // The report pages' e-mail buttons, as far as their pages are there.
    const bool enabled = EmailReportsEnabled(EmailChannel());
    for (const char* name : {"btnEmail_RationGraphics", "btnEmail_FeedNutrientContribution", "btnEmail_Treatment",
                             "btnEmail_Ration", "btnEmail_Requirement", "btnEmail_BodyWeight",
                             "btnEmail_RationUrlAndQRCode"})
        for (QAbstractButton* b : findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            b->setEnabled(enabled);
    for (QAction* a : findChildren<QAction*>(QStringLiteral("miEmailRation")))
        a->setEnabled(MailWindowEnabled(EmailChannel()));
}

std::vector<TfrmHorse::TCaptionRow> TfrmHorse::CaptionRows() const
{
    using R = TCaptionRow;
    THorse* h = FHO;
    auto key = [](const char* Key) { return [Key] { return T(Key); }; };
    auto name = [h] { return h ? h->Name() : QString(); };
    auto maintenance = [] { return AnimalCategoryName(acMaintenance); };
    return {
        // frame
        {QStringLiteral("tsHorseOverview"), R::Tab, key("OverviewTxt")},
        {QStringLiteral("tsHorseProperties"), R::Tab, key("PropertiesTxt")},
        {QStringLiteral("tsBodyWeight"), R::Tab, key("BodyWeightTxt")},
        {QStringLiteral("tsFeedsAndfeeding"), R::Tab, [] { return Upper("FeedsAndFeedingTxt"); }},
        {QStringLiteral("tsDiary"), R::Tab, key("DiaryTxt")},
        {QStringLiteral("tsTreatments"), R::Tab, key("TreatmentsTxt")},
        {QStringLiteral("tsHorseReports"), R::Tab, key("ReportsTxt")},
        // overview
        {QStringLiteral("lblHorseName"), R::Caption,
         [h] {
             if (!h)
                 return QString();
             return h->IsModelHorse() ? h->Name() + QStringLiteral(" (") + T("ModelHorsesTxt") + u')' : h->Name();
         }},
        {QStringLiteral("lblHorseUpdate"), R::Caption,
         [h] {
             if (!h || !h->LastUpdated().isValid())
                 return QString();
             return T("ChangedTxt") + u' ' + h->LastUpdated().toString(GFormatSettings().ShortDateFormat);
         }},
        {QStringLiteral("paStatusHeader"), R::Caption, [] { return QString(); }},
        {QStringLiteral("paHorseInformationHeader"), R::Caption, key("HorseInformationTxt")},
        {QStringLiteral("paDiaryHeader"), R::Caption, key("DiaryTxt")},
        {QStringLiteral("paNutritionInfoHeader"), R::Caption, key("RequirementsTxt")},
        {QStringLiteral("paDailyRationHeader"), R::Caption, key("DailyRationTxt")},
        {QStringLiteral("paRapidButtonsHeader"), R::Caption, key("ShortcutsTxt")},
        {QStringLiteral("btnShowActualRation"), R::Caption, key("ShowRationTxt")},
        {QStringLiteral("btnShowReports"), R::Caption, key("ReportsTxt")},
        {QStringLiteral("btnDailyRationsOnServer"), R::Caption, key("DailyRationsTxt")},
        {QStringLiteral("btnDailyRationsOnServer"), R::Hint,
         [] { return T("DailyRationsTxt") + u' ' + TLower("SavedOnServerTxt"); }},
        {QStringLiteral("btnLastMobileRation"), R::Caption,
         [h] { return T("MobileTxt") + u' ' + (h ? RationNameDisplayText(*h->FeedList) : QString()); }},
        {QStringLiteral("btnLastMobileRation"), R::Hint,
         [] { return T("MobileTxt") + u' ' + Noun("DailyRationTxt") + u' ' + TLower("SavedOnServerTxt"); }},
        {QStringLiteral("imgHorse"), R::Hint,
         [] {
             return T("DblClickTxt") + QStringLiteral(": ") + T("EditTxt") + u' ' + Noun("HorseImageTxt") + KCRLF +
                    T("RightClickTxt") + QStringLiteral(": ") + T("UpdateTxt") + u' ' + Noun("HorseImageTxt");
         }},
        {QStringLiteral("btnShowStable"), R::Caption, [] { return Upper("StableTxt"); }},
        {QStringLiteral("btnEditHorseProperties"), R::Caption, key("PropertiesTxt")},
        {QStringLiteral("btnShowRequirements"), R::Caption, key("RequirementsTxt")},
        {QStringLiteral("btnFormulateRation"), R::Caption, key("FormulateRationTxt")},
        {QStringLiteral("btnDiary"), R::Caption, key("DiaryTxt")},
        {QStringLiteral("btnTreatments"), R::Caption, key("TreatmentsTxt")},
        {QStringLiteral("btnBodyWeight"), R::Caption, key("BodyWeightTxt")},
        {QStringLiteral("btnEnterNewFeed"), R::Caption, key("NewFeedTxt")},
        {QStringLiteral("btnMealChart"), R::Caption, key("MealChartTxt")},
        {QStringLiteral("btnShowHorseOwner"), R::Caption, key("HorseOwnerTxt")},
        // properties and diary
        {QStringLiteral("paHorseIdentificationHeader"), R::Caption, key("HorseInformationTxt")},
        {QStringLiteral("lblEdHorseName"), R::Caption, key("NameTxt")},
        {QStringLiteral("lblBirthDate"), R::Caption, key("BirthDateTxt")},
        {QStringLiteral("lblHorseOwner"), R::Caption, key("HorseOwnerTxt")},
        {QStringLiteral("btnRegisterOwner"), R::Caption, key("ContactsTxt")},
        {QStringLiteral("btnResetOwner"), R::Caption, key("ClearTxt")},
        {QStringLiteral("lblGender"), R::Caption,
         [h] { return T("SexTxt") + QStringLiteral(": ") + (h ? h->SexDescription() : QString()); }},
        {QStringLiteral("paMale"), R::Caption, [] { return SexName(seMale); }},
        {QStringLiteral("paFemale"), R::Caption, [] { return SexName(seFemale); }},
        {QStringLiteral("grbBreedData"), R::Caption, key("BreedTxt")},
        {QStringLiteral("lblUserDefinedBreed"), R::Caption, key("UserDefinedBreedsTxt")},
        {QStringLiteral("paCurrentHorseDataHeader"), R::Caption, key("CategoryTxt")},
        {QStringLiteral("lblFathersName"), R::Caption,
         [] { return T("FatherTxt") + QStringLiteral(" (") + T("StallionTxt") + u')'; }},
        {QStringLiteral("lblMothersName"), R::Caption,
         [] { return T("MotherTxt") + QStringLiteral(" (") + T("MareTxt") + u')'; }},
        {QStringLiteral("tsYoungHorse"), R::Tab, [] { return AnimalCategoryName(acYoung); }},
        {QStringLiteral("tsMaintenance"), R::Tab, [] { return AnimalCategoryName(acMaintenance); }},
        {QStringLiteral("tsExercise"), R::Tab, [] { return AnimalCategoryName(acTraining); }},
        {QStringLiteral("tspregnant"), R::Tab, [] { return AnimalCategoryName(acPregnant); }},
        {QStringLiteral("tsLactating"), R::Tab, [] { return AnimalCategoryName(acLactating); }},
        {QStringLiteral("tsStallion"), R::Tab, [] { return AnimalCategoryName(acBreedingMale); }},
        {QStringLiteral("tsHorseImage"), R::Tab, key("HorseImageTxt")},
        {QStringLiteral("lblYoungHorseWorkIntensity"), R::Caption, key("ExerciseTxt")},
        {QStringLiteral("lblYoungHorseWeightGainRate"), R::Caption, key("RaisingIntensityTxt")},
        {QStringLiteral("lblExpectedAdultWeight"), R::Caption, [] { return T("AdultWeightExpectedTxt") + QStringLiteral(" kg"); }},
        {QStringLiteral("lblLengthOfGestation"), R::Caption,
         [] { return T("LengthOfGestationTxt") + QStringLiteral(" (") + T("DaysTxt") + u')'; }},
        {QStringLiteral("lblMatingDate"), R::Caption, key("MatingDateTxt")},
        {QStringLiteral("lblPartusDate"), R::Caption, key("ParturitionDateTxt")},
        {QStringLiteral("gbMatingDates"), R::Caption, [] { return QString(); }},
        {QStringLiteral("gbNewMatingDate"), R::Caption,
         [] { return T("NewTxt") + u' ' + Noun("MatingDateTxt") + QStringLiteral(" ? "); }},
        {QStringLiteral("cbLactatingHorseMatedAgain"), R::Caption, key("MatingDateTxt")},
        {QStringLiteral("btnTerminateLactation"), R::Caption, key("TerminateLactationTxt")},
        {QStringLiteral("cbStallionInActiveService"), R::Caption, key("StallionInActiveServiceTxt")},
        {QStringLiteral("lblBreedingPeriodStart"), R::Caption, key("BreedingSeasonStartTxt")},
        {QStringLiteral("lblBreedingPeriodEnd"), R::Caption, key("BreedingSeasonEndTxt")},
        {QStringLiteral("lbl00"), R::Caption, key("MinimalTxt")},
        {QStringLiteral("lblLightTraining"), R::Caption, [] { return WorkIntensityName(wiLigth); }},
        {QStringLiteral("lblModerateTraining"), R::Caption, [] { return WorkIntensityName(wiModerate); }},
        {QStringLiteral("lblHardTraining"), R::Caption, [] { return WorkIntensityName(wiHard); }},
        {QStringLiteral("lblIntenseTraining"), R::Caption, [] { return WorkIntensityName(wiIntense); }},
        {QStringLiteral("rgPregnancyExerciseLevel"), R::Caption, key("ExerciseTxt")},
        {QStringLiteral("rbPregnancyLevel0"), R::Caption, key("NoTrainingTxt")},
        {QStringLiteral("rbPregnancyLevel1"), R::Caption, key("ActiveHorseTxt")},
        {QStringLiteral("rbPregnancyLevel2"), R::Caption, key("TrainingTxt")},
        {QStringLiteral("lblAvtegn"), R::Caption, key("DescriptionTxt")},
        {QStringLiteral("lblKondisjon"), R::Caption, key("ConditionTxt")},
        {QStringLiteral("lblEierOpplysninger"), R::Caption, key("HorseOwnerTxt")},
        // feeding tabs
        {QStringLiteral("tsRequirements"), R::Tab, key("RequirementsTxt")},
        {QStringLiteral("tsSelectFeeds"), R::Tab, key("SelectFeedsTxt")},
        {QStringLiteral("tsAllocateFeed"), R::Tab, key("AllocateFeedTxt")},
        {QStringLiteral("tsRation"), R::Tab, [h] { return h ? RationCaptionText(*h->FeedList) : T("RationTxt"); }},
        {QStringLiteral("tsNutrientGraphics"), R::Tab, key("NutrientsTxt")},
        {QStringLiteral("tsMealSheet"), R::Tab, key("MealSheetTxt")},
        {QStringLiteral("tsOptimize"), R::Tab, key("OptimizeTxt")},
        {QStringLiteral("tsMakeMobileRation"), R::Tab, [] { return T("MobileTxt") + u' ' + Noun("RationTxt"); }},
        {QStringLiteral("tsRationHistory"), R::Tab,
         [] { return T("DailyRationsTxt") + QStringLiteral(" (") + TLower("ServerTxt") + u')'; }},
        // menu
        {QStringLiteral("miHorse"), R::MenuTitle, name},
        {QStringLiteral("miRation"), R::Caption, [] { return T("SelectTxt") + u' ' + T("FeedTxt"); }},
        {QStringLiteral("miEmailRation"), R::Caption, [] { return T("EmailTxt") + u' ' + TLower("RationTxt"); }},
        {QStringLiteral("miSaveHorse"), R::Caption, [] { return T("SaveTxt") + u' ' + T("HorseTxt"); }},
        {QStringLiteral("miResetHorse"), R::MenuTitle, key("ResetTxt")},
        {QStringLiteral("miResetHorseToDefault"), R::Caption,
         [maintenance] { return T("HorseTxt") + QStringLiteral(" ( --> ") + maintenance() + u')'; }},
        {QStringLiteral("miResetHorseAndFeedsToDefault"), R::Caption,
         [maintenance] {
             return Upper("FeedTxt") + QStringLiteral(" + ") + T("HorseTxt") + QStringLiteral(" ( --> ") + maintenance() +
                    u')';
         }},
        {QStringLiteral("miResetFeedAmounts"), R::Caption, key("ResetFeedAmountsTxt")},
        {QStringLiteral("miResetFeedChoices"), R::Caption, key("ResetFeedChoicesTxt")},
    };
}

void TfrmHorse::oversett()
{
    if (FHistoryPages)
        FHistoryPages->Oversett();
    if (FAttachments)
        FAttachments->Oversett();
    if (FMobilePage)
        FMobilePage->Oversett();
    for (const TCaptionRow& row : CaptionRows()) {
        const QString plain = row.Text();
        // Buttons, tabs and menus read "&" as a mnemonic: names keep theirs.
        const QString text = row.Kind == TCaptionRow::Hint ? plain : QString(plain).replace(u'&', QStringLiteral("&&"));
        QObject* object = findChild<QObject*>(row.Name);
        if (!object)
            continue;
        if (row.Kind == TCaptionRow::Tab) {
            auto* page = qobject_cast<QWidget*>(object);
            for (QTabWidget* tabs : {pcForm, pcFeeding, pcCategory})
                if (const int i = tabs->indexOf(page); i >= 0)
                    tabs->setTabText(i, text);
        } else if (row.Kind == TCaptionRow::MenuTitle) {
            if (auto* menu = qobject_cast<QMenu*>(object))
                menu->setTitle(text);
        } else if (row.Kind == TCaptionRow::Hint) {
            if (auto* w = qobject_cast<QWidget*>(object))
                w->setToolTip(text);
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            label->setText(plain);
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            button->setText(text);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
            group->setTitle(plain);
        }
    }
    // The picture buttons and lists read their names aloud.
    lvHorseInformation->setAccessibleName(T("HorseInformationTxt"));
    imgHorse->setAccessibleName(T("HorseImageTxt"));
    tbExerciseLevel->setAccessibleName(T("ExerciseTxt"));
    lbHorseOwner->setAccessibleName(T("ContactsTxt"));
    PageFlowCaptions();
    FramePregnantExercise->Oversett();
    FBodyWeightPage->Oversett();
    FDiaryPage->Oversett();
    FTreatmentsPage->Oversett();
    FFeeding->oversett();
    SetYoungHorseComboHints();
    ShowLastAndTheoreticalBodyWeight();
    ShowSelectedBreed();
    if (FProperties && btnHorseIsCovered)
        btnHorseIsCovered->setText(FProperties->Copy.MatingRegistered ? T("TerminatePregnancyTxt") : T("MareIsCoveredTxt"));
    else if (btnHorseIsCovered)
        btnHorseIsCovered->setText(T("MareIsCoveredTxt"));
    FillHorseInformationList();
    if (FHO && pcForm->currentWidget() == tsHorseOverview) {
        ShowShortRequirements();
        ShowShortRation();
    }
    // The visible page is built again in the new language.
    if (FArea && FArea->activeSubWindow() == this)
        pcFormChange();
}

void TfrmHorse::SetScreenCaption()
{
    if (!FHO)
        return;
    setWindowTitle(FHO->OwnerStablePtr ? FHO->Name() + QStringLiteral("  (") + FHO->OwnerStablePtr->Name() + u')'
                                       : FHO->Name());
}

void TfrmHorse::ControlsToHorse()
{
    if (!FHO || ExitControlstoHorse)
        return;
    if (pcForm->currentWidget() == tsHorseProperties)
        PropertyControlsToHorse();
    if (pcForm->currentWidget() == tsTreatments)
        FTreatmentsPage->StoreOpenTreatment();
    // Only what the user changed is stored: an untouched editor leaves the streams (and
    // so the checksum) as they were.
    if (reDiary->document()->isModified()) {
        SaveRichEditToStream(FHO->DiaryRTF(), reDiary);
        FHO->DiaryStream() = reDiary->toPlainText().toUtf8();
        reDiary->document()->setModified(false);
    }
    struct TMemo {
        QPlainTextEdit* Memo;
        QByteArray& Stream;
    };
    for (const TMemo& m : {TMemo{meAvtegn, FHO->HorseDescriptionStream()},
                           TMemo{meEierOpplysninger, FHO->HorseOwnerInfoStream()},
                           TMemo{meKondisjon, FHO->HorseConditionStream()}})
        if (m.Memo->document()->isModified()) {
            SaveMemoToUtf8Stream(m.Memo, m.Stream);
            m.Memo->document()->setModified(false);
        }
    miHorse->setTitle(QString(FHO->Name()).replace(u'&', QStringLiteral("&&")));
}

void TfrmHorse::ControlsToHorseAndRebase()
{
    if (!FHO)
        return;
    ControlsToHorse();
    FHO->ChecksumStart = FHO->CheckSumNow();
    FSession->MarkSaved();
}

QStringList TfrmHorse::DiaryLines() const { return reDiary->toPlainText().split(u'\n'); }

void TfrmHorse::StartRename()
{
    ShowPage(tsHorseProperties);
    edHorseName->setFocus();
    edHorseName->selectAll();
}

void TfrmHorse::LetGo()
{
    FHO = nullptr;
    FSession->LetGo();
    if (FBook)
        FBook->WindowClosed(this);
    FBook = nullptr;
    close();
}

bool TfrmHorse::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lvHorseInformation && Event->type() == QEvent::Resize)
        SizeInformationColumns();
    if (Watched == imgHorse && Event->type() == QEvent::MouseButtonDblClick)
        imgHorseDblClick();
    if (Watched == imgHorseMain && Event->type() == QEvent::MouseButtonDblClick)
        actLoadUserImageExecute();
    // A question's own box hands the focus back: those focus events are no entry or exit.
    const auto userFocus = [Event] {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(Event)->reason();
        return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
    };
    const QEvent::Type type = Event->type();
    try {
        if (Watched == edHorseName) {
            if (type == QEvent::FocusIn && userFocus())
                FOriginalHorseName = FHO ? FHO->Name() : QString();
            else if (type == QEvent::FocusOut && userFocus())
                edHorseNameExit();
        } else if (Watched == dtpBirthDate) {
            if (type == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    dtpBirthDateChange();
                    return true;
                }
            } else if (type == QEvent::FocusIn && userFocus() && FHO && FHO->Data.AnimalCategory == acYoung) {
                const TDialogAnswer answer = UserNotifier().Ask(
                    TDialogKind::YesNo,
                    FHO->Name() + QStringLiteral(": ") + T("EditTxt") + u' ' + TLower("BirthDateTxt") + u'?',
                    T("ExistingBodyWeightsWillBeDeletedTxt"));
                if (answer != TDialogAnswer::Yes)
                    edHorseName->setFocus(Qt::OtherFocusReason);
            }
        } else if (Watched == edExpectedAdultWeight) {
            if (type == QEvent::FocusOut && userFocus())
                edExpectedAdultWeightExit();
        }
    } catch (const std::exception& e) {
        Report(e);
    }
    return QMdiSubWindow::eventFilter(Watched, Event);
}

void TfrmHorse::closeEvent(QCloseEvent* Event)
{
    if (FClosed) {
        Event->accept();
        return;
    }
    THorseCloseOutcome outcome = hoClose;
    try {
        outcome = FSession->FormCloseQuery([this] { ControlsToHorse(); });
    } catch (const std::exception& e) {
        Report(e);
    }
    if (outcome == hoStay) {
        Event->ignore();
        return;
    }
    THorse* removed = outcome == hoDelete ? FHO : nullptr;
    TStable* stable = removed ? removed->OwnerStablePtr : nullptr;
    // FormClose: the window lets go of the horse and leaves the book.
    FClosed = true;
    FHO = nullptr;
    FSession->LetGo();
    if (FBook)
        FBook->WindowClosed(this);
    FBook = nullptr;
    QMdiSubWindow::closeEvent(Event);
    Event->accept();
    if (removed)
        RemoveHorseAfterClose(removed, stable);
}

// ---- the save question -----------------------------------------------------------------------

THorseCloseChoice THorseCloseDialogAsker::AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices,
                                                            bool AllowDelete)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgSaveChangedHorse"));
    dialog.setWindowTitle(QStringLiteral("*"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(HorseName, &dialog);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    title->setFont(bold);
    layout->addWidget(title);
    auto* text = new QLabel(TranslateText(QStringLiteral("SaveChangedDataTxt")), &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* group = new QButtonGroup(&dialog);
    for (int i = 0; i < Choices.size(); ++i) {
        auto* radio = new QRadioButton(Choices.at(i), &dialog);
        radio->setObjectName(QStringLiteral("rbChoice%1").arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
        if (i == 0)
            radio->setChecked(true);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    group->button(0)->setFocus();
    dialog.exec();
    // Closed without OK: the choice shown applies (the first unless changed).
    const int chosen = group->checkedId();
    if (chosen < 0 || (!AllowDelete && chosen == hcDelete))
        return hcSave;
    return static_cast<THorseCloseChoice>(chosen);
}
