#include "platform/FileReplace.h"

#include "platform/RegularFiles.h"
#include "platform/SharedFolders.h"
#include "platform/Termination.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

uint64_t TotalSize(std::span<const std::string_view> pieces)
{
    uint64_t total = 0;
    for (const std::string_view piece : pieces)
        total += piece.size();
    return total;
}

// The pieces one after another; an empty piece is no end.
ChunkReader ReadPieces(std::span<const std::string_view> pieces)
{
    return [pieces, next = size_t { 0 }]() mutable -> std::optional<std::string_view> {
        while (next < pieces.size())
            if (const std::string_view piece = pieces[next++]; !piece.empty()) return piece;
        return std::string_view();
    };
}

bool WriteChunks(int descriptor, const ChunkReader& next)
{
    for (;;) {
        const std::optional<std::string_view> chunk = next();
        if (!chunk) return false;
        if (chunk->empty()) return true;
        if (!WriteAll(descriptor, chunk->data(), chunk->size())) return false;
    }
}

// Writes at an offset without going through the space accounting: used only
// over space already set aside.
bool WriteAt(int descriptor, uint64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
        offset += static_cast<uint64_t>(put);
    }
    return true;
}

AnsiString FolderOf(const AnsiString& target)
{
    const size_t slash = target.find_last_of('/');
    if (slash == AnsiString::npos) return ".";
    return slash == 0 ? AnsiString("/") : target.substr(0, slash);
}

// A new file beside the target under a name nobody uses; -1 on failure.
int CreateScratch(const AnsiString& target, mode_t mode, AnsiString& scratch)
{
    static std::atomic<unsigned> made { 0 };
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        uint64_t seed = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ (static_cast<uint64_t>(::getpid()) << 8) ^ made++;
        scratch = target + ".";
        for (int k = 0; k < 6; ++k, seed /= 36)
            scratch += letters[seed % 36];
        const int descriptor = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode & 0777);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

enum class Outcome { Written, Failed, NoScratch };

// Gives a new file the owner and group of the old one; false when the user
// may not.
bool TakeOwner(int descriptor, const struct stat& old)
{
    struct stat made { };
    if (::fstat(descriptor, &made) != 0) return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
    return ::fchown(descriptor, old.st_uid, old.st_gid) == 0;
}

Outcome WriteBeside(
    const AnsiString& target, const ChunkReader& next, const ReplaceOptions& options, const struct stat* old)
{
    const mode_t mode = options.mode ? *options.mode : old ? (old->st_mode & 07777) : options.newFileMode;
    AnsiString scratch;
    const int descriptor = CreateScratch(target, mode, scratch);
    if (descriptor < 0) return Outcome::NoScratch;
    // The file stays its owner's, as with a plain write. Whether it can is
    // known before any byte was taken from next, so that the file can still
    // be changed in place instead.
    if (old && !options.mode && !TakeOwner(descriptor, *old)) {
        ::close(descriptor);
        ::unlink(scratch.c_str());
        errno = EPERM;
        return Outcome::NoScratch;
    }
    bool written = WriteChunks(descriptor, next);
    // The umask may have taken bits away from a mode that is to be kept.
    if (written && (old || options.mode)) written = ::fchmod(descriptor, mode) == 0;
    written = written && ::fsync(descriptor) == 0;
    if (::close(descriptor) != 0) written = false;
    written = written && ::rename(scratch.c_str(), target.c_str()) == 0;
    if (!written) {
        const int saved = errno;
        ::unlink(scratch.c_str());
        errno = saved;
        return Outcome::Failed;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return Outcome::Written;
}

// Copies size bytes from a descriptor in pieces of a megabyte, handing each
// to put with its offset.
bool CopyBytes(int from, uint64_t size, const std::function<bool(uint64_t, std::string_view)>& put)
{
    constexpr size_t Piece = size_t { 1 } << 20;
    const std::unique_ptr<char[]> buffer(new char[Piece]);
    for (uint64_t offset = 0; offset < size;) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(Piece, size - offset));
        const ssize_t got = ::pread(from, buffer.get(), wanted, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO; // the file shrank meanwhile
            return false;
        }
        if (!put(offset, std::string_view(buffer.get(), static_cast<size_t>(got)))) return false;
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// An unnamed file with room set aside for size bytes; -1 (errno telling
// why) when none could be had. It is made in the target's folder, on the
// disk that is being written anyway, where the user may make one there, and
// in the temporary folder otherwise.
int MakeKeepingFile(const AnsiString& target, uint64_t size)
{
    std::vector<AnsiString> folders { FolderOf(target) };
    if (const char* temporary = std::getenv("TMPDIR"); temporary && *temporary) folders.emplace_back(temporary);
    folders.emplace_back("/tmp");
    int error = 0;
    for (const AnsiString& folder : folders) {
        int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // A file system without unnamed files gets a named one, removed at
        // once.
        if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
            AnsiString name;
            descriptor = CreateScratch(folder + "/.quorvatine-kept", 0600, name);
            if (descriptor >= 0) ::unlink(name.c_str());
        }
        if (descriptor >= 0) {
            if (ReserveSpace(descriptor, 0, size) || errno == EOPNOTSUPP) return descriptor;
            const int saved = errno;
            ::close(descriptor);
            errno = saved;
        }
        // Want of room is what the caller is told, if any folder lacked it.
        if (error != ENOSPC && error != EDQUOT) error = errno;
    }
    errno = error;
    return -1;
}

// The old bytes of a file that is changed in place, kept to be put back
// when writing the new ones fails. They are kept in a scratch file, not in
// memory: the file may be far larger than the memory a run may use.
class KeptBytes {
public:
    KeptBytes() = default;
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;
    ~KeptBytes()
    {
        if (scratch >= 0) ::close(scratch);
    }

    // Keeps the first bytes of file; false (errno telling why) when they
    // could not all be kept.
    bool Keep(int file, uint64_t bytes, const AnsiString& target)
    {
        size = bytes;
        if (size == 0) return true; // an empty file is put back by the truncation
        scratch = MakeKeepingFile(target, size);
        return scratch >= 0 && CopyBytes(file, size, [this](uint64_t, std::string_view piece) {
            return WriteAll(scratch, piece.data(), piece.size());
        });
    }

    // Writes the kept bytes back over the start of file, which has room
    // for them.
    bool PutBack(int file) const
    {
        return CopyBytes(
            scratch, size, [file](uint64_t offset, std::string_view piece) { return WriteAt(file, offset, piece); });
    }

private:
    int scratch = -1;
    uint64_t size = 0;
};

// Changes the bytes of the file itself, so that every name it has sees them.
// The space the new bytes need beyond the old ones is set aside and the old
// bytes are kept first, so that a full disk refuses the write before anything
// changed; a write that fails nevertheless (an I/O error, a file system that
// copies on write) puts the old bytes back.
bool WriteInPlace(
    const AnsiString& target, const ChunkReader& next, uint64_t expectedSize, const ReplaceOptions& options)
{
    // O_CREAT as in a plain write's open, so that where the machine guards
    // shared folders itself, its guard applies too; the name has no links.
    const int descriptor
        = ::open(target.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (descriptor < 0) return false;
    const DescriptorCloser closer(descriptor);
    struct stat status { };
    if (::fstat(descriptor, &status) != 0) return false;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const uint64_t oldSize = static_cast<uint64_t>(status.st_size);
    // The bytes from the start that may be written without taking more space.
    uint64_t reserved = oldSize;
    if (expectedSize > reserved) {
        if (!ReserveSpace(descriptor, reserved, expectedSize - reserved)) return false;
        reserved = expectedSize;
    }
    // The target is taken: from the first new bytes on, a failure is one of
    // writing, also when the old bytes cannot be kept.
    std::optional<std::string_view> chunk = next();
    if (!chunk) return false;
    KeptBytes kept;
    if (!kept.Keep(descriptor, oldSize, target)) return false;

    bool written = true;
    uint64_t offset = 0;
    for (;; chunk = next()) {
        if (!chunk) written = false;
        if (!chunk || chunk->empty()) break;
        const uint64_t end = offset + chunk->size();
        // More than was expected came: its space is set aside as it comes.
        if (end > reserved && !(written = ReserveSpace(descriptor, reserved, end - reserved))) break;
        reserved = std::max(reserved, end);
        if (!(written = WriteAt(descriptor, offset, *chunk))) break;
        offset = end;
    }
    written = written && (offset >= oldSize || ::ftruncate(descriptor, static_cast<off_t>(offset)) == 0);
    if (written && options.mode) written = ::fchmod(descriptor, *options.mode) == 0;
    written = written && ::fsync(descriptor) == 0;
    if (written) return true;
    const int saved = errno;
    (void)kept.PutBack(descriptor);
    (void)::ftruncate(descriptor, static_cast<off_t>(oldSize));
    (void)::fsync(descriptor);
    errno = saved;
    return false;
}

} // namespace

bool ReplaceFileFrom(
    const AnsiString& path, const ChunkReader& next, uint64_t expectedSize, const ReplaceOptions& options)
{
    // The file the write reaches, through links that may be followed.
    // A signal that ends the process at once waits for this write to finish
    // or put the old bytes back: cut in half, it would leave the file
    // neither old nor new, or a scratch file beside it.
    const WriteUnderway underway;
    const std::optional<AnsiString> target = ResolveForWriting(path);
    if (!target) return false;
    struct stat old { };
    const bool exists = ::lstat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // The user's right to change the file, decided as the open itself
        // decides it (modes, access lists, read-only mounts, immutable files,
        // and the machine's own guard of shared folders, which asks for
        // O_CREAT).
        const int probe
            = ::open(target->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (probe < 0) return false;
        ::close(probe);
        if (old.st_nlink > 1) return WriteInPlace(*target, next, expectedSize, options);
    }
    switch (WriteBeside(*target, next, options, exists ? &old : nullptr)) {
    case Outcome::Written:
        return true;
    case Outcome::NoScratch:
        // A folder closed to new files, a name too long to add to, or an
        // owner the new file could not be given.
        if (exists && (errno == EACCES || errno == EPERM || errno == ENAMETOOLONG))
            return WriteInPlace(*target, next, expectedSize, options);
        return false;
    case Outcome::Failed:
        break;
    }
    return false;
}

bool ReplaceFile(const AnsiString& path, std::span<const std::string_view> pieces, const ReplaceOptions& options)
{
    return ReplaceFileFrom(path, ReadPieces(pieces), TotalSize(pieces), options);
}

bool ReplaceFile(const AnsiString& path, std::string_view bytes, const ReplaceOptions& options)
{
    const std::string_view pieces[] = { bytes };
    return ReplaceFile(path, pieces, options);
}

} // namespace platform
