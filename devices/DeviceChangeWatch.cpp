/*
 * Keeps numbered callbacks in a map guarded by a mutex. The first Subscribe made while an
 * application event loop exists opens a kernel uevent netlink socket and watches it on that loop.
 * If there is no loop yet, the socket stays -1 and a later Subscribe tries again. When the socket
 * is readable, Read drains it and calls Changed once if a tty or parport add or remove arrived.
 * Changed then runs every handler outside the lock.
 */
#include "devices/DeviceChangeWatch.h"

#include "platform/EventLoop.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::mutex lock;
std::map<int, std::function<void()>>& Handlers()
{
    static std::map<int, std::function<void()>> handlers;
    return handlers;
}
// Ids start at 1, grow under the lock, and are never reused, so an old id cannot remove a newer
// handler.
int nextId = 1;

// The kernel's device events, read where the first subscriber's event loop runs.
struct KernelEvents {
    int socket = -1;
    std::unique_ptr<platform::ReadWatch> notifier;
    ~KernelEvents()
    {
        notifier.reset();
        if (socket >= 0) ::close(socket);
    }
    void Start()
    {
        platform::EventLoop* loop = platform::applicationLoop();
        if (socket >= 0 || !loop) return;
        socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        if (socket < 0) return;
        sockaddr_nl address {};
        address.nl_family = AF_NETLINK;
        // Group 1 is the multicast group the kernel sends its uevents to.
        address.nl_groups = 1;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // No device events here (a container): nothing is watched.
            ::close(socket);
            socket = -1;
            return;
        }
        notifier = loop->WatchReadable(socket, [this] { Read(); });
    }
    void Read()
    {
        char buffer[8192];
        bool ports = false;
        // The socket is non-blocking, so the loop ends at the first recv that finds nothing (or
        // fails), and a burst of events gives one Changed.
        for (;;) {
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            ports = ports || DeviceChangeWatch::ConcernsPorts(buffer, static_cast<size_t>(got));
        }
        if (ports) DeviceChangeWatch::Changed();
    }
};

KernelEvents& Kernel()
{
    static KernelEvents events;
    return events;
}

} // namespace

namespace DeviceChangeWatch {

int Subscribe(std::function<void()> handler)
{
    std::lock_guard<std::mutex> guard(lock);
    Kernel().Start();
    const int id = nextId++;
    Handlers()[id] = std::move(handler);
    return id;
}

void Unsubscribe(int id)
{
    std::lock_guard<std::mutex> guard(lock);
    Handlers().erase(id);
}

void Changed()
{
    // Copying the map means handlers run without the lock, so they may subscribe or unsubscribe
    // without deadlocking. A handler removed after the copy may still be called once.
    std::map<int, std::function<void()>> current;
    {
        std::lock_guard<std::mutex> guard(lock);
        current = Handlers();
    }
    for (const auto& [id, handler] : current)
        if (handler) handler();
}

// Fields are NUL-separated; both an add or remove action and a tty or parport subsystem must
// appear, in any order. "ACTION=change" with "SUBSYSTEM=tty" gives false.
bool ConcernsPorts(const char* message, size_t length)
{
    const std::string_view text(message, length);
    size_t start = 0;
    bool added = false;
    bool ports = false;
    while (start < text.size()) {
        size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        if (field == "ACTION=add" || field == "ACTION=remove") added = true;
        if (field == "SUBSYSTEM=tty" || field == "SUBSYSTEM=parport") ports = true;
        start = end + 1;
    }
    return added && ports;
}

} // namespace DeviceChangeWatch
