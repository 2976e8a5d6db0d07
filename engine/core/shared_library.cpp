// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace drovane {

SharedLibrary::SharedLibrary(const char* soname) {
    // Bound lazily, as every library a program names at link time is (bindnow binds the program itself):
    // GMP alone has hundreds of functions, of which a run calls a few.
    handle_ = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = why ? why : soname;
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) {
        const char* why = ::dlerror();
        error_ = why ? why : name;
    }
    return address;
}

} // namespace drovane
