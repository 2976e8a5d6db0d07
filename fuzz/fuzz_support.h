#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane::fuzz {

// A long computation is legitimate input (Sum over a billion terms); it must honour the stop request a
// window would send. An input that runs past the fuzzer's timeout despite this shows a loop that never
// calls CheckStop().
inline std::chrono::steady_clock::time_point& Deadline() {
    static std::chrono::steady_clock::time_point deadline;
    return deadline;
}

inline void InstallStopAfter(std::chrono::milliseconds budget) {
    static bool installed = false;
    if (!installed) {
        installed = true;
        SetProgressCallback([] {
            if (std::chrono::steady_clock::now() > Deadline()) RequestStop();
        });
    }
    Deadline() = std::chrono::steady_clock::now() + budget;
    ClearStop();
}

// Whether the input has spent its budget: a stop request ends one computation, not the ones after it.
inline bool BudgetSpent() {
    return std::chrono::steady_clock::now() > Deadline();
}

// A fresh engine for each input, so that an input's result does not depend on the ones before it.
// Answers every question with its default, as the live preview does.
inline void FreshEngine() {
    static SilentHost host;
    ResetEngineState();
    State().host = &host;
    InstallStopAfter(std::chrono::milliseconds(100));
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One scratch file per fuzzing process, in memory when possible.
inline const std::string& ScratchFile() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir ? dir : "/tmp");
        return base + "/drovane-fuzz-" + std::to_string(getpid()) + ".txt";
    }();
    return path;
}

inline const std::string& WriteScratch(std::string_view bytes) {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return ScratchFile();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace drovane::fuzz
