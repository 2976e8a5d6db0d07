// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/errors.h"

#include "engine/core/messages.h"

namespace drovane {

// Pairs the OutOfMemory kind with its fixed message, returned rather than thrown.
EngineError OutOfMemoryError() {
    return EngineError(ErrorKind::OutOfMemory, msg::OutOfMemory);
}

} // namespace drovane
