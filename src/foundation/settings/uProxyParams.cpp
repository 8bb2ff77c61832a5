/*
 * Holds one set of proxy settings, turns them into a small XML file and reads that file back, and
 * gives a translated summary for display. GetAsXml builds the text that SaveToFile writes in one
 * piece. LoadfromFile checks the file, its root and its port before it replaces any field, so a
 * rejected file leaves the object as it was. The password is overwritten in memory whenever it is
 * replaced or the object is destroyed. The two global accessors register resets, so a
 * program-state reset gives back fresh objects behind the same references.
 */
#include "uProxyParams.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"

#include <QFileInfo>
#include "foundation/core/SafeFiles.h"

#include <new>

namespace {
const QString KRoot = QStringLiteral("proxyparams");

// Overwrites the characters of Text (the object's own copy) before it is dropped.
void Wipe(QString& text)
{
    // The characters are overwritten before the string is emptied, so the old text is not simply
    // released with its content intact.
    text.fill(QChar(u'\0'));
    text.clear();
}
} // namespace

TProxyParams::TProxyParams(const QString& APassword, int APort, const QString& AServer, const QString& AUserName)
    : FProxyServer(AServer), FProxyPort(APort), FProxyUserName(AUserName), FProxyPassWord(APassword)
{
}

TProxyParams::~TProxyParams() { Wipe(FProxyPassWord); }

std::unique_ptr<TProxyParams> TProxyParams::CreateFromFile(const QString& XmlFilename)
{
    // The object is returned even when loading fails; LoadfromFile has then reported the problem
    // and left the default empty settings in place.
    auto result = std::make_unique<TProxyParams>();
    result->LoadfromFile(XmlFilename);
    return result;
}

void TProxyParams::SetProxyPassWord(const QString& value)
{
    // The old password is overwritten before the new value takes its place.
    Wipe(FProxyPassWord);
    FProxyPassWord = value;
}

QString TProxyParams::GetAsXml() const
{
    // The password element is written empty whatever is set, so loading a saved file back sets an
    // empty password.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + KCRLF + XmlOpenTag(KRoot) + KCRLF
           + XmlIndent(2) + XmlElement(QStringLiteral("proxyserver"), FProxyServer) + KCRLF + XmlIndent(2)
           + XmlElement(QStringLiteral("proxyport"), QString::number(FProxyPort)) + KCRLF + XmlIndent(2)
           + XmlElement(QStringLiteral("proxyusername"), FProxyUserName) + KCRLF + XmlIndent(2)
           + XmlElement(QStringLiteral("proxypassword"), QString()) + KCRLF + XmlCloseTag(KRoot) + KCRLF;
}

bool TProxyParams::SaveToFile(const QString& Filename, QString* ErrorMessage) const
{
    return SaveFileAtomically(Filename, (GetAsXml() + KCRLF).toUtf8(), ErrorMessage);
}

bool TProxyParams::LoadfromFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral(": ") + FileName);
        return false;
    }
    // One message serves the three ways a file can be invalid.
    const QString notValid = FileName + QStringLiteral(": ") + T("NotValidProxyFileTxt");
    QDomDocument document;
    if (!LoadXmlDocumentFromFile(FileName, document)) {
        UserNotifier().ShowMessage(notValid);
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != KRoot) {
        UserNotifier().ShowMessage(notValid);
        return false;
    }
    const QString portText = root.firstChildElement(QStringLiteral("proxyport")).text();
    int port = 0;
    // StrToInt throws EConvertError for anything but an optionally signed whole number after
    // trimming. An empty or missing proxyport element, or a number beyond int, therefore rejects
    // the whole file.
    try {
        port = StrToInt(portText);
    } catch (const EConvertError&) {
        UserNotifier().ShowMessage(notValid);
        return false;
    }
    // Fields are assigned only after every check has passed, so a failed load changes nothing.
    FProxyServer = root.firstChildElement(QStringLiteral("proxyserver")).text();
    FProxyUserName = root.firstChildElement(QStringLiteral("proxyusername")).text();
    SetProxyPassWord(root.firstChildElement(QStringLiteral("proxypassword")).text());
    FProxyPort = port;
    return true;
}

QString TProxyParams::GetSettings() const
{
    // The summary only tells whether a password is set, never its text.
    const QString password = FProxyPassWord.isEmpty() ? T("ProxyPasswordNotSetTxt")
                                                      : T("ProxyPasswordTxt") + QStringLiteral(" = ********");
    return T("CurrentProxySettingsTxt") + KCRLF + KCRLF + password + QStringLiteral("  [") + T("ProxyPasswordHintTxt")
           + u']' + KCRLF + T("ProxyPortTxt") + QStringLiteral(" = ") + QString::number(FProxyPort) + QStringLiteral("  [")
           + T("ProxyPortHintTxt") + u']' + KCRLF + T("ProxyServerNameTxt") + QStringLiteral(" = ") + FProxyServer
           + QStringLiteral("  [") + T("ProxyServerHintTxt") + u']' + KCRLF + T("ProxyUserNameTxt") + QStringLiteral(" = ")
           + FProxyUserName + QStringLiteral("  [") + T("ProxyUserNameHintTxt") + u']';
}

TProxyParams& ProxyParams()
{
    static TProxyParams params;
    // The reset destroys the object in place, which wipes its password, then builds a default one
    // at the same address, so references handed out earlier stay valid.
    static const bool resetRegistered = RegisterProgramStateReset([] {
        params.~TProxyParams();
        new (&params) TProxyParams();
    });
    (void)resetRegistered;
    return params;
}

std::unique_ptr<TProxyParams>& UserProxyParams()
{
    static std::unique_ptr<TProxyParams> params;
    // Resetting drops the user's settings; their destructor wipes the password.
    static const bool resetRegistered = RegisterProgramStateReset([] { params.reset(); });
    (void)resetRegistered;
    return params;
}
