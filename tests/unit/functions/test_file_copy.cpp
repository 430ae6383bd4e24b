#include "builtins/FileCopy.h"
#include "tests/support/FullDisk.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// A copy with overwrite takes its target as a plain open for writing would:
// only what the user may write is written, links are followed and kept, and
// a failure leaves the old target as it was.

namespace {

namespace fs = std::filesystem;

constexpr double TargetRefused = -2;
constexpr double CopyFailed = -3;

class FileCopyTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        source = Write("src.txt", "new bytes\n");
    }

    static struct stat Status(const std::string& path)
    {
        struct stat status { };
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        return status;
    }

    // Copies source onto target as nobody; true when the result was expected.
    bool CopyAsOtherUser(const std::string& target, double expected) const
    {
        return AsOtherUser([&] { return FileCopy::Copy(source, target, true) == expected; });
    }

    std::string source;
};

TEST_F(FileCopyTest, OnlyWhatTheUserMayWriteIsReplaced)
{
    // Everyone may make files in the folder, with and without the sticky bit.
    for (const mode_t folderMode : { 0777, 01777 }) {
        SCOPED_TRACE(folderMode);
        ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);

        // The user's own read-only file, and another user's file.
        const std::string readOnly = Write("ro.txt", "kept\n", 0444);
        ASSERT_EQ(::chown(readOnly.c_str(), 65534, 65534), 0);
        const std::string others = Write("others.txt", "kept\n", 0644);
        for (const std::string& target : { readOnly, others }) {
            const struct stat before = Status(target);
            EXPECT_TRUE(CopyAsOtherUser(target, TargetRefused)) << target;
            const struct stat after = Status(target);
            EXPECT_EQ(Read(target), "kept\n");
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }

        // Another user's file that everyone may write is written, and stays
        // its owner's with its mode.
        const std::string shared = Write("shared.txt", "old\n", 0666);
        EXPECT_TRUE(CopyAsOtherUser(shared, 10));
        EXPECT_EQ(Read(shared), "new bytes\n");
        EXPECT_EQ(Status(shared).st_uid, 0u);
        EXPECT_EQ(Status(shared).st_mode & 07777, 0666u);

        EXPECT_EQ(Names(), (std::vector<std::string> { "others.txt", "ro.txt", "shared.txt", "src.txt" }));
        fs::remove(readOnly);
        fs::remove(others);
        fs::remove(shared);
    }
}

TEST_F(FileCopyTest, LinksAreFollowedAndKept)
{
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string target = Write("target.txt", "old\n", 0666);
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    fs::create_symlink("target.txt", Path("link.txt"));
    fs::create_hard_link(target, Path("second.txt"));
    fs::create_symlink("gone.txt", Path("dangling.txt"));

    // A symbolic link is written through and stays a link.
    EXPECT_TRUE(CopyAsOtherUser(Path("link.txt"), 10));
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Read(target), "new bytes\n");
    // The file's other name sees the bytes too: it stays one file.
    EXPECT_EQ(Read(Path("second.txt")), "new bytes\n");
    EXPECT_EQ(fs::hard_link_count(target), 2u);

    // A link that leads nowhere is refused, rather than turned into a file.
    EXPECT_TRUE(CopyAsOtherUser(Path("dangling.txt"), TargetRefused));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.txt")));
    EXPECT_EQ(
        Names(), (std::vector<std::string> { "dangling.txt", "link.txt", "second.txt", "src.txt", "target.txt" }));
}

TEST_F(FileCopyTest, WhatAnotherUserPlantedInASharedFolderIsRefused)
{
    // In a sticky folder everyone may write, uid 1000 has put a link to the
    // user's own file, and a file of his own that anyone may write.
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const std::string precious = Write("precious.txt", "precious\n", 0644);
    ASSERT_EQ(::chown(precious.c_str(), 65534, 65534), 0);
    fs::create_symlink(precious, Path("report.txt"));
    ASSERT_EQ(::lchown(Path("report.txt").c_str(), 1000, 1000), 0);
    const std::string his = Write("his.txt", "his\n", 0666);
    ASSERT_EQ(::chown(his.c_str(), 1000, 1000), 0);

    EXPECT_TRUE(CopyAsOtherUser(Path("report.txt"), TargetRefused));
    EXPECT_TRUE(CopyAsOtherUser(his, TargetRefused));
    EXPECT_EQ(Read(precious), "precious\n");
    EXPECT_EQ(Read(his), "his\n");
    EXPECT_TRUE(fs::is_symlink(Path("report.txt")));
}

TEST_F(FileCopyTest, AnExistingTargetKeepsItsModeAndANewOneTakesTheSources)
{
    const std::string target = Write("target.txt", "old\n", 0600);
    ASSERT_EQ(::chmod(source.c_str(), 0754), 0);
    EXPECT_EQ(FileCopy::Copy(source, target, true), 10);
    EXPECT_EQ(Status(target).st_mode & 07777, 0600u);

    const mode_t mask = ::umask(022);
    for (const bool overwrite : { false, true }) {
        const std::string made = Path(overwrite ? "made-over.txt" : "made.txt");
        EXPECT_EQ(FileCopy::Copy(source, made, overwrite), 10);
        EXPECT_EQ(Status(made).st_mode & 07777, 0754u) << overwrite;
    }
    ::umask(mask);
}

TEST_F(FileCopyTest, ACopyOntoItselfThroughAnotherNameKeepsTheFile)
{
    fs::create_hard_link(source, Path("hard.txt"));
    fs::create_symlink("src.txt", Path("soft.txt"));
    for (const char* name : { "src.txt", "hard.txt", "soft.txt" }) {
        EXPECT_EQ(FileCopy::Copy(source, Path(name), true), 10) << name;
        EXPECT_EQ(Read(source), "new bytes\n") << name;
        EXPECT_EQ(FileCopy::Copy(source, Path(name), false), TargetRefused) << name;
    }
    EXPECT_TRUE(fs::is_symlink(Path("soft.txt")));
    EXPECT_EQ(fs::hard_link_count(source), 2u);
}

TEST_F(FileCopyTest, AFolderOrAFullDiskLeavesTheTargetAsItWas)
{
    fs::create_directory(Path("sub"));
    EXPECT_EQ(FileCopy::Copy(source, Path("sub"), true), TargetRefused);
    EXPECT_TRUE(fs::is_empty(Path("sub")));

    // Room for none or part of the bytes, onto a file with one name and onto
    // one with two (changed in place).
    const std::string target = Write("target.txt", "old\n");
    const std::string linked = Write("linked.txt", "old\n");
    fs::create_hard_link(linked, Path("second.txt"));
    for (const uint64_t room : { 0, 4 }) {
        FullDisk disk(room);
        for (const bool overwrite : { false, true }) {
            EXPECT_EQ(FileCopy::Copy(source, Path("made.txt"), overwrite), CopyFailed) << room;
            EXPECT_FALSE(fs::exists(Path("made.txt")));
        }
        EXPECT_EQ(FileCopy::Copy(source, target, true), CopyFailed) << room;
        EXPECT_EQ(Read(target), "old\n");
        EXPECT_EQ(FileCopy::Copy(source, linked, true), CopyFailed) << room;
        EXPECT_EQ(Read(Path("second.txt")), "old\n");
    }
    EXPECT_EQ(Names(), (std::vector<std::string> { "linked.txt", "second.txt", "src.txt", "sub", "target.txt" }));
}

TEST_F(FileCopyTest, WithoutRoomToKeepTheOldBytesATargetChangedInPlaceIsKept)
{
    // A file with two names is changed in place, its old bytes kept aside
    // first: room for the new bytes but not for the old ones fails the copy
    // before the target changed.
    const std::string old(100, 'o');
    const std::string linked = Write("linked.txt", old);
    fs::create_hard_link(linked, Path("second.txt"));
    {
        FullDisk disk(50);
        EXPECT_EQ(FileCopy::Copy(source, linked, true), CopyFailed);
    }
    EXPECT_EQ(Read(Path("second.txt")), old);
    EXPECT_EQ(fs::hard_link_count(linked), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string> { "linked.txt", "second.txt", "src.txt" }));
}

TEST_F(FileCopyTest, ALargeFileIsCopiedWhole)
{
    // Several chunks and a piece of one, onto a file with two names as well.
    std::string bytes(5 * 1024 * 1024 + 4095, '\0');
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>(k * 7 + k / 4096);
    const std::string large = Write("large.bin", bytes);
    const std::string linked = Write("linked.bin", "old");
    fs::create_hard_link(linked, Path("second.bin"));
    for (const std::string& target : { Path("plain.bin"), linked }) {
        EXPECT_EQ(FileCopy::Copy(large, target, true), static_cast<double>(bytes.size()));
        EXPECT_TRUE(Read(target) == bytes) << target;
    }
    EXPECT_TRUE(Read(Path("second.bin")) == bytes);
}

} // namespace
