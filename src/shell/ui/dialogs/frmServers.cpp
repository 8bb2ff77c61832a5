#include "frmServers.h"

#include "register/seams/IProgramWindow.h"
#include "foundation/core/ProgramEnd.h"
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
    setWindowTitle(QStringLiteral("Lynvale Servers "));
    resize(504, 406);
    auto* layout = new QVBoxLayout(this);
    meServerConfiguration = new QPlainTextEdit(this);
    meServerConfiguration->setReadOnly(true);
    meServerConfiguration->setPlainText(QStringLiteral(
        "Server configuration for the Lynvale Feed Center\n"
        "\n"
        "Lynvale loads and updates feeds from a server database.\n"
        "During development and in situations where the Lynvale feed server cannot be reached "
        "through our ordinary Internet addresses, we will try to provide an alternative through the "
        "current page.\n"
        "\n"
        "You should only use this page after having received an alternative address from Lynvale.\n"
        "Using a non-existing address will cause Lynvale to report that you are working off-line.\n"
        "Remember to select the default address when the situation is normalized."));
    meServerConfiguration->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meServerConfiguration->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(meServerConfiguration, 1);

    gbServerRoot = new QGroupBox(QStringLiteral("Server root-address for Lynvale Feed Center "), this);
    auto* group = new QVBoxLayout(gbServerRoot);
    lblCurrent = new QLabel(gbServerRoot);
    lblDefaultAddress = new QLabel(QStringLiteral("Default root URL: ") + ProductionServerURL(), gbServerRoot);
    group->addWidget(lblCurrent);
    group->addWidget(lblDefaultAddress);
    auto* form = new QFormLayout;
    edRootURL = new QLineEdit(gbServerRoot);
    form->addRow(QStringLiteral("Alternative address (consult Lynvale!)"), edRootURL);
    group->addLayout(form);
    btnResetVarnhold = new QPushButton(QStringLiteral("Reset address to default"), gbServerRoot);
    btnTestAltenativeAdress = new QPushButton(QStringLiteral("Test address"), gbServerRoot);
    btnUseAlternative = new QPushButton(QStringLiteral("Use alternative address"), gbServerRoot);
    btnUseAlternative->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnResetVarnhold);
    buttons->addWidget(btnTestAltenativeAdress);
    buttons->addWidget(btnUseAlternative);
    group->addLayout(buttons);
    layout->addWidget(gbServerRoot);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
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

void TfrmServers::FormShow() { lblCurrent->setText(QStringLiteral("Current root URL: ") + CurrentServerBaseURL()); }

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
        QStringLiteral("New server adress is saved\r\n") + CurrentServerBaseURL()
            + QStringLiteral("\r\n\r\nDo you wish to terminate Lynvale (recommended)?\r\nRestart of Lynvale is required\r\n"));
    if (answer == TDialogAnswer::Yes) {
        ProgramWindow().FormClose();
        EndProgram(0);
    } else {
        ProgramWindow().Oversett();
    }
}
