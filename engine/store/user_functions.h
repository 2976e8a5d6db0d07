// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/store/file_report.h"

namespace drovane {

// The store of user-defined function definitions, one "Head(params)=body" line each.
class UserFunctionStore {
public:
    void Define(const std::string& definition);
    bool FindDefinition(const std::string& key, int& index) const;
    void DeleteDefinition(const std::string& line);
    std::string CallFunction(const std::string& name, const std::string& argument);
    // The text a call evaluates: the body with each parameter replaced by its bracketed argument (the body
    // then the bracketed argument for a head without parameters). False for a call of a one-parameter
    // function with a list, which evaluates the body once per item. Raises as CallFunction does.
    bool CallText(const std::string& name, const std::string& argument, std::string& text) const;
    // Whether CallFunction finds a definition for the name (matched as it matches it).
    bool Defines(const std::string& name) const;
    // Takes the file's lines as the definitions; returns how many are none (no "=", blank lines aside),
    // which stay in the file as they are.
    std::size_t LoadFromFile(const std::string& path);
    // False with errno set when the file could not be written; the old file is then left whole.
    SaveResult SaveToFile(const std::string& path) const;

    const std::vector<std::string>& definitions() const noexcept { return definitions_; }
    void Clear();

    // This run's own definitions and deletions since ForgetChanges(), replayed by a save on the lines
    // another process may have left in the file.
    bool Changed() const { return replaced_ || !changes_.empty(); }
    void ForgetChanges();
    std::vector<std::string> MergedOver(std::vector<std::string> onFile) const;

private:
    struct Change {
        bool define; // else a deletion
        std::string text;
        bool operator==(const Change&) const = default;
    };
    void Note(Change change);
    // The head and body of the function the call names; raises when there is none.
    void Find(const std::string& name, std::string& head, std::string& body) const;
    static void Apply(std::vector<std::string>& definitions, const Change& change);

    std::vector<std::string> definitions_;
    std::vector<Change> changes_;
    bool replaced_ = false; // the whole list is this run's (a load, or too many changes to replay)
};

} // namespace drovane
