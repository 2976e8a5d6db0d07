// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drovane {

// Every kind of error the engine raises. The names below are shown to the user, so they are part of the
// behaviour; a new kind needs its name in the table, or the build stops.
enum class ErrorKind {
    InOutError,
    DivByZero,
    MathError,
    Overflow,
    InvalidOp,
    ZeroDivide,
    Exception,
    StackOverflow,
    Abort,
    OutOfMemory,
    Count_ // not a kind: the size of the table
};

inline constexpr std::size_t kErrorKindCount = static_cast<std::size_t>(ErrorKind::Count_);

inline constexpr std::array<std::string_view, kErrorKindCount> kErrorKindNames{
    "EInOutError", "EDivByZero", "EMathError",     "EOverflow", "EInvalidOp",
    "EZeroDivide", "Exception",  "EStackOverflow", "EAbort",    "EOutOfMemory",
};

constexpr bool EveryKindNamed() {
    for (std::string_view name : kErrorKindNames)
        if (name.empty()) return false;
    return true;
}
static_assert(EveryKindNamed(), "every ErrorKind needs its name in kErrorKindNames");

constexpr std::string_view KindName(ErrorKind k) {
    return kErrorKindNames[static_cast<std::size_t>(k)];
}

inline std::ostream& operator<<(std::ostream& out, ErrorKind k) {
    return out << KindName(k);
}

// The spelling of the throw sites: Raise(kind::MathError, ...).
namespace kind {
inline constexpr ErrorKind InOutError = ErrorKind::InOutError;
inline constexpr ErrorKind DivByZero = ErrorKind::DivByZero;
inline constexpr ErrorKind MathError = ErrorKind::MathError;
inline constexpr ErrorKind Overflow = ErrorKind::Overflow;
inline constexpr ErrorKind InvalidOp = ErrorKind::InvalidOp;
inline constexpr ErrorKind ZeroDivide = ErrorKind::ZeroDivide;
inline constexpr ErrorKind Exception = ErrorKind::Exception;
inline constexpr ErrorKind StackOverflow = ErrorKind::StackOverflow;
inline constexpr ErrorKind Abort = ErrorKind::Abort;
inline constexpr ErrorKind OutOfMemory = ErrorKind::OutOfMemory;
} // namespace kind

// The one error type of the engine: a kind and the exact message.
class EngineError : public std::runtime_error {
public:
    EngineError(ErrorKind kind, std::string_view message)
        : std::runtime_error(std::string(message)), kind_(kind), message_(message) {}

    ErrorKind kind() const noexcept { return kind_; }
    std::string_view kindName() const noexcept { return KindName(kind_); }
    const std::string& message() const noexcept { return message_; }
    // The line the main window writes into its history: "EDivByZero : Lỗi chia cho 0".
    std::string Report() const { return std::string(kindName()) + " : " + message_; }

private:
    ErrorKind kind_;
    std::string message_;
};

[[noreturn]] inline void Raise(ErrorKind kind, std::string_view message) {
    throw EngineError(kind, message);
}

// What a computation that ran out of memory reports, once the evaluation that held the memory is left.
EngineError OutOfMemoryError();

// A stop request and the nesting limit end the whole evaluation: a catch site that turns errors into a
// result of its own (a skipped sample, a form's own message, the next repetition) lets these two through.
constexpr bool EndsEvaluation(ErrorKind k) noexcept {
    return k == ErrorKind::Abort || k == ErrorKind::StackOverflow;
}
inline bool EndsEvaluation(const EngineError& e) noexcept {
    return EndsEvaluation(e.kind());
}

} // namespace drovane
