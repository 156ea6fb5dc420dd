#include "core/Prompter.h"

#include "core/ProgramEnd.h"

#include <QDebug>

namespace {

// Writes each box to the log instead of showing it, and agrees to nothing: a question is
// answered No (or Cancel), so that no unattended run writes to the analyser.
class DecliningPrompter final : public Prompter {
public:
    explicit DecliningPrompter(const char* prefix) : prefix_(prefix) {}
    Reply message(Icon, const QString& title, const QString& text, Buttons buttons) override {
        qInfo().noquote() << prefix_ << title << ":" << text;
        return buttons == Buttons::Ok ? Reply::Ok : buttons == Buttons::YesNo ? Reply::No : Reply::Cancel;
    }
    FileChoice chooseFile(FileDialog kind, const FileRequest& request) override {
        qInfo().noquote() << prefix_ << (kind == FileDialog::Open ? "open" : "save")
                          << "file dialog declined:" << request.startFolder << request.proposedName;
        return {};
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString&) override {
        qInfo().noquote() << prefix_ << "input box declined:" << title << ":" << prompt;
        return std::nullopt;
    }

private:
    const char* prefix_;
};

DecliningPrompter loggingPrompter("box:");
DecliningPrompter endingPrompter("not shown, the program is ending:");
Prompter* current = &loggingPrompter;

} // namespace

Prompter::FileChoice Prompter::chooseFile(FileDialog, const FileRequest&) {
    return {};
}

std::optional<QString> Prompter::input(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

Prompter& prompter() {
    return modMain::ProgramEnding() ? endingPrompter : *current;
}

void setPrompter(Prompter* p) {
    current = p ? p : &loggingPrompter;
}
