// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/session/kept_history.h"

#include <filesystem>
#include <system_error>

#include "engine/session/engine_state.h"
#include "engine/store/data_files.h"
#include "engine/store/history.h"

namespace drovane {

// Carries the calculation history from one run to the next, through a file in the state folder and
// an on/off option in the settings file. The option is settled first, because it decides whether
// the kept history is loaded at all.
void LoadKeptHistory() {
    // The choice was kept in the state folder before; read there until it is saved again.
    std::error_code ec;
    const std::string settings = ConfigFile(kSettingsFileName);
    KeepHistory() =
        LoadKeepHistoryOption(std::filesystem::exists(settings, ec) ? settings : StateFile(kSettingsFileName));
    if (KeepHistory()) History().Load(StateFile(kHistoryFileName));
}

SaveResult SaveKeptHistory() {
    if (KeepHistory()) return History().Save(StateFile(kHistoryFileName, true));
    std::error_code ec;
    // With no file there is nothing to empty, and saving would create one.
    if (!std::filesystem::exists(StateFile(kHistoryFileName), ec)) return {};
    // Clear also marks the history as cleared, so Save writes without merging the old entries back
    // in.
    History().Clear();
    return History().Save(StateFile(kHistoryFileName));
}

SaveResult ForgetHistory() {
    History().Clear();
    std::error_code ec;
    if (!std::filesystem::exists(StateFile(kHistoryFileName), ec)) return {};
    return History().Save(StateFile(kHistoryFileName));
}

SaveResult SetKeepHistory(bool keep) {
    KeepHistory() = keep;
    // The choice already holds for this run, even when this write fails.
    return SaveKeepHistoryOption(ConfigFile(kSettingsFileName, true), keep);
}

} // namespace drovane
