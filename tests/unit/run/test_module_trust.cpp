#include "platform/ModuleFiles.h"
#include "platform/TrustedFiles.h"
#include "runner/ExecutableImage.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ProgramCopy.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Modules are loaded only from files that nobody but root, the user and the
// owner of the running program may have planted or changed: the judgement of
// files and folders and its reasons, the loader, private groups of real
// accounts, another user's program with its own modules, and stand-alone
// executables in a shared folder with modules and a command planted beside.

namespace {

namespace fs = std::filesystem;
using platform::FileTrust;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
// An ordinary user other than the one running: the teacher who built a
// program, or a third user who plants modules beside it.
constexpr uid_t teacher = 1000;
constexpr uid_t thirdUser = 1234;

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
    // Runs `program` with `arguments` in `folder` with PATH set to `path`, as
    // the user `as` (with the group of that number) when one is given.
    Result Run(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
        const std::string& path, uid_t as = 0) const
    {
        const std::string out = root + "/out.txt";
        const std::string err = root + "/err.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::setenv("PATH", path.c_str(), 1);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            if (as != 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(as, as, as) != 0 || ::setresuid(as, as, as) != 0))
                ::_exit(125);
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
    EXPECT_EQ(said, "quorvatine: skipped " + planted + ": user nobody owns it\n");
}

// The line on standard error says who may change what, and which file or
// folder on the way it is: the owner of a folder that a shared group may
// write is the user himself, so "another user owns it" would send him looking
// in the wrong place.
TEST_F(ModuleTrust, TheSkippedLineNamesWhyAndWhere)
{
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t fileMode;
        uid_t fileOwner;
        gid_t fileGroup;
        // F stands for the folder; the file itself is "it".
        const char* reason;
    };
    const Case cases[] = {
        { "our folder, writable by everybody", 0777, 0, 0, 0644, 0, 0, "others may write F" },
        { "our folder, writable by a shared group", 0775, 0, nogroup, 0644, 0, 0, "group nogroup may write F" },
        { "another user's folder", 0755, nobody, nogroup, 0644, 0, 0, "user nobody owns F" },
        { "our file, writable by everybody", 0755, 0, 0, 0646, 0, 0, "others may write it" },
        { "our file, writable by a shared group", 0755, 0, 0, 0664, 0, nogroup, "group nogroup may write it" },
        { "another user's file in a sticky shared folder", 01777, 0, 0, 0644, nobody, nogroup, "user nobody owns it" },
        { "our file in another user's folder in a sticky one", 01777, 0, 0, 0644, 0, 0, "user nobody owns F/inner" },
    };
    int k = 0;
    for (const Case& c : cases) {
        const std::string folder = Folder("why" + std::to_string(k++), c.folderMode, c.folderOwner, c.folderGroup);
        std::string where = folder;
        if (std::string(c.reason).find("inner") != std::string::npos) {
            where = folder + "/inner";
            fs::create_directory(where);
            ASSERT_EQ(::chown(where.c_str(), nobody, nogroup), 0);
        }
        const std::string file = Plant(where + "/lib.so", c.fileMode, c.fileOwner, c.fileGroup);
        std::string reason = c.reason;
        const size_t at = reason.find('F');
        if (at != std::string::npos) reason.replace(at, 1, folder);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::TrustedPath(file), "") << c.what;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quorvatine: skipped " + file + ": " + reason + "\n")
            << c.what;
    }

    // A link another user made names him, whatever it leads to.
    const std::string target = Plant(Folder("ours", 0755) + "/lib.so", 0644, 0, 0);
    const std::string link = root + "/theirs.so";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), nobody, nogroup), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::TrustedPath(link), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quorvatine: skipped " + link + ": user nobody owns it\n");
    // A link of ours names the file it leads to, where the fault is.
    const std::string open = Plant(Folder("open", 0755) + "/lib.so", 0646, 0, 0);
    const std::string ours = root + "/ours.so";
    fs::create_symlink(open, ours);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::TrustedPath(ours), "");
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(), "quorvatine: skipped " + ours + ": others may write " + open + "\n");
}

// Accounts made for one test with useradd, and removed after it: the private
// group rule reads the real account list. Names carry the process number, so
// that two runs at once do not meet.
class Accounts {
public:
    ~Accounts()
    {
        // The last made first: a user group goes with its owner only once no
        // other account has it as his primary group.
        for (auto name = made.rbegin(); name != made.rend(); ++name)
            Retry("userdel " + *name);
    }
    // Makes the account `name` + the process number with useradd's
    // `options`; answers its full name, or empty when none could be made.
    std::string Add(const std::string& name, const std::string& options)
    {
        const std::string full = name + "-" + std::to_string(::getpid());
        if (!Retry("useradd " + options + " " + full)) return {};
        made.push_back(full);
        return full;
    }
    static struct passwd Find(const std::string& name)
    {
        struct passwd* found = ::getpwnam(name.c_str());
        return found ? *found : passwd {};
    }

private:
    // The account files are locked while another tool changes them.
    static bool Retry(const std::string& command)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const int status = std::system((command + " >/dev/null 2>&1").c_str());
            if (status == 0) return true;
            // useradd and userdel answer 10 while the files are locked.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 10) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::vector<std::string> made;
};

// useradd -U qva makes a private group; useradd -g qva qvc gives qvc the same
// group as his primary one, which the group file does not list. From then on
// qvc may rewrite qva's umask-002 modules through the group bit, so qva no
// longer trusts them.
TEST_F(ModuleTrust, AGroupThatIsAnotherAccountsPrimaryGroupIsShared)
{
    if (std::system("command -v useradd >/dev/null 2>&1") != 0) GTEST_SKIP() << "useradd is not installed";
    Accounts accounts;
    const std::string qva = accounts.Add("qvtrust-a", "-U");
    ASSERT_FALSE(qva.empty());
    const struct passwd owner = Accounts::Find(qva);
    const uid_t uid = owner.pw_uid;
    const gid_t gid = owner.pw_gid;
    // A build of qva's under a umask of 002, and one such module in root's folder.
    const std::string build = Folder("qva-build", 0775, uid, gid);
    const std::string built = Plant(build + "/libown.so", 0775, uid, gid);
    const std::string kept = Plant(Folder("roots", 0755) + "/libown.so", 0775, uid, gid);
    // As qva, in a child of his own: whether the file is taken, and what
    // standard error said of it.
    const auto judged = [&](const std::string& file, bool taken, const std::string& said) {
        return AsUser(uid, gid, [&] {
            ::testing::internal::CaptureStderr();
            const bool took = !platform::TrustedPath(file).empty();
            const std::string line = ::testing::internal::GetCapturedStderr();
            if (took == taken && line == said) return true;
            std::fprintf(stderr, "%s: %s\n", took ? "taken" : "skipped", line.c_str());
            return false;
        });
    };
    EXPECT_TRUE(judged(built, true, ""));
    EXPECT_TRUE(judged(kept, true, ""));

    const std::string qvc = accounts.Add("qvtrust-c", "-g " + qva);
    ASSERT_FALSE(qvc.empty());
    const std::string skipped = "quorvatine: skipped ";
    EXPECT_TRUE(judged(built, false, skipped + built + ": group " + qva + " may write " + build + "\n"));
    EXPECT_TRUE(judged(kept, false, skipped + kept + ": group " + qva + " may write it\n"));
}

// A pupil (nobody) runs the stand-alone executable that a teacher made with
// his own copy of the environment, kept with its modules in a folder of
// root's that nobody else may write. The teacher decides what the program
// runs: his modules load; a third user's are still refused.
TEST_F(ModuleTrust, AnotherUsersProgramRunsWithItsOwnModules)
{
    const std::string folder = Folder("teacher", 0755);
    const std::string environment = CopyBuiltProgram(QV_IDE_EXECUTABLE, folder);
    ASSERT_FALSE(environment.empty());
    // Made with the copy: where it was made is where its modules lie.
    const std::string executable = folder + "/app";
    ASSERT_TRUE(ExecutableImage::CreateExecutable(environment, executable,
        "print 1\r\nline 0, 0, 20, 20\r\nprint pixelclr(10, 10)\r\nprint qelm_numberofdevices()\r\n"
        "print capturerdy()\r\n",
        1));
    for (const auto& entry : fs::directory_iterator(folder)) {
        ASSERT_EQ(::chown(entry.path().c_str(), teacher, teacher), 0);
        ASSERT_EQ(::chmod(entry.path().c_str(), 0755), 0);
    }

    Result result = Run(executable, { "--headless" }, root, "/usr/bin:/bin", nobody);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1\n0\n0\n0\n");
    EXPECT_EQ(result.err, "");

    // Shared in a sticky folder, where a third user plants a capture library.
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const std::string planted = Plant(folder + "/libqcapture.so", 0755, thirdUser, thirdUser);
    result = Run(executable, { "--headless" }, root, "/usr/bin:/bin", nobody);
    EXPECT_FALSE(PlantedCodeRan());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1\n0\n0\n0\n");
    EXPECT_EQ(result.err, "quorvatine: skipped " + planted + ": user 1234 owns it\n");
}

// A stand-alone executable in a sticky folder that every user may write, as
// /tmp is: another user plants modules beside it under the names it looks
// for (the capture library at the first capture call, the board library at
// the first board call, the window module at the first drawing). None of them
// runs; each is named once, and the program finds the real ones where the
// environment that made it lies.
TEST_F(ModuleTrust, ModulesPlantedBesideAStandAloneExecutableNeverRun)
{
    const std::string shared = Folder("shared", 01777);
    const std::string executable = StandAlone(shared + "/app",
        "print 1\r\nn = qelm_numberofdevices()\r\nline 0, 0, 20, 20\r\n"
        "print pixelclr(10, 10)\r\nn = capturerdy()\r\n");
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

// The libraries of boards and capture are looked for when a run first uses
// them: a program that uses neither names no planted one, at any start.
TEST_F(ModuleTrust, AProgramThatUsesNoBoardLooksForNoBoardLibrary)
{
    const std::string shared = Folder("shared", 01777);
    const std::string executable = StandAlone(shared + "/app", "print 1\r\n");
    for (const char* name : { "libqcapture.so", "libqelm.so" })
        Plant(shared + "/" + name, 0755);

    const Result result = Run(executable, { "--headless" }, root, "/usr/bin:/bin");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1\n");
    EXPECT_EQ(result.err, "");
}

// With "." on the search path and the current folder a shared one, another
// user's "quorvatine" there would lead the module search into that folder,
// where his capture library waits for the program's first capture call.
TEST_F(ModuleTrust, ACommandPlantedOnTheSearchPathIsNotFollowed)
{
    const std::string own = Folder("own", 0755);
    const std::string executable = StandAlone(own + "/app", "print 1\r\nn = capturerdy()\r\n");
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
