#include "platform/FileReplace.h"
#include "tests/support/FullDisk.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using FileReplaceTest = ScratchFolderTest;

TEST_F(FileReplaceTest, AFullDiskLeavesTheOldFileWhole)
{
    const std::string file = Write("prog.bas", "print 1\r\n");
    // No room at all, and room for part of the new bytes.
    for (const uint64_t room : { 0, 5 }) {
        FullDisk disk(room);
        errno = 0;
        EXPECT_FALSE(platform::ReplaceFile(file, "print 2222\r\n")) << room;
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(Read(file), "print 1\r\n");
        EXPECT_EQ(Names(), (std::vector<std::string> { "prog.bas" }));
        // Nor is a new file left behind, empty or half-written.
        EXPECT_FALSE(platform::ReplaceFile(Path("new.bas"), "print 2222\r\n"));
        EXPECT_FALSE(fs::exists(Path("new.bas")));
    }
    ASSERT_TRUE(platform::ReplaceFile(file, "print 2\r\n"));
    EXPECT_EQ(Read(file), "print 2\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string> { "prog.bas" }));
}

TEST_F(FileReplaceTest, PiecesMakeOneFileWithTheGivenOrKeptMode)
{
    const std::string_view pieces[] = { "head ", "", "tail" };
    ASSERT_TRUE(platform::ReplaceFile(Path("made"), pieces, { .mode = 0751 }));
    EXPECT_EQ(Read(Path("made")), "head tail");
    EXPECT_EQ(fs::status(Path("made")).permissions(), static_cast<fs::perms>(0751));

    // A new file gets 0666 less the umask; an existing one keeps its mode.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(platform::ReplaceFile(Path("plain"), "x"));
    EXPECT_EQ(fs::status(Path("plain")).permissions(), static_cast<fs::perms>(0644));
    ASSERT_EQ(::chmod(Path("plain").c_str(), 0600), 0);
    ASSERT_TRUE(platform::ReplaceFile(Path("plain"), "y"));
    EXPECT_EQ(fs::status(Path("plain")).permissions(), static_cast<fs::perms>(0600));
    ::umask(mask);
}

TEST_F(FileReplaceTest, LinksAreKept)
{
    // A symbolic link is written through and stays a link.
    const std::string target = Write("target.bas", "old\n");
    fs::create_symlink("target.bas", Path("link.bas"));
    ASSERT_TRUE(platform::ReplaceFile(Path("link.bas"), "new\n"));
    EXPECT_TRUE(fs::is_symlink(Path("link.bas")));
    EXPECT_EQ(Read(target), "new\n");

    // A link that leads nowhere is refused and stays as it was.
    fs::create_symlink("gone.bas", Path("dangling.bas"));
    errno = 0;
    EXPECT_FALSE(platform::ReplaceFile(Path("dangling.bas"), "x"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_symlink(Path("dangling.bas")));
    EXPECT_FALSE(fs::exists(Path("gone.bas")));

    // A file under two names stays one file under both.
    fs::create_hard_link(target, Path("second.bas"));
    ASSERT_TRUE(platform::ReplaceFile(Path("second.bas"), "longer than before\n"));
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(Read(target), "longer than before\n");
    ASSERT_TRUE(platform::ReplaceFile(target, "short\n"));
    EXPECT_EQ(Read(Path("second.bas")), "short\n");

    // Without room for the longer bytes it is refused before anything changed.
    {
        FullDisk disk(3);
        EXPECT_FALSE(platform::ReplaceFile(target, "much longer than before\n"));
    }
    EXPECT_EQ(Read(Path("second.bas")), "short\n");
    EXPECT_EQ(Names(), (std::vector<std::string> { "dangling.bas", "link.bas", "second.bas", "target.bas" }));
}

TEST_F(FileReplaceTest, AFailedWriteInPlacePutsTheOldBytesBack)
{
    // A file size limit stops the write part-way after the space was set
    // aside, as an I/O error would. The old bytes are a few bytes, and
    // several megabytes that go back in pieces.
    for (const size_t oldSize : { size_t { 100 }, size_t { 3 << 20 } + 5 }) {
        std::string before(oldSize, '\0');
        for (size_t k = 0; k < oldSize; ++k)
            before[k] = static_cast<char>('a' + k % 23);
        const std::string target = Write("target.bas", before);
        fs::create_hard_link(target, Path("second.bas"));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = oldSize + 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool written = platform::ReplaceFile(target, std::string(oldSize + 10000, 'b'));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
        EXPECT_FALSE(written) << oldSize;
        EXPECT_TRUE(Read(Path("second.bas")) == before) << oldSize;
        EXPECT_EQ(Names(), (std::vector<std::string> { "second.bas", "target.bas" }));
        fs::remove(target);
        fs::remove(Path("second.bas"));
    }
}

TEST_F(FileReplaceTest, ANameTooLongForAScratchNameIsWrittenInPlace)
{
    const std::string file = Write(std::string(250, 'n'), "old");
    ASSERT_TRUE(platform::ReplaceFile(file, "new bytes"));
    EXPECT_EQ(Read(file), "new bytes");
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(FileReplaceTest, OnlyWhatTheUserMayWriteIsWritten)
{
    // A read-only file is refused as a plain open refuses it.
    const std::string locked = Write("locked.ini", "kept");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_TRUE(AsOtherUser([&] { return !platform::ReplaceFile(locked, "lost") && errno == EACCES; }));
    EXPECT_EQ(Read(locked), "kept");

    // A file the user may change in a folder where he may make nothing is
    // changed in place.
    const std::string open = Write("open.ini", "old");
    ASSERT_EQ(::chmod(open.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_TRUE(AsOtherUser([&] { return platform::ReplaceFile(open, "new bytes"); }));
    EXPECT_EQ(Read(open), "new bytes");
    EXPECT_TRUE(AsOtherUser([&] { return !platform::ReplaceFile(Path("made.ini"), "x") && errno == EACCES; }));

    // A folder, a pipe: no file to replace.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    fs::create_directory(Path("sub"));
    errno = 0;
    EXPECT_FALSE(platform::ReplaceFile(Path("sub"), "x"));
    EXPECT_EQ(errno, EISDIR);
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    errno = 0;
    EXPECT_FALSE(platform::ReplaceFile(Path("pipe"), "x"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
}

TEST_F(FileReplaceTest, AnotherUsersFileStaysHis)
{
    // Everyone may write the file and make files in the folder, with and
    // without the sticky bit: a replacement would belong to the writer, or
    // be refused by the sticky folder.
    for (const mode_t folderMode : { 0777, 01777 }) {
        ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
        const std::string shared = Write("shared.ini", "old");
        ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
        EXPECT_TRUE(AsOtherUser([&] { return platform::ReplaceFile(shared, "new bytes"); })) << folderMode;
        EXPECT_EQ(Read(shared), "new bytes");
        EXPECT_EQ(fs::status(shared).permissions(), static_cast<fs::perms>(0666));
        struct stat status { };
        ASSERT_EQ(::stat(shared.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u);
        EXPECT_EQ(Names(), (std::vector<std::string> { "shared.ini" }));
        fs::remove(shared);
    }
}

// What another user may have put in a folder before the user writes
// report.txt there: the name, how it reaches the user's own file
// home/precious.txt, and who made it.
struct PlantedCase {
    const char* what;
    mode_t folderMode;
    enum class Entry { Link, File, LinkToLink, FolderLink } entry;
    uid_t owner;
    bool written;
};

constexpr uid_t Planter = 1000;
constexpr uid_t User = 65534;

const PlantedCase plantedCases[] = {
    { "another user's link in a sticky world-writable folder", 01777, PlantedCase::Entry::Link, Planter, false },
    { "the folder owner's link", 01777, PlantedCase::Entry::Link, 0, true },
    { "the user's own link", 01777, PlantedCase::Entry::Link, User, true },
    { "another user's file that anyone may write", 01777, PlantedCase::Entry::File, Planter, false },
    { "the folder owner's file that anyone may write", 01777, PlantedCase::Entry::File, 0, true },
    { "the user's own file", 01777, PlantedCase::Entry::File, User, true },
    { "the user's link to another user's link", 01777, PlantedCase::Entry::LinkToLink, Planter, false },
    { "another user's link to a folder on the way", 01777, PlantedCase::Entry::FolderLink, Planter, false },
    { "another user's link in a sticky group-writable folder", 01775, PlantedCase::Entry::Link, Planter, false },
    { "another user's file in a sticky group-writable folder", 01775, PlantedCase::Entry::File, Planter, false },
    { "another user's link in a folder that is not sticky", 0777, PlantedCase::Entry::Link, Planter, true },
    { "another user's file in a folder that is not sticky", 0777, PlantedCase::Entry::File, Planter, true },
    { "another user's link in a sticky folder only root writes", 01755, PlantedCase::Entry::Link, Planter, true },
};

TEST_F(FileReplaceTest, SharedFoldersKeepTheProtectionsOfAPlainOpen)
{
    // Whatever this machine's fs.protected_symlinks and fs.protected_regular
    // say, the write is refused or made as where both are on.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    for (const PlantedCase& planted : plantedCases) {
        SCOPED_TRACE(planted.what);
        const std::string shared = Path("shared");
        const std::string home = Path("home");
        fs::create_directory(shared);
        fs::create_directory(home);
        // The group case lets the user in through his group.
        ASSERT_EQ(::chown(shared.c_str(), 0, User), 0);
        ASSERT_EQ(::chmod(shared.c_str(), planted.folderMode), 0);
        ASSERT_EQ(::chown(home.c_str(), User, User), 0);
        const std::string precious = Write("home/precious.txt", "precious\n", 0644);
        ASSERT_EQ(::chown(precious.c_str(), User, User), 0);

        // The name the user writes, and the file whose bytes it would change.
        std::string name = shared + "/report.txt";
        std::string changed = precious;
        switch (planted.entry) {
        case PlantedCase::Entry::Link:
            fs::create_symlink(precious, name);
            break;
        case PlantedCase::Entry::File:
            Write("shared/report.txt", "his\n", 0666);
            changed = name;
            break;
        case PlantedCase::Entry::LinkToLink:
            // The user's own link is followed; the one it leads to is not.
            fs::create_symlink(precious, name);
            fs::create_symlink(name, home + "/mine.txt");
            ASSERT_EQ(::lchown((home + "/mine.txt").c_str(), User, User), 0);
            name = home + "/mine.txt";
            break;
        case PlantedCase::Entry::FolderLink:
            fs::create_symlink(home, shared + "/dir");
            name = shared + "/dir/precious.txt";
            break;
        }
        const std::string plantedName
            = planted.entry == PlantedCase::Entry::FolderLink ? shared + "/dir" : shared + "/report.txt";
        ASSERT_EQ(::lchown(plantedName.c_str(), planted.owner, planted.owner), 0);
        const std::string before = Read(changed);

        EXPECT_TRUE(AsOtherUser([&] {
            errno = 0;
            const bool written = platform::ReplaceFile(name, "new\n");
            return planted.written ? written : !written && errno == EACCES;
        }));
        EXPECT_EQ(Read(changed), planted.written ? "new\n" : before);
        EXPECT_EQ(fs::is_symlink(plantedName), planted.entry != PlantedCase::Entry::File);
        fs::remove_all(shared);
        fs::remove_all(home);
    }
}

// Bytes in chunks, as a reader gives them: each of the strings, then the end;
// nothing (a failed read) in place of the end when fails is set.
platform::ChunkReader Chunks(std::vector<std::string> chunks, bool fails, int& calls)
{
    return [chunks = std::move(chunks), fails, &calls]() -> std::optional<std::string_view> {
        const size_t at = static_cast<size_t>(calls++);
        if (at < chunks.size()) return std::string_view(chunks[at]);
        if (fails) {
            errno = EIO;
            return std::nullopt;
        }
        return std::string_view();
    };
}

TEST_F(FileReplaceTest, ChunksFromAReaderMakeTheFileOrLeaveItWhole)
{
    // A file with one name is replaced, one with two is changed in place.
    const std::string single = Write("single.bas", "old bytes\n");
    const std::string linked = Write("linked.bas", "old bytes\n");
    fs::create_hard_link(linked, Path("second.bas"));
    for (const std::string& file : { single, linked }) {
        int calls = 0;
        errno = 0;
        EXPECT_FALSE(platform::ReplaceFileFrom(file, Chunks({ "new ", "longer bytes" }, true, calls), 16)) << file;
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(Read(file), "old bytes\n");

        // More bytes than expected, and fewer.
        calls = 0;
        ASSERT_TRUE(platform::ReplaceFileFrom(file, Chunks({ "more ", "than said" }, false, calls), 2)) << file;
        EXPECT_EQ(Read(file), "more than said");
        calls = 0;
        ASSERT_TRUE(platform::ReplaceFileFrom(file, Chunks({ "less" }, false, calls), 100)) << file;
        EXPECT_EQ(Read(file), "less");
    }
    EXPECT_EQ(Read(Path("second.bas")), "less");

    // A refused target takes nothing from the reader.
    int calls = 0;
    EXPECT_FALSE(platform::ReplaceFileFrom(folder, Chunks({ "x" }, false, calls), 1));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Names(), (std::vector<std::string> { "linked.bas", "second.bas", "single.bas" }));
}

} // namespace
