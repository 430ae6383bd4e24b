#include "runner/ProgramFolders.h"

#include "platform/ModuleFiles.h"
#include "platform/TrustedFiles.h"
#include "runner/ExecutableImage.h"
#include "support/ProgramSearch.h"

#include <cstdlib>
#include <sys/stat.h>

namespace ProgramFolders {

namespace {

// Absolute with every link resolved; empty when the path does not exist.
AnsiString Resolved(const AnsiString& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    AnsiString result = resolved;
    std::free(resolved);
    return result;
}

AnsiString FolderOf(const AnsiString& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == AnsiString::npos) return ".";
    return slash == 0 ? AnsiString("/") : path.substr(0, slash);
}

AnsiString runningExecutable;

std::vector<std::string> FurtherModuleFolders()
{
    std::vector<std::string> folders { ExecutableImage::MakerFolder(runningExecutable) };
    for (const AnsiString& folder : InstalledFolders())
        folders.push_back(folder);
    return folders;
}

} // namespace

AnsiString CommandFromInstallFolder()
{
    return QV_COMMAND_FROM_INSTALL_FOLDER;
}

std::vector<AnsiString> InstalledFolders()
{
    std::vector<AnsiString> folders;
    struct stat info;
    if (::stat(QV_INSTALL_FOLDER, &info) == 0 && S_ISDIR(info.st_mode)) folders.push_back(QV_INSTALL_FOLDER);
    // The command a shell would start, which may lie in a folder that others
    // write (".", a shared folder on the path): its folder is looked in only
    // when no other user may have put the command there or changed it.
    const AnsiString command = FileNames::FindOnSearchPath("quorvatine");
    const std::string program = platform::TrustedPath(command);
    if (!program.empty()) folders.push_back(FolderOf(program));
    return folders;
}

bool IsInstalled(const AnsiString& executable)
{
    const AnsiString program = Resolved(executable);
    if (program.empty()) return false;
    const AnsiString folder = FolderOf(program);
    if (folder == Resolved(QV_INSTALL_FOLDER)) return true;
    return Resolved(folder + "/" + QV_COMMAND_FROM_INSTALL_FOLDER) == program;
}

void UseModuleFolders(const AnsiString& executable)
{
    runningExecutable = executable;
    platform::setFurtherModuleFolders(&FurtherModuleFolders);
}

} // namespace ProgramFolders
