#include "feedwindows/calculator/FeedCalculatorPages.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/uGridView.h"
#include "foundation/ui/uHtmlView.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/ui/web/uWebViewHelper.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// ---- the page -------------------------------------------------------------------------------

TMixAmountsPage::TMixAmountsPage(IFeedCalculatorHost& Host, QWidget* Parent) : QWidget(Parent), FHost(Host)
{
    Named(this, "tsFeedMixing");
    auto* page = new QVBoxLayout(this);
    BuildTop(page);
    paCompositionHeader = NewHeader(this, "paCompositionHeader", KGreenHeader);
    page->addWidget(paCompositionHeader);
    BuildGrid(page);
    lblFeedPrice = NewNamed<QLabel>(this, "lblFeedPrice");
    page->addWidget(lblFeedPrice);
    paReportHeader = NewHeader(this, "paReportHeader", KGreenHeader);
    page->addWidget(paReportHeader);
    lblFeedMixAnalysis = NewNamed<QLabel>(this, "lblFeedMixAnalysis");
    page->addWidget(lblFeedMixAnalysis);
    wbAnalysis = CreateHtmlView(this);
    wbAnalysis->setObjectName(QStringLiteral("wbAnalysis"));
    wbAnalysis->setMinimumHeight(200);
    page->addWidget(wbAnalysis, 1);
}

void TMixAmountsPage::BuildTop(QVBoxLayout* Page)
{
    auto* top = new QHBoxLayout;
    lblKgFeed = NewNamed<QLabel>(this, "lblKgFeed");
    nfTotalMengde = NewNamed<QDoubleSpinBox>(this, "nfTotalMengde");
    nfTotalMengde->setRange(0.0, 1e6);
    nfTotalMengde->setDecimals(2);
    nfTotalMengde->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lblKgFeed->setBuddy(nfTotalMengde);
    // The field comes with its text selected: what is typed replaces it.
    nfTotalMengde->installEventFilter(this);
    lblFeedType = NewNamed<QLabel>(this, "lblFeedType");
    cbFeedType = NewNamed<QComboBox>(this, "cbFeedType");
    lblFeedType->setBuddy(cbFeedType);
    top->addWidget(lblKgFeed);
    top->addWidget(nfTotalMengde);
    top->addSpacing(20);
    top->addWidget(lblFeedType);
    top->addWidget(cbFeedType);
    top->addStretch();
    Page->addLayout(top);
    // A total the user changed scales the mix; Return goes on to the amounts.
    TFieldEdit::Watch(nfTotalMengde, [this] { nfTotalMengdeAfterExit(); });
    connect(nfTotalMengde, &QDoubleSpinBox::editingFinished, this, [this] {
        if (nfTotalMengde->hasFocus())
            otFeedMix->setFocus();
    });
}

void TMixAmountsPage::BuildGrid(QVBoxLayout* Page)
{
    auto* gridRow = new QHBoxLayout;
    otFeedMix = NewNamed<TGridView>(this, "otFeedMix");
    FeedMixModel = new TFeedMixTableModel(otFeedMix);
    otFeedMix->setModel(FeedMixModel);
    // Amounts with two decimals, prices with the currency's.
    auto* numbers = new TNumberCellDelegate(otFeedMix, QStringLiteral("nfFeedMix"), [](const QModelIndex& Index) {
        return NumberMask(7, Index.column() == TFeedMixTableModel::colPrice ? UserCurrencyDecimals() : 2);
    });
    numbers->NameColumn = TFeedMixTableModel::colName;
    numbers->EnterPressed = [grid = otFeedMix] { MoveToNextRow(grid, TFeedMixTableModel::colKilo); };
    otFeedMix->setItemDelegate(numbers);
    otFeedMix->setSelectionMode(QAbstractItemView::SingleSelection);
    otFeedMix->setSelectionBehavior(QAbstractItemView::SelectItems);
    otFeedMix->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    otFeedMix->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    otFeedMix->horizontalHeader()->setSectionResizeMode(TFeedMixTableModel::colName, QHeaderView::Stretch);
    otFeedMix->verticalHeader()->setVisible(false);
    MoveDownOnReturn(otFeedMix, TFeedMixTableModel::colKilo);
    gridRow->addWidget(otFeedMix, 1, Qt::AlignTop);
    auto* spinner = new QVBoxLayout;
    btnSpinUp = NewNamed<QToolButton>(this, "btnSpinUp");
    btnSpinDown = NewNamed<QToolButton>(this, "btnSpinDown");
    btnSpinUp->setArrowType(Qt::UpArrow);
    btnSpinDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {btnSpinUp, btnSpinDown}) {
        b->setAutoRepeat(true);
        b->setFixedSize(32, 28);
        spinner->addWidget(b);
    }
    rgrDelta = NewNamed<QGroupBox>(this, "rgrDelta");
    rgrDeltaButtons = new QButtonGroup(rgrDelta);
    auto* deltas = new QVBoxLayout(rgrDelta);
    const char* names[] = {"rbDelta1", "rbDelta01", "rbDelta001"};
    const char* texts[] = {"1.0 kg", "0.1 kg", "0.01 kg"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = NewNamed<QRadioButton>(rgrDelta, names[i]);
        rb->setText(QString::fromLatin1(texts[i]));
        rgrDeltaButtons->addButton(rb, i);
        deltas->addWidget(rb);
    }
    rgrDeltaButtons->button(0)->setChecked(true);
    spinner->addWidget(rgrDelta);
    spinner->addStretch();
    gridRow->addLayout(spinner);
    Page->addLayout(gridRow);
    FeedMixModel->Edited = [this] { otFeedMixDoneEdit(); };
    connect(btnSpinUp, &QToolButton::clicked, this, [this] { OvcSpinner1Click(true); });
    connect(btnSpinDown, &QToolButton::clicked, this, [this] { OvcSpinner1Click(false); });
    connect(rgrDeltaButtons, &QButtonGroup::idClicked, this, [this](int id) { rgrDeltaClick(id); });
}

void TMixAmountsPage::Oversett()
{
    lblKgFeed->setText(T("KiloFeedMixToBeMadeTxt"));
    lblFeedType->setText(T("FeedTypeTxt"));
    paCompositionHeader->setText(T("CompositionOfFeedMixTxt"));
    paReportHeader->setText(T("NutrientsInFeedMixTxt"));
    rgrDelta->setTitle(T("AdjustSensitivityTxt"));
    btnSpinUp->setToolTip(T("ClickToChangeAmountsTxt"));
    btnSpinDown->setToolTip(T("ClickToChangeAmountsTxt"));
    lblFeedMixAnalysis->setText(T("FeedAnalysisTxt") + QStringLiteral(": ") + LowerFirst(T("FeedMixTxt")));
    otFeedMix->setAccessibleName(T("CompositionOfFeedMixTxt"));
    btnSpinUp->setAccessibleName(QStringLiteral("+ ") + T("ClickToChangeAmountsTxt"));
    btnSpinDown->setAccessibleName(QStringLiteral("- ") + T("ClickToChangeAmountsTxt"));
    // The feed types in the language, the choice kept.
    {
        const int chosen = cbFeedType->currentIndex();
        const QSignalBlocker block(cbFeedType);
        FillFeedTypeCombo(cbFeedType, std::nullopt);
        cbFeedType->setCurrentIndex(chosen);
    }
    ShowFeedMixCost();
    FeedMixModel->Refresh();
}

void TMixAmountsPage::ShowTotal()
{
    // A total typed while the mix has no amounts waits in the field for them.
    if (TFeedList* mix = FHost.Mix(); mix && mix->TotalKiloFeed() > 0.0) {
        const QSignalBlocker block(nfTotalMengde);
        nfTotalMengde->setValue(mix->TotalKiloFeed());
    }
}

bool TMixAmountsPage::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == nfTotalMengde && Event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(nfTotalMengde, [field = nfTotalMengde] { field->selectAll(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(Watched, Event);
}

void TMixAmountsPage::Reset()
{
    FAmountStep = 1.0;
    rgrDeltaButtons->button(0)->setChecked(true);
    if (TFeedList* mix = FHost.Mix())
        FillFeedTypeCombo(cbFeedType, mix->FeedMixFeedType);
}

void TMixAmountsPage::LetGoOfMix()
{
    FeedMixModel->SetMix(nullptr, UserAccount().Country, UserAccount().Country);
}

void TMixAmountsPage::SelectFeedType(TFeedType Type)
{
    cbFeedType->setCurrentIndex(static_cast<int>(Type));
}

void TMixAmountsPage::Fill()
{
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    mix->SelectAllFeeds();
    FeedMixModel->SetMix(mix, UserAccount().Country, UserAccount().Country);
    SetGridHeight();
    otFeedMix->setCurrentIndex(FeedMixModel->index(0, TFeedMixTableModel::colKilo));
    if (mix->TotalKiloFeed() != 0.0) {
        ShowFeedMixAnalysis();
        otFeedMix->setFocus();
    } else if (cbFeedType->currentIndex() == 0) {
        AskFeedType();
    } else {
        wbAnalysis->LoadUrl(QUrl(QStringLiteral("about:blank")));
    }
}

void TMixAmountsPage::AskFeedType()
{
    SelectFeedType(SuggestFeedType(*FHost.Mix()));
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNo, T("FeedTypeTxt"),
                           T("LynvaleSuggestsFedTypeTxt") + QStringLiteral(":") + KCRLF + QStringLiteral("\"") +
                               cbFeedType->currentText() + QStringLiteral("\"") + KCRLF + T("CorrectInfoTxt"));
    if (answer == TDialogAnswer::Yes) {
        otFeedMix->setFocus();
    } else {
        cbFeedType->setFocus();
        if (isVisible())
            cbFeedType->showPopup();
    }
}

void TMixAmountsPage::SetGridHeight()
{
    const int rows = FeedMixModel->rowCount() + 1;
    const int rowHeight = otFeedMix->verticalHeader()->defaultSectionSize();
    const int shown = std::min(rows, MixGridMaxRows);
    otFeedMix->setFixedHeight(shown * rowHeight + 8);
    otFeedMix->setVerticalScrollBarPolicy(rows > MixGridMaxRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // The grid is never narrower than its longest component name and the number columns:
    // the names are read in full, never scrolled off.
    QHeaderView* header = otFeedMix->horizontalHeader();
    int width = 0;
    for (int c = 0; c < TFeedMixTableModel::colCount; ++c)
        width += std::max(otFeedMix->ContentWidth(c), header->sectionSizeHint(c));
    width += otFeedMix->verticalScrollBar()->sizeHint().width() + 2 * otFeedMix->frameWidth();
    otFeedMix->setMinimumWidth(width);
}

// ---- amounts ----------------------------------------------------------------------------------

void TMixAmountsPage::otFeedMixDoneEdit()
{
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    {
        const QSignalBlocker block(nfTotalMengde);
        nfTotalMengde->setValue(mix->TotalKiloFeed());
    }
    ShowFeedMixCost();
    otFeedMix->viewport()->update();
    FHost.UpdatePageVisibility();
    ShowFeedMixAnalysis();
}

void TMixAmountsPage::nfTotalMengdeAfterExit()
{
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    if (ScaleMixToTotal(*mix, nfTotalMengde->value()))
        FeedMixModel->Refresh();
    ShowFeedMixCost();
    FHost.UpdatePageVisibility();
}

void TMixAmountsPage::OvcSpinner1Click(bool Up)
{
    if (!FHost.Mix() || FeedMixModel->rowCount() == 0)
        return;
    QModelIndex current = otFeedMix->currentIndex();
    if (!current.isValid())
        current = FeedMixModel->index(0, TFeedMixTableModel::colKilo);
    const QModelIndex kilo = FeedMixModel->index(current.row(), TFeedMixTableModel::colKilo);
    otFeedMix->setCurrentIndex(FeedMixModel->index(current.row(), current.column()));
    FeedMixModel->setData(kilo, SpinAmount(kilo.data(Qt::EditRole).toDouble(), FAmountStep, Up));
}

void TMixAmountsPage::rgrDeltaClick(int Index)
{
    FAmountStep = AmountStepOfIndex(Index);
    if (QAbstractButton* b = rgrDeltaButtons->button(Index))
        b->setChecked(true);
}

void TMixAmountsPage::ShowFeedMixCost()
{
    if (TFeedList* mix = FHost.Mix())
        lblFeedPrice->setText(FeedMixCostText(*mix, UserAccount().Country, UserAccount().Country));
}

void TMixAmountsPage::ShowFeedMixAnalysis()
{
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    if (mix->TotalKiloFeed() != 0.0 && WriteFeedMixAnalysis(*mix))
        wbAnalysis->LoadFile(FeedMixFileName());
    else
        wbAnalysis->LoadUrl(QUrl(QStringLiteral("about:blank")));
}

void TMixAmountsPage::Print(const QString& FeedName)
{
    TFeedList* mix = FHost.Mix();
    if (!mix || !WriteFeedMixAnalysis(*mix, true, FeedName))
        return;
    wbAnalysis->LoadFile(FeedMixFileName());
    wbAnalysis->WaitForLoaded();
    QPrinter& printer = ProgramPrinter();
    if (AskPrinter(&printer, this))
        wbAnalysis->PrintTo(&printer);
}
