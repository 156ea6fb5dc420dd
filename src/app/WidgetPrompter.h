#pragma once

#include "core/Prompter.h"

// Message boxes on screen.
class WidgetPrompter final : public Prompter {
public:
    Reply message(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
};
