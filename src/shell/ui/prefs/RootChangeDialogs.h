#pragma once
// The questions of the data-root change as dialogs.

#include "shell/prefs/DataRootChange.h"

#include <QDialog>

class QButtonGroup;
class QWidget;

// A task dialog: title, text, radio choices and one OK button. Chosen() is the index of
// the checked choice (the first at start).
class TRadioTaskDialog : public QDialog {
    Q_OBJECT
public:
    TRadioTaskDialog(const QString& Caption, const QString& Title, const QString& Text,
                     const QStringList& Choices, QWidget* parent = nullptr);
    int Chosen() const;

private:
    QButtonGroup* FGroup;
};

class TWidgetRootChangeAsker final : public IRootChangeAsker {
public:
    explicit TWidgetRootChangeAsker(QWidget* Parent) : FParent(Parent) {}
    TRootChoice ChooseRoot(const QString& Caption, const QString& Title, const QString& Text,
                           const QStringList& Choices) override;
    QString PickFolder(const QString& StartFolder) override;
    bool Confirm(const QString& Caption, const QString& Instruction, const QString& Text) override;
    bool KeepBackup(const QString& Caption, const QString& Title, const QString& KeepText,
                    const QString& DeleteText) override;

private:
    QWidget* FParent;
};
