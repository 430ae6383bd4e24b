/*
 * Runs the program-level serial statements against a pseudo-terminal mapped as COM1 and checks on
 * the master side what reached the line. Open fills a six-value record from the defaults {1, 6, 8,
 * 0, 1, 0}, overwriting the leading positions with the given values, and passes it to SetCommPort.
 * The cases use these positions as port, rate, byte size, parity, stop bits and flow. RunProgram
 * runs program text and returns its output, error number and ended flag. AnswerAfter starts a
 * thread that answers the program once its request arrives, and TearDown joins that thread.
 */
#include "platform/Events.h"
#include "tests/support/OtherUser.h"
#include "tests/support/PtyPeer.h"
#include "tests/support/RunHarness.h"
#include "tests/unit/ports/PortsFixture.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// COM1 is a pseudo-terminal whose master the test holds.
class SerialTest : public PortsTest {
protected:
    PtyPeer peer;
    std::thread answerer;
    void SetUp() override
    {
        PortsTest::SetUp();
        ASSERT_FALSE(peer.SlavePath().empty());
        peer.MapAsCom(1);
    }
    void TearDown() override
    {
        // The answering thread uses peer, so it is joined before anything else is torn down.
        if (answerer.joinable()) answerer.join();
        PortsTest::TearDown();
    }
    // Once `request` bytes arrived, writes `reply` to the program.
    void AnswerAfter(size_t request, std::string reply)
    {
        // request and reply are copied into the thread. The reply is written even when Read gives
        // up after 5000 ms with fewer bytes.
        answerer = std::thread([this, request, reply] {
            peer.Read(request, 5000);
            peer.Write(reply);
        });
    }
    bool Open(std::initializer_list<int32_t> values)
    {
        int32_t record[6] = { 1, 6, 8, 0, 1, 0 };
        int k = 0;
        for (int32_t v : values)
            record[k++] = v;
        return Ports_Comms_IO_Form().SetCommPort(record);
    }
};

TEST_F(SerialTest, SettingsReachTheLine)
{
    struct Case {
        std::initializer_list<int32_t> record;
        unsigned speed;
        bool twoStop;
        bool markSpace;
        bool hardware;
        bool software;
    };
    // Rate 6 gives 9600, 7 gives 14400, 14 gives 256000, while 15 and 4800 stay as they are.
    // Parity 3 and 4 both set mark/space. Flow 2 and 9 both mean hardware flow.
    const Case cases[] = {
        { { 1 }, 9600, false, false, false, false },
        { { 1, 6 }, 9600, false, false, false, false },
        { { 1, 7 }, 14400, false, false, false, false },
        { { 1, 14 }, 256000, false, false, false, false },
        { { 1, 15 }, 15, false, false, false, false },
        { { 1, 4800 }, 4800, false, false, false, false },
        { { 1, 6, 8, 0, 2 }, 9600, true, false, false, false },
        // One and a half stop bits open with two.
        { { 1, 6, 8, 0, 0 }, 9600, true, false, false, false },
        { { 1, 6, 8, 3 }, 9600, false, true, false, false },
        { { 1, 6, 8, 4 }, 9600, false, true, false, false },
        { { 1, 6, 8, 0, 1, 1 }, 9600, false, false, false, true },
        { { 1, 6, 8, 0, 1, 2 }, 9600, false, false, true, false },
        { { 1, 6, 8, 0, 1, 9 }, 9600, false, false, true, false },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.record));
        const LineSettings line = ReadLineSettings(peer.MasterFd());
        EXPECT_EQ(line.speed, c.speed);
        EXPECT_EQ(line.twoStopBits, c.twoStop);
        EXPECT_EQ(line.markSpace, c.markSpace);
        EXPECT_EQ(line.hardwareFlow, c.hardware);
        EXPECT_EQ(line.softwareFlow, c.software);
        // Every setting opens the line in raw mode.
        EXPECT_TRUE(line.raw);
    }
}

TEST_F(SerialTest, StandardRatesCarryTheirSpeedCode)
{
    // A program reading the line the classic way sees a standard rate as its
    // speed code; a rate with no code still reaches the line as a
    // number (its code is the "other" marker, which has no B constant here).
    constexpr speed_t other = CBAUDEX;
    struct Case {
        int32_t rate;
        speed_t code;
    };
    const Case cases[] = { { 2400, B2400 }, { 4800, B4800 }, { 38400, B38400 }, { 57600, B57600 }, { 115200, B115200 },
        { 14400, other }, { 256000, other }, { 15, other } };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open({ 1, c.rate }));
        // The peer's end of a pseudo-terminal reads the settings of the line.
        termios seen {};
        ASSERT_EQ(tcgetattr(peer.MasterFd(), &seen), 0);
        EXPECT_EQ(cfgetospeed(&seen), c.code) << c.rate;
        EXPECT_EQ(cfgetispeed(&seen), c.code) << c.rate;
        EXPECT_EQ(ReadLineSettings(peer.MasterFd()).speed, static_cast<unsigned>(c.rate));
    }
}

TEST_F(SerialTest, ByteSizeAndParityAreClampedInTheRecord)
{
    TqzComm& comm = Ports_Comms_IO_Form().qzComm1;
    struct Case {
        std::initializer_list<int32_t> record;
        bool opens;
        int byteSize;
        TParity parity;
    };
    // Out-of-range values are clamped before the open: 9 bits become 8, 2 becomes 4, parity 7
    // becomes space and -3 becomes none.
    const Case cases[] = {
        { { 1, 6, 9 }, true, 8, TParity::pNone },
        { { 1, 6, 7 }, true, 7, TParity::pNone },
        { { 1, 6, 8, 2 }, true, 8, TParity::pEven },
        { { 1, 6, 5, 1 }, true, 5, TParity::pOdd },
        { { 1, 6, 8, 7 }, true, 8, TParity::pSpace },
        { { 1, 6, 8, -3 }, true, 8, TParity::pNone },
        // 4-bit words do not exist on Linux serial ports.
        { { 1, 6, 2 }, false, 4, TParity::pNone },
    };
    for (const Case& c : cases) {
        // A pty forces 8 bits without parity, and the serial library refuses
        // 7 bits and even parity on one: only the refusal of 4 bits is certain
        // here.
        const bool opened = Open(c.record);
        // Only the expected refusal is asserted, because a pty may refuse settings that a real
        // port takes.
        if (!c.opens) {
            EXPECT_FALSE(opened);
        }
        // The clamped record stays in qzComm1 even when the open fails.
        EXPECT_EQ(comm.ByteSize, c.byteSize);
        EXPECT_EQ(comm.Parity, c.parity);
    }
}

TEST_F(SerialTest, OpenAndClose)
{
    ASSERT_TRUE(Open({ 1 }));
    EXPECT_TRUE(Ports_Comms_IO_Form().qzComm1.Active());
    // Port 0 closes the line and still returns true.
    EXPECT_TRUE(Open({ 0 }));
    EXPECT_FALSE(Ports_Comms_IO_Form().qzComm1.Active());
    EXPECT_FALSE(Open({ 2 })); // not mapped
    EXPECT_FALSE(Open({ 70000 })); // clamped to 50000, not mapped
    // After the failed open, the clamped port number stays on the component.
    EXPECT_EQ(Ports_Comms_IO_Form().qzComm1.ComPortNo(), 50000);

    const RunResult failed = RunProgram("setcommport 2");
    // Opening an unmapped port in a program stops the run with error number 93; rate 300000 still
    // opens.
    EXPECT_EQ(failed.errorNumber, 93);
    const RunResult opened = RunProgram("setcommport 1, 300000\nprint \"open\"");
    EXPECT_EQ(opened.output, "open\n");
}

TEST_F(SerialTest, SeroutBuildsTextsAndSerialoutBytes)
{
    struct Case {
        std::string program;
        std::string sent;
    };
    // serialout takes each value modulo 256 and truncates fractions: 321 sends 65 ("A"), 66.9
    // sends "B" and -190 sends 66 ("B"). serout sends at most 4095 bytes: 5000 x's followed by "!"
    // arrive as 4095 x's and nothing more.
    const Case cases[] = {
        { "serout \"AB\"; 5, \"C\"; 1.5", "AB      5C      1.5" },
        { "serialout 65, 321, \"hi\", 66.9, -190", std::string("AAhiBB") },
        { "t = \"\"\nfor k = 1 to 5000\nt = t + \"x\"\nnext k\nserout t, \"!\"", std::string(4095, 'x') },
        { "serialout 0, 1", std::string("\0\1", 2) },
    };
    for (const Case& c : cases) {
        const RunResult result = RunProgram("setcommport 1\n" + c.program);
        EXPECT_EQ(result.ended, 1) << c.program << result.output;
        // What was sent may come late on a loaded machine; nothing may follow it.
        EXPECT_EQ(peer.Read(c.sent.size(), 2000), c.sent) << c.program;
        EXPECT_EQ(peer.Read(1, 100), "") << c.program;
    }
    // Each of these runs ends with error number 0.
    for (const char* bad :
        { "setcommport 1\nserout \"\"", "setcommport 1\nserialout 65; 66", "setcommport 1\nserialout \"\"" })
        EXPECT_EQ(RunProgram(bad).errorNumber, 0) << bad;
    // A closed port sends nothing and is no error.
    EXPECT_EQ(RunProgram("serout \"x\"\nserialout 1").ended, 1);
}

TEST_F(SerialTest, BytesInWaitsForItsCount)
{
    AnswerAfter(2, "abcdefg");
    const RunResult result = RunProgram("setcommport 1\nserout \"go\"\nserbytesin 5, s, n\ncheckserbuffer w\n"
                                        "print s, \" \", n, \" \", w\nserin t\nprint t\ncheckserbuffer w\nprint w");
    // serbytesin 5 takes "abcde" and leaves 2 bytes waiting; serin takes "fg", and the buffer is
    // then empty.
    EXPECT_EQ(result.output, "abcde 5 2\nfg\n0\n");
}

TEST_F(SerialTest, BytesInTimeOutHandsOverWhatArrived)
{
    AnswerAfter(2, "xyz");
    const auto start = std::chrono::steady_clock::now();
    const RunResult result = RunProgram("setcommport 1\nsettimeout 300\nserout \"go\"\n"
                                        "serbytesin 10000, s, n\nprint s, \" \", n\nserbytesin 2, s, n\n"
                                        "print \"[\", s, \"] \", n");
    // At a 300 ms limit, the first call returns the 3 bytes that arrived and the second returns
    // empty with 0. Two expiries make at least 600 ms.
    EXPECT_EQ(result.output, "xyz 3\n[] 0\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
}

TEST_F(SerialTest, TimeoutSettingAndDefaults)
{
    const RunResult result
        = RunProgram("gettimeout a\nsettimeout 250\ngettimeout b\nsettimeout -5\ngettimeout c\n"
                     "settimeout 0\nsettimeout\ngettimeout d\nprint a, \" \", b, \" \", c, \" \", d");
    // The default is 5000. A negative value, 0 or a missing argument each bring the default back.
    EXPECT_EQ(result.output, "5000 250 5000 5000\n");
    // The run's end restores the default.
    RunProgram("settimeout 99");
    EXPECT_EQ(Ports_Comms_IO_Form().GetTimeout(), 5000);
}

TEST_F(SerialTest, ModemLinesOfAPtyReadZero)
{
    // Before the open and after it, a pty reports 0 for the modem lines. clearserbuffer accepts 0,
    // 1, 2 and 7 without ending the run.
    const RunResult result = RunProgram("readsersignals a\nsetcommport 1\nsetserdtr 1\nsetserrts 0\n"
                                        "readsersignals b\nclearserbuffer 0\nclearserbuffer 1\nclearserbuffer 2\n"
                                        "clearserbuffer 7\nprint a, \" \", b");
    EXPECT_EQ(result.ended, 1);
    EXPECT_EQ(result.output, "0 0\n");
}

TEST_F(SerialTest, SerPortsListsTheMappedNumbers)
{
    PtyPeer third;
    third.MapAsCom(3);
    // serports prints one number per line.
    EXPECT_EQ(RunProgram("serports p\nprint p").output, "1\n3\n");
    unsetenv("QUORVATINE_COM1");
    unsetenv("QUORVATINE_COM3");
    setenv("QUORVATINE_COM7", "/dev/null", 1);
    // Ports are listed from the variables alone, so /dev/null mapped as COM7 still counts.
    EXPECT_EQ(Ports_Comms_IO_Form().SerPorts(), "7");
    unsetenv("QUORVATINE_COM7");
}

TEST_F(SerialTest, HangUpClosesThePortSilently)
{
    ASSERT_TRUE(Open({ 1 }));
    TqzComm& comm = Ports_Comms_IO_Form().qzComm1;
    peer.HangUp();
    // Polls for up to 200 x 10 ms, that is 2 s, while events are processed.
    for (int k = 0; k < 200 && comm.Active(); ++k)
        platform::WaitForEvents(10);
    EXPECT_FALSE(comm.Active());
    // After the hang-up, the closed port reports no waiting bytes and accepts SerOut without
    // failing.
    EXPECT_EQ(Ports_Comms_IO_Form().CheckSerBuffer(), 0);
    Ports_Comms_IO_Form().SerOut("still fine");
}

TEST_F(SerialTest, OnSerialFiresWhenBytesWait)
{
    AnswerAfter(1, "hello");
    // The busy loop of up to 3,000,000 steps lets the onserial handler run; "hello" printed before
    // "after" shows that it ran within the loop.
    const RunResult result = RunProgram("setcommport 1\nonserial got\nserout \"?\"\ndone = 0\nk = 0\n"
                                        "while done = 0 and k < 3000000\nk = k + 1\nwend\nprint \"after\"\nend\n"
                                        "got:\nserin s\nprint s\ndone = 1\nreturn\n");
    EXPECT_EQ(result.output, "hello\nafter\n");
}

// A pseudo-terminal keeps its tty while the test holds the master, so an
// exclusive hold left on it would outlive the port's close. Root passes such a
// hold: the runs are made as another user, in one process.
TEST_F(SerialTest, AClosedPortIsFreeAgain)
{
    // Lets the other user open the slave.
    ASSERT_EQ(chmod(peer.SlavePath().c_str(), 0666), 0);
    const std::string slave = peer.SlavePath();
    EXPECT_TRUE(AsOtherUser([&] {
        bool good = true;
        const auto expect = [&good](bool ok, const char* what) {
            if (!ok) std::fprintf(stderr, "as another user: %s failed\n", what);
            good = good && ok;
        };
        // Open, the line is not shared.
        expect(Open({ 1 }), "open");
        errno = 0;
        // While the port is open, a second opener is refused with EBUSY.
        const int shared = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        expect(shared < 0 && errno == EBUSY, "refusing a second opener");
        if (shared >= 0) close(shared);
        // Closes the port before the program runs.
        Ports_Comms_IO_Form().ResetPorts();

        struct Case {
            const char* what;
            const char* program;
            std::string output;
            int error;
        };
        const Case runs[] = {
            { "two opens in one run", "setcommport 1, 6\nsetcommport 1, 6\nprint \"open\"", "open\n", 0 },
            { "the next run", "setcommport 1, 6\nprint \"open\"", "open\n", 0 },
            // The line refuses a 4-bit word after it was opened.
            { "a refused setting", "setcommport 1, 6, 2\nprint \"open\"", "", 93 },
            { "a run after the refusal", "setcommport 1, 6\nprint \"open\"", "open\n", 0 },
        };
        for (const Case& c : runs) {
            const RunResult result = RunProgram(c.program);
            expect(result.output == c.output && result.errorNumber == c.error, c.what);
        }
        // Succeeds only if no exclusive hold outlived the runs, including the run whose setting
        // was refused.
        const int other = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        expect(other >= 0, "another program's open after the runs");
        if (other >= 0) close(other);
        return good;
    }));
}

} // namespace
