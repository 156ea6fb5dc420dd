#pragma once

#include <QString>

// Every message box of the program goes through this, so that tests can answer them by script.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Reply { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;
    virtual Reply message(Icon icon, const QString& title, const QString& text, Buttons buttons) = 0;

    void information(const QString& title, const QString& text) {
        message(Icon::Information, title, text, Buttons::Ok);
    }
    void warning(const QString& title, const QString& text) {
        message(Icon::Warning, title, text, Buttons::Ok);
    }
    void error(const QString& title, const QString& text) { message(Icon::Error, title, text, Buttons::Ok); }
};

// The prompter in use; without one installed, messages go to the log and questions are
// declined (No or Cancel). While the program is ending (modMain::EndProgram) boxes are turned
// down unshown in the same way.
Prompter& prompter();
// Installs p (not owned); nullptr restores the logging prompter.
void setPrompter(Prompter* p);
