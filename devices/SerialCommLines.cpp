// The serial component's modem lines, terminal, set-up and stored configuration.
#include "devices/CommConfigDialog.h"
#include "devices/CommConfigStore.h"
#include "devices/PnpString.h"
#include "devices/PortSysUtils.h"
#include "devices/SerialComm.h"
#include "platform/EventLoop.h"
#include "platform/Events.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/ioctl.h>

namespace {

// Holds the editor as an atomic function pointer, so one thread can install it while a port reads
// it on another. Null means no dialog is installed, and ConfigDialog then returns false.
std::atomic<CommConfigEditor> configEditor { nullptr };

using Clock = std::chrono::steady_clock;

} // namespace

void SetCommConfigEditor(CommConfigEditor editor)
{
    configEditor = editor;
}

CommConfigEditor GetCommConfigEditor()
{
    return configEditor;
}

// Reads the modem lines under ioLock and maps the kernel's TIOCM bits onto ModemSignal bits. For
// example, CTS and carrier high give CTS | RLSD. Returns -1 when the port is closed, has no
// descriptor, or the tty cannot report its lines.
int TqzComm::ModemBits()
{
    std::lock_guard<std::mutex> guard(ioLock);
    int lines = 0;
    if (!isOpen || fd < 0 || !tty->GetModemLines(fd, lines)) return -1;
    int bits = 0;
    if (lines & TIOCM_CTS) bits |= ModemSignal::CTS;
    if (lines & TIOCM_DSR) bits |= ModemSignal::DSR;
    if (lines & TIOCM_RNG) bits |= ModemSignal::Ring;
    if (lines & TIOCM_CD) bits |= ModemSignal::RLSD;
    return bits;
}

int TqzComm::GetStateModemSignals()
{
    // The -1 of a line without modem lines becomes 0 here, so callers cannot tell it apart from
    // all lines low.
    const int bits = ModemBits();
    return bits < 0 ? 0 : bits;
}

bool TqzComm::SetStateDTR(bool on)
{
    // The lock is released before the trace event fires, so a handler that calls a locked method
    // such as ModemBits does not block on ioLock. The event fires even when the tty refused the
    // change.
    bool done;
    {
        std::lock_guard<std::mutex> guard(ioLock);
        if (!isOpen || fd < 0) return false;
        done = tty->SetModemLine(fd, TIOCM_DTR, on);
    }
    FireTraceState(TraceBit(TTraceState::tsDSR));
    return done;
}

bool TqzComm::SetStateRTS(bool on)
{
    // Same order as SetStateDTR: change the line under the lock, then fire the trace outside it.
    bool done;
    {
        std::lock_guard<std::mutex> guard(ioLock);
        if (!isOpen || fd < 0) return false;
        done = tty->SetModemLine(fd, TIOCM_RTS, on);
    }
    FireTraceState(TraceBit(TTraceState::tsCTS));
    return done;
}

bool TqzComm::SetStateX(bool on)
{
    std::lock_guard<std::mutex> guard(ioLock);
    return isOpen && fd >= 0 && tty->SetOutputFlow(fd, on);
}

bool TqzComm::SetStateBreak(bool on)
{
    std::lock_guard<std::mutex> guard(ioLock);
    return isOpen && fd >= 0 && tty->SetBreak(fd, on);
}

void TqzComm::SetTerminal(CommTerminal* newTerminal)
{
    terminal = newTerminal;
}

bool TqzComm::TerminalTyped(uint8_t byte)
{
    // When the terminal does not send, nothing goes out and true is returned. Otherwise the byte
    // is sent and TerminalEcho is returned.
    if (TerminalUsage != TTerminalUsage::tuSend && TerminalUsage != TTerminalUsage::tuBoth) return true;
    SendChar(byte);
    return TerminalEcho;
}

void TqzComm::SetMonitor(TModemSignal signal, std::function<void(bool on)> monitor)
{
    // Each signal has one callback slot, indexed by its enum value; a new callback replaces the
    // old one.
    monitors[static_cast<size_t>(signal)] = std::move(monitor);
}

bool TqzComm::InitDeviceConnect()
{
    if (!isOpen) return false;
    // The order matters: buffers are cleared, DTR is raised and RTS held low while DSR is awaited
    // (the 200 passed to WaitForModemBit). RTS is raised only after DSR answers. Without DSR, a
    // fatal error is reported, false is returned and RTS stays low.
    ClearDeviceBuffers();
    SetStateDTR(true);
    SetStateRTS(false);
    if (WaitForModemBit(ModemSignal::DSR, 200)) {
        SetStateRTS(true);
        Logging(TDetailLevel::dlSimple, "The device connection was succesful tested");
        return true;
    }
    DoFatalErrors(PortFatal::SerialOpen, 0, "Device Connect Initialization Error");
    return false;
}

namespace {

// Bytes of the component's input queue, one at a time, for the PNP reader.
class QueueBytes : public PnpByteSource {
public:
    explicit QueueBytes(TqzComm& port)
        : comm(port)
    { }
    // Polls every millisecond until a byte arrives, the time runs out, the port goes inactive or
    // the stop flag is set. Returns -1 for no byte, otherwise 0..255.
    int Next(int ms) override
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (comm.Active()) {
            char byte = 0;
            // ReadAll is called only after GetReadyForRead reports queued data.
            if (comm.GetReadyForRead() > 0 && comm.ReadAll(&byte, 1) == 1) return static_cast<uint8_t>(byte);
            if (Clock::now() >= end || (comm.stopFlag && *comm.stopFlag)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

private:
    TqzComm& comm;
};

void Pause(int ms, const bool* stopFlag)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // With an application loop running, the wait processes events so windows stay live; otherwise
    // it sleeps. A null stopFlag means only the time ends the wait.
    while (Clock::now() < end && !(stopFlag && *stopFlag)) {
        if (platform::applicationLoop())
            platform::WaitForEvents(1);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

AnsiString TqzComm::GetPNPDeviceString()
{
    // A port that was closed is opened for the read and closed again on every exit path.
    const bool wasOpen = isOpen;
    if (!wasOpen) Open();
    if (!isOpen) return {};
    // A line with no modem lines at all (a pseudo-terminal) cannot show DSR;
    // its device may still answer, so only a line that has them is tested.
    if (ModemBits() >= 0 && !InitDeviceConnect()) {
        if (!wasOpen) Close();
        return {};
    }
    const LineProperties saved = Line();
    // Reads at 1200 baud, 7 data bits, no parity, one stop bit and no flow control, keeping the
    // event character. The saved line is restored at the end.
    SetLine({ 1200, 7, TParity::pNone, TStopBits::sbOne, TStreamProtocol::spNone, saved.EventChar });
    ApplySettings();
    // fetch_and clears the RxChar trace bit and returns the previous states. Received
    // identification bytes fire no trace events, and the previous states are written back whole
    // afterwards.
    const TTraceStates savedStates = traceStates.fetch_and(~TraceBit(TTraceState::tsRxChar));
    const HoldInput hold(inputHeld);
    ClearDeviceInput();
    PnpReadResult result;
    // Up to two tries, stopping once the device answers or the port closes. Each try drops DTR and
    // RTS, pauses, raises DTR, pauses, raises RTS, then reads.
    for (int attempt = 0; attempt < 2 && !result.answered && isOpen; ++attempt) {
        SetStateDTR(false);
        SetStateRTS(false);
        Pause(PnpGapMs, stopFlag);
        SetStateDTR(true);
        Pause(PnpGapMs, stopFlag);
        SetStateRTS(true);
        QueueBytes source(*this);
        result = ReadPnpString(source);
    }
    traceStates = savedStates;
    SetLine(saved);
    ApplySettings();
    if (!wasOpen) Close();
    return result.text;
}

bool TqzComm::ConfigDialog()
{
    // The current settings are applied before editing. The editor works on a copy of the line, and
    // a cancelled dialog changes nothing.
    ApplySettings();
    const CommConfigEditor editor = configEditor;
    if (!editor) return false;
    LineProperties line = Line();
    if (!editor(line, GetPortName())) return false;
    SetLine(line);
    if (isOpen) ApplySettings();
    // After the edit, the line is read back through the device-control block, so it keeps only
    // what that block carries.
    SetLine(ReadDeviceControlBlock(DeviceControlBlock()));
    return true;
}

TCommConfigRecord TqzComm::ConfigRecord() const
{
    TCommConfigRecord record;
    // The port number is narrowed to one byte; for example, port 300 is stored as 44.
    record.PortNumber = static_cast<uint8_t>(comPortNo);
    record.Block = DeviceControlBlock();
    record.Timeouts = GetTimeouts();
    return record;
}

void TqzComm::SetConfigRecord(const TCommConfigRecord& record)
{
    // The line and timeouts are set first, then the port. A PortNumber of 0 keeps the current
    // port. Settings reach the device only if the port is open.
    SetLine(ReadDeviceControlBlock(record.Block));
    SetTimeOuts(record.Timeouts);
    if (record.PortNumber != 0) SetComPortNo(record.PortNumber);
    if (isOpen) ApplySettings();
}

bool TqzComm::LoadConfig(const AnsiString& settingsFile, const AnsiString& key, const AnsiString& valueName)
{
    const std::optional<AnsiString> bytes = LoadSettingsValue(settingsFile, key, valueName);
    // A missing value and bytes that do not unpack end the same way: an error is reported and
    // nothing is changed.
    const std::optional<TCommConfigRecord> record = bytes
        ? TCommConfigRecord::Unpack(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())
        : std::nullopt;
    if (!record) {
        DoFatalErrors(0, 0, "Error on load config information from registry");
        return false;
    }
    SetConfigRecord(*record);
    Logging(TDetailLevel::dlSimple, "Configuration was loaded");
    return true;
}

bool TqzComm::SaveConfig(const AnsiString& settingsFile, const AnsiString& key, const AnsiString& valueName)
{
    // The packed record is stored as the raw bytes of one settings value, which LoadConfig
    // unpacks.
    const auto bytes = ConfigRecord().Pack();
    if (!StoreSettingsValue(
            settingsFile, key, valueName, AnsiString(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        DoFatalErrors(0, 0, "Error on save config information from registry");
        return false;
    }
    Logging(TDetailLevel::dlSimple, "Configuration was saved");
    return true;
}
