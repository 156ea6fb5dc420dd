/*
 * Translates Qt keys, modifiers and mouse buttons into the numbers the spin box hands to its host,
 * and turns a character back into a Qt key. Key lookup handles contiguous ranges by arithmetic and
 * the rest through two tables. The functions keep no state, so call order doesn't matter.
 */
#include "spinbox/HostKeys.h"

#include <QChar>

namespace HostKeys {
namespace {

struct KeyPair {
    int qtKey;
    int hostKey;
};

// Several Qt keys may share one host number, as Tab and Backtab share 9, so the table can't be
// inverted.
constexpr KeyPair NamedKeys[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},        {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},        {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},           {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},        {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},         {Qt::Key_Meta, 91},        {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},      {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
};

// These keys also have main-keyboard numbers, except asterisk: minus is 109 here but 189 in
// NamedKeys.
constexpr KeyPair KeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Slash, 111},
};

} // namespace

int HostKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Keypad 5 gives 96 + 5 = 101; the main-row 5 stays 53.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    // F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // Must run before the NamedKeys search, or keypad minus would give 189. Keypad keys not listed
    // here, such as Enter, fall through to it.
    if (keypad)
        for (const KeyPair& k : KeypadKeys)
            if (k.qtKey == qtKey)
                return k.hostKey;
    for (const KeyPair& k : NamedKeys)
        if (k.qtKey == qtKey)
            return k.hostKey;
    // SpinnerBox tells this 0 apart from a host zeroing a real code, which swallows the key.
    return 0;
}

int HostShiftMask(Qt::KeyboardModifiers modifiers) {
    // Shift with Alt gives 1 + 4 = 5; other modifiers are dropped.
    return (modifiers.testFlag(Qt::ShiftModifier) ? ShiftMask : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? CtrlMask : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? AltMask : 0);
}

int HostButtonMask(Qt::MouseButtons buttons) {
    // The unqualified names are this namespace's masks, not Qt's. Left and right together give 3.
    return (buttons.testFlag(Qt::LeftButton) ? LeftButton : 0) |
           (buttons.testFlag(Qt::RightButton) ? RightButton : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? MiddleButton : 0);
}

int QtKeyForCharacter(int character) {
    switch (character) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    // A QChar holds one 16-bit unit, so larger values would be truncated by the cast.
    if (character < 0 || character > 0xFFFF)
        return Qt::Key_unknown;
    // Upper-casing makes "a" (97) give 65, Qt::Key_A.
    return QChar(static_cast<char16_t>(character)).toUpper().unicode();
}

} // namespace HostKeys
