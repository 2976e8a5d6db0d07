// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/text/rtf.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

// Checks the RTF reader on two levels: small documents whose extracted plain text must match
// exactly, and parsed documents whose paragraphs and runs must carry the right formatting. Each
// PlainCase row holds a document, its expected text and a label that becomes part of the test's
// name. The other tests call ParseRtf and IsRtf directly, and the last one reads the delivered
// Help.rtf from disk and takes it through recognition, text extraction and parsing.
struct PlainCase {
    const char* name;
    const char* rtf;
    const char* text;
};

class RtfPlainText : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RtfPlainText, Extracts) {
    const PlainCase& c = GetParam();
    EXPECT_EQ(RtfToPlainText(c.rtf), c.text) << c.rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfPlainText,
    ::testing::Values(
        PlainCase{"paragraphs", R"({\rtf1\ansi Hello\par World\par})", "Hello\nWorld"},
        PlainCase{"last paragraph without par", R"({\rtf1 one\par two})", "one\ntwo"},
        PlainCase{"empty paragraph kept", R"({\rtf1 a\par\par b\par})", "a\n\nb"},
        PlainCase{"file line breaks ignored", "{\\rtf1 ab\r\ncd\\par}", "abcd"},
        PlainCase{"tables skipped",
                  R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}}x\par})",
                  "x"},
        PlainCase{"ignorable destination", R"({\rtf1{\*\generator Writer 1.0;}{\*\unknownword junk}y\par})", "y"},
        PlainCase{"picture skipped", R"({\rtf1 a{\pict\pngblip 89504e47}b\par})", "ab"},
        PlainCase{"info and header skipped", R"({\rtf1{\info{\title T}}{\header H}body\par})", "body"},
        PlainCase{"escaped symbols", R"({\rtf1 \{x\}\\y\par})", "{x}\\y"},
        PlainCase{"control word eats one blank", R"({\rtf1\b bold\b0  plain\par})", "bold plain"},
        PlainCase{"hex in cp1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80\par})", "café €"},
        PlainCase{"hex in cp1258", R"({\rtf1\ansi\ansicpg1258 \'d0\'f0 \'fe \'c3\'e3\par})", "Đđ ₫ Ăă"},
        PlainCase{"font charset decides",
                  R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f1\fcharset163 VN;}}{\f1 \'f5}\'f5\par})", "ơõ"},
        PlainCase{"unicode with fallback", R"({\rtf1\uc1 Vi\u7879?t\par})", "Việt"},
        PlainCase{"negative unicode", R"({\rtf1 \u-353?\par})", "\xEF\xBA\x9F"},
        PlainCase{"uc2 skips two", R"({\rtf1\uc2 \u8364\'80\'80x\par})", "€x"},
        PlainCase{"uc0 skips none", R"({\rtf1\uc0 \u8364 x\par})", "€x"},
        PlainCase{"fallback hex skipped", R"({\rtf1 \u7879\'3ft\par})", "ệt"},
        PlainCase{"surrogate pair", R"({\rtf1 \u-10179?\u-8704?\par})", "\xF0\x9F\x98\x80"},
        PlainCase{"tab line and specials", R"({\rtf1 a\tab b\line c\~d\emdash e\par})",
                  "a\tb\nc\xC2\xA0"
                  "d—e"},
        PlainCase{"field result kept", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}\par})", "link"},
        PlainCase{"cut off document", R"({\rtf1 abc{\b def)", "abcdef"}, PlainCase{"not rtf at all", "plain", ""}),
    [](const ::testing::TestParamInfo<PlainCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "hex in cp1252" turns
        // into hex_in_cp1252. Two labels that differ only in punctuation or blanks would collide,
        // and test names must be unique.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Rtf, RunsCarryTheirFormat) {
    const RtfDocument doc = ParseRtf(R"({\rtf1{\colortbl ;\red0\green128\blue0;\red255\green0\blue0;})"
                                     R"(\pard\qc\fs32 plain {\b\i bold-italic} {\ul under}\ulnone  \cf2 red\cf0  x\par)"
                                     R"(\pard after\par})");
    // The checks on sizes are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const RtfParagraph& p = doc.paragraphs[0];
    EXPECT_EQ(p.alignment, RtfAlignment::Centre);
    EXPECT_EQ(doc.paragraphs[1].alignment, RtfAlignment::Left) << "\\pard resets the alignment";
    // Each change of format starts a new run, and the blanks between formatted words are runs of
    // their own: "plain ", "bold-italic", " ", "under", " ", "red", " x". The blank directly after
    // a control word belongs to that word, so two are written where one must survive.
    ASSERT_EQ(p.runs.size(), 7u);
    EXPECT_EQ(p.runs[0].text, "plain ");
    // \fs counts half points, so 32 is 16-point type.
    EXPECT_EQ(p.runs[0].halfPoints, 32);
    EXPECT_FALSE(p.runs[0].bold);
    EXPECT_EQ(p.runs[1].text, "bold-italic");
    EXPECT_TRUE(p.runs[1].bold && p.runs[1].italic);
    EXPECT_EQ(p.runs[3].text, "under");
    EXPECT_TRUE(p.runs[3].underline);
    EXPECT_FALSE(p.runs[4].underline) << "the group closed the underline";
    EXPECT_EQ(p.runs[5].text, "red");
    EXPECT_TRUE(p.runs[5].hasColour);
    // The lone semicolon opening the colour table fills index 0, so \cf2 picks the second defined
    // colour, 255,0,0, packed as 0xRRGGBB.
    EXPECT_EQ(p.runs[5].colour, 0xFF0000u);
    EXPECT_FALSE(p.runs[6].hasColour) << "\\cf0 is the automatic colour";
    for (const RtfRun& r : p.runs) EXPECT_FALSE(r.text.empty());
}

TEST(Rtf, ParagraphIndentsAndSpacing) {
    const RtfDocument doc = ParseRtf(R"({\rtf1\pard\li360\fi-200\sb120\sa40\qj x\par y\par\pard z\par})");
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    // The second paragraph sets nothing itself; it must show the values given before the first
    // one.
    for (int i : {0, 1}) {
        const RtfParagraph& p = doc.paragraphs[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.leftIndentTwips, 360) << i;
        // A negative first-line indent is a hanging one, measured from the left indent: 360 - 200
        // puts the first line at 160 twips.
        EXPECT_EQ(p.firstLineIndentTwips, -200) << i;
        EXPECT_EQ(p.spaceBeforeTwips, 120) << i;
        EXPECT_EQ(p.spaceAfterTwips, 40) << i;
        EXPECT_EQ(p.alignment, RtfAlignment::Justified) << "paragraph properties last until \\pard";
    }
    EXPECT_EQ(doc.paragraphs[2].leftIndentTwips, 0);
    EXPECT_EQ(doc.paragraphs[2].spaceBeforeTwips, 0);
}

TEST(Rtf, PlainResetsCharacterFormat) {
    const RtfDocument doc = ParseRtf(R"({\rtf1\b\i\fs40 a\plain b\par})");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    const RtfRun& b = doc.paragraphs[0].runs[1];
    EXPECT_FALSE(b.bold || b.italic);
    // Zero stands for no size set, so \plain leaves neither the earlier 40 nor RTF's own default
    // of 24.
    EXPECT_EQ(b.halfPoints, 0);
}

TEST(Rtf, RecognisesRtf) {
    EXPECT_TRUE(IsRtf("{\\rtf1 x}"));
    // A UTF-8 byte order mark and leading blanks may come before the signature.
    EXPECT_TRUE(IsRtf("\xEF\xBB\xBF  {\\rtf1 x}"));
    EXPECT_FALSE(IsRtf("FOR:i:1:3"));
    EXPECT_FALSE(IsRtf("{rtf"));
}

// The guide delivered beside the program reads as Vietnamese text with its headings.
TEST(Rtf, DeliveredHelp) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(DROVANE_DATA_DIR "/Help.rtf", bytes));
    ASSERT_TRUE(IsRtf(bytes));
    const std::string text = RtfToPlainText(bytes);
    // These phrases are tied to the guide's wording, so renaming a heading in Help.rtf means
    // changing this list too.
    for (const char* expected : {"Hướng dẫn sử dụng", "Ngôn ngữ biểu thức", "Hàm tự định nghĩa", "mem.txt",
                                 "function.txt", "prime.txt", "Phím tắt", "Sum(1/x!,[x,0,20])", "ENDWHILE", "Eqn"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The search is for bare substrings: a guide that showed a backslash followed by u, b or f as
    // ordinary text would fail here as well.
    for (const char* leak : {"\\par", "\\u", "\\b", "\\f"})
        EXPECT_EQ(text.find(leak), std::string::npos) << "no control word leaks into the text: " << leak;
    EXPECT_EQ(text.find("Arial"), std::string::npos) << "the font table is not text";
    const RtfDocument doc = ParseRtf(bytes);
    ASSERT_FALSE(doc.paragraphs.empty());
    EXPECT_EQ(doc.paragraphs[0].alignment, RtfAlignment::Centre);
    ASSERT_FALSE(doc.paragraphs[0].runs.empty());
    EXPECT_TRUE(doc.paragraphs[0].runs[0].bold);
}

} // namespace
} // namespace drovane
