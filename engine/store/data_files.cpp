#include "engine/store/data_files.h"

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

} // namespace drovane
