/*
 * Builds the preferences dialog as a tab widget of eight pages over a Close button, and keeps a
 * single instance for the run behind a guarded pointer that frmPreferences creates on first use
 * and ResetPreferencesDialog deletes. ShowPreferences picks a page, selects it and brings the
 * window forward. A pending ActivePageWhenReturning wins once over the command's page. Selecting a
 * tab, whether by the user or through SetActivePage, runs pcPrefsChange, which fills that page.
 * Each showing runs FormShow through showEvent. A tab index is cast straight to TPrefsPage, so the
 * order of addTab and of the captions in oversett must follow the TPrefsPage values.
 */
#include "frmPreferences.h"
#include "foundation/core/ProgramState.h"

#include "shell/ui/prefs/PrefsContentPages.h"
#include "shell/ui/prefs/PrefsPages.h"
#include "shell/ui/prefs/ProgramPrinter.h"
#include "shell/prefs/ProxySettingsPage.h"
#include "shell/ui/prefs/RootChangeDialogs.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmPreferences::TfrmPreferences(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreferences"));
    // Qt::Window makes it a top-level window even when it has a parent.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The dialog is modeless; ShowPreferences uses show, not exec, so the other windows stay
    // usable.
    setModal(false);
    resize(1085, 621);
    pcPrefs = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcPrefs);

    // Diagnostics is made first but added last; only the addTab order decides the tab indexes.
    tsDiagnostics = new TDiagnosticsPage(pcPrefs);
    tsConsultantOrganisation = new TConsultantPage(pcPrefs);
    tsUserBreeds = new TUserBreedsPage(pcPrefs);
    tsNutrients = new TNutrientsPage(pcPrefs);
    tsQuickFeedLists = new TQuickFeedListsPage(pcPrefs);
    tsTreatments = new TTreatmentsPage(pcPrefs);
    tsRequirements = new TRequirementsPage(pcPrefs);
    tsAdvancedSettings = new TAdvancedSettingsPage(pcPrefs);
    for (QWidget* page : std::initializer_list<QWidget*>{tsConsultantOrganisation, tsUserBreeds, tsNutrients,
                                                         tsQuickFeedLists, tsTreatments, tsRequirements,
                                                         tsAdvancedSettings, tsDiagnostics})
        pcPrefs->addTab(page, QString());
    // Close answers Return and Escape alike: the pages save their own changes.
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(8, 4, 8, 8);
    foot->addStretch(1);
    btnClosePreferences = new QPushButton(this);
    btnClosePreferences->setObjectName(QStringLiteral("btnClosePreferences"));
    btnClosePreferences->setDefault(true);
    foot->addWidget(btnClosePreferences);
    layout->addLayout(foot);
    // Close only hides the dialog, since nothing here sets delete-on-close; the single instance
    // survives for the next ShowPreferences.
    connect(btnClosePreferences, &QPushButton::clicked, this, &QDialog::close);

    // A page's own close or cancel request closes the whole dialog, not just the tab.
    connect(tsDiagnostics, &TDiagnosticsPage::CancelRequested, this, &QDialog::close);
    connect(tsDiagnostics, &TDiagnosticsPage::PrinterSetupRequested, this, &TfrmPreferences::btnPrinterSetupClick);
    connect(tsDiagnostics, &TDiagnosticsPage::ChangeRootRequested, this, &TfrmPreferences::ChangeRootFolder);
    connect(tsConsultantOrganisation, &TConsultantPage::CloseRequested, this, &QDialog::close);
    connect(tsUserBreeds, &TUserBreedsPage::CloseRequested, this, &QDialog::close);
    connect(tsTreatments, &TTreatmentsPage::CloseRequested, this, &QDialog::close);
    // While a quick list is open in the feed list window the dialog stays hidden; the
    // window's closing brings it back on the quick feed lists page.
    connect(tsQuickFeedLists, &TQuickFeedListsPage::ListOpened, this, [this] {
        ActivePageWhenReturning = TPrefsPage::QuickFeedLists;
        hide();
    });
    connect(tsQuickFeedLists, &TQuickFeedListsPage::ListWindowClosed, this,
            [] { ShowPreferences(TPrefsCommand::QuickFeedListButton); });
    // FLastPage holds the previous index, so the Diagnostics list is hidden only when leaving that
    // tab, for example when moving from Diagnostics to Nutrients.
    connect(pcPrefs, &QTabWidget::currentChanged, this, [this](int index) {
        if (FLastPage == int(TPrefsPage::Diagnostics) && index != FLastPage)
            tsDiagnostics->HideList();
        FLastPage = index;
        pcPrefsChange();
    });
    oversett();
}

void TfrmPreferences::oversett()
{
    setWindowTitle(TranslateText(QStringLiteral("ConfigureTxt")));
    btnClosePreferences->setText(TranslateText(QStringLiteral("CloseTxt")));
    const QStringList captions = {
        TranslateText(QStringLiteral("ConsultantTxt")) + u'/' + TranslateText(QStringLiteral("OrganisationTxt")),
        TranslateText(QStringLiteral("MyBreedsTxt")),
        TranslateText(QStringLiteral("NutrientsTxt")),
        TranslateText(QStringLiteral("QuickFeedsTxt")),
        TranslateText(QStringLiteral("TreatmentsTxt")),
        TranslateText(QStringLiteral("CalculationOfRequirementsTxt")),
        TranslateText(QStringLiteral("AdvancedSettingsTxt")),
        TranslateText(QStringLiteral("DiagnosticsTxt")),
    };
    // Caption i goes to tab i, so the list above must keep the addTab order.
    for (int i = 0; i < captions.size(); ++i)
        pcPrefs->setTabText(i, captions[i]);
    tsConsultantOrganisation->Oversett();
    tsUserBreeds->Oversett();
    tsNutrients->Oversett();
    tsQuickFeedLists->Oversett();
    tsTreatments->Oversett();
    tsRequirements->Oversett();
    tsAdvancedSettings->Oversett();
    tsDiagnostics->Oversett();
    // After a language change, an open Treatments page is filled again to take the new texts.
    if (ActivePage() == TPrefsPage::Treatments)
        tsTreatments->ShowTreatmentsPage();
}

TPrefsPage TfrmPreferences::ActivePage() const { return TPrefsPage(pcPrefs->currentIndex()); }

void TfrmPreferences::SetActivePage(TPrefsPage Page)
{
    // setCurrentIndex with the current index emits no currentChanged, so the page is filled
    // directly to refresh it anyway.
    if (pcPrefs->currentIndex() == int(Page))
        pcPrefsChange();
    else
        pcPrefs->setCurrentIndex(int(Page));
}

void TfrmPreferences::pcPrefsChange()
{
    // Diagnostics and Requirements need no filling on selection; Requirements is set up in
    // FormShow.
    switch (ActivePage()) {
    case TPrefsPage::ConsultantOrganisation: tsConsultantOrganisation->ShowConsultantPage(); break;
    case TPrefsPage::UserBreeds: tsUserBreeds->ShowUserBreedsPage(); break;
    case TPrefsPage::QuickFeedLists: tsQuickFeedLists->ShowQuickFeedListsPage(); break;
    case TPrefsPage::Nutrients: tsNutrients->ShowNutrientsPage(); break;
    case TPrefsPage::Treatments: tsTreatments->ShowTreatmentsPage(); break;
    case TPrefsPage::AdvancedSettings: tsAdvancedSettings->ShowProxySettings(ShownProxyParams()); break;
    case TPrefsPage::Diagnostics:
    case TPrefsPage::Requirements: break;
    }
}

void TfrmPreferences::FormShow()
{
    tsNutrients->FormShow();
    switch (ActivePage()) {
    case TPrefsPage::Treatments: tsTreatments->ShowTreatmentsPage(); break;
    case TPrefsPage::QuickFeedLists: tsQuickFeedLists->ShowQuickFeedListsPage(); break;
    case TPrefsPage::UserBreeds: tsUserBreeds->ShowUserBreedsPage(); break;
    default: break;
    }
    tsRequirements->FormShow();
    oversett();
    // Every showing widens the dialog to 1200 and keeps its height, overriding the 1085 from the
    // constructor.
    resize(1200, height());
}

void TfrmPreferences::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base handler, and again on each re-show after a hide.
    FormShow();
}

void TfrmPreferences::btnPrinterSetupClick() { ShowPrinterSetup(this); }

void TfrmPreferences::ChangeRootFolder()
{
    // The asker puts the move's questions as dialogs over this window; the qualified call reaches
    // the free function, not this member.
    TWidgetRootChangeAsker asker(this);
    ::ChangeRootFolder(asker);
    // Listed again so the paths shown match the new root.
    tsDiagnostics->ListPaths();
}

namespace {
// QPointer turns null by itself if the dialog is destroyed, so a deleted dialog is simply made
// anew.
QPointer<TfrmPreferences>& Instance()
{
    static QPointer<TfrmPreferences> instance;
    // The static bool makes the reset registration run once, on first use, so a program state
    // reset destroys the dialog.
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetPreferencesDialog(); });
    (void)resetRegistered;
    return instance;
}
}

TfrmPreferences& frmPreferences()
{
    // The dialog has no parent, so this pointer is its only owner until ResetPreferencesDialog.
    if (!Instance())
        Instance() = new TfrmPreferences;
    return *Instance();
}

bool PreferencesDialogExists() { return !Instance().isNull(); }

void ShowPreferences(TPrefsCommand Command)
{
    TfrmPreferences& dialog = frmPreferences();
    // A pending return page wins over the command's page, then it is cleared so it applies once.
    const TPrefsPage page = dialog.ActivePageWhenReturning.value_or(PageForCommand(Command));
    dialog.ActivePageWhenReturning.reset();
    dialog.SetActivePage(page);
    dialog.show();
    // Raise and activate bring an already open dialog to the front.
    dialog.raise();
    dialog.activateWindow();
}

void EditQuickFeedListInPreferences(const QString& Name)
{
    ShowPreferences(TPrefsCommand::QuickFeedListButton);
    TQuickFeedListsPage& page = *frmPreferences().tsQuickFeedLists;
    // If no list has that name, the dialog stays on the quick feed lists page with nothing opened.
    if (page.SelectList(Name))
        page.lbFeedListCollectionListsDblClick();
}

void ResetPreferencesDialog()
{
    // Deleting a null pointer does nothing, so a reset before first use is harmless.
    delete Instance().data();
    Instance() = nullptr;
}
