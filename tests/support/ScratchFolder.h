#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Who must be able to reach a scratch folder. The user's temporary folder
// ($TMPDIR) may be one that only he may enter; a folder that a test lets
// another user into lies in /tmp, which every user may enter.
enum class ScratchReach { Owner, OtherUsers };

// A folder of one test's own, of a name no other test (nor another suite on
// the same machine) can have, removed with all it holds when the object goes:
// also when the test failed part-way, and with what the test closed to its
// owner. It lies in $TMPDIR (else /tmp), or in /tmp for
// ScratchReach::OtherUsers; it is made open to its owner alone, and a test
// that lets others in changes its mode.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose = "qv-test", ScratchReach reach = ScratchReach::Owner)
    {
        const char* temporary = std::getenv("TMPDIR");
        const std::string parent
            = reach == ScratchReach::Owner && temporary && *temporary == '/' ? std::string(temporary) : "/tmp";
        std::string pattern = parent + "/" + purpose + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a scratch folder " << pattern;
            return;
        }
        path = pattern;
    }
    ~ScratchFolder()
    {
        if (!path.empty()) Remove(path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, empty when it could not be made.
    const std::string& Path() const { return path; }
    // A name in it.
    std::string Path(const std::string& name) const { return path + "/" + name; }

    // Removes `where` with all it holds, opening each folder to its owner
    // first; a link is removed, never followed.
    static void Remove(const std::filesystem::path& where)
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        if (fs::is_directory(fs::symlink_status(where, ignored))) {
            fs::permissions(where, fs::perms::owner_all, fs::perm_options::add, ignored);
            std::vector<fs::path> entries;
            for (fs::directory_iterator entry(where, ignored), end; !ignored && entry != end; entry.increment(ignored))
                entries.push_back(entry->path());
            for (const fs::path& entry : entries)
                Remove(entry);
        }
        fs::remove(where, ignored);
    }

private:
    std::string path;
};

// A test with a folder of its own in /tmp, removed afterwards with all it
// holds, and the file helpers the file-writing tests share. The folder is in
// /tmp because these tests let another user into it.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>("qv-files", ScratchReach::OtherUsers);
        folder = scratch->Path();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { scratch.reset(); }

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    // Writes a file of the folder with the given bits; answers its path.
    std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        EXPECT_EQ(::chmod(Path(name).c_str(), mode), 0);
        return Path(name);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The names in the folder, sorted: a failed write may leave nothing
    // beside the files.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<ScratchFolder> scratch;
    std::string folder;
};
