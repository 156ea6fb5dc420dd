#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QString>

#include <functional>

// Answers message boxes from a script and records every box shown. Installed for the
// lifetime of the object.
class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        Buttons buttons;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    struct FileShown {
        FileDialog kind;
        FileRequest request;
    };
    struct InputShown {
        QString prompt;
        QString title;
        QString defaultText;
    };

    Reply message(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
    FileChoice chooseFile(FileDialog kind, const FileRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;

    // Replies given in order; when the script is used up, Ok (or Yes) is given.
    QList<Reply> replies;
    QList<Shown> shown;
    // File dialogs: choices given in order; when the script is used up, Cancel.
    QList<FileChoice> fileChoices;
    QList<FileShown> fileDialogs;
    // Input boxes: texts typed in order (nothing: cancelled); when the script is used up, Cancel.
    QList<std::optional<QString>> inputs;
    QList<InputShown> inputsShown;
    // Called as each box, input box or file dialog is shown, before it is answered.
    std::function<void()> whenShown;
};
