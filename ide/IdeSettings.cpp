/*
 * Reads and writes the IDE settings file. The file is a record of little-endian 32-bit values, one
 * per IdeSettings index, followed by the recent file names, each on a CRLF-ended line. Parse
 * checks the signature, then clamps sizes and masks colours, styles and print options, so no
 * loaded value lies outside what the editor can use. Serialise writes the signature and the actual
 * recent-file count back into the record. ReadFromPainter and ApplyToPainter copy the font size,
 * four painter colours and three values per painted class between the settings and a TsxPainter.
 */
#include "ide/IdeSettings.h"

#include "ide/editor/BasicScheme.h"
#include "ide/editor/SchemePainter.h"
#include "interpreter/ProgramFiles.h"
#include "platform/FileReplace.h"

#include <algorithm>

namespace IdeSettingsFile {

namespace {

// Value `index` occupies bytes index*4 to index*4+3, lowest first: bytes 01 02 00 00 give 0x201 =
// 513. The caller must make sure that many bytes exist, as Parse does with its length check.
int32_t ReadInt(const AnsiString& bytes, int index)
{
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b)
        v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(index * 4 + b)]);
    return static_cast<int32_t>(v);
}

// Appends the value as four bytes, low byte first, the inverse of ReadInt.
void WriteInt(AnsiString& bytes, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b)
        bytes += static_cast<char>((v >> (8 * b)) & 0xFF);
}

// What each value may hold; anything else would give the editor sizes it
// cannot draw or colours and styles outside their bits.
struct Range {
    int first;
    int last;
    int32_t low;
    int32_t high;
};
// Each entry clamps the indices first..last inclusive to low..high. Here each entry covers a
// single index.
constexpr Range Ranges[] = {
    { IdeSettings::TabWidth, IdeSettings::TabWidth, 2, 12 },
    { IdeSettings::RecentLimit, IdeSettings::RecentLimit, 0, 15 },
    { IdeSettings::FontSize, IdeSettings::FontSize, 6, 30 },
    { IdeSettings::GutterWidth, IdeSettings::GutterWidth, 20, 400 },
    { IdeSettings::HelpTreeWidth, IdeSettings::HelpTreeWidth, 10, 1 << 20 },
};

// Colour slots are the plain colours from MarginColour up to FirstAttribute, plus the first two
// values (text and background) of each three-value attribute group. For example, FirstAttribute+0
// and +1 are colours, +2 is a style, and +3 starts the next group.
bool IsColourIndex(int i)
{
    if (i >= IdeSettings::MarginColour && i < IdeSettings::FirstAttribute) return true;
    return i >= IdeSettings::FirstAttribute && i < IdeSettings::EditorTop && (i - IdeSettings::FirstAttribute) % 3 != 2;
}

bool IsStyleIndex(int i)
{
    return i >= IdeSettings::FirstAttribute && i < IdeSettings::EditorTop && (i - IdeSettings::FirstAttribute) % 3 == 2;
}

// The attribute of painted class k: comments, identifiers, numbers, strings,
// symbols, then the five word groups.
TsxPaintAttr AttributeValue(const TsxPainter& painter, int k)
{
    switch (k) {
    case 0:
        return painter.Comments;
    case 1:
        return painter.Identifiers;
    case 2:
        return painter.Numbers;
    case 3:
        return painter.Strings;
    case 4:
        return painter.Symbols;
    default:
        // Classes from 5 on are looked up by word-group name. A painter without that group gives a
        // default attribute.
        if (const TsxWords* words = painter.FindWords(BasicWordGroups[k - 5])) return words->Attr();
        return TsxPaintAttr();
    }
}

} // namespace

bool Parse(const AnsiString& bytes, IdeSettings& settings)
{
    // A record that is too short or has the wrong signature is rejected, leaving the caller's
    // settings untouched.
    if (bytes.size() < static_cast<size_t>(IdeSettings::RecordBytes)) return false;
    if (ReadInt(bytes, IdeSettings::Signature) != IdeSettings::SignatureValue) return false;
    // Filled in a local copy, which is assigned to the caller's settings only at the end.
    IdeSettings read;
    for (int i = 0; i < IdeSettings::Count; ++i)
        read.values[static_cast<size_t>(i)] = ReadInt(bytes, i);
    // A stored TabWidth of 40 becomes 12, and -3 becomes 2.
    for (const Range& r : Ranges)
        for (int i = r.first; i <= r.last; ++i)
            read.values[static_cast<size_t>(i)] = std::clamp(read.values[static_cast<size_t>(i)], r.low, r.high);
    for (int i = 0; i < IdeSettings::Count; ++i) {
        int32_t& v = read.values[static_cast<size_t>(i)];
        // Colours keep their low 24 bits and styles their low 4 bits, the same masks
        // ReadFromPainter applies.
        if (IsColourIndex(i)) v &= 0xFFFFFF;
        if (IsStyleIndex(i)) v &= 0xF;
    }
    // Print options keep their low six bits.
    read.values[IdeSettings::PrintOptions] &= 0x3F;

    // The names after the record, as many as announced and present; empty
    // lines are no file names.
    AnsiString rest = ProgramFiles::NormaliseLineEnds(bytes.substr(IdeSettings::RecordBytes));
    // A negative announced count reads as no names.
    const int announced = std::max(0, read.values[IdeSettings::RecentCount]);
    size_t at = 0;
    // Stops at the announced count or at the end of the text, whichever comes first. Blank lines
    // don't count. Example: announced 3 with lines "a", "", "b" and then the end gives two names.
    while (static_cast<int>(read.recentFiles.size()) < announced && at < rest.size()) {
        size_t end = rest.find("\r\n", at);
        if (end == AnsiString::npos) end = rest.size();
        AnsiString line = rest.substr(at, end - at);
        if (!line.empty()) read.recentFiles.push_back(line);
        // Steps past the CRLF. After the last line, end+2 exceeds the size and ends the loop.
        at = end + 2;
    }
    // The count is set to the names actually read, so it always matches recentFiles.
    read.values[IdeSettings::RecentCount] = static_cast<int32_t>(read.recentFiles.size());
    settings = read;
    return true;
}

AnsiString Serialise(const IdeSettings& settings)
{
    AnsiString bytes;
    // Reserving 64 bytes per name is only an estimate; the string grows past it if needed.
    bytes.reserve(IdeSettings::RecordBytes + 64 * settings.recentFiles.size());
    IdeSettings copy = settings;
    // The record is written from a copy, so the caller's own signature and count fields stay as
    // they were.
    copy.values[IdeSettings::Signature] = IdeSettings::SignatureValue;
    copy.values[IdeSettings::RecentCount] = static_cast<int32_t>(settings.recentFiles.size());
    for (int32_t v : copy.values)
        WriteInt(bytes, v);
    for (const AnsiString& name : settings.recentFiles)
        bytes += name + "\r\n";
    return bytes;
}

bool Load(const AnsiString& path, IdeSettings& settings)
{
    AnsiString bytes;
    if (ProgramFiles::ReadBytes(path, bytes) != ProgramFiles::ReadResult::Ok) return false;
    return Parse(bytes, settings);
}

bool Save(const AnsiString& path, const IdeSettings& settings)
{
    // A failed write (a full disk) leaves the old settings whole.
    return platform::ReplaceFile(path, Serialise(settings));
}

void ReadFromPainter(const TsxPainter& painter, IdeSettings& settings)
{
    settings.Set(IdeSettings::FontSize, painter.Font().Size);
    settings.Set(IdeSettings::MarginColour, static_cast<int32_t>(painter.GetColor(1)));
    settings.Set(IdeSettings::BackgroundColour, static_cast<int32_t>(painter.GetColor(0)));
    settings.Set(IdeSettings::SelectionBackColour, static_cast<int32_t>(painter.GetColor(2)));
    settings.Set(IdeSettings::SelectionTextColour, static_cast<int32_t>(painter.GetColor(3)));
    // Painted class k uses base, base+1 and base+2 for text colour, background and style, with
    // base = FirstAttribute + 3k. Class 2 (numbers), for example, starts at FirstAttribute + 6.
    // These are written straight into values, masked like Parse.
    for (int k = 0; k < IdeSettings::AttributeClasses; ++k) {
        const TsxPaintAttr a = AttributeValue(painter, k);
        const int base = IdeSettings::FirstAttribute + 3 * k;
        settings.values[static_cast<size_t>(base)] = static_cast<int32_t>(a.ColorFront & 0xFFFFFF);
        settings.values[static_cast<size_t>(base + 1)] = static_cast<int32_t>(a.ColorBack & 0xFFFFFF);
        settings.values[static_cast<size_t>(base + 2)] = a.Style & 0xF;
    }
}

void ApplyToPainter(const IdeSettings& settings, TsxPainter& painter)
{
    painter.BeginUpdate();
    // Starts from the painter's current font, so only its size changes.
    TFontInfo font = painter.Font();
    font.Size = settings[IdeSettings::FontSize];
    painter.SetFont(font);
    painter.SetColor(1, static_cast<TColor>(settings[IdeSettings::MarginColour]));
    painter.SetColor(0, static_cast<TColor>(settings[IdeSettings::BackgroundColour]));
    painter.SetColor(2, static_cast<TColor>(settings[IdeSettings::SelectionBackColour]));
    painter.SetColor(3, static_cast<TColor>(settings[IdeSettings::SelectionTextColour]));
    for (int k = 0; k < IdeSettings::AttributeClasses; ++k) {
        const int base = IdeSettings::FirstAttribute + 3 * k;
        TsxPaintAttr a;
        a.ColorFront = static_cast<TColor>(settings.values[static_cast<size_t>(base)]);
        a.ColorBack = static_cast<TColor>(settings.values[static_cast<size_t>(base + 1)]);
        a.Style = static_cast<TFontStyles>(settings.values[static_cast<size_t>(base + 2)] & 0xF);
        // The first five classes are fixed painter attributes, in the same order AttributeValue
        // reads them. The rest are word groups, which are skipped when the painter lacks the
        // group.
        if (k < 5) {
            switch (k) {
            case 0:
                painter.SetComments(a);
                break;
            case 1:
                painter.SetIdentifiers(a);
                break;
            case 2:
                painter.SetNumbers(a);
                break;
            case 3:
                painter.SetStrings(a);
                break;
            default:
                painter.SetSymbols(a);
                break;
            }
        } else if (TsxWords* words = painter.FindWords(BasicWordGroups[k - 5])) {
            words->SetAttr(a);
        }
    }
    painter.EndUpdate();
}

} // namespace IdeSettingsFile
