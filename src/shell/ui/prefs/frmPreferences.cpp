#include "frmPreferences.h"
#include "ProgramState.h"

#include "PrefsPages.h"
#include "ProgramPrinter.h"
#include "ProxySettingsPage.h"
#include "RootChangeDialogs.h"
#include "uTranslationOrganizor.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmPreferences::TfrmPreferences(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    resize(1085, 621);
    pcPrefs = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcPrefs);

    tsDiagnostics = new TDiagnosticsPage(pcPrefs);
    tsConsultantOrganisation = new THeaderOnlyPage(pcPrefs);
    tsUserBreeds = new THeaderOnlyPage(pcPrefs);
    tsNutrients = new THeaderOnlyPage(pcPrefs);
    tsQuickFeedLists = new THeaderOnlyPage(pcPrefs);
    tsTreatments = new THeaderOnlyPage(pcPrefs);
    tsRequirements = new THeaderOnlyPage(pcPrefs);
    tsAdvancedSettings = new TAdvancedSettingsPage(pcPrefs);
    for (QWidget* page : std::initializer_list<QWidget*>{tsDiagnostics, tsConsultantOrganisation, tsUserBreeds,
                                                         tsNutrients, tsQuickFeedLists, tsTreatments,
                                                         tsRequirements, tsAdvancedSettings})
        pcPrefs->addTab(page, QString());

    connect(tsDiagnostics, &TDiagnosticsPage::CancelRequested, this, &QDialog::close);
    connect(tsDiagnostics, &TDiagnosticsPage::PrinterSetupRequested, this, &TfrmPreferences::btnPrinterSetupClick);
    connect(tsDiagnostics, &TDiagnosticsPage::ChangeRootRequested, this, &TfrmPreferences::ChangeRootFolder);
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
    const QStringList captions = {
        TranslateText(QStringLiteral("DiagnosticsTxt")),
        TranslateText(QStringLiteral("ConsultantTxt")) + u'/' + TranslateText(QStringLiteral("OrganisationTxt")),
        TranslateText(QStringLiteral("MyBreedsTxt")),
        TranslateText(QStringLiteral("NutrientsTxt")),
        TranslateText(QStringLiteral("QuickFeedsTxt")),
        TranslateText(QStringLiteral("TreatmentsTxt")),
        TranslateText(QStringLiteral("CalculationOfRequirementsTxt")),
        TranslateText(QStringLiteral("AdvancedSettingsTxt")),
    };
    for (int i = 0; i < captions.size(); ++i)
        pcPrefs->setTabText(i, captions[i]);
    tsConsultantOrganisation->lblHeader->setText(captions[1]);
    tsUserBreeds->lblHeader->setText(captions[2]);
    tsNutrients->lblHeader->setText(captions[3]);
    tsQuickFeedLists->lblHeader->setText(captions[4]);
    tsTreatments->lblHeader->setText(captions[5]);
    tsRequirements->lblHeader->setText(captions[6]);
    tsDiagnostics->Oversett();
}

TPrefsPage TfrmPreferences::ActivePage() const { return TPrefsPage(pcPrefs->currentIndex()); }

void TfrmPreferences::SetActivePage(TPrefsPage Page)
{
    if (pcPrefs->currentIndex() == int(Page))
        pcPrefsChange();
    else
        pcPrefs->setCurrentIndex(int(Page));
}

void TfrmPreferences::pcPrefsChange()
{
    if (ActivePage() == TPrefsPage::AdvancedSettings)
        tsAdvancedSettings->ShowProxySettings(ShownProxyParams());
}

void TfrmPreferences::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    oversett();
    resize(1200, height());
}

void TfrmPreferences::btnPrinterSetupClick() { ShowPrinterSetup(this); }

void TfrmPreferences::ChangeRootFolder()
{
    TWidgetRootChangeAsker asker(this);
    ::ChangeRootFolder(asker);
    tsDiagnostics->ListPaths();
}

namespace {
QPointer<TfrmPreferences>& Instance()
{
    static QPointer<TfrmPreferences> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetPreferencesDialog(); });
    (void)resetRegistered;
    return instance;
}
}

TfrmPreferences& frmPreferences()
{
    if (!Instance())
        Instance() = new TfrmPreferences;
    return *Instance();
}

bool PreferencesDialogExists() { return !Instance().isNull(); }

void ShowPreferences(TPrefsCommand Command)
{
    TfrmPreferences& dialog = frmPreferences();
    const TPrefsPage page = dialog.ActivePageWhenReturning.value_or(PageForCommand(Command));
    dialog.ActivePageWhenReturning.reset();
    dialog.SetActivePage(page);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void ResetPreferencesDialog()
{
    delete Instance().data();
    Instance() = nullptr;
}
