/*
 * Provides the byte-wide I/O port space that device code reads and writes, either simulated in
 * memory or real on Linux. ThePortSpace makes one instance on first use. It picks the simulated
 * space when an environment setting is "simulated", optionally followed by ':' and a log file
 * path, and tests can replace the instance. The Linux space sends addresses within the three
 * registers of a known parallel port through the ppdev driver, and any other address through
 * in/out instructions granted by ioperm or iopl, or else through /dev/port. Raw access is granted
 * only by Reach; until then Read gives 0 and Write does nothing for such an address.
 */
#include "devices/PortSpace.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <linux/parport.h>
#include <linux/ppdev.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define QV_HAVE_PORT_INSTRUCTIONS 1
#endif

namespace {

// Upper-case and zero-padded; the 8-byte buffer fits the 4-digit addresses and 2-digit values used
// here.
std::string Hex(unsigned value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

class SimulatedPortSpace : public PortSpace {
public:
    explicit SimulatedPortSpace(const AnsiString& logFile)
    {
        // A log of the port accesses, appended as they happen: it is never
        // rewritten, so there is no older whole to lose.
        if (!logFile.empty()) log = std::fopen(logFile.c_str(), "a");
    }
    ~SimulatedPortSpace() override
    {
        if (log) std::fclose(log);
    }
    // Every address can be reached in the simulation.
    bool Reach(uint16_t, AnsiString&) override { return true; }
    uint8_t Read(uint16_t port) override
    {
        Log('R', port, bytes[port]);
        return bytes[port];
    }
    void Write(uint16_t port, uint8_t value) override
    {
        bytes[port] = value;
        Log('W', port, value);
    }

private:
    // One byte per 16-bit address, all starting at zero; a read returns the last value written
    // there.
    std::array<uint8_t, 65536> bytes {};
    std::FILE* log = nullptr;

    void Log(char kind, uint16_t port, uint8_t value)
    {
        if (!log) return;
        // One line per access: R or W, the four-digit address and the two-digit value, flushed at
        // once.
        std::fprintf(log, "%c %s %s\n", kind, Hex(port, 4).c_str(), Hex(value, 2).c_str());
        std::fflush(log);
    }
};

// One parallel port reached through ppdev.
struct ParallelDevice {
    int fd = -1;
    // Set once PPCLAIM has succeeded; the claim is held until destruction.
    bool claimed = false;
    // The control register as last written: ppdev keeps the direction bit apart.
    uint8_t control = 0;
};

class LinuxPortSpace : public PortSpace {
public:
    LinuxPortSpace() { FindParallelPorts(); }
    ~LinuxPortSpace() override
    {
        for (auto& [base, device] : parallel)
            if (device.fd >= 0) {
                // A claimed port is released before its descriptor is closed.
                if (device.claimed) ioctl(device.fd, PPRELEASE);
                close(device.fd);
            }
        if (devPort >= 0) close(devPort);
    }

    bool Reach(uint16_t port, AnsiString& why) override
    {
        // A parallel-port address never falls back to raw access, even when the claim fails.
        if (ParallelDevice* device = ParallelFor(port)) {
            return ClaimParallel(BaseOf(port), *device, why);
        }
        if (RawAccess(port)) return true;
        why = "No parallel port holds address " + Hex(port, 4)
            + " and raw port access is refused (it needs root or CAP_SYS_RAWIO).";
        return false;
    }

    uint8_t Read(uint16_t port) override
    {
        if (ParallelDevice* device = ParallelFor(port)) {
            AnsiString why;
            if (!ClaimParallel(BaseOf(port), *device, why)) return 0;
            unsigned char value = 0;
            // Offset 0 is data, 1 is status and 2 is control; BaseOf only matches base to base+2.
            switch (port - BaseOf(port)) {
            case 0:
                ioctl(device->fd, PPRDATA, &value);
                return value;
            case 1:
                ioctl(device->fd, PPRSTATUS, &value);
                return value;
            default:
                ioctl(device->fd, PPRCONTROL, &value);
                // The direction bit comes from the last value written. Example: hardware 0x04 with
                // a last write of 0x24 reads as (0x04 & ~0x20) | 0x20 = 0x24.
                return static_cast<uint8_t>((value & ~0x20) | (device->control & 0x20));
            }
        }
#ifdef QV_HAVE_PORT_INSTRUCTIONS
        // Port instructions are used once ioperm has granted this address or iopl has granted
        // every address.
        if (portAccess.count(port) || fullAccess) return inb(port);
#endif
        unsigned char value = 0;
        // /dev/port takes the address as the file offset; a failed read gives 0.
        if (devPort >= 0 && pread(devPort, &value, 1, port) == 1) return value;
        return 0;
    }

    void Write(uint16_t port, uint8_t value) override
    {
        if (ParallelDevice* device = ParallelFor(port)) {
            AnsiString why;
            if (!ClaimParallel(BaseOf(port), *device, why)) return;
            unsigned char byte = value;
            switch (port - BaseOf(port)) {
            case 0:
                ioctl(device->fd, PPWDATA, &byte);
                return;
            case 1:
                return; // the status register is read-only
            default: {
                // Bit 0x20 becomes a direction change through PPDATADIR and is cleared from the
                // byte written to the control register. The full value is kept for later reads.
                int reverse = (value & 0x20) ? 1 : 0;
                ioctl(device->fd, PPDATADIR, &reverse);
                byte = static_cast<unsigned char>(value & ~0x20);
                ioctl(device->fd, PPWCONTROL, &byte);
                device->control = value;
                return;
            }
            }
        }
#ifdef QV_HAVE_PORT_INSTRUCTIONS
        if (portAccess.count(port) || fullAccess) {
            outb(value, port);
            return;
        }
#endif
        if (devPort >= 0) {
            const unsigned char byte = value;
            if (pwrite(devPort, &byte, 1, port) != 1) return;
        }
    }

private:
    // Base address to its ppdev device, from /proc/sys/dev/parport.
    std::map<unsigned, ParallelDevice> parallel;
    // Base address to the N it was found under in parportN, which also names /dev/parportN.
    std::map<unsigned, int> parallelIndex;
    // Addresses below 0x400 that ioperm has opened one by one.
    std::map<unsigned, bool> portAccess;
    // Set once iopl(3) has succeeded, which opens every address.
    bool fullAccess = false;
    // /dev/port, opened only when neither instruction route works.
    int devPort = -1;

    void FindParallelPorts()
    {
        // Looks at parport0 to parport7. A missing file or unreadable number skips that index, and
        // a base whose three registers would not fit at or below 0xFFFF is left out.
        for (int k = 0; k < 8; ++k) {
            std::ifstream in("/proc/sys/dev/parport/parport" + std::to_string(k) + "/base-addr");
            unsigned base = 0;
            if (in >> base && base > 0 && base < 0xFFFE) {
                parallel[base] = ParallelDevice {};
                parallelIndex[base] = k;
            }
        }
    }

    unsigned BaseOf(uint16_t port) const
    {
        for (const auto& [base, device] : parallel)
            if (port >= base && port <= base + 2) return base;
        // An address outside every parallel port maps to itself.
        return port;
    }

    ParallelDevice* ParallelFor(uint16_t port)
    {
        for (auto& [base, device] : parallel)
            if (port >= base && port <= base + 2) return &device;
        return nullptr;
    }

    bool ClaimParallel(unsigned base, ParallelDevice& device, AnsiString& why)
    {
        // A failed open is tried again on the next call. A descriptor opened before a failed claim
        // is kept for the next try.
        if (device.claimed) return true;
        const std::string path = "/dev/parport" + std::to_string(parallelIndex[base]);
        if (device.fd < 0) device.fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (device.fd < 0) {
            why = path + ": " + std::strerror(errno) + " (the user needs the group lp).";
            return false;
        }
        if (ioctl(device.fd, PPCLAIM) != 0) {
            why = path + ": " + std::strerror(errno);
            return false;
        }
        device.claimed = true;
        return true;
    }

    bool RawAccess(uint16_t port)
    {
#ifdef QV_HAVE_PORT_INSTRUCTIONS
        if (fullAccess || portAccess.count(port)) return true;
        // ioperm covers only addresses below 0x400, so higher ones need iopl(3), which grants the
        // whole space.
        if (port < 0x400 && ioperm(port, 1, 1) == 0) {
            portAccess[port] = true;
            return true;
        }
        if (port >= 0x400 && iopl(3) == 0) {
            fullAccess = true;
            return true;
        }
#endif
        // Opened once and kept, so it serves every later address too.
        if (devPort < 0) devPort = open("/dev/port", O_RDWR | O_CLOEXEC);
        return devPort >= 0;
    }
};

// Holds the single port space; the static unique_ptr frees it at exit.
std::unique_ptr<PortSpace>& Installed()
{
    static std::unique_ptr<PortSpace> space;
    return space;
}

} // namespace

std::unique_ptr<PortSpace> MakeSimulatedPortSpace(const AnsiString& logFile)
{
    return std::make_unique<SimulatedPortSpace>(logFile);
}

void SetPortSpaceForTests(std::unique_ptr<PortSpace> space)
{
    // Replaces any space already made; passing null makes the next ThePortSpace choose again.
    Installed() = std::move(space);
}

PortSpace& ThePortSpace()
{
    std::unique_ptr<PortSpace>& space = Installed();
    if (!space) {
        const char* setting = std::getenv("QUORVATINE_PORTS");
        const std::string value = setting ? setting : "";
        const std::string simulated = "simulated";
        // Only "simulated" or "simulated:path" selects the simulation, so "simulatedX" gets the
        // Linux space. The log path is everything after the colon.
        if (value.compare(0, simulated.size(), simulated) == 0
            && (value.size() == simulated.size() || value[simulated.size()] == ':'))
            space = MakeSimulatedPortSpace(value.size() > simulated.size() ? value.substr(simulated.size() + 1) : "");
        else
            space = std::make_unique<LinuxPortSpace>();
    }
    return *space;
}
