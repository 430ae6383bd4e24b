/*
 * Maps Qt key codes to Windows virtual-key codes, and Qt modifiers and buttons to a shift-state
 * bit set. VirtualKeyOf first tries the keypad codes when the keypad modifier is set. It then
 * tries the consecutive ranges of digits, letters and function keys, and last searches the table
 * of the remaining keys. ShiftStateOf ORs in one bit for each modifier, each button and a double
 * click.
 */
#include "platform/gui/QtKeys.h"

#include <iterator>

namespace platform {

namespace {

// One row of a lookup table. Several Qt keys may share one code, as shifted and unshifted
// punctuation do.
struct KeyEntry {
    int qtKey;
    int vk;
};

// Keys whose code does not follow from a range below. Shifted punctuation
// takes the code of the unshifted key of a US keyboard, as the system reports it.
constexpr KeyEntry keyTable[] = {
    { Qt::Key_Backspace, 8 },
    { Qt::Key_Tab, 9 },
    { Qt::Key_Backtab, 9 },
    { Qt::Key_Clear, 12 },
    { Qt::Key_Return, 13 },
    { Qt::Key_Enter, 13 },
    { Qt::Key_Shift, 16 },
    { Qt::Key_Control, 17 },
    { Qt::Key_Alt, 18 },
    { Qt::Key_AltGr, 18 },
    { Qt::Key_Pause, 19 },
    { Qt::Key_CapsLock, 20 },
    { Qt::Key_Escape, 27 },
    { Qt::Key_Space, 32 },
    { Qt::Key_PageUp, 33 },
    { Qt::Key_PageDown, 34 },
    { Qt::Key_End, 35 },
    { Qt::Key_Home, 36 },
    { Qt::Key_Left, 37 },
    { Qt::Key_Up, 38 },
    { Qt::Key_Right, 39 },
    { Qt::Key_Down, 40 },
    { Qt::Key_Select, 41 },
    { Qt::Key_Printer, 42 },
    { Qt::Key_Execute, 43 },
    { Qt::Key_Print, 44 },
    { Qt::Key_Insert, 45 },
    { Qt::Key_Delete, 46 },
    { Qt::Key_Help, 47 },
    { Qt::Key_ParenRight, 48 },
    { Qt::Key_Exclam, 49 },
    { Qt::Key_At, 50 },
    { Qt::Key_NumberSign, 51 },
    { Qt::Key_Dollar, 52 },
    { Qt::Key_Percent, 53 },
    { Qt::Key_AsciiCircum, 54 },
    { Qt::Key_Ampersand, 55 },
    { Qt::Key_Asterisk, 56 },
    { Qt::Key_ParenLeft, 57 },
    { Qt::Key_Meta, 91 },
    { Qt::Key_Super_L, 91 },
    { Qt::Key_Super_R, 92 },
    { Qt::Key_Menu, 93 },
    { Qt::Key_Sleep, 95 },
    { Qt::Key_NumLock, 144 },
    { Qt::Key_ScrollLock, 145 },
    { Qt::Key_Semicolon, 186 },
    { Qt::Key_Colon, 186 },
    { Qt::Key_Equal, 187 },
    { Qt::Key_Plus, 187 },
    { Qt::Key_Comma, 188 },
    { Qt::Key_Less, 188 },
    { Qt::Key_Minus, 189 },
    { Qt::Key_Underscore, 189 },
    { Qt::Key_Period, 190 },
    { Qt::Key_Greater, 190 },
    { Qt::Key_Slash, 191 },
    { Qt::Key_Question, 191 },
    { Qt::Key_QuoteLeft, 192 },
    { Qt::Key_AsciiTilde, 192 },
    { Qt::Key_BracketLeft, 219 },
    { Qt::Key_BraceLeft, 219 },
    { Qt::Key_Backslash, 220 },
    { Qt::Key_Bar, 220 },
    { Qt::Key_BracketRight, 221 },
    { Qt::Key_BraceRight, 221 },
    { Qt::Key_Apostrophe, 222 },
    { Qt::Key_QuoteDbl, 222 },
};

// Keys of the numeric keypad (with the keypad modifier).
constexpr KeyEntry keypadTable[] = {
    { Qt::Key_Asterisk, 106 },
    { Qt::Key_Plus, 107 },
    { Qt::Key_Minus, 109 },
    { Qt::Key_Period, 110 },
    { Qt::Key_Comma, 110 },
    { Qt::Key_Slash, 111 },
    { Qt::Key_Enter, 13 },
    { Qt::Key_Return, 13 },
};

// Linear search over [begin, end) that returns the first match's code. It returns 0 when the key
// is absent, which callers take as no code.
int lookUp(const KeyEntry* begin, const KeyEntry* end, int qtKey)
{
    for (const KeyEntry* entry = begin; entry != end; ++entry) {
        if (entry->qtKey == qtKey) return entry->vk;
    }
    return 0;
}

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits become 96..105: Key_5 gives 96 + 5 = 101. A keypad key that keypadTable lacks
    // gets 0 from lookUp and falls through to the ordinary mapping below.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        if (int vk = lookUp(std::begin(keypadTable), std::end(keypadTable), qtKey)) return vk;
    }
    // Digits become 48..57 and letters 65..90: Key_7 gives 48 + 7 = 55, and Key_C gives 65 + 2 =
    // 67.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    // F1..F24 become 112..135: F12 gives 112 + 11 = 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // Every other key comes from keyTable, or 0 when it is not there.
    return lookUp(std::begin(keyTable), std::end(keyTable), qtKey);
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    int state = 0;
    // Each flag adds its own bit independently. Ctrl held with the left button down gives Ctrl |
    // Left, and no flags give 0.
    if (modifiers & Qt::ShiftModifier) state |= ShiftBits::Shift;
    if (modifiers & Qt::AltModifier) state |= ShiftBits::Alt;
    if (modifiers & Qt::ControlModifier) state |= ShiftBits::Ctrl;
    if (buttons & Qt::LeftButton) state |= ShiftBits::Left;
    if (buttons & Qt::RightButton) state |= ShiftBits::Right;
    if (buttons & Qt::MiddleButton) state |= ShiftBits::Middle;
    if (doubleClick) state |= ShiftBits::Double;
    return state;
}

} // namespace platform
