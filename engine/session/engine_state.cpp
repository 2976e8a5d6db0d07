// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/session/engine_state.h"

namespace drovane {
namespace {

class StoresOfTheEngine final : public StoreAccess {
public:
    bool GetVariable(const std::string& name, std::string& value) override { return Memory().Get(name, value); }
    void SetVariable(const std::string& name, const std::string& value) override { Memory().Set(name, value); }
    std::string CallFunction(const std::string& name, const std::string& argument) override {
        return UserFunctions().CallFunction(name, argument);
    }
    bool DefinesFunction(const std::string& name) override { return UserFunctions().Defines(name); }
    int32_t NthPrime(int32_t n) override { return Primes().NthPrime(n); }
    bool TestPrime(int32_t v) override { return Primes().TestPrime(v); }
};

// Installed before main() runs: the core evaluates nothing before that. The stores are made here too, so
// that they outlive every exit handler main() installs, as the core's own state does.
[[maybe_unused]] const bool kInstalled = [] {
    static StoresOfTheEngine stores;
    TheStores();
    State().stores = &stores;
    return true;
}();

} // namespace

void ResetEngineState() {
    Memory().Clear();
    UserFunctions().Clear();
    Primes().UnloadTable();
    History() = CalcHistory();
    KeepHistory() = true;
    ResetCoreState();
}

void SetDecimals(int decimals) {
    if (decimals < 0 || decimals > 15) return;
    Decimals() = static_cast<uint8_t>(decimals);
    Memory().Set("digit", std::to_string(decimals));
}

} // namespace drovane
