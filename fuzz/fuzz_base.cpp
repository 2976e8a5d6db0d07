// SPDX-License-Identifier: GPL-3.0-or-later
// Any text in the base window with any pair of bases: a result or an EngineError.
#include "engine/numtools/base_convert.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fuzz::Input input(size);
    const int from = 2 + data[0] % 15, to = 2 + (data[0] / 15) % 15;
    Decimals() = static_cast<uint8_t>(data[0] % 16);
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    try {
        BaseConversionText(text, from, to);
    } catch (const EngineError&) {
    }
    try {
        ToBase(text, to);
    } catch (const EngineError&) {
    }
    return 0;
}
