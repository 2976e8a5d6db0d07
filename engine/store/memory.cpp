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

// A name met twice answers with its first record, as a search would.
void VariableStore::Reindex() {
    index_.Clear();
    index_.Reserve(items_.size());
    for (std::size_t j = 0; j < items_.size(); ++j) index_.Insert(items_[j].name, j, NameAt());
}

int VariableStore::IndexOf(const std::string& name) const {
    const std::size_t at = index_.Find(name, NameAt());
    return at == NameIndex::kAbsent ? -1 : static_cast<int>(at);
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

void VariableStore::Store(std::string_view name, std::uint32_t hash, std::string_view value) {
    const std::size_t at = index_.Insert(name, hash, items_.size(), NameAt()); // one look-up, found or new
    if (at < items_.size()) {
        items_[at].value = value;
        stored_[at] = 1;
    } else {
        items_.push_back({std::string(name), std::string(value)});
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
    index_.Clear();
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
    index_.Clear();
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

namespace {

// A name as the file holds it, and its value with the blanks and control characters around it trimmed.
struct RecordText {
    std::string_view name;
    std::string_view value;
};

// A line without "=" holds no record: it would become a name equal to itself, which overflows the stack
// when used. An empty line is the record of the empty name.
bool ReadRecord(std::string_view line, RecordText& record) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos && !line.empty()) return false;
    record.name = line.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    record.value = value;
    return true;
}

void AppendRecordLine(std::string& out, std::string_view name, std::string_view value) {
    out += name;
    out += '=';
    out += value;
    out += "\r\n";
}

// The lines of a text, give or take those of a file that mixes its line ends.
std::size_t LineCount(std::string_view text) {
    return static_cast<std::size_t>(
               std::max(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'))) +
           1;
}

} // namespace

std::string VariableStore::MergedOver(std::string_view onFile) const {
    // Only this run's changes are looked up, so the merge is one pass over the file however long it is.
    struct Change {
        std::string_view name;
        const std::string* value; // nullptr: deleted
        bool written = false;
    };
    std::vector<Change> changes;
    for (const std::string& name : deleted_) changes.push_back({name, nullptr});
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (stored_[i]) changes.push_back({items_[i].name, &items_[i].value});
    NameIndex changed;
    changed.Reserve(changes.size());
    const auto changeName = [&](std::size_t i) { return changes[i].name; };
    for (std::size_t i = 0; i < changes.size(); ++i) changed.Insert(changes[i].name, i, changeName);

    // The changed values counted in: a long list appended to a block too small would be held twice
    // while the block grows.
    std::size_t changedBytes = 0;
    for (const Change& change : changes)
        if (change.value) changedBytes += change.name.size() + change.value->size() + 3;
    std::string out, unreadable;
    out.reserve(onFile.size() + onFile.size() / 8 + 64 + changedBytes);
    LineCursor cursor(onFile);
    RecordText record;
    for (std::string_view line; cursor.Next(line);) {
        if (!ReadRecord(line, record)) {
            unreadable += line;
            unreadable += "\r\n";
            continue;
        }
        if (cleared_) continue;
        const std::size_t c = changes.empty() ? NameIndex::kAbsent : changed.Find(record.name, changeName);
        if (c == NameIndex::kAbsent) {
            AppendRecordLine(out, record.name, record.value);
            continue;
        }
        // A name changed here is written once: a second record of it would win at the next load.
        Change& change = changes[c];
        if (change.value && !change.written) AppendRecordLine(out, record.name, *change.value);
        change.written = true;
    }
    for (const Change& change : changes)
        if (change.value && !change.written) AppendRecordLine(out, change.name, *change.value);
    out += unreadable;
    return out;
}

Variable VariableStore::ParseLine(std::string_view line) {
    RecordText record;
    ReadRecord(line, record);
    return {std::string(record.name), std::string(record.value)};
}

SaveResult VariableStore::SaveToFile(const std::string& path) const {
    std::size_t size = 0;
    for (const Variable& v : items_) size += v.name.size() + v.value.size() + 3;
    std::string bytes;
    bytes.reserve(size);
    for (const Variable& v : items_) AppendRecordLine(bytes, v.name, v.value);
    return SaveResult::OfWrite(WriteFileAtomic(path, bytes, FileKind::Private), path);
}

std::size_t VariableStore::LoadFromFile(const std::string& path) {
    std::string bytes;
    if (ReadStoreBytes(path, bytes) != ReadStatus::Ok) return 0;
    DecodeTextInPlace(bytes);
    const std::string_view text = bytes;
    // Room for every line at once: the table is built without growing, each record looked up once.
    const std::size_t most = items_.size() + LineCount(text);
    items_.reserve(most);
    stored_.reserve(most);
    index_.Reserve(most);
    bool sawDigit = false;
    std::size_t unreadable = 0;
    // Stored a batch at a time, the slots of the batch fetched while its names are hashed.
    constexpr std::size_t kBatch = 16;
    RecordText batch[kBatch];
    std::uint32_t hashes[kBatch];
    std::size_t pending = 0;
    const auto storeBatch = [&] {
        for (std::size_t i = 0; i < pending; ++i) {
            sawDigit = sawDigit || batch[i].name == "digit";
            Store(batch[i].name, hashes[i], batch[i].value);
        }
        pending = 0;
    };
    LineCursor cursor(text);
    for (std::string_view line; cursor.Next(line);) {
        if (!ReadRecord(line, batch[pending])) {
            ++unreadable;
            continue;
        }
        hashes[pending] = NameIndex::HashOf(batch[pending].name);
        index_.Prefetch(hashes[pending]);
        if (++pending == kBatch) storeBatch();
    }
    storeBatch();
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
