// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/gmp_library.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/shared_library.h"

namespace drovane::gmp {

// The first call opens the library and later calls share it. A symbol that cannot be bound raises
// too, so a failed lookup never returns an address.
void* Find(const char* symbol) {
    static SharedLibrary library(DROVANE_GMP_SONAME);
    void* address = nullptr;
    if (!library.Bind(address, symbol))
        Raise(kind::Exception, std::string(msg::LongIntegerLibraryMissing) + library.error());
    return address;
}

} // namespace drovane::gmp
