#pragma once

#include "base/Values.h"

#include <string>
#include <vector>

// How a program's parameter text becomes the arguments another program is
// started with. The text is Windows-1252; each argument comes out in the
// system's 8-bit encoding (UTF-8), which is what the started program expects
// of its arguments.
//
// Double quotes group, and three quotes in a row stand for one literal quote;
// nothing else is interpreted (no shell, no backslash escapes). Whitespace
// outside quotes separates arguments; it is whitespace as Unicode has it, so
// the no-break space (0xA0) separates too. An empty pair of quotes gives no
// argument of its own, and quotes left open at the end are dropped.
namespace platform {

std::vector<std::string> splitArguments(const AnsiString& parameters);

// Whether Unicode counts the character as whitespace (the separator
// categories and the ASCII and Latin-1 controls that break text).
bool isUnicodeSpace(char32_t character);

} // namespace platform
