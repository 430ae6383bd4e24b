/*
 * Keeps a list of text lines with a parallel object pointer and index entry for each line, holding
 * its byte length, tab-expanded display length and logical line number. When maxWidth is zero or
 * more, each logical line is stored wrapped over several display lines that share one
 * TrueLineIndex. Edits run between BeginUpdate and EndUpdate and widen an update range. When the
 * outermost EndUpdate closes with a range set, DoUpdate recomputes the longest display length and
 * calls the registered handlers. Tabs are expanded on insertion, and flat offsets count each line
 * end as two characters, matching GetText's CR LF.
 */
#include "ide/editor/QzText.h"

#include "ide/editor/TextHelpers.h"
#include "platform/FileReplace.h"
#include "platform/RegularFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// The default word delimiters: space, tab, then the punctuation that ends a word.
const char* const DefaultSymbols = " \t,.<>|\\/-+=~`'\";:)([]{}*!@#$^%&";

// Cuts a block of text into lines at CR LF, CR or LF. Unlike a line-by-line
// read, a break at the very end yields a final empty piece, so a pasted text
// that ends with a line break keeps it.
std::vector<AnsiString> SplitLines(const AnsiString& s)
{
    std::vector<AnsiString> pieces;
    AnsiString current;
    for (size_t k = 0; k < s.size(); ++k) {
        char c = s[k];
        if (c == '\r' || c == '\n') {
            pieces.push_back(current);
            current.clear();
            // CR LF makes one break: skipping the LF keeps it from adding an empty piece, so
            // "a\r\nb" gives "a" and "b".
            if (c == '\r' && k + 1 < s.size() && s[k + 1] == '\n') ++k;
        } else {
            current.push_back(c);
        }
    }
    // The last piece is always pushed, so an empty string gives one empty piece and "a\n" gives
    // "a" and "".
    pieces.push_back(current);
    return pieces;
}

} // namespace

TqzText::TqzText()
    : symbols(GetSortedString(DefaultSymbols))
    , spaceSymbols(GetSortedString(" \t"))
{ }

void TqzText::CheckIndex(int i) const
{
    if (i < 0 || i >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}

const AnsiString& TqzText::Get(int i) const
{
    CheckIndex(i);
    return lines[i];
}

void* TqzText::GetObject(int i) const
{
    CheckIndex(i);
    return objects[i];
}

void TqzText::PutObject(int i, void* object)
{
    CheckIndex(i);
    objects[i] = object;
}

const TqzIndexItem& TqzText::IndexItem(int i) const
{
    CheckIndex(i);
    return index[i];
}

void TqzText::EndUpdate()
{
    // Surplus EndUpdate calls stop at zero. The announcement happens only when the outermost
    // update closes, and only if some change set a range.
    if (updateCount > 0) --updateCount;
    if (updateCount == 0 && updateFirst >= 0) DoUpdate();
}

int TqzText::AddNotify(const TqzNotifyHandler& handler)
{
    // A handler that is already registered is not added again; its existing position is returned.
    int i = handlers.IndexOf(handler);
    return i >= 0 ? i : handlers.Add(handler);
}

void TqzText::DelNotify(const TqzNotifyHandler& handler)
{
    handlers.Delete(handlers.IndexOf(handler));
}

void TqzText::AddUpdateRange(int a, int b, bool wrap)
{
    // With wrap set, the call brackets itself in an update, so outside any update the range is
    // announced at once.
    if (wrap) BeginUpdate();
    for (int v : { a, b }) {
        // Negative ends are skipped, so the range only grows: with range 3..5, AddUpdateRange(1,
        // -1) gives 1..5.
        if (v < 0) continue;
        updateFirst = updateFirst < 0 ? v : std::min(updateFirst, v);
        updateLast = updateLast < 0 ? v : std::max(updateLast, v);
    }
    if (wrap) EndUpdate();
}

void TqzText::SetUpdateRange(int a, int b)
{
    ContentChange();
    AddUpdateRange(a, b, false);
    // A change that touches no line (a clear of an empty text) still has to be
    // announced, so the range is never left empty by a content change.
    if (updateFirst < 0) updateFirst = updateLast = 0;
}

void TqzText::ContentChange()
{
    contentChanged = true;
    modified = true;
    sizeDirty = true;
}

void TqzText::ClearUpdateRange()
{
    updateFirst = updateLast = -1;
    contentChanged = false;
}

void TqzText::DoUpdate()
{
    // A change made by a handler during the announcement does not start a nested one.
    if (announcing) return;
    announcing = true;
    int longest = 0;
    for (const TqzIndexItem& item : index)
        longest = std::max(longest, item.DisplayLength);
    longestDisplayLength = longest;
    handlers.Call(this);
    // LoadFromFile sets loaded inside its update, so handlers see it true only in the announcement
    // that closes the load.
    loaded = false;
    ClearUpdateRange();
    announcing = false;
}

int TqzText::GetSize()
{
    if (sizeDirty) {
        // Counts each line's bytes, plus two for each break between lines, plus one. Lines "ab"
        // and "c" give 3 + 2 + 1 = 6, and an empty list gives 1.
        int size = 1;
        for (const AnsiString& s : lines)
            size += static_cast<int>(s.size());
        if (!lines.empty()) size += 2 * (Count() - 1);
        sizeCache = size;
        sizeDirty = false;
    }
    return sizeCache;
}

TqzIndexItem TqzText::MakeIndexItem(const AnsiString& s) const
{
    TqzIndexItem item;
    item.Length = static_cast<int32_t>(s.size());
    item.DisplayLength = TabsToStrLen(s, tabWidth);
    return item;
}

void TqzText::InsertPlain(int i, const AnsiString& s, void* object, int trueLine)
{
    // The three vectors stay the same length and order, so every insertion or removal touches all
    // of them.
    lines.insert(lines.begin() + i, s);
    objects.insert(objects.begin() + i, object);
    TqzIndexItem item = MakeIndexItem(s);
    item.TrueLineIndex = trueLine;
    index.insert(index.begin() + i, item);
}

void TqzText::RemoveLine(int i)
{
    lines.erase(lines.begin() + i);
    objects.erase(objects.begin() + i);
    index.erase(index.begin() + i);
    // Forgets the last wrapped line once it lies past the end.
    if (lastWrappedLine >= Count()) lastWrappedLine = -1;
}

void TqzText::TrailingSpaceCheck(int i)
{
    // Trailing blanks left on the last wrapped piece are trimmed only when some other line
    // changes, and only unless keepTrailingSpaces is set. The entry is rebuilt, but its logical
    // number is carried over.
    if (keepTrailingSpaces || lastWrappedLine < 0 || lastWrappedLine == i || lastWrappedLine >= Count()) return;
    int k = lastWrappedLine;
    lines[k] = TrimRightBlanks(lines[k]);
    int trueLine = index[k].TrueLineIndex;
    index[k] = MakeIndexItem(lines[k]);
    index[k].TrueLineIndex = trueLine;
    lastWrappedLine = -1;
}

AnsiString TqzText::GetWrapString(AnsiString& s) const
{
    // A wrap width of 0 or less cuts one character at a time, so wrapping always ends.
    const int width = std::max(1, maxWidth);
    int cut = width;
    if (!solidWrap && static_cast<int>(s.size()) > width) {
        // Cuts after the last blank at or before the width, leaving the blank on the first piece.
        // With width 5, "ab cdefg" splits into "ab " and "cdefg". Without a blank, or with
        // solidWrap, the cut falls at the width.
        size_t blank = s.find_last_of(" \t", static_cast<size_t>(width - 1));
        if (blank != AnsiString::npos) cut = static_cast<int>(blank) + 1;
    }
    cut = std::min(cut, static_cast<int>(s.size()));
    AnsiString piece = s.substr(0, static_cast<size_t>(cut));
    s.erase(0, static_cast<size_t>(cut));
    return piece;
}

int TqzText::InsertWrapped(int i, AnsiString s, void* object, int n)
{
    TrailingSpaceCheck(i);
    // The do-while inserts at least one line, so an empty string still becomes one empty display
    // line.
    do {
        AnsiString piece = GetWrapString(s);
        InsertPlain(i, piece, object, n);
        lastWrappedLine = i;
        ++i;
    } while (!s.empty());
    // Every piece carries number n; the lines below are then renumbered so that they follow n.
    RenumberFrom(i, n);
    return i;
}

void TqzText::RenumberFrom(int i, int previous)
{
    // The first line below starts a new logical line; after that a new number
    // starts wherever the old numbers change. Once the running number meets the
    // old one at a boundary, the rest is already consecutive.
    int running = previous;
    int oldPrevious = 0;
    for (int k = i; k < Count(); ++k) {
        int old = index[k].TrueLineIndex;
        // With previous 3 and old numbers 4, 4, 5 below, the lines become 4 and 4. At the third
        // line the running number 5 meets the old 5, and the loop stops. The first line is always
        // counted as new, whatever oldPrevious holds.
        if (k == i || old != oldPrevious) {
            ++running;
            if (k > i && old == running) break;
        }
        oldPrevious = old;
        index[k].TrueLineIndex = running;
    }
}

void TqzText::InsertItem(int i, const AnsiString& s, void* object)
{
    // i may equal Count(), which appends.
    if (i < 0 || i > Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    BeginUpdate();
    // Marking the range before the insertion covers the lines that shift down. Marking it again
    // afterwards covers the extra lines that wrapping may add.
    SetUpdateRange(i, Count() - 1);
    AnsiString expanded = TabsToStr(s, tabWidth);
    if (maxWidth >= 0) {
        // The new logical line takes the number after the preceding display line's.
        int n = i == 0 ? 0 : index[i - 1].TrueLineIndex + 1;
        InsertWrapped(i, expanded, object, n);
    } else {
        TrailingSpaceCheck(i);
        InsertPlain(i, expanded, object, i);
    }
    SetUpdateRange(i, Count() - 1);
    EndUpdate();
}

void TqzText::Insert(int i, const AnsiString& s)
{
    InsertItem(i, s, nullptr);
}

int TqzText::AddObject(const AnsiString& s, void* object)
{
    int at = Count();
    if (Sorted) {
        auto it = std::lower_bound(lines.begin(), lines.end(), s);
        at = static_cast<int>(it - lines.begin());
        // Relies on lines being kept sorted. An equal line that already exists is not added unless
        // Duplicates is Accept; its position is returned instead.
        if (it != lines.end() && *it == s && Duplicates != TqzDuplicates::Accept) return at;
    }
    InsertItem(at, s, object);
    return at;
}

int TqzText::Add(const AnsiString& s)
{
    return AddObject(s, nullptr);
}

void TqzText::Put(int i, const AnsiString& s)
{
    CheckIndex(i);
    BeginUpdate();
    SetUpdateRange(i, i);
    // Under wrap, s replaces only display line i. The following pieces of the same logical line
    // are appended to s, and the whole is wrapped again under the same number t.
    if (maxWidth >= 0) {
        void* object = objects[i];
        int t = index[i].TrueLineIndex;
        AnsiString joined = s;
        RemoveLine(i);
        while (i < Count() && index[i].TrueLineIndex == t) {
            joined += lines[i];
            RemoveLine(i);
        }
        InsertWrapped(i, TabsToStr(joined, tabWidth), object, t);
        SetUpdateRange(i, Count() - 1);
    } else {
        AnsiString expanded = TabsToStr(s, tabWidth);
        TrailingSpaceCheck(i);
        int t = index[i].TrueLineIndex;
        lines[i] = expanded;
        index[i] = MakeIndexItem(expanded);
        index[i].TrueLineIndex = t;
    }
    EndUpdate();
}

void TqzText::Delete(int i)
{
    CheckIndex(i);
    BeginUpdate();
    RemoveLine(i);
    // The range runs to the end because every line below i shifts up.
    SetUpdateRange(i, Count() - 1);
    EndUpdate();
}

void TqzText::Clear()
{
    BeginUpdate();
    int oldCount = Count();
    lines.clear();
    objects.clear();
    index.clear();
    lastWrappedLine = -1;
    // The range 0..oldCount is never empty, so even clearing an empty text is announced.
    SetUpdateRange(0, oldCount);
    EndUpdate();
}

void TqzText::Assign(const TqzText& source)
{
    if (&source == this) return;
    BeginUpdate();
    // Copies go through AddObject, so this list's Sorted, Duplicates and wrap settings apply. The
    // copy ends up unmodified.
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        AddObject(source.lines[i], source.objects[i]);
    SetUpdateRange(0, Count() - 1);
    modified = false;
    EndUpdate();
}

AnsiString TqzText::GetText() const
{
    AnsiString r;
    for (int i = 0; i < Count(); ++i) {
        // Lines are joined with CR LF, with no break after the last one.
        if (i > 0) r += "\r\n";
        r += lines[i];
    }
    return r;
}

void TqzText::SetText(const AnsiString& s)
{
    BeginUpdate();
    Clear();
    if (!s.empty()) {
        std::vector<AnsiString> pieces = SplitLines(s);
        // A final line break ends the last line; it does not start another.
        if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
        for (const AnsiString& piece : pieces)
            Add(piece);
    }
    EndUpdate();
}

void TqzText::LoadFromFile(const AnsiString& name)
{
    // Only a regular file: a pipe would block, a device never end.
    const std::optional<AnsiString> bytes = platform::ReadRegularFile(name, std::numeric_limits<size_t>::max());
    if (!bytes) throw std::runtime_error("Cannot open file \"" + name + "\"");
    BeginUpdate();
    // The text and the fields set after it fall in one update, so handlers run once, after
    // fileName and loaded are set.
    SetText(*bytes);
    fileName = name;
    modified = false;
    loaded = true;
    EndUpdate();
}

void TqzText::SaveToFile(const AnsiString& name)
{
    // Every line and its line end as pieces of one file, written whole: a
    // failed save (a full disk) leaves the file as it was. A pipe or device
    // is refused rather than waited on.
    static constexpr std::string_view lineEnd = "\r\n";
    // Unlike GetText, every line gets a CR LF, the last one included.
    std::vector<std::string_view> pieces;
    pieces.reserve(lines.size() * 2);
    for (const AnsiString& s : lines) {
        pieces.push_back(s);
        pieces.push_back(lineEnd);
    }
    if (!platform::ReplaceFile(name, pieces)) throw std::runtime_error("Cannot write file \"" + name + "\"");
    fileName = name;
    modified = false;
}

int TqzText::PointToIndex(TqzPoint p) const
{
    if (p.y < 0 || p.y >= Count()) return 0;
    int sum = 0;
    // Adds each earlier line's display length plus two, then the column clamped to the line. With
    // lengths 3 and 5, point (2, 1) gives 3 + 2 + 2 = 7. A line out of range gives 0.
    for (int j = 0; j < p.y; ++j)
        sum += index[j].DisplayLength + 2;
    return sum + std::clamp(p.x, 0, static_cast<int>(index[p.y].DisplayLength));
}

TqzPoint TqzText::IndexToPoint(int k) const
{
    if (Count() == 0) return { 0, 0 };
    if (k < 0) k = 0;
    int sum = 0;
    for (int j = 0; j < Count(); ++j) {
        const int length = index[j].DisplayLength;
        // With lengths 3 and 5, k = 4 falls on the line end and gives (3, 0), while k = 5 gives
        // (0, 1). Offsets past the text land at the end of the last line.
        if (sum + length >= k) return { k - sum, j };
        // An index on the CR or the LF after this line lands at its end.
        if (k < sum + length + 2) return { length, j };
        sum += length + 2;
    }
    return { index.back().DisplayLength, Count() - 1 };
}

int TqzText::GetTrueLineIndex(int i) const
{
    return (i >= 0 && i < Count()) ? index[i].TrueLineIndex : 0;
}

void TqzText::SetTrueLineIndex(int i, int n)
{
    if (i >= 0 && i < Count()) index[i].TrueLineIndex = n;
}

int TqzText::GetNextTrueLineIndex(int i) const
{
    // Returns the first display line of the next logical line, or Count() when none follows.
    if (i >= Count()) return i;
    if (i < 0) return 0;
    const int t = index[i].TrueLineIndex;
    for (int k = i + 1; k < Count(); ++k)
        if (index[k].TrueLineIndex != t) return k;
    return Count();
}

void TqzText::ReplaceSelBlockXY(const AnsiString& s, TqzPoint from, TqzPoint to)
{
    if (from.y < 0 || from.y >= Count() || to.y < 0 || to.y >= Count()) return;
    BeginUpdate();
    // The head is the first line up to from.x. The tail is the last line from to.x on: the whole
    // line when to.x is negative, and empty when to.x is at or past its end.
    const AnsiString& first = lines[from.y];
    AnsiString head = first.substr(0, static_cast<size_t>(std::clamp(from.x, 0, static_cast<int>(first.size()))));
    const AnsiString& last = lines[to.y];
    AnsiString tail
        = to.x >= 0 && to.x < static_cast<int>(last.size()) ? last.substr(static_cast<size_t>(to.x)) : AnsiString();
    if (to.x < 0) tail = last;
    // Removes lines from.y + 1 through to.y, from the bottom up, so the indices still to remove do
    // not shift.
    for (int k = to.y; k > from.y; --k)
        RemoveLine(k);
    SetUpdateRange(from.y, Count() - 1);
    if (s.empty()) {
        Put(from.y, head + tail);
    } else {
        std::vector<AnsiString> pieces = SplitLines(s);
        // The tail is joined to the last piece. Replacing "cd" in "abcdef" with "X\nY" gives the
        // lines "abX" and "Yef".
        pieces.back() += tail;
        Put(from.y, head + pieces[0]);
        int previous = from.y;
        for (size_t k = 1; k < pieces.size(); ++k) {
            // Under wrap, each new piece goes after all display lines of the previous logical
            // line.
            int at = maxWidth >= 0 ? GetNextTrueLineIndex(previous) : previous + 1;
            InsertItem(at, pieces[k], nullptr);
            previous = at;
        }
    }
    SetUpdateRange(from.y, Count() - 1);
    modified = true;
    EndUpdate();
}

void TqzText::ReplaceSelBlock(const AnsiString& s, int start, int length)
{
    // A negative length counts as zero; both ends are converted from flat offsets into points.
    ReplaceSelBlockXY(s, IndexToPoint(start), IndexToPoint(start + std::max(0, length)));
}

AnsiString TqzText::NearestWord(TqzPoint& p) const
{
    // Works on a tab-expanded, right-trimmed copy, so columns are display columns, and pos is
    // 1-based.
    AnsiString line = (p.y >= 0 && p.y < Count()) ? TrimRightBlanks(TabsToStr(lines[p.y], tabWidth)) : AnsiString();
    if (line.empty()) {
        p = { 0, 0 };
        return AnsiString();
    }
    const int length = static_cast<int>(line.size());
    auto isDelimiter = [&](int pos1) { return IsCharInSortStr(line[pos1 - 1], symbols); };
    int pos = std::clamp(p.x + 1, 1, length);
    // On a delimiter, the scan steps outward on both sides until either side reaches a word
    // character, then takes the nearer side, the left one on a tie. In "ab  cd", a point at x = 2
    // lands on "ab".
    if (isDelimiter(pos)) {
        int left = pos;
        int right = pos;
        for (;;) {
            bool moved = false;
            if (left > 1) {
                --left;
                moved = true;
            }
            if (right < length) {
                ++right;
                moved = true;
            }
            if (!isDelimiter(left) || !isDelimiter(right) || !moved) break;
        }
        if (!isDelimiter(right) && (isDelimiter(left) || right - pos < pos - left))
            pos = right;
        else if (!isDelimiter(left))
            pos = left;
    }
    if (isDelimiter(pos)) {
        // A line made only of delimiters holds no word.
        p = { pos - 1, pos - 1 };
        return AnsiString();
    }
    int first = pos;
    while (first > 1 && !isDelimiter(first - 1))
        --first;
    int last = pos;
    while (last < length && !isDelimiter(last + 1))
        ++last;
    // On return, p.x holds the word's first column (0-based) and p.y its end column, exclusive,
    // not a line. "ab  cd" at x = 0 gives {0, 2}.
    p = { first - 1, last };
    return line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

bool TqzText::PointToWord(TqzPoint p, bool forward, TqzPoint& result, bool useSpaceSymbols) const
{
    if (p.y < 0 || p.y >= Count()) {
        result = p;
        return false;
    }
    const AnsiString& set = useSpaceSymbols ? spaceSymbols : symbols;
    auto isDelimiter = [&](char c) { return IsCharInSortStr(c, set); };
    const AnsiString& line = lines[p.y];
    const int length = static_cast<int>(line.size());
    int x = std::clamp(p.x, 0, length);
    // Forward skips the rest of the current word, then the delimiters after it. At the end of a
    // line it moves to the next line, past that line's leading delimiters; on the last line it
    // stays at the end.
    if (forward) {
        if (x < length) {
            while (x < length && !isDelimiter(line[x]))
                ++x;
            while (x < length && isDelimiter(line[x]))
                ++x;
            result = { x, p.y };
            return true;
        }
        if (p.y + 1 < Count()) {
            const AnsiString& next = lines[p.y + 1];
            const int nextLength = static_cast<int>(next.size());
            int c = 0;
            if (nextLength > 0 && isDelimiter(next[0])) {
                c = 1;
                while (c < nextLength && isDelimiter(next[c]))
                    ++c;
            }
            result = { c, p.y + 1 };
            return true;
        }
        result = { length, p.y };
        return true;
    }
    // Backward skips the delimiters before x, then the word, landing on the word's start. At
    // column 0 it moves to the end of the previous line.
    if (x > 0) {
        while (x > 0 && isDelimiter(line[x - 1]))
            --x;
        while (x > 0 && !isDelimiter(line[x - 1]))
            --x;
        result = { x, p.y };
        return true;
    }
    if (p.y > 0)
        result = { static_cast<int>(lines[p.y - 1].size()), p.y - 1 };
    else
        result = { 0, 0 };
    return true;
}

bool TqzText::GetNextString(int i, bool forward, AnsiString& s) const
{
    // Forward works for i up to Count() - 2. Backward works for i from 1 to Count(), so i ==
    // Count() yields the last line.
    if (forward && i >= 0 && i < Count() - 1) {
        s = lines[i + 1];
        return true;
    }
    if (!forward && i > 0 && i <= Count()) {
        s = lines[i - 1];
        return true;
    }
    s.clear();
    return false;
}

int TqzText::GetPrevNonEmptyStr(int i) const
{
    // Returns the nearest line before i that holds a non-blank byte, or -1 when there is none.
    i = std::min(i, Count());
    for (int k = i - 1; k >= 0; --k) {
        const AnsiString& s = lines[k];
        if (std::any_of(s.begin(), s.end(), [](char c) { return !IsBlankByte(c); })) return k;
    }
    return -1;
}

void TqzText::SetSymbols(const AnsiString& s)
{
    // The sets are kept sorted for IsCharInSortStr lookups.
    symbols = GetSortedString(s);
}
void TqzText::SetSpaceSymbols(const AnsiString& s)
{
    spaceSymbols = GetSortedString(s);
}

void TqzText::SetMaxWidth(int n)
{
    if (n == maxWidth) return;
    BeginUpdate();
    // Without wrap every stored line is a logical line of its own (its number
    // is only the index it had when inserted, so neighbours may share it).
    const bool wasWrapped = maxWidth >= 0;
    maxWidth = n;
    // Rebuild every logical line: join its display lines and insert it again.
    std::vector<AnsiString> logical;
    std::vector<void*> logicalObjects;
    for (int i = 0; i < Count();) {
        int next = wasWrapped ? GetNextTrueLineIndex(i) : i + 1;
        // Guarantees that the scan moves forward at least one line each pass.
        if (next <= i) next = i + 1;
        AnsiString joined;
        for (int k = i; k < next; ++k)
            joined += lines[k];
        // Trailing blanks of each joined line are dropped unless keepTrailingSpaces is set.
        if (!keepTrailingSpaces) joined = TrimRightBlanks(joined);
        logical.push_back(joined);
        logicalObjects.push_back(objects[i]);
        i = next;
    }
    lines.clear();
    objects.clear();
    index.clear();
    lastWrappedLine = -1;
    for (size_t k = 0; k < logical.size(); ++k) {
        // Logical line k is renumbered as k.
        int at = Count();
        if (maxWidth >= 0)
            InsertWrapped(at, logical[k], logicalObjects[k], static_cast<int>(k));
        else
            InsertPlain(at, logical[k], logicalObjects[k], at);
    }
    // max keeps the range at 0 when the list is empty.
    SetUpdateRange(0, std::max(0, Count() - 1));
    EndUpdate();
}

void TqzText::SetSolidWrap(bool b)
{
    if (b == solidWrap) return;
    solidWrap = b;
    int width = maxWidth;
    // SetMaxWidth returns early on an unchanged width, so stepping away and back forces a rebuild
    // with the new solidWrap. A width of 0 steps to -1, no wrap, and back again.
    SetMaxWidth(width - 1);
    SetMaxWidth(width);
}
