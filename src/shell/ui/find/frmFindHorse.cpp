#include "frmFindHorse.h"

#include "foundation/ui/images/uImageLists.h"
#include "register/seams/IRegisterSearch.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


QListWidget* NewList(QWidget* Parent, const char* Name)
{
    auto* list = new QListWidget(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}

TfrmFindHorse_Child::TfrmFindHorse_Child(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("frmFindHorse_Child"));
    setWindowIcon(dmImageLists().Image20(KImageSearch));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    resize(355, 456);

    lblFindByName = new QLabel(this);
    lblFindByOwner = new QLabel(this);
    for (QLabel* l : {lblFindByName, lblFindByOwner})
        l->setAlignment(Qt::AlignCenter);
    lblErrorNoHorses = new QLabel(this);
    lblErrorNoHorses->setObjectName(QStringLiteral("lblErrorNoHorses"));
    lblErrorNoHorses->setAlignment(Qt::AlignCenter);
    lblErrorNoHorses->hide();
    pcSearch = new QTabWidget(this);
    pcSearch->setObjectName(QStringLiteral("pcSearch"));

    tsHorseFromName = new QWidget(pcSearch);
    lblTypeName = new QLabel(tsHorseFromName);
    edHorseNameSearch = new QLineEdit(tsHorseFromName);
    edHorseNameSearch->setObjectName(QStringLiteral("edHorseNameSearch"));
    lbFindHorse = NewList(tsHorseFromName, "lbFindHorse");
    auto* l1 = new QVBoxLayout(tsHorseFromName);
    l1->addWidget(lblTypeName);
    l1->addWidget(edHorseNameSearch);
    l1->addWidget(lbFindHorse, 1);

    tsFindStableFromName = new QWidget(pcSearch);
    lblTypeStable = new QLabel(tsFindStableFromName);
    edStableNameSearch = new QLineEdit(tsFindStableFromName);
    edStableNameSearch->setObjectName(QStringLiteral("edStableNameSearch"));
    lbFindStables = NewList(tsFindStableFromName, "lbFindStables");
    auto* l2 = new QVBoxLayout(tsFindStableFromName);
    l2->addWidget(lblTypeStable);
    l2->addWidget(edStableNameSearch);
    l2->addWidget(lbFindStables, 1);

    tsHorseFromOwner = new QWidget(pcSearch);
    lblOwners = new QLabel(tsHorseFromOwner);
    cbHorseOwners = new QComboBox(tsHorseFromOwner);
    cbHorseOwners->setObjectName(QStringLiteral("cbHorseOwners"));
    lblHorsesOwned = new QLabel(tsHorseFromOwner);
    lbOwnerHorses = NewList(tsHorseFromOwner, "lbOwnerHorses");
    auto* l3 = new QVBoxLayout(tsHorseFromOwner);
    l3->addWidget(lblOwners);
    l3->addWidget(cbHorseOwners);
    l3->addWidget(lblHorsesOwned);
    l3->addWidget(lbOwnerHorses, 1);

    tsFindStableFromOwner = new QWidget(pcSearch);
    lblStableOwners = new QLabel(tsFindStableFromOwner);
    cbStableOwners = new QComboBox(tsFindStableFromOwner);
    cbStableOwners->setObjectName(QStringLiteral("cbStableOwners"));
    lblStablesOwnedBySelectedOwner = new QLabel(tsFindStableFromOwner);
    lbStablesOwnedBySelectedOwner = NewList(tsFindStableFromOwner, "lbStablesOwnedBySelectedOwner");
    auto* l4 = new QVBoxLayout(tsFindStableFromOwner);
    l4->addWidget(lblStableOwners);
    l4->addWidget(cbStableOwners);
    l4->addWidget(lblStablesOwnedBySelectedOwner);
    l4->addWidget(lbStablesOwnedBySelectedOwner, 1);
    for (QVBoxLayout* l : {l1, l2, l3, l4})
        l->setAlignment(Qt::AlignTop);

    pcSearch->addTab(tsHorseFromName, QString());
    pcSearch->addTab(tsFindStableFromName, QString());
    pcSearch->addTab(tsHorseFromOwner, QString());
    pcSearch->addTab(tsFindStableFromOwner, QString());

    auto* headings = new QHBoxLayout;
    headings->addWidget(lblFindByName, 1);
    headings->addWidget(lblFindByOwner, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headings);
    layout->addWidget(pcSearch, 1);
    layout->addWidget(lblErrorNoHorses);

    // FormCreate: the stable-by-name page first.
    pcSearch->setCurrentWidget(tsFindStableFromName);

    connect(pcSearch, &QTabWidget::currentChanged, this, [this] { pcSearchChange(); });
    connect(edHorseNameSearch, &QLineEdit::textChanged, this, [this] { edHorseNameSearchChange(); });
    connect(edStableNameSearch, &QLineEdit::textChanged, this, [this] { edStableNameSearchChange(); });
    connect(edHorseNameSearch, &QLineEdit::returnPressed, this, [this] { edHorseNameSearchKeyPress(edHorseNameSearch); });
    connect(edStableNameSearch, &QLineEdit::returnPressed, this, [this] { edHorseNameSearchKeyPress(edStableNameSearch); });
    connect(cbHorseOwners, &QComboBox::activated, this, [this] { cbHorseOwnersCloseUp(); });
    connect(cbStableOwners, &QComboBox::activated, this, [this] { cbStableOwnersCloseUp(); });
    for (QListWidget* list : {lbFindHorse, lbFindStables, lbOwnerHorses, lbStablesOwnedBySelectedOwner})
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { OpenChosen(list); });
    // Escape closes the window, its frame in the main window's area with it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { CloseWindow(); });
}

void TfrmFindHorse_Child::CloseWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TfrmFindHorse_Child::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfrmFindHorse_Child::SetTexts()
{
    setWindowTitle(T("SearchHorseTxt"));
    lblErrorNoHorses->setText(T("SearchImpossibleNoDataTxt"));
    lblFindByName->setText(QStringLiteral("----- ") + T("FindByNameTxt") + QStringLiteral(" -----"));
    lblFindByOwner->setText(QStringLiteral("----- ") + T("FindByOwnerTxt") + QStringLiteral(" -----"));
    pcSearch->setTabText(pcSearch->indexOf(tsHorseFromName), T("HorseTxt"));
    pcSearch->setTabText(pcSearch->indexOf(tsFindStableFromName), T("StableTxt"));
    pcSearch->setTabText(pcSearch->indexOf(tsHorseFromOwner), T("HorseTxt"));
    pcSearch->setTabText(pcSearch->indexOf(tsFindStableFromOwner), T("StableTxt"));
    lblTypeName->setText(T("HorseNameTxt"));
    lblTypeStable->setText(T("StableNameTxt"));
    lblOwners->setText(T("SelectTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("HorseOwnerTxt")));
    lblStableOwners->setText(T("StableOwnerTxt"));
    for (QListWidget* list : {lbFindHorse, lbFindStables, lbOwnerHorses, lbStablesOwnedBySelectedOwner})
        list->setToolTip(T("DblClickToShowTxt"));
    const int tabWidth = (width() - 50) / 4;
    pcSearch->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(tabWidth));
}

void TfrmFindHorse_Child::ShowEntries(QListWidget* List, const QStringList& Entries)
{
    List->clear();
    List->addItems(Entries);
    List->setCurrentRow(-1);
    List->clearSelection();
}

QStringList TfrmFindHorse_Child::Entries(const QListWidget* List)
{
    QStringList entries;
    for (int i = 0; i < List->count(); ++i)
        entries << List->item(i)->text();
    return entries;
}

void TfrmFindHorse_Child::FormShow()
{
    SetTexts();
    lblHorsesOwned->clear();
    lblStablesOwnedBySelectedOwner->clear();
    FLists.Fill();
    if (FLists.horselist.isEmpty()) {
        pcSearch->hide();
        lblFindByName->hide();
        lblFindByOwner->hide();
        lblErrorNoHorses->show();
        layout()->activate();
        resize(width(), 50);
        return;
    }
    pcSearch->show();
    lblFindByName->show();
    lblFindByOwner->show();
    lblErrorNoHorses->hide();
    layout()->activate();
    resize(width(), 410);
    {
        const QSignalBlocker block(edHorseNameSearch);
        edHorseNameSearch->clear();
    }
    {
        const QSignalBlocker block(edStableNameSearch);
        edStableNameSearch->clear();
    }
    ShowEntries(lbFindHorse, FLists.horselist);

    cbHorseOwners->clear();
    cbHorseOwners->addItems(FLists.HorseOwnerlist);
    cbHorseOwners->setCurrentIndex(FLists.HorseOwnerlist.isEmpty() ? -1 : 0);
    pcSearch->setTabVisible(pcSearch->indexOf(tsHorseFromOwner), !FLists.HorseOwnerlist.isEmpty());
    cbStableOwners->clear();
    cbStableOwners->addItems(FLists.StableOwnerList);
    cbStableOwners->setCurrentIndex(FLists.StableOwnerList.isEmpty() ? -1 : 0);
    pcSearch->setTabVisible(pcSearch->indexOf(tsFindStableFromOwner), !FLists.StableOwnerList.isEmpty());

    lbOwnerHorses->hide();
    lblHorsesOwned->hide();
    lbStablesOwnedBySelectedOwner->hide();
    lblStablesOwnedBySelectedOwner->hide();
    if (FLists.HorseOwnerlist.size() == 1)
        cbHorseOwnersCloseUp();

    ShowEntries(lbFindStables, FLists.stablelist);
    // The window opens with the cursor in the page's field, so its keys (Escape) reach it.
    pcSearchChange();
}

void TfrmFindHorse_Child::pcSearchChange()
{
    QWidget* page = pcSearch->currentWidget();
    if (page == tsHorseFromName) {
        edHorseNameSearch->clear();
        edHorseNameSearchChange();
        edHorseNameSearch->setFocus();
    } else if (page == tsFindStableFromName) {
        edStableNameSearch->setFocus();
    } else if (page == tsHorseFromOwner) {
        cbHorseOwners->setFocus();
        lbOwnerHorses->hide();
        lblHorsesOwned->hide();
    } else if (page == tsFindStableFromOwner) {
        cbStableOwners->setFocus();
        lbStablesOwnedBySelectedOwner->hide();
        lblStablesOwnedBySelectedOwner->hide();
    }
}

void TfrmFindHorse_Child::edHorseNameSearchChange()
{
    ShowEntries(lbFindHorse, FilterSearchList(FLists.horselist, edHorseNameSearch->text(), KHorseFilterLength,
                                              Entries(lbFindHorse)));
}

void TfrmFindHorse_Child::edStableNameSearchChange()
{
    ShowEntries(lbFindStables, FilterSearchList(FLists.stablelist, edStableNameSearch->text(), KStableFilterLength,
                                                Entries(lbFindStables)));
}

void TfrmFindHorse_Child::edHorseNameSearchKeyPress(QLineEdit* Field)
{
    QListWidget* list = Field == edHorseNameSearch ? lbFindHorse : lbFindStables;
    if (list->count() != 1)
        return;
    list->setCurrentRow(0);
    OpenChosen(list);
}

void TfrmFindHorse_Child::cbHorseOwnersCloseUp()
{
    if (cbHorseOwners->currentIndex() < 0)
        return;
    const QString owner = cbHorseOwners->currentText();
    QStringList horses;
    RegisterSearch().GetOneHorseOwnersHorseSearchList(owner, horses);
    if (horses.isEmpty())
        return;
    ShowEntries(lbOwnerHorses, horses);
    lbOwnerHorses->show();
    lblHorsesOwned->setText(T("HorsesOwnedByTxt") + QStringLiteral(": ") + owner);
    lblHorsesOwned->show();
}

void TfrmFindHorse_Child::cbStableOwnersCloseUp()
{
    if (cbStableOwners->currentIndex() < 0)
        return;
    const QString owner = cbStableOwners->currentText();
    QStringList stables;
    RegisterSearch().GetOneOwnersStableSearchList(owner, stables);
    if (stables.isEmpty())
        return;
    ShowEntries(lbStablesOwnedBySelectedOwner, stables);
    lbStablesOwnedBySelectedOwner->show();
    lblStablesOwnedBySelectedOwner->setText(T("StablesOwnedByTxt") + QStringLiteral(": ") + owner);
    lblStablesOwnedBySelectedOwner->show();
}

void TfrmFindHorse_Child::OpenChosen(QListWidget* List)
{
    const QListWidgetItem* item = List->currentItem();
    if (!item || List->currentRow() < 0)
        return;
    const QString entry = item->text();
    bool opened = false;
    if (List == lbFindHorse || List == lbOwnerHorses) {
        SplitHorseEntry(entry, HorseName, StableName);
        opened = OpenHorseEntry(entry);
    } else {
        StableName = entry;
        HorseName.clear();
        opened = OpenStableEntry(entry);
    }
    // A hit that is no longer in the tree opens nothing; the window stays. Otherwise the
    // window goes with its frame in the main window's area.
    if (!opened)
        return;
    CloseWindow();
}
