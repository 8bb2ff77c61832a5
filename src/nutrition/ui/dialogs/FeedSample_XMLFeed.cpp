#include "FeedSample_XMLFeed.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmFeedSample_XMLFeed::TfrmFeedSample_XMLFeed(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFeedSample_XMLFeed"));
    rgFeedType = new QGroupBox(this);
    rgFeedType->setObjectName(QStringLiteral("rgFeedType"));
    FItems = new QButtonGroup(this);
    auto* itemsLayout = new QVBoxLayout(rgFeedType);
    for (int i = 0; i < ItemCount; ++i) {
        auto* item = new QRadioButton(rgFeedType);
        item->setObjectName(QStringLiteral("rgFeedTypeItem%1").arg(i));
        FItems->addButton(item, i);
        itemsLayout->addWidget(item);
        rgFeedTypeItems << item;
    }

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmFeedSample_XMLFeed::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    QHBoxLayout* buttons = RightAlignedButtonRow({btnOK, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgFeedType);
    layout->addLayout(buttons);
    Oversett();
}

int TfrmFeedSample_XMLFeed::ItemIndex() const { return FItems->checkedId(); }

void TfrmFeedSample_XMLFeed::SetItemIndex(int Index)
{
    if (Index >= 0 && Index < ItemCount) {
        rgFeedTypeItems[Index]->setChecked(true);
        return;
    }
    FItems->setExclusive(false);
    for (QRadioButton* item : rgFeedTypeItems)
        item->setChecked(false);
    FItems->setExclusive(true);
}

QString TfrmFeedSample_XMLFeed::ItemText() const
{
    const int index = ItemIndex();
    return index >= 0 ? rgFeedTypeItems[index]->text() : QString();
}

void TfrmFeedSample_XMLFeed::Oversett()
{
    SetItemIndex(-1);
    const QString question = TranslateText(QStringLiteral("SelectMatcingFeedTypeTxt"));
    rgFeedType->setTitle(question);
    const QString keys[ItemCount] = {QStringLiteral("GrassBasedRoughagesTxt"), QStringLiteral("HayCloverBasesRoughagesTxt"),
                                     QStringLiteral("AlfAlfaBasedRoughagesTxt"),
                                     QStringLiteral("StrawSeedhayBasedRoughagesTxt")};
    for (int i = 0; i < ItemCount; ++i)
        rgFeedTypeItems[i]->setText(TranslateText(keys[i]));
    setWindowTitle(SampleName + QStringLiteral(": ") + question);
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
}

void TfrmFeedSample_XMLFeed::showEvent(QShowEvent* event)
{
    Oversett();
    QDialog::showEvent(event);
}

void TfrmFeedSample_XMLFeed::OKClick()
{
    if (ItemIndex() < 0) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("SelectionRequiredTxt")));
        return;
    }
    done(mrOk);
}

void TfrmFeedSample_XMLFeed::reject() { done(mrCancel); }

TfrmFeedSample_XMLFeed* frmFeedSample_XMLFeed()
{
    static QPointer<TfrmFeedSample_XMLFeed> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmFeedSample_XMLFeed();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}
