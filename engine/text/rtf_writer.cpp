// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text/rtf_writer.h"

#include <cstdint>

namespace drovane {

namespace {

// The next code point of UTF-8 text; an invalid byte stands for itself (as Latin-1).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte gives 0.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return b;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
    // four bytes.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is used up, so the bytes after it are decoded afresh.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += length;
    return c;
}

void AppendUnicode(std::string& out, uint16_t unit) {
    out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
}

} // namespace

std::string PlainTextToRtf(std::string_view text, std::string_view fontName, int halfPoints, bool italic) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil ";
    out += fontName;
    // The space ends the last control word, else the text's first characters could be read as part
    // of it.
    out += ";}}\n\\pard\\plain\\f0\\fs" + std::to_string(halfPoints) + (italic ? "\\i " : " ");
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
            out += "\\par\n";
            continue;
        }
        const char32_t c = NextCodePoint(text, i);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            AppendUnicode(out, static_cast<uint16_t>(c));
        } else {
            const char32_t v = c - 0x10000;
            AppendUnicode(out, static_cast<uint16_t>(0xD800 + (v >> 10)));
            AppendUnicode(out, static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    out += "}";
    return out;
}

} // namespace drovane
