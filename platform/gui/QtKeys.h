#pragma once

#include "platform/KeyMap.h"

#include <Qt>

namespace platform {

// The Windows virtual-key code of a Qt key, 0 when it has none. The keypad
// modifier selects the numeric-keypad codes.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

int ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton, bool doubleClick = false);

// Installs (once) the application-wide filter that keeps the held-key table up
// to date from the key and mouse events of every window. Needs a QApplication.
void InstallKeyTracking();

} // namespace platform
