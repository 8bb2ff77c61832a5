#pragma once
// The feed editor: a modal dialog with which brand owners pick one of their brands and
// create, edit, publish or delete its feeds on the server, translate a feed's texts and
// send feeds from files. The window holds the editor's state (TFeedEditorModel,
// nutrition/feedpages/FeedEditor), its four pages (one class each over its page model,
// talking to the window through IFeedEditorWindow), the page flow that follows the open
// feed, the template picker and the one close rule. Made on first use and reused
// (ShowFeedEditor).

#include "feedwindows/editor/IFeedEditorWindow.h"
#include "nutrition/feedpages/FeedEditor.h"

#include <QDialog>

#include <array>
#include <functional>

class QTabWidget;
class TFeedEditorFilesPage;
class TFeedEditorPage;
class TFeedEditorSelectionPage;
class TFeedEditorTextsPage;
class TFeedEditorValuesPage;
class TfrmPickFeedFromTree;

class TfrmFeedEditor : public QDialog, public IFeedEditorWindow {
    Q_OBJECT
public:
    explicit TfrmFeedEditor(QWidget* Parent = nullptr);
    ~TfrmFeedEditor() override;

    TFeedEditorModel& Model() { return FModel; }
    // The showing: selection page, no task, no feed, the brands of EditBrandIDs (a single
    // brand chosen at once).
    void FormShow(const QStringList& EditBrandIDs);
    void Oversett();

    // The pages, for the window's own callers and tests.
    TFeedEditorSelectionPage& SelectionPage() const { return *FSelection; }
    TFeedEditorValuesPage& ValuesPage() const { return *FValues; }
    TFeedEditorTextsPage& TextsPage() const { return *FTexts; }
    TFeedEditorFilesPage& FilesPage() const { return *FFiles; }

    // The template question and picker: the working collection's feed, or null.
    TFeedPtr PickTemplateFeed();
    // Runs the picker (modal by default); tests drive it without a modal loop.
    std::function<int(TfrmPickFeedFromTree&)> RunPicker;
    TfrmPickFeedFromTree* Picker() const { return FPicker; }

    // IFeedEditorWindow
    TFeedEditorModel& Editor() override { return FModel; }
    void ShowPage(TFeedEditorPageId Page) override;
    bool IsPageShown(TFeedEditorPageId Page) const override;
    void ShowHelp() override;
    void CloseEditor() override;
    QWidget* DialogParent() override { return this; }

protected:
    // The close box, Escape and the close button: the one close rule.
    void reject() override;

private:
    void PageChanged();
    // The feed pages show while a feed is open, the selection page while none is.
    void FollowFeed();
    // True when the editor may close (and has been closed down).
    bool FormCloseQuery();

    TFeedEditorModel FModel;
    QTabWidget* pcForm = nullptr;
    std::array<QWidget*, KFeedEditorPageCount> FTabs{};
    std::array<TFeedEditorPage*, KFeedEditorPageCount> FPages{};
    TFeedEditorSelectionPage* FSelection = nullptr;
    TFeedEditorValuesPage* FValues = nullptr;
    TFeedEditorTextsPage* FTexts = nullptr;
    TFeedEditorFilesPage* FFiles = nullptr;
    TfrmPickFeedFromTree* FPicker = nullptr;
};

// The program's feed editor (made on first use, a child of Parent; the program state's
// reset lets go of it); null before the first use.
TfrmFeedEditor* FeedEditorWindow();
// Shows the feed editor modally for the signed-in user's editable brands.
void ShowFeedEditor(QWidget* Parent);
// Lets the main window's feed-editor command show the editor over Parent, and installs
// the editor's server exchanges.
void InstallFeedEditor(QWidget* Parent);
