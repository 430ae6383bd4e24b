/*
 * Reads and rewrites single name=value entries in INI text whose values are byte strings wrapped
 * as @ByteArray(...). SplitLines breaks the text into Line records that keep each line's own
 * ending, and SectionOf and EntryOf classify a line. ReadValue and WriteValue walk those lines,
 * noting whether they are inside the wanted section. Values pass through EncodeValue on write and
 * DecodeValue on read, which share the hex-escape rule so that bytes survive a round trip. Line
 * and Entry views point into the caller's text, which must stay alive while they are used.
 */
#include "devices/IniValues.h"

#include <vector>

namespace ini {
namespace {

// Written by EncodeValue and matched by DecodeValue; together with a closing ')' it marks a value
// as a byte array.
constexpr std::string_view byteArrayOpen = "@ByteArray(";

// Spaces and tabs are stripped from both ends, but '\r' only from the end, so " a=b\r" gives
// "a=b". An all-blank input gives an empty view.
std::string_view Trim(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    size_t last = text.size();
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r'))
        --last;
    return text.substr(first, last - first);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Assumes IsHexDigit has already passed; any other char falls through to the upper-case formula.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// A line of the file, without its line end.
struct Line {
    std::string_view text;
    std::string_view end;
};

// Each line's end keeps its own "\r\n" or "\n", so WriteValue can write it back unchanged. A last
// line with no newline gets an empty end. Empty text gives no lines, and a trailing newline adds
// no empty line: "a\r\nb\n" gives {"a","\r\n"} and {"b","\n"}.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({ text.substr(start), {} });
            break;
        }
        size_t contentEnd = newline;
        // A '\r' counts as part of the ending only when it sits right before the '\n'.
        if (contentEnd > start && text[contentEnd - 1] == '\r') --contentEnd;
        lines.push_back({ text.substr(start, contentEnd - start), text.substr(contentEnd, newline + 1 - contentEnd) });
        start = newline + 1;
    }
    return lines;
}

// The section a line opens, if it opens one.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    // The text needs at least '[' and one more char. Anything after the first ']' is ignored, and
    // "[]" gives an empty section name.
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    const size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed.substr(1, close - 1);
}

// The name and written value of a name=value line.
struct Entry {
    std::string_view name;
    std::string_view value;
};

std::optional<Entry> EntryOf(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    // Blank lines, comments and lines starting with '[' are never entries, so a "[abc" line
    // without ']' is neither a section nor an entry.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' || trimmed.front() == '[')
        return std::nullopt;
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // The split is at the first '=', so the value may itself hold '='. Both parts are trimmed: "
    // key = v " yields "key" and "v".
    return Entry { Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1)) };
}

// Always two lower-case digits: byte 0x7F gives \x7f.
void AppendHexEscape(AnsiString& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

} // namespace

// The escaped body is built first and wrapped afterwards, because whether quotes are needed is
// known only after every byte has been seen.
AnsiString EncodeValue(std::string_view bytes)
{
    AnsiString body;
    body.reserve(bytes.size() + 16);
    // Set after \0 or a \x escape. A hex digit that follows is then escaped as well and the flag
    // stays set, so 0x01 'a' 'b' gives \x01\x61\x62 rather than \x01ab, which a reader taking
    // every hex digit would merge into one byte.
    bool escapeNextHexDigit = false;
    bool needsQuotes = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Tested on each raw byte before escaping, so one separator anywhere quotes the whole
        // written value.
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextHexDigit && IsHexDigit(c)) {
            AppendHexEscape(body, byte);
            continue;
        }
        escapeNextHexDigit = false;
        switch (c) {
        case '\0':
            body += "\\0";
            escapeNextHexDigit = true;
            break;
        case '\t':
            body += "\\t";
            break;
        case '\n':
            body += "\\n";
            break;
        case '\r':
            body += "\\r";
            break;
        case '\\':
        case '"':
            body += '\\';
            body += c;
            break;
        default:
            // Control bytes without a short escape, and every byte of 0x7F and above, become \xHH.
            // Printable ASCII, including spaces and the separators, is copied as it is.
            if (byte < 0x20 || byte >= 0x7F) {
                AppendHexEscape(body, byte);
                escapeNextHexDigit = true;
            } else {
                body += c;
            }
        }
    }
    AnsiString written(byteArrayOpen);
    written += body;
    written += ')';
    // The quotes go around the whole @ByteArray(...) form, not only the body.
    if (needsQuotes) return '"' + written + '"';
    return written;
}

// Undoes escapes and drops quotes in one pass. Only then is an @ByteArray( ... ) wrapper stripped,
// if the unescaped result has one.
AnsiString DecodeValue(std::string_view written)
{
    written = Trim(written);
    AnsiString plain;
    plain.reserve(written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '"') continue; // quotes only keep separators and spaces literal
        // A lone backslash at the very end is kept as a plain byte.
        if (c != '\\' || i + 1 == written.size()) {
            plain += c;
            continue;
        }
        const char kind = written[++i];
        switch (kind) {
        case '0':
            plain += '\0';
            break;
        case 'a':
            plain += '\a';
            break;
        case 'b':
            plain += '\b';
            break;
        case 'f':
            plain += '\f';
            break;
        case 'n':
            plain += '\n';
            break;
        case 'r':
            plain += '\r';
            break;
        case 't':
            plain += '\t';
            break;
        case 'v':
            plain += '\v';
            break;
        case 'x': {
            size_t next = i + 1;
            unsigned value = 0; // the last two digits make the byte
            while (next < written.size() && IsHexDigit(written[next])) {
                // Masking to 0xFF keeps only the last two digits. For \x123 the value goes 0x1,
                // 0x12, then 0x123 & 0xFF = 0x23.
                value = ((value << 4) | static_cast<unsigned>(HexValue(written[next]))) & 0xFFu;
                ++next;
            }
            if (next == i + 1) {
                plain += "\\x"; // no digits: the bytes as written
            } else {
                plain += static_cast<char>(value);
                // Leaves i on the last digit, so the loop's ++i moves past it.
                i = next - 1;
            }
            break;
        }
        default:
            plain += kind; // \\, \", \' and any other escaped byte stand for themselves
        }
    }
    // The check needs at least one byte beyond the prefix, so "@ByteArray()" gives an empty
    // string. A value lacking the prefix or the closing ')' is returned whole.
    if (plain.size() > byteArrayOpen.size() && plain.compare(0, byteArrayOpen.size(), byteArrayOpen) == 0
        && plain.back() == ')')
        return plain.substr(byteArrayOpen.size(), plain.size() - byteArrayOpen.size() - 1);
    return plain;
}

// Answers from the first matching entry in any block headed by the wanted section, so a section
// repeated later in the file is searched too. Names compare exactly, case included.
std::optional<AnsiString> ReadValue(std::string_view text, std::string_view section, std::string_view name)
{
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        // Every header resets the state, whether or not it matches, so entries under a later
        // header of another section are skipped.
        if (const auto opened = SectionOf(line.text)) {
            inSection = *opened == section;
            continue;
        }
        if (!inSection) continue;
        const auto entry = EntryOf(line.text);
        if (entry && entry->name == name) return DecodeValue(entry->value);
    }
    return std::nullopt;
}

// The whole new text is built from the old. The lines are scanned once to choose a place, then
// copied out with the entry replaced or inserted.
AnsiString WriteValue(std::string_view text, std::string_view section, std::string_view name, std::string_view bytes)
{
    AnsiString entry(name);
    entry += '=';
    entry += EncodeValue(bytes);

    const std::vector<Line> lines = SplitLines(text);
    // Where the entry goes: the line that holds the name, or after the last
    // entry of the section (before the blank lines that end it).
    std::optional<size_t> replace;
    std::optional<size_t> insertAfter;
    bool inSection = false;
    // The scan stops at the first line holding the name; any later duplicate is left untouched.
    for (size_t i = 0; i < lines.size() && !replace; ++i) {
        if (const auto opened = SectionOf(lines[i].text)) {
            inSection = *opened == section;
            // A header becomes the insert point only while none is set, so an empty section gets
            // the entry right after its header. In a repeated section, the last non-blank line of
            // any of its blocks wins.
            if (inSection && !insertAfter) insertAfter = i;
            continue;
        }
        if (!inSection) continue;
        // Comment lines and any other non-blank text move the point, so the entry can land after a
        // trailing comment.
        if (!Trim(lines[i].text).empty()) insertAfter = i;
        const auto found = EntryOf(lines[i].text);
        if (found && found->name == name) replace = i;
    }

    AnsiString out;
    out.reserve(text.size() + entry.size() + section.size() + 8);
    // A line without an ending, which can only be the last line, gets "\n", so the output always
    // ends with a newline.
    auto appendLine = [&](std::string_view content, std::string_view end) {
        out += content;
        out += end.empty() ? std::string_view("\n") : end;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (replace && *replace == i) {
            appendLine(entry, lines[i].end);
            continue;
        }
        appendLine(lines[i].text, lines[i].end);
        // The inserted entry borrows the ending of the line it follows, which keeps "\r\n" files
        // consistent.
        if (!replace && insertAfter && *insertAfter == i) appendLine(entry, lines[i].end);
    }
    // Neither the name nor the section was found. Since every copied line ends in a newline, the
    // extra '\n' leaves a blank line before the new section.
    if (!replace && !insertAfter) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += section;
        out += "]\n";
        out += entry;
        out += '\n';
    }
    return out;
}

} // namespace ini
