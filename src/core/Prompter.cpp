#include "core/Prompter.h"

#include "core/ProgramEnd.h"

#include <QDebug>

namespace {

class LoggingPrompter final : public Prompter {
public:
    Reply message(Icon, const QString& title, const QString& text, Buttons buttons) override {
        qInfo().noquote() << title << ":" << text;
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Reply::Yes : Reply::Ok;
    }
};

// Once the program is ending no box is shown, and none is taken as agreed to.
class EndingPrompter final : public Prompter {
public:
    Reply message(Icon, const QString& title, const QString& text, Buttons buttons) override {
        qInfo().noquote() << "not shown, the program is ending:" << title << ":" << text;
        return buttons == Buttons::Ok ? Reply::Ok : buttons == Buttons::YesNo ? Reply::No : Reply::Cancel;
    }
};

LoggingPrompter loggingPrompter;
EndingPrompter endingPrompter;
Prompter* current = &loggingPrompter;

} // namespace

Prompter& prompter() {
    return modMain::ProgramEnding() ? endingPrompter : *current;
}

void setPrompter(Prompter* p) {
    current = p ? p : &loggingPrompter;
}
