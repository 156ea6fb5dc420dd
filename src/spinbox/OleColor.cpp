#include "spinbox/OleColor.h"

namespace OleColors {
namespace {

constexpr OleColor SystemColorFlag = 0x80000000;

struct SystemColor {
    quint32 number;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour numbers that have a counterpart in a Qt palette.
constexpr SystemColor SystemColors[] = {
    {1, QPalette::Active, QPalette::Window},           // desktop
    {2, QPalette::Active, QPalette::Highlight},        // active caption
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window background
    {6, QPalette::Active, QPalette::Shadow},           // window frame
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {9, QPalette::Active, QPalette::HighlightedText},  // caption text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // light
    {23, QPalette::Active, QPalette::ToolTipText},     // info text
    {24, QPalette::Active, QPalette::ToolTipBase},     // info background
};

} // namespace

QColor ToQColor(OleColor color, const QPalette& palette) {
    if ((color & SystemColorFlag) != 0) {
        const quint32 number = color & 0xFF;
        for (const SystemColor& s : SystemColors)
            if (s.number == number)
                return palette.color(s.group, s.role);
        return palette.color(QPalette::Active, QPalette::Button);
    }
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace OleColors
