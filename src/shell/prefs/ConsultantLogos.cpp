#include "ConsultantLogos.h"

#include "foundation/settings/DeploymentSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/server/uOrganisations.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <exception>

QString NoLogoSelectedText() { return QStringLiteral("NoLogoSelected"); }

bool LogoSelected(const QString& Current, const QStringList& Logos)
{
    return !Current.isEmpty() && Current != NoLogoSelectedText() && Logos.contains(Current);
}

QString LogoPositionText(const QString& Current, const QStringList& Logos)
{
    if (!LogoSelected(Current, Logos))
        return TranslateText(QStringLiteral("LogoTxt")) + u' ' + TranslateText(QStringLiteral("NotSelectedTxt"));
    return TranslateText(QStringLiteral("LogoTxt")) + u' ' + QString::number(Logos.indexOf(Current) + 1) + u'/'
           + QString::number(Logos.size());
}

QString NextLogoURL(const QString& Current, const QStringList& Logos)
{
    if (Logos.isEmpty())
        return QString();
    const qsizetype at = Logos.indexOf(Current);
    return at < 0 || at + 1 >= Logos.size() ? Logos.first() : Logos.at(at + 1);
}

TOrganisationLogos FetchOrganisationLogos(int OrganisationID)
{
    TOrganisationLogos result;
    result.Answered = DownloadOrganisationLogoList(OrganisationID);
    const auto it = OrganisationDictionary().find(OrganisationID);
    if (result.Answered && it != OrganisationDictionary().end() && it->second)
        result.Logos = it->second->LogoList;
    return result;
}

QString LogoCountText(const QString& OrganisationName, int Count)
{
    return OrganisationName + QStringLiteral(": ") + QString::number(Count) + u' '
           + TranslateText(QStringLiteral("LogosTxt"));
}

QString SendNewLogoText()
{
    return TranslateText(QStringLiteral("SendNewLogoToLynvaleTxt")) + KCRLF
           + TranslateText(QStringLiteral("WeWillMakeLogoAvailableTxt"));
}

QString LogoFormatText()
{
    QString address;
    try {
        address = DeploymentSettings().LogoSubmissionAddress;
    } catch (const std::exception&) {
        address.clear();
    }
    return TranslateText(QStringLiteral("MailToTxt")) + QStringLiteral(": ") + address + KCRLF
           + TranslateText(QStringLiteral("WidthTxt")) + QStringLiteral(": 180 px, ")
           + TranslateText(QStringLiteral("HeightTxt")) + QStringLiteral(": ") + TranslateText(QStringLiteral("AtMostTxt"))
           + QStringLiteral(" 100 px, ") + TranslateText(QStringLiteral("FileFormatTxt")) + QStringLiteral(": .PNG");
}

bool FetchLogoPicture(const QString& Path, QImage& Picture, QString& Message)
{
    const QString notFound = QStringLiteral("PNG-") + TranslateText(QStringLiteral("ResourcesTxt")) + u' '
                             + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"));
    TServerCall call;
    call.Url = ServerBaseURL() + Path;
    call.Online = TServerOnlineRule::AskOnly;
    QImage image;
    call.ReadsAnswer = [&image](const QByteArray& body) { return image.loadFromData(body, "PNG"); };
    const TServerOutcome outcome = ServerCall(call);
    if (outcome.Ok()) {
        Picture = image;
        Message.clear();
        return true;
    }
    Message = outcome.Answered() || outcome.Failure == TServerFailure::Offline
                  ? notFound
                  : notFound + KCRLF + outcome.ErrorMessage;
    return false;
}

QString ConsultantSavedMessage(const TConsultantFields& Fields, const QString& LogoPosition)
{
    const auto line = [](const char* key, const QString& value) {
        return TranslateText(QString::fromLatin1(key)) + QStringLiteral(": ") + value;
    };
    const QString body = TranslateText(QStringLiteral("SavedTxt")) + KCRLF + KCRLF
                         + line("ConsultantTxt", Fields.Name) + KCRLF + line("CompanyTxt", Fields.Company) + KCRLF
                         + line("MobileTxt", Fields.Mobile) + KCRLF + line("EmailTxt", Fields.Mail) + KCRLF
                         + line("CompanyLogoTxt", Fields.Company + u' ' + LogoPosition) + KCRLF
                         + line("InformationTxt", Fields.Message);
    QString lowered = body;
    if (!lowered.isEmpty())
        lowered[0] = lowered[0].toLower();
    return TranslateText(QStringLiteral("DataTxt")) + u' ' + lowered;
}

void StoreConsultantFields(const TConsultantFields& Fields)
{
    TUserPreferences* prefs = GUserPreferences();
    if (!prefs)
        return;
    prefs->SetConsultantName(Fields.Name);
    prefs->SetConsultantCompanyName(Fields.Company);
    prefs->SetConsultantMobile(Fields.Mobile);
    prefs->SetConsultantMail(Fields.Mail);
    prefs->SetConsultantLogoURL(Fields.LogoURL);
    prefs->SetConsultantMessage(Fields.Message);
}
