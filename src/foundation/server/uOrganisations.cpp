#include "uOrganisations.h"
#include "foundation/core/LowerTexts.h"
#include "foundation/server/uServerCall.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The standard reason phrase of an HTTP status.
// What went wrong with an answer, for the user: the status text and code, or why no
// answer came.
QString OrganisationFailureText(const TServerOutcome& result)
{
    if (result.Answered())
        return ServerStatusReasonText(result.Status);
    return result.ErrorMessage + KCRLF + QString::number(result.Status);
}

// The JSON text of one array element ("17", "\"HV-7\"").
QString ElementJsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The array member Name of a JSON object text; false when the text is not an object or
// the member is missing or not an array.
bool ReadArrayMember(const QByteArray& body, const QString& name, QJsonArray& array)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue member = document.object().value(name);
    if (!member.isArray())
        return false;
    array = member.toArray();
    return true;
}

std::unique_ptr<TUserProfile>& ProfileHolder()
{
    static std::unique_ptr<TUserProfile> profile;
    static const bool resetRegistered = RegisterProgramStateReset([] { profile.reset(); });
    (void)resetRegistered;
    return profile;
}

} // namespace

// ---- user profile ------------------------------------------------------------------------

bool TUserProfile::GetBrandEditRightsList()
{
    FUserEditBrandIDList = std::make_unique<QStringList>();
    const TUserAccount& account = UserAccount();
    const QString failure = LowerText("ErrorCheckingFeedEditRightsTxt", "Error checking feed edit rights for") + u' ' + account.Name + KCRLF + KCRLF;
    TServerCall call;
    call.Url = BrandEditListURL(account.UserID);
    call.Online = TServerOnlineRule::AskOnly;
    const TServerOutcome result = ServerCall(call);
    if (result.Failure == TServerFailure::Offline)
        return false;
    if (!result.Ok()) {
        UserNotifier().ShowMessage(failure + OrganisationFailureText(result));
        return false;
    }
    if (!ReadBrandEditList(result.Body, *FUserEditBrandIDList)) {
        UserNotifier().ShowMessage(failure + LowerText("ServerAnswerUnreadableTxt", "The server's answer could not be read."));
        return false;
    }
    return true;
}

bool ReadBrandEditList(const QByteArray& Body, QStringList& Brands)
{
    Brands.clear();
    QJsonArray array;
    if (!ReadArrayMember(Body, QStringLiteral("brand_list"), array))
        return false;
    for (const QJsonValue& brand : array)
        Brands.append(ElementJsonText(brand));
    return true;
}

bool ReadOrganisationLogoList(const QByteArray& Body, QStringList& Logos)
{
    Logos.clear();
    QJsonArray array;
    if (!ReadArrayMember(Body, QStringLiteral("logo_list"), array))
        return false;
    for (const QJsonValue& logo : array)
        if (logo.isString())
            Logos << logo.toString();
    return true;
}

bool TUserProfile::HasBrandEditRights() const
{
    return FUserEditBrandIDList && !FUserEditBrandIDList->isEmpty();
}

TUserProfile* GUserProfile() { return ProfileHolder().get(); }
void SetGUserProfile(std::unique_ptr<TUserProfile> profile) { ProfileHolder() = std::move(profile); }

// ---- organisation logos --------------------------------------------------------------

QString TOrganisationObject::GetOrganisationLogoURL(int LogoNumber) const
{
    return LogoNumber >= 0 && LogoNumber < LogoList.size() ? LogoList.at(LogoNumber) : QString();
}

std::map<int, std::unique_ptr<TOrganisationObject>>& OrganisationDictionary()
{
    static std::map<int, std::unique_ptr<TOrganisationObject>> dictionary;
    static const bool resetRegistered = RegisterProgramStateReset([] { dictionary.clear(); });
    (void)resetRegistered;
    return dictionary;
}

bool DownloadOrganisationLogoList(int OrganisationID)
{
    TServerCall call;
    call.Url = OrganisationLogoListURL(OrganisationID);
    call.Online = TServerOnlineRule::AskOnly;
    const TServerOutcome result = ServerCall(call);
    if (result.Failure == TServerFailure::Offline)
        return false;  // nothing was asked: the organisation keeps what it has
    QStringList logos;
    bool read = false;
    const QString failure =
        LowerText("ErrorFetchingOrganisationLogosTxt", "Error fetching the logos of organisation") + u' ' + QString::number(OrganisationID) + KCRLF + KCRLF;
    if (!result.Ok()) {
        UserNotifier().ShowMessage(failure + OrganisationFailureText(result));
    } else {
        read = ReadOrganisationLogoList(result.Body, logos);
        if (!read) {
            UserNotifier().ShowMessage(failure + LowerText("ServerAnswerUnreadableTxt", "The server's answer could not be read."));
        }
    }
    auto& entry = OrganisationDictionary()[OrganisationID];
    if (!entry)
        entry = std::make_unique<TOrganisationObject>();
    entry->LogoList = logos;
    return read;
}
