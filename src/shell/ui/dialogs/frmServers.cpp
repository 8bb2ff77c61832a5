#include "frmServers.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "register/seams/IProgramWindow.h"
#include "shell/dialogs/ServerAddressTest.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/ServerBaseAddresses.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmServers::TfrmServers(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmServers"));
    setWindowTitle(T("LynvaleServersTxt"));
    resize(504, 406);
    auto* layout = new QVBoxLayout(this);
    meServerConfiguration = new QPlainTextEdit(this);
    meServerConfiguration->setReadOnly(true);
    meServerConfiguration->setPlainText(T("ServersIntroHeadTxt") + u'\n' + u'\n' + T("ServersIntroFeedsTxt") + u'\n'
                                        + T("ServersIntroAlternativeTxt") + u'\n' + u'\n'
                                        + T("ServersIntroOnlyWhenToldTxt") + u'\n' + T("ServersIntroWrongAddressTxt")
                                        + u'\n' + T("ServersIntroResetTxt"));
    meServerConfiguration->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meServerConfiguration->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(meServerConfiguration, 1);

    gbServerRoot = new QGroupBox(T("ServerRootAddressTxt"), this);
    auto* group = new QVBoxLayout(gbServerRoot);
    lblCurrent = new QLabel(gbServerRoot);
    lblDefaultAddress = new QLabel(T("DefaultServerAddressTxt") + QStringLiteral(": ") + ProductionServerURL(), gbServerRoot);
    group->addWidget(lblCurrent);
    group->addWidget(lblDefaultAddress);
    auto* form = new QFormLayout;
    edRootURL = new QLineEdit(gbServerRoot);
    form->addRow(T("AlternativeServerAddressTxt"), edRootURL);
    group->addLayout(form);
    btnResetVarnhold = new QPushButton(T("ResetServerAddressTxt"), gbServerRoot);
    btnTestAltenativeAdress = new QPushButton(T("TestServerAddressTxt"), gbServerRoot);
    btnUseAlternative = new QPushButton(T("UseAlternativeAddressTxt"), gbServerRoot);
    btnUseAlternative->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnResetVarnhold);
    buttons->addWidget(btnTestAltenativeAdress);
    buttons->addWidget(btnUseAlternative);
    group->addLayout(buttons);
    layout->addWidget(gbServerRoot);

    btnClose = new QPushButton(T("CloseTxt"), this);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(btnClose);
    layout->addLayout(closeRow);

    connect(btnResetVarnhold, &QPushButton::clicked, this, &TfrmServers::btnResetVarnholdClick);
    connect(btnTestAltenativeAdress, &QPushButton::clicked, this, &TfrmServers::btnTestAltenativeAdressClick);
    connect(btnUseAlternative, &QPushButton::clicked, this, &TfrmServers::btnUseAlternativeClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // A tested address that is edited afterwards is no longer the tested one.
    connect(edRootURL, &QLineEdit::textEdited, this, [this] { btnUseAlternative->setEnabled(false); });
    FormShow();
}

void TfrmServers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmServers::FormShow() { lblCurrent->setText(T("CurrentServerAddressTxt") + QStringLiteral(": ") + CurrentServerBaseURL()); }

void TfrmServers::btnResetVarnholdClick()
{
    edRootURL->setText(ProductionServerURL());
    SetAlternativeServer(QString());
    btnUseAlternative->setEnabled(false);
    FormShow();
    ProgramWindow().Oversett();
}

void TfrmServers::btnTestAltenativeAdressClick()
{
    QString address = edRootURL->text().trimmed();
    if (address.isEmpty())
        return;
    const bool answered = TestServerAddress(address);
    edRootURL->setText(address);
    btnUseAlternative->setEnabled(answered);
}

void TfrmServers::btnUseAlternativeClick()
{
    QString address = edRootURL->text().trimmed();
    if (address.isEmpty())
        return;
    if (!address.endsWith(u'/'))
        address += u'/';
    edRootURL->setText(address);
    SetAlternativeServer(address);
    FormShow();
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesNo, windowTitle(),
        T("NewServerAddressSavedTxt") + QStringLiteral("\r\n") + CurrentServerBaseURL() + QStringLiteral("\r\n\r\n")
            + T("CloseLynvaleNowTxt") + QStringLiteral("\r\n") + T("RestartRequiredTxt"));
    // Yes closes the way the user's close does: the windows are asked, and the program goes
    // on (the address stays chosen) when one stays open or the user stays after a failed save.
    if (answer != TDialogAnswer::Yes || !ProgramWindow().CloseProgram())
        ProgramWindow().Oversett();
}
