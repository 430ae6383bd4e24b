/*
 * Tests the INI value layer and the settings store built on it. EncodeValue and DecodeValue, and
 * WriteValue and ReadValue, must carry any bytes through text that holds no line break. WriteValue
 * edits a file's text while leaving other sections, comments and line ends where they were.
 * StoreSettingsValue and LoadSettingsValue then work on a real file: they refuse names that could
 * not be read back, keep the file's permissions and its symbolic and hard links, and leave the old
 * file and no stray files behind when a write fails.
 */
#include "devices/CommConfigStore.h"
#include "devices/IniValues.h"
#include "tests/support/FullDisk.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace std::string_literals;

namespace {

// Reads as binary so tests compare exact bytes, line ends included.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

TEST(IniValues, EveryByteReadsBackAsStored)
{
    // All 256 byte values, NUL and high bytes among them, in one string.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // The s suffix makes the first case a std::string that keeps its leading NUL; splitting the
    // literals stops the hex escape from swallowing the 'a' or 'F' that follows it.
    const std::string cases[] = {
        "",
        "plain",
        everyByte,
        "\0"s
        "1\x01"
        "a\x7f"
        "F", // hex digits after escapes
        "a;b,c=d", // separators: the value is quoted
        " leading and trailing ", // spaces kept
        "\"quoted\" and \\back\\", // the escape bytes themselves
        "@ByteArray(nested)",
    };
    // The encoded form must hold no CR or LF, so a value can never break the line it sits on; both
    // the bare encoding and a full write must read back byte for byte.
    for (const std::string& bytes : cases) {
        const std::string written = ini::EncodeValue(bytes);
        EXPECT_EQ(written.find_first_of("\r\n"), std::string::npos) << written;
        EXPECT_EQ(ini::DecodeValue(written), bytes) << written;
        // Starting from empty text, WriteValue has to create the section itself.
        const std::string text = ini::WriteValue("", "Section", "name", bytes);
        EXPECT_EQ(ini::ReadValue(text, "Section", "name"), bytes) << text;
    }
}

TEST(IniValues, WritingKeepsEverythingElse)
{
    // Comment line, CRLF ends, blank lines between sections and a last line with no end let each
    // edit be checked for what it leaves alone.
    const std::string before = "; a comment\r\n"
                               "[Other]\r\n"
                               "name=other value\r\n"
                               "\r\n"
                               "[Ports]\r\n"
                               "LPT=1\r\n"
                               "COM=old\r\n"
                               "\r\n"
                               "[Last]\r\n"
                               "x=y";
    // A name that is there is replaced in place, with the file's line ends.
    const std::string replaced = ini::WriteValue(before, "Ports", "COM", "new");
    // The value is stored in @ByteArray form, and the unterminated last line gains a plain "\n".
    EXPECT_EQ(replaced,
        "; a comment\r\n[Other]\r\nname=other value\r\n\r\n[Ports]\r\nLPT=1\r\nCOM=@ByteArray(new)\r\n\r\n"
        "[Last]\r\nx=y\n");
    // A new name goes after the section's last entry, before its blank line.
    const std::string added = ini::WriteValue(before, "Ports", "USB", "u");
    EXPECT_NE(added.find("COM=old\r\nUSB=@ByteArray(u)\r\n\r\n[Last]"), std::string::npos) << added;
    // A new section goes at the end.
    const std::string section = ini::WriteValue(before, "Software\\Quorvatine\\Ports", "COM", "s");
    // The appended part is the "\n" that ends the old last line, one blank line, then the section
    // with plain "\n" ends; backslashes in the section name are kept as they are.
    EXPECT_EQ(section.substr(before.size()), "\n\n[Software\\Quorvatine\\Ports]\nCOM=@ByteArray(s)\n");

    // Each of the three edits must leave the values of the other sections readable and unchanged.
    for (const std::string& text : { replaced, added, section }) {
        EXPECT_EQ(ini::ReadValue(text, "Other", "name"), "other value");
        EXPECT_EQ(ini::ReadValue(text, "Ports", "LPT"), "1");
        EXPECT_EQ(ini::ReadValue(text, "Last", "x"), "y");
    }
    EXPECT_EQ(ini::ReadValue(replaced, "Ports", "COM"), "new");
    EXPECT_EQ(ini::ReadValue(added, "Ports", "USB"), "u");
    EXPECT_EQ(ini::ReadValue(before, "Other", "COM"), std::nullopt); // names belong to their section
    EXPECT_EQ(ini::ReadValue(before, "Missing", "name"), std::nullopt);
}

TEST(IniValues, OddTextReadsWithoutHarm)
{
    // Holds a name before any header, an unclosed bracket, a line without '=', an empty name, an
    // unterminated @ByteArray value and a second [S] header.
    const std::string odd = "no section=1\n[unclosed\nx\n[S]\n=empty name\nbroken=@ByteArray(\\x\\\n[S]\nlate=2\n";
    // A @ByteArray value that is never closed comes back as its raw text.
    EXPECT_EQ(ini::ReadValue(odd, "S", "broken"), "@ByteArray(\\x\\");
    EXPECT_EQ(ini::ReadValue(odd, "S", "late"), "2"); // a section may be opened twice
    EXPECT_EQ(ini::ReadValue(odd, "S", ""), "empty name");
    // Names above the first header are not found under the empty section name.
    EXPECT_EQ(ini::ReadValue(odd, "", "no section"), std::nullopt);
}

TEST(IniValues, TheStoreKeepsOtherValuesAndRefusesUnusableNames)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("Ports.INI").toStdString();
    ASSERT_EQ(LoadSettingsValue(file, "K", "a"), std::nullopt); // no file yet
    // The first value ends in a NUL byte; storing "third" over it must leave nothing of it.
    ASSERT_TRUE(StoreSettingsValue(file, "K", "a", "first\0"s));
    ASSERT_TRUE(StoreSettingsValue(file, "K", "b", "second"));
    ASSERT_TRUE(StoreSettingsValue(file, "K", "a", "third"));
    EXPECT_EQ(LoadSettingsValue(file, "K", "a"), "third");
    EXPECT_EQ(LoadSettingsValue(file, "K", "b"), "second");
    // The store writes LF ends, one header for the section, and keys in the order they were first
    // stored.
    EXPECT_EQ(ReadFile(file), "[K]\na=@ByteArray(third)\nb=@ByteArray(second)\n");

    // Each name is empty or holds ']', '=', a line break, a leading space, ';' or '['; each store
    // must fail and the file's bytes, checked after the loop, stay the same.
    for (const auto& [key, name] :
        std::initializer_list<std::pair<std::string, std::string>> { { "", "a" }, { "K", "" }, { "K]", "a" },
            { "K\n", "a" }, { "K", "a=b" }, { "K", "a\n" }, { "K", " a" }, { "K", ";a" }, { "K", "[a" } }) {
        EXPECT_FALSE(StoreSettingsValue(file, key, name, "x")) << key << "/" << name;
    }
    EXPECT_EQ(ReadFile(file), "[K]\na=@ByteArray(third)\nb=@ByteArray(second)\n");
    // A folder in the file's place is neither read nor replaced.
    EXPECT_FALSE(StoreSettingsValue(folder.path().toStdString(), "K", "a", "x"));
    EXPECT_EQ(LoadSettingsValue(folder.path().toStdString(), "K", "a"), std::nullopt);
    // Nothing is left behind beside the file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST(IniValues, TheStoreKeepsTheFilesPermissions)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("Ports.INI").toStdString();
    // A file the store creates gets mode 0644.
    ASSERT_TRUE(StoreSettingsValue(file, "K", "a", "x"));
    struct stat status { };
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    // A file its owner made private stays private when a value is stored.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(StoreSettingsValue(file, "K", "b", "y"));
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST(IniValues, TheStoreWritesOnlyWhereTheUserMayAndKeepsLinks)
{
    // Other users can reach this folder, so AsOtherUser can try stores in it.
    const ScratchFolder folder("qv-ini", ScratchReach::OtherUsers);
    const std::string path = folder.Path();
    const std::string file = path + "/Ports.INI";
    ASSERT_TRUE(StoreSettingsValue(file, "K", "a", "x"));
    const std::string stored = ReadFile(file);

    // A file its owner made read-only is left alone.
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    // The folder is opened to everyone, so a refusal can come only from the file's own read-only
    // mode.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The lambda is true when the store is refused, and the file must then be unchanged.
    EXPECT_TRUE(AsOtherUser([&] { return !StoreSettingsValue(file, "K", "b", "y"); }));
    EXPECT_EQ(ReadFile(file), stored);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

    // A symbolic link is written through; one that leads nowhere is refused.
    ASSERT_EQ(::symlink("Ports.INI", (path + "/link.INI").c_str()), 0);
    ASSERT_TRUE(StoreSettingsValue(path + "/link.INI", "K", "b", "y"));
    EXPECT_EQ(LoadSettingsValue(file, "K", "b"), "y");
    struct stat status { };
    // lstat looks at the link itself: S_ISLNK shows the store wrote through it and did not put a
    // regular file in its place.
    ASSERT_EQ(::lstat((path + "/link.INI").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::symlink("gone.INI", (path + "/dangling.INI").c_str()), 0);
    // A link to a missing file is refused and left as a link.
    EXPECT_FALSE(StoreSettingsValue(path + "/dangling.INI", "K", "a", "x"));
    ASSERT_EQ(::lstat((path + "/dangling.INI").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));

    // A second name of the file sees every value stored under the first.
    ASSERT_EQ(::link(file.c_str(), (path + "/second.INI").c_str()), 0);
    // Both names share one file, so a value stored under the first must be read under the second.
    ASSERT_TRUE(StoreSettingsValue(file, "K", "c", "z"));
    EXPECT_EQ(LoadSettingsValue(path + "/second.INI", "K", "c"), "z");

    // A full disk keeps the values stored before.
    const std::string before = ReadFile(file);
    {
        // The FullDisk guard lasts only for this block, so the reads after it run with normal
        // space.
        FullDisk disk(4);
        EXPECT_FALSE(StoreSettingsValue(file, "K", "d", "a longer value than there is room for"));
    }
    EXPECT_EQ(ReadFile(file), before);
    // Four entries: Ports.INI, link.INI, dangling.INI and second.INI (the System flag lists the
    // broken link); a fifth would be a file left by the failed write.
    EXPECT_EQ(QDir(QString::fromStdString(path)).entryList(QDir::Files | QDir::System).size(), 4);
}
