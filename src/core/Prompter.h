#pragma once

#include <QString>

#include <optional>

// Every message box, input box and file dialog of the program goes through this, so that tests
// can answer them by script.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Reply { Ok, Cancel, Yes, No };

    enum class FileDialog { Open, Save };
    struct FileRequest {
        QString title;
        // Description and pattern, each followed by "|", as many pairs as offered:
        // "(*.csv)|*.csv|All files|*".
        QString filter;
        QString proposedName;
        QString startFolder;
        // Without the dot; added to a name chosen without an extension.
        QString defaultExtension;
        // Saving: ask before an existing file is replaced.
        bool confirmOverwrite = false;
    };
    enum class FileOutcome { Chosen, Cancelled, InvalidName };
    struct FileChoice {
        FileOutcome outcome = FileOutcome::Cancelled;
        QString path; // when Chosen
    };

    virtual ~Prompter() = default;
    virtual Reply message(Icon icon, const QString& title, const QString& text, Buttons buttons) = 0;
    // A prompter that shows no dialogs declines: Cancelled.
    virtual FileChoice chooseFile(FileDialog kind, const FileRequest& request);
    FileChoice openFile(const FileRequest& request) { return chooseFile(FileDialog::Open, request); }
    FileChoice saveFile(const FileRequest& request) { return chooseFile(FileDialog::Save, request); }
    // An input box with a prompt, a title and a default text: the text as typed, or nothing when
    // it was cancelled. A prompter that shows no dialogs declines: nothing.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText);

    void information(const QString& title, const QString& text) {
        message(Icon::Information, title, text, Buttons::Ok);
    }
    void warning(const QString& title, const QString& text) {
        message(Icon::Warning, title, text, Buttons::Ok);
    }
    void error(const QString& title, const QString& text) { message(Icon::Error, title, text, Buttons::Ok); }
    // A question that only Yes agrees to: No, Cancel and a closed box all decline.
    bool askedYes(Icon icon, const QString& title, const QString& question, Buttons buttons) {
        return message(icon, title, question, buttons) == Reply::Yes;
    }
};

// The prompter in use; without one installed, messages go to the log and questions, input boxes
// and file dialogs are declined (No or Cancel). While the program is ending (modMain::EndProgram) boxes are
// turned down unshown in the same way.
Prompter& prompter();
// Installs p (not owned); nullptr restores the logging prompter.
void setPrompter(Prompter* p);
