// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/file_report.h"
#include "engine/store/name_index.h"

namespace drovane {

struct Variable {
    std::string name;
    std::string value;
};

// The store of variables, in the order names were first stored.
class VariableStore {
public:
    explicit VariableStore(int initialCount = 0);

    int IndexOf(const std::string& name) const;
    bool Get(const std::string& name, std::string& value) const; // value "0" when absent
    void Set(const std::string& name, const std::string& value);
    // The value of a stored name to change in place, counted as stored by this run as Set counts it;
    // nullptr when the name is absent. Not for "digit", whose value Set reads.
    std::string* ValueToChange(const std::string& name);
    void SetRecord(const Variable& record) { Set(record.name, record.value); }
    void Delete(const std::string& name);
    void Reset();
    // pi, e and digit as Reset stores them, without discarding anything: a first run's memory.
    void SetDefaults();
    // False with errno set when the file could not be written; the old file is then left whole.
    SaveResult SaveToFile(const std::string& path) const; // private: 0600
    // Merges the file's records in. Values are taken as text: a `digit` line sets the decimals only when
    // it reads as a number, so that loading never computes. Returns how many lines held no record (no
    // "=", an empty line being the record of the empty name): they are skipped, and a session save keeps
    // them in the file.
    std::size_t LoadFromFile(const std::string& path);

    int count() const noexcept { return static_cast<int>(items_.size()); }
    const Variable& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    void Clear();

    // This run's own changes since ForgetChanges(): what a save applies on top of the file as another
    // process may have left it.
    bool Changed() const;
    void ForgetChanges();
    // The file to write over the text of mem.txt as it is now (decoded): its records with this run's
    // changes applied (the names stored take their first record's place, or go at the end; the names
    // deleted go; a reset clears what was there), each record once for a name this run changed, and
    // the lines that hold no record kept as they are after them.
    std::string MergedOver(std::string_view onFile) const;
    const std::vector<Variable>& records() const noexcept { return items_; }

    // One line of the file as a record: the name before the first "=", the value after it, trimmed.
    static Variable ParseLine(std::string_view line);
    static std::string RecordLine(const Variable& record) { return record.name + "=" + record.value; }

private:
    void Store(std::string_view name, std::string_view value) { Store(name, NameIndex::HashOf(name), value); }
    void Store(std::string_view name, std::uint32_t hash, std::string_view value);
    void Reindex();
    auto NameAt() const {
        return [this](std::size_t i) -> std::string_view { return items_[i].name; };
    }

    std::vector<Variable> items_;
    NameIndex index_;          // name -> position in items_ (its first record)
    std::vector<char> stored_; // beside items_: stored by this run
    std::vector<std::string> deleted_;
    bool cleared_ = false;
};

} // namespace drovane
