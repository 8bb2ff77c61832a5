#include "FuzzSupport.h"

#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class TSilentNotifier : public IUserNotifier {
public:
    void ShowMessage(const QString&) override {}
    TDialogAnswer Ask(TDialogKind, const QString&, const QString&) override { return TDialogAnswer::No; }
};

QTemporaryDir& ScratchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

void FuzzSetUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static int argc = 1;
    static char name[] = "lynvale-fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    static TSilentNotifier notifier;
    SetUserNotifier(&notifier);
    const QString documents = ScratchFolder().filePath(QStringLiteral("Documents"));
    const QString publicDocuments = ScratchFolder().filePath(QStringLiteral("Public"));
    QDir().mkpath(documents);
    QDir().mkpath(publicDocuments);
    TPreferences::SetSpecialFolderOverrides(documents, publicDocuments);

    auto organizer = std::make_unique<TNutrientOrganizer>();
    organizer->LoadfromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
    organizer->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    GNutrientOrganizer() = std::move(organizer);
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    if (GLanguageOrganizer())
        GLanguageOrganizer()->SetActiveCountry(44);
}

QString FuzzScratchFile(const QString& Name) { return ScratchFolder().filePath(Name); }

QString FuzzInputFile(const QByteArray& Bytes, const QString& Suffix)
{
    const QString name = FuzzScratchFile(QStringLiteral("input") + Suffix);
    std::FILE* file = std::fopen(QFile::encodeName(name).constData(), "wb");
    if (!file)
        FuzzCheckFailed("scratch file could not be opened", name);
    if (!Bytes.isEmpty() && std::fwrite(Bytes.constData(), 1, size_t(Bytes.size()), file) != size_t(Bytes.size()))
        FuzzCheckFailed("scratch file could not be written", name);
    std::fclose(file);
    return name;
}

void FuzzCheckFailed(const char* What, const QString& Detail)
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", What, qPrintable(Detail));
    std::abort();
}
