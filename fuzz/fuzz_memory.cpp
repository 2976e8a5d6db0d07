// Any bytes as "mem.txt": loading keeps what it can read, and what it saves loads back unchanged.
#include <cstdlib>

#include "fuzz_support.h"
#include "memory.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshEngine();
    const std::string& path = fuzz::WriteScratch(fuzz::AsText(data, size));
    try {
        Memory().LoadFromFile(path);
    } catch (const EngineError&) {
        return 0; // a "digit" line that does not evaluate ends the load by design
    }
    Memory().SaveToFile(path);
    const std::string first = fuzz::ReadFile(path);
    Memory().Clear();
    try {
        Memory().LoadFromFile(path);
    } catch (const EngineError&) {
    }
    Memory().SaveToFile(path);
    if (fuzz::ReadFile(path) != first) std::abort();
    return 0;
}
