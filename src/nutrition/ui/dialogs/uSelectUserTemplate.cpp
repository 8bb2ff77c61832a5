#include "uSelectUserTemplate.h"
#include "foundation/core/ProgramState.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "foundation/core/ShellServices.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void ForEachNode(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& action)
{
    action(node);
    for (int i = 0; i < node->childCount(); ++i)
        ForEachNode(node->child(i), action);
}

} // namespace

TfrmSelectUserTemplate::TfrmSelectUserTemplate(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectUserTemplate"));
    paSelectTemplateHeader = new QLabel(this);
    paSelectTemplateHeader->setObjectName(QStringLiteral("paSelectTemplateHeader"));
    paSelectTemplateHeader->setAutoFillBackground(true);
    paSelectTemplateHeader->setAlignment(Qt::AlignCenter);
    paSelectTemplateHeader->setMinimumHeight(32);
    QFont bold = paSelectTemplateHeader->font();
    bold.setBold(true);
    paSelectTemplateHeader->setFont(bold);

    cbTemplateFeedLists = new QComboBox(this);
    cbTemplateFeedLists->setObjectName(QStringLiteral("cbTemplateFeedLists"));
    tvSelectTemplateFeed = new QTreeWidget(this);
    tvSelectTemplateFeed->setObjectName(QStringLiteral("tvSelectTemplateFeed"));
    tvSelectTemplateFeed->setHeaderHidden(true);
    tvSelectTemplateFeed->setMinimumSize(360, 360);

    btnAccept = new QPushButton(this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnAccept->setDefault(true);
    btnNoTemplateFeed = new QPushButton(this);
    btnNoTemplateFeed->setObjectName(QStringLiteral("btnNoTemplateFeed"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnNoTemplateFeed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paSelectTemplateHeader);
    layout->addWidget(cbTemplateFeedLists);
    layout->addWidget(tvSelectTemplateFeed);
    layout->addLayout(buttons);

    connect(cbTemplateFeedLists, &QComboBox::currentIndexChanged, this, [this] { FeedListChanged(); });
    connect(tvSelectTemplateFeed, &QTreeWidget::itemClicked, this, [this] { TreeClick(); });
    connect(tvSelectTemplateFeed, &QTreeWidget::itemDoubleClicked, this, [this] { TreeDoubleClick(); });
    ShowFeedReport = [](const QString& Html, const QString& Caption) { ShowHtmlWindow(Html, Caption, wtMedium, false); };
    connect(btnAccept, &QPushButton::clicked, this, &TfrmSelectUserTemplate::AcceptClick);
    connect(btnNoTemplateFeed, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmSelectUserTemplate::showEvent(QShowEvent* event)
{
    FeedClass = FeedClassOfFeedType(FortypeXMLFeed);
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    {
        const QSignalBlocker blocker(cbTemplateFeedLists);
        cbTemplateFeedLists->clear();
        cbTemplateFeedLists->addItems(names);
        int index = GGuarantyFeedListName().isEmpty() ? -1 : names.indexOf(GGuarantyFeedListName());
        if (index < 0 && ActiveFeedListPtr)
            index = names.indexOf(ActiveFeedListPtr->FeedListName);
        if (index < 0 && !names.isEmpty())
            index = 0;
        cbTemplateFeedLists->setCurrentIndex(index);
    }
    FeedListChanged();
    Oversett();
    QDialog::showEvent(event);
}

void TfrmSelectUserTemplate::FeedListChanged()
{
    DisplayedFeedListPtr = cbTemplateFeedLists->currentIndex() >= 0
                               ? FeedListLookup().FindFeedListNode(cbTemplateFeedLists->currentText())
                               : nullptr;
    SelectedFeedNode = nullptr;
    if (DisplayedFeedListPtr)
        FillFeedTree(DisplayedFeedListPtr, tvSelectTemplateFeed, FeedClass);
    else
        ClearFeedTree(tvSelectTemplateFeed);
}

std::shared_ptr<TFeed> TfrmSelectUserTemplate::SelectedFeed() const
{
    const QTreeWidgetItem* node = tvSelectTemplateFeed->currentItem();
    if (!node || !DisplayedFeedListPtr || !GFeedCollection() || NodeKind(node) != ftnFeed)
        return nullptr;
    return GFeedCollection()->GetFeed(NodeID(node));
}

bool TfrmSelectUserTemplate::IsNodeMarked(const QTreeWidgetItem* Node) const
{
    return Node && NodeStateIndex(Node) == MarkedStateIndex;
}

void TfrmSelectUserTemplate::TreeClick()
{
    SelectedFeedNode = tvSelectTemplateFeed->currentItem();
    const std::shared_ptr<TFeed> feed = SelectedFeed();
    for (int i = 0; i < tvSelectTemplateFeed->topLevelItemCount(); ++i)
        ForEachNode(tvSelectTemplateFeed->topLevelItem(i), [&feed](QTreeWidgetItem* node) {
            SetNodeStateIndex(node, feed && NodeKind(node) == ftnFeed && node->text(0) == feed->FeedName()
                                        ? MarkedStateIndex
                                        : FeedNodeUnchecked);
        });
}

void TfrmSelectUserTemplate::TreeDoubleClick()
{
    if (const std::shared_ptr<TFeed> feed = SelectedFeed(); feed && ShowFeedReport)
        ShowFeedReport(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName());
}

void TfrmSelectUserTemplate::AcceptClick()
{
    const std::shared_ptr<TFeed> feed = SelectedFeed();
    if (!feed) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FeedNotSelectedTxt")));
        return;
    }
    SelectedFeedID = NodeID(tvSelectTemplateFeed->currentItem());
    SelectedFeedName = feed->FeedName();
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("SelectedTxt")) + QStringLiteral(": ") + SelectedFeedName);
    done(mrOk);
}

void TfrmSelectUserTemplate::reject() { done(mrCancel); }

void TfrmSelectUserTemplate::Oversett()
{
    setWindowTitle(TranslateText(QStringLiteral("SelectFeedTxt")));
    btnNoTemplateFeed->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnAccept->setText(TranslateText(QStringLiteral("AcceptTxt")));
    paSelectTemplateHeader->setText(TranslateText(QStringLiteral("SelectFeedListAndFeedTemplateTxt")));
    QColor strip(Qt::blue);
    QColor text(Qt::white);
    if (FeedClass == RoughageFeedClass) {
        strip = QColor(Qt::darkGreen);
    } else if (FeedClass == ConcentrateFeedClass) {
        strip = QColor(Qt::yellow);
        text = QColor(Qt::black);
    }
    QPalette palette = paSelectTemplateHeader->palette();
    palette.setColor(QPalette::Window, strip);
    palette.setColor(QPalette::WindowText, text);
    paSelectTemplateHeader->setPalette(palette);
}

TfrmSelectUserTemplate* frmSelectUserTemplate()
{
    static QPointer<TfrmSelectUserTemplate> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmSelectUserTemplate();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}
