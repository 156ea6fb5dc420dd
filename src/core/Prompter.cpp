#include "core/Prompter.h"

#include <QDebug>

namespace {

class LoggingPrompter final : public Prompter {
public:
    Reply message(Icon, const QString& title, const QString& text, Buttons buttons) override {
        qInfo().noquote() << title << ":" << text;
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Reply::Yes : Reply::Ok;
    }
};

LoggingPrompter loggingPrompter;
Prompter* current = &loggingPrompter;

} // namespace

Prompter& prompter() {
    return *current;
}

void setPrompter(Prompter* p) {
    current = p ? p : &loggingPrompter;
}
