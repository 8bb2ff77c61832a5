#pragma once
// The loop that asks for a new name when a proposed name is already taken, until the
// name is valid and free. The question itself is asked by the installed asker (the
// window library's TfrmNameConflict, see uNameConflictFormWidgets).

#include <QString>
#include <QStringList>

#include <functional>

// Asks the user for a name: OldName, the suggestion; true with the answer on OK.
using TNameConflictAsker =
    std::function<bool(const QString& OldName, const QString& Suggested, QString& AcceptedName)>;

// The asker ResolveNameConflict uses when it is given none; empty by default.
void SetNameConflictAsker(TNameConflictAsker Asker);
// The installed asker; empty when none is installed.
const TNameConflictAsker& NameConflictAsker();

// Asks (through Asker, by default the installed asker) until the answer, sanitised
// (SanitizeName), passes ValidateName(name, 50, < > " / \ | ? *) and is in neither list
// (letter case of A to Z ignored). A name that fails validation is reported through
// UserNotifier() and offered again; a taken name is followed by the GetUniqueName
// proposal. Returns the accepted name, or an empty text when the user cancelled (or
// when no asker is installed).
QString ResolveNameConflict(const QString& OldName, const QString& ProposedName, const QStringList& LocalNames,
                            const QStringList& ServerNames, const TNameConflictAsker& Asker = {});
