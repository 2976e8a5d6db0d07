// SPDX-License-Identifier: GPL-3.0-or-later
#include <regex>
#include <string>
#include <vector>

#include "engine/text/rtf.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

// The user guide's examples are what the program does. In Help.rtf, code is green; an example is
//   green EXPR, plain " = ", green RESULT          what "Tính" shows for EXPR, at 10 decimals
//   a green paragraph "$ drovane-calc ARGS"        a command, and the green paragraphs after it: its output
//   green "Name(params)=body"                      a definition, made where the guide shows it
// and the examples run one after another in one data folder, as a user would try them.
namespace drovane {
namespace {

constexpr uint32_t kCodeColour = 0x006400;

struct Example {
    std::string command; // the arguments of drovane-calc
    std::string expected;
    bool definition = false; // what it prints is not the guide's
};

bool IsCode(const RtfRun& run) {
    return run.hasColour && run.colour == kCodeColour;
}

bool IsCodeParagraph(const RtfParagraph& p) {
    return p.runs.size() == 1 && IsCode(p.runs[0]);
}

std::vector<Example> GuideExamples(const RtfDocument& guide) {
    std::vector<Example> examples;
    const std::string prompt = "$ drovane-calc ";
    for (std::size_t i = 0; i < guide.paragraphs.size(); ++i) {
        const RtfParagraph& p = guide.paragraphs[i];
        if (IsCodeParagraph(p) && p.runs[0].text.starts_with(prompt)) {
            Example e{p.runs[0].text.substr(prompt.size()), ""};
            while (i + 1 < guide.paragraphs.size() && IsCodeParagraph(guide.paragraphs[i + 1]) &&
                   !guide.paragraphs[i + 1].runs[0].text.starts_with(prompt))
                e.expected += guide.paragraphs[++i].runs[0].text + "\n";
            examples.push_back(e);
            continue;
        }
        static const std::regex definition(R"([A-Z][A-Za-z0-9]*\([a-z, ]*\)=.+)");
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            if (!IsCode(p.runs[r])) continue;
            const std::string quoted = "\"" + p.runs[r].text + "\"";
            if (r + 2 < p.runs.size() && p.runs[r + 1].text == " = " && IsCode(p.runs[r + 2]))
                examples.push_back({quoted, p.runs[r + 2].text + "\n"});
            else if (std::regex_match(p.runs[r].text, definition))
                examples.push_back({quoted, "", true});
        }
    }
    return examples;
}

TEST(Guide, EveryExampleGivesWhatTheGuidePrints) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(DROVANE_DATA_DIR "/Help.rtf", bytes));
    const std::vector<Example> examples = GuideExamples(ParseRtf(bytes));
    ASSERT_FALSE(examples.empty());
    test::TempDir dir; // a first run: an empty data folder
    for (const Example& e : examples) {
        SCOPED_TRACE(e.command);
        const test::CliResult r = test::RunCli(test::SplitWords(e.command));
        if (!e.definition) {
            EXPECT_EQ(r.out, e.expected) << r.err;
        }
        EXPECT_EQ(r.code, 0) << r.err;
    }
}

} // namespace
} // namespace drovane
