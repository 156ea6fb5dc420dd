/*
 * Plays the user at the program's prompts: each call records its request, runs the hook if one is
 * set, then takes the next scripted answer or a default. The hook runs before the script is read,
 * so it can still queue the answer to the box it sees.
 */
#include "ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter() {
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() {
    // Leaves no prompter installed instead of putting an earlier one back.
    setPrompter(nullptr);
}

Prompter::Reply ScriptedPrompter::message(Icon icon, const QString& title, const QString& text,
                                          Buttons buttons) {
    shown.append({icon, title, text, buttons});
    if (whenShown)
        whenShown();
    if (!replies.isEmpty())
        return replies.takeFirst();
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Reply::Yes : Reply::Ok;
}

Prompter::FileChoice ScriptedPrompter::chooseFile(FileDialog kind, const FileRequest& request) {
    fileDialogs.append({kind, request});
    if (whenShown)
        whenShown();
    return fileChoices.isEmpty() ? FileChoice{} : fileChoices.takeFirst();
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title,
                                               const QString& defaultText) {
    inputsShown.append({prompt, title, defaultText});
    if (whenShown)
        whenShown();
    return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
}
