// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/memory.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/text/text_file.h"

namespace drovane {

VariableStore::VariableStore(int initialCount)
    : items_(static_cast<std::size_t>(initialCount < 0 ? 0 : initialCount)), stored_(items_.size(), 0) {
    Reindex();
}

// A name met twice (a file may hold it twice) answers with its first record, as a search would.
void VariableStore::Reindex() {
    index_.clear();
    for (std::size_t j = 0; j < items_.size(); ++j) index_.try_emplace(items_[j].name, j);
}

int VariableStore::IndexOf(const std::string& name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

bool VariableStore::Get(const std::string& name, std::string& value) const {
    const int i = IndexOf(name);
    if (i < 0) {
        value.assign(1, '0');
        return false;
    }
    value = items_[static_cast<std::size_t>(i)].value;
    return true;
}

void VariableStore::Store(const std::string& name, const std::string& value) {
    const int i = IndexOf(name);
    if (i >= 0) {
        items_[static_cast<std::size_t>(i)].value = value;
        stored_[static_cast<std::size_t>(i)] = 1;
    } else {
        index_.emplace(name, items_.size());
        items_.push_back({name, value});
        stored_.push_back(1);
    }
    if (!deleted_.empty()) std::erase(deleted_, name);
}

std::string* VariableStore::ValueToChange(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) return nullptr;
    stored_[static_cast<std::size_t>(i)] = 1;
    if (!deleted_.empty()) std::erase(deleted_, name);
    return &items_[static_cast<std::size_t>(i)].value;
}

void VariableStore::Set(const std::string& name, const std::string& value) {
    Store(name, value);
    if (name == "digit") Decimals() = DecimalsFromValue(EvalToNumber(value, false));
}

void VariableStore::Delete(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) return;
    items_.erase(items_.begin() + i);
    stored_.erase(stored_.begin() + i);
    Reindex(); // erasing moved the later records
    deleted_.push_back(name);
}

void VariableStore::Reset() {
    items_.clear();
    index_.clear();
    stored_.clear();
    deleted_.clear();
    cleared_ = true;
    SetDefaults();
}

void VariableStore::SetDefaults() {
    Set("pi", "3.1415926535897932384626433");
    Set("e", "2.71828182845904523536028747");
    Set("digit", std::to_string(static_cast<int>(Decimals())));
}

void VariableStore::Clear() {
    items_.clear();
    index_.clear();
    stored_.clear();
    deleted_.clear();
    cleared_ = false;
}

bool VariableStore::Changed() const {
    return cleared_ || !deleted_.empty() || std::find(stored_.begin(), stored_.end(), 1) != stored_.end();
}

void VariableStore::ForgetChanges() {
    std::fill(stored_.begin(), stored_.end(), 0);
    deleted_.clear();
    cleared_ = false;
}

std::vector<Variable> VariableStore::MergedOver(std::vector<Variable> onFile) const {
    VariableStore merged;
    if (!cleared_) merged.items_ = std::move(onFile);
    merged.stored_.assign(merged.items_.size(), 0);
    merged.Reindex();
    for (const std::string& name : deleted_) merged.Delete(name);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (stored_[i]) merged.Store(items_[i].name, items_[i].value);
    return std::move(merged.items_);
}

Variable VariableStore::ParseLine(const std::string& line) {
    return {TextBefore(line, "="), TextAfter(line, "=")};
}

SaveResult VariableStore::SaveToFile(const std::string& path) const {
    std::vector<std::string> lines;
    lines.reserve(items_.size());
    for (const Variable& v : items_) lines.push_back(RecordLine(v));
    return SaveResult::OfWrite(WriteTextLinesAtomic(path, lines, FileKind::Private), path);
}

std::size_t VariableStore::LoadFromFile(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadStoreLines(path, lines)) return 0;
    bool sawDigit = false;
    std::size_t unreadable = 0;
    for (const std::string& line : lines) {
        // A line without "=" would become a name equal to itself, which overflows the stack when used. An
        // empty line is the record of the empty name.
        if (!line.empty() && line.find('=') == std::string::npos) {
            ++unreadable;
            continue;
        }
        const Variable record = ParseLine(line);
        sawDigit = sawDigit || record.name == "digit";
        Store(record.name, record.value);
    }
    std::string digit;
    if (!sawDigit || !Get("digit", digit) || digit.empty() || !IsNumberText(digit)) return unreadable;
    try {
        Decimals() = DecimalsFromValue(ParseNumber(digit));
    } catch (const EngineError&) {
        // beyond the range: the decimals stay as they were
    }
    return unreadable;
}

} // namespace drovane
