/*
 * Builds and drives the stable window's archive page: a list of the stable's archived horse names,
 * a plain-text description of the selected one, and buttons to reactivate or delete it. Fill
 * reloads the list from the stable, and then HorseChosen sets the buttons and description from
 * SelectedHorse. SelectedHorse resolves the name through the stable each time rather than holding
 * a pointer. After either command, an archive left empty makes the host switch to the information
 * page.
 */
#include "StableArchivePage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WidgetNames.h"
#include "register/horse/uHorse.h"
#include "register/stablepages/uStableWindow.h"
#include "register/stable/uStable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TStableArchivePage::TStableArchivePage(IStablePageHost& Host) : TStablePage(Host, "tsArchive")
{
    auto* layout = new QGridLayout(this);
    paArchivedHorseHeader = NewStableHeader(this, "paArchivedHorseHeader");
    layout->addWidget(paArchivedHorseHeader, 0, 0, 1, 2);
    lbArchivedHorses = NewNamed<QListWidget>(this, "lbArchivedHorses");
    lblSelectedArchivedHorseInfo = NewNamed<QLabel>(this, "lblSelectedArchivedHorseInfo");
    // Plain text, so a description is never read as rich-text markup.
    lblSelectedArchivedHorseInfo->setTextFormat(Qt::PlainText);
    lblSelectedArchivedHorseInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblSelectedArchivedHorseInfo->setWordWrap(true);
    layout->addWidget(lbArchivedHorses, 1, 0);
    layout->addWidget(lblSelectedArchivedHorseInfo, 1, 1);
    auto* buttons = new QHBoxLayout;
    btnActivateHorse = NewNamed<QPushButton>(this, "btnActivateHorse");
    btnDeleteArchivedHorse = NewNamed<QPushButton>(this, "btnDeleteArchivedHorse");
    buttons->addWidget(btnActivateHorse);
    buttons->addWidget(btnDeleteArchivedHorse);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // HorseChosen runs on every selection move; Fill blocks this signal and calls HorseChosen once
    // itself.
    connect(lbArchivedHorses, &QListWidget::currentItemChanged, this, [this] { HorseChosen(); });
    connect(btnActivateHorse, &QPushButton::clicked, this, [this] { Reactivate(); });
    connect(btnDeleteArchivedHorse, &QPushButton::clicked, this, [this] { Delete(); });
}

QString TStableArchivePage::Caption() const { return T("ArchivedHorsesTxt"); }

void TStableArchivePage::Retranslate()
{
    paArchivedHorseHeader->setText(T("ArchivedHorsesTxt"));
    lbArchivedHorses->setAccessibleName(T("ArchivedHorsesTxt"));
    btnActivateHorse->setText(T("ActivateTxt"));
    btnDeleteArchivedHorse->setText(T("DeleteTxt"));
}

void TStableArchivePage::Fill(TStable& Stable)
{
    {
        // Blocking keeps HorseChosen from running for each item while clearing and refilling; the
        // block ends with the inner scope, before the single call after it.
        const QSignalBlocker block(lbArchivedHorses);
        lbArchivedHorses->clear();
        lbArchivedHorses->addItems(Stable.ArchivedHorseList());
    }
    HorseChosen();
}

THorse* TStableArchivePage::SelectedHorse() const
{
    QListWidgetItem* item = lbArchivedHorses->currentItem();
    TStable* stable = Stable();
    if (!stable || !item)
        return nullptr;
    // The horse is found by its list text and refused unless it is still archived, so a stale list
    // never yields an active horse.
    THorse* horse = stable->GetHorse(item->text());
    return horse && horse->IsArchived() ? horse : nullptr;
}

void TStableArchivePage::HorseChosen()
{
    THorse* horse = SelectedHorse();
    btnActivateHorse->setEnabled(horse != nullptr);
    btnDeleteArchivedHorse->setEnabled(horse != nullptr);
    lblSelectedArchivedHorseInfo->setText(horse ? ArchivedHorseInfo(*horse) : QString());
}

void TStableArchivePage::Reactivate()
{
    TStable* stable = Stable();
    THorse* horse = SelectedHorse();
    // A missing stable shows the same message as a missing selection here, whereas Delete returns
    // quietly without a stable.
    if (!stable || !horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    ReactivateHorse(*stable, *horse);
    // The last one back: the archive's tab goes, the information page comes.
    if (stable->ArchivedHorseCount() == 0)
        Host().ShowInformationPage();
}

void TStableArchivePage::Delete()
{
    TStable* stable = Stable();
    THorse* horse = SelectedHorse();
    if (!stable)
        return;
    if (!horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    // A failed delete shows the error and still falls through to the archive check below.
    try {
        DeleteStableHorse(*stable, *horse);
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
    // Stable() is asked again because the page may have no stable after the delete.
    if (Stable() && Stable()->ArchivedHorseCount() == 0)
        Host().ShowInformationPage();
}
