#pragma once

#include "core/Prompter.h"

// Message boxes, input boxes and file dialogs on screen.
class WidgetPrompter final : public Prompter {
public:
    Reply message(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
    FileChoice chooseFile(FileDialog kind, const FileRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
};

// The file dialog's name filters of a "description|pattern|..." filter: "(*.csv)|*.csv" gives
// "(*.csv)", "Text|*.txt;*.log" gives "Text (*.txt *.log)".
QStringList NameFiltersOf(const QString& filter);
