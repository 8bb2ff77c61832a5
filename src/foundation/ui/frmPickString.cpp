#include "frmPickString.h"
#include "foundation/core/ProgramState.h"

#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

// ---- TfrmPickFromStringList ----------------------------------------------------------

TfrmPickFromStringList::TfrmPickFromStringList(QWidget* parent)
    : QDialog(parent)
{
    lblSelectOneElement = new QLabel(this);
    lblSelectOneElement->setObjectName(QStringLiteral("lblSelectOneElement"));
    lblSelectOneElement->setTextFormat(Qt::PlainText);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lbSelectionStrings = new QListWidget(this);
    lbSelectionStrings->setObjectName(QStringLiteral("lbSelectionStrings"));
    lbSelectionStrings->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* top = new QHBoxLayout;
    top->addWidget(lblSelectOneElement, 1);
    top->addWidget(btnCancel, 0, Qt::AlignRight | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbSelectionStrings, 1);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbSelectionStrings, &QListWidget::itemActivated, this, &TfrmPickFromStringList::ItemActivated);
}

void TfrmPickFromStringList::Oversett()
{
    lbSelectionStrings->setToolTip(TranslateText(QStringLiteral("DblClickToSelectTxt")));
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    lblSelectOneElement->setText(SelectOneElementText);
}

void TfrmPickFromStringList::showEvent(QShowEvent* event)
{
    Oversett();
    QDialog::showEvent(event);
}

void TfrmPickFromStringList::ItemActivated(QListWidgetItem* item)
{
    const int index = item ? lbSelectionStrings->row(item) : -1;
    if (index < 0 || index >= lbSelectionStrings->count())
        return;
    SelectedString = item->text();
    accept();
}

TfrmPickFromStringList* frmPickFromStringList()
{
    static QPointer<TfrmPickFromStringList> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmPickFromStringList();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}

// ---- TfrmTestStringsInListbox --------------------------------------------------------

namespace {
// A picture of the list followed by the text, on one vertically centred line.
class TPictureTextDelegate : public QStyledItemDelegate {
public:
    TPictureTextDelegate(const QList<QPixmap>* images, QObject* parent)
        : QStyledItemDelegate(parent), FImages(images) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        int x = opt.rect.left() + 2;
        if (index.row() >= 0 && index.row() < FImages->size()) {
            const QPixmap& picture = FImages->at(index.row());
            painter->drawPixmap(x, opt.rect.top() + (opt.rect.height() - picture.height()) / 2, picture);
            x += picture.width() + 4;
        }
        painter->drawText(QRect(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    const QList<QPixmap>* FImages;
};
} // namespace

TfrmTestStringsInListbox::TfrmTestStringsInListbox(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    lbShowStr = new QListWidget(this);
    lbShowStr->setObjectName(QStringLiteral("lbShowStr"));
    btnClose = new QPushButton(T("CloseTxt"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    cbDrawTest = new QComboBox(this);
    cbDrawTest->setObjectName(QStringLiteral("cbDrawTest"));
    cbDrawTest->setItemDelegate(new TPictureTextDelegate(&FImageList, cbDrawTest));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbDrawTest, 1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbShowStr, 1);
    layout->addLayout(bottom);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int height = int(std::lround(screen->availableGeometry().height() * 0.9));
        resize(width(), height);
        move(x(), 50);
    }
}

void TfrmTestStringsInListbox::ShowString(const QString& AString)
{
    show();
    lbShowStr->clear();
    lbShowStr->addItem(AString);
}

void TfrmTestStringsInListbox::ShowString(const QStringList& AStringList)
{
    show();
    lbShowStr->clear();
    lbShowStr->addItems(AStringList);
}
