// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/text/rtf.h"
#include "engine/text/rtf_writer.h"

namespace drovane {
namespace {

// Checks the writer by reading its output back: IsRtf must recognise it and RtfToPlainText must
// return the original text unchanged. The second test parses the output instead, to see how lines
// map to paragraphs and which format their runs carry. A change in the reader can therefore fail
// these tests too.
TEST(RtfWriter, TheReaderGetsThePlainTextBack) {
    const char* texts[] = {
        "WRITE:1+1",
        "OUTPUT:\"Phương trình có 2 nghiệm, là\":(-b+Sqrt(d))/2/a\nREPEAT\nINPUT:a\nUNTIL:a#0",
        "a\n\nb",                     // an empty line stays a paragraph
        "{braces} and \\backslash\\", // RTF's own characters
        "tab\there",
        "emoji \xF0\x9F\x98\x80 outside the basic plane",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string rtf = PlainTextToRtf(text, "Arial", 20, true);
        EXPECT_TRUE(IsRtf(rtf));
        EXPECT_EQ(RtfToPlainText(rtf), text);
    }
}

TEST(RtfWriter, OneItalicParagraphPerLineInTheGivenFont) {
    const std::string rtf = PlainTextToRtf("x=1\r\ny=2", "Arial", 20, true);
    EXPECT_NE(rtf.find("Arial;"), std::string::npos);
    const RtfDocument doc = ParseRtf(rtf);
    // "\r\n" counts as one line break; taking both characters as breaks would give three
    // paragraphs.
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    for (const RtfParagraph& p : doc.paragraphs) {
        ASSERT_EQ(p.runs.size(), 1u);
        EXPECT_TRUE(p.runs[0].italic);
        EXPECT_EQ(p.runs[0].halfPoints, 20);
    }
    EXPECT_EQ(doc.paragraphs[1].text(), "y=2");
}

} // namespace
} // namespace drovane
