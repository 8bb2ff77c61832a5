/*
 * Builds the horse window's overview page as a grid with a coloured header row across all three
 * columns. Below it sit the information list and diary, the short requirement and ration views
 * with their buttons and the report tree, and the picture with the shortcut buttons. Refresh fills
 * each part from the current horse, and Retranslate recaptions the parts and refills those whose
 * text comes from translations. FillHorseInformationList stores the longest line and name, and
 * SizeInformationColumns turns them into column widths each time the list's viewport is resized.
 * Most shortcuts ask the window for another page; formulating a ration goes to a
 * THorseFormulateRation helper.
 */
#include "HorseOverviewPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/HorseAttachments.h"
#include "horsewindows/horse/HorseFormulateRation.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/mail/EMailUI.h"
#include "output/mail/uDesktopServices.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/seams/IRegisterSearch.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "shell/commands/uMainCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// The shortcut buttons of the overview, top to bottom.
const char* const KShortcutNames[] = {"btnShowStable", "btnEditHorseProperties", "btnShowRequirements",
                                      "btnFormulateRation", "btnDiary", "btnTreatments", "btnBodyWeight",
                                      "btnEnterNewFeed", "btnMealChart", "btnShowHorseOwner"};

} // namespace

THorseOverviewPage::THorseOverviewPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpOverview, Page, THorseChange::All)
{
    // The HTML window routine is held in a member so the ration button goes through it; the
    // default opens a wide window.
    ShowHtmlWindowFunc = [](const QString& Html, const QString& Caption) { ShowHtmlWindow(Html, Caption, wtWide, false); };
    auto* grid = new QGridLayout(Page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(BuildHeader(Page), 0, 0, 1, 3);
    grid->addLayout(BuildInformation(Page), 1, 0);
    grid->addLayout(BuildReports(Page), 1, 1);
    grid->addLayout(BuildShortcuts(Page), 1, 2);
    // The three columns share the width 3:4:2, and the header spans all three.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 2);
    // FFormulate is created after the layout is built. The click lambdas and eventFilter read it
    // when they run, not when they are connected.
    FFormulate = new THorseFormulateRation(Window, this);
    ConnectShortcuts();
}

QFrame* THorseOverviewPage::BuildHeader(QWidget* Page)
{
    // Flag, name, last change, quarantine.
    auto* top = NewNamed<QFrame>(Page, "paInformationTop");
    // The background is scoped to the frame's own object name, so child widgets do not inherit it,
    // while every label in the header gets white text.
    top->setStyleSheet(QStringLiteral("QFrame#paInformationTop { background-color: #CD853F; }"
                                      "QLabel { color: white; }"));
    auto* row = new QHBoxLayout(top);
    imgHorseFlag = NewNamed<QLabel>(top, "imgHorseFlag");
    // The flag label is fixed at 40×40, the size ShowHorseFlagImage requests from the image list.
    imgHorseFlag->setFixedSize(40, 40);
    lblHorseName = NewNamed<QLabel>(top, "lblHorseName");
    lblHorseName->setTextFormat(Qt::PlainText);
    QFont big = lblHorseName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblHorseName->setFont(big);
    lblHorseUpdate = NewNamed<QLabel>(top, "lblHorseUpdate");
    lblHorseUpdate->setTextFormat(Qt::PlainText);
    row->addWidget(imgHorseFlag);
    row->addWidget(lblHorseName, 1);
    row->addWidget(lblHorseUpdate);
    row->addWidget(NewNamed<QLabel>(top, "imgQuarantine"));
    return top;
}

// Builds the left column: the horse information list uses FHeaders[0] and takes three parts of the
// height, and the read-only diary uses FHeaders[1] and takes two parts.
QLayout* THorseOverviewPage::BuildInformation(QWidget* Page)
{
    // Information lines and the diary.
    auto* left = new QVBoxLayout;
    FHeaders[0] = NewHeader(Page, "paHorseInformationHeader");
    left->addWidget(FHeaders[0]);
    lvHorseInformation = NewNamed<QTreeWidget>(Page, "lvHorseInformation");
    lvHorseInformation->setColumnCount(2);
    lvHorseInformation->setRootIsDecorated(false);
    lvHorseInformation->setHeaderHidden(true);
    lvHorseInformation->header()->setStretchLastSection(true);
    // A value longer than its column goes on in a second line, never cut.
    WrapTreeItemTexts(lvHorseInformation);
    lvHorseInformation->setTextElideMode(Qt::ElideNone);
    // The columns follow the list's visible width (known once the viewport has its size).
    lvHorseInformation->viewport()->installEventFilter(this);
    left->addWidget(lvHorseInformation, 3);
    FHeaders[1] = NewHeader(Page, "paDiaryHeader");
    left->addWidget(FHeaders[1]);
    meShortDiary = NewNamed<QPlainTextEdit>(Page, "meShortDiary");
    meShortDiary->setReadOnly(true);
    left->addWidget(meShortDiary, 2);
    return left;
}

// Builds the middle column with the requirement and ration views and their headers, a 2×2 grid of
// buttons, the report tree in its own widget, and the missing-feeds panel. FHeaders[2] and [3] are
// filled here. The ration header is kept in a separate member because ShowShortRation rewrites it.
QLayout* THorseOverviewPage::BuildReports(QWidget* Page)
{
    // The short reports and their buttons, the report files, the missing feeds.
    auto* middle = new QVBoxLayout;
    FHeaders[2] = NewHeader(Page, "paNutritionInfoHeader");
    middle->addWidget(FHeaders[2]);
    wbRequirementsShort = CreateHtmlView(Page);
    wbRequirementsShort->setObjectName(QStringLiteral("wbRequirementsShort"));
    middle->addWidget(wbRequirementsShort, 2);
    paDailyRationHeader = NewHeader(Page, "paDailyRationHeader");
    middle->addWidget(paDailyRationHeader);
    wbRationShort = CreateHtmlView(Page);
    wbRationShort->setObjectName(QStringLiteral("wbRationShort"));
    middle->addWidget(wbRationShort, 2);
    // Two rows of two: the column stays narrow enough for the page to fit its window.
    NewButtons(Page, {{&btnShowActualRation, "btnShowActualRation"}, {&btnShowReports, "btnShowReports"},
                      {&btnDailyRationsOnServer, "btnDailyRationsOnServer"},
                      {&btnLastMobileRation, "btnLastMobileRation"}});
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnShowActualRation, 0, 0);
    buttons->addWidget(btnShowReports, 0, 1);
    buttons->addWidget(btnDailyRationsOnServer, 1, 0);
    buttons->addWidget(btnLastMobileRation, 1, 1);
    middle->addLayout(buttons);
    auto* reports = NewNamed<QWidget>(Page, "paRationsAndReports");
    auto* reportsLayout = new QVBoxLayout(reports);
    reportsLayout->setContentsMargins(0, 0, 0, 0);
    FHeaders[3] = NewHeader(reports, "paRationsAndReportsHeader");
    reportsLayout->addWidget(FHeaders[3]);
    tvHorseReportsOverview = NewNamed<QTreeWidget>(reports, "tvHorseReportsOverview");
    tvHorseReportsOverview->setHeaderHidden(true);
    reportsLayout->addWidget(tvHorseReportsOverview);
    middle->addWidget(reports, 1);
    paMissingFeeds = NewNamed<QFrame>(Page, "paMissingFeeds");
    paMissingFeeds->setAutoFillBackground(true);
    QPalette missing = paMissingFeeds->palette();
    missing.setColor(QPalette::Window, QColor(0xD0, 0xF0, 0xF7)); // colour value 16249552
    paMissingFeeds->setPalette(missing);
    auto* missingLayout = new QHBoxLayout(paMissingFeeds);
    lblMissingFeedsInfo = NewInfoLabel(paMissingFeeds, "lblMissingFeedsInfo");
    lblMissingFeedsInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    missingLayout->addWidget(lblMissingFeedsInfo);
    btnMissingFeedHelp = NewNamed<QPushButton>(paMissingFeeds, "btnMissingFeedHelp");
    missingLayout->addWidget(btnMissingFeedHelp);
    // Both the panel and its label are filtered, so a double-click anywhere on the panel reaches
    // eventFilter and starts formulating a ration.
    for (QWidget* w : {static_cast<QWidget*>(paMissingFeeds), static_cast<QWidget*>(lblMissingFeedsInfo)})
        w->installEventFilter(this);
    middle->addWidget(paMissingFeeds);
    return middle;
}

// Builds the right column: the picture with FHeaders[4], then FHeaders[5] and one button per
// shortcut. KShortcutNames is indexed by the sc values from 0 up to scCount, so its order must
// match theirs. The attachments part is added inside the shortcut panel.
QLayout* THorseOverviewPage::BuildShortcuts(QWidget* Page)
{
    // The picture and the shortcut buttons.
    auto* right = new QVBoxLayout;
    FHeaders[4] = NewHeader(Page, "paStatusHeader");
    right->addWidget(FHeaders[4]);
    imgHorse = NewNamed<QLabel>(Page, "imgHorse");
    imgHorse->setMinimumSize(200, 150);
    imgHorse->setAlignment(Qt::AlignCenter);
    imgHorse->setFrameShape(QFrame::StyledPanel);
    imgHorse->installEventFilter(this);
    right->addWidget(imgHorse);
    FHeaders[5] = NewHeader(Page, "paRapidButtonsHeader");
    right->addWidget(FHeaders[5]);
    paRapidButtons = NewNamed<QWidget>(Page, "paRapidButtons");
    auto* rapid = new QVBoxLayout(paRapidButtons);
    rapid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < scCount; ++i) {
        FShortcuts[i] = NewNamed<QPushButton>(paRapidButtons, KShortcutNames[i]);
        // Every shortcut except the owner's goes straight into the column. The owner's shares a
        // row with the contacts help button.
        if (i != scShowHorseOwner) {
            rapid->addWidget(FShortcuts[i]);
            continue;
        }
        // The contacts' help beside the owner's button.
        auto* row = new QHBoxLayout;
        row->addWidget(FShortcuts[i], 1);
        btnHelpContacts_Horse = NewNamed<QPushButton>(paRapidButtons, "btnHelpContacts_Horse");
        row->addWidget(btnHelpContacts_Horse);
        rapid->addLayout(row);
        QWidget::setTabOrder(FShortcuts[i], btnHelpContacts_Horse);
    }
    FAttachments = new THorseAttachments(Window, paRapidButtons);
    right->addWidget(paRapidButtons);
    right->addStretch(1);
    return right;
}

void THorseOverviewPage::ConnectShortcuts()
{
    // The helper connects a button to showing one window page; the page value is captured by copy
    // for each button.
    const auto show = [this](QPushButton* Button, THorsePage Target) {
        connect(Button, &QPushButton::clicked, this, [this, Target] { Window.ShowPage(Target); });
    };
    connect(FShortcuts[scShowStable], &QPushButton::clicked, this, [this] {
        // This does nothing when there is no horse or the horse has no owner stable.
        if (Horse() && Horse()->OwnerStablePtr)
            RegisterSearch().OpenTreeNode(Horse()->OwnerStablePtr, nullptr);
    });
    show(FShortcuts[scEditProperties], hpProperties);
    show(FShortcuts[scShowRequirements], hpRequirements);
    connect(FShortcuts[scFormulateRation], &QPushButton::clicked, this, [this] { FFormulate->btnFormulateRationClick(); });
    show(FShortcuts[scDiary], hpDiary);
    show(FShortcuts[scTreatments], hpTreatments);
    show(FShortcuts[scBodyWeight], hpBodyWeight);
    connect(FShortcuts[scEnterNewFeed], &QPushButton::clicked, this, [this] { btnEnterNewFeedClick(); });
    show(FShortcuts[scMealChart], hpMealSheet);
    connect(FShortcuts[scShowHorseOwner], &QPushButton::clicked, this, [this] { btnShowHorseOwnerClick(); });
    connect(btnHelpContacts_Horse, &QPushButton::clicked, this, [this] { Window.ShowHelp(htContacts); });
    connect(btnMissingFeedHelp, &QPushButton::clicked, this, [this] { Window.ShowHelp(htMissingFeeds); });
    connect(btnShowActualRation, &QPushButton::clicked, this, [this] { btnShowActualRationClick(); });
    connect(btnShowReports, &QPushButton::clicked, this, [this] { emit ReportsRequested(true); });
    show(btnDailyRationsOnServer, hpRationHistory);
    show(btnLastMobileRation, hpMobileRation);
    // An item without a report path emits nothing.
    connect(tvHorseReportsOverview, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Item) {
        if (const QString path = ReportPathOfItem(Item); !path.isEmpty())
            emit ReportFileChosen(path);
    });
}

// ---- captions ------------------------------------------------------------------------------

void THorseOverviewPage::Retranslate()
{
    // FHeaders[4] is given an empty text, so the picture's header shows no caption.
    const std::pair<QLabel*, QString> headers[] = {
        {FHeaders[0], T("HorseInformationTxt")}, {FHeaders[1], T("DiaryTxt")}, {FHeaders[2], T("RequirementsTxt")},
        {FHeaders[3], T("ReportsTxt")},          {FHeaders[4], QString()},      {FHeaders[5], T("ShortcutsTxt")},
        {paDailyRationHeader, T("DailyRationTxt")}};
    for (const auto& [label, text] : headers)
        label->setText(text);
    // The captions are listed in the order of the sc values, so entry i labels FShortcuts[i].
    const QString shortcuts[scCount] = {TranslateTextUpperFirst(QStringLiteral("StableTxt")),
                                        T("PropertiesTxt"),
                                        T("RequirementsTxt"),
                                        T("FormulateRationTxt"),
                                        T("DiaryTxt"),
                                        T("TreatmentsTxt"),
                                        T("BodyWeightTxt"),
                                        T("NewFeedTxt"),
                                        T("MealChartTxt"),
                                        T("HorseOwnerTxt")};
    for (int i = 0; i < scCount; ++i)
        SetCaption(FShortcuts[i], shortcuts[i]);
    SetCaption(btnShowActualRation, T("ShowRationTxt"));
    SetCaption(btnShowReports, T("ReportsTxt"));
    SetCaption(btnDailyRationsOnServer, T("DailyRationsTxt"));
    btnDailyRationsOnServer->setToolTip(T("DailyRationsTxt") + u' ' + TLower("SavedOnServerTxt"));
    btnLastMobileRation->setToolTip(T("MobileTxt") + u' ' + TranslateNoun(QStringLiteral("DailyRationTxt")) + u' ' +
                                    TLower("SavedOnServerTxt"));
    imgHorse->setToolTip(T("DblClickTxt") + QStringLiteral(": ") + T("EditTxt") + u' ' +
                         TranslateNoun(QStringLiteral("HorseImageTxt")) + KCRLF + T("RightClickTxt") +
                         QStringLiteral(": ") + T("UpdateTxt") + u' ' + TranslateNoun(QStringLiteral("HorseImageTxt")));
    SetHelpCaption(btnMissingFeedHelp, htMissingFeeds);
    SetHelpCaption(btnHelpContacts_Horse, htContacts);
    // The picture buttons and lists read their names aloud.
    lvHorseInformation->setAccessibleName(T("HorseInformationTxt"));
    imgHorse->setAccessibleName(T("HorseImageTxt"));
    tvHorseReportsOverview->setAccessibleName(T("ReportsTxt"));
    FAttachments->Retranslate();
    // These calls rebuild text assembled from translated pieces: the header, the mobile ration
    // caption, the missing-feeds line and the information names.
    ShowHeader();
    UpdateOverviewButtons();
    ShowMissingFeedsPanel();
    FillHorseInformationList();
}

void THorseOverviewPage::ShowHeader()
{
    THorse* h = Horse();
    if (!h)
        return;
    // A model horse gets the ModelHorsesTxt text in brackets after its name. An invalid
    // last-update date leaves the change label empty.
    lblHorseName->setText(h->IsModelHorse() ? h->Name() + QStringLiteral(" (") + T("ModelHorsesTxt") + u')' : h->Name());
    lblHorseUpdate->setText(h->LastUpdated().isValid() ? T("ChangedTxt") + u' ' + ShownDateText(h->LastUpdated())
                                                       : QString());
}

// ---- refresh -------------------------------------------------------------------------------

void THorseOverviewPage::Refresh()
{
    // Horse() is dereferenced without a check here and in the routines called below, so a horse
    // must be set before a refresh.
    THorse* h = Horse();
    DateUndatedHorse(*h);
    ShowHeader();
    FillHorseInformationList();
    ShowShortRequirements();
    ShowHorseFlagImage();
    // The diary shows the text stored by the last SetDiaryText call.
    meShortDiary->setPlainText(FDiaryText);
    ShowShortRation();
    ShowMissingFeedsPanel();
    ShowPicture();
    FillHorseReportTree(tvHorseReportsOverview, h, false);
}

void THorseOverviewPage::SetDiaryText(const QString& Text)
{
    FDiaryText = Text;
    meShortDiary->setPlainText(Text);
    meShortDiary->moveCursor(QTextCursor::Start);
    // The attachments part is given the diary one line per entry, split on newlines.
    FAttachments->FindWebHorseFiles(Text.split(u'\n'));
}

// Each non-empty line is split at its first '=' into name and value; a line without '=' goes whole
// into the name column. For "Age=12" the name is "Age" and the value "12", the line counts 6 and
// the name 3. The list keeps the longest line and name, counted in characters, for
// SizeInformationColumns.
void THorseOverviewPage::FillHorseInformationList()
{
    THorse* h = Horse();
    if (!h)
        return;
    QStringList lines;
    h->GetStaticInformation(lines);
    h->GetDynamicInformation(lines);
    lvHorseInformation->clear();
    FInfoLongest = 0;
    FInfoLongestName = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const int eq = int(line.indexOf(u'='));
        auto* item = new QTreeWidgetItem(lvHorseInformation);
        item->setText(0, eq < 0 ? line : line.left(eq));
        item->setText(1, eq < 0 ? QString() : line.mid(eq + 1));
        FInfoLongest = std::max(FInfoLongest, int(line.size()));
        FInfoLongestName = std::max(FInfoLongestName, eq < 0 ? int(line.size()) : eq);
    }
    // The columns are sized at once, and sized again on each resize of the viewport.
    SizeInformationColumns();
}

void THorseOverviewPage::SizeInformationColumns()
{
    const int width = lvHorseInformation->viewport()->width();
    // Nothing is sized before any line is filled or while the viewport has no width yet.
    if (FInfoLongest <= 0 || width <= 0)
        return;
    // The names' column by the share of the longest name in the longest line, but never
    // narrower than the widest name and, where the list allows, leaving the widest value
    // its room; a value without it wraps.
    const QFontMetrics metrics(lvHorseInformation->font());
    // Each width gets the style's focus frame margin on both sides plus 6 pixels.
    const int margin = 2 * lvHorseInformation->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                                        lvHorseInformation) + 6;
    int names = 0;
    int values = 0;
    // The widest word of each column: a line wraps between words, never inside one (a
    // date, a category).
    int nameWord = 0;
    int valueWord = 0;
    const auto widestWord = [&metrics](const QString& Text) {
        int widest = 0;
        for (const QString& word : Text.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        return widest;
    };
    for (int i = 0; i < lvHorseInformation->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvHorseInformation->topLevelItem(i);
        names = std::max(names, metrics.horizontalAdvance(item->text(0)) + margin);
        values = std::max(values, metrics.horizontalAdvance(item->text(1)) + margin);
        nameWord = std::max(nameWord, widestWord(item->text(0)) + margin);
        valueWord = std::max(valueWord, widestWord(item->text(1)) + margin);
    }
    // The list takes at least the room of both columns' widest words.
    const int least = nameWord + valueWord + 2 * lvHorseInformation->frameWidth() + 1;
    // The minimum width is set only when it differs, so an unchanged value asks for no new layout.
    if (lvHorseInformation->minimumWidth() != least)
        lvHorseInformation->setMinimumWidth(least);
    // For example, with a width of 600, a longest name of 10 and a longest line of 40, the share
    // is 150, which rises to names = 180. If values = 500, 180 + 500 > 600, so first = max(180,
    // 100) = 180. The two-thirds cap of 400 leaves it at 180. With nameWord 90 and valueWord 120,
    // it stays 180, and column 1 gets 419.
    int first = std::max(width * FInfoLongestName / FInfoLongest, names);
    if (first + values > width)
        first = std::max(names, width - values);
    first = std::min(first, width * 2 / 3);
    // Where the room is short the names wrap before a value's word is cut.
    first = std::max(nameWord, std::min(first, width - valueWord));
    lvHorseInformation->setColumnWidth(0, first);
    lvHorseInformation->setColumnWidth(1, width - first - 1);
    // The rows take the height their wrapped values need.
    lvHorseInformation->doItemsLayout();
}

void THorseOverviewPage::ShowHorseFlagImage()
{
    THorse* h = Horse();
    // The tests run in order: a model horse stable first, then archived, then grazing, and
    // otherwise the default index is kept. The index chosen is also stored on the label as the
    // ImageIndex property.
    int index = 26;
    if (h->OwnerStablePtr && h->OwnerStablePtr->IsModelHorseStable)
        index = 28;
    else if (h->IsArchived())
        index = 29;
    else if (h->IsGrazing)
        index = 27;
    imgHorseFlag->setPixmap(dmImageLists().Image40(index).pixmap(40, 40));
    imgHorseFlag->setProperty("ImageIndex", index);
}

void THorseOverviewPage::ShowMissingFeedsPanel()
{
    THorse* h = Horse();
    // The count is zero when there is no horse or the horse has no feed list. The text is
    // rewritten only for a non-zero count; at zero the panel is just hidden.
    const int missing = h && h->FeedList ? h->FeedList->MissingFeedCount() : 0;
    if (missing != 0)
        lblMissingFeedsInfo->setText(QString::number(missing) + u' ' + T("FeedsNolongerAvailableTxt") +
                                     QStringLiteral(". ") + T("UpdateRationNowTxt"));
    paMissingFeeds->setVisible(missing != 0);
}

// The meal chart shortcut is enabled only when the ration has more than zero kilograms of feed.
// The short ration view and its button are hidden for an empty ration. The reports button is shown
// only when the horse has report files.
void THorseOverviewPage::UpdateOverviewButtons()
{
    THorse* h = Horse();
    if (!h)
        return;
    const TFeedList& ration = *h->FeedList;
    FShortcuts[scMealChart]->setEnabled(ration.TotalKiloFeed() > 0);
    wbRationShort->setVisible(ration.Count() > 0);
    btnShowActualRation->setVisible(ration.Count() > 0);
    const bool reports = GetHorseReportFileCount(*h) > 0;
    btnShowReports->setVisible(reports);
    btnShowReports->setEnabled(reports);
    SetCaption(btnLastMobileRation, T("MobileTxt") + u' ' + RationNameDisplayText(*h));
}

void THorseOverviewPage::ShowShortRequirements() { wbRequirementsShort->SetHtml(RequirementsShortAsHTML(*Horse())); }

void THorseOverviewPage::ShowShortRation()
{
    THorse* h = Horse();
    // This must run before the hidden test below, because it sets whether the short ration view is
    // visible.
    UpdateOverviewButtons();
    if (wbRationShort->isHidden()) {
        paDailyRationHeader->setText(T("DailyRationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt")));
        return;
    }
    // The ration's own date: it is dated at every change of its feeds and amounts.
    const QDate rationDate = h->FeedList->LastUpdated().date();
    paDailyRationHeader->setText(T("LatestTxt") + u' ' + TranslateNoun(QStringLiteral("DailyRationTxt")) + u' ' +
                                 ShownDateText(rationDate.isValid() ? rationDate : h->LastUpdated()));
    wbRationShort->SetHtml(RationShortAsHTML(*h));
}

void THorseOverviewPage::ShowPicture()
{
    THorse* h = Horse();
    const QImage image = ReadHorsePicture(h->Data.HorseImageSource, h->Data.ImageFileName);
    // Without a picture to show, neither the picture's box nor its header.
    imgHorse->setVisible(!image.isNull());
    FHeaders[4]->setVisible(!image.isNull());
    if (image.isNull()) {
        imgHorse->clear();
        return;
    }
    // The picture is scaled to the label's size, but to no less than 120×90, keeping its aspect
    // ratio.
    imgHorse->setPixmap(QPixmap::fromImage(image).scaled(imgHorse->size().expandedTo(QSize(120, 90)),
                                                         Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- handlers ------------------------------------------------------------------------------

bool THorseOverviewPage::eventFilter(QObject* Watched, QEvent* Event)
{
    // Resize events and double-clicks on the picture are handled and still passed on. A
    // double-click on the missing-feeds panel or its label starts formulating a ration and is
    // consumed.
    if (Watched == lvHorseInformation->viewport() && Event->type() == QEvent::Resize)
        SizeInformationColumns();
    else if (Watched == imgHorse && Event->type() == QEvent::MouseButtonDblClick)
        imgHorseDblClick();
    else if ((Watched == paMissingFeeds || Watched == lblMissingFeedsInfo) &&
             Event->type() == QEvent::MouseButtonDblClick) {
        FFormulate->btnFormulateRationClick();
        return true;
    }
    return THorseWindowPage::eventFilter(Watched, Event);
}

void THorseOverviewPage::imgHorseDblClick()
{
    if (THorse* h = Horse())
        OpenUserHorsePicture(h->Data.HorseImageSource, h->Data.ImageFileName);
}

void THorseOverviewPage::btnShowActualRationClick()
{
    THorse* h = Horse();
    // This does nothing without a horse, without a feed list, with an empty ration or without an
    // HTML window routine. The window title carries today's date.
    if (!h || !h->FeedList || h->FeedList->Count() == 0 || !ShowHtmlWindowFunc)
        return;
    ShowHtmlWindowFunc(ForplanExtendedAsHTML(*h, true), T("RationTxt") + u' ' + ShownDateText(ClockToday()));
}

void THorseOverviewPage::btnShowHorseOwnerClick()
{
    THorse* h = Horse();
    // Without an installed contact editor, the button does nothing.
    if (!h || !InstalledContactEditor())
        return;
    QString owner = h->HorseOwner.trimmed();
    // With no owner recorded, the user is asked for a name. A cancelled or blank answer stops
    // here; otherwise the trimmed name is stored on the horse before the editor opens.
    if (owner.isEmpty()) {
        const std::optional<QString> answer = AskTextInput(T("HorseOwnerTxt"), T("NewNameTxt"), QString());
        if (!answer || answer->trimmed().isEmpty())
            return;
        SetHorseOwner(*h, answer->trimmed());
        owner = h->HorseOwner;
    }
    // The contacts window shows the owner's contact, or starts one under the owner's name.
    InstalledContactEditor()(owner);
}

void THorseOverviewPage::btnEnterNewFeedClick()
{
    if (THorse* h = Horse())
        OpenNewFeedPageOfStableList(*h);
}
