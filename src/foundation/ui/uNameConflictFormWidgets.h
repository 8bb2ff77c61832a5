#pragma once
// The question for a new name when a proposed name is already taken.

#include "foundation/translation/uNameConflictForm.h"

#include <QDialog>
#include <QString>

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

// Makes TfrmNameConflict::Execute the asker of ResolveNameConflict (at start-up).
void InstallNameConflictForm();
