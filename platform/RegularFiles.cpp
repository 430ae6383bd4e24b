#include "platform/RegularFiles.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

// EISDIR for a folder, EINVAL for anything else that is not a regular file.
bool RefuseKind(mode_t kind)
{
    if (S_ISREG(kind)) return false;
    errno = S_ISDIR(kind) ? EISDIR : EINVAL;
    return true;
}

void ClearNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) (void)::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

void CloseKeepingErrno(int descriptor)
{
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
}

} // namespace

bool NamesSpecialFile(const AnsiString& path)
{
    struct stat status { };
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return false;
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

int OpenRegularFile(const AnsiString& path, int flags, mode_t mode)
{
    // Looked at before the open, so that a device is never opened at all.
    struct stat status { };
    if (::stat(path.c_str(), &status) == 0 && RefuseKind(status.st_mode)) return -1;
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (descriptor < 0) return -1;
    if (::fstat(descriptor, &status) != 0 || RefuseKind(status.st_mode)) {
        CloseKeepingErrno(descriptor);
        return -1;
    }
    ClearNonBlocking(descriptor);
    return descriptor;
}

std::FILE* OpenRegularStream(const AnsiString& path, const char* mode)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        // Emptied in place: a stream is written piece by piece, as a program
        // writes through its handles. A file written whole goes through
        // ReplaceFile instead, which never leaves it half-written.
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        errno = EINVAL;
        return nullptr;
    }
    const int descriptor = OpenRegularFile(path, flags);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = ::fdopen(descriptor, mode);
    if (stream == nullptr) CloseKeepingErrno(descriptor);
    return stream;
}

DescriptorCloser::~DescriptorCloser()
{
    if (descriptor >= 0) CloseKeepingErrno(descriptor);
}

std::optional<AnsiString> ReadRegularFile(const AnsiString& path, size_t limit)
{
    const int descriptor = OpenRegularFile(path, O_RDONLY);
    if (descriptor < 0) return std::nullopt;
    const DescriptorCloser closer(descriptor);
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || static_cast<uint64_t>(status.st_size) > limit) return std::nullopt;
    AnsiString bytes;
    bytes.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // The file may have grown since it was measured.
        if (bytes.size() + static_cast<size_t>(got) > limit) return std::nullopt;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

namespace {

// The space left under the test seam; -1 when there is no limit.
std::atomic<int64_t> seamSpace { -1 };

int64_t SeamSpace()
{
    static const bool fromEnvironment = [] {
        if (const char* text = std::getenv("QUORVATINE_WRITE_SPACE"); text && *text)
            seamSpace = std::max<int64_t>(0, std::strtoll(text, nullptr, 10));
        return true;
    }();
    (void)fromEnvironment;
    return seamSpace.load();
}

bool IsRegularDescriptor(int descriptor)
{
    struct stat status { };
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

void SeamTake(size_t bytes)
{
    int64_t left = seamSpace.load();
    while (
        left >= 0 && !seamSpace.compare_exchange_weak(left, std::max<int64_t>(0, left - static_cast<int64_t>(bytes))))
        ;
}

} // namespace

void SetWriteSpaceForTesting(std::optional<uint64_t> bytes)
{
    (void)SeamSpace(); // the environment's limit is read first, so that this one holds
    seamSpace = bytes ? static_cast<int64_t>(std::min<uint64_t>(*bytes, INT64_MAX)) : -1;
}

size_t WriteAllCounted(int descriptor, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // Under the test seam only regular files fill the disk.
    const bool limited = SeamSpace() >= 0 && IsRegularDescriptor(descriptor);
    size_t done = 0;
    while (done < size) {
        size_t allowed = size - done;
        if (limited) allowed = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(allowed), seamSpace.load()));
        if (allowed == 0) {
            errno = ENOSPC;
            break;
        }
        const ssize_t put = ::write(descriptor, bytes + done, allowed);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            break;
        }
        if (limited) SeamTake(static_cast<size_t>(put));
        done += static_cast<size_t>(put);
    }
    return done;
}

bool WriteAll(int descriptor, const void* data, size_t size)
{
    return WriteAllCounted(descriptor, data, size) == size;
}

std::optional<uint64_t> FreeSpace(int descriptor)
{
    struct statvfs status { };
    if (::fstatvfs(descriptor, &status) != 0) return std::nullopt;
    uint64_t free = static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
    if (const int64_t left = SeamSpace(); left >= 0) free = std::min(free, static_cast<uint64_t>(left));
    return free;
}

bool ReserveSpace(int descriptor, uint64_t offset, uint64_t length)
{
    if (length == 0) return true;
    if (const int64_t left = SeamSpace(); left >= 0 && length > static_cast<uint64_t>(left)) {
        errno = ENOSPC;
        return false;
    }
    int result;
    do
        result = ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool WriteNamedFile(const AnsiString& path, const AnsiString& bytes)
{
    // A file is replaced whole, so that a failed write (a full disk) leaves
    // an older one as it was; only a device or a pipe is written as it stands.
    if (!NamesSpecialFile(path)) return ReplaceFile(path, bytes);
    // Without blocking, a pipe that nobody reads fails to open (ENXIO).
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (descriptor < 0) return false;
    ClearNonBlocking(descriptor);
    if (!WriteAll(descriptor, bytes.data(), bytes.size())) {
        CloseKeepingErrno(descriptor);
        return false;
    }
    return ::close(descriptor) == 0;
}

} // namespace platform
