#include "platform/ModuleFiles.h"
#include "platform/TrustedFiles.h"
#include "runner/ExecutableImage.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Modules are loaded only from files that no other user may have planted or
// changed: the judgement of files and folders, the loader, and stand-alone
// executables in a shared folder with modules and a command planted beside.

namespace {

namespace fs = std::filesystem;
using platform::FileTrust;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ModuleTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixtures belong to other users and to groups: only root makes them.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
        char name[] = "/tmp/qv-trust-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        // Open to every user, so that another user's checks get in.
        ::chmod(root.c_str(), 0755);
        marker = root + "/marker";
        ::setenv("QV_PLANTED_MARKER", marker.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("QV_PLANTED_MARKER");
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    // A folder (with its parents) of the given mode and owners; chmod after
    // the make, so that the umask leaves the mode as asked.
    std::string Folder(const std::string& name, mode_t mode, uid_t owner = 0, gid_t group = 0) const
    {
        const std::string path = root + "/" + name;
        fs::create_directories(path);
        EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    // A copy of the planted module at `path`, of the given mode and owners.
    static std::string Plant(const std::string& path, mode_t mode, uid_t owner = nobody, gid_t group = nogroup)
    {
        fs::copy_file(QV_PLANTED_MODULE, path, fs::copy_options::overwrite_existing);
        EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    bool PlantedCodeRan() const { return fs::exists(marker); }

    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };
    // Runs `program` with `arguments` in `folder` with PATH set to `path`.
    Result Run(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
        const std::string& path) const
    {
        const std::string out = root + "/out.txt";
        const std::string err = root + "/err.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::setenv("PATH", path.c_str(), 1);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            std::vector<char*> argv { const_cast<char*>(program.c_str()) };
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err) };
    }

    // A stand-alone executable of `program` made by the built environment.
    std::string StandAlone(const std::string& path, const std::string& program) const
    {
        EXPECT_TRUE(ExecutableImage::CreateExecutable(QV_IDE_EXECUTABLE, path, program, 1));
        return path;
    }

    std::string root;
    std::string marker;
};

TEST_F(ModuleTrust, OwnersAndWritersOfTheFileAndItsFolder)
{
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t fileMode;
        uid_t fileOwner;
        gid_t fileGroup;
        FileTrust expected;
    };
    const Case cases[] = {
        { "root's file in root's folder", 0755, 0, 0, 0644, 0, 0, FileTrust::Trusted },
        // Root's private group is root: a build made under a umask of 002.
        { "group-writable through the owner's private group", 0775, 0, 0, 0664, 0, 0, FileTrust::Trusted },
        { "file writable by a shared group", 0755, 0, 0, 0664, 0, nogroup, FileTrust::Untrusted },
        { "file writable by everybody", 0755, 0, 0, 0646, 0, 0, FileTrust::Untrusted },
        { "another user's file", 0755, 0, 0, 0644, nobody, nogroup, FileTrust::Untrusted },
        { "folder writable by everybody, not sticky", 0777, 0, 0, 0644, 0, 0, FileTrust::Untrusted },
        { "folder writable by a shared group", 0775, 0, nogroup, 0644, 0, 0, FileTrust::Untrusted },
        { "another user's folder", 0755, nobody, nogroup, 0644, 0, 0, FileTrust::Untrusted },
        { "our file in a sticky shared folder", 01777, 0, 0, 0644, 0, 0, FileTrust::Trusted },
        { "another user's file in a sticky shared folder", 01777, 0, 0, 0644, nobody, nogroup, FileTrust::Untrusted },
    };
    int k = 0;
    for (const Case& c : cases) {
        const std::string folder = Folder("case" + std::to_string(k++), c.folderMode, c.folderOwner, c.folderGroup);
        const std::string file = Plant(folder + "/lib.so", c.fileMode, c.fileOwner, c.fileGroup);
        std::string resolved;
        EXPECT_EQ(platform::JudgeFile(file, &resolved), c.expected) << c.what;
        if (c.expected == FileTrust::Trusted) {
            EXPECT_EQ(resolved, file) << c.what;
        }
    }
}

TEST_F(ModuleTrust, EveryFolderAboveAndEveryLinkCounts)
{
    // A folder higher up that others may write lets them rename what lies
    // below; a sticky one does not, when what lies below is ours.
    const std::string open = Folder("open", 0777) + "/inner";
    Folder("open/inner", 0755);
    EXPECT_EQ(platform::JudgeFile(Plant(open + "/lib.so", 0644, 0, 0)), FileTrust::Untrusted);
    const std::string sticky = Folder("sticky", 01777) + "/inner";
    Folder("sticky/inner", 0755);
    EXPECT_EQ(platform::JudgeFile(Plant(sticky + "/lib.so", 0644, 0, 0)), FileTrust::Trusted);
    Folder("sticky/theirs", 0755, nobody, nogroup);
    EXPECT_EQ(platform::JudgeFile(Plant(root + "/sticky/theirs/lib.so", 0644, 0, 0)), FileTrust::Untrusted);

    // Links are judged by what they lead to, and by who made them.
    const std::string target = root + "/sticky/inner/lib.so";
    const std::string ours = root + "/ours.so";
    fs::create_symlink(target, ours);
    std::string resolved;
    EXPECT_EQ(platform::JudgeFile(ours, &resolved), FileTrust::Trusted);
    EXPECT_EQ(resolved, target);
    const std::string theirs = root + "/theirs.so";
    fs::create_symlink(target, theirs);
    ASSERT_EQ(::lchown(theirs.c_str(), nobody, nogroup), 0);
    EXPECT_EQ(platform::JudgeFile(theirs), FileTrust::Untrusted);
    fs::create_symlink(open + "/lib.so", root + "/toopen.so");
    EXPECT_EQ(platform::JudgeFile(root + "/toopen.so"), FileTrust::Untrusted);

    fs::create_symlink(root + "/gone.so", root + "/dangling.so");
    EXPECT_EQ(platform::JudgeFile(root + "/dangling.so"), FileTrust::Missing);
    EXPECT_EQ(platform::JudgeFile(root + "/missing.so"), FileTrust::Missing);
    EXPECT_EQ(platform::JudgeFile(""), FileTrust::Missing);
    EXPECT_EQ(platform::JudgeFile(root + "/sticky/inner"), FileTrust::Untrusted);
}

TEST_F(ModuleTrust, TheRunningUsersOwnFilesAreTrusted)
{
    // Seen by another user, his own files and root's are trusted, a third
    // user's are not.
    const std::string folder = Folder("nobodys", 0755, nobody, nogroup);
    const std::string own = Plant(folder + "/own.so", 0644, nobody, nogroup);
    const std::string roots = Plant(folder + "/roots.so", 0644, 0, 0);
    const std::string third = Plant(folder + "/third.so", 0644, 1234, 1234);
    EXPECT_TRUE(AsOtherUser([&] {
        return platform::JudgeFile(own) == FileTrust::Trusted && platform::JudgeFile(roots) == FileTrust::Trusted
            && platform::JudgeFile(third) == FileTrust::Untrusted;
    }));
    EXPECT_EQ(platform::JudgeFile(own), FileTrust::Untrusted);
}

TEST_F(ModuleTrust, TheLoaderTakesTrustedModulesAndNamesTheOthersOnce)
{
    // A build under a umask of 002: group-writable, the group the owner's own.
    const mode_t kept = ::umask(002);
    const std::string build = Folder("build", 0775);
    const std::string own = Plant(build + "/libown.so", 0775, 0, 0);
    ::umask(kept);
    void* module = platform::OpenModule(own, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module, nullptr);
    EXPECT_TRUE(PlantedCodeRan());
    if (module) ::dlclose(module);
    fs::remove(marker);

    const std::string shared = Folder("shared", 01777);
    const std::string planted = Plant(shared + "/libqcapture.so", 0755);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::OpenModule(planted, RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_EQ(platform::OpenModule(planted, RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_EQ(platform::OpenModule(shared + "/absent.so", RTLD_NOW | RTLD_LOCAL), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(PlantedCodeRan());
    EXPECT_EQ(said, "quorvatine: skipped " + planted + ": another user owns it or may change it\n");
}

// A stand-alone executable in a sticky folder that every user may write, as
// /tmp is: another user plants modules beside it under the names it looks
// for (the capture library at start, the board library at the first board
// call, the window module at the first drawing). None of them runs; each is
// named once, and the program finds the real ones where the environment that
// made it lies.
TEST_F(ModuleTrust, ModulesPlantedBesideAStandAloneExecutableNeverRun)
{
    const std::string shared = Folder("shared", 01777);
    const std::string executable = StandAlone(shared + "/app",
        "print 1\r\nn = qelm_numberofdevices()\r\nline 0, 0, 20, 20\r\n"
        "print pixelclr(10, 10)\r\n");
    const char* names[] = { "libqcapture.so", "libqelm.so", "libqv_window.so" };
    for (const char* name : names)
        Plant(shared + "/" + name, 0755);

    const Result result = Run(executable, { "--headless" }, root, "/usr/bin:/bin");
    EXPECT_FALSE(PlantedCodeRan());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1\n0\n");
    for (const char* name : names)
        EXPECT_EQ(Count(result.err, "quorvatine: skipped " + shared + "/" + name + ": "), 1u) << result.err;
}

// With "." on the search path and the current folder a shared one, another
// user's "quorvatine" there would lead the module search into that folder,
// where his capture library waits.
TEST_F(ModuleTrust, ACommandPlantedOnTheSearchPathIsNotFollowed)
{
    const std::string own = Folder("own", 0755);
    const std::string executable = StandAlone(own + "/app", "print 1\r\n");
    const std::string shared = Folder("shared", 01777);
    Plant(shared + "/quorvatine", 0755);
    Plant(shared + "/libqcapture.so", 0755);

    const Result result = Run(executable, { "--headless" }, shared, ".:/usr/bin:/bin");
    EXPECT_FALSE(PlantedCodeRan());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1\n");
    EXPECT_NE(result.err.find("quorvatine: skipped " + shared + "/quorvatine: "), std::string::npos) << result.err;
}

} // namespace
