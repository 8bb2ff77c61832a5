/*
 * Gives every page of the feed list window its name and host, and adds the shared button that
 * returns to the summary page.
 */
#include "feedwindows/feedlist/FeedListPageHost.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QBoxLayout>
#include <QToolButton>

TFeedListPageWidget::TFeedListPageWidget(IFeedListPageHost& Host, const char* Name, QWidget* Parent)
    : QWidget(Parent), FHost(Host)
{
    Named(this, Name);
}

void TFeedListPageWidget::AddReadyButton(QBoxLayout* Layout, const char* Name)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    QToolButton* ready = NewReadyButton(this, Name);
    ready->setToolTip(T("ClickWhenReadyTxt"));
    ready->setAccessibleName(T("ClickWhenReadyTxt"));
    connect(ready, &QToolButton::clicked, this, [this] { FHost.ShowPage(IFeedListWindows::pgFeedList); });
    row->addWidget(ready);
    // Inserting at index 0 puts the button row above whatever the page has already laid out,
    // whenever this is called.
    Layout->insertLayout(0, row);
}
