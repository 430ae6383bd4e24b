#pragma once

// The case of the ASCII letters alone, the same under every locale: for
// keywords, patterns, file names and extensions, whose other bytes keep
// theirs. (The C library's toupper follows the process's locale, which the
// application object sets from the user's: under a Turkish one 'i' would not
// become 'I'.)
constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
