/*
 * Shared builders and helpers for the horse pages: trees that wrap item texts or size themselves
 * to their longest word, named labels, date pickers, step and push buttons, captions, tabs, the
 * report-file tree and horse pictures. Wrapping needs two objects together: a delegate that
 * measures each row at its column's width, and a watcher that lays the rows out again after a
 * column resize. The report tree keeps each file's path under a private item role, which
 * ReportPathOfItem reads back. Picture helpers either read an image and report the reader's error,
 * or open a picture from the user image folder.
 */
#include "HorsePageWidgets.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/images/uImageLists.h"
#include "output/mail/uDesktopServices.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseImageFiles.h"
#include "register/horsepages/uHorseReportTree.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>

namespace {

// Item data role for a report file's path; FillHorseReportTree writes it and ReportPathOfItem
// reads it.
constexpr int KReportPathRole = Qt::UserRole + 1;

// The indentation in front of Index's text in Tree.
int ItemIndent(const QTreeView& Tree, const QModelIndex& Index)
{
    // Only column 0 is indented by the tree's hierarchy; other columns start at their section's
    // edge.
    if (Index.column() != 0)
        return 0;
    // Example: a decorated root and two ancestors give depth 3, so with an indentation of 20 the
    // text starts 60 pixels in.
    int depth = Tree.rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = Index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth * Tree.indentation();
}

// A tree view asks its rows' heights without the column's width, so a wrapped text would
// keep one line; this gives the delegate the width the text has.
class TWrappingDelegate final : public QStyledItemDelegate {
public:
    explicit TWrappingDelegate(QTreeView* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The rect's width is what the base sizeHint wraps against; the height is one line, and
        // std::max(1, ...) keeps the width positive when the indent is larger than the section.
        QStyleOptionViewItem option(Option);
        const int width = FTree->header()->sectionSize(Index.column()) - ItemIndent(*FTree, Index);
        option.rect = QRect(0, 0, std::max(1, width), Option.fontMetrics.height());
        return QStyledItemDelegate::sizeHint(option, Index);
    }

private:
    QTreeView* FTree;
};

// Lays the rows out anew once a column's width has changed (after the header has taken
// the new width, so the rows are measured at it).
class TRelayoutOnWidth final : public QObject {
public:
    explicit TRelayoutOnWidth(QTreeView* Tree) : QObject(Tree), FTree(Tree)
    {
        // Several resizes before the event loop runs lead to one relayout: FPending drops the
        // later ones, and an unchanged width is skipped.
        connect(Tree->header(), &QHeaderView::sectionResized, this, [this](int, int Old, int New) {
            if (Old == New || FPending)
                return;
            FPending = true;
            // Queued, so doItemsLayout runs after the header has stored the new width and the
            // delegate measures at it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    FPending = false;
                    FTree->doItemsLayout();
                },
                Qt::QueuedConnection);
        });
    }

private:
    QTreeView* FTree;
    bool FPending = false;
};

} // namespace

void WrapTreeItemTexts(QTreeView* Tree)
{
    if (!Tree)
        return;
    Tree->setWordWrap(true);
    Tree->setUniformRowHeights(false);
    // With no horizontal scrollbar, text must wrap inside the column instead of widening the view.
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate and the watcher are both children of Tree, so they are deleted with it.
    Tree->setItemDelegate(new TWrappingDelegate(Tree));
    new TRelayoutOnWidth(Tree);
}

// Sets Tree's minimum width to its widest single word plus indent, check box, icon and padding,
// capped at Most. Example: depth 2 at indentation 20, word 80, icon 16, no check: 40 + 80 + 20 +
// 12 = 152; a frame of 1 and a scrollbar of 15 make 169, and Most = 150 gives 150.
void FitTreeToItemWords(QTreeWidget* Tree, int Most)
{
    if (!Tree)
        return;
    const QFontMetrics metrics(Tree->font());
    const int check = Tree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Tree) +
                      Tree->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, Tree);
    const int icon = Tree->iconSize().isValid() ? Tree->iconSize().width()
                                                : Tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, Tree);
    int widest = 0;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        int word = 0;
        // A line breaks at a blank or after a hyphen.
        const QString text = QString(item->text(0)).replace(u'-', QStringLiteral("- "));
        for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
            word = std::max(word, metrics.horizontalAdvance(part));
        int depth = Tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
            ++depth;
        const bool checkable = item->data(0, Qt::CheckStateRole).isValid();
        widest = std::max(widest, depth * Tree->indentation() + word + (checkable ? check : 0) +
                                      (item->icon(0).isNull() ? 0 : icon + 4) + 12);
    }
    const int least = std::min(Most, widest + 2 * Tree->frameWidth() +
                                         Tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree));
    // The width is set only when it differs, so an unchanged tree triggers no new layout.
    if (Tree->minimumWidth() != least)
        Tree->setMinimumWidth(least);
}

QLabel* NewHeader(QWidget* Parent, const char* Name)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setStyleSheet(QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;"));
    // Plain text shows the caption literally, even if it contains markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* NewInfoLabel(QWidget* Parent, const char* Name)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

QLabel* NewBuddyLabel(QWidget* Parent, const char* Name, QWidget* Buddy)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setBuddy(Buddy);
    return label;
}

QDateEdit* NewDatePicker(QWidget* Parent, const char* Name)
{
    auto* picker = NewNamed<TDateEdit>(Parent, Name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(GFormatSettings().ShortDateFormat);
    return picker;
}

TStepButtons NewStepButtons(QWidget* Parent, const char* UpName, const char* DownName, bool Keep,
                            Qt::ArrowType UpArrow, Qt::ArrowType DownArrow)
{
    TStepButtons b{NewNamed<QToolButton>(Parent, UpName), NewNamed<QToolButton>(Parent, DownName)};
    b.Up->setArrowType(UpArrow);
    b.Down->setArrowType(DownArrow);
    for (QToolButton* button : {b.Up, b.Down}) {
        button->setAutoRepeat(true);
        // With Keep the buttons take no focus, so focus stays on the control they step.
        if (Keep)
            button->setFocusPolicy(Qt::NoFocus);
    }
    return b;
}

QWidget* NewStepColumn(QWidget* Parent, const char* Name, const TStepButtons& Buttons)
{
    auto* column = NewNamed<QWidget>(Parent, Name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* button : {Buttons.Up, Buttons.Down}) {
        // The buttons move into the column, whatever parent they had, and sit on top with the
        // stretch below them.
        button->setParent(column);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return column;
}

QList<QPushButton*> NewButtons(QWidget* Parent, std::initializer_list<const char*> Names, QBoxLayout* Row)
{
    QList<QPushButton*> buttons;
    for (const char* name : Names) {
        auto* button = NewNamed<QPushButton>(Parent, name);
        if (Row)
            Row->addWidget(button);
        buttons << button;
    }
    return buttons;
}

void NewButtons(QWidget* Parent, std::initializer_list<TNamedButton> Buttons, QBoxLayout* Row)
{
    for (const TNamedButton& b : Buttons) {
        *b.Button = NewNamed<QPushButton>(Parent, b.Name);
        if (Row)
            Row->addWidget(*b.Button);
    }
}

void SetCaption(QAbstractButton* Button, const QString& Text)
{
    // A single '&' would mark a mnemonic; doubling it shows the ampersand itself.
    Button->setText(QString(Text).replace(u'&', QStringLiteral("&&")));
}

void SetHelpCaption(QAbstractButton* Button, THelpTopicId Topic)
{
    Button->setText(T("HelpTxt"));
    // The visible text stays the short help word; the accessible name and tooltip also name the
    // topic.
    Button->setAccessibleName(T("HelpTxt") + QStringLiteral(": ") + HelpTopicOf(Topic).Caption);
    Button->setToolTip(Button->accessibleName());
}

QWidget* NewTab(QTabWidget* Tabs, const char* Name)
{
    auto* page = Named(new QWidget, Name);
    // The tab gets an empty title here.
    Tabs->addTab(page, QString());
    return page;
}

void FillHorseReportTree(QTreeWidget* Tree, const THorse* Horse, bool RationSheetsOnly)
{
    // The tree is cleared first, so a null horse or a horse without a stable leaves it empty.
    Tree->clear();
    if (!Horse || !Horse->OwnerStablePtr)
        return;
    auto* root = new QTreeWidgetItem(Tree, QStringList{Horse->GetName()});
    root->setIcon(0, dmImageLists().Image20(26));
    for (const THorseReportGroup& group : HorseReportGroups(*Horse, RationSheetsOnly)) {
        auto* groupNode = new QTreeWidgetItem(root, QStringList{group.Name});
        groupNode->setIcon(0, dmImageLists().Image20(1));
        for (const THorseReportFile& file : group.Files) {
            auto* node = new QTreeWidgetItem(groupNode, QStringList{file.Text});
            // Only file rows carry a path; the root and group rows give an empty string from
            // ReportPathOfItem.
            node->setData(0, KReportPathRole, file.FilePath);
            node->setToolTip(0, file.FilePath);
            node->setIcon(0, dmImageLists().Image20(file.Picture ? 101 : 21));
        }
    }
    Tree->expandAll();
}

QString ReportPathOfItem(const QTreeWidgetItem* Item)
{
    return Item ? Item->data(0, KReportPathRole).toString() : QString();
}

QImage ReadHorsePicture(THorseImageSource Kind, const QString& Name, QString* Error)
{
    const QString file = HorsePictureFileOf(Kind, Name);
    // No file for Kind and Name gives a null image and leaves Error untouched.
    if (file.isEmpty())
        return QImage();
    QImageReader reader(file);
    const QImage image = reader.read();
    // Error is written only when reading fails and a pointer was given: the file name, CRLF, then
    // the reader's message.
    if (image.isNull() && Error)
        *Error = file + QStringLiteral("\r\n") + reader.errorString();
    return image;
}

void OpenUserHorsePicture(THorseImageSource Kind, const QString& Name)
{
    // Pictures of kind hiCaveHorse are never opened here.
    if (Kind == hiCaveHorse)
        return;
    const QString folder = QDir(TPreferences::UserDataImageFolder()).canonicalPath();
    const QString path = QFileInfo(QDir(TPreferences::UserDataImageFolder()).filePath(Name)).canonicalFilePath();
    // Canonical paths are empty for files that do not exist and resolve "..", so only an existing
    // file whose resolved path lies under the resolved image folder gets past this check.
    if (folder.isEmpty() || path.isEmpty() || !path.startsWith(folder + u'/'))
        return;
    // The file is opened only if the image reader recognises its format.
    if (QImageReader(path).format().isEmpty())
        return;
    DesktopServices().OpenUrl(QUrl::fromLocalFile(path));
}
