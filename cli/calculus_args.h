// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/cli.h"

// Argument reading shared by the calculus commands: one expression (its words joined by blanks), options
// with a value ("--from -5") and switches ("--max").
namespace drovane::cli::calculus {

struct Parsed {
    std::string expression;
    std::map<std::string, std::string> values;
    std::set<std::string> switches;

    std::string Value(const std::string& option, const std::string& fallback) const {
        auto it = values.find(option);
        return it == values.end() ? fallback : it->second;
    }
    bool Has(const std::string& option) const { return switches.count(option) > 0; }
};

inline int Usage(const char* name, Io& io) {
    for (const Command& command : Commands())
        if (std::string(command.name) == name) io.err << "Cách dùng: drovane-calc " << command.usage << "\n";
    return kUsage;
}

// False (after printing the usage) on an unknown option, a missing value or a missing expression.
inline bool Parse(const char* name, const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                  const std::set<std::string>& switchOptions, Parsed& parsed, Io& io) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (word.rfind("--", 0) == 0) {
            const std::size_t eq = word.find('=');
            if (eq != std::string::npos && valueOptions.count(word.substr(0, eq))) {
                parsed.values[word.substr(0, eq)] = word.substr(eq + 1); // "--from=-5"
            } else if (valueOptions.count(word)) {
                if (i + 1 == args.size()) {
                    Usage(name, io);
                    return false;
                }
                parsed.values[word] = args[++i];
            } else if (switchOptions.count(word)) {
                parsed.switches.insert(word);
            } else {
                Usage(name, io);
                return false;
            }
        } else {
            parsed.expression += (parsed.expression.empty() ? "" : " ") + word;
        }
    }
    if (parsed.expression.empty()) {
        Usage(name, io);
        return false;
    }
    return true;
}

} // namespace drovane::cli::calculus
