#include "feedwindows/editor/frmFeedEditor.h"

#include "feedwindows/common/FeedWidgets.h"
#include "feedwindows/editor/FeedEditorFilesPage.h"
#include "feedwindows/editor/FeedEditorSelectionPage.h"
#include "feedwindows/editor/FeedEditorTextsPage.h"
#include "feedwindows/editor/FeedEditorValuesPage.h"
#include "feedwindows/editor/frmPickFeedFromTree.h"
#include "foundation/core/ProgramState.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "output/mail/uDesktopServices.h"
#include "shell/commands/uMainCommands.h"

#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const KFeedEditorTabNames[KFeedEditorPageCount] = {"tsSelectFeed", "tsFeedValues",
                                                               "tsFeedInternationalization", "tsHandleExcelFeeds"};

QPointer<TfrmFeedEditor>& EditorSlot()
{
    static QPointer<TfrmFeedEditor> editor;
    static const bool reset = RegisterProgramStateReset([] {
        delete editor.data();
        editor = nullptr;
    });
    (void)reset;
    return editor;
}

} // namespace

TfrmFeedEditor::TfrmFeedEditor(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmFeedEditor"));
    setWindowTitle(T("FeedEditorTxt"));
    resize(1180, 780);
    auto* layout = new QVBoxLayout(this);
    pcForm = NewNamed<QTabWidget>(this, "pcForm");
    layout->addWidget(pcForm);
    for (int p = 0; p < KFeedEditorPageCount; ++p) {
        FTabs[p] = NewNamed<QWidget>(pcForm, KFeedEditorTabNames[p]);
        pcForm->addTab(FTabs[p], QString::fromLatin1(KFeedEditorTabNames[p]));
    }
    FPages[epSelectFeed] = FSelection = new TFeedEditorSelectionPage(*this, FTabs[epSelectFeed]);
    FPages[epFeedValues] = FValues = new TFeedEditorValuesPage(*this, FTabs[epFeedValues]);
    FPages[epTexts] = FTexts = new TFeedEditorTextsPage(*this, FTabs[epTexts]);
    FPages[epFiles] = FFiles = new TFeedEditorFilesPage(*this, FTabs[epFiles]);
    // The pages follow the editor first; then the page flow.
    connect(&FModel, &TFeedEditorModel::Changed, this, [this](TFeedEditorChanges What) {
        if (What & TFeedEditorChange::Feed)
            FollowFeed();
    });
    connect(pcForm, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    FModel.PickTemplate = [this] { return PickTemplateFeed(); };
    // One question: publish, with the short description of the change.
    FModel.AskPublish = [](const QString& Caption, const QString& Question) {
        const QString prompt = QString(Question).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return AskTextInput(Caption, prompt + QStringLiteral("\n\n") + T("ShortDescriptionOfTaskTxt") + u':', QString());
    };
    FollowFeed();
    Oversett();
}

TfrmFeedEditor::~TfrmFeedEditor()
{
    hide();
    // The pages go while the editor's state they follow still exists.
    delete pcForm;
}

void TfrmFeedEditor::Oversett()
{
    setWindowTitle(T("FeedEditorTxt") + QStringLiteral(" (1.2)"));
    pcForm->setTabText(epSelectFeed, T("SelectFeedTxt"));
    pcForm->setTabText(epFeedValues, T("EditFeedTxt"));
    pcForm->setTabText(epTexts, T("InternationalizationTxt"));
    pcForm->setTabText(epFiles, QStringLiteral("Excel ") + TLower("FilesTxt"));
    for (TFeedEditorPage* page : FPages)
        page->Retranslate();
}

// ---- showing and the page flow ------------------------------------------------------------------

void TfrmFeedEditor::FormShow(const QStringList& EditBrandIDs)
{
    {
        const QSignalBlocker block(pcForm);
        pcForm->setCurrentWidget(FTabs[epSelectFeed]);
    }
    FModel.FormShow(EditBrandIDs);
    FTabs[epFiles]->setEnabled(true);
    Oversett();
    if (FModel.Brands().size() == 1)
        FSelection->ChooseBrand(0);
    FPages[epSelectFeed]->Shown();
}

void TfrmFeedEditor::ShowPage(TFeedEditorPageId Page)
{
    const bool feedPage = Page == epFeedValues || Page == epTexts;
    if (feedPage && !FModel.HasFeed())
        return;
    pcForm->setTabVisible(Page, true);
    pcForm->setCurrentWidget(FTabs[Page]);
}

bool TfrmFeedEditor::IsPageShown(TFeedEditorPageId Page) const
{
    return pcForm->currentWidget() == FTabs[Page];
}

void TfrmFeedEditor::FollowFeed()
{
    const bool feed = FModel.HasFeed();
    if (feed) {
        for (TFeedEditorPageId page : {epFeedValues, epTexts})
            pcForm->setTabVisible(page, true);
        if (IsPageShown(epSelectFeed))
            ShowPage(epFeedValues);
        return;
    }
    if (IsPageShown(epFeedValues) || IsPageShown(epTexts))
        ShowPage(epSelectFeed);
    for (TFeedEditorPageId page : {epFeedValues, epTexts})
        pcForm->setTabVisible(page, false);
}

void TfrmFeedEditor::PageChanged()
{
    for (TFeedEditorPage* page : FPages)
        if (IsPageShown(page->Id()))
            page->Shown();
    if (!IsPageShown(epSelectFeed) || !FModel.HasFeed())
        return;
    // Back to the selection page with a feed open: unsaved work is asked for once the
    // page change has finished; No goes back to the feed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!IsPageShown(epSelectFeed) || !FModel.HasFeed())
                return;
            CommitOpenEdits(this);
            if (!FModel.LeaveFeed())
                ShowPage(epFeedValues);
        },
        Qt::QueuedConnection);
}

// ---- the template picker ----------------------------------------------------------------------

TFeedPtr TfrmFeedEditor::PickTemplateFeed()
{
    const std::unique_ptr<TFeedList> list = TemplateFeedCandidates(FModel.EditBrandIDs());
    if (!list)
        return nullptr;
    if (!FPicker)
        FPicker = new TfrmPickFeedFromTree(this);
    FPicker->FillFromList(list.get());
    const int result = RunPicker ? RunPicker(*FPicker) : FPicker->exec();
    if (result != QDialog::Accepted || FeedIDPicked() == 0 || !GFeedCollection())
        return nullptr;
    return GFeedCollection()->GetFeed(FeedIDPicked());
}

// ---- help and closing ----------------------------------------------------------------------------

void TfrmFeedEditor::ShowHelp()
{
    const QString file = FeedEditorHelpFile(UserAccount().Country);
    if (!file.isEmpty())
        DesktopServices().OpenUrl(QUrl::fromLocalFile(file));
}

void TfrmFeedEditor::CloseEditor()
{
    reject();
}

bool TfrmFeedEditor::FormCloseQuery()
{
    // No box while an editor is open: its edit is kept first.
    CommitOpenEdits(this);
    if (!FModel.MayClose())
        return false;
    FModel.Close(UserAccount().UserID);
    return true;
}

void TfrmFeedEditor::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

// ---- the program's editor -----------------------------------------------------------------------

TfrmFeedEditor* FeedEditorWindow()
{
    return EditorSlot().data();
}

void ShowFeedEditor(QWidget* Parent)
{
    if (!EditorSlot())
        EditorSlot() = new TfrmFeedEditor(Parent);
    TfrmFeedEditor* editor = EditorSlot().data();
    if (const QScreen* screen = editor->screen())
        FitInto(*editor, screen->availableGeometry().size());
    editor->FormShow(UserEditBrandIDs());
    editor->exec();
}

void InstallFeedEditor(QWidget* Parent)
{
    // The editor talks to the server itself.
    SetFeedEditorServer(&ServerFeedEditorExchanges());
    QPointer<QWidget> parent(Parent);
    FeedEditorSlot() = [parent] { ShowFeedEditor(parent.data()); };
}
