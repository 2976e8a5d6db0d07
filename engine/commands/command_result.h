// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace drovane {

// What every command of the calculator window gives back, to the window and the terminal alike: the texts
// to show, or the error that ended it.
struct CommandResult {
    enum class Status { Empty, Ok, Failed } status = Status::Empty; // Empty: nothing happened, nothing to show
    std::string result;  // the evaluator's own text where the command evaluates (status panel 0)
    std::string display; // what the window shows: the preview, the history line, the fraction
    ErrorKind errorKind = ErrorKind::Exception;
    std::string errorMessage;

    bool ok() const noexcept { return status == Status::Ok; }
    bool failed() const noexcept { return status == Status::Failed; }
    // "EDivByZero : Lỗi chia cho 0"
    std::string ErrorReport() const { return std::string(KindName(errorKind)) + " : " + errorMessage; }
    // The history's red report, read downwards: dashes, the heading, the report line.
    std::vector<std::string> ErrorLines() const;
    // The history's result line, "=" followed by the display text.
    std::string ResultLine() const { return "=" + display; }
};

// Runs one command into `r`: Ok when it returns, Failed with the kind and message of whatever ended it,
// also of an error that is not the engine's own.
template <typename F> CommandResult& RunCommandInto(CommandResult& r, F&& command) {
    try {
        command();
        r.status = CommandResult::Status::Ok;
    } catch (const EngineError& e) {
        r.status = CommandResult::Status::Failed;
        r.errorKind = e.kind();
        r.errorMessage = e.message();
    } catch (const std::bad_alloc&) {
        // What the evaluation held is freed by now; the store is whole.
        const EngineError e = OutOfMemoryError();
        r.status = CommandResult::Status::Failed;
        r.errorKind = e.kind();
        r.errorMessage = e.message();
    } catch (const std::exception& e) {
        r.status = CommandResult::Status::Failed;
        r.errorKind = ErrorKind::Exception;
        r.errorMessage = e.what();
    }
    return r;
}

} // namespace drovane
