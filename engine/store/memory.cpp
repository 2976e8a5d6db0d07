#include "engine/store/memory.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/text/text_file.h"

namespace drovane {
namespace {

void SetDecimalsFrom(const std::string& value) {
    // An unsigned 8-bit setting: the rounded value modulo 256.
    Extended r = std::fmod(RoundHalfEven(EvalToNumber(value, false)), 256.0L);
    if (r < 0) r += 256;
    Decimals() = static_cast<uint8_t>(std::isfinite(r) ? static_cast<int>(r) : 0);
}

} // namespace

TBộ_nhớ::TBộ_nhớ(int initialCount) : items_(static_cast<std::size_t>(initialCount < 0 ? 0 : initialCount)) {
    // Records made empty by the sized constructor all carry the empty name: the first one answers.
    if (!items_.empty()) index_.emplace(std::string(), 0);
}

int TBộ_nhớ::IndexOf(const std::string& name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

bool TBộ_nhớ::Get(const std::string& name, std::string& value) const {
    const int i = IndexOf(name);
    if (i < 0) {
        value.assign(1, '0');
        return false;
    }
    value = items_[static_cast<std::size_t>(i)].value;
    return true;
}

void TBộ_nhớ::Set(const std::string& name, const std::string& value) {
    // A digit value that cannot be used is not stored either.
    if (name == "digit") SetDecimalsFrom(value);
    const auto [it, added] = index_.try_emplace(name, items_.size());
    if (added)
        items_.push_back({name, value});
    else
        items_[it->second].value = value;
}

void TBộ_nhớ::Delete(const std::string& name) {
    const auto it = index_.find(name);
    if (it == index_.end()) return;
    const std::size_t i = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < items_.size(); ++j) index_[items_[j].name] = j;
}

void TBộ_nhớ::Reset() {
    Clear();
    Set("pi", "3.1415926535897932384626433");
    Set("e", "2.71828182845904523536028747");
    Set("digit", std::to_string(static_cast<int>(Decimals())));
}

void TBộ_nhớ::SaveToFile(const std::string& path) const {
    std::vector<std::string> lines;
    lines.reserve(items_.size());
    for (const Tbiến& v : items_) lines.push_back(v.name + "=" + v.value);
    WriteTextLinesAtomic(path, lines); // failures stay silent; the old file is left whole
}

void TBộ_nhớ::LoadFromFile(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines)) return;
    for (const std::string& line : lines) {
        try {
            Set(TextBefore(line, "="), TextAfter(line, "="));
        } catch (const EngineError&) {
            // A line that cannot be used (a digit that does not evaluate) is skipped; the others load.
        }
    }
}

} // namespace drovane
