#include "builtins/FileCopy.h"
#include "interpreter/OpenFiles.h"
#include "platform/FileReplace.h"
#include "platform/RegularFiles.h"
#include "platform/Termination.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCopy {

namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    // Closes now; false when the system reports lost data.
    bool Close()
    {
        const int closing = fd;
        fd = -1;
        return closing < 0 || ::close(closing) == 0;
    }
};

constexpr double SourceFailed = -1;
constexpr double TargetFailed = -2;
constexpr double CopyFailed = -3;

// Copies everything from source to target; the byte count, or -1 on failure.
long long CopyBytes(int source, int target)
{
    constexpr size_t Chunk = 1u << 20;
    std::unique_ptr<char[]> buffer(new char[Chunk]);
    long long total = 0;
    for (;;) {
        const ssize_t got = ::read(source, buffer.get(), Chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) return total;
        if (OpenFiles::WriteAll(target, buffer.get(), static_cast<size_t>(got)) != static_cast<size_t>(got)) return -1;
        total += got;
    }
}

} // namespace

double Copy(const AnsiString& sourcePath, const AnsiString& targetPath, bool overwrite, NewFileBits bits)
{
    Descriptor source { platform::OpenRegularFile(sourcePath, O_RDONLY) };
    struct stat sourceStatus { };
    if (source.fd < 0 || ::fstat(source.fd, &sourceStatus) != 0) return SourceFailed;
    const mode_t mode = bits == NewFileBits::Source ? sourceStatus.st_mode & 0777 : 0666;

    if (!overwrite) {
        // Made anew, never through a link: a name that exists in any form is
        // refused by the exclusive create itself.
        // A signal that ends the process at once lets the copy finish or
        // take its new file away first.
        const platform::WriteUnderway underway;
        Descriptor target { platform::OpenRegularFile(targetPath, O_WRONLY | O_CREAT | O_EXCL, mode) };
        if (target.fd < 0) return TargetFailed;
        const long long copied = CopyBytes(source.fd, target.fd);
        if (copied < 0 || !target.Close()) {
            ::unlink(targetPath.c_str());
            return CopyFailed;
        }
        return static_cast<double>(copied);
    }

    // The target is replaced as a plain open for writing would write it; the
    // source streams through in chunks.
    constexpr size_t Chunk = 1u << 20;
    std::unique_ptr<char[]> buffer(new char[Chunk]);
    long long copied = 0;
    bool started = false;
    const platform::ChunkReader next = [&]() -> std::optional<std::string_view> {
        started = true;
        for (;;) {
            const ssize_t got = ::read(source.fd, buffer.get(), Chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
            copied += got;
            return std::string_view(buffer.get(), static_cast<size_t>(got));
        }
    };
    const uint64_t expected = static_cast<uint64_t>(sourceStatus.st_size);
    platform::ReplaceOptions options;
    options.newFileMode = mode;
    if (platform::ReplaceFileFrom(targetPath, next, expected, options)) return static_cast<double>(copied);
    // A target changed in place takes its space before any byte is read: a
    // disk without room is a failed write there as anywhere else, not a
    // target that refused.
    const bool noRoom = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
    return started || noRoom ? CopyFailed : TargetFailed;
}

} // namespace FileCopy
