#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// The built program and every module it loads from its own folder, copied
// into `folder` (which must exist); answers the copy of the program, or empty
// when a file could not be copied. A test that runs the program as another
// user runs such a copy: the build folder lies in the checkout, which may be
// in a folder that no other user may enter (a home folder, or one made by
// mktemp -d). The copies are root's own (or the user's), like the build.
inline std::string CopyBuiltProgram(const std::string& executable, const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(executable).parent_path();
    const std::string copy = folder + "/" + fs::path(executable).filename().string();
    std::error_code failed;
    fs::copy_file(executable, copy, failed);
    for (const char* module :
        { "libqv_window.so", "libqv_media.so", "libqv_audio.so", "libqv_network.so", "libqelm.so" })
        if (!failed) fs::copy_file(built / module, folder + "/" + module, failed);
    return failed ? std::string() : copy;
}
