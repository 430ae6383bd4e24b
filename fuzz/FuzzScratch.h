#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzz {

// A folder of this harness run's own for the files its inputs make, in the
// temporary folder ($TMPDIR, else /tmp) under a name no other run can have
// (several harnesses, and several users' runs, may share a machine). It is
// removed when the fuzzer ends its run; a crash ends the process at once and
// leaves it, which is why fuzz/run.sh gives each run a temporary folder of
// its own and removes that afterwards. A harness makes one.
inline std::filesystem::path MakeScratch(const std::string& purpose)
{
    static std::filesystem::path made;
    std::error_code error;
    std::string pattern
        = (std::filesystem::temp_directory_path(error) / ("quorvatine-fuzz-" + purpose + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(made, ignored);
    });
    return made;
}

} // namespace fuzz
