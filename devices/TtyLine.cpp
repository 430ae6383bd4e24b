// The kernel's termios2 (with its speed fields) clashes with the C library's
// termios, so this file includes only the kernel's.
#include "devices/TtyLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace {

// The rates that have a speed code of their own. A line set to one of them
// carries its code, so that a peer or another program reading the settings
// the classic way (speed codes, not numbers) sees the rate; other rates go
// as numbers under BOTHER.
struct StandardSpeed {
    unsigned rate;
    tcflag_t code;
};
constexpr StandardSpeed standardSpeeds[] = { { 50, B50 }, { 75, B75 }, { 110, B110 }, { 134, B134 }, { 150, B150 },
    { 200, B200 }, { 300, B300 }, { 600, B600 }, { 1200, B1200 }, { 1800, B1800 }, { 2400, B2400 }, { 4800, B4800 },
    { 9600, B9600 }, { 19200, B19200 }, { 38400, B38400 }, { 57600, B57600 }, { 115200, B115200 }, { 230400, B230400 },
    { 460800, B460800 }, { 500000, B500000 }, { 576000, B576000 }, { 921600, B921600 }, { 1000000, B1000000 },
    { 1152000, B1152000 }, { 1500000, B1500000 }, { 2000000, B2000000 }, { 2500000, B2500000 }, { 3000000, B3000000 },
    { 3500000, B3500000 }, { 4000000, B4000000 } };

tcflag_t SpeedCode(unsigned rate)
{
    for (const StandardSpeed& speed : standardSpeeds)
        if (speed.rate == rate) return speed.code;
    return BOTHER;
}

} // namespace

bool ApplyLineSettings(int fd, const TDeviceControlBlock& block)
{
    struct termios2 t { };
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_iflag &= ~static_cast<tcflag_t>(
        IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD);
    t.c_cflag |= CREAD | CLOCAL | SpeedCode(block.BaudRate);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_ispeed = block.BaudRate;
    t.c_ospeed = block.BaudRate;
    // No input speed of its own: the line receives at the rate it sends.
    t.c_cflag &= ~static_cast<tcflag_t>(CIBAUD);
    switch (block.ByteSize) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    case 8:
        t.c_cflag |= CS8;
        break;
    default:
        return false;
    }
    if (block.fParity && block.Parity != 0) {
        t.c_cflag |= PARENB;
        switch (block.Parity) {
        case 1:
            t.c_cflag |= PARODD;
            break;
        case 3:
            t.c_cflag |= CMSPAR | PARODD;
            break;
        case 4:
            t.c_cflag |= CMSPAR;
            break;
        default:
            break;
        }
    }
    if (block.StopBits != 0) t.c_cflag |= CSTOPB;
    if (block.fOutxCtsFlow) t.c_cflag |= CRTSCTS;
    if (block.fOutX) t.c_iflag |= IXON;
    if (block.fInX) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = block.XonChar;
    t.c_cc[VSTOP] = block.XoffChar;
    return ioctl(fd, TCSETS2, &t) == 0;
}

bool SendAheadByte(int fd, uint8_t byte)
{
    struct termios2 saved { };
    if (byte == 0 || ioctl(fd, TCGETS2, &saved) != 0) return false;
    struct termios2 ahead = saved;
    ahead.c_cc[VSTOP] = byte;
    if (ioctl(fd, TCSETS2, &ahead) != 0) return false;
    const bool sent = ioctl(fd, TCXONC, TCIOFF) == 0;
    ioctl(fd, TCSETS2, &saved);
    return sent;
}
