#include "uNameConflictForm.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/translation/TranslatedMessages.h"

namespace {

TNameConflictAsker& AskerSlot()
{
    static TNameConflictAsker asker;
    static const bool registered = RegisterProgramStateReset([] { AskerSlot() = {}; });
    Q_UNUSED(registered);
    return asker;
}

} // namespace

void SetNameConflictAsker(TNameConflictAsker Asker)
{
    AskerSlot() = std::move(Asker);
}

const TNameConflictAsker& NameConflictAsker() { return AskerSlot(); }

QString ResolveNameConflict(const QString& OldName, const QString& ProposedName, const QStringList& LocalNames,
                            const QStringList& ServerNames, const TNameConflictAsker& Asker)
{
    const TNameConflictAsker ask = Asker ? Asker : AskerSlot();
    if (!ask)
        return QString();
    QString suggestion = ProposedName;
    for (;;) {
        QString accepted;
        if (!ask(OldName, suggestion, accepted))
            return QString();
        QString name = SanitizeName(accepted);
        try {
            name = ValidateName(name, 50, NameIllegalCharacters());
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(e.Message());
            suggestion = name;
            continue;
        }
        if (!NameExists(name, &LocalNames, &ServerNames))
            return name;
        suggestion = GetUniqueName(name, &LocalNames, &ServerNames);
    }
}
