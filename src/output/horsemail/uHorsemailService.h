#pragma once
// One report of a horse mailed to its owner with one click: each mail has a title line,
// an empty comments box, a rule, the report and a coloured footer, and goes to the
// owner's address with a blind copy to the user through the mail channel.
//
// Names and addresses from outside are HTML-escaped in the bodies; the subject keeps
// them as they are. A report that cannot be made or read is told to the user and no
// mail goes out.

#include <QString>

class THorse;
class TTreatment;

class THorseEmailer {
public:
    THorseEmailer() = delete;

    // ---- bodies (HorseName, Title and URL are plain text; HtmlContent is markup)
    static QString BuildStandardMailBodyHTML(const QString& HorseName, const QString& Title,
                                             const QString& HtmlContent);
    static QString BuildStandardMailBodyImage(const QString& HorseName, const QString& Title,
                                              const QString& Base64Image);
    static QString BuildStandardMailBodyQR(const QString& Title, const QString& URL, const QString& Base64QR);
    // The coloured footer of every body.
    static QString MailFooterHTML();

    // ---- senders
    static void SendRequirements(THorse& Horse);
    // The ration report file the horse window shows (full path).
    static void SendRation(THorse& Horse, const QString& CurrentrationFileShown);
    static void SendBodyWeight(THorse& Horse);
    static void SendRationGraphics(THorse& Horse);
    static void SendFeedNutrientContribution(THorse& Horse);
    // The address of the horse's (or its stable's) mobile page and its QR code; nothing
    // is sent when there is no address.
    static void SendRationUrlAndQRCode(THorse& Horse);
    // Also replaces the horse's treatments report file with the page the mail carries.
    static void SendTreatmentList(THorse& Horse);
    static void SendSingleTreatment(THorse& Horse, const TTreatment& Treatment);
    static void SendBlankEmail(const QString& Recipient);
    // Opens the mail window on the horse, without attachment.
    static void SendBasicHorseInfo(THorse& Horse);

    // "dummy.png" in the temp folder: a white PNG of 2 by 2 pixels, made when the file is
    // missing or is no PNG. Empty when it cannot be written.
    static QString DummyPNGFile();

    // Pixels per module of the mailed QR codes.
    static constexpr int QRModuleSize = 6;
};
