/*
 * Decides, for each horse and stable feed list, what a whole save of the register writes. Live
 * TWholeSaveScope objects are counted to mark a whole save under way, TOwnStoreScope entries form
 * a stack of objects whose own window is storing them, and an installed writer supplies a window's
 * last stored horse element. WriteHorseAsSaved and HorseSavedInPlace consult these in the same
 * order: own store first, then the writer, else the object as it is in memory. All of this lives
 * in one function-local state shared by the whole file and emptied by the program-state reset.
 */
#include "uWholeSave.h"

#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"

#include <QDomDocument>

#include <utility>
#include <vector>

namespace {

// Depth counts nested live TWholeSaveScope objects, so a TStableFileScope ending inside a whole
// save leaves the rule on.
struct TWholeSaveState {
    TDeclinableHorseWriter Writer;
    int Depth = 0;
    struct TOwnStore {
        const void* Object;
        const QStringList* Lines;
    };
    // Pushed and popped by TOwnStoreScope; OwnStoreOf scans it from the back so the innermost
    // entry for an object wins.
    std::vector<TOwnStore> OwnStores;
};

TWholeSaveState& State()
{
    static TWholeSaveState state;
    // The static initializer registers the reset lambda once, on first use; the reset puts the
    // writer, the depth and the stack back to empty.
    static const bool registered = RegisterProgramStateReset([] { state = {}; });
    (void)registered;
    return state;
}

// The own store of Object under way, innermost first; null when none.
const TWholeSaveState::TOwnStore* OwnStoreOf(const void* Object)
{
    const auto& stores = State().OwnStores;
    for (auto it = stores.rbegin(); it != stores.rend(); ++it)
        if (it->Object == Object)
            return &*it;
    return nullptr;
}

} // namespace

TDeclinableHorseWriter SetDeclinableHorseWriter(TDeclinableHorseWriter Writer)
{
    // Returning the replaced writer lets a caller put it back when it is done.
    return std::exchange(State().Writer, std::move(Writer));
}

TWholeSaveScope::TWholeSaveScope() { ++State().Depth; }
TWholeSaveScope::~TWholeSaveScope() { --State().Depth; }
bool InWholeSave() { return State().Depth > 0; }

TOwnStoreScope::TOwnStoreScope(const void* Object, const QStringList* OwnLines)
{
    State().OwnStores.push_back({Object, OwnLines});
}

// Pops the last entry, not necessarily this scope's own, so these scopes must end in the reverse
// order of their creation.
TOwnStoreScope::~TOwnStoreScope() { State().OwnStores.pop_back(); }

void WriteHorseAsSaved(const THorse& Horse, QStringList& sl, int Indent)
{
    if (InWholeSave()) {
        if (const auto* own = OwnStoreOf(&Horse)) {
            // An own store without lines writes the horse as it is in memory, not an older stored
            // version.
            if (!own->Lines) {
                Horse.HorseAsXML(sl, Indent);
                return;
            }
            // Own lines are held at indent 0; each gets XmlIndent(Indent) prefixed, so for Indent
            // 2 every line gains XmlIndent(2) in front.
            const QString in = XmlIndent(Indent);
            for (const QString& line : *own->Lines)
                sl << in + line;
            return;
        }
        // A writer answering false wrote nothing, and the in-memory horse is written instead.
        if (State().Writer && State().Writer(Horse, sl, Indent))
            return;
    }
    Horse.HorseAsXML(sl, Indent);
}

std::unique_ptr<TFeedList> FeedListSavedInPlace(const TFeedList& List)
{
    if (!InWholeSave() || OwnStoreOf(&List))
        return nullptr;
    return LastStoredWhenWindowChanged(List);
}

std::unique_ptr<THorse> HorseSavedInPlace(const THorse& Horse)
{
    if (!InWholeSave() || OwnStoreOf(&Horse) || !State().Writer)
        return nullptr;
    QStringList lines;
    // The writer is asked at indent 0 so that the lines parse as a standalone document.
    if (!State().Writer(Horse, lines, 0))
        return nullptr;
    std::unique_ptr<THorse> saved = HorseFromLines(lines);
    // The parsed copy has no stable of its own and takes the live horse's OwnerStablePtr.
    if (saved)
        saved->OwnerStablePtr = Horse.OwnerStablePtr;
    return saved;
}

std::unique_ptr<THorse> HorseFromLines(const QStringList& Lines)
{
    QDomDocument document;
    // The lines are joined with CRLF into one text; a parse failure or a root other than Horse
    // gives null.
    if (!LoadXmlDocumentFromText(Lines.join(KCRLF), document) ||
        document.documentElement().tagName() != QLatin1String("Horse"))
        return nullptr;
    auto horse = std::make_unique<THorse>();
    horse->LoadFromXMLNode(TXmlNode(document.documentElement()));
    return horse;
}

void SaveHorseFileAsStored(const THorse& Horse, const QString& FileName)
{
    // The scope switches the rule on for this save, so HorseSavedInPlace consults the writer even
    // outside a register-wide save.
    const TStableFileScope rule;
    const std::unique_ptr<THorse> saved = HorseSavedInPlace(Horse);
    (saved ? *saved : Horse).Savetofile(FileName);
}
