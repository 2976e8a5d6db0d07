// SPDX-License-Identifier: GPL-3.0-or-later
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

// The build tree's data folder first, so that a program run from it uses its own files; then
// $XDG_DATA_DIRS (the base-directory rules' default when unset), the folder the build was configured to
// install to, and the data folder beside the executable (a tree unpacked anywhere).
std::vector<fs::path> DataFolders() {
    std::vector<fs::path> folders;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(exe.parent_path().parent_path() / "data");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs && *dirs ? dirs : "/usr/local/share/:/usr/share/";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (list[start] == '/') folders.push_back(fs::path(list.substr(start, end - start)) / "drovane");
        start = end + 1;
    }
#ifdef DROVANE_INSTALL_DATADIR
    folders.emplace_back(DROVANE_INSTALL_DATADIR);
#endif
    if (!ec) folders.push_back(exe.parent_path().parent_path() / "share" / "drovane");
    return folders;
}

// $VARIABLE/drovane when it names an absolute folder, else ~/fallback/drovane.
std::string XdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return (fs::path(value) / "drovane").string();
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return (fs::path(home) / fallback / "drovane").string();
}

// Makes each missing level of `folder` private; folders that exist keep their modes.
void MakePrivateFolders(const std::string& folder) {
    fs::path made;
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        if (!made.has_relative_path()) continue;
        ::mkdir(made.c_str(), 0700); // EEXIST and the rest show up when the file is written
    }
}

} // namespace

std::string StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

std::string StateFile(const std::string& name, bool create) {
    const std::string folder = StateFolder();
    if (create) MakePrivateFolders(folder);
    return (fs::path(folder) / name).string();
}

std::string ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string ConfigFile(const std::string& name, bool create) {
    const std::string folder = ConfigFolder();
    if (create) MakePrivateFolders(folder);
    return (fs::path(folder) / name).string();
}

void TightenProgramFolders() {
    for (const std::string& folder : {DataHome(), StateFolder()}) {
        struct stat st;
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
            ::chmod(folder.c_str(), st.st_mode & 07700);
    }
}

std::string FindDataFile(const std::string& name) {
    if (name.empty() || IsFile(name) || fs::path(name).is_absolute()) return name;
    for (const fs::path& folder : DataFolders()) {
        const fs::path candidate = folder / name;
        if (IsFile(candidate)) return candidate.string();
    }
    return name;
}

std::string DataHome() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string SessionFilePath(const std::string& name) {
    return (fs::path(DataHome()) / name).string();
}

} // namespace drovane
