#include "engine/store/data_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace drovane {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<fs::path> DataFolders() {
    std::vector<fs::path> folders;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        folders.push_back(exe.parent_path().parent_path() / "share" / "drovane");
        folders.push_back(exe.parent_path().parent_path() / "data");
    }
#ifdef DROVANE_INSTALL_DATADIR
    folders.emplace_back(DROVANE_INSTALL_DATADIR);
#endif
    return folders;
}

} // namespace

std::string FindDataFile(const std::string& name) {
    if (name.empty() || IsFile(name) || fs::path(name).is_absolute()) return name;
    static const std::vector<fs::path> folders = DataFolders();
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / name;
        if (IsFile(candidate)) return candidate.string();
    }
    return name;
}

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return (fs::path(data) / "drovane").string();
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return (fs::path(home) / ".local" / "share" / "drovane").string();
}

std::string SessionFilePath(const std::string& name) {
    struct stat st;
    // lstat: a link named so counts, even one whose target is still to be written.
    if (::lstat(name.c_str(), &st) == 0) return name;
    return (fs::path(DataHome()) / name).string();
}

} // namespace drovane
