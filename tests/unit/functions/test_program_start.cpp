#include "platform/Application.h"
#include "platform/ArgumentSplit.h"
#include "platform/ProcessStart.h"
#include "platform/gui/QtText.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Starting other programs: the arguments that a parameter text gives (as
// Qt's own splitting gave them, which programs were started with before),
// what the child finds around it, and that no child is left a zombie.

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// The arguments Qt makes of the text, in the 8-bit encoding it hands them to
// a child in.
Arguments QtSplit(const AnsiString& text)
{
    Arguments arguments;
    for (const QString& argument : QProcess::splitCommand(platform::toQString(text)))
        arguments.push_back(argument.toLocal8Bit().toStdString());
    return arguments;
}

const std::string q = "\"";

struct SplitCase {
    const char* what;
    std::string text;
    Arguments expected;
};

const SplitCase splitCases[] = {
    { "spaces and tabs separate", " a \tb  c ", { "a", "b", "c" } },
    { "quotes group", "a " + q + "b c" + q + " d", { "a", "b c", "d" } },
    { "a quote inside a word", "ab" + q + "c d" + q + "e", { "abc de" } },
    { "three quotes are one literal", q + q + q + "x" + q + q + q, { "\"x\"" } },
    { "a literal quote inside a group", q + "a " + q + q + q + " b" + q, { "a \" b" } },
    { "an empty pair is nothing", "a " + q + q + " b", { "a", "b" } },
    { "an empty pair joins a word", "a" + q + q + "b", { "ab" } },
    { "four quotes: a literal and an open group", q + q + q + q + "a b", { "\"a b" } },
    { "an open group runs to the end", "a " + q + "b c", { "a", "b c" } },
    { "quotes left at the end", "a" + q + q, { "a" } },
    { "line breaks separate", "a\r\nb\013c\014d", { "a", "b", "c", "d" } },
    { "the no-break space separates", "a\240b", { "a", "b" } },
    { "a quoted no-break space stays", q + "a\240b" + q, { "a\302\240b" } },
    { "Latin-1 letters arrive in UTF-8", "caf\351", { "caf\303\251" } },
    { "0x80 to 0x9F by the code page", "\200\205\237", { "\342\202\254\342\200\246\305\270" } },
    { "the file separator is no space", "a\034b", { "a\034b" } },
    { "nothing but spaces", " \t ", {} },
    { "backslashes are plain", "a\\ b\\" + q + "c d" + q, { "a\\", "b\\c d" } },
};

TEST(ArgumentSplit, MatchesQtOnTheTable)
{
    for (const SplitCase& c : splitCases) {
        EXPECT_EQ(platform::splitArguments(c.text), c.expected) << c.what;
        EXPECT_EQ(QtSplit(c.text), c.expected) << c.what;
    }
}

// Every text of up to seven characters made of the ones that matter to the
// splitting, and every byte inside a word.
TEST(ArgumentSplit, MatchesQtOnEveryShortText)
{
    const std::string alphabet = "\" a\xA0\t";
    std::vector<std::string> texts { "" };
    for (size_t start = 0, length = 0; length < 7; ++length) {
        const size_t end = texts.size();
        for (size_t k = start; k < end; ++k)
            for (const char c : alphabet)
                texts.push_back(texts[k] + c);
        start = end;
    }
    for (const std::string& text : texts)
        ASSERT_EQ(platform::splitArguments(text), QtSplit(text)) << '[' << text << ']';
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text = std::string("a") + static_cast<char>(byte) + "b";
        EXPECT_EQ(platform::splitArguments(text), QtSplit(text)) << "byte " << byte;
        EXPECT_EQ(platform::isUnicodeSpace(platform::byteToCharacter(static_cast<unsigned char>(byte))),
            QChar(static_cast<char16_t>(platform::byteToCharacter(static_cast<unsigned char>(byte)))).isSpace())
            << "byte " << byte;
    }
}

// Each test works in a new empty folder, the current one meanwhile, with
// discarded child output and no stop.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        char pattern[] = "/tmp/quorvatine-start-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::current_path(folder);
    }
    void TearDown() override
    {
        platform::setChildOutput(platform::ChildOutput::Discarded);
        platform::setIdleWork(nullptr);
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    std::string Write(const std::string& name, const std::string& text, mode_t mode = 0755)
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    // A shell command as one parameter text (the command holds no quote).
    int64_t Shell(const std::string& command, platform::StartMode mode = platform::StartMode::Wait)
    {
        return platform::startProgram("/bin/sh", "-c " + q + command + q, mode, stopped);
    }

    // The file's text once a child has finished writing it (it writes a
    // name.tmp and renames it); empty after five seconds without it.
    std::string Await(const std::string& name)
    {
        for (int k = 0; k < 500 && !fs::exists(name); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Whether the process exists, a zombie or not.
    static bool Exists(pid_t pid) { return fs::exists("/proc/" + std::to_string(pid)); }

    // The fields of /proc/<pid>/stat that tell whose the process is.
    struct Ownership {
        pid_t pid = 0;
        pid_t parent = 0;
        pid_t session = 0;
    };
    static Ownership ParseStat(const std::string& stat)
    {
        Ownership owner;
        std::istringstream in(stat);
        std::string name;
        char state = 0;
        pid_t group = 0;
        in >> owner.pid >> name >> state >> owner.parent >> group >> owner.session;
        return owner;
    }

    fs::path previous;
    std::string folder;
    bool stopped = false;
};

// What the child receives: the helper writes each argument followed by a NUL.
TEST_F(ProgramStart, TheChildReceivesTheArgumentsOfTheTable)
{
    const std::string helper
        = Write("args.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done > out.tmp\nmv out.tmp out\n");
    for (const SplitCase& c : splitCases) {
        fs::remove("out");
        ASSERT_EQ(platform::startProgram(helper, c.text, platform::StartMode::Wait, stopped), 0) << c.what;
        Arguments received;
        std::istringstream out(Await("out"));
        for (std::string argument; std::getline(out, argument, '\0');)
            received.push_back(argument);
        EXPECT_EQ(received, c.expected) << c.what;
    }
}

// The path goes to exec as its bytes, even those that are no UTF-8.
TEST_F(ProgramStart, TheProgramPathIsUsedAsItsBytes)
{
    const std::string program = Write("caf\351 \200.sh", "#!/bin/sh\nexit 9\n");
    EXPECT_EQ(platform::startProgram(program, "", platform::StartMode::Wait, stopped), 9);
}

TEST_F(ProgramStart, WaitGivesTheExitCodeOrMinusOne)
{
    EXPECT_EQ(Shell("exit 0"), 0);
    EXPECT_EQ(Shell("exit 7"), 7);
    EXPECT_EQ(Shell("exit 255"), 255);
    EXPECT_EQ(Shell("kill -9 $$"), -1);
    EXPECT_EQ(Shell("kill -TERM $$"), -1);
}

TEST_F(ProgramStart, WhatCannotStartGivesMinusOneInBothModes)
{
    const std::string plain = Write("plain.sh", "#!/bin/sh\nexit 0\n", 0644);
    const std::string noInterpreter = Write("bare", "exit 0\n");
    for (const std::string& program : { folder + "/missing", plain, noInterpreter, folder }) {
        EXPECT_EQ(platform::startProgram(program, "", platform::StartMode::Wait, stopped), -1) << program;
        EXPECT_EQ(platform::startProgram(program, "", platform::StartMode::NoWait, stopped), -1) << program;
    }
    platform::setProgramStartAllowed(false);
    EXPECT_EQ(Shell("exit 0"), -1);
    platform::setProgramStartAllowed(true);
}

// A detached child is nobody's here: not our child (so never our zombie), in
// a session of its own that it does not lead, with the id we were given.
TEST_F(ProgramStart, NoWaitGivesTheIdOfADetachedChild)
{
    const int64_t id
        = Shell("read s < /proc/$$/stat; echo $s > stat.tmp; mv stat.tmp stat", platform::StartMode::NoWait);
    ASSERT_GT(id, 0);
    const Ownership owner = ParseStat(Await("stat"));
    EXPECT_EQ(owner.pid, id);
    EXPECT_NE(owner.parent, ::getpid());
    EXPECT_NE(owner.session, ::getsid(0));
    EXPECT_NE(owner.session, owner.pid);
    const pid_t waited = ::waitpid(static_cast<pid_t>(id), nullptr, WNOHANG);
    const int error = errno;
    EXPECT_EQ(waited, -1);
    EXPECT_EQ(error, ECHILD);
}

// Standard input is the null device; the output is the null device or ours.
TEST_F(ProgramStart, TheChildsStandardStreams)
{
    auto ours = [](int fd) { return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string(); };
    // The shell's own streams, read where no redirection of its own changes them.
    const std::string command = "i=$(readlink /proc/$$/fd/0); o=$(readlink /proc/$$/fd/1);"
                                " e=$(readlink /proc/$$/fd/2); echo $i $o $e > fds.tmp; mv fds.tmp fds";
    const struct {
        platform::ChildOutput output;
        platform::StartMode mode;
    } cases[] = {
        { platform::ChildOutput::Discarded, platform::StartMode::Wait },
        { platform::ChildOutput::Discarded, platform::StartMode::NoWait },
        { platform::ChildOutput::Inherited, platform::StartMode::Wait },
        { platform::ChildOutput::Inherited, platform::StartMode::NoWait },
    };
    for (const auto& c : cases) {
        fs::remove("fds");
        platform::setChildOutput(c.output);
        ASSERT_GE(Shell(command, c.mode), 0);
        const bool discarded = c.output == platform::ChildOutput::Discarded;
        const std::string expected
            = "/dev/null " + (discarded ? "/dev/null /dev/null" : ours(1) + " " + ours(2)) + "\n";
        EXPECT_EQ(Await("fds"), expected)
            << (discarded ? "discarded " : "inherited ") << (c.mode == platform::StartMode::Wait ? "wait" : "no wait");
    }
}

// Whatever this process blocked or ignored, the child starts with nothing
// blocked and the default for a broken pipe; a hang-up ignored stays ignored.
TEST_F(ProgramStart, TheChildStartsWithCleanSignals)
{
    sigset_t blocked;
    sigset_t previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    const auto previousHangUp = std::signal(SIGHUP, SIG_IGN);
    // Read by the shell itself: a command it forked would see the shell
    // blocking signals around the fork.
    const std::string command = "while read k v; do case $k in SigBlk:|SigIgn:) echo $k $v;; esac;"
                                " done < /proc/$$/status > sig.tmp; mv sig.tmp sig";
    // What this process ignores (a hang-up among it), but the broken pipe.
    std::ifstream status("/proc/self/status");
    unsigned long long ignored = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoull(line.substr(7), nullptr, 16);
    ASSERT_TRUE(ignored & (1ull << (SIGHUP - 1)));
    char expected[64];
    std::snprintf(
        expected, sizeof expected, "SigBlk: %016llx\nSigIgn: %016llx\n", 0ull, ignored & ~(1ull << (SIGPIPE - 1)));
    for (const auto mode : { platform::StartMode::Wait, platform::StartMode::NoWait }) {
        fs::remove("sig");
        ASSERT_GE(Shell(command, mode), 0);
        EXPECT_EQ(Await("sig"), expected) << (mode == platform::StartMode::Wait ? "wait" : "no wait");
    }
    std::signal(SIGHUP, previousHangUp);
    std::signal(SIGPIPE, previousPipe);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

// The wait processes window events; a stop that one of them brings ends it
// with -1 and leaves the child running, ours until it ends and then reaped.
int pumps = 0;
bool* pumpStop = nullptr;

TEST_F(ProgramStart, AStopWhileWaitingLeavesTheChildRunningAndReapsItLater)
{
    pumps = 0;
    pumpStop = &stopped;
    platform::setIdleWork([] {
        if (++pumps == 3) *pumpStop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Shell("echo $$ > pid.tmp; mv pid.tmp pid; sleep 1"), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
    EXPECT_EQ(pumps, 3);
    const pid_t child = std::stoi(Await("pid"));
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(stat, line);
    EXPECT_EQ(ParseStat(line).parent, ::getpid());
    EXPECT_EQ(line.substr(line.rfind(')') + 2, 1), "S") << "still running";
    for (int k = 0; k < 500 && Exists(child); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Exists(child)) << "left a zombie";
}

} // namespace
