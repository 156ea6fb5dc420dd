/*
 * Checks the conversions between Qt's codes and the numbers a host expects, for keys, shift
 * states, mouse buttons and colours. The functions under test depend on their arguments alone, so
 * the tests share no state and may run in any order. Key codes go from Qt to the host, characters
 * go back to a Qt key, and colours are resolved against a palette the test fills in.
 */
#include "spinbox/HostKeys.h"
#include "spinbox/OleColor.h"

#include <gtest/gtest.h>

using namespace HostKeys;

// The keypad modifier selects a different number for the same Qt key: 5 gives 48 + 5 = 53 on the
// main row but 96 + 5 = 101 on the keypad. A key without a number gives 0.
TEST(HostKeys, QtKeysBecomeVirtualKeyNumbers) {
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int hostKey;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},         {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_5, Qt::NoModifier, 53},         {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Delete, Qt::NoModifier, 46},    {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Left, Qt::NoModifier, 37},      {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_F1, Qt::NoModifier, 112},       {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Minus, Qt::NoModifier, 189},    {Qt::Key_Colon, Qt::ShiftModifier, 0}, // no key of its own
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostKeyCode(c.qtKey, c.modifiers), c.hostKey) << std::hex << c.qtKey;
}

TEST(HostKeys, ShiftAndButtonMasks) {
    EXPECT_EQ(HostShiftMask(Qt::NoModifier), 0);
    EXPECT_EQ(HostShiftMask(Qt::ShiftModifier | Qt::AltModifier), ShiftMask | AltMask);
    // The keypad flag has no bit in the host's mask and must drop out.
    EXPECT_EQ(HostShiftMask(Qt::ControlModifier | Qt::KeypadModifier), CtrlMask);
    EXPECT_EQ(HostButtonMask(Qt::LeftButton), 1);
    // Right is 2 and middle is 4, so both together give 6.
    EXPECT_EQ(HostButtonMask(Qt::RightButton | Qt::MiddleButton), 6);
}

TEST(HostKeys, ReplacementCharactersGetTheKeyThatTypesThem) {
    EXPECT_EQ(QtKeyForCharacter('7'), Qt::Key_7);
    EXPECT_EQ(QtKeyForCharacter('a'), Qt::Key_A);
    EXPECT_EQ(QtKeyForCharacter(8), Qt::Key_Backspace);
    EXPECT_EQ(QtKeyForCharacter(-1), Qt::Key_unknown);
}

TEST(OleColor, FixedColoursAreBlueGreenRedAndSystemColoursFollowThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Base, QColor(4, 5, 6));
    EXPECT_EQ(OleColors::ToQColor(0x000000FF, palette), QColor(255, 0, 0));
    EXPECT_EQ(OleColors::ToQColor(0x00FF0000, palette), QColor(0, 0, 255));
    // Red sits in the lowest byte: 0x56 is red, 0x34 green and 0x12 blue.
    EXPECT_EQ(OleColors::ToQColor(0x00123456, palette), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(OleColors::ToQColor(OleColors::ButtonFace, palette), QColor(1, 2, 3));
    EXPECT_EQ(OleColors::ToQColor(0x80000005, palette), QColor(4, 5, 6));
    EXPECT_EQ(OleColors::ToQColor(0x800000FF, palette), QColor(1, 2, 3)); // unknown: button face
}
