/*
 * Tests how a program is prepared before it runs: its includes, and the errors found before or
 * during the run. IncludeFolder makes a fresh scratch folder the current directory in SetUp and
 * restores the old one in TearDown, so files made by Write are found by the relative names in
 * #include.
 */
#include "tests/support/RunHarness.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A scratch folder that becomes the current directory for one test.
class IncludeFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before switching, so that TearDown puts back the directory the later tests expect.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override { std::filesystem::current_path(previous); }
    void Write(const char* name, const char* text) { std::ofstream(folder / name, std::ios::binary) << text; }

    std::filesystem::path previous;
    const ScratchFolder scratch { "qv-include" };
    // Declared after scratch, and members are set up in declaration order, so Path() is read from
    // a folder that already exists.
    const std::filesystem::path folder = scratch.Path();
};

} // namespace

TEST_F(IncludeFolder, IncludedSubsAndLabelsAreFoundAndEachFileIsReadOnce)
{
    Write("lib.bas", "sub twice(n)\nreturn n * 2\nhello:\nprint \"hello\"\nreturn\n");
    // The sub's value is read back as twice__Result: twice(21) gives 21 * 2 = 42.
    RunResult result = RunProgram("#include \"LIB.BAS\", \"lib.bas\"\n#include \"Lib.Bas\"\ncall twice(21)\n"
                                  "print twice__Result\ngosub hello\n");
    EXPECT_EQ(result.output, "42\nhello\n");
    EXPECT_EQ(result.ended, 1);
}

TEST_F(IncludeFolder, ProgramRunningOffItsEndStopsAtTheIncludedText)
{
    Write("lib.bas", "print \"never\"\n");
    // The included text comes after the main program in the file, so only "main" is printed.
    RunResult result = RunProgram("#include \"lib.bas\"\nprint \"main\"\n");
    EXPECT_EQ(result.output, "main\n");
    EXPECT_EQ(result.outcome, 0);
}

TEST_F(IncludeFolder, NestedIncludesExpandToo)
{
    Write("a.bas", "#include \"b.bas\"\nsub fa()\nreturn 1\n");
    Write("b.bas", "sub fb()\nreturn 2\n");
    RunResult result = RunProgram("#include \"a.bas\"\ncall fa()\ncall fb()\nprint fa__Result + fb__Result\n");
    EXPECT_EQ(result.output, "3\n");
}

TEST_F(IncludeFolder, MissingIncludeFailsBeforeTheFirstStatement)
{
    // Output stays empty even though print comes first: the missing include stops the run before
    // any statement runs.
    RunResult result = RunProgram("print \"first\"\n#include \"missing.bas\"\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errorNumber, 85);
    EXPECT_EQ(result.outcome, 2);
}

TEST_F(IncludeFolder, IncludeNameMustBeText)
{
    RunResult result = RunProgram("#include 5\n");
    EXPECT_EQ(result.errorNumber, 32);
}

TEST(Preparation, EmptyProgramEnds)
{
    RunResult result = RunProgram("");
    EXPECT_EQ(result.ended, 1);
    EXPECT_EQ(result.outcome, 0);
}

TEST(Preparation, UnknownCharacterIsASyntaxError)
{
    // Unlike the missing include, this error leaves the earlier line's output and an error number
    // of 0.
    RunResult result = RunProgram("print 1\n?\n");
    EXPECT_EQ(result.output, "1\n");
    EXPECT_EQ(result.errorNumber, 0);
    EXPECT_EQ(result.outcome, 2);
}
