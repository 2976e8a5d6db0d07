// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line of drovane-calc, one argument per line; what follows a form feed is its standard
// input. The run ends with an exit code, never a crash. It runs in a folder of its own, emptied before
// each input, with HOME and XDG_DATA_HOME pointing there; an argument that could name a file outside it
// (an absolute path, "..", a path attached to an option) is dropped, so that no input can touch a file
// of the machine.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "cli/cli.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
// drovane-fuzz-cli-<pid> in TMPDIR. libFuzzer does not always leave through exit(), so each start also
// removes the folders of fuzzing processes that are gone.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
        const std::string prefix = "drovane-fuzz-cli-";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::atol(name.c_str() + prefix.size());
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
        const std::filesystem::path mine = base / (prefix + std::to_string(getpid()));
        std::filesystem::create_directories(mine, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path("/", ignored);
            std::filesystem::remove_all(Folder(), ignored);
        });
        return mine;
    }();
    return folder;
}

bool StaysInside(const std::string& arg) {
    if (arg.find("..") != std::string::npos || arg.find('\0') != std::string::npos) return false;
    for (std::size_t i = arg.find('/'); i != std::string::npos; i = arg.find('/', i + 1)) {
        if (i == 0 || arg[i - 1] == '=') return false;
        if (arg[0] == '-' && arg.size() > 1 && arg[1] != '-' && !std::isdigit(static_cast<unsigned char>(arg[1])) &&
            arg[1] != '(' && arg[1] != '.')
            return false; // -mFILE and the like
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("HOME", Folder().c_str(), 1);
    setenv("XDG_DATA_HOME", Folder().c_str(), 1);
    std::filesystem::current_path(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    const fuzz::Input input(size);
    std::string_view text = fuzz::AsText(data, size);
    std::string stdinText;
    if (const std::size_t ff = text.find('\f'); ff != std::string_view::npos) {
        stdinText = std::string(text.substr(ff + 1));
        text = text.substr(0, ff);
    }
    std::vector<std::string> args;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string arg(text.substr(0, end));
        if (!StaysInside(arg)) return 0;
        args.push_back(arg);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    std::istringstream in(stdinText);
    std::ostringstream out, err;
    cli::Io io{in, out, err, false, false};
    const int code = cli::Run(args, io);
    if (code < 0 || code > 2) std::abort();
    return 0;
}
