// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A small reader of Rich Text Format: enough for the help text and for scripts saved by a word processor.
namespace drovane {

struct RtfRun {
    std::string text; // UTF-8; a line break inside a paragraph (\line) is "\n", a tab "\t"
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0; // font size in half points; 0 when the document never set one
    bool hasColour = false;
    uint32_t colour = 0; // 0xRRGGBB, meaningful when hasColour
};

enum class RtfAlignment { Left, Centre, Right, Justified };

struct RtfParagraph {
    std::vector<RtfRun> runs; // neighbouring runs always differ in their format
    RtfAlignment alignment = RtfAlignment::Left;
    int leftIndentTwips = 0;
    int firstLineIndentTwips = 0; // negative for a hanging first line
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;
    std::string text() const; // the runs' texts joined
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
};

// Whether the bytes are an RTF document ("{\rtf" at the start, after blanks).
bool IsRtf(std::string_view bytes);

// Paragraphs with their character formats. Destinations that hold no body text (font and colour tables,
// style sheets, document information, pictures, "\*" groups, headers, footers) are skipped; \'hh is decoded
// in the document's code page (\ansicpgN, or a font's \fcharsetN), \uN as Unicode with its \ucN fallback
// skipped. Unbalanced or cut-off documents give what was read up to the fault.
RtfDocument ParseRtf(std::string_view bytes);

// The plain text: the paragraphs joined by "\n".
std::string RtfToPlainText(std::string_view bytes);

} // namespace drovane
