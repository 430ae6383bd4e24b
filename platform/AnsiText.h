#pragma once

#include "base/Values.h"

// Texts are bytes in Windows-1252. Every byte maps to one character and back
// to the same byte; the five bytes that Windows-1252 leaves undefined map to
// the control characters of the same value, as the system's own conversion
// does. (Texts cross into widgets and back through platform/gui/QtText.h.)
namespace platform {

// The byte of one character; false when Windows-1252 has none for it.
bool characterToByte(char32_t character, char& byte);

// The character of one byte.
char32_t byteToCharacter(unsigned char byte);

} // namespace platform
