/*
 * Tests of Codes_Class on a small hand-made table and on a table over fixed entries. Add trims a
 * name, lower-cases it and appends it in order, keeping later duplicates as rows. Find and Lookup
 * go to the first row of a name and, on a miss, leave every output alone. ListNames writes the
 * rows in order, and Clear empties both the rows and the index.
 */
#include "interpreter/Codes_class.h"

#include <gtest/gtest.h>

#include <string>

// A small table built by hand shows the table's own rules apart from the
// language's data.
class CodesClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored as "alpha", with minArgs 1, maxArgs 3, defaultArg -1, signature "nsz" and group
        // 7; the tab and spaces are trimmed away.
        table.Add("  Alpha\t", 10, 1, 3, -1, "nsz", 7);
        table.Add("beta", 20);
        table.Add("ALPHA", 99, 0, 0, 0, "i", 1); // a later duplicate never wins
    }
    Codes_Class table;
};

TEST_F(CodesClassTest, AddStoresTrimmedLowerCasedNamesInOrder)
{
    // The duplicate "ALPHA" is kept as a third row, so count is 3 although only two names differ.
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.entries()[0].name, "alpha");
    EXPECT_EQ(table.entries()[1].name, "beta");
    EXPECT_EQ(table.entries()[2].name, "alpha");
    // Add answers 1 even when every field after the code is left at its default.
    EXPECT_EQ(table.Add("x", 1), 1);
}

TEST_F(CodesClassTest, FindWritesEveryGivenOutputOfTheFirstEntry)
{
    int code = 0, minArgs = 0, maxArgs = 0, defaultArg = 0, group = 0;
    AnsiString signature;
    // Each key is trimmed of spaces, tabs, CR and LF and folded before the lookup, so all four
    // reach the first row (code 10), never the later one with code 99.
    for (const char* key : { "alpha", "ALPHA", " Alpha ", "\talpha\r\n" }) {
        ASSERT_EQ(table.Find(key, &code, &minArgs, &maxArgs, &defaultArg, &signature, &group), 1) << key;
        EXPECT_EQ(code, 10) << key;
        EXPECT_EQ(minArgs, 1);
        EXPECT_EQ(maxArgs, 3);
        EXPECT_EQ(defaultArg, -1);
        EXPECT_EQ(signature, "nsz");
        EXPECT_EQ(group, 7);
    }
    // Only the code asked for; the other outputs may be left out.
    code = 0;
    // Every output of Find is an optional pointer; a hit still answers 1 with none given.
    EXPECT_EQ(table.Find("beta", &code), 1);
    EXPECT_EQ(code, 20);
    EXPECT_EQ(table.Find("beta"), 1);
}

TEST_F(CodesClassTest, AbsentNamesLeaveOutputsUnchanged)
{
    // Only the ends of a key are trimmed: prefixes, longer names and inner spaces all miss.
    for (const char* key : { "gamma", "", "   ", "alph", "alpha2", "al pha" }) {
        int code = -7, minArgs = -7, maxArgs = -7, defaultArg = -7, group = -7;
        AnsiString signature = "keep";
        EXPECT_EQ(table.Find(key, &code, &minArgs, &maxArgs, &defaultArg, &signature, &group), 0) << key;
        EXPECT_EQ(code, -7);
        EXPECT_EQ(minArgs, -7);
        EXPECT_EQ(maxArgs, -7);
        EXPECT_EQ(defaultArg, -7);
        EXPECT_EQ(group, -7);
        EXPECT_EQ(signature, "keep");
        EXPECT_EQ(table.Lookup(key), nullptr) << key;
    }
}

TEST_F(CodesClassTest, NullSignatureIsStoredEmpty)
{
    // An empty string_view becomes an empty signature, the same as a row added with only a name
    // and a code.
    table.Add("gamma", 30, 0, 0, 0, std::string_view(), 2);
    AnsiString signature = "keep";
    ASSERT_EQ(table.Find("gamma", nullptr, nullptr, nullptr, nullptr, &signature), 1);
    EXPECT_EQ(signature, "");
    EXPECT_EQ(table.Lookup("beta")->signature, "");
}

TEST_F(CodesClassTest, ListNamesAndClear)
{
    AnsiString text = "old text";
    table.ListNames(text);
    // The old text is replaced; each row's name is followed by CRLF, duplicates included.
    EXPECT_EQ(text, "alpha\r\nbeta\r\nalpha\r\n");

    table.Clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.Lookup("alpha"), nullptr);
    table.ListNames(text);
    EXPECT_EQ(text, "");

    // After a clear the index starts afresh: the new first entry wins.
    table.Add("alpha", 5);
    ASSERT_NE(table.Lookup("alpha"), nullptr);
    EXPECT_EQ(table.Lookup("alpha")->code, 5);
}

// A table over fixed entries copies them before it grows; its index keeps the
// first entry of a name.
TEST(CodesClassFixed, GrowsFromFixedEntries)
{
    constexpr auto row = [](std::string_view name, int code) {
        Codes_Class::Node node;
        node.name = name;
        node.code = code;
        return node;
    };
    static constexpr FixedCodes<3> fixed(std::array { row("one", 1), row("two", 2), row("one", 9) });
    Codes_Class table = fixed.Table();
    ASSERT_EQ(table.count(), 3);
    // The table reads the fixed nodes in place: its entries share their address until an Add grows
    // it.
    EXPECT_EQ(table.entries().data(), fixed.nodes.data());
    ASSERT_NE(table.Lookup(" ONE"), nullptr);
    EXPECT_EQ(table.Lookup(" ONE")->code, 1);
    EXPECT_EQ(table.Lookup("three"), nullptr);
    // Forty names force growth past the fixed three; the copy keeps the order and the index still
    // finds the first "one" (1) and the first "two" (2), not the appended 22.
    for (int k = 0; k < 40; ++k)
        table.Add("Name" + std::to_string(k), 100 + k);
    table.Add("two", 22);
    EXPECT_EQ(table.count(), 44);
    EXPECT_EQ(table.Lookup("one")->code, 1);
    EXPECT_EQ(table.Lookup("two")->code, 2);
    EXPECT_EQ(table.Lookup("name39")->code, 139);
    AnsiString text;
    table.ListNames(text);
    EXPECT_EQ(text.substr(0, 15), "one\r\ntwo\r\none\r\n");
    // The fixed data is left as it was.
    EXPECT_EQ(fixed.Table().count(), 3);
}
