// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/host.h"
#include "engine/core/number_text.h"

namespace drovane {

// A fresh start in every process (the system's random source and the clock), so that no two runs draw
// the same numbers; tests start from kSeed (ResetEngineState). A list application asks for a fresh seed
// from the clock, taken only when the next number is drawn so that lists without Ran pay nothing for it.
struct RandomSource {
    std::mt19937_64 engine; // seeded at the first draw: the system source costs every start otherwise
    bool seeded = false;
    bool reseed = false;
    static constexpr uint64_t kSeed = 20061984u;
    static uint64_t FreshSeed();
    std::mt19937_64& Get();
};

// What the core asks of the stores above it: the variables, the user functions and the prime table. The
// room that owns them (engine/session/engine_state.h) installs itself here before main() runs.
class StoreAccess {
public:
    virtual bool GetVariable(const std::string& name, std::string& value) = 0; // value "0" when absent
    virtual void SetVariable(const std::string& name, const std::string& value) = 0;
    virtual std::string CallFunction(const std::string& name, const std::string& argument) = 0;
    virtual bool DefinesFunction(const std::string& name) = 0;
    virtual int32_t NthPrime(int32_t n) = 0;
    virtual bool TestPrime(int32_t v) = 0;

protected:
    ~StoreAccess() = default;
};

// Every process-wide setting of the core, in one place; the stores' owner (engine/session/engine_state.h)
// holds the rest of the engine's state.
struct EngineState {
    uint8_t decimals = 10;
    Extended angleFactor = 1.0L;
    bool askForMissingVariables = true;
    // Inside a tool (ToolScope of prompting.h): a name without a value is an error, and the first one met
    // is kept so that a tool whose samples swallow errors still reports it.
    int toolDepth = 0;
    std::string missingName;
    std::vector<Extended> fibonacciCache;
    Host* host = nullptr; // nullptr: nobody to ask, every input box returns its default
    int nestingDepth = 0;
    // The stop request of engine/core/stop.h: set from key and signal handlers, so lock-free.
    std::atomic<bool> stopRequested{false};
    std::function<void()> progress;
    int64_t lastProgressMs = 0;
    unsigned progressCalls = 0;
    RandomSource random;
    StoreAccess* stores = nullptr; // set before main() runs by the room that owns the stores
};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop request is set from signal handlers");

// Inline, so that the loops' stop checks reach the state without a call.
inline EngineState& State() {
    static EngineState state;
    return state;
}
// The core's part of ResetEngineState: default settings, no host.
void ResetCoreState();

inline StoreAccess& Stores() {
    return *State().stores;
}
inline uint8_t& Decimals() {
    return State().decimals;
}
inline Extended& AngleFactor() {
    return State().angleFactor;
}
inline bool& AskForMissingVariables() {
    return State().askForMissingVariables;
}

// The setting as the variable `digit` gives it: the value rounded (halves to even), modulo 256.
uint8_t DecimalsFromValue(Extended value);

// The host's input box; the default text when it was cancelled or there is no host.
std::string AskHost(const std::string& caption, const std::string& prompt, const std::string& defaultText);
// The host's input box for a question that feeds a calculation: Cancel raises EAbort "Đã hủy tính toán".
std::string AskHostToGoOn(const std::string& caption, const std::string& prompt, const std::string& defaultText);
void TellHost(const std::string& text);
// The host's question for a missing variable (the empty text when there is no host); Cancel raises as above.
std::string AskHostForVariable(const std::string& name, const std::string& caption, const std::string& prompt);

// Bounds re-entrant evaluation; raises EStackOverflow "Lỗi tính toán, lồng nhau quá sâu" past the limit.
class NestingGuard {
public:
    static constexpr int kLimit = 256;
    NestingGuard();
    ~NestingGuard() { --State().nestingDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// The most elements a list built by Range, Int, Array or "," may have (some 100 MB of text): beyond it the
// machine's memory, not the user, would end the computation.
inline constexpr int64_t kListItemLimit = 10'000'000;

// Sets a value for one scope and puts the old one back on every way out.
template <typename T> class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), old_(target) { target_ = value; }
    ~ScopedValue() { target_ = old_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T old_;
};

} // namespace drovane
