#include "frmWebHorseCenter.h"

#include "foundation/translation/Countries.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WindowCloseKeys.h"
#include "foundation/ui/uWaitForStartForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {


QString AsciiLower(const QString& Text)
{
    QString out = Text;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// The count picture: a horseshoe, green while new horses wait, grey otherwise.
QPixmap CountPicture(bool NewWaiting)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = NewWaiting ? QColor(46, 139, 87) : QColor(150, 150, 150);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(7, 5, 26, 30), 200 * 16, 140 * 16 - 360 * 16);
    if (NewWaiting) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 40));
        p.drawEllipse(QRectF(27, 1, 12, 12));
    }
    return pixmap;
}

// Distinct non-empty texts (a-z ignoring case), in the order first met.
QStringList Distinct(const QStringList& Texts)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& t : Texts) {
        if (t.isEmpty() || seen.contains(AsciiLower(t)))
            continue;
        seen.insert(AsciiLower(t));
        out << t;
    }
    return out;
}

} // namespace

TfrmWebHorse::TfrmWebHorse(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWebHorse"));
    setWindowTitle(T("WebHorseCentreTxt"));
    setMinimumWidth(1040);
    resize(1100, 640);

    imgWebHorses = new QLabel(this);
    imgWebHorses->setFixedSize(40, 40);
    lblWebHorseCount = new QLabel(this);
    meLogg = new QPlainTextEdit(this);
    meLogg->setReadOnly(true);
    meLogg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meLogg->setFixedHeight(90);
    btnLoadOverview = new QPushButton(this);
    cbAddRoughage = new QCheckBox(this);
    cbAddRoughage->setChecked(true);
    cbAddRoughage->setVisible(false);

    paHorseHandling = new QWidget(this);
    lblHorseCount = new QLabel(paHorseHandling);
    cbShowNewHorseCases = new QCheckBox(paHorseHandling);
    cbShowNewHorseCases->setChecked(true);
    btnSelectHorses = new QPushButton(QStringLiteral("+"), paHorseHandling);
    btnUnselectHorses = new QPushButton(QStringLiteral("-"), paHorseHandling);
    lblHorseSelections = new QLabel(paHorseHandling);
    lblSelection = new QLabel(paHorseHandling);
    lblSelectByRegion = new QLabel(paHorseHandling);
    cbRegions = new QComboBox(paHorseHandling);
    cbRegions->setEditable(true);
    lblSelectByTime = new QLabel(paHorseHandling);
    cbTimeScope = new QComboBox(paHorseHandling);
    cbTimeScope->setEditable(true);
    lblSelectByCustomer = new QLabel(paHorseHandling);
    cbCustomers = new QComboBox(paHorseHandling);
    lblSelectByConsultant = new QLabel(paHorseHandling);
    cbConsultants = new QComboBox(paHorseHandling);
    btnResetSelections = new QPushButton(QStringLiteral("\u21BA"), paHorseHandling);
    for (QComboBox* box : {cbRegions, cbTimeScope, cbCustomers, cbConsultants})
        box->setMinimumWidth(140);
    // Tab goes through the filters as they stand, left to right.
    QWidget::setTabOrder(btnUnselectHorses, cbTimeScope);
    QWidget::setTabOrder(cbTimeScope, cbRegions);
    QWidget::setTabOrder(cbRegions, cbCustomers);
    QWidget::setTabOrder(cbCustomers, cbConsultants);
    QWidget::setTabOrder(cbConsultants, btnResetSelections);

    lvWebHorses = new QTableWidget(0, colCount, paHorseHandling);
    lvWebHorses->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvWebHorses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvWebHorses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvWebHorses->setShowGrid(true);
    lvWebHorses->verticalHeader()->setVisible(false);
    lvWebHorses->setIconSize(QSize(24, 16));
    lvWebHorses->setWordWrap(false);
    lvWebHorses->horizontalHeader()->setStretchLastSection(true);
    lvWebHorses->setHorizontalHeaderLabels({QStringLiteral("ID"), T("RegionTxt")});
    lvWebHorses->setColumnWidth(colID, 75);
    lvWebHorses->setColumnWidth(colOrdered, 80);
    lvWebHorses->setColumnWidth(colHandledBy, 105);
    lvWebHorses->horizontalHeader()->setSectionsClickable(true);
    lvWebHorses->viewport()->installEventFilter(this);

    // Layout: top strip, left column, the handling side.
    auto* top = new QHBoxLayout;
    top->addWidget(imgWebHorses);
    top->addWidget(lblWebHorseCount);
    top->addWidget(meLogg, 1);
    CreateTransportControls();
    auto* left = new QVBoxLayout;
    left->addWidget(btnLoadOverview);
    left->addWidget(cbAddRoughage);
    left->addWidget(paActiveStable);
    left->addWidget(paTransfer);
    left->addStretch(1);

    auto* filters = new QGridLayout;
    filters->addWidget(lblHorseSelections, 0, 0, 1, 3);
    filters->addWidget(cbShowNewHorseCases, 1, 0, 1, 3);
    filters->addWidget(btnSelectHorses, 2, 0);
    filters->addWidget(btnUnselectHorses, 2, 1);
    filters->addWidget(lblHorseCount, 3, 0, 1, 8);
    filters->addWidget(lblSelection, 0, 3, 1, 5);
    filters->addWidget(lblSelectByTime, 1, 3);
    filters->addWidget(cbTimeScope, 2, 3);
    filters->addWidget(lblSelectByRegion, 1, 4);
    filters->addWidget(cbRegions, 2, 4);
    filters->addWidget(lblSelectByCustomer, 1, 5);
    filters->addWidget(cbCustomers, 2, 5);
    filters->addWidget(lblSelectByConsultant, 1, 6);
    filters->addWidget(cbConsultants, 2, 6);
    filters->addWidget(btnResetSelections, 2, 7);
    filters->setColumnStretch(8, 1);
    auto* handling = new QVBoxLayout(paHorseHandling);
    handling->setContentsMargins(0, 0, 0, 0);
    handling->addLayout(filters);
    handling->addWidget(lvWebHorses, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(paHorseHandling, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(body, 1);

    connect(btnLoadOverview, &QPushButton::clicked, this, &TfrmWebHorse::btnLoadOverviewClick);
    connect(cbTimeScope, &QComboBox::activated, this, [this] { FilterList(nullptr); });
    connect(cbShowNewHorseCases, &QCheckBox::toggled, this, [this] { FilterList(nullptr); });
    connect(cbRegions, &QComboBox::activated, this, [this] {
        RegionSelectionText = cbRegions->currentText();
        FilterList(cbRegions);
    });
    connect(cbCustomers, &QComboBox::activated, this, [this] { FilterList(cbCustomers); });
    connect(cbConsultants, &QComboBox::activated, this, [this] { FilterList(cbConsultants); });
    connect(btnResetSelections, &QPushButton::clicked, this, &TfrmWebHorse::btnResetSelectionsClick);
    connect(btnSelectHorses, &QPushButton::clicked, this, [this] {
        lvWebHorses->selectAll();
        UpdateVisibility();
    });
    connect(btnUnselectHorses, &QPushButton::clicked, this, [this] {
        lvWebHorses->clearSelection();
        UpdateVisibility();
    });
    connect(lvWebHorses, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!FFiltering)
            UpdateStatusTexts();
    });
    connect(lvWebHorses->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmWebHorse::RedrawSortedWebHorses);
    new TWindowCloseKeys(*this);

    // FormCreate
    QDir().mkpath(TPreferences::WebHorseFolder());
    Oversett();
    RefreshCounts();
    UpdateVisibility();
    Current_OrderedSortOrder = osNewestOnTop;
}

TfrmWebHorse::~TfrmWebHorse()
{
    // Closing discards the waiting transport stables and the one being prepared.
    CancelTransportStables();
}

void TfrmWebHorse::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    GetVarnholdJSONWebHorseCount(UserAccount().UserID, FTotalWebHorses, FNewWebHorses);
    ShowStartHelp();
    Oversett();
    paHorseHandling->setVisible(false);
}

void TfrmWebHorse::ShowStartHelp()
{
    meLogg->setPlainText(QStringList{T("WebHorseStartHelp1Txt"), T("WebHorseStartHelp2Txt"),
                                     T("WebHorseStartHelp3Txt"), T("WebHorseStartHelp4Txt")}
                             .join(u'\n'));
    FLogShowsHelp = true;
}

void TfrmWebHorse::Oversett()
{
    setWindowTitle(T("WebHorseCentreTxt"));
    RegionSelectionText = QStringLiteral("-----");
    cbShowNewHorseCases->setText(T("ShowUnhandledHorsesTxt"));
    lblSelectByTime->setText(T("SelectByDayWeekOrMonthTxt"));
    lblSelectByRegion->setText(T("SelectByRegionTxt"));
    lblSelectByCustomer->setText(T("CustomerTxt"));
    lblSelectByConsultant->setText(T("ConsultantTxt"));
    btnLoadOverview->setText(T("LoadFromServerTxt"));
    lblHorseSelections->setText(T("HorseSelectionControlsTxt"));
    lblSelection->setText(T("SelectionOfHorsesTxt"));
    cbAddRoughage->setText(T("AddRoughageTxt"));
    cbAddRoughage->setToolTip(T("AddGenericRoughageToHorseFeedListTxt"));
    btnSelectHorses->setToolTip(T("SelectAllTxt"));
    btnUnselectHorses->setToolTip(T("DeSelectTxt"));
    btnResetSelections->setToolTip(T("ResetTxt") + u' ' + TLower("SelectionsTxt"));
    const QSignalBlocker block(cbTimeScope);
    const int scope = cbTimeScope->currentIndex();
    cbTimeScope->clear();
    cbTimeScope->addItems({T("TodayTxt"), T("YesterdayTxt"), T("ThisWeekTxt"), T("LastWeekTxt"),
                           T("ThisMonthTxt"), T("LastMonthTxt"), T("Last3MonthsTxt"), T("Last100HorsesTxt"),
                           T("Last300HorsesTxt"), T("AllDataTxt")});
    // The period chosen stays through a language switch or a sort.
    cbTimeScope->setCurrentIndex(scope >= 0 ? scope : cbTimeScope->count() - 2);
    QStringList headers{QStringLiteral("ID"), lvWebHorses->horizontalHeaderItem(colRegion)
                                                  ? lvWebHorses->horizontalHeaderItem(colRegion)->text()
                                                  : QStringLiteral("Region"),
                        T("CategoryTxt"), T("HorseTxt"), T("CustomerTxt"), T("AttachmentsTxt"),
                        T("OrderedTxt"), T("HandledTxt"), T("HandledByTxt")};
    lvWebHorses->setHorizontalHeaderLabels(headers);
    OversettTransport();
    // The texts made from counts follow a language switch too.
    ShowCountText();
    if (FLogShowsHelp)
        ShowStartHelp();
    else if (WebHorseInfoCollection && !FFiltering)
        UpdateStatusTexts();
}

void TfrmWebHorse::RefreshCounts()
{
    GetVarnholdJSONWebHorseCount(UserAccount().UserID, FTotalWebHorses, FNewWebHorses);
    ShowCounts();
    if (FTotalWebHorses > 0)
        cbShowNewHorseCases->setChecked(FNewWebHorses > 0);
}

void TfrmWebHorse::ShowCounts()
{
    ShowCountText();
    imgWebHorses->setPixmap(CountPicture(FNewWebHorses > 0));
    imgWebHorses->setProperty("newWaiting", FNewWebHorses > 0);
}

void TfrmWebHorse::ShowCountText()
{
    lblWebHorseCount->setText(T("WebHorsesTxt") + QStringLiteral(": ") + T("TotalTxt") + u' '
                              + QString::number(FTotalWebHorses) + QStringLiteral(", ") + TLower("New_nTxt") + u' '
                              + QString::number(FNewWebHorses));
}

void TfrmWebHorse::btnLoadOverviewClick()
{
    paHorseHandling->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TWaitForStartForm> wait;
    if (FTotalWebHorses > KWaitWindowThreshold) {
        wait = std::make_unique<TWaitForStartForm>();
        wait->Message = T("WaitForUpdateOfDataTxt");
        wait->show();
        ++WaitWindowShowCount;
        QApplication::processEvents();
    }
    // A failed load keeps the list shown (the message says so).
    auto loaded = std::make_unique<TWebHorseInfoCollection>();
    const bool listShown = WebHorseInfoCollection != nullptr;
    const bool fetched = loaded->GetAndPrepareHorseData(UserAccount().UserID, listShown);
    wait.reset();
    QApplication::restoreOverrideCursor();
    if (fetched) {
        WebHorseInfoCollection = std::move(loaded);
        // The counts follow the list just loaded.
        FTotalWebHorses = WebHorseInfoCollection->Count();
        FNewWebHorses = WebHorseInfoCollection->UnhandledCount();
        ShowCounts();
        FilterList(nullptr);
        lvWebHorses->setVisible(true);
    }
    paHorseHandling->setVisible(WebHorseInfoCollection != nullptr);
    // The message box closed: the window is the one in front again.
    raise();
    activateWindow();
    const QSignalBlocker block(cbTimeScope);
    cbTimeScope->setCurrentIndex(cbTimeScope->count() - 2);
}

void TfrmWebHorse::AddRow(int Key, const TWebHorseInfo& Info)
{
    const int row = lvWebHorses->rowCount();
    lvWebHorses->insertRow(row);
    auto* id = new QTableWidgetItem(QString::number(Key));
    id->setData(Qt::UserRole, Key);
    const QImage flag = CountryFlagImage(CountryCodeFromNativeName(Info.Country), imgFlag20);
    if (!flag.isNull())
        id->setIcon(QIcon(QPixmap::fromImage(flag)));
    lvWebHorses->setItem(row, colID, id);
    const auto category = GAnimalCategoryNames() ? GAnimalCategoryNames()->DisplayName(Info.Category) : Info.Category;
    const QString attachments = T("HorseTxt").left(5).trimmed() + QStringLiteral(": ")
                                + QString::number(Info.HorseImageCount) + QStringLiteral(", ")
                                + T("FeedTxt").left(6).trimmed() + QStringLiteral(": ")
                                + QString::number(Info.FeedFileCount);
    const QString format = GFormatSettings().ShortDateFormat;
    const QString texts[] = {Info.Region, category, Info.Horsename, Info.OwnerName, attachments,
                             Info.CreateDate.toString(format),
                             Info.HandledDate.isValid() ? Info.HandledDate.toString(format) : QStringLiteral("--"),
                             Info.Consultant};
    for (int c = colRegion; c < colCount; ++c)
        lvWebHorses->setItem(row, c, new QTableWidgetItem(texts[c - 1]));
}

QList<int> TfrmWebHorse::RowKeys() const
{
    QList<int> keys;
    for (int row = 0; row < lvWebHorses->rowCount(); ++row)
        keys << lvWebHorses->item(row, colID)->data(Qt::UserRole).toInt();
    return keys;
}

void TfrmWebHorse::FilterList(QComboBox* Source)
{
    if (FFiltering)
        return;
    FFiltering = true;
    lvWebHorses->setRowCount(0);
    if (!WebHorseInfoCollection) {
        paHorseHandling->setVisible(false);
        FFiltering = false;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList keys;
    const int scope = cbTimeScope->currentIndex() < 0 ? int(tsLast300) : cbTimeScope->currentIndex();
    WebHorseInfoCollection->GetWebHorseInfoCollectionIDList(keys, TTimeScope(qBound(0, scope, int(tsAll))),
                                                           cbShowNewHorseCases->isChecked());
    const QString wanted = Source ? (Source->currentIndex() >= 0 || Source->isEditable() ? Source->currentText()
                                                                                         : QString())
                                  : QString();
    for (const QString& text : keys) {
        const int key = text.toInt();
        const TWebHorseInfo* info = WebHorseInfoCollection->GetWebHorseInfo(key);
        if (!info)
            continue;
        if (Source) {
            const QString& field = Source == cbRegions ? info->Region
                                   : Source == cbCustomers ? info->OwnerName
                                                           : info->Consultant;
            if (AsciiLower(field) != AsciiLower(wanted))
                continue;
        }
        AddRow(key, *info);
    }
    FillFilterBoxes();
    for (int c = colCategory; c < colCount; ++c)
        if (c != colHandledBy)
            lvWebHorses->resizeColumnToContents(c);
    QApplication::restoreOverrideCursor();
    FFiltering = false;
    UpdateStatusTexts();
}

void TfrmWebHorse::FillFilterBoxes()
{
    QStringList regions, consultants;
    for (const auto& [key, info] : WebHorseInfoCollection->Records()) {
        regions << info->Region;
        consultants << info->Consultant;
    }
    regions = Distinct(regions);
    consultants = Distinct(consultants);
    consultants.sort();
    QStringList customers;
    for (int row = 0; row < lvWebHorses->rowCount(); ++row)
        customers << lvWebHorses->item(row, colCustomer)->text();
    customers = Distinct(customers);
    customers.sort();

    const bool hasRegion = !regions.isEmpty();
    if (hasRegion)
        lvWebHorses->horizontalHeaderItem(colRegion)->setText(T("RegionTxt"));
    lvWebHorses->setColumnWidth(colRegion, hasRegion ? 120 : lvWebHorses->columnWidth(colRegion));
    {
        const QSignalBlocker block(cbRegions);
        cbRegions->clear();
        cbRegions->addItem(QStringLiteral("-----"));
        cbRegions->addItems(regions);
        cbRegions->setCurrentIndex(cbRegions->findText(RegionSelectionText, Qt::MatchExactly));
        if (cbRegions->currentIndex() < 0)
            cbRegions->setEditText(QString());
    }
    cbRegions->setVisible(hasRegion);
    lblSelectByRegion->setVisible(hasRegion);
    {
        const QSignalBlocker block(cbConsultants);
        cbConsultants->clear();
        cbConsultants->addItems(consultants);
        cbConsultants->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker block(cbCustomers);
        cbCustomers->clear();
        cbCustomers->addItems(customers);
        cbCustomers->setCurrentIndex(-1);
    }
}

void TfrmWebHorse::btnResetSelectionsClick()
{
    {
        const QSignalBlocker block(cbRegions);
        cbRegions->setCurrentIndex(0);
    }
    cbCustomers->setCurrentIndex(-1);
    cbConsultants->setCurrentIndex(-1);
    FilterList(nullptr);
}

void TfrmWebHorse::RedrawSortedWebHorses(int Column)
{
    if (Column == colID || Column == colAttachments || !WebHorseInfoCollection)
        return;
    QList<int> keys = RowKeys();
    if (keys.isEmpty())
        return;
    const auto info = [this](int key) { return WebHorseInfoCollection->GetWebHorseInfo(key); };
    if (Column == colCategory) {
        // Category order first, then the customer by character code.
        std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) {
            const int ca = AnimalCategoryFromKeyName(info(a)->Category);
            const int cb = AnimalCategoryFromKeyName(info(b)->Category);
            if (ca != cb)
                return ca < cb;
            return info(a)->OwnerName < info(b)->OwnerName;
        });
    } else if (Column == colOrdered || Column == colHandled) {
        const auto date = [&](int key) { return Column == colOrdered ? info(key)->CreateDate : info(key)->HandledDate; };
        std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) { return date(a) < date(b); });
        if (Current_OrderedSortOrder == osOldestOnTop) {
            Current_OrderedSortOrder = osNewestOnTop;
        } else {
            std::reverse(keys.begin(), keys.end());
            Current_OrderedSortOrder = osOldestOnTop;
        }
    } else {
        const auto field = [&](int key) -> QString {
            const TWebHorseInfo* i = info(key);
            switch (Column) {
            case colRegion: return i->Region;
            case colHorse: return i->Horsename;
            case colCustomer: return i->OwnerName;
            default: return i->Consultant;
            }
        };
        std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) { return field(a) < field(b); });
    }
    FFiltering = true;
    lvWebHorses->setRowCount(0);
    for (int key : keys)
        AddRow(key, *info(key));
    for (int c = colRegion; c < colCount; ++c)
        lvWebHorses->resizeColumnToContents(c);
    FFiltering = false;
    Oversett(); // the status texts with it
}

void TfrmWebHorse::UpdateStatusTexts()
{
    const int rows = lvWebHorses->rowCount();
    const int selected = int(lvWebHorses->selectionModel()->selectedRows().size());
    lblHorseCount->setText(QString::number(rows) + u' ' + T("HorsesTxt") + u' ' + TLower("AvailableTxt")
                           + QStringLiteral(", ") + QString::number(selected) + u' ' + T("Selected_nTxt"));
    // The horses that can be selected are those listed (the filters leave out the others).
    FLogShowsHelp = false;
    meLogg->setPlainText(T("HorsesAvailableForSelectionTxt") + QStringLiteral(": ") + QString::number(rows)
                         + u'\n' + T("RightClickHorseToResetAdministratorTxt"));
    for (const QString& line : TransportStatusLines())
        meLogg->appendPlainText(line);
    UpdateVisibility();
}

void TfrmWebHorse::UpdateVisibility()
{
    if (WebHorseInfoCollection) {
        paHorseHandling->setVisible(true);
        cbAddRoughage->setEnabled(WebHorseInfoCollection->Count() > 0);
    }
    const int rows = lvWebHorses->rowCount();
    const int selected = int(lvWebHorses->selectionModel()->selectedRows().size());
    btnSelectHorses->setEnabled(selected < rows);
    btnUnselectHorses->setEnabled(selected > 0);
    const bool showCustomers = rows > 0 && cbCustomers->count() > 0;
    const bool showConsultants = rows > 0 && cbConsultants->count() > 0;
    cbCustomers->setVisible(showCustomers);
    lblSelectByCustomer->setVisible(showCustomers);
    cbConsultants->setVisible(showConsultants);
    lblSelectByConsultant->setVisible(showConsultants);
    UpdateTransportVisibility();
}

bool TfrmWebHorse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvWebHorses->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const int row = lvWebHorses->rowAt(int(mouse->position().y()));
            if (row >= 0)
                emit RowRightClicked(lvWebHorses->item(row, colID)->data(Qt::UserRole).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
