// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/state.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/errors.h"
#include "engine/core/messages.h"

namespace drovane {

// Keeps the core's shared settings and random source, and puts questions to the host. The
// settings, the host pointer and the nesting count live in the one object State() returns, so
// ResetCoreState changes what later calls see. Random draws take their engine from Get, which
// settles the seed first. The Ask functions differ in what a cancelled box means: a default text
// or an Abort error.
uint64_t RandomSource::FreshSeed() {
    uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // no system source: the clock alone
    }
    return seed;
}

// With both flags set, the clock's seed replaces the fresh one; clearing reseed makes one request
// reseed once.
std::mt19937_64& RandomSource::Get() {
    if (!seeded) {
        engine.seed(FreshSeed());
        seeded = true;
    }
    if (reseed) {
        engine.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        reseed = false;
    }
    return engine;
}

void ResetCoreState() {
    EngineState& s = State();
    s.decimals = 10;
    s.angleFactor = 1.0L;
    s.askForMissingVariables = true;
    s.toolDepth = 0;
    s.missingName.clear();
    s.fibonacciCache.clear();
    s.host = nullptr;
    s.nestingDepth = 0;
    s.stopRequested.store(false);
    s.progress = nullptr;
    s.lastProgressMs = 0;
    s.progressCalls = 0;
    // The new RandomSource also drops a pending reseed. Without seeded set below, the next Get
    // would replace kSeed with a fresh seed.
    s.random = RandomSource{};
    s.random.engine.seed(RandomSource::kSeed);
    s.random.seeded = true;
}

// -1 gives 255 and 258 gives 2; an infinite value becomes NaN in fmod and ends as 0.
uint8_t DecimalsFromValue(Extended value) {
    Extended r = std::fmod(RoundHalfEven(value), 256.0L);
    if (r < 0) r += 256;
    return static_cast<uint8_t>(std::isfinite(r) ? static_cast<int>(r) : 0);
}

std::string AskHost(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    Host* host = State().host;
    return host ? host->InputBox(caption, prompt, defaultText).value_or(defaultText) : defaultText;
}

std::string AskHostToGoOn(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    Host* host = State().host;
    if (!host) return defaultText;
    std::optional<std::string> answer = host->InputBox(caption, prompt, defaultText);
    if (!answer) Raise(kind::Abort, msg::Cancelled);
    return std::move(*answer);
}

std::string AskHostForVariable(const std::string& name, const std::string& caption, const std::string& prompt) {
    Host* host = State().host;
    if (!host) return std::string();
    std::optional<std::string> answer = host->AskForVariable(name, caption, prompt);
    if (!answer) Raise(kind::Abort, msg::Cancelled);
    return std::move(*answer);
}

void TellHost(const std::string& text) {
    if (Host* host = State().host) host->ShowMessage(text);
}

NestingGuard::NestingGuard() {
    if (++State().nestingDepth > kLimit) {
        // A constructor that throws gets no destructor call, so the count is taken back here.
        --State().nestingDepth;
        Raise(kind::StackOverflow, msg::NestingTooDeep);
    }
}

} // namespace drovane
