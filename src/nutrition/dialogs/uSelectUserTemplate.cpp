#include "uSelectUserTemplate.h"

#include "Feed.h"
#include "FeedCollObj.h"
#include "ShellServices.h"
#include "UserNotifier.h"
#include "VCLRoutines.h"
#include "frmInfo_Child.h"
#include "uBrands.h"
#include "uFeedList.h"
#include "uFeedProperties.h"
#include "uFeedReports.h"
#include "uTranslationOrganizor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Tree node roles: the feed ID of a feed node, and the node's state picture index.
constexpr int FeedIdRole = Qt::UserRole;
constexpr int IsFeedRole = Qt::UserRole + 1;
constexpr int StateIndexRole = Qt::UserRole + 2;

void SetStateIndex(QTreeWidgetItem* node, int index)
{
    node->setData(0, StateIndexRole, index);
    node->setIcon(0, index == TfrmSelectUserTemplate::MarkedStateIndex
                         ? QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton)
                         : QIcon());
}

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
    ShellServices().GetAllFeedListNames(names);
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
                               ? ShellServices().FindFeedListNode(cbTemplateFeedLists->currentText())
                               : nullptr;
    SelectedFeedNode = nullptr;
    if (DisplayedFeedListPtr)
        FillTree();
    else
        tvSelectTemplateFeed->clear();
}

// The list, its feed group of FeedClass, the brands and their feeds (by name), as the
// working collection's catalogue names them.
void TfrmSelectUserTemplate::FillTree()
{
    tvSelectTemplateFeed->clear();
    QMap<QString, QMap<QString, int>> brands; // brand name -> feed name -> feed ID
    for (int feedId : DisplayedFeedListPtr->FeedIDs()) {
        const TFeedPropertiesPtr properties = GFeedCollection ? GFeedCollection->GetFeedProperties(feedId) : nullptr;
        if (!properties || !FeedClass.Contains(properties->FeedType))
            continue;
        brands[GBrands().GetBrandName(properties->BrandID)].insert(properties->FeedName, feedId);
    }
    auto* root = new QTreeWidgetItem(tvSelectTemplateFeed, {DisplayedFeedListPtr->FeedListName});
    SetStateIndex(root, -1);
    if (brands.isEmpty())
        return;
    auto* group = new QTreeWidgetItem(root, {FeedGroupNameText(FeedGroupIndexOfFeedClass(FeedClass))});
    SetStateIndex(group, -1);
    for (auto brand = brands.cbegin(); brand != brands.cend(); ++brand) {
        auto* brandNode = new QTreeWidgetItem(group, {brand.key()});
        SetStateIndex(brandNode, -1);
        for (auto feed = brand->cbegin(); feed != brand->cend(); ++feed) {
            auto* feedNode = new QTreeWidgetItem(brandNode, {feed.key()});
            feedNode->setData(0, FeedIdRole, feed.value());
            feedNode->setData(0, IsFeedRole, true);
            SetStateIndex(feedNode, -1);
        }
    }
    tvSelectTemplateFeed->expandAll();
}

std::shared_ptr<TFeed> TfrmSelectUserTemplate::SelectedFeed() const
{
    const QTreeWidgetItem* node = tvSelectTemplateFeed->currentItem();
    if (!node || !DisplayedFeedListPtr || !GFeedCollection || !node->data(0, IsFeedRole).toBool())
        return nullptr;
    return GFeedCollection->GetFeed(node->data(0, FeedIdRole).toInt());
}

bool TfrmSelectUserTemplate::IsNodeMarked(const QTreeWidgetItem* Node) const
{
    return Node && Node->data(0, StateIndexRole).toInt() == MarkedStateIndex;
}

void TfrmSelectUserTemplate::TreeClick()
{
    SelectedFeedNode = tvSelectTemplateFeed->currentItem();
    const std::shared_ptr<TFeed> feed = SelectedFeed();
    for (int i = 0; i < tvSelectTemplateFeed->topLevelItemCount(); ++i)
        ForEachNode(tvSelectTemplateFeed->topLevelItem(i), [&feed](QTreeWidgetItem* node) {
            SetStateIndex(node, feed && node->data(0, IsFeedRole).toBool() && node->text(0) == feed->FeedName()
                                    ? MarkedStateIndex
                                    : -1);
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
    SelectedFeedID = tvSelectTemplateFeed->currentItem()->data(0, FeedIdRole).toInt();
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
    if (!instance) {
        instance = new TfrmSelectUserTemplate();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}
