#include "platform/NoticeBox.h"

#include "platform/RegularFiles.h"
#include "platform/Termination.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

const unsigned char* moduleBytes = nullptr;
size_t moduleSize = 0;

// A desktop that can show the box. The off-screen and minimal platforms
// (tests, scripts) have nobody to close it.
bool DesktopPresent()
{
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if (platformName
        && (std::strncmp(platformName, "offscreen", 9) == 0 || std::strncmp(platformName, "minimal", 7) == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// In the child: loads the module from a memory file and shows the box.
[[noreturn]] void ShowFromModule(const AnsiString& caption, const AnsiString& text)
{
    // The box lives no longer than the program that shows it.
    EndWithParent();
    const int file = ::memfd_create("quorvatine-notice", MFD_CLOEXEC);
    if (file < 0 || !WriteAll(file, moduleBytes, moduleSize)) ::_exit(1);
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = module ? reinterpret_cast<NoticeEntry>(::dlsym(module, noticeEntry)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "quorvatine: cannot show a message box: %s\n", ::dlerror());
        ::_exit(1);
    }
    entry(caption.c_str(), text.c_str());
    ::_exit(0);
}

// Waits until the box is closed; a termination signal closes it at once, so
// that the program ends as the signal asks.
void WaitForBox(pid_t child)
{
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) return;
        if (TerminationSignal() != 0) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
            return;
        }
        ::usleep(20'000);
    }
}

} // namespace

void setNoticeModule(const unsigned char* bytes, size_t size)
{
    moduleBytes = bytes;
    moduleSize = size;
}

int NoticeMessageBoxes::show(const AnsiString& text, const AnsiString& caption, int flags)
{
    const int answer = HeadlessMessageBoxes::show(text, caption, flags);
    // Once a signal asked the program to end, nobody waits for a box.
    if (!moduleBytes || !DesktopPresent() || TerminationSignal() != 0) return answer;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ShowFromModule(caption, text);
    if (child > 0) WaitForBox(child);
    return answer;
}

} // namespace platform
