// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/session/session.h"

namespace drovane::cli {

struct Options {
    int decimals = -1; // -1: keep what mem.txt gave
    int angle = -1;
    SessionFiles files = SessionFiles::Default();
    std::string primesFile; // empty: "prime.txt" when present
    bool save = true;
    bool ask = true;
    bool raw = false;
    bool help = false;
    bool version = false;
    bool functionsList = false;
    bool onlyExpressions = false;   // "--" was given
    std::vector<std::string> words; // expressions, or a command and its arguments
};

// Reads the options in front of the first other word; false with a message on a usage error.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error);
// --help: the usage, every option of the table and every command.
void PrintUsage(std::ostream& out);

} // namespace drovane::cli
