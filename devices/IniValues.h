#pragma once

#include "base/Values.h"

#include <optional>
#include <string_view>

// Named byte values in the text of an INI file:
//
//   [section]
//   name=@ByteArray(bytes)
//
// Inside the parentheses a byte stands for itself unless it is a control
// byte, a byte of 0x7F or above, a backslash or a double quote: those are
// written as \xHH (or \0, \t, \n, \r, \\, \"), and a hexadecimal digit that
// follows a \x escape is escaped too, so that a reader which takes every hex
// digit after \x reads the same bytes. A value holding ';', ',' or '=' is
// quoted. A plain value (no @ByteArray) reads as its own bytes, after the
// same escapes and quotes are undone.
//
// Reading never fails on odd text: lines that are neither a section, a
// comment nor name=value are passed over, and a broken escape reads as the
// bytes it was made of.
namespace ini {

// The value of `name` in `section`; nothing when either is missing.
std::optional<AnsiString> ReadValue(std::string_view text, std::string_view section, std::string_view name);

// The text with `name` in `section` set to `bytes`: the first line that held
// the name is replaced, or the line is added at the end of the section, or a
// new section is added at the end. Every other line stays as it was.
AnsiString WriteValue(std::string_view text, std::string_view section, std::string_view name, std::string_view bytes);

// The escaped form of a value (with its @ByteArray(...) and any quotes), and
// back.
AnsiString EncodeValue(std::string_view bytes);
AnsiString DecodeValue(std::string_view written);

} // namespace ini
