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

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// $VARIABLE/drovane when it names an absolute folder, else ~/fallback/drovane; empty without a home.
std::string XdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return (fs::path(value) / "drovane").string();
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : (fs::path(home) / fallback / "drovane").string();
}

} // namespace

std::string StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

std::string StateFile(const std::string& name, bool create) {
    const std::string folder = StateFolder();
    if (folder.empty()) return {};
    if (create) {
        // Each missing level is made private; folders that exist keep their modes.
        fs::path made;
        for (const fs::path& part : fs::path(folder)) {
            made /= part;
            if (!made.has_relative_path()) continue;
            ::mkdir(made.c_str(), 0700); // EEXIST and the rest show up when the file is written
        }
    }
    return (fs::path(folder) / name).string();
}

std::string FindDataFile(const std::string& name) {
    if (name.empty() || IsFile(name) || fs::path(name).is_absolute()) return name;
    static const std::vector<fs::path> folders = DataFolders();
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / name;
        if (IsFile(candidate)) return candidate.string();
    }
    return name;
}

} // namespace drovane
