#pragma once
// The main window's texts as data: which control shows which translation key, the
// window caption and the texts made of several keys. The window applies them; the
// rules live here so they can be checked without a window.

#include <QList>
#include <utility>
#include <QString>

// Which text of a control a key sets.
enum class TCaptionPart { Text, Hint, TabText };

struct TMainCaptionKey {
    QString Control;
    QString Key;
    TCaptionPart Part;
};

// Every control whose caption, hint or tab text is the translation of one key.
const QList<TMainCaptionKey>& MainCaptionKeys();

// "Lynvale 3.50"; offline followed by ". " and the no-internet text; online with the
// development server chosen (ServerSelector 1) followed by ".  Feed server = " and its
// base address.
QString MainWindowCaption(bool Online, int ServerSelector, const QString& DevelopmentBaseURL);

// ---- texts made of several keys
QString MailMenuCaption();                 // miMail
QString UpdateMenuCaption();               // miUpdate
QString CompanyDefinitionCaption();        // miCompanyDefinition
QString OpenSourceInfoCaption();           // miOpenSourceInfo
QString OpenSourceListDownloadCaption();   // miOpenSourceListDownload
QString SearchStableHint();                // btnSearchStable
QString LynvaleVersionCaption();           // lblLynvaleVersion
QString LynvaleVersionInfoCaption();       // lblLynvaleVersionInfo
// The web-horse button's hint: "WebHorses: Total 5, new 2".
QString WebHorseHint(int Total, int New);
