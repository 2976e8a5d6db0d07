// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a script: the run ends by itself (finished, ended or failed), with no crash and no leak.
// Questions get their default answer; loops that never end meet the stop request a window would send.
#include "engine/script/script.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
class Discard : public ScriptOutput {
public:
    void AddLine(const std::string& line) override { bytes_ += line.size(); }
    void Clear() override { bytes_ = 0; }

private:
    std::size_t bytes_ = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    Discard output;
    RunScriptText(std::string(fuzz::AsText(data, size)), output);
    return 0;
}
