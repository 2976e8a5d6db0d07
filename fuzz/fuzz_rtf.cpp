// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as "Help.rtf" or as a script file: the reader returns what it could read, nothing else.
#include <cstdlib>

#include "engine/text/rtf.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    const std::string_view bytes = fuzz::AsText(data, size);
    IsRtf(bytes);
    const RtfDocument doc = ParseRtf(bytes);
    // The windows hand these texts to Qt as UTF-8.
    for (const RtfParagraph& p : doc.paragraphs)
        for (const RtfRun& r : p.runs)
            if (!IsValidUtf8(r.text)) std::abort();
    if (!IsValidUtf8(RtfToPlainText(bytes)) && IsRtf(bytes)) std::abort();
    return 0;
}
