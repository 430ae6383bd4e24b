#include "tests/support/OtherUser.h"
#include "tests/support/ProgramCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// A copy of the program with its modules in a sticky folder that every user
// may write, as shared folders and /tmp are: another user puts Qt plugins
// beside it in every folder Qt may look in, or a qt.conf that sends Qt to a
// folder of his plugins. None of them runs in a drawing run, a screenshot or
// a media run of the program's owner; the plugins of the user's own
// QT_PLUGIN_PATH still do.

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> PluginKinds()
{
    std::vector<std::string> kinds;
    std::istringstream list(QV_PLANTED_QT_KINDS);
    for (std::string kind; std::getline(list, kind, ',');)
        kinds.push_back(kind);
    return kinds;
}

// A 200 ms tone as a wave file (8 kHz, 16-bit mono).
std::string Tone()
{
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int count) {
        for (int k = 0; k < count; ++k, value >>= 8)
            bytes.push_back(static_cast<char>(value & 0xFF));
    };
    const uint32_t samples = 1600;
    bytes += "RIFF";
    put(36 + 2 * samples, 4);
    bytes += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    bytes += "data";
    put(2 * samples, 4);
    for (uint32_t k = 0; k < samples; ++k)
        put((k / 9) % 2 ? 8000 : static_cast<uint16_t>(-8000), 2);
    return bytes;
}

class QtPluginFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant files as another user";
        char name[] = "/tmp/qv-qt-plugins-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        ::chmod(root.c_str(), 0755);
        marker = root + "/marker";

        // The program and its modules, root's own, in the shared folder.
        shared = root + "/shared";
        fs::create_directory(shared);
        ::chmod(shared.c_str(), 01777);
        ASSERT_FALSE(CopyBuiltProgram(QV_IDE_EXECUTABLE, shared).empty());

        // The stub plugins, where the other user can read them.
        stubs = root + "/stubs";
        fs::copy(QV_PLANTED_QT_PLUGINS, stubs, fs::copy_options::recursive);
        Write(root + "/draw.bas", "line 0, 0, 20, 20\r\nprint pixelclr(10, 10)\r\n");
        Write(root + "/media.bas",
            "mediaplay 1, \"tone.wav\"\r\nprint mediastate(1)\r\nplaywav \"tone.wav\", 0\r\nsound 440, 50\r\n"
            "print \"played\"\r\n");
        Write(root + "/tone.wav", Tone());
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    // As the other user: a folder of each kind in `folder`, holding a plugin.
    bool PlantPlugins(const std::string& folder) const
    {
        return AsOtherUser([&] {
            std::error_code failed;
            fs::create_directories(folder, failed);
            for (const std::string& kind : PluginKinds()) {
                fs::create_directory(folder + "/" + kind, failed);
                fs::copy_file(stubs + "/" + kind + "/libplanted.so", folder + "/" + kind + "/libplanted.so", failed);
                if (failed) return false;
            }
            return true;
        });
    }

    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };
    // The shared copy of the program with `arguments`, in the root folder,
    // with QT_PLUGIN_PATH set to `pluginPath` (unset when empty).
    Result Run(const std::vector<std::string>& arguments, const std::string& pluginPath = "") const
    {
        const std::string program = shared + "/quorvatine";
        const std::string out = root + "/out.txt";
        const std::string err = root + "/err.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(root.c_str()) != 0) ::_exit(126);
            ::setenv("QV_PLANTED_MARKER", marker.c_str(), 1);
            if (pluginPath.empty())
                ::unsetenv("QT_PLUGIN_PATH");
            else
                ::setenv("QT_PLUGIN_PATH", pluginPath.c_str(), 1);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            std::vector<char*> argv { const_cast<char*>(program.c_str()) };
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            // A generous bound on a run that hangs.
            ::alarm(120);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err) };
    }

    // Runs a drawing program, a screenshot of it and a media program; each
    // must work and load no plugin of the other user's.
    void ExpectOwnPluginsOnly(const char* what)
    {
        struct Case {
            const char* run;
            std::vector<std::string> arguments;
            const char* out;
        };
        const Case cases[] = {
            { "drawing", { "--headless", "draw.bas" }, "0\n" },
            { "screenshot", { "--headless", "--screenshot", root + "/shot.png", "draw.bas" }, "0\n" },
            { "media", { "--headless", "media.bas" }, "2\nplayed\n" },
        };
        for (const Case& c : cases) {
            fs::remove(marker);
            const Result result = Run(c.arguments);
            EXPECT_EQ(Read(marker), "") << what << ", " << c.run << " run: the other user's plugins ran";
            EXPECT_EQ(result.status, 0) << what << ", " << c.run << " run: " << result.err;
            EXPECT_EQ(result.out, c.out) << what << ", " << c.run << " run";
        }
        std::error_code missing;
        EXPECT_GT(fs::file_size(root + "/shot.png", missing), 0u) << what;
    }

    std::string root;
    std::string shared;
    std::string stubs;
    std::string marker;
};

TEST_F(QtPluginFolders, PluginsBesideTheProgramNeverRun)
{
    ASSERT_TRUE(PlantPlugins(shared));
    ExpectOwnPluginsOnly("plugins beside the program");
}

TEST_F(QtPluginFolders, AQtConfBesideTheProgramIsNotRead)
{
    const std::string theirs = root + "/theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), nobody, nogroup), 0);
    ASSERT_TRUE(PlantPlugins(theirs + "/plugins"));
    ASSERT_TRUE(AsOtherUser([&] {
        Write(shared + "/qt.conf", "[Paths]\nPrefix=" + theirs + "\nPlugins=" + theirs + "/plugins\n");
        Write(shared + "/qt6.conf", "[Paths]\nPrefix=" + theirs + "\nPlugins=" + theirs + "/plugins\n");
        return fs::exists(shared + "/qt.conf");
    }));
    ExpectOwnPluginsOnly("a qt.conf beside the program");
}

// The folders of QT_PLUGIN_PATH are the user's own choice: his picture
// format plugin is asked for the screenshot's PNG.
TEST_F(QtPluginFolders, TheUsersOwnPluginPathIsKept)
{
    const std::string mine = root + "/mine";
    fs::create_directories(mine + "/imageformats");
    fs::copy_file(stubs + "/imageformats/libplanted.so", mine + "/imageformats/libplanted.so");
    const Result result = Run({ "--headless", "--screenshot", root + "/shot.png", "draw.bas" }, mine);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(Read(marker).find("imageformats\n"), std::string::npos) << Read(marker);
}

} // namespace
