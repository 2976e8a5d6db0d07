// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a run that saves: "1+2*3" computed, then mem.txt read, its ans line set and the file
// replaced durably (temporary written and synced, renamed over the file, the folder synced), as any
// program that must not lose the file after a power cut does. In the folder given (drovane-calc's store),
// or the working one.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc > 1 && ::chdir(argv[1]) != 0) return 1;
    const long double result = 1 + 2 * 3;
    std::string bytes;
    if (std::FILE* f = std::fopen("mem.txt", "rb")) {
        char block[65536];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, got);
        std::fclose(f);
    }
    std::string out;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(start, end - start);
        if (line.rfind("ans=", 0) != 0) out += line;
        start = end;
    }
    out += "ans=" + std::to_string(static_cast<long>(result)) + "\r\n";
    const int fd = ::open("mem.txt.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename("mem.txt.tmp", "mem.txt") != 0)
        return 1;
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) return 1;
    ::close(folder);
    std::printf("%ld\n", static_cast<long>(result));
    return 0;
}
