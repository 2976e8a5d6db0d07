// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as "prime.txt": loading and every look-up end in an answer or an EngineError.
#include "engine/store/primes.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    const std::string& path = fuzz::WriteScratch(fuzz::AsText(data, size));
    try {
        Primes().LoadTable(path);
    } catch (const EngineError&) {
        return 0;
    }
    for (int32_t v : {-7, 0, 1, 2, 3, 4, 97, 7919, 7921, 65537, 2147483647}) {
        try {
            Primes().TestPrime(v);
        } catch (const EngineError&) {
        }
        try {
            Primes().NthPrime(v);
        } catch (const EngineError&) {
        }
    }
    return 0;
}
