/*
 * Drives the serial component's event machinery directly, with a pseudo-terminal as COM1: receive,
 * send and trace-state callbacks, pattern event lists, modem lines, timeouts, stored
 * configuration, the device control block, closing while a handler hangs, hang-up and PnP
 * identification strings. Callbacks run on the component's own thread, so EventLog guards its text
 * with a mutex and records the calling thread, and tests wait with Eventually, which sleeps
 * instead of pumping events. SerialLines installs a FakeTty through SetTtyControl before any open.
 * Modem-line calls then come back as text such as "DTR+ RTS- ", and the test sets the input lines
 * itself.
 */
#include "devices/CommEventList.h"
#include "devices/PnpString.h"
#include "devices/SerialComm.h"
#include "tests/support/PtyPeer.h"
#include "tests/unit/ports/FakeTty.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <sys/ioctl.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits up to two seconds for a condition set on another thread.
template <typename Condition> bool Eventually(Condition condition)
{
    // Polls every millisecond. The condition is checked after each sleep, and false comes back
    // only after a failed check past the deadline.
    const auto end = Clock::now() + 2s;
    while (!condition()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What the component's events reported, gathered from its message thread.
struct EventLog {
    std::mutex lock;
    std::string text;
    std::thread::id thread;
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Each entry ends with ";", so Has("sent 3") cannot match "sent 30;".
        text += line + ";";
        // Keeps the thread of the latest entry, so tests can compare it with their own.
        thread = std::this_thread::get_id();
    }
    std::string Text()
    {
        std::lock_guard<std::mutex> guard(lock);
        return text;
    }
    bool Has(const std::string& line) { return Text().find(line + ";") != std::string::npos; }
    std::thread::id Thread()
    {
        std::lock_guard<std::mutex> guard(lock);
        return thread;
    }
};

std::string States(TTraceStates states)
{
    // Bit k of the set gives names[k], and names are joined with "|". For example, bits 3 and 4
    // give "CTS|DSR", and an empty set gives "none".
    static const char* names[] = { "RxChar", "RxFlag", "TxEmpty", "CTS", "DSR", "RLSD", "Break", "Err", "Ring",
        "Rx80Full", "Event1", "Event2" };
    std::string text;
    for (int k = 0; k < 12; ++k)
        if (states & (1u << k)) text += std::string(text.empty() ? "" : "|") + names[k];
    return text.empty() ? "none" : text;
}

// COM1 is a pseudo-terminal; the component's events are logged.
class SerialEvents : public testing::Test {
protected:
    PtyPeer peer;
    TqzComm comm;
    EventLog log;
    void SetUp() override
    {
        // Clears COM1 to COM9 so that only this peer is mapped.
        for (int n = 1; n <= 9; ++n)
            unsetenv(("QUORVATINE_COM" + std::to_string(n)).c_str());
        ASSERT_FALSE(peer.SlavePath().empty());
        peer.MapAsCom(1);
        comm.StreamProtocol = TStreamProtocol::spNone;
        comm.OnReceived = [this](TqzComm&, const char* data, int length) {
            log.Add("received " + std::string(data, static_cast<size_t>(length)));
        };
        comm.OnSent = [this](TqzComm&, int length) { log.Add("sent " + std::to_string(length)); };
        comm.OnTraceState = [this](TqzComm&, TTraceStates states) { log.Add("trace " + States(states)); };
        comm.OnCommError = [this](TqzComm&, int errors, int, bool&) { log.Add("error " + std::to_string(errors)); };
    }
    void TearDown() override { comm.SetActive(false); }
};

TEST_F(SerialEvents, ReceivedSentAndTraceStatesFireOffTheGuiThread)
{
    comm.SetTraceStates(
        TraceBit(TTraceState::tsRxChar) | TraceBit(TTraceState::tsTxEmpty) | TraceBit(TTraceState::tsRxFlag));
    comm.EventChar = '!';
    comm.SetActive(true);
    ASSERT_TRUE(comm.Active());
    // Opening reports the transmitter as empty.
    EXPECT_TRUE(log.Has("trace TxEmpty")) << log.Text();

    peer.Write("hello");
    ASSERT_TRUE(Eventually([&] { return log.Has("received hello"); })) << log.Text();
    // The handler ran on another thread, took the bytes (none are left to poll) and added 5 to
    // received.
    EXPECT_NE(log.Thread(), std::this_thread::get_id());
    EXPECT_EQ(comm.GetReadyForRead(), 0);
    EXPECT_EQ(comm.received, 5);

    // '!' is EventChar, so receiving it raises RxFlag.
    peer.Write("hey!");
    ASSERT_TRUE(Eventually([&] { return log.Has("trace RxFlag"); })) << log.Text();

    comm.SendString("abc");
    // "sent 3" is logged before SendString returns; "sent 0" follows once the line empties.
    EXPECT_TRUE(log.Has("sent 3"));
    EXPECT_EQ(peer.Read(3, 1000), "abc");
    // The line emptied: the transmit-empty event follows the send.
    ASSERT_TRUE(Eventually([&] { return log.Has("sent 0"); })) << log.Text();
    EXPECT_EQ(comm.sent, 3);

    comm.SetActive(false);
    // Closing reports an empty trace-state set.
    EXPECT_TRUE(log.Has("trace none"));
}

TEST_F(SerialEvents, UnusedBytesStayForPolling)
{
    comm.OnReceived = nullptr;
    comm.SetActive(true);
    peer.Write("polled");
    // Without a receive handler, the 6 bytes stay buffered for ReadString.
    ASSERT_TRUE(Eventually([&] { return comm.GetReadyForRead() == 6; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(comm.ReadString(), "polled");
    // A handler without the receive trace state takes the bytes but is not called.
    comm.SetActive(false);
    // The trace states lack RxChar here. The handler's presence still makes the component take the
    // byte (received becomes 1, none left to poll), but the handler is never called.
    comm.OnReceived = [this](TqzComm&, const char*, int) { log.Add("called"); };
    comm.SetActive(true);
    peer.Write("x");
    ASSERT_TRUE(Eventually([&] { return comm.received == 1; }));
    EXPECT_EQ(comm.GetReadyForRead(), 0);
    EXPECT_FALSE(log.Has("called"));
}

TEST_F(SerialEvents, EventListMatchesAndMayTakeTheBytes)
{
    comm.SetTraceStates(TraceBit(TTraceState::tsRxChar));
    comm.EventListOnLine = true;
    comm.EventList.Add("OK");
    comm.EventList.Add("ERR");
    std::atomic<bool> take { false };
    comm.OnEventList = [&](TqzComm&, int index, const char* data, int length, bool& taken) {
        log.Add("event " + std::to_string(index) + " " + std::string(data, static_cast<size_t>(length)));
        taken = take;
    };
    comm.SetActive(true);
    peer.Write("xOOKy");
    ASSERT_TRUE(Eventually([&] { return log.Has("received xOOKy"); })) << log.Text();
    // A match hands over the bytes from the pattern's start onward, so "xOOKy" gives "OKy". In
    // "OK1OK2", the first match gets all six bytes and the second gets "OK2".
    EXPECT_TRUE(log.Has("event 0 OKy"));
    // Each match hands over the bytes after itself.
    peer.Write("OK1OK2");
    ASSERT_TRUE(Eventually([&] { return log.Has("event 0 OK2"); })) << log.Text();
    EXPECT_TRUE(log.Has("event 0 OK1OK2")) << log.Text();
    // When the handler takes the bytes, OnReceived is not called for them; the 20 ms sleep gives a
    // wrong "received" entry time to appear.
    take = true;
    peer.Write("ERR!");
    ASSERT_TRUE(Eventually([&] { return log.Has("event 1 ERR!"); })) << log.Text();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(log.Has("received ERR!"));
}

TEST(EventListMatcher, MatchesByteByByte)
{
    struct Case {
        std::vector<std::string> patterns;
        std::string input;
        std::string matches; // "index@position ..."
    };
    // position is the index of the match's last byte, for example 3 for "OK" in "xOOKy". In
    // "aaab", the third 'a' restarts "aab" but 'b' arrives too early, so nothing matches. When
    // several patterns end on one byte, the one listed first wins.
    const Case cases[] = {
        { { "OK" }, "xOOKy", "0@3 " },
        // A failed match restarts only on the pattern's first byte.
        { { "aab" }, "aaab", "" },
        { { "aab" }, "aabaab", "0@2 0@5 " },
        // The first pattern to complete wins; later ones miss this byte.
        { { "K", "OK" }, "OK", "0@1 " },
        { { "OK", "K" }, "OK", "0@1 " },
        { { "AB", "B" }, "ABB", "0@1 1@2 " },
        { { std::string("\0\xff", 2) }, std::string("\0\0\xff", 3), "0@2 " },
    };
    for (const Case& c : cases) {
        TEventList list;
        for (const std::string& p : c.patterns)
            list.Add(p);
        std::string found;
        for (const TEventList::Match& m : list.Scan(c.input.data(), c.input.size()))
            found += std::to_string(m.index) + "@" + std::to_string(m.position) + " ";
        EXPECT_EQ(found, c.matches) << c.input;
    }
    TEventList list;
    // An empty pattern is refused with -1, and the longest length is recomputed after Delete.
    EXPECT_EQ(list.Add(""), -1);
    list.Add("abc");
    list.Add("xy");
    EXPECT_EQ(list.LongestPattern(), 3u);
    list.Delete(0);
    EXPECT_EQ(list.LongestPattern(), 2u);
}

// A pseudo-terminal with stand-in modem lines.
class SerialLines : public SerialEvents {
protected:
    FakeTty fake;
    void SetUp() override
    {
        SerialEvents::SetUp();
        comm.SetTtyControl(&fake);
    }
};

TEST_F(SerialLines, ModemEventsReachTraceStatesAndMonitors)
{
    comm.SetTraceStates(TraceBit(TTraceState::tsCTS) | TraceBit(TTraceState::tsDSR) | TraceBit(TTraceState::tsRing)
        | TraceBit(TTraceState::tsRLSD) | TraceBit(TTraceState::tsErr));
    std::atomic<int> cts { -1 };
    comm.SetMonitor(TModemSignal::msCTS, [&](bool on) { cts = on; });
    comm.SetActive(true);
    // Opening raises DTR and drops RTS. The monitor is called at once with CTS off.
    EXPECT_EQ(fake.Calls(), "DTR+ RTS- ");
    EXPECT_EQ(cts, 0);
    fake.SetInputLines(TIOCM_CTS);
    ASSERT_TRUE(Eventually([&] { return log.Has("trace CTS"); })) << log.Text();
    EXPECT_EQ(cts, 1);
    // Only CTS is reported as on.
    EXPECT_EQ(comm.GetStateModemSignals(), ModemSignal::CTS);
    fake.SetInputLines(TIOCM_CTS | TIOCM_DSR | TIOCM_CD | TIOCM_RNG);
    // CTS was already on, so it is absent from this entry.
    ASSERT_TRUE(Eventually([&] { return log.Has("trace DSR|RLSD|Ring"); })) << log.Text();
    // A wait of 0 ms succeeds when the line is already on; with the lines cleared, a 30 ms wait
    // for DSR fails.
    EXPECT_TRUE(comm.WaitForSignal(TModemSignal::msRLSD, 0));
    fake.SetInputLines(0);
    EXPECT_FALSE(comm.WaitForSignal(TModemSignal::msDSR, 30));

    // The injected frame error is logged as "error 8".
    fake.AddFrameError();
    ASSERT_TRUE(Eventually([&] { return log.Has("error 8"); })) << log.Text();
    // Closing ends the modem wait.
    comm.SetActive(false);
}

TEST_F(SerialLines, BreakAndFlowStatesReachThePeer)
{
    comm.SetActive(true);
    EXPECT_TRUE(comm.SetStateBreak(true));
    EXPECT_TRUE(comm.SetStateBreak(false));
    EXPECT_EQ(fake.Calls(), "DTR+ RTS- BRK+ BRK- ");

    // In packet mode the master learns when the slave's output stops and starts.
    int on = 1;
    // In packet mode, each read from the master is prefixed by a status byte: TIOCPKT_STOP or
    // TIOCPKT_START for flow changes, and zero before data. That is why "held" arrives as 5 bytes
    // only after SetStateX(true).
    ASSERT_EQ(ioctl(peer.MasterFd(), TIOCPKT, &on), 0);
    EXPECT_TRUE(comm.SetStateX(false));
    EXPECT_EQ(peer.Read(1, 1000), std::string(1, TIOCPKT_STOP));
    comm.SendData("held", 4);
    EXPECT_EQ(peer.Read(1, 100), "");
    EXPECT_TRUE(comm.SetStateX(true));
    const std::string after = peer.Read(1, 1000);
    EXPECT_EQ(after, std::string(1, TIOCPKT_START));
    EXPECT_EQ(peer.Read(5, 1000), std::string(1, '\0') + "held");

    EXPECT_TRUE(comm.SendAheadChar('Z'));
    EXPECT_EQ(peer.Read(2, 1000), std::string(1, '\0') + "Z");
}

TEST_F(SerialEvents, TimeOutsShapeReadsAndWrites)
{
    TCommTimeouts limits;
    limits.ReadIntervalTimeout = 7;
    limits.ReadTotalTimeoutMultiplier = 1;
    limits.ReadTotalTimeoutConstant = 400;
    limits.WriteTotalTimeoutMultiplier = 0;
    limits.WriteTotalTimeoutConstant = 150;
    comm.SetTimeOuts(limits);
    EXPECT_EQ(comm.GetTimeouts(), limits);
    // A read constant of 0 is read back as 0, and the write limit becomes a write constant of 120
    // ms.
    comm.SetTimeoutRead(0);
    comm.SetTimeoutWrite(120);
    EXPECT_EQ(comm.TimeoutRead(), 0u);
    EXPECT_EQ(comm.GetTimeouts().WriteTotalTimeoutConstant, 120u);
    comm.SetActive(true);

    char buffer[16] = {};
    // The total limit: 1 x 10 + 400 ms, long enough that bytes written just
    // before arrive within it on a loaded machine.
    peer.Write("abc");
    auto start = Clock::now();
    EXPECT_EQ(comm.Read(buffer, 10), 3);
    EXPECT_GE(Clock::now() - start, 400ms);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    // Returns at once with what waits: without that rule the read would wait
    // for its bytes for ever, so a bound far above any scheduling delay of a
    // loaded machine still tells the two apart.
    comm.SetTimeOuts({ 0xFFFFFFFFu, 0, 0, 0, 120 });
    start = Clock::now();
    EXPECT_EQ(comm.Read(buffer, 10), 0);
    EXPECT_LT(Clock::now() - start, 1s);

    // A held line takes nothing: the send fails after the write time-out.
    ASSERT_TRUE(comm.SetStateX(false));
    std::string big(200000, 'w');
    start = Clock::now();
    comm.SendString(big);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 120ms);
    EXPECT_LT(took, 3s);
    EXPECT_TRUE(log.Has("error 0")) << log.Text();
    EXPECT_EQ(comm.GetNotYetSend() >= 0, true);
    comm.SetStateX(true);
}

TEST_F(SerialEvents, ConfigurationIsStoredByteForByte)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("Ports.INI").toStdString();
    comm.SetComPortNo(7);
    comm.BaudRate = 57600;
    comm.ByteSize = 7;
    comm.Parity = TParity::pEven;
    comm.StopBits = TStopBits::sbTwo;
    comm.StreamProtocol = TStreamProtocol::spXonXoff;
    comm.EventChar = '\n';
    comm.SetTimeOuts({ 1, 2, 3, 4, 5 });
    ASSERT_TRUE(comm.SaveConfig(file, "Software\\Quorvatine\\Ports", "COM"));
    const auto saved = comm.ConfigRecord().Pack();
    // The packed record is 49 bytes, and its first byte is the port number, 7.
    EXPECT_EQ(saved.size(), 49u);
    EXPECT_EQ(saved[0], 7);

    TqzComm other;
    other.SetComPortNo(2);
    ASSERT_TRUE(other.LoadConfig(file, "Software\\Quorvatine\\Ports", "COM"));
    EXPECT_EQ(other.ComPortNo(), 7);
    EXPECT_EQ(other.BaudRate, 57600);
    EXPECT_EQ(other.ByteSize, 7);
    EXPECT_EQ(other.Parity, TParity::pEven);
    EXPECT_EQ(other.StopBits, TStopBits::sbTwo);
    EXPECT_EQ(other.StreamProtocol, TStreamProtocol::spXonXoff);
    EXPECT_EQ(other.EventChar, '\n');
    EXPECT_EQ(other.GetTimeouts(), (TCommTimeouts { 1, 2, 3, 4, 5 }));
    // A loaded configuration packs to exactly the bytes that were saved.
    EXPECT_EQ(other.ConfigRecord().Pack(), saved);

    // Missing values and foreign sizes fail with the component's text.
    EXPECT_FALSE(other.LoadConfig(file, "Software\\Quorvatine\\Ports", "LPT"));
    EXPECT_EQ(other.unhandledError, "Error on load config information from registry");
    EXPECT_FALSE(other.SaveConfig("", "k", "v"));
    EXPECT_EQ(other.unhandledError, "Error on save config information from registry");
}

TEST(DeviceControlBlock, FromPropertiesAndBack)
{
    struct Case {
        LineProperties line;
        int byteSize;
        bool parity, cts, outX, inX, abortOnError;
        uint8_t rts;
    };
    // Byte sizes 9 and 3 become 8, while 5 stays. Mark and odd parity set fParity. XON/XOFF sets
    // fOutX and fInX. Hardware flow sets CTS flow and RTS handshake and is the only case with
    // fAbortOnError false.
    const Case cases[] = {
        { { 9600, 9, TParity::pNone, TStopBits::sbOne, TStreamProtocol::spNone, 0 }, 8, false, false, false, false,
            true, RtsControl::Off },
        { { 300, 3, TParity::pMark, TStopBits::sbTwo, TStreamProtocol::spXonXoff, 0 }, 8, true, false, true, true, true,
            RtsControl::Off },
        { { 115200, 5, TParity::pOdd, TStopBits::sbOneAndHalf, TStreamProtocol::spHardware, 0 }, 5, true, true, false,
            false, false, RtsControl::Handshake },
    };
    for (const Case& c : cases) {
        const TDeviceControlBlock block = MakeDeviceControlBlock(c.line);
        EXPECT_EQ(block.ByteSize, c.byteSize);
        EXPECT_EQ(block.fParity, c.parity);
        EXPECT_EQ(block.fOutxCtsFlow, c.cts);
        EXPECT_EQ(block.fOutX, c.outX);
        EXPECT_EQ(block.fInX, c.inX);
        EXPECT_EQ(block.fAbortOnError, c.abortOnError);
        EXPECT_EQ(block.fRtsControl, c.rts);
        // DTR control is 1 in every case.
        EXPECT_EQ(block.fDtrControl, 1);
        EXPECT_TRUE(block.fBinary);
        // A pack and unpack round trip keeps the flow protocol, parity, stop bits and rate.
        const LineProperties back = ReadDeviceControlBlock(TDeviceControlBlock::Unpack(block.Pack().data()));
        EXPECT_EQ(back.StreamProtocol, c.line.StreamProtocol);
        EXPECT_EQ(back.Parity, c.line.Parity);
        EXPECT_EQ(back.StopBits, c.line.StopBits);
        EXPECT_EQ(back.BaudRate, c.line.BaudRate);
    }
    const auto bytes = MakeDeviceControlBlock({}).Pack();
    EXPECT_EQ(bytes[0], 28); // the block's own length comes first
    const TDeviceControlBlock xon
        = MakeDeviceControlBlock({ 9600, 8, TParity::pNone, TStopBits::sbOne, TStreamProtocol::spXonXoff, 0 });
    // Both XON/XOFF limits are 10, and the characters are ASCII DC1 (17) and DC3 (19).
    EXPECT_EQ(xon.XonLim, 10);
    EXPECT_EQ(xon.XoffLim, 10);
    EXPECT_EQ(xon.XonChar, 17);
    EXPECT_EQ(xon.XoffChar, 19);
    // Anything but 49 bytes is no configuration.
    EXPECT_FALSE(TCommConfigRecord::Unpack(bytes.data(), 28));
}

TEST_F(SerialEvents, CloseEndsWithinASecondWhenAHandlerHangs)
{
    // The handler outlives this body: its flags must too.
    static std::atomic<bool> inHandler;
    static std::atomic<bool> release;
    inHandler = false;
    release = false;
    comm.SetTraceStates(TraceBit(TTraceState::tsRxChar));
    comm.OnReceived = [&](TqzComm&, const char*, int) {
        inHandler = true;
        while (!release)
            std::this_thread::sleep_for(1ms);
    };
    comm.SetActive(true);
    peer.Write("x");
    ASSERT_TRUE(Eventually([&] { return inHandler.load(); }));
    const auto start = Clock::now();
    // Closing waits for the stuck handler, gives up at about 1000 ms and still ends inactive.
    comm.SetActive(false);
    const auto took = Clock::now() - start;
    EXPECT_FALSE(comm.Active());
    EXPECT_GE(took, 900ms);
    // The give-up is at 1000 ms; the rest is room for a loaded machine.
    EXPECT_LT(took, 3s);
    // Releases the handler, which is still spinning on its static flag.
    release = true;
}

TEST_F(SerialEvents, HangUpHaltsWithAFatalError)
{
    std::atomic<int> notified { 0 };
    // Each notice appends its code as a decimal digit: opening gives 2, and the hang-up then adds
    // 1, giving 21.
    comm.NotifyAdd([&](TqzBaseIO&, int code) { notified = notified * 10 + code; }, this);
    // Written on the event thread; read once `reported` is set.
    std::string message;
    std::atomic<bool> reported { false };
    // raise is set to false, so the fatal error is only reported.
    comm.OnFatalError = [&](TqzBaseIO&, int code, int, const AnsiString& text, bool& raise) {
        message = std::to_string(code) + " " + text;
        raise = false;
        reported = true;
    };
    comm.SetActive(true);
    EXPECT_EQ(notified, 2);
    peer.HangUp();
    ASSERT_TRUE(Eventually([&] { return !comm.Active(); }));
    ASSERT_TRUE(Eventually([&] { return reported.load(); }));
    EXPECT_EQ(notified, 21);
    EXPECT_EQ(message.rfind("1 Device \"COM1\" failed: ", 0), 0u) << message;
    comm.SetActive(false);
}

TEST(PnpStringReader, StartBytesEndBytesAndGaps)
{
    // A scripted device: each byte after its delay; -1 for silence.
    struct Script : PnpByteSource {
        // Next(ms) gives the next byte if its delay is at most ms. Otherwise it returns -1 and
        // keeps the byte.
        std::vector<std::pair<int, int>> steps; // delay, byte
        size_t next = 0;
        int Next(int ms) override
        {
            if (next >= steps.size() || steps[next].first > ms) return -1;
            return steps[next++].second;
        }
    };
    auto script = [](const std::string& bytes, int delay = 0, int gapAt = -1, int gap = 0) {
        Script s;
        for (size_t k = 0; k < bytes.size(); ++k)
            s.steps.push_back({ static_cast<int>(k) == gapAt ? gap : delay, static_cast<uint8_t>(bytes[k]) });
        return s;
    };
    struct Case {
        Script source;
        bool answered;
        std::string text;
    };
    // "(" strings end at ")" and 0x08 strings end at 0x09; bytes before the start byte are
    // skipped. No start byte gives an answer with empty text, and an empty script gives no answer.
    // A 201 ms gap before index 2 keeps only "(a". A 201 ms delay on every byte means no answer.
    // Text is capped at 256 bytes: "(" plus 255 x's.
    Case cases[] = {
        { script("(\x01$PNP0F0C)rest"), true, "(\x01$PNP0F0C)" },
        { script("\x08\x01PNP\x09more"), true, "\x08\x01PNP\x09" },
        // A "(" string does not end at 0x09, nor a 0x08 string at ")".
        { script("(a\x09)"), true, "(a\x09)" },
        { script("\x08)\x09"), true, "\x08)\x09" },
        { script("M(PNP)"), true, "(PNP)" },
        { script("MZ"), true, "" },
        { script(""), false, "" },
        // 200 ms without a byte ends the string; 200 exactly does not.
        { script("(abc)", 0, 2, 201), true, "(a" },
        { script("(abc)", 0, 2, 200), true, "(abc)" },
        { script("(abc)", 201), false, "" },
        { script("(" + std::string(400, 'x')), true, "(" + std::string(255, 'x') },
    };
    for (Case& c : cases) {
        const PnpReadResult result = ReadPnpString(c.source);
        EXPECT_EQ(result.answered, c.answered) << c.text;
        EXPECT_EQ(result.text, c.text);
    }
}

// A device that answers once RTS rises, after the line toggles.
TEST_F(SerialLines, PnpStringFromAScriptedDevice)
{
    struct Case {
        // Each rise of RTS counts only after DTR has dropped.
        int silentTries; // RTS rises to ignore before answering
        std::string answer;
        std::string expected;
    };
    const Case cases[] = {
        { 0, "(\x01$ABC0001)", "(\x01$ABC0001)" },
        { 1, "\x08PNP\x09", "\x08PNP\x09" },
        { 2, "(late)", "" },
    };
    for (const Case& c : cases) {
        std::atomic<int> rises { 0 };
        std::atomic<bool> toggled { false };
        std::vector<std::string> sequence;
        std::mutex sequenceLock;
        fake.onCall = [&](const std::string& call) {
            {
                std::lock_guard<std::mutex> guard(sequenceLock);
                sequence.push_back(call);
            }
            // The identification exchange starts with DTR dropped; the
            // connection test before it raises RTS too.
            if (call == "DTR-") toggled = true;
            // Before DTR drops, the connection test's RTS+ is ignored.
            if (call != "RTS+" || !toggled) return;
            // Answers on rise number silentTries + 1. One silent rise is still answered; with two,
            // the result is empty.
            if (rises++ == c.silentTries) peer.Write(c.answer);
        };
        // DSR on lets the connection test pass, as DeviceConnectNeedsDsr requires.
        fake.SetInputLines(TIOCM_DSR);
        comm.BaudRate = 9600;
        const auto start = Clock::now();
        EXPECT_EQ(comm.GetPNPDeviceString(), c.expected);
        const auto took = Clock::now() - start;
        fake.onCall = nullptr;
        // The port was closed before and is again; the settings are back.
        EXPECT_FALSE(comm.Active());
        // The caller's rate and byte size come back after the identification settings.
        EXPECT_EQ(comm.BaudRate, 9600);
        EXPECT_EQ(comm.ByteSize, 8);
        std::lock_guard<std::mutex> guard(sequenceLock);
        std::string text;
        for (const std::string& s : sequence)
            text += s + " ";
        // The open, the connection test, the identification line settings,
        // then DTR and RTS dropped and raised in turn, 200 ms apart.
        EXPECT_EQ(text.rfind("DTR+ RTS- DTR+ RTS- RTS+ DTR+ RTS- DTR- RTS- DTR+ RTS+ ", 0), 0u) << text;
        // Answering on the first rise takes at least 400 ms, and a later answer takes at least 800
        // ms. An empty result takes at least 1200 ms.
        EXPECT_GE(took, c.answer.empty() || c.silentTries > 0 ? 800ms : 400ms);
        if (c.expected.empty()) {
            EXPECT_GE(took, 1200ms);
        }
    }
}

TEST_F(SerialLines, DeviceConnectNeedsDsr)
{
    comm.SetActive(true);
    // With DSR off, InitDeviceConnect fails and sets the error text.
    EXPECT_FALSE(comm.InitDeviceConnect());
    EXPECT_EQ(comm.unhandledError, "Device Connect Initialization Error");
    fake.SetInputLines(TIOCM_DSR);
    // The text is cleared first, so the empty check proves that success sets nothing.
    comm.unhandledError.clear();
    EXPECT_TRUE(comm.InitDeviceConnect());
    EXPECT_EQ(comm.unhandledError, "");
}

} // namespace
