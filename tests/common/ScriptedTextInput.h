#pragma once
// A scripted text input asker: each question takes the next scripted answer (a text, or
// nothing for Cancel; Cancel when the script is used up) and is recorded. Installs itself
// while it lives.

#include "shell/commands/uMainCommands.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TScriptedTextInput {
public:
    struct TQuestion {
        QString Caption;
        QString Prompt;
        QString Default;
    };

    explicit TScriptedTextInput(QList<std::optional<QString>> Script = {}) : Answers(std::move(Script))
    {
        SetTextInputAsker([this](const QString& Caption, const QString& Prompt, const QString& Default) {
            Questions.append({Caption, Prompt, Default});
            if (Answers.isEmpty())
                return std::optional<QString>();
            return Answers.takeFirst();
        });
    }
    ~TScriptedTextInput() { SetTextInputAsker(nullptr); }
    TScriptedTextInput(const TScriptedTextInput&) = delete;
    TScriptedTextInput& operator=(const TScriptedTextInput&) = delete;

    QList<std::optional<QString>> Answers;
    QList<TQuestion> Questions;
};
