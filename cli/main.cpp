// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>

#include "cli/cli.h"
#include "cli/signals.h"

int main(int argc, char** argv) {
    // The user's character set for the line editor and the output, and the system's messages in the
    // user's language; nothing else of the locale is used (numbers keep the C locale's point), and
    // loading every category is a tenth of a plain run.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    const char* codeset = ::nl_langinfo(CODESET);
    std::ios::sync_with_stdio(false);
    // A reader that went away ends the run through a failed write, which still saves.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool haveTty = false;
    if (const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); fd >= 0) {
        haveTty = true;
        ::close(fd);
    }
    drovane::cli::SignalAwareInput input(STDIN_FILENO);
    std::istream in(&input); // tied to nothing: reading must not flush every answer; cli::Run flushes when input waits
    const std::string charset = codeset && std::strcmp(codeset, "UTF-8") != 0 ? codeset : "";
    drovane::cli::Io io{in, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, haveTty, charset};
    const int status = drovane::cli::Run(args, io);
    std::cout.flush();
    // Ended by a signal: saved, and now ended by it as its sender expects.
    if (const int sig = drovane::cli::EndSignal()) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return status;
}
