/*
 * Checks two FileNames functions against the answers Qt gives for the same input. CleanPath is
 * compared with QDir::cleanPath, first on a hand-written table and then on every short path.
 * FindOnSearchPath is compared with QStandardPaths::findExecutable. Those checks run inside a
 * fixture that builds a temporary folder of programs, makes it the current directory, and sets
 * PATH for each case. SetUp saves the working directory and PATH before changing them, so TearDown
 * can put both back.
 */
#include "support/FileNames.h"
#include "support/ProgramSearch.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Paths cleaned by their text, and programs found on the search path, each
// with the answers Qt gave when it did this for the run.

namespace {

namespace fs = std::filesystem;

// The round trip through the local 8-bit encoding lets Qt's answer be compared byte for byte with
// the std::string that CleanPath returns.
std::string QtClean(const std::string& path)
{
    return QDir::cleanPath(QString::fromLocal8Bit(path.c_str())).toLocal8Bit().toStdString();
}

// Each row is checked against both CleanPath and Qt, so a wrong row fails on Qt as well as on
// CleanPath. A leading ".." under the root is kept, "..." and "..a" are plain names, and
// backslashes are not separators.
TEST(CleanPath, MatchesQtOnTheTable)
{
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        { "", "" },
        { "/", "/" },
        { "///", "/" },
        { ".", "." },
        { "./", "." },
        { "a/..", "." },
        { "../", ".." },
        { "a/../..", ".." },
        { "/..", "/.." },
        { "/a/../../b", "/../b" },
        { "//a//b/", "/a/b" },
        { "a/./b/.", "a/b" },
        { "./../a", "../a" },
        { "a/.../..", "a" },
        { "..a/.b", "..a/.b" },
        { "a\\b\\..", "a\\b\\.." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNames::CleanPath(c.path), c.clean) << c.path;
        EXPECT_EQ(QtClean(c.path), c.clean) << c.path;
    }
}

// Builds every path of length 0 to 8 over the alphabet "/.a": 1+3+9+…+6561 = 9841 paths.
TEST(CleanPath, MatchesQtOnEveryShortPath)
{
    std::vector<std::string> paths { "" };
    // start marks the first path of the previous length. After the first round the list is "",
    // "/", ".", "a", with start=1 and end=4, so only those three are extended next.
    for (size_t start = 0, length = 0; length < 8; ++length) {
        const size_t end = paths.size();
        for (size_t k = start; k < end; ++k)
            for (const char c : std::string("/.a"))
                paths.push_back(paths[k] + c);
        start = end;
    }
    // ASSERT stops at the first mismatch instead of reporting thousands of them.
    for (const std::string& path : paths)
        ASSERT_EQ(FileNames::CleanPath(path), QtClean(path)) << path;
}

// A folder of programs, the current one meanwhile, with PATH set per case.
//   plain/prog    not executable
//   run/prog      executable
//   dir/prog/     a folder named like the program
//   links/link    a link to run/prog; links/dangling a link to nothing
class SearchPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        char pattern[] = "/tmp/quorvatine-search-XXXXXX";
        // mkdtemp rewrites the X's in pattern itself, which is why root is read from pattern
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        fs::current_path(root);
        // PATH is kept in an optional so that an unset PATH is restored as unset, not as empty.
        if (const char* path = std::getenv("PATH")) previousPath = path;
        fs::create_directories("plain");
        fs::create_directories("run");
        fs::create_directories("dir/prog");
        fs::create_directories("links");
        std::ofstream("plain/prog") << "#!/bin/sh\n";
        ::chmod("plain/prog", 0644);
        std::ofstream("run/prog") << "#!/bin/sh\n";
        ::chmod("run/prog", 0755);
        // Both link targets are relative, so they resolve from inside links.
        fs::create_symlink("../run/prog", "links/link");
        fs::create_symlink("../run/nothing", "links/dangling");
    }
    // The working directory is restored before remove_all, so the folder being deleted is never
    // the current one.
    void TearDown() override
    {
        if (previousPath)
            ::setenv("PATH", previousPath->c_str(), 1);
        else
            ::unsetenv("PATH");
        fs::current_path(previous);
        fs::remove_all(root);
    }

    // "@" in the PATH stands for the folder.
    void SetPath(std::string path)
    {
        // Each "@" becomes the folder's absolute path, e.g. "@/run" becomes root + "/run".
        for (size_t at = path.find('@'); at != std::string::npos; at = path.find('@'))
            path.replace(at, 1, root);
        ::setenv("PATH", path.c_str(), 1);
    }

    static std::string QtFind(const std::string& name)
    {
        return QStandardPaths::findExecutable(QString::fromLocal8Bit(name.c_str())).toLocal8Bit().toStdString();
    }

    fs::path previous;
    std::string root;
    std::optional<std::string> previousPath;
};

// Relative and empty PATH entries resolve against the current folder, so the expected result is
// still absolute. A folder named prog, a non-executable file and a dangling link are all skipped.
// A link is returned under its own name. Paths are not cleaned: "/..@/run" comes back with its
// "/.." intact.
TEST_F(SearchPath, FindsWhatQtFound)
{
    const struct {
        const char* path;
        const char* name;
        const char* found; // "@" for the folder; empty for nothing
    } cases[] = {
        { "@/dir:@/plain:@/run", "prog", "@/run/prog" },
        { "::@/run:", "prog", "@/run/prog" },
        { "plain:run", "prog", "@/run/prog" },
        { ".//run/", "prog", "@/run/prog" },
        { "@//plain/./x/../../run/", "prog", "@/run/prog" },
        { "@/links", "link", "@/links/link" },
        { "@/links", "dangling", "" },
        { "@/plain:@/dir", "prog", "" },
        { "@/run", "./prog", "@/run/prog" },
        { "@/run", "missing", "" },
        { "", "sh", "" },
        { "/..@/run", "prog", "/..@/run/prog" },
    };
    for (const auto& c : cases) {
        SetPath(c.path);
        std::string expected = c.found;
        // Only the first "@" is replaced, and each non-empty expected value contains exactly one.
        if (!expected.empty()) expected.replace(expected.find('@'), 1, root);
        EXPECT_EQ(FileNames::FindOnSearchPath(c.name), expected) << c.path << " " << c.name;
        EXPECT_EQ(QtFind(c.name), expected) << c.path << " " << c.name;
    }
}

// An unset PATH searches the system's default path.
TEST_F(SearchPath, UnsetPathSearchesTheDefault)
{
    ::unsetenv("PATH");
    // The default path must contain sh, and both implementations must agree on where it is.
    const std::string found = FileNames::FindOnSearchPath("sh");
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(found, QtFind("sh"));
}

} // namespace
