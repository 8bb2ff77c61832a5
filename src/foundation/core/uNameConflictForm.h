#pragma once
// The question for a new name when a proposed name is already taken, and the loop that
// asks it until the name is valid and free.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmNameConflict : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNameConflict(QWidget* parent = nullptr);

    // Asks for a name, offering Suggested. True, with the typed name trimmed in
    // AcceptedName, when the user pressed OK; false (AcceptedName empty) otherwise.
    // The form lives for this one question. OldName plays no part in the question.
    static bool Execute(const QString& OldName, const QString& Suggested, QString& AcceptedName);

    QLabel* lblNameChangeInstruction;
    QLineEdit* edNewName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// Asks the user for a name: OldName, the suggestion; true with the answer on OK.
using TNameConflictAsker =
    std::function<bool(const QString& OldName, const QString& Suggested, QString& AcceptedName)>;

// Asks (through Asker, by default TfrmNameConflict::Execute) until the answer, sanitised
// (SanitizeName), passes ValidateName(name, 50, < > " / \ | ? *) and is in neither list
// (letter case of A to Z ignored). A name that fails validation is reported through
// UserNotifier() and offered again; a taken name is followed by the GetUniqueName
// proposal. Returns the accepted name, or an empty text when the user cancelled.
QString ResolveNameConflict(const QString& OldName, const QString& ProposedName, const QStringList& LocalNames,
                            const QStringList& ServerNames, const TNameConflictAsker& Asker = {});
