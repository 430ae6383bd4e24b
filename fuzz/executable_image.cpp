#include "runner/ExecutableImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// Stand-alone executables as they may be handed over: any file reads without
// harm, and the program and the maker's folder found in it come from within
// it (the program padded to whole blocks, no more).

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int file = ::memfd_create("executable", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    if (::ftruncate(file, 0) != 0 || ::pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const bool environment = ExecutableImage::IsIdeExecutable(path);
    AnsiString program;
    const auto found = ExecutableImage::LoadAppendedProgram(path, program);
    if (found == ExecutableImage::AppendedResult::Found && (environment || program.size() > size + 11))
        __builtin_trap();
    if (ExecutableImage::MakerFolder(path).size() > size) __builtin_trap();
    return 0;
}
