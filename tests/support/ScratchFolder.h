#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// A test with a folder of its own under /tmp, removed afterwards with all it
// holds (also what a test left closed to its owner), and the file helpers the
// file-writing tests share.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/qv-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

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

    std::string folder;
};
