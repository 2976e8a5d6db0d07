// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli/cli.h"
#include "cli/signals.h"
#include "engine/store/file_report.h"

int main(int argc, char** argv) {
    // The line editor needs the user's locale from the start; any other run sets it when a text that is
    // not ASCII is first written, a question asked or a system message taken (UseUserLocale).
    const bool interactive = ::isatty(STDIN_FILENO) == 1;
    if (interactive) drovane::cli::UseUserLocale();
    drovane::OnSystemMessage(drovane::cli::UseUserLocale);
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
    drovane::cli::Io io{
        in, std::cout, std::cerr, interactive, haveTty, interactive ? drovane::cli::UserCharset() : "", !interactive};
    const int status = drovane::cli::Run(args, io);
    std::cout.flush();
    // Ended by a signal: saved, and now ended by it as its sender expects.
    if (const int sig = drovane::cli::EndSignal()) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return status;
}
