// Stable export collections: one XML file holding several stables in their export form,
// written for carrying stables to another installation and read back into a collection.
#include "register/stable/uStableCollection.h"

#include "foundation/text/LineEnds.h"
#include "register/common/RegisterTexts.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uNameRoutines.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QDomElement>

#include <exception>
#include <memory>

namespace {

const QString kRootTag = QStringLiteral("StableExportCollection");
const QString kStableTag = QStringLiteral("Stable");

// Name + "_Imported" when the collection holds Name already; a counter follows when that
// is taken as well (every check ignores letter case, as the collection's own does).
QString FreeImportedName(const TStableCollection& Collection, const QString& Name)
{
    if (!Collection.HasStable(Name))
        return Name;
    QString candidate = Name + QStringLiteral("_Imported");
    if (!Collection.HasStable(candidate))
        return candidate;
    QStringList taken;
    for (const TStable* stable : Collection.Stables())
        taken << stable->Name();
    do {
        taken << candidate;
        candidate = GetUniqueName(candidate, &taken);
    } while (Collection.HasStable(candidate));
    return candidate;
}

}

void StableExportCollectionLines(const QList<TStable*>& Stables, QStringList& XML, bool WithFileVersion,
                                 const std::function<void(int Done, TStable& Stable)>& AfterStable)
{
    XML << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << XmlOpenTag(kRootTag);
    if (WithFileVersion)
        XML << XmlIndent(2) + XmlFileVersionElement(QStringLiteral("3.50"));
    int done = 0;
    for (TStable* stable : Stables) {
        if (!stable)
            continue;
        // The export element comes two blanks deeper than the indent passed.
        stable->AsExportXML(XML, 0);
        ++done;
        if (AfterStable)
            AfterStable(done, *stable);
    }
    XML << XmlCloseTag(kRootTag);
}

bool SaveStableExportCollection(const QString& FileName, const QStringList& Lines)
{
    QString error;
    if (SaveFileAtomically(FileName, LinesAsUtf8BomBytes(Lines), &error))
        return true;
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotSaveTxt")) + KCRLF + FileName + KCRLF + error);
    return false;
}

void TStableCollection::SelectedStablesAsStableCollectionXML(const QList<TStable*>& Stables, QStringList& XML) const
{
    StableExportCollectionLines(Stables, XML, true);
}

bool TStableCollection::IsXMLExportFile(const QString& FileName)
{
    QDomDocument document;
    return LoadXmlDocumentFromFile(FileName, document) && document.documentElement().tagName() == kRootTag;
}

bool TStableCollection::LoadFromExportFile(const QString& FileName)
{
    const auto report = [&FileName](const QString& Error) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotOpenTxt")) + u' ' + TranslateText(QStringLiteral("StableExportFileTxt")) +
                                   KCRLF + FileName + KCRLF + KCRLF + Error);
    };
    QDomDocument document;
    QString parseError;
    if (!LoadXmlDocumentFromFile(FileName, document, &parseError)) {
        report(parseError);
        return false;
    }
    if (document.documentElement().tagName() != kRootTag)
        return false;
    try {
        LoadFromExportXMLNode(document.documentElement());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TStableCollection::LoadFromExportXMLNode(const QDomNode& StableCollectionExportNode)
{
    if (!StableCollectionExportNode.hasChildNodes())
        return;
    // FileVersion carries nothing the reading depends on. Elements of another kind between
    // the stables are passed over: they would only make nameless stables.
    for (QDomElement e = StableCollectionExportNode.firstChildElement(kStableTag); !e.isNull();
         e = e.nextSiblingElement(kStableTag)) {
        auto stable = std::make_unique<TStable>();
        stable->SetUseExportXMLFileMode(true);
        stable->LoadFromXMLNode(e);
        stable->SetUseExportXMLFileMode(false);
        const QString name = FreeImportedName(*this, stable->Name());
        if (name != stable->Name()) {
            stable->SetName(name);
            stable->SetFeedListName();
        }
        AddStable(std::move(stable));
    }
}
