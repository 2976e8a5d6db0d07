// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/cli.h"

// One function per command, each in its own cmd_*.cpp.
namespace drovane::cli {
// Declares the functions that the table in commands.cpp points to. They share one signature so
// that run.cpp can call whichever was named: args holds the words after the command's name, output
// goes through io, and the result is an exit status.
int CmdBase(const std::vector<std::string>& args, Io& io);
int CmdFraction(const std::vector<std::string>& args, Io& io);
int CmdFactorial(const std::vector<std::string>& args, Io& io);
int CmdDerive(const std::vector<std::string>& args, Io& io);
int CmdExtrema(const std::vector<std::string>& args, Io& io);
int CmdRoots(const std::vector<std::string>& args, Io& io);
int CmdIntegrate(const std::vector<std::string>& args, Io& io);
int CmdLimit(const std::vector<std::string>& args, Io& io);
int CmdSystem(const std::vector<std::string>& args, Io& io);
int CmdScript(const std::vector<std::string>& args, Io& io);
int CmdPlot(const std::vector<std::string>& args, Io& io);
} // namespace drovane::cli
