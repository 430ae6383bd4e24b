#include "platform/ModuleFiles.h"

#include <algorithm>
#include <dlfcn.h>
#include <unistd.h>

namespace platform {

namespace {

FurtherModuleFolders furtherFolders = nullptr;

bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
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

std::string FolderHolding(const char* file)
{
    const std::string beside = ExecutableFolder();
    if (Exists(beside + "/" + file)) return beside;
    for (const std::string& folder : ModuleFolders()) {
        if (Exists(folder + "/" + file)) return folder;
    }
    return beside;
}

void* FindModuleEntry(const char* file, const char* entry, bool global)
{
    const int mode = RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL);
    const auto tryFolder = [&](const std::string& folder) -> void* {
        const std::string path = folder + "/" + file;
        // A folder without the file is passed over without a load attempt.
        if (!Exists(path)) return nullptr;
        if (void* module = dlopen(path.c_str(), mode)) {
            if (void* address = dlsym(module, entry)) return address;
            dlclose(module);
        }
        return nullptr;
    };
    const std::string beside = ExecutableFolder();
    if (void* address = tryFolder(beside)) return address;
    for (const std::string& folder : ModuleFolders()) {
        if (folder == beside) continue;
        if (void* address = tryFolder(folder)) return address;
    }
    return nullptr;
}

} // namespace platform
