// The feed list window's accept and cancel of the open feed.
#include "feedwindows/feedlist/frmFeedList.h"

#include "foundation/text/FormatSettings.h"
#include "nutrition/feedpages/uFeedListStore.h"

#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QToolButton>

void TfrmFeedListInfo::imgEdFeedEditOKClick()
{
    if (FModel.EdFeed()) {
        for (TNutrientTableView* view : {otComposition, otMinerals, otVitamins})
            view->EndEdit();
        FModel.SetEditPrice(ProgramNumberLocale().toDouble(nfEditFeedPrice->text().trimmed()));
    }
    const TFeedListWindowModel::TFeedControls controls = ReadControls();
    switch (AcceptEdFeed(FModel, controls)) {
    case TAcceptOutcome::NoFeed:
        break;
    case TAcceptOutcome::Cancelled:
        btnEdFeedCancelClick();
        break;
    case TAcceptOutcome::Refused:
        // Nothing was copied into the feed: the page stays as it was.
        if (!(controls.DryMatter > 0.0 && controls.DryMatter <= 100.0) && nfNewEditFeedDMpct->isEnabled())
            nfNewEditFeedDMpct->setFocus();
        else
            edNewEditFeedName->setFocus();
        break;
    case TAcceptOutcome::Failed:
        // The feed stays open as the user left it, now per kg feed.
        RegnOM = false;
        rbPerKgFeed->setChecked(true);
        RegnOM = true;
        nfNewEditFeedDMpct->setEnabled(FModel.DryMatterEditable());
        RefreshTables();
        RefreshPropertyLabels();
        break;
    case TAcceptOutcome::Done: {
        QPixmap blank(120, 48);
        blank.fill(palette().color(QPalette::Window));
        imgBrand->setIcon(QIcon(blank));
        pcFormChange(IFeedListWindows::pgFeedList);
        SetPageVisibility();
        break;
    }
    }
}

void TfrmFeedListInfo::btnEdFeedCancelClick()
{
    FModel.DropEdFeed();
    QPixmap blank(120, 48);
    blank.fill(palette().color(QPalette::Window));
    imgBrand->setIcon(QIcon(blank));
    FModel.SetVisible(IFeedListWindows::pgFeed, false);
    FModel.ActivePage = IFeedListWindows::pgFeedList;
    ApplyVisibility();
}
