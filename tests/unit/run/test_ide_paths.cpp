#include "runner/IdePaths.h"
#include "runner/ProgramFolders.h"
#include "tests/support/ScratchFolder.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Where the environment keeps its settings when its own folder cannot be
// written: the user's configuration folder, found by the XDG rules as Qt
// found it for the environment (named "Quorvatine", no organization).

namespace {

namespace fs = std::filesystem;

// Sets or unsets one environment variable, and puts it back at its end.
class ScopedVariable {
public:
    ScopedVariable(const char* variable, const char* value)
        : name(variable)
    {
        if (const char* old = std::getenv(name)) previous = old;
        Set(value);
    }
    ~ScopedVariable() { Set(previous ? previous->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    std::optional<std::string> previous;
};

std::string QtConfigFolder()
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Quorvatine");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QCoreApplication::setApplicationName(name);
    return folder.toLocal8Bit().toStdString();
}

TEST(IdePaths, UserConfigFolderFollowsTheXdgRules)
{
    const struct {
        const char* configHome; // null: unset
        const char* home;
        const char* folder;
        // Qt took a relative XDG_CONFIG_HOME as it was, which the XDG rules
        // say to ignore; and it wrote a root home as "//".
        bool asQt;
    } cases[] = {
        { "/tmp/xdg", "/home/u", "/tmp/xdg/Quorvatine", true },
        { "/tmp/xdg/", "/home/u", "/tmp/xdg//Quorvatine", true },
        { nullptr, "/home/u", "/home/u/.config/Quorvatine", true },
        { "", "/home/u", "/home/u/.config/Quorvatine", true },
        { nullptr, "/home//u/./", "/home/u/.config/Quorvatine", true },
        { nullptr, "rel", "rel/.config/Quorvatine", true },
        { "rel/xdg", "/home/u", "/home/u/.config/Quorvatine", false },
        { nullptr, "", "/.config/Quorvatine", false },
        { nullptr, "/", "/.config/Quorvatine", false },
    };
    for (const auto& c : cases) {
        ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        ScopedVariable home("HOME", c.home);
        const std::string which = std::string(c.configHome ? c.configHome : "(unset)") + " " + c.home;
        EXPECT_EQ(IdePaths::UserConfigFolder(), c.folder) << which;
        if (c.asQt) {
            EXPECT_EQ(QtConfigFolder(), c.folder) << which;
        }
    }
}

TEST(IdePaths, SettingsGoToTheConfigFolderWhenTheProgramFolderCannotBeWritten)
{
    const ScratchFolder scratch("quorvatine-paths");
    const std::string folder = scratch.Path();

    const IdePaths beside = IdePaths::ForExecutable(folder + "/quorvatine");
    EXPECT_EQ(beside.programFolder, folder + "/");
    EXPECT_EQ(beside.settingsFile, folder + "/Quorvatine.INI");

    // The configuration folder is made, all of its path.
    ScopedVariable configHome("XDG_CONFIG_HOME", (folder + "/config/nested").c_str());
    const IdePaths elsewhere = IdePaths::ForExecutable(folder + "/missing/quorvatine");
    EXPECT_EQ(elsewhere.executable, folder + "/missing/quorvatine");
    EXPECT_EQ(elsewhere.programFolder, folder + "/missing/");
    EXPECT_EQ(elsewhere.settingsFile, folder + "/config/nested/Quorvatine/Quorvatine.INI");
    EXPECT_TRUE(fs::is_directory(folder + "/config/nested/Quorvatine"));
}

// A folder others may write is no place for one user's settings: another
// user could make the file first, or read the recent files from it. Only a
// folder that root or the user owns, and that neither its group nor others
// may write, keeps them beside the program (as root, every folder can be
// written, so the owner and the bits decide alone).
TEST(IdePaths, SettingsStayBesideTheProgramOnlyInAFolderNobodyElseMayWrite)
{
    const ScratchFolder scratch("quorvatine-paths");
    const std::string root = scratch.Path();
    ScopedVariable configHome("XDG_CONFIG_HOME", (root + "/config").c_str());
    const std::string configured = root + "/config/Quorvatine/Quorvatine.INI";
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner; // the user's own when 0
        bool beside;
    } cases[] = {
        { "own", 0755, 0, true },
        { "shared", 01777, 0, false },
        { "open_unsticky", 0777, 0, false },
        { "group", 0775, 0, false },
        { "group_only", 0770, 0, false },
        { "anothers", 0755, 65534, false },
    };
    for (const auto& c : cases) {
        const std::string folder = root + "/" + c.name;
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        // Only root may give a folder away; another user's run skips that case.
        if (c.owner != 0 && ::chown(folder.c_str(), c.owner, static_cast<gid_t>(-1)) != 0) continue;
        EXPECT_EQ(IdePaths::ForExecutable(folder + "/quorvatine").settingsFile,
            c.beside ? folder + "/Quorvatine.INI" : configured)
            << c.name;
    }
}

// An installed program's folder belongs to the install: the settings go to
// the configuration folder even when the folder can be written (as root, or
// in a prefix of the user's own). An installed program is one its prefix's
// command leads to, or one in the install folder the build was made for.
TEST(IdePaths, AnInstalledProgramKeepsItsSettingsInTheConfigFolder)
{
    const ScratchFolder scratch("quorvatine-paths");
    const std::string root = scratch.Path();
    ScopedVariable configHome("XDG_CONFIG_HOME", (root + "/config").c_str());
    const std::string folder = root + "/prefix/lib/deeper/quorvatine";
    fs::create_directories(folder);
    const std::string executable = folder + "/quorvatine";
    ::close(::creat(executable.c_str(), 0755));
    EXPECT_EQ(IdePaths::ForExecutable(executable).settingsFile, folder + "/Quorvatine.INI");
    EXPECT_FALSE(ProgramFolders::IsInstalled(executable));

    const fs::path command = (fs::path(folder) / ProgramFolders::CommandFromInstallFolder()).lexically_normal();
    fs::create_directories(command.parent_path());
    fs::create_symlink(fs::relative(executable, command.parent_path()), command);
    EXPECT_TRUE(ProgramFolders::IsInstalled(executable));
    EXPECT_EQ(IdePaths::ForExecutable(executable).settingsFile, root + "/config/Quorvatine/Quorvatine.INI");
    // A command that leads elsewhere makes no install of this copy.
    const std::string copy = root + "/copy/lib/deeper/quorvatine/quorvatine";
    fs::create_directories(fs::path(copy).parent_path());
    fs::copy_file(executable, copy);
    EXPECT_FALSE(ProgramFolders::IsInstalled(copy));
    EXPECT_FALSE(ProgramFolders::IsInstalled(root + "/missing/quorvatine"));
}

TEST(IdePaths, RunningExecutableIsThisProgram)
{
    EXPECT_EQ(IdePaths::RunningExecutable(), fs::canonical("/proc/self/exe").string());
}

} // namespace
