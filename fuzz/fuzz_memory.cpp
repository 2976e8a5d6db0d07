// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as "mem.txt": loading keeps what it can read, and a store written out as the program saves it
// loads back unchanged. (SaveToFile itself syncs and renames, too slow for a fuzzing loop.)
#include <cmath>
#include <cstdlib>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/store/memory.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
std::vector<Variable> Records() {
    std::vector<Variable> records;
    for (int i = 0; i < Memory().count(); ++i) records.push_back(Memory()[i]);
    return records;
}

// A value that an assignment inside the "digit" value stored keeps its blank until the next load trims it.
std::string Trimmed(const std::string& value) {
    std::size_t b = 0, e = value.size();
    while (b < e && static_cast<unsigned char>(value[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(value[e - 1]) <= 32) --e;
    return value.substr(b, e - b);
}

std::string Written() {
    std::string bytes;
    for (const Variable& v : Records()) bytes += v.name + "=" + v.value + "\r\n";
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size, fuzz::Stopper::None); // loading at start-up: nothing can stop it
    try {
        Memory().LoadFromFile(fuzz::WriteScratch(fuzz::AsText(data, size)));
    } catch (const EngineError&) {
        return 0; // a "digit" line that does not evaluate ends the load by design
    }
    // A "digit" value is evaluated while loading: one that fails ends the load (by design), one with an
    // assignment stores other variables on the way. The program itself writes a plain number there.
    // And an assignment to "digit" inside its own value leaves Decimals apart from the stored value.
    std::string digit;
    if (Memory().Get("digit", digit)) {
        digit = Trimmed(digit);
        if (!IsNumberText(digit)) return 0;
        Extended r;
        try {
            // Evaluated as the loader does: "+000" reads as a number, yet as an expression it ends the load.
            r = std::fmod(RoundHalfEven(EvalToNumber(digit, false)), 256.0L);
        } catch (const EngineError&) {
            return 0;
        }
        if (r < 0) r += 256;
        if (!std::isfinite(r) || Decimals() != static_cast<uint8_t>(static_cast<int>(r))) return 0;
    }
    const std::vector<Variable> first = Records();
    const uint8_t decimals = Decimals();
    const std::string written = Written();
    Memory().Clear();
    try {
        Memory().LoadFromFile(fuzz::WriteScratch(written));
    } catch (const EngineError&) {
        std::abort();
    }
    const std::vector<Variable> second = Records();
    if (second.size() != first.size() || Decimals() != decimals) std::abort();
    for (std::size_t i = 0; i < first.size(); ++i)
        if (first[i].name != second[i].name || Trimmed(first[i].value) != second[i].value) std::abort();
    return 0;
}
