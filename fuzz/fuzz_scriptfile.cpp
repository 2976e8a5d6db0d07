// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a script file opened in the editor or given to drovane-calc script: read (RTF or plain text,
// any byte-order mark), then run; the run ends by itself, finished, ended or failed.
#include "engine/script/script.h"
#include "engine/script/script_file.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
class Discard : public ScriptOutput {
public:
    void AddLine(const std::string&) override {}
    void Clear() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    std::string text;
    if (!ReadScriptFile(fuzz::WriteScratch(fuzz::AsText(data, size)), text)) std::abort(); // a readable file
    Discard output;
    RunScriptText(text, output);
    return 0;
}
