/*
 * One service for the whole process routes serial, parallel, port-space, tone and delay requests
 * to a serial component, a parallel component and a tone output that is made on first use. Two
 * atomics at namespace scope hold the constructed instance and the current run's stop flag. The
 * constructor picks up the stored flag, so SetPortsStopFlag reaches the service whether it exists
 * already or is made later. Every parallel access goes through Reach, which sets the address and
 * opens the component first. Fatal errors from either component close that component instead of
 * raising.
 */
#include "devices/Ports_comms_io.h"

#include "devices/TunePlayer.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Set by the constructor and cleared by the destructor, so it is null whenever no service is
// alive.
std::atomic<TPorts_Comms_IO_Form*> existingService { nullptr };
std::atomic<const bool*> runStopFlag { nullptr };

// SetCommPort reads record[1] as an index into this table when it is 0..14; for example, 6 gives
// 9600. Any other value is used as a literal baud rate.
constexpr int32_t baudRates[15]
    = { 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };
// Indexed by the parity code after it is clamped to 0..4.
constexpr TParity parities[5] = { TParity::pNone, TParity::pOdd, TParity::pEven, TParity::pMark, TParity::pSpace };
// Argument 0 is one and a half stop bits, 1 one, 2 two.
constexpr TStopBits stopBits[3] = { TStopBits::sbOneAndHalf, TStopBits::sbOne, TStopBits::sbTwo };
// Indexed by the protocol code after it is clamped to 0..2.
constexpr TStreamProtocol protocols[3]
    = { TStreamProtocol::spNone, TStreamProtocol::spXonXoff, TStreamProtocol::spHardware };

} // namespace

TPorts_Comms_IO_Form::TPorts_Comms_IO_Form()
{
    qzComm1.BaudRate = 9600;
    qzComm1.Parity = TParity::pNone;
    qzComm1.StopBits = TStopBits::sbOne;
    qzComm1.ByteSize = 8;
    qzComm1.StreamProtocol = TStreamProtocol::spNone;
    qzComm1.BufferInSize = 4096;
    qzComm1.BufferOutSize = 4096;
    qzComm1.SetTimeoutRead(0);
    qzComm1.SetTimeoutWrite(100);
    // A serial fault stops the raise and closes the port without a message box, so programs see it
    // only as a closed port.
    qzComm1.OnFatalError = [this](TqzBaseIO&, int, int, const AnsiString&, bool& raise) {
        raise = false;
        qzComm1.SetActive(false);
    };
    qzLPT1.OnFatalError = [this](TqzBaseIO&, int, int, const AnsiString& message, bool& raise) {
        // A failing port would otherwise show its box at every access of a loop.
        if (shownErrors.insert(message).second)
            platform::messageBoxes().show(
                message, "Ports Error", platform::MessageFlags::Ok | platform::MessageFlags::IconError);
        raise = false;
        qzLPT1.SetActive(false);
    };
    // The run in progress, if any, reaches the service from now on.
    SetStopFlag(runStopFlag.load());
    // The instance is published only after its stop flag has been set.
    existingService.store(this);
}

// The flag is copied into both components so that their own waits also end on it.
void TPorts_Comms_IO_Form::SetStopFlag(const bool* flag)
{
    stopFlag = flag;
    qzComm1.stopFlag = flag;
    qzLPT1.stopFlag = flag;
}

// Clearing playFlag ends a PlaySong loop at its next step. Clearing shownErrors lets a parallel
// error message appear again in the next run.
void TPorts_Comms_IO_Form::ResetPorts()
{
    playFlag = false;
    qzLPT1.SetActive(false);
    qzComm1.SetActive(false);
    speakerMask = 3;
    serialTimeout = 5000;
    parallelBase = 888;
    shownErrors.clear();
}

bool TPorts_Comms_IO_Form::SetCommPort(const int32_t record[6])
{
    qzComm1.SetActive(false);
    // Port 0 only closes the port and counts as success.
    if (record[0] == 0) return true;
    // Out-of-range fields are clamped, not rejected. For example, parity 7 becomes 4 (pSpace) and
    // stop code 5 becomes 2 (sbTwo).
    const int32_t port = std::clamp<int32_t>(record[0], 1, 50000);
    const int32_t byteSize = std::clamp<int32_t>(record[2], 4, 8);
    const int32_t parity = std::clamp<int32_t>(record[3], 0, 4);
    const int32_t stop = std::clamp<int32_t>(record[4], 0, 2);
    const int32_t protocol = std::clamp<int32_t>(record[5], 0, 2);
    qzComm1.SetComPortNo(port);
    const int32_t baud = record[1];
    qzComm1.BaudRate = baud >= 0 && baud <= 14 ? baudRates[baud] : baud;
    qzComm1.ByteSize = byteSize;
    qzComm1.Parity = parities[parity];
    qzComm1.StopBits = stopBits[stop];
    qzComm1.StreamProtocol = protocols[protocol];
    // If the open fails, the serial fatal-error handler closes the port, so Active() then reports
    // false.
    qzComm1.SetActive(true);
    return qzComm1.Active();
}

void TPorts_Comms_IO_Form::SerOut(const AnsiString& text)
{
    // Unlike SerOutByte, this call skips a closed port and empty text.
    if (qzComm1.Active() && !text.empty()) qzComm1.SendString(text);
}

void TPorts_Comms_IO_Form::SerOutByte(uint8_t byte)
{
    qzComm1.SendChar(byte);
}

AnsiString TPorts_Comms_IO_Form::SerIn()
{
    serialText = qzComm1.ReadString();
    return serialText;
}

bool TPorts_Comms_IO_Form::SerBytesIn(uint8_t* buffer, int n)
{
    // n <= 0 returns false without reading. A time-out or a short read also returns false.
    if (n <= 0 || !qzComm1.WaitForBytes(n, serialTimeout)) return false;
    return qzComm1.Read(reinterpret_cast<char*>(buffer), n) == n;
}

void TPorts_Comms_IO_Form::ClearSerBuffer(int which)
{
    // 0 clears both buffers, 1 clears input and 2 clears output; any other value does nothing.
    switch (which) {
    case 0:
        qzComm1.ClearDeviceBuffers();
        break;
    case 1:
        qzComm1.ClearDeviceInput();
        break;
    case 2:
        qzComm1.ClearDeviceOutput();
        break;
    default:
        break;
    }
}

AnsiString TPorts_Comms_IO_Form::SerPorts()
{
    // A temporary component exists only for listing. The box is detached at the end so it never
    // holds a pointer to this local after it is destroyed.
    TqzComm lister;
    qzDeviceBox1.SetqzComm(&lister);
    AnsiString text;
    for (const DeviceListEntry& entry : qzDeviceBox1.Items()) {
        if (!text.empty()) text += "\r\n";
        // The first three characters of each name are dropped, and a name of three characters or
        // fewer becomes an empty line.
        text += entry.name.size() > 3 ? entry.name.substr(3) : AnsiString();
    }
    qzDeviceBox1.SetqzComm(nullptr);
    return text;
}

void TPorts_Comms_IO_Form::Reach(uint16_t address)
{
    // The address is set again on every access, so InPort/OutPort and the parallel calls can use
    // different addresses.
    qzLPT1.LptIOBase = address;
    qzLPT1.SetActive(true);
}

uint8_t TPorts_Comms_IO_Form::InPort(uint16_t address)
{
    Reach(address);
    return qzLPT1.GetDataBits();
}

void TPorts_Comms_IO_Form::OutPort(uint16_t address, uint8_t value)
{
    Reach(address);
    qzLPT1.SetDataBits(value);
}

void TPorts_Comms_IO_Form::PPortOut(uint8_t value)
{
    Reach(parallelBase);
    // Clears control bits 5 and 7 so the data lines drive out; PPortIn sets them to read.
    qzLPT1.SetBitsControl(static_cast<uint8_t>(qzLPT1.GetBitsControl() & ~0xA0));
    qzLPT1.SetDataBits(value);
}

uint8_t TPorts_Comms_IO_Form::PPortIn()
{
    Reach(parallelBase);
    qzLPT1.SetBitsControl(static_cast<uint8_t>(qzLPT1.GetBitsControl() | 0xA0));
    return qzLPT1.GetDataBits();
}

// The four external latches: the low three control lines select one, control
// bit 3 strobes it; for input bits 5 and 7 turn the data lines round.
void TPorts_Comms_IO_Form::VPPortOut(int channel, uint8_t value)
{
    // The channel is clamped to 1..4, so channel 1 gives 0x0F and channel 4 gives 0x0C. Data is
    // written while bit 3 is set, then bit 3 is cleared for 1 µs and set again.
    const uint8_t select = static_cast<uint8_t>(0x10 - std::clamp(channel, 1, 4));
    Reach(parallelBase);
    qzLPT1.SetBitsControl(select);
    qzLPT1.SetDataBits(value);
    qzLPT1.SetBitsControl(static_cast<uint8_t>(select & ~0x08));
    MicroDelay(1);
    qzLPT1.SetBitsControl(select);
}

uint8_t TPorts_Comms_IO_Form::VPPortIn(int channel)
{
    // Channel 1 gives 0xAB: bits 5 and 7 plus the select lines. Data is sampled while bit 3 is
    // cleared, after 1 µs.
    const uint8_t select = static_cast<uint8_t>(0xAC - std::clamp(channel, 1, 4));
    Reach(parallelBase);
    qzLPT1.SetBitsControl(select);
    qzLPT1.SetBitsControl(static_cast<uint8_t>(select & ~0x08));
    MicroDelay(1);
    const uint8_t value = qzLPT1.GetDataBits();
    qzLPT1.SetBitsControl(select);
    return value;
}

ToneOutput& TPorts_Comms_IO_Form::Tones()
{
    // The audio output is made on first use unless SetToneOutput has installed one.
    if (!tones) tones = MakeAudioToneOutput();
    return *tones;
}

void TPorts_Comms_IO_Form::SetToneOutput(std::unique_ptr<ToneOutput> output)
{
    tones = std::move(output);
}

void TPorts_Comms_IO_Form::DelayMs(int64_t ms, Delays::Pump pump)
{
    // A delay plays frequency 0 for the time, so it shares the tone output's wait and ends on the
    // stop flag.
    Tones().Play(0, ms, pump, stopFlag);
}

void TPorts_Comms_IO_Form::Sound(double frequency, int64_t ms, Delays::Pump pump)
{
    // A rest, a silenced speaker and a frequency that is no number all wait as
    // long as the tone would have sounded.
    if (!(frequency > 0) || speakerMask == 0) frequency = 0;
    Tones().Play(frequency, ms, pump, stopFlag);
}

void TPorts_Comms_IO_Form::PlaySong(const AnsiString& music)
{
    playFlag = true;
    for (const TuneStep& step : ParseTune(music)) {
        // Checked before each step. playFlag stays true after a tune finishes normally.
        if (!playFlag || Stopped()) break;
        Sound(step.frequency, step.milliseconds, Delays::Pump::Yes);
    }
}

TPorts_Comms_IO_Form::~TPorts_Comms_IO_Form()
{
    // Clearing the pointer here stops SetPortsStopFlag from reaching a destroyed service.
    existingService.store(nullptr);
}

TPorts_Comms_IO_Form& Ports_Comms_IO_Form()
{
    // A function-local static, so it is built at the first call only.
    static TPorts_Comms_IO_Form service;
    return service;
}

TPorts_Comms_IO_Form* ExistingPortsService()
{
    return existingService.load();
}

void SetPortsStopFlag(const bool* flag)
{
    runStopFlag.store(flag);
    // The flag is stored first so that a service constructed later picks it up.
    if (TPorts_Comms_IO_Form* service = existingService.load()) service->SetStopFlag(flag);
}
