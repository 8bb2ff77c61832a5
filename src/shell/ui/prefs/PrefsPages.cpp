/*
 * Builds two preference pages: a diagnostics page that lists storage locations and lets the user
 * test or open the selected one, and an advanced page for editing proxy settings. MakeHeaderPanel
 * gives the diagnostics page its coloured caption bar and hands the caption label back through a
 * reference. On the diagnostics page the path table stays hidden until ListPaths fills it; the
 * test and open buttons are enabled only while it is shown. Its cancel, printer and root-folder
 * buttons go straight to the page's signals. The proxy page fills its edits through
 * ShowProxySettings and shows the stored settings again after a save.
 */
#include "PrefsPages.h"

#include "shell/prefs/DiagnosticsPaths.h"
#include "shell/prefs/ProxySettingsPage.h"
#include "output/mail/uDesktopServices.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/uProxyParams.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Caption is set through the reference so the caller keeps the label, which has no text yet; each
// page's Oversett sets it later. The panel and label belong to parent.
QFrame* MakeHeaderPanel(QLabel*& Caption, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    // Without auto-fill the panel would not paint the Window colour set below, and the white
    // caption text would show on the page background.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(143, 188, 143));
    pal.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(pal);
    Caption = new QLabel(panel);
    QFont font = Caption->font();
    font.setBold(true);
    Caption->setFont(font);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(Caption);
    return panel;
}

// ---- diagnostics ----

TDiagnosticsPage::TDiagnosticsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDiagnostics"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(MakeHeaderPanel(lblHeader, this));
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // Starts with no rows and two columns, location name and path, and stays hidden until
    // ListPaths fills it.
    vlPathDiagnostics = new QTableWidget(0, 2, this);
    vlPathDiagnostics->setSelectionBehavior(QAbstractItemView::SelectRows);
    vlPathDiagnostics->setSelectionMode(QAbstractItemView::SingleSelection);
    vlPathDiagnostics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vlPathDiagnostics->verticalHeader()->hide();
    vlPathDiagnostics->horizontalHeader()->setStretchLastSection(true);
    vlPathDiagnostics->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    vlPathDiagnostics->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    vlPathDiagnostics->hide();

    auto* buttons = new QVBoxLayout;
    btnListPaths = new QPushButton(this);
    btnCancelDiagnostics = new QPushButton(this);
    btnOpenFolder = new QPushButton(this);
    btnChangeRootFolder = new QPushButton(this);
    btnTestStorage = new QPushButton(this);
    btnPrinterSetup = new QPushButton(this);
    // The order in this list sets the button column's order from top to bottom, which differs from
    // the order of creation; cancel comes last.
    for (QPushButton* b : {btnListPaths, btnOpenFolder, btnTestStorage, btnChangeRootFolder, btnPrinterSetup,
                           btnCancelDiagnostics}) {
        b->setMinimumWidth(220);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    lblTest = new QLabel(this);
    lblTest->setWordWrap(true);
    lblTest->setMaximumWidth(260);
    buttons->addWidget(lblTest);
    // The button column stays at the left; the path list takes the rest once shown, until
    // then the free space stays empty.
    body->addLayout(buttons);
    body->addWidget(vlPathDiagnostics, 1);
    body->addStretch(0);
    // Both act on the selected path, so they stay disabled until a list is shown; HideList
    // disables them again.
    btnOpenFolder->setEnabled(false);
    btnTestStorage->setEnabled(false);

    // When the setup object is null, the label stays empty.
    if (GUserRequirementSetup())
        lblTest->setText(GUserRequirementSetup()->ReportUserRequirementSetup());

    connect(btnListPaths, &QPushButton::clicked, this, &TDiagnosticsPage::ListPaths);
    connect(btnTestStorage, &QPushButton::clicked, this, &TDiagnosticsPage::TestStorageClick);
    connect(btnOpenFolder, &QPushButton::clicked, this, &TDiagnosticsPage::OpenFolderClick);
    connect(vlPathDiagnostics, &QTableWidget::cellDoubleClicked, this, &TDiagnosticsPage::OpenFolderClick);
    connect(btnCancelDiagnostics, &QPushButton::clicked, this, &TDiagnosticsPage::CancelRequested);
    connect(btnPrinterSetup, &QPushButton::clicked, this, &TDiagnosticsPage::PrinterSetupRequested);
    connect(btnChangeRootFolder, &QPushButton::clicked, this, &TDiagnosticsPage::ChangeRootRequested);
    // Called last because it sets text on every widget created above.
    Oversett();
}

// Only sets texts from translation keys, so calling it again rewrites them all.
void TDiagnosticsPage::Oversett()
{
    lblHeader->setText(TranslateText(QStringLiteral("DiagnosticsTxt")));
    vlPathDiagnostics->setHorizontalHeaderLabels(
        {TranslateText(QStringLiteral("LocationTxt")), TranslateText(QStringLiteral("PathTxt"))});
    vlPathDiagnostics->setToolTip(TranslateText(QStringLiteral("DblClickToSelectTxt")));
    btnListPaths->setText(TranslateText(QStringLiteral("DirectoryForSavingTxt")));
    btnCancelDiagnostics->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnOpenFolder->setText(TranslateText(QStringLiteral("OpenFolderTxt")));
    btnChangeRootFolder->setText(TranslateText(QStringLiteral("LynvaleRootFolderTxt")));
    btnChangeRootFolder->setToolTip(TranslateText(QStringLiteral("MoveLynvaleFilesToNewLocationTxt")));
    btnTestStorage->setText(TranslateText(QStringLiteral("TestTxt")));
    btnPrinterSetup->setText(TranslateText(QStringLiteral("PrinterSetupTxt")));
}

void TDiagnosticsPage::ListPaths()
{
    const QList<TPathRow> rows = ListPathRows();
    // clearContents deletes the old items before the row count changes, so a second listing with
    // fewer rows leaves no stale paths behind. For example, 5 earlier rows followed by 3 new ones
    // gives 3 rows.
    vlPathDiagnostics->clearContents();
    vlPathDiagnostics->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        vlPathDiagnostics->setItem(i, 0, new QTableWidgetItem(rows[i].Name));
        vlPathDiagnostics->setItem(i, 1, new QTableWidgetItem(rows[i].Path));
    }
    // The name column fits its text, and the path column takes the rest because the last section
    // stretches.
    vlPathDiagnostics->resizeColumnToContents(0);
    vlPathDiagnostics->show();
    btnTestStorage->setEnabled(true);
    btnOpenFolder->setEnabled(true);
}

void TDiagnosticsPage::HideList()
{
    vlPathDiagnostics->hide();
    btnTestStorage->setEnabled(false);
    btnOpenFolder->setEnabled(false);
}

// Gives the path in column 1 of the first selected item's row. It is empty when the table is
// hidden or nothing is selected, since an empty selection returns even when currentRow is valid.
// For example, a selected row 2 gives item(2,1)'s text.
QString TDiagnosticsPage::SelectedPath() const
{
    if (vlPathDiagnostics->isHidden())
        return QString();
    const QList<QTableWidgetItem*> selected = vlPathDiagnostics->selectedItems();
    const int row = selected.isEmpty() ? vlPathDiagnostics->currentRow() : selected.first()->row();
    if (row < 0 || selected.isEmpty())
        return QString();
    const QTableWidgetItem* item = vlPathDiagnostics->item(row, 1);
    return item ? item->text() : QString();
}

void TDiagnosticsPage::TestStorageClick()
{
    // The path is passed even when it is empty; the message shown is whatever TestStorage returns.
    UserNotifier().ShowMessage(TestStorage(SelectedPath()));
}

// Also reached by a double-click on a cell; the connection drops the row and column arguments, so
// the path still comes from the selection.
void TDiagnosticsPage::OpenFolderClick()
{
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("SelectTestPathTxt")));
        return;
    }
    // Only reached with a non-empty path, because an empty one shows the select-a-path message and
    // returns.
    OpenFolderInFileManager(path);
}

// ---- advanced settings (proxy) ----

TAdvancedSettingsPage::TAdvancedSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsAdvancedSettings"));
    auto* outer = new QVBoxLayout(this);
    gbProxySettings = new QGroupBox(this);
    outer->addWidget(gbProxySettings);
    outer->addStretch(1);
    // The form sits on the left, and the current-settings label on the right takes the spare width
    // through its stretch of 1.
    auto* inner = new QHBoxLayout(gbProxySettings);
    auto* form = new QFormLayout;
    edProxyServer = new QLineEdit(gbProxySettings);
    edProxyPort = new QLineEdit(gbProxySettings);
    edProxyUsername = new QLineEdit(gbProxySettings);
    edProxyPassword = new QLineEdit(gbProxySettings);
    edProxyPassword->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edit : {edProxyServer, edProxyPort, edProxyUsername, edProxyPassword})
        edit->setFixedWidth(300);
    // The row labels start empty; Oversett finds each one by its field through labelForField and
    // sets the caption.
    form->addRow(new QLabel(gbProxySettings), edProxyServer);
    form->addRow(new QLabel(gbProxySettings), edProxyPort);
    form->addRow(new QLabel(gbProxySettings), edProxyUsername);
    form->addRow(new QLabel(gbProxySettings), edProxyPassword);
    btnResetDefault = new QPushButton(gbProxySettings);
    btnSaveUserProxySettings = new QPushButton(gbProxySettings);
    auto* row = new QHBoxLayout;
    row->addWidget(btnResetDefault);
    row->addWidget(btnSaveUserProxySettings);
    row->addStretch(1);
    // A layout added as a row spans both columns, so the two buttons line up under the edits.
    form->addRow(row);
    inner->addLayout(form);
    inner->addSpacing(24);
    lblCurrentProxysetting = new QLabel(gbProxySettings);
    lblCurrentProxysetting->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCurrentProxysetting->setWordWrap(true);
    inner->addWidget(lblCurrentProxysetting, 1);

    connect(btnResetDefault, &QPushButton::clicked, this, &TAdvancedSettingsPage::btnResetDefaultClick);
    connect(btnSaveUserProxySettings, &QPushButton::clicked, this,
            &TAdvancedSettingsPage::btnSaveUserProxySettingsClick);
    Oversett();
}

void TAdvancedSettingsPage::Oversett()
{
    gbProxySettings->setTitle(TranslateText(QStringLiteral("UserProxySettingsInactiveTxt")));
    const std::pair<QLineEdit*, const char*> captions[] = {{edProxyServer, "ProxyServerNameTxt"},
                                                           {edProxyPort, "ProxyPortTxt"},
                                                           {edProxyUsername, "ProxyUserNameTxt"},
                                                           {edProxyPassword, "ProxyPasswordTxt"}};
    // findChild searches recursively, so it reaches the form through the horizontal layout that
    // owns it. If no form is found, the row captions stay unset.
    if (auto* form = gbProxySettings->findChild<QFormLayout*>())
        for (const auto& [edit, key] : captions)
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(edit)))
                label->setText(TranslateText(QString::fromLatin1(key)));
    btnResetDefault->setText(TranslateText(QStringLiteral("ResetToDefaultTxt")));
    btnSaveUserProxySettings->setText(TranslateText(QStringLiteral("SaveSettingsTxt")));
    // Shows the settings from ShownProxyParams, not the values typed in the edits.
    lblCurrentProxysetting->setText(ShownProxyParams().GetSettings());
}

void TAdvancedSettingsPage::ShowProxySettings(const TProxyParams& Params)
{
    // The parameters are turned into four edit strings first, and each edit is then filled from
    // them.
    const TProxyEdits edits = ProxyEditsOf(Params);
    edProxyPassword->setText(edits.Password);
    edProxyPort->setText(edits.Port);
    edProxyServer->setText(edits.Server);
    edProxyUsername->setText(edits.UserName);
    lblCurrentProxysetting->setText(Params.GetSettings());
}

// Only shows the defaults in the edits and label; nothing is stored until the user saves.
void TAdvancedSettingsPage::btnResetDefaultClick() { ShowProxySettings(ProxyParams()); }

void TAdvancedSettingsPage::btnSaveUserProxySettingsClick()
{
    const TProxySaveResult result = SaveUserProxySettings(
        {edProxyServer->text(), edProxyPort->text(), edProxyUsername->text(), edProxyPassword->text()});
    // For any other result the edits keep what the user typed, so a failed save can be corrected
    // and tried again.
    if (result == TProxySaveResult::Saved || result == TProxySaveResult::Deleted)
        ShowProxySettings(ShownProxyParams());
}
