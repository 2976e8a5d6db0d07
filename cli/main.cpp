#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "cli/cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr); // reading must not flush every answer; cli::Run flushes when input waits
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool haveTty = false;
    if (const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY); fd >= 0) {
        haveTty = true;
        ::close(fd);
    }
    drovane::cli::Io io{std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, haveTty};
    return drovane::cli::Run(args, io);
}
