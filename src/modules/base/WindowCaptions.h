#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QWidget;

// Captions of a window from the text dictionary: one table of control names and the texts
// that make up each caption, applied by one routine.
namespace modulewindow {

// A piece of a caption: a dictionary key, or a fixed text.
struct CaptionPart {
    bool isKey = true;
    const char* text = "";
};
constexpr CaptionPart Key(const char* key) {
    return {true, key};
}
constexpr CaptionPart Fixed(const char* text) {
    return {false, text};
}

// A control (or the window itself, by its own name) and its caption's pieces in order.
struct Caption {
    QString control;
    std::vector<CaptionPart> parts;
};

// Sets the program's text font on the window and every caption of the table. A control the
// window does not have is skipped, and so is a caption with a key the dictionary lacks: that
// control keeps the caption of its design.
void ApplyCaptions(QWidget& window, const std::vector<Caption>& table);

// The name of element `index` of a control array: "cmdKal" and 3 give "cmdKal_3".
QString ElementName(const char* array, int index);

} // namespace modulewindow
