#include "shell/ui/prefs/PrefsContentPages.h"

#include "shell/prefs/ConsultantLogos.h"
#include "foundation/text/LineEnds.h"
#include "shell/ui/prefs/PrefsPages.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QToolButton* ToolButton(QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}
}

TConsultantPage::TConsultantPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsConsultantOrganisation"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(MakeHeaderPanel(lblHeader, this));

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* data = new QVBoxLayout;
    body->addLayout(data, 3);
    auto* form = new QFormLayout;
    lblConsultantName = new QLabel(this);
    lblCompanyName = new QLabel(this);
    lblConsultantMobile = new QLabel(this);
    lblConsultantMail = new QLabel(this);
    edConsultantName = new QLineEdit(this);
    edCompanyName = new QLineEdit(this);
    edCompanyName->setReadOnly(true);
    edConsultantMobile = new QLineEdit(this);
    edConsultantMail = new QLineEdit(this);
    form->addRow(lblConsultantName, edConsultantName);
    form->addRow(lblCompanyName, edCompanyName);
    form->addRow(lblConsultantMobile, edConsultantMobile);
    form->addRow(lblConsultantMail, edConsultantMail);
    data->addLayout(form);
    lblConsultantMessage = new QLabel(this);
    edConsultantMessage = new QLineEdit(this);
    data->addWidget(lblConsultantMessage);
    data->addWidget(edConsultantMessage);
    lblAboutConsultantInfo = new QLabel(this);
    lblAboutConsultantInfo->setWordWrap(true);
    data->addWidget(lblAboutConsultantInfo);
    auto* buttons = new QHBoxLayout;
    btnSaveConsultantInfo = ToolButton(this, QStyle::SP_DialogSaveButton);
    btnCancelConsultantInfo = ToolButton(this, QStyle::SP_DialogCancelButton);
    buttons->addWidget(btnSaveConsultantInfo);
    buttons->addWidget(btnCancelConsultantInfo);
    buttons->addStretch(1);
    data->addLayout(buttons);
    data->addStretch(1);

    // The organisation's logo and its chooser.
    auto* logos = new QVBoxLayout;
    body->addLayout(logos, 2);
    paConsultantLogo = new QFrame(this);
    paConsultantLogo->setFrameShape(QFrame::StyledPanel);
    auto* logoLayout = new QVBoxLayout(paConsultantLogo);
    lblOrgHeader1 = new QLabel(paConsultantLogo);
    lblOrgHeader1->setWordWrap(true);
    lblOrgheader2 = new QLabel(paConsultantLogo);
    lblOrgheader2->setWordWrap(true);
    lblOrgheader2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    imgSelectedLogo = new QLabel(paConsultantLogo);
    imgSelectedLogo->setFixedSize(185, 40);
    imgSelectedLogo->setScaledContents(true);
    btnChangeLogo = new QPushButton(paConsultantLogo);
    logoLayout->addWidget(lblOrgHeader1);
    logoLayout->addWidget(lblOrgheader2);
    logoLayout->addWidget(imgSelectedLogo);
    logoLayout->addSpacing(10);
    logoLayout->addWidget(btnChangeLogo, 0, Qt::AlignLeft);
    logos->addWidget(paConsultantLogo);

    paSelectOrganisationLogo = new QFrame(this);
    paSelectOrganisationLogo->setFrameShape(QFrame::StyledPanel);
    auto* chooser = new QVBoxLayout(paSelectOrganisationLogo);
    lblLogoInfo = new QLabel(paSelectOrganisationLogo);
    lblNowShowing = new QLabel(paSelectOrganisationLogo);
    imgLogo = new QLabel(paSelectOrganisationLogo);
    imgLogo->setFixedSize(180, 40);
    imgLogo->setScaledContents(true);
    lblLogoInfoNewLogo = new QLabel(paSelectOrganisationLogo);
    lblLogoInfoNewLogo->setWordWrap(true);
    lblLogoInfoNewLogo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chooser->addWidget(lblLogoInfo);
    chooser->addWidget(lblNowShowing);
    chooser->addWidget(imgLogo);
    auto* chooserButtons = new QHBoxLayout;
    btnNextLogo = new QPushButton(paSelectOrganisationLogo);
    btnAcceptLogo = new QPushButton(paSelectOrganisationLogo);
    btnCancelLogoSelection = new QPushButton(paSelectOrganisationLogo);
    btnUseNoLogo = new QPushButton(paSelectOrganisationLogo);
    for (QPushButton* b : {btnNextLogo, btnAcceptLogo, btnCancelLogoSelection, btnUseNoLogo})
        chooserButtons->addWidget(b);
    chooser->addLayout(chooserButtons);
    chooser->addWidget(lblLogoInfoNewLogo);
    logos->addWidget(paSelectOrganisationLogo);
    logos->addStretch(1);
    paConsultantLogo->hide();
    paSelectOrganisationLogo->hide();

    connect(btnSaveConsultantInfo, &QToolButton::clicked, this,
            [this] { btnSaveConsultantInfoClick(btnSaveConsultantInfo); });
    connect(btnCancelConsultantInfo, &QToolButton::clicked, this,
            [this] { btnSaveConsultantInfoClick(btnCancelConsultantInfo); });
    connect(btnChangeLogo, &QPushButton::clicked, this, &TConsultantPage::btnChangeLogoClick);
    connect(btnNextLogo, &QPushButton::clicked, this, &TConsultantPage::btnNextLogoClick);
    for (QPushButton* b : {btnAcceptLogo, btnCancelLogoSelection, btnUseNoLogo})
        connect(b, &QPushButton::clicked, this, [this, b] { btnAcceptLogoClick(b); });
}

void TConsultantPage::Oversett()
{
    lblHeader->setText(TranslateText(QStringLiteral("InformationTxt")) + QStringLiteral(": ")
                       + TranslateText(QStringLiteral("ConsultantTxt")));
    lblConsultantName->setText(TranslateText(QStringLiteral("ConsultantTxt")));
    lblCompanyName->setText(TranslateText(QStringLiteral("CompanyTxt")));
    lblConsultantMobile->setText(TranslateText(QStringLiteral("MobileTxt")));
    lblConsultantMail->setText(TranslateText(QStringLiteral("EmailTxt")));
    lblConsultantMessage->setText(TranslateText(QStringLiteral("ContactInfoInReportsTxt")));
    lblAboutConsultantInfo->setText(TranslateText(QStringLiteral("InfoUsedForPrintoutsTxt")));
    btnSaveConsultantInfo->setText(TranslateText(QStringLiteral("SaveTxt")));
    btnCancelConsultantInfo->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnChangeLogo->setText(TranslateText(QStringLiteral("NewTxt")) + u'/' + TranslateText(QStringLiteral("ChangeTxt"))
                           + u' ' + TranslateTextLowerFirst(QStringLiteral("LogoTxt")));
    btnNextLogo->setText(TranslateText(QStringLiteral("ShowTxt")));
    btnAcceptLogo->setText(TranslateText(QStringLiteral("AcceptTxt")));
    btnCancelLogoSelection->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnUseNoLogo->setText(TranslateText(QStringLiteral("NoLogoTxt")));
    edCompanyName->setPlaceholderText(TranslateText(QStringLiteral("MissingTxt")));
}

bool TConsultantPage::HasLogoSelected() const { return LogoSelected(CurrentLogoURL, OrganisationLogos); }

void TConsultantPage::ShowConsultantPage()
{
    const TUserPreferences* prefs = GUserPreferences();
    const TUserAccount& account = UserAccount();
    paConsultantLogo->hide();
    paSelectOrganisationLogo->hide();
    edConsultantMessage->setText(prefs ? prefs->ConsultantMessage() : QString());
    edConsultantName->setText(prefs && !prefs->ConsultantName().isEmpty() ? prefs->ConsultantName() : account.Name);
    CurrentLogoURL = prefs ? prefs->ConsultantLogoURL() : QString();
    OrganisationLogos.clear();
    // Without an organisation the field stays empty and shows "Missing" as placeholder,
    // so a save stores no such word as the company.
    edCompanyName->setPlaceholderText(TranslateText(QStringLiteral("MissingTxt")));
    if (!account.OrganisationName.isEmpty()) {
        edCompanyName->setText(account.OrganisationName);
        if (ServerOnline())
            ShowOrganisationLogos();
    } else {
        edCompanyName->clear();
    }
    edConsultantMobile->setText(prefs ? prefs->ConsultantMobile() : QString());
    edConsultantMail->setText(prefs ? prefs->ConsultantMail() : QString());
}

void TConsultantPage::ShowOrganisationLogos()
{
    const TUserAccount& account = UserAccount();
    const TOrganisationLogos logos = FetchOrganisationLogos(account.OrganisationID);
    OrganisationLogos = logos.Logos;
    const int count = int(OrganisationLogos.size());
    const QString t1 = LogoCountText(account.OrganisationName, count);
    const QString t2 = SendNewLogoText();
    const QString t3 = LogoFormatText();

    paSelectOrganisationLogo->hide();
    paConsultantLogo->show();
    lblOrgHeader1->setText(t1);
    if (count > 0) {
        lblOrgheader2->hide();
        btnChangeLogo->show();
        if (!HasLogoSelected()) {
            imgSelectedLogo->hide();
            lblOrgHeader1->setText(t1 + QStringLiteral(", 0 ") + TranslateTextLowerFirst(QStringLiteral("SelectedTxt")));
        } else {
            LoadLogo(CurrentLogoURL, imgSelectedLogo);
        }
    } else {
        btnChangeLogo->hide();
        imgSelectedLogo->hide();
        lblOrgheader2->show();
        lblOrgheader2->setText(t2 + KCRLF + KCRLF + t3);
        // Only an answered, empty list means the organisation has no logos; after a
        // failed request the user's chosen logo stays.
        if (logos.Answered)
            CurrentLogoURL.clear();
    }
    lblLogoInfo->setText(t1);
    lblNowShowing->setText(LogoPositionText(CurrentLogoURL, OrganisationLogos));
    lblLogoInfoNewLogo->setText(t2 + KCRLF + t3);
}

bool TConsultantPage::LoadLogo(const QString& Path, QLabel* Picture)
{
    QImage image;
    QString message;
    if (!FetchLogoPicture(Path, image, message)) {
        UserNotifier().ShowMessage(message);
        return false;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    Picture->setFixedSize(pixmap.size());
    Picture->setPixmap(pixmap);
    Picture->show();
    return true;
}

void TConsultantPage::btnChangeLogoClick()
{
    paSelectOrganisationLogo->show();
    lblNowShowing->setText(LogoPositionText(CurrentLogoURL, OrganisationLogos));
    if (HasLogoSelected())
        LoadLogo(CurrentLogoURL, imgLogo);
}

void TConsultantPage::btnNextLogoClick()
{
    const QString next = NextLogoURL(CurrentLogoURL, OrganisationLogos);
    if (next.isEmpty())
        return;
    CurrentLogoURL = next;
    LoadLogo(CurrentLogoURL, imgLogo);
    lblNowShowing->setText(LogoPositionText(CurrentLogoURL, OrganisationLogos));
}

void TConsultantPage::btnAcceptLogoClick(QObject* Sender)
{
    TUserPreferences* prefs = GUserPreferences();
    if (Sender == btnAcceptLogo) {
        if (prefs)
            prefs->SetConsultantLogoURL(CurrentLogoURL);
    } else if (Sender == btnCancelLogoSelection) {
        CurrentLogoURL = prefs ? prefs->ConsultantLogoURL() : QString();
    } else if (Sender == btnUseNoLogo) {
        CurrentLogoURL = NoLogoSelectedText();
        if (prefs)
            prefs->SetConsultantLogoURL(CurrentLogoURL);
    }
    if (HasLogoSelected())
        LoadLogo(CurrentLogoURL, imgSelectedLogo);
    else
        imgSelectedLogo->hide();
    paSelectOrganisationLogo->hide();
}

void TConsultantPage::btnSaveConsultantInfoClick(QObject* Sender)
{
    if (Sender == btnSaveConsultantInfo) {
        TConsultantFields fields;
        fields.Name = edConsultantName->text();
        fields.Company = edCompanyName->text();
        fields.Mobile = edConsultantMobile->text();
        fields.Mail = edConsultantMail->text();
        fields.LogoURL = CurrentLogoURL;
        fields.Message = edConsultantMessage->text();
        StoreConsultantFields(fields);
        UserNotifier().ShowMessage(
            ConsultantSavedMessage(fields, LogoPositionText(CurrentLogoURL, OrganisationLogos)));
    }
    emit CloseRequested();
}
