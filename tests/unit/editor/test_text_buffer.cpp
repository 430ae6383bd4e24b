/*
 * Unit tests for the text buffer TqzText and its free helper functions, driven only through their
 * public calls. Two helpers flatten a buffer into its display lines and into each line's
 * logical-line number, so a whole state compares as one vector. Recorder is a change handler that
 * logs each call and copies the range and content flag the buffer reports while the handler runs.
 * The tests cover tab expansion on edit, sorted insertion, nested update batching, word wrap,
 * caret/index conversion, block replacement and word moves. They also cover file load and save,
 * where failures on a missing file, a pipe or a full disk must leave the buffer and the saved file
 * unchanged.
 */
#include "ide/editor/QzText.h"
#include "ide/editor/TextHelpers.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Reads each display line through operator[] in order, so a test can compare the whole buffer to
// one vector literal.
std::vector<AnsiString> LinesOf(const TqzText& t)
{
    std::vector<AnsiString> r;
    for (int i = 0; i < t.Count(); ++i)
        r.push_back(t[i]);
    return r;
}

// Pieces of one wrapped logical line share a number, e.g. {0,1,1,2} when the second of three lines
// wraps into two pieces.
std::vector<int> TrueLinesOf(const TqzText& t)
{
    std::vector<int> r;
    for (int i = 0; i < t.Count(); ++i)
        r.push_back(t.GetTrueLineIndex(i));
    return r;
}

// The name is appended on every call, and first, last and content copy what the buffer reports
// during the call, because those values can only be read back after the announcement. The -2 start
// values cannot be confused with a real line index.
struct Recorder {
    std::vector<AnsiString> calls;
    AnsiString name;
    int first = -2;
    int last = -2;
    bool content = false;
    // Static so it fits the buffer's function-plus-context callback: self is the Recorder given at
    // registration and sender is the announcing buffer.
    static void Hit(void* self, void* sender)
    {
        auto* r = static_cast<Recorder*>(self);
        auto* t = static_cast<TqzText*>(sender);
        r->calls.push_back(r->name);
        r->first = t->UpdateFirst();
        r->last = t->UpdateLast();
        r->content = t->ContentChanged();
    }
};

} // namespace

TEST(TextHelpers, TabExpansion)
{
    struct Case {
        AnsiString s;
        int w;
        AnsiString expanded;
        int length;
    } cases[] = {
        // The expansion and the display length follow their own counting rules;
        // stored lines hold no tabs, so only the expansion meets real text.
        { "\tX", 8, "        X", 8 },
        { "abcdefg\tX", 8, "abcdefg         X", 16 },
        { "a\tb", 1, "a b", 3 },
        { "a\tb", 0, "a\tb", 0 },
        { "", 8, "", 0 },
        { "ab\t", 4, "ab  ", 3 },
    };
    // Both functions are checked on each case because they count differently: a trailing tab in
    // "ab\t" at width 4 expands to four characters while its display length is 3, and width 0
    // leaves the tab in place with length 0.
    for (const Case& c : cases) {
        EXPECT_EQ(TabsToStr(c.s, c.w), c.expanded) << c.s << " w=" << c.w;
        EXPECT_EQ(TabsToStrLen(c.s, c.w), c.length) << c.s << " w=" << c.w;
    }
    // Three spaces after one character at width 4 come back unchanged.
    EXPECT_EQ(StrToTab("a   b", 4), "a   b");
}

TEST(TextHelpers, SortedSetsAndLineCounting)
{
    // The result holds the characters sorted by byte value, so tab (9) comes before space (32) and
    // the letters follow; IsCharInSortStr searches such a set.
    const AnsiString set = GetSortedString("zb a\tq");
    EXPECT_EQ(set, "\t abqz");
    for (char c : AnsiString("\t abqz"))
        EXPECT_TRUE(IsCharInSortStr(c, set)) << c;
    for (char c : AnsiString("cy!~\x01"))
        EXPECT_FALSE(IsCharInSortStr(c, set)) << c;
    EXPECT_FALSE(IsCharInSortStr('a', ""));
    // A byte above 127 is still found, so the search orders bytes the same way the sort does.
    EXPECT_TRUE(IsCharInSortStr('\xE9', GetSortedString("a\xE9")));

    EXPECT_EQ(GetLinesCount("", 0), 0);
    EXPECT_EQ(GetLinesCount("a", 1), 1);
    // CR LF, a lone CR and a lone LF each end a line, so nine bytes hold four lines; an empty text
    // has none and text without a break has one.
    EXPECT_EQ(GetLinesCount("a\r\nb\rc\nd", 9), 4);
    // The result is 4 for "abc", one more than the visible length.
    EXPECT_EQ(StrLenASM("abc"), 4);

    AnsiString s = "one\r\ntwo\rthree";
    AnsiString line;
    // Each call moves the text before the first break into line and drops it together with its
    // break, CR LF or lone CR; after the third call s is empty.
    GetLineAndRemove(s, line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(s, "two\rthree");
    GetLineAndRemove(s, line);
    GetLineAndRemove(s, line);
    EXPECT_EQ(line, "three");
    EXPECT_EQ(s, "");

    AnsiString padded = "ab";
    // Only lengthens: padding to 4 adds two dots, and a shorter target leaves the string as it
    // was.
    SetLengthWithChar(padded, 4, '.');
    EXPECT_EQ(padded, "ab..");
    SetLengthWithChar(padded, 1, '.');
    EXPECT_EQ(padded, "ab..");
}

TEST(TextBuffer, EditsExpandTabsAndKeepIndexRecords)
{
    // Add, Insert and Put all expand tabs to eight columns before storing, so the index record for
    // "        X" holds length 9.
    TqzText t;
    t.Add("\tX");
    t.Add("abc");
    t.Insert(1, "mid");
    t.Put(2, "x\ty");
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "        X", "mid", "x       y" }));
    EXPECT_EQ(t.IndexItem(0).Length, 9);
    EXPECT_EQ(t.IndexItem(2).DisplayLength, 9);
    EXPECT_EQ(TrueLinesOf(t), (std::vector<int> { 0, 1, 1 })); // no renumbering without wrap
    t.Delete(0);
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "mid", "x       y" }));
    EXPECT_TRUE(t.Modified());
    // Out-of-range Get and Delete throw, while an out-of-range GetTrueLineIndex answers 0 and
    // SetTrueLineIndex does nothing.
    EXPECT_THROW(t.Get(5), std::out_of_range);
    EXPECT_THROW(t.Delete(-1), std::out_of_range);
    EXPECT_EQ(t.GetTrueLineIndex(99), 0);
    t.SetTrueLineIndex(99, 4); // ignored
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    // An empty buffer still reports size 1: the size counts one past the text bytes, as the
    // conversion test's 10 for nine bytes also shows.
    EXPECT_EQ(t.GetSize(), 1);
}

TEST(TextBuffer, SortedAddRefusesDuplicates)
{
    TqzText t;
    // With Sorted on, Add returns the insertion position: "c" goes before "m" at 0, "x" after both
    // at 2, and a second "m" returns the existing index 1 without being added.
    t.Sorted = true;
    EXPECT_EQ(t.Add("m"), 0);
    EXPECT_EQ(t.Add("c"), 0);
    EXPECT_EQ(t.Add("x"), 2);
    EXPECT_EQ(t.Add("m"), 1);
    EXPECT_EQ(t.Count(), 3);
    // Accept lets an equal line in.
    t.Duplicates = TqzDuplicates::Accept;
    t.Add("m");
    EXPECT_EQ(t.Count(), 4);
}

TEST(TextBuffer, ChangesAreAnnouncedOnceAfterTheOutermostUpdate)
{
    TqzText t;
    // Aggregate initialization sets only calls and name; the snapshot fields keep their defaults.
    Recorder a { {}, "a" };
    Recorder b { {}, "b" };
    std::vector<AnsiString> order;
    EXPECT_EQ(t.AddNotify({ &Recorder::Hit, &a }), 0);
    EXPECT_EQ(t.AddNotify({ &Recorder::Hit, &b }), 1);
    // The same function with the same context returns the slot it already has and adds nothing, so
    // two handlers remain.
    EXPECT_EQ(t.AddNotify({ &Recorder::Hit, &a }), 0); // same handler kept once
    EXPECT_EQ(t.GetUpdateEventsCount(), 2);
    t.Add("0");
    t.Add("1");
    t.Add("2");
    // Drops what the three adds logged so that only the batched announcement is counted.
    a.calls.clear();
    t.BeginUpdate();
    t.BeginUpdate();
    t.Put(2, "two");
    t.EndUpdate();
    EXPECT_TRUE(a.calls.empty());
    t.Put(0, "zero");
    t.EndUpdate();
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(b.calls.size(), 4u); // three adds and the update
    EXPECT_EQ(a.first, 0);
    EXPECT_EQ(a.last, 2);
    EXPECT_TRUE(a.content);
    // A repaint-only request is announced without the content flag.
    t.AddUpdateRange(1, 1, true);
    // Outside an update the request is announced at once, with the requested line as its first.
    EXPECT_FALSE(a.content);
    EXPECT_EQ(a.first, 1);
    // After DelNotify only b hears the Put, so a's count stays at 2.
    t.DelNotify({ &Recorder::Hit, &a });
    t.Put(1, "one");
    EXPECT_EQ(a.calls.size(), 2u);
}

TEST(TextBuffer, WordWrapKeepsLogicalLines)
{
    TqzText t;
    // Keeping trailing spaces leaves the blank at each cut on the earlier piece, as in "aaaa bbbb
    // ".
    t.SetKeepTrailingSpaces(true);
    t.Add("first");
    t.Add("aaaa bbbb cccc");
    t.Add("last");
    t.SetMaxWidth(10);
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "first", "aaaa bbbb ", "cccc", "last" }));
    EXPECT_EQ(TrueLinesOf(t), (std::vector<int> { 0, 1, 1, 2 }));
    EXPECT_EQ(t.GetNextTrueLineIndex(1), 3);
    // Replacing the first display line re-joins and re-wraps the logical line.
    t.Put(1, "xx ");
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "first", "xx cccc", "last" }));
    EXPECT_EQ(TrueLinesOf(t), (std::vector<int> { 0, 1, 2 }));
    // Inserting a logical line renumbers the lines below it.
    t.Insert(1, "new");
    EXPECT_EQ(TrueLinesOf(t), (std::vector<int> { 0, 1, 2, 3 }));
    // A width of -1 turns wrapping off and joins the pieces back into one display line per logical
    // line.
    t.SetMaxWidth(-1);
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "first", "new", "xx cccc", "last" }));
    EXPECT_EQ(TrueLinesOf(t), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST(TextBuffer, WrapVariants)
{
    struct Case {
        AnsiString line;
        int width;
        bool solid;
        std::vector<AnsiString> pieces;
    } cases[] = {
        { "aaaa bbbb cccc", 10, true, { "aaaa bbbb ", "cccc" } },
        { "abcdefghijkl", 5, false, { "abcde", "fghij", "kl" } }, { "ab cdefgh", 4, true, { "ab c", "defg", "h" } },
        { "", 4, false, { "" } }, { "abc", 0, false, { "a", "b", "c" } }, // a width of 0 wraps at 1
    };
    // A fresh buffer for each case, with the settings made before Add so the line is wrapped as it
    // is stored. In each listed case the pieces are cut at exactly the width, e.g. "ab cdefgh" at
    // 4 gives 4, 4 and 1 characters, and an empty line still yields one empty display line.
    for (const Case& c : cases) {
        TqzText t;
        t.SetKeepTrailingSpaces(true);
        t.SetSolidWrap(c.solid);
        t.SetMaxWidth(c.width);
        t.Add(c.line);
        EXPECT_EQ(LinesOf(t), c.pieces) << c.line << " @" << c.width;
    }
}

TEST(TextBuffer, WrapWithoutTrailingSpacesTrimsTheLastPiece)
{
    TqzText t;
    t.SetMaxWidth(10);
    t.Add("aaaa bbbb cccc  ");
    t.Add("next");
    // The blank at a cut stays; the blanks that end the logical line go.
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "aaaa bbbb ", "cccc", "next" }));
}

TEST(TextBuffer, PointAndIndexConversions)
{
    TqzText t;
    t.Add("abc");
    t.Add("");
    t.Add("de");
    // Round trip: every caret column from 0 through the line's end, the empty line included, maps
    // to an index and back unchanged.
    for (int y = 0; y < t.Count(); ++y)
        for (int x = 0; x <= static_cast<int>(t[y].size()); ++x)
            EXPECT_EQ(t.IndexToPoint(t.PointToIndex({ x, y })), (TqzPoint { x, y })) << x << "," << y;
    // Indexes count two bytes per break: "abc" takes 0 to 2, its CR LF 3 and 4, the empty line's
    // break 5 and 6, and "de" starts at 7. Indexes past the end clamp to the last point and
    // negative ones to (0,0).
    struct Case {
        int index;
        TqzPoint point;
    } cases[] = {
        { 3, { 3, 0 } }, // the end of the first line
        { 4, { 3, 0 } }, // on its LF: still the end of that line
        { 5, { 0, 1 } }, // the empty line, on its CR
        { 6, { 0, 1 } }, // its LF
        { 7, { 0, 2 } },
        { 8, { 1, 2 } },
        { 100, { 2, 2 } },
        { -4, { 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.IndexToPoint(c.index), c.point) << c.index;
    // A column past the line clamps to its end and a row past the last gives 0. A negative column
    // clamps to the row's start, which is 7 for row 2.
    EXPECT_EQ(t.PointToIndex({ 99, 0 }), 3);
    EXPECT_EQ(t.PointToIndex({ 0, 9 }), 0);
    EXPECT_EQ(t.PointToIndex({ -3, 2 }), 7);
    EXPECT_EQ(t.GetSize(), 10); // "abc\r\n\r\nde" and one

    // An empty buffer maps any index to (0,0) and (0,0) to 0.
    TqzText empty;
    EXPECT_EQ(empty.IndexToPoint(5), (TqzPoint { 0, 0 }));
    EXPECT_EQ(empty.PointToIndex({ 0, 0 }), 0);
}

TEST(TextBuffer, BlockReplace)
{
    struct Case {
        AnsiString insert;
        TqzPoint from;
        TqzPoint to;
        std::vector<AnsiString> result;
    } cases[] = {
        { "", { 1, 0 }, { 2, 2 }, { "ai" } }, { "X", { 1, 1 }, { 1, 1 }, { "abc", "dXef", "ghi" } },
        { "1\r\n2", { 1, 0 }, { 1, 0 }, { "a1", "2bc", "def", "ghi" } },
        { "1\r\n", { 0, 2 }, { 0, 2 }, { "abc", "def", "1", "ghi" } }, // a final break is kept
        { "p\nq\rr", { 3, 0 }, { 0, 1 }, { "abcp", "q", "rdef", "ghi" } },
        { "Z", { 9, 0 }, { 0, 5 }, { "abc", "def", "ghi" } }, // a line outside: nothing
    };
    // Each case starts from the same three lines; the text from the first (column,line) point to
    // the second is replaced by insert, whose CR LF, CR or LF breaks split lines. E.g. deleting
    // from (1,0) to (2,2) leaves "a" joined to "i".
    for (const Case& c : cases) {
        TqzText t;
        t.SetText("abc\r\ndef\r\nghi");
        t.ReplaceSelBlockXY(c.insert, c.from, c.to);
        EXPECT_EQ(LinesOf(t), c.result) << c.insert;
    }
    TqzText t;
    t.SetText("abc\r\ndef");
    t.ReplaceSelBlock("--", 2, 4); // from (2,0) to (1,1)
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "ab--ef" }));
}

TEST(TextBuffer, NearestWord)
{
    struct Case {
        AnsiString line;
        int x;
        AnsiString word;
        TqzPoint span;
    } cases[] = {
        { "print hello", 2, "print", { 0, 5 } },
        { "print hello", 8, "hello", { 6, 11 } },
        { "ab  cd", 2, "ab", { 0, 2 } }, // equally near: the left word
        { "ab   cd", 4, "cd", { 5, 7 } }, // the right word is nearer
        { "  word", 0, "word", { 2, 6 } },
        { "x = y", 99, "y", { 4, 5 } },
        { "", 3, "", { 0, 0 } },
        { "+-*", 1, "", { 1, 1 } },
    };
    // NearestWord returns the word at or nearest column x and writes its start and end columns
    // into p as x and y. With no word on the line, p becomes an empty span at x limited to the
    // line's length.
    for (const Case& c : cases) {
        TqzText t;
        t.Add(c.line);
        TqzPoint p { c.x, 0 };
        EXPECT_EQ(t.NearestWord(p), c.word) << c.line << " @" << c.x;
        EXPECT_EQ(p, c.span) << c.line << " @" << c.x;
    }
}

TEST(TextBuffer, PointToWord)
{
    TqzText t;
    t.SetText("foo bar(baz)\r\n  next line\r\nend");
    struct Case {
        TqzPoint from;
        bool forward;
        bool spaces;
        TqzPoint to;
    } cases[] = {
        { { 0, 0 }, true, false, { 4, 0 } },
        { { 4, 0 }, true, false, { 8, 0 } },
        { { 4, 0 }, true, true, { 12, 0 } },
        { { 12, 0 }, true, false, { 2, 1 } }, // across to the first word of the next line
        { { 11, 1 }, true, false, { 0, 2 } },
        { { 3, 2 }, true, false, { 3, 2 } },
        { { 7, 0 }, false, false, { 4, 0 } },
        { { 4, 0 }, false, false, { 0, 0 } },
        { { 0, 1 }, false, false, { 12, 0 } },
        { { 0, 0 }, false, false, { 0, 0 } },
    };
    // Forward moves to the next word start, skipping punctuation such as "(", or with spaces set
    // to the line's end, 12 instead of 8. Both directions cross line ends, and the end of the last
    // line or the start of the first stays put.
    for (const Case& c : cases) {
        TqzPoint r;
        t.PointToWord(c.from, c.forward, r, c.spaces);
        EXPECT_EQ(r, c.to) << c.from.x << "," << c.from.y << (c.forward ? " fwd" : " back");
    }
    EXPECT_EQ(t.GetPrevNonEmptyStr(2), 1);
    AnsiString s;
    // With the flag true the line after the given one is fetched; past the last line, and here
    // with the flag false, the call returns false.
    EXPECT_TRUE(t.GetNextString(0, true, s));
    EXPECT_EQ(s, "  next line");
    EXPECT_FALSE(t.GetNextString(2, true, s));
    EXPECT_FALSE(t.GetNextString(0, false, s));
}

TEST(TextBuffer, FilesRoundTripWithTabsExpanded)
{
    const std::string path = ::testing::TempDir() + "qztext_roundtrip.bas";
    {
        std::ofstream out(path, std::ios::binary);
        // Both CR LF and lone LF breaks plus a leading tab, so the load must accept both kinds of
        // break and expand the tab.
        out << "\tX\r\nsecond\nthird\r\n";
    }
    TqzText t;
    Recorder r { {}, "r" };
    t.AddNotify({ &Recorder::Hit, &r });
    bool loadedSeen = false;
    // The second handler records Loaded() during the announcement: it is true then and false once
    // LoadFromFile has returned.
    t.AddNotify({ [](void* flag, void* sender) { *static_cast<bool*>(flag) = static_cast<TqzText*>(sender)->Loaded(); },
        &loadedSeen });
    t.LoadFromFile(path);
    EXPECT_TRUE(loadedSeen);
    EXPECT_FALSE(t.Loaded());
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "        X", "second", "third" }));
    // A whole load is announced once, not once per line.
    EXPECT_EQ(r.calls.size(), 1u);
    t.Put(1, "2nd");
    t.SaveToFile(path);
    EXPECT_FALSE(t.Modified());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each line is saved with CR LF, the last one included, and with the expanded spaces rather
    // than a tab.
    EXPECT_EQ(bytes, "        X\r\n2nd\r\nthird\r\n");
    std::remove(path.c_str());
    // A missing file throws runtime_error.
    EXPECT_THROW(t.LoadFromFile(path + ".missing"), std::runtime_error);
    // A pipe is no text file: loading from it or saving into it fails at
    // once instead of waiting for a partner, and the buffer stays as it was.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(t.LoadFromFile(path), std::runtime_error);
    EXPECT_THROW(t.SaveToFile(path), std::runtime_error);
    EXPECT_EQ(LinesOf(t), (std::vector<AnsiString> { "        X", "2nd", "third" }));
    std::remove(path.c_str());
}

TEST(TextBuffer, AFullDiskKeepsTheSavedFile)
{
    const std::string path = ::testing::TempDir() + "qztext_full_disk.bas";
    TqzText t;
    t.SetText("old\r\ntext\r\n");
    t.SaveToFile(path);
    t.SetText("a longer, newer text\r\n");
    t.Put(0, "changed");
    // FullDisk caps the bytes that can be written while it is in scope. With no room or only 5
    // bytes, fewer than the new text needs, the save must throw, Modified must stay set, and the
    // file must keep the previously saved bytes.
    for (const uint64_t room : { 0, 5 }) {
        SCOPED_TRACE(room);
        {
            FullDisk disk(room);
            EXPECT_THROW(t.SaveToFile(path), std::runtime_error);
        }
        EXPECT_TRUE(t.Modified());
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old\r\ntext\r\n");
    }
    std::remove(path.c_str());
}
