#include "platform/ModuleFiles.h"

#include "platform/TrustedFiles.h"

#include <algorithm>
#include <dlfcn.h>
#include <unistd.h>

namespace platform {

namespace {

FurtherModuleFolders furtherFolders = nullptr;

std::string TrustedModulePath(const std::string& folder, const char* file)
{
    return TrustedPath(folder + "/" + file);
}

// Calls `take(folder)` on the executable's folder, then on the further ones
// (asked for only then), until it answers true. Answers the folder it
// accepted, or empty.
template <typename Take> std::string FirstFolder(Take take)
{
    const std::string beside = ExecutableFolder();
    if (take(beside)) return beside;
    for (const std::string& folder : ModuleFolders()) {
        if (folder != beside && take(folder)) return folder;
    }
    return {};
}

} // namespace

std::string ExecutableFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string full(path, static_cast<size_t>(n));
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? "." : full.substr(0, slash);
}

void setFurtherModuleFolders(FurtherModuleFolders further)
{
    furtherFolders = further;
}

std::vector<std::string> ModuleFolders()
{
    std::vector<std::string> folders { ExecutableFolder() };
    if (!furtherFolders) return folders;
    for (std::string& folder : furtherFolders()) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    return folders;
}

void* OpenModule(const std::string& path, int mode)
{
    // The resolved path: the one that was checked, which only its trusted
    // owners can change.
    const std::string resolved = TrustedPath(path);
    return resolved.empty() ? nullptr : dlopen(resolved.c_str(), mode);
}

std::string FolderHolding(const char* file)
{
    const std::string folder
        = FirstFolder([&](const std::string& candidate) { return !TrustedModulePath(candidate, file).empty(); });
    return folder.empty() ? ExecutableFolder() : folder;
}

void* FindModuleEntry(const char* file, const char* entry, bool global)
{
    const int mode = RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL);
    void* address = nullptr;
    FirstFolder([&](const std::string& folder) {
        // A folder without the file is passed over without a load attempt.
        const std::string path = TrustedModulePath(folder, file);
        if (path.empty()) return false;
        if (void* module = dlopen(path.c_str(), mode)) {
            if ((address = dlsym(module, entry))) return true;
            dlclose(module);
        }
        return false;
    });
    return address;
}

} // namespace platform
