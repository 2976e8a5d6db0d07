// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace drovane {

// A library that only some runs need (the picture encoders, the prompt's line editor) is opened when it is
// first asked for instead of at every start: most of a dynamic start is the kernel mapping libraries, and
// one expression needs none of these.
class SharedLibrary {
public:
    // Opens the library by its soname, for the rest of the process; loaded() says whether that worked.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // What the loader said when the library or a name in it was missing; empty while nothing failed.
    const std::string& error() const { return error_; }

    // Points `to` at the function or variable `name`; false (and error() says why) when it is missing.
    template <class T> bool Bind(T*& to, const char* name) {
        to = reinterpret_cast<T*>(Find(name));
        return to != nullptr;
    }

private:
    void* Find(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace drovane
