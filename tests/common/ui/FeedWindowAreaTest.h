#pragma once
// The feed window world with the program's feed-list windows over an MDI area. The
// windows let go of their lists and close before the area and the lists go.

#include "common/FeedWindowTestSupport.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

class TFeedWindowAreaTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        Area = std::make_unique<QMdiArea>();
        Area->resize(1400, 900);
        Area->show();
        InstallFeedWindows(*Area);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* sub : Area->subWindowList()) {
            if (TfrmFeedListInfo* form = AsFeedListWindow(sub))
                form->LetGoOfList();
            else if (TfrmFeedCalculator* calculator = AsFeedCalculator(sub))
                calculator->LetGoOfList();
        }
        Area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Area.reset();
        FeedWindowTest::TearDown();
    }

    // List's window, opened on Page.
    TfrmFeedListInfo* OpenOn(TFeedList& List, TFeedListPage Page)
    {
        List.ShowfrmFeedListInfo();
        TfrmFeedListInfo* form = AsFeedListWindow(InstalledFeedWindows()->FeedListInfoOf(&List));
        if (form)
            form->pcFormChange(Page);
        return form;
    }

    std::unique_ptr<QMdiArea> Area;
};
