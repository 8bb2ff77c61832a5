#include "DeploymentSettings.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUrl>
#include <QRegularExpression>

#include <optional>

namespace {
struct TDeploymentState {
    QString FileOverride;
    std::optional<TDeploymentSettings> Settings;
};

TDeploymentState& DeploymentState()
{
    static TDeploymentState state;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetDeploymentSettings(); });
    (void)resetRegistered;
    return state;
}

[[noreturn]] void Fail(const QString& fileName, const QString& what)
{
    throw ELynvaleException(QStringLiteral("Deployment settings %1: %2").arg(fileName, what));
}

QString RequiredValue(const QMap<QString, QString>& values, const QString& fileName,
                      const QString& name)
{
    const QString value = values.value(name);
    if (value.isEmpty())
        Fail(fileName, QStringLiteral("the setting %1 is missing or empty").arg(name));
    return value;
}

QString RequiredAddress(const QMap<QString, QString>& values, const QString& fileName,
                        const QString& name)
{
    QString value = RequiredValue(values, fileName, name);
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        Fail(fileName, QStringLiteral("the setting %1 is not an http or https address").arg(name));
    if (!value.endsWith(u'/'))
        value += u'/';
    return value;
}

// An address of a file (no "/" added); Fallback when the setting is absent or empty.
QString OptionalFileAddress(const QMap<QString, QString>& values, const QString& fileName,
                            const QString& name, const QString& fallback)
{
    const QString value = values.value(name);
    if (value.isEmpty())
        return fallback;
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        Fail(fileName, QStringLiteral("the setting %1 is not an http or https address").arg(name));
    return value;
}

QString RequiredSecret(const QMap<QString, QString>& values, const QString& fileName,
                       const QString& name)
{
    const QString value = RequiredValue(values, fileName, name);
    if (value.size() != DeploymentSecretLength)
        Fail(fileName, QStringLiteral("the setting %1 must have %2 characters")
                           .arg(name).arg(DeploymentSecretLength));
    // Tokens carry one byte per character, so the secrets stay within printable ASCII.
    for (const QChar c : value)
        if (c.unicode() < 33 || c.unicode() > 126)
            Fail(fileName, QStringLiteral("the setting %1 may hold printable ASCII characters only")
                               .arg(name));
    return value;
}
}

QString DeploymentSettingsBaseName() { return QStringLiteral("lynvale3-deployment.ini"); }

TDeploymentSettings LoadDeploymentSettingsFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(fileName, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QMap<QString, QString> values;
    const QStringList lines = text.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')
            || line.startsWith(u'['))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }

    TDeploymentSettings s;
    s.ProductionBaseURL = RequiredAddress(values, fileName, QStringLiteral("ProductionBaseURL"));
    s.DevelopmentBaseURL = RequiredAddress(values, fileName, QStringLiteral("DevelopmentBaseURL"));
    s.ResourceBaseURL = RequiredAddress(values, fileName, QStringLiteral("ResourceBaseURL"));
    s.HelpBaseURL = RequiredAddress(values, fileName, QStringLiteral("HelpBaseURL"));
    s.DownloadBaseURL = values.value(QStringLiteral("DownloadBaseURL")).isEmpty()
                            ? s.ProductionBaseURL
                            : RequiredAddress(values, fileName, QStringLiteral("DownloadBaseURL"));
    s.DefaultOrganisationLogoID =
        RequiredValue(values, fileName, QStringLiteral("DefaultOrganisationLogoID"));
    s.LogoSubmissionAddress = values.value(QStringLiteral("LogoSubmissionAddress"));
    s.TestMailRecipient = values.value(QStringLiteral("TestMailRecipient"));
    s.BootstrapCssURL = OptionalFileAddress(values, fileName, QStringLiteral("BootstrapCssURL"),
                                            DefaultBootstrapCssURL());
    s.PartnerLogoURL = OptionalFileAddress(values, fileName, QStringLiteral("PartnerLogoURL"), QString());
    s.WebSearchURL = OptionalFileAddress(values, fileName, QStringLiteral("WebSearchURL"), QString());
    {
        const QString word = values.value(QStringLiteral("MaintenanceAccessWord"));
        static const QRegularExpression form(QStringLiteral("^[A-Z]{8}$"));
        s.MaintenanceAccessWord = form.match(word).hasMatch() ? word : QString();
    }
    for (int i = 0; i < 4; ++i)
        s.TokenKeys[i] = RequiredSecret(values, fileName, QStringLiteral("TokenKey%1").arg(i + 1));
    s.ScrambleTable = RequiredSecret(values, fileName, QStringLiteral("ScrambleTable"));
    return s;
}

namespace {

QString& DefaultFile()
{
    static QString file;
    return file;
}

} // namespace

void SetDefaultDeploymentSettingsFile(const QString& fileName)
{
    DefaultFile() = fileName;
    DeploymentState().Settings.reset();
}

QString DeploymentSettingsFileName()
{
    const TDeploymentState& state = DeploymentState();
    if (!state.FileOverride.isEmpty())
        return state.FileOverride;
    if (!DefaultFile().isEmpty())
        return DefaultFile();
    if (QCoreApplication::instance()) {
        const QString beside =
            QCoreApplication::applicationDirPath() + u'/' + DeploymentSettingsBaseName();
        if (QFileInfo::exists(beside))
            return beside;
    }
    const QString sourceDir = qEnvironmentVariable("LYNVALE_SOURCE_DIR");
    if (!sourceDir.isEmpty()) {
        const QString inTree = sourceDir + QStringLiteral("/deploy/") + DeploymentSettingsBaseName();
        if (QFileInfo::exists(inTree))
            return inTree;
    }
    return {};
}

const TDeploymentSettings& DeploymentSettings()
{
    TDeploymentState& state = DeploymentState();
    if (!state.Settings) {
        const QString fileName = DeploymentSettingsFileName();
        if (fileName.isEmpty())
            throw ELynvaleException(
                QStringLiteral("Deployment settings: the file %1 was not found beside the program")
                    .arg(DeploymentSettingsBaseName()));
        state.Settings = LoadDeploymentSettingsFile(fileName);
    }
    return *state.Settings;
}

void SetDeploymentSettingsFile(const QString& fileName)
{
    DeploymentState().FileOverride = fileName;
    DeploymentState().Settings.reset();
}

void SetDeploymentSettings(const TDeploymentSettings& settings) { DeploymentState().Settings = settings; }

void ResetDeploymentSettings()
{
    DeploymentState().FileOverride.clear();
    DeploymentState().Settings.reset();
}
