#include "uHorsemailService.h"

#include "foundation/text/LineEnds.h"
#include "foundation/text/ComRut.h"
#include "output/mail/EMailUI.h"
#include "output/horsemail/IMailWindow.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/report/PictureRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/report/QRCodeRoutines.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "register/draw/uContributionGraph.h"
#include "output/mobile/uHTMLMobile.h"
#include "register/horse/uHorse.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/draw/uRationGraphic.h"
#include "foundation/server/uServerAddresses.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/treatments/uTreatments.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <optional>

namespace {

QString FrameStart() { return QStringLiteral("<div style=\"font-family:Segoe UI; font-size:11pt; line-height:1.3;\">"); }

QString CommentsBoxAndRule()
{
    return QStringLiteral("<div style=\"border:1px solid #ccc; padding:8px; min-height:80px;\">") + T("CommentsTxt")
           + QStringLiteral("</div><hr style=\"margin:12px 0;\">");
}

QString InlinePng(const QString& Base64)
{
    return QStringLiteral("<img src=\"data:image/png;base64,") + Base64
           + QStringLiteral("\" style=\"max-width:100%; border:1px solid #ccc;\">");
}

// The report file's text; told to the user (nothing returned) when it cannot be read.
std::optional<QString> ReadReport(const QString& FileName)
{
    try {
        if (!QFileInfo(FileName).isFile())
            throw ELynvaleException(T("FileNotFoundTxt") + u':' + KCRLF + FileName);
        return ReadTextFileAutoDetect(FileName);
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(e.Message());
    }
    return std::nullopt;
}

// The PNG file as Base64; told to the user (nothing returned) when it cannot be read.
std::optional<QString> ReadPicture(const QString& FileName)
{
    const QString base64 = FileName.isEmpty() ? QString() : FileToBase64(FileName);
    if (base64.isEmpty()) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + u':' + KCRLF + FileName);
        return std::nullopt;
    }
    return base64;
}

// A report that its writer could not write: told, and nothing is mailed (an older file
// of that name is no report of now).
void TellNotWritten(const QString& FileName) { UserNotifier().ShowMessage(T("ErrorSavingTxt") + KCRLF + FileName); }

// To the owner, blind copy to the user, no attachments.
void SendToOwner(THorse& Horse, const QString& Subject, const QString& Body)
{
    SendEmailViaChannel(Horse.OwnerEmail(), QString(), UserAccount().Email, Subject, Body, EmailChannel(), {});
}

void SendHtmlReport(THorse& Horse, const char* TitleKey, const QString& Html)
{
    const QString title = T(TitleKey);
    SendToOwner(Horse, Horse.GetName() + QStringLiteral(": ") + title,
                THorseEmailer::BuildStandardMailBodyHTML(Horse.GetName(), title, Html));
}

void SendPicture(THorse& Horse, const char* TitleKey, const QString& Base64)
{
    const QString title = T(TitleKey);
    SendToOwner(Horse, Horse.GetName() + QStringLiteral(": ") + title,
                THorseEmailer::BuildStandardMailBodyImage(Horse.GetName(), title, Base64));
}

// Writes report Kind with Writer and mails the file written now.
template <typename TWriter>
void SendWrittenReport(THorse& Horse, int Kind, const char* TitleKey, TWriter Writer)
{
    const QString path = PathHorseInfoFileName(Horse, Kind);
    if (!Writer(Horse)) {
        TellNotWritten(path);
        return;
    }
    if (const std::optional<QString> html = ReadReport(path))
        SendHtmlReport(Horse, TitleKey, *html);
}

bool HasPngSignature(const QString& FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

} // namespace

QString THorseEmailer::MailFooterHTML()
{
    return QStringLiteral("<br><br><div style=\"background-color:#ccffcc; padding:8px; border-radius:4px; "
                          "font-size:90%;\">")
           + T("LynvaleReportFooterTxt") + QStringLiteral("</div>");
}

QString THorseEmailer::BuildStandardMailBodyHTML(const QString& HorseName, const QString& Title,
                                                 const QString& HtmlContent)
{
    return FrameStart() + QStringLiteral("<p><b>") + HtmlEscape(Title) + QStringLiteral("</b>: <b>")
           + HtmlEscape(HorseName) + QStringLiteral("</b>.</p>") + CommentsBoxAndRule() + QStringLiteral("<p><b>")
           + HtmlEscape(Title) + QStringLiteral(":</b></p>") + HtmlContent + QStringLiteral("</div>")
           + MailFooterHTML();
}

QString THorseEmailer::BuildStandardMailBodyImage(const QString& HorseName, const QString& Title,
                                                  const QString& Base64Image)
{
    return FrameStart() + QStringLiteral("<p><b>") + HtmlEscape(Title) + QStringLiteral("</b>: <b>")
           + HtmlEscape(HorseName) + QStringLiteral("</b>.</p>") + CommentsBoxAndRule() + QStringLiteral("<p><b>")
           + HtmlEscape(Title) + QStringLiteral(":</b></p>") + InlinePng(Base64Image) + QStringLiteral("</div>")
           + MailFooterHTML();
}

QString THorseEmailer::BuildStandardMailBodyQR(const QString& Title, const QString& URL, const QString& Base64QR)
{
    const QString url = HtmlEscape(URL);
    return FrameStart() + QStringLiteral("<p><b>") + HtmlEscape(Title) + QStringLiteral("</b>.</p>")
           + CommentsBoxAndRule() + QStringLiteral("<p><b>Link:</b> <a href=\"") + url + QStringLiteral("\">") + url
           + QStringLiteral("</a></p><p><b>") + T("QRCodeTxt") + QStringLiteral(":</b></p>") + InlinePng(Base64QR)
           + QStringLiteral("<p style=\"color:#555; font-size:10pt; margin-top:6px;\">") + T("ScanQRCodeHelpTxt")
           + QStringLiteral("</p></div>") + MailFooterHTML();
}

void THorseEmailer::SendRequirements(THorse& Horse)
{
    SendWrittenReport(Horse, 3, "RequirementsTxt", [](THorse& h) { return RequirementsAsHTMLFile(h); });
}

void THorseEmailer::SendRation(THorse& Horse, const QString& CurrentrationFileShown)
{
    if (const std::optional<QString> html = ReadReport(CurrentrationFileShown))
        SendHtmlReport(Horse, "RationTxt", *html);
}

void THorseEmailer::SendBodyWeight(THorse& Horse)
{
    SendWrittenReport(Horse, 5, "BodyWeightTxt", [](THorse& h) { return WeightDevelopmentGraphicAsHTMLFile(h); });
}

void THorseEmailer::SendRationGraphics(THorse& Horse)
{
    const QString path = PathHorseInfoFileName(Horse, 2);
    if (!DrawGraphicRationImageAsPNGFile(Horse)) {
        TellNotWritten(path);
        return;
    }
    if (const std::optional<QString> picture = ReadPicture(path))
        SendPicture(Horse, "RationGraphicsTxt", *picture);
}

void THorseEmailer::SendFeedNutrientContribution(THorse& Horse)
{
    if (const std::optional<QString> picture = ReadPicture(GenerateContributionGraphPNGFile(Horse)))
        SendPicture(Horse, "NutrientContributionTxt", *picture);
}

void THorseEmailer::SendRationUrlAndQRCode(THorse& Horse)
{
    QString url;
    QString title;
    const QString daily = QStringLiteral("\": ") + T("QRCodeForShowingDailyRationsOnMobileTxt");
    switch (Horse.MobileReportType) {
    case mbSingleHorseOwner:
    case mbSingleHorseConsultant:
        if (!Horse.ExternalServerID().isEmpty())
            url = HorseStaticWebURL(Horse.ExternalServerID());
        title = T("HorseTxt") + QStringLiteral(" \"") + Horse.GetName() + daily;
        break;
    case mbStableHorseListOwner:
    case mbStableHorseListConsultant:
        if (Horse.OwnerStablePtr) {
            url = GetStableMobileUrl(*Horse.OwnerStablePtr);
            title = T("StableTxt") + QStringLiteral(" \"") + Horse.OwnerStablePtr->Name() + daily;
        }
        break;
    }
    if (url.isEmpty())
        return;
    const QString qr = QRCodeToBase64Png(url, QRModuleSize);
    if (qr.isEmpty())
        return;
    SendToOwner(Horse, title, BuildStandardMailBodyQR(title, url, qr));
}

void THorseEmailer::SendTreatmentList(THorse& Horse)
{
    const QString html = Horse.TreatmentList.TreatmentReport(T("TreatmentsTxt") + u' ' + Horse.GetName());
    SaveHorseReportFile(Horse, 6, QByteArray("\xEF\xBB\xBF") + html.toUtf8());
    SendHtmlReport(Horse, "TreatmentsTxt", html);
}

void THorseEmailer::SendSingleTreatment(THorse& Horse, const TTreatment& Treatment)
{
    SendHtmlReport(Horse, "TreatmentTxt", Treatment.ReportTreatmentObjectAsHTML());
}

void THorseEmailer::SendBlankEmail(const QString& Recipient)
{
    SendEmailViaChannel(Recipient, QString(), UserAccount().Email, QString(), QString(), EmailChannel(), {});
}

void THorseEmailer::SendBasicHorseInfo(THorse& Horse)
{
    if (IMailWindow* window = MailWindow())
        window->Horsemail(&Horse, QString());
}

QString THorseEmailer::DummyPNGFile()
{
    const QString path = TPreferences::TempFolder() + QStringLiteral("dummy.png");
    if (HasPngSignature(path))
        return path;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return SaveImageAsPNG(picture, path) ? path : QString();
}
