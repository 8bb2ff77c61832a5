#include "uLanguageChange.h"

#include "foundation/core/ProgramState.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/holder/uLNVClasses.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"
#include "shell/tree/uMainTree.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

void ApplyLanguageCountry(int Country, TMainTreeServices& Tree)
{
    if (GLanguageOrganizer())
        GLanguageOrganizer()->SetActiveCountry(Country);
    SetHorseEnumNamesActiveCountry(Country);
    if (GNutrientOrganizer())
        GNutrientOrganizer()->SetActiveCountry(Country);
    if (GFeedTypeNameOrganizer())
        GFeedTypeNameOrganizer()->SetActiveCountry(Country);
    if (GLnvClasses() && GLnvClasses()->UserTreatments)
        GLnvClasses()->UserTreatments->SetActiveCountry(Country);

    TObjectTree& tree = Tree.Tree();
    if (TTreeNode* mine = Tree.FindMyFeedsFeedListNode()) {
        const QString name = TMainTreeServices::GetMyFeedsFeedlistName();
        mine->FeedList->FeedListName = name;
        tree.SetNodeText(mine, name);
    }
    const QString prefix = TranslateText(QStringLiteral("FeedListTxt")) + u'_';
    for (TTreeNode* node : tree.AllNodes()) {
        if (node->Kind != nkStableFeedList || !node->Parent())
            continue;
        // The list carries the node's name, so feed boxes and window titles read alike.
        if (TStable* stable = node->Parent()->Stable)
            stable->SetFeedListName();
        tree.SetNodeText(node, prefix + node->Parent()->Text);
    }
    ApplyLanguageConventions(Country);
}

namespace {

std::unique_ptr<QTranslator>& QtOwnTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    });
    (void)resetRegistered;
    return translator;
}

} // namespace

QStringList QtTranslationNames(const QLocale& Language)
{
    if (Language.language() == QLocale::English)
        return {};
    // Qt's files are named by language alone ("qtbase_de").
    QStringList names{Language.name().section(u'_', 0, 0)};
    // Qt has no Bokmål of its own: the Norwegian it has is Nynorsk.
    if (Language.language() == QLocale::NorwegianBokmal)
        names << QStringLiteral("no") << QStringLiteral("nn");
    return names;
}

QString InstallQtTranslation(const QLocale& Language, const QString& Folder)
{
    std::unique_ptr<QTranslator>& installed = QtOwnTranslator();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString folder = Folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : Folder;
    for (const QString& name : QtTranslationNames(Language)) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QStringLiteral("qtbase_") + name, folder))
            continue;
        QCoreApplication::installTranslator(translator.get());
        installed = std::move(translator);
        return name;
    }
    return QString();
}

void ApplyLanguageConventions(int Country)
{
    const QLocale language = LocaleOfLanguage(Country);
    SetShownDateLanguage(language);
    InstallQtTranslation(language);
}
