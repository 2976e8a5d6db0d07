// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/state.h"
#include "engine/store/history.h"
#include "engine/store/memory.h"
#include "engine/store/primes.h"
#include "engine/store/user_functions.h"

namespace drovane {

// The engine's single instances above the core: the stores and the history, beside the core's settings
// (State()). The core reaches the stores through the StoreAccess this room installs.
struct EngineStores {
    VariableStore memory;
    UserFunctionStore userFunctions;
    PrimeTable primes;
    CalcHistory history;     // the main windows' committed calculations
    bool keepHistory = true; // "Ghi nhớ lịch sử khi thoát"
};

inline EngineStores& TheStores() {
    static EngineStores stores;
    return stores;
}

inline VariableStore& Memory() {
    return TheStores().memory;
}
inline UserFunctionStore& UserFunctions() {
    return TheStores().userFunctions;
}
inline PrimeTable& Primes() {
    return TheStores().primes;
}
inline CalcHistory& History() {
    return TheStores().history;
}
inline bool& KeepHistory() {
    return TheStores().keepHistory;
}

// Back to the start-up state: empty stores, default settings, no host. Test fixtures call it.
void ResetEngineState();

// The decimals a window or an option chose (0..15): the setting and the variable `digit` together.
void SetDecimals(int decimals);

} // namespace drovane
