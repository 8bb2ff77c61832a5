#pragma once
// The preferences dialog: one modeless window for the run, a tab per page in a fixed
// order. ShowPreferences opens it on the page of the command used.

#include "shell/prefs/PreferencesPages.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTabWidget;
class TAdvancedSettingsPage;
class TConsultantPage;
class TDiagnosticsPage;
class TNutrientsPage;
class TQuickFeedListsPage;
class TRequirementsPage;
class TTreatmentsPage;
class TUserBreedsPage;

class TfrmPreferences : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreferences(QWidget* parent = nullptr);

    void oversett();
    TPrefsPage ActivePage() const;
    void SetActivePage(TPrefsPage Page);
    // Fills the page that is active (the proxy page from the user's or the default settings).
    void pcPrefsChange();
    void btnPrinterSetupClick();
    // Moves the data root (questions through dialogs), then lists the folders again.
    void ChangeRootFolder();

    // The page to show when the dialog comes back; used once, then cleared.
    std::optional<TPrefsPage> ActivePageWhenReturning;

    QTabWidget* pcPrefs = nullptr;
    QPushButton* btnClosePreferences = nullptr;
    TDiagnosticsPage* tsDiagnostics = nullptr;
    TConsultantPage* tsConsultantOrganisation = nullptr;
    TUserBreedsPage* tsUserBreeds = nullptr;
    TNutrientsPage* tsNutrients = nullptr;
    TQuickFeedListsPage* tsQuickFeedLists = nullptr;
    TTreatmentsPage* tsTreatments = nullptr;
    TRequirementsPage* tsRequirements = nullptr;
    TAdvancedSettingsPage* tsAdvancedSettings = nullptr;

    // The steps of showing the dialog: print options, decimals, the active list page,
    // the compliance sets, captions, width.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int FLastPage = 0;
};

// The dialog of the run, made on first use.
TfrmPreferences& frmPreferences();
// Whether the dialog has been made.
bool PreferencesDialogExists();
// Shows the dialog modeless on the page of Command (or, once, on ActivePageWhenReturning).
void ShowPreferences(TPrefsCommand Command);
// The stable window's edit of a quick list: the dialog on the quick feed lists page with
// the list selected and opened in the feed list window.
void EditQuickFeedListInPreferences(const QString& Name);
// Destroys the dialog (tests).
void ResetPreferencesDialog();
