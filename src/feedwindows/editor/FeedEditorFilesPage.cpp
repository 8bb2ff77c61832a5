/*
 * The feed editor page that reads feeds from a CSV table and from an XML feed-collection file, and
 * passes them on through its TFeedEditorFilesModel. The constructor lays out two columns of equal
 * width, each with a load button, a feed list and buttons that send the feeds on. ConnectHandlers
 * ties each button and list to one model call. Loading or clearing changes what the model holds,
 * so those handlers call RefreshNow. Refresh then refills both lists and the collection's count
 * label from the model. With an empty Follows mask the page ignores the editor's Changed signal:
 * it is refreshed by its own commands, by Retranslate, and by Shown while it is dirty.
 */
#include "FeedEditorFilesPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFeedEditorFilesPage::TFeedEditorFilesPage(IFeedEditorWindow& EditorWindow, QWidget* Page)
    : TFeedEditorPage(EditorWindow, epFiles, Page, {})
{
    auto* page = new QHBoxLayout(Page);
    auto* csv = new QVBoxLayout;
    btnLoadFromCSVFile = NewPushButton(Page, "btnLoadFromCSVFile");
    lbReadFeeds = NewPickList(Page, "lbReadFeeds");
    btnPostFeedsFromCSVFile = NewPushButton(Page, "btnPostFeedsFromCSVFile");
    btnClear = NewPushButton(Page, "btnClear");
    btnSaveAsFeedCollection = NewPushButton(Page, "btnSaveAsFeedCollection");
    // These two captions are set only here; Retranslate does not set them again.
    btnPostFeedsFromCSVFile->setText(T("PostFeedsToServerTxt"));
    btnSaveAsFeedCollection->setText(T("SaveAsFeedCollectionTxt"));
    csv->addWidget(btnLoadFromCSVFile);
    // Stretch factor 1 gives the list the spare height of the column.
    csv->addWidget(lbReadFeeds, 1);
    auto* csvButtons = new QHBoxLayout;
    csvButtons->addWidget(btnPostFeedsFromCSVFile);
    csvButtons->addWidget(btnClear);
    csvButtons->addWidget(btnSaveAsFeedCollection);
    csv->addLayout(csvButtons);
    page->addLayout(csv, 1);

    auto* paLoadfromFeedCollection = NewNamed<QWidget>(Page, "paLoadfromFeedCollection");
    auto* collection = new QVBoxLayout(paLoadfromFeedCollection);
    lblFeedCollectionHandler = NewHeader(paLoadfromFeedCollection, "lblFeedCollectionHandler", KBlackHeader, true);
    btnLoadFromXMLFile = NewPushButton(paLoadfromFeedCollection, "btnLoadFromXMLFile");
    lblTestFeeds = NewWrappedLabel(paLoadfromFeedCollection, "lblTestFeeds");
    lbFeedCollectionFeeds = NewPickList(paLoadfromFeedCollection, "lbFeedCollectionFeeds");
    btnFeedsToServer = NewPushButton(paLoadfromFeedCollection, "btnFeedsToServer");
    collection->addWidget(lblFeedCollectionHandler);
    collection->addWidget(btnLoadFromXMLFile);
    collection->addWidget(lblTestFeeds);
    collection->addWidget(lbFeedCollectionFeeds, 1);
    collection->addWidget(btnFeedsToServer);
    // Both columns have stretch 1, so each takes half of the page's width.
    page->addWidget(paLoadfromFeedCollection, 1);
    ConnectHandlers();
}

void TFeedEditorFilesPage::ConnectHandlers()
{
    connect(btnLoadFromCSVFile, &QPushButton::clicked, this, [this] {
        const QString file = AskOpenFileName(Window.DialogParent(), T("SelectFileTxt"),
                                             QStringLiteral("Excel ") + TLower("FilesTxt") + QStringLiteral(" (*.csv)"),
                                             TPreferences::UserCSVFilesFolder());
        // A cancelled dialog returns an empty name, and nothing is loaded.
        if (file.isEmpty())
            return;
        FModel.ImportCSV(file);
        // The page follows no editor changes, so the newly read feeds appear only through this
        // explicit refresh.
        RefreshNow();
    });
    connect(btnPostFeedsFromCSVFile, &QPushButton::clicked, this, [this] { FModel.PostReadFeeds(); });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        FModel.ClearRead();
        RefreshNow();
    });
    connect(btnSaveAsFeedCollection, &QPushButton::clicked, this,
            [] { UserNotifier().ShowMessage(T("NotAvailableYetTxt")); });
    connect(btnLoadFromXMLFile, &QPushButton::clicked, this, [this] {
        const QString file = AskOpenFileName(
            Window.DialogParent(), T("SelectFileTxt"),
            QStringLiteral("FeedCollection ") + TLower("FilesTxt") + QStringLiteral(" (*.xml)"), TPreferences::FeedsFolder());
        if (file.isEmpty())
            return;
        FModel.LoadCollection(file);
        RefreshNow();
    });
    connect(btnFeedsToServer, &QPushButton::clicked, this, [this] { FModel.PublishCollection(); });
    // itemActivated comes on a double-click or Return. The first argument tells ShowFeedXML which
    // list the name came from: false for the CSV list, true for the collection list.
    connect(lbReadFeeds, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { FModel.ShowFeedXML(false, Item->text()); });
    connect(lbFeedCollectionFeeds, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { FModel.ShowFeedXML(true, Item->text()); });
}

void TFeedEditorFilesPage::Retranslate()
{
    lblFeedCollectionHandler->setText(T("FeedsFromFeedCollectionFileTxt"));
    btnLoadFromCSVFile->setText(T("LoadFromFileTxt") + QStringLiteral(" (.csv)"));
    btnLoadFromXMLFile->setText(T("LoadFromFileTxt") + QStringLiteral(" (.xml)"));
    btnFeedsToServer->setText(T("SaveOnServerTxt"));
    btnClear->setText(T("ClearTxt"));
    lbReadFeeds->setAccessibleName(T("FeedsTxt") + QStringLiteral(" (.csv)"));
    lbFeedCollectionFeeds->setAccessibleName(T("FeedsTxt") + QStringLiteral(" (.xml)"));
    // The refresh also rebuilds the count label's text in the active language.
    RefreshNow();
}

void TFeedEditorFilesPage::Refresh()
{
    // Both lists are cleared and refilled in full, so any selection in them is lost.
    lbReadFeeds->clear();
    lbReadFeeds->addItems(FModel.ReadFeedNames());
    lbFeedCollectionFeeds->clear();
    lbFeedCollectionFeeds->addItems(FModel.CollectionFeedNames());
    lblTestFeeds->setText(FModel.CollectionCountText());
}
