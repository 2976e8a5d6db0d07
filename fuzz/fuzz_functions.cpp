// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as "function.txt": every line loads, writing and loading again changes nothing, and calling
// the loaded definitions ends in a result or an EngineError.
#include <cstdlib>

#include "engine/core/evaluator.h"
#include "engine/store/user_functions.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    const std::string& path = fuzz::WriteScratch(fuzz::AsText(data, size));
    UserFunctions().LoadFromFile(path);
    const std::vector<std::string> loaded = UserFunctions().definitions();
    std::string written; // as SaveToFile writes it, without its sync and rename
    for (const std::string& line : loaded) written += line + "\r\n";
    UserFunctions().Clear();
    UserFunctions().LoadFromFile(fuzz::WriteScratch(written));
    if (UserFunctions().definitions() != loaded) std::abort();

    for (std::size_t i = 0; i < loaded.size() && i < 3; ++i) {
        std::string head = loaded[i].substr(0, loaded[i].find('='));
        head = head.substr(0, head.find('('));
        for (const char* args : {"(2)", "(1,2)", "(1,2,3)"}) {
            if (fuzz::BudgetSpent()) return 0;
            try {
                EvalToText(head + args, false);
            } catch (const EngineError&) {
            }
        }
    }
    return 0;
}
