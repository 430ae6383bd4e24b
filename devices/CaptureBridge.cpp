/*
 * Loads a shared library by path, looks up five named entry points into the entries array, and
 * sends each Acquire type to one of them, cast to its own signature. Acquire first runs any load
 * that LoadOnFirstCall put off, then builds the file name. Unload clears the library, the put-off
 * load and every entry, so after it each Acquire answers 0.
 */
#include "devices/CaptureBridge.h"
#include "platform/Application.h"
#include "platform/ModuleFiles.h"
#include "platform/SystemQueries.h"
#include "platform/WindowModule.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace devices {
namespace {

enum Entry { SetHideUI, SelectImageSource, AcquireToClipboard, IsAvailable, AcquireToFilename, EntryCount };

constexpr const char* entryNames[EntryCount] = { "TWAIN_SetHideUI", "TWAIN_SelectImageSource",
    "TWAIN_AcquireToClipboard", "TWAIN_IsAvailable", "TWAIN_AcquireToFilename" };

using IntArg = int (*)(int);
using Window = int (*)(long);
using WindowTypes = int (*)(long, unsigned);
using NoArgs = int (*)();
using WindowName = int (*)(long, const char*);

bool SystemClipboardHoldsPicture()
{
    // The library leaves its picture on the window system's clipboard.
    platform::RequireWindowModule();
    platform::RequireApplication();
    return platform::systemClipboardHoldsPicture();
}

} // namespace

void CaptureBridge::Load(const std::string& folder, const std::string& file)
{
    if (library) return;
    const std::string path = folder + "/" + file;
    // Only a library that no other user may have put there or changed: no
    // capture library ships, so one beside the program was placed by hand.
    library = platform::OpenModule(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    for (int k = 0; k < EntryCount; ++k)
        entries[k] = dlsym(library, entryNames[k]);
    // The hidden state is the resting one: type 1 turns it off only around its own acquisition and
    // restores it afterwards.
    if (entries[SetHideUI]) reinterpret_cast<IntArg>(entries[SetHideUI])(1);
}

void CaptureBridge::Unload()
{
    if (library) dlclose(library);
    library = nullptr;
    pendingFolder = nullptr;
    std::fill(std::begin(entries), std::end(entries), nullptr);
}

void CaptureBridge::LoadPending()
{
    if (!pendingFolder) return;
    // Moved out and cleared before the call, so the load is tried only once, even when folder() or
    // Load fails.
    const std::function<std::string()> folder = std::move(pendingFolder);
    pendingFolder = nullptr;
    Load(folder());
}

int CaptureBridge::AcquireOnce(const AnsiString& fileName)
{
    if (fileName.empty()) {
        if (!entries[AcquireToClipboard]) return 0;
        const int result = reinterpret_cast<WindowTypes>(entries[AcquireToClipboard])(0, 0);
        const bool picture = clipboardHoldsPicture ? clipboardHoldsPicture() : SystemClipboardHoldsPicture();
        // A clipboard acquisition counts only if a picture is on the clipboard afterwards;
        // otherwise the entry's result is replaced by 0.
        return picture ? result : 0;
    }
    if (!entries[AcquireToFilename]) return 0;
    // This entry answers 0 on success, which becomes 1; any other answer becomes 0.
    return reinterpret_cast<WindowName>(entries[AcquireToFilename])(0, fileName.c_str()) == 0 ? 1 : 0;
}

int CaptureBridge::Acquire(int type, const AnsiString& fileName)
{
    LoadPending();
    if (!library) return 0;
    AnsiString name = fileName;
    if (!name.empty()) {
        // For example, "scan" with current folder /tmp becomes "/tmp/scan.bmp". If the current
        // folder cannot be read it stays "scan.bmp"; a name containing '/' only gets the suffix.
        name += ".bmp";
        if (name.find('/') == AnsiString::npos) {
            std::error_code error;
            const std::string here = std::filesystem::current_path(error).string();
            if (!error) name = here + "/" + name;
        }
    }
    switch (type) {
    case 0:
        return entries[SelectImageSource] ? reinterpret_cast<Window>(entries[SelectImageSource])(0) : 0;
    case 1: {
        if (entries[SetHideUI]) reinterpret_cast<IntArg>(entries[SetHideUI])(0);
        const int result = AcquireOnce(name);
        if (entries[SetHideUI]) reinterpret_cast<IntArg>(entries[SetHideUI])(1);
        return result;
    }
    case 2:
        return AcquireOnce(name);
    case 3: {
        const int available = entries[IsAvailable] ? reinterpret_cast<NoArgs>(entries[IsAvailable])() : 0;
        // An absent source manager is remembered for the rest of the run.
        if (available == 0) Unload();
        return available;
    }
    default:
        return 0;
    }
}

CaptureBridge& Capture()
{
    // One bridge per process; its destructor runs Unload at exit.
    static CaptureBridge bridge;
    return bridge;
}

} // namespace devices
