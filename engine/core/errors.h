#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace drovane {

// Kind names are shown to the user, so they are part of the behaviour.
namespace kind {
inline constexpr std::string_view InOutError = "EInOutError";
inline constexpr std::string_view DivByZero = "EDivByZero";
inline constexpr std::string_view MathError = "EMathError";
inline constexpr std::string_view Overflow = "EOverflow";
inline constexpr std::string_view InvalidOp = "EInvalidOp";
inline constexpr std::string_view ZeroDivide = "EZeroDivide";
inline constexpr std::string_view Exception = "Exception";
inline constexpr std::string_view StackOverflow = "EStackOverflow";
inline constexpr std::string_view Abort = "EAbort";
} // namespace kind

// The one error type of the engine: a kind name and the exact message.
class EngineError : public std::runtime_error {
public:
    EngineError(std::string_view kind, std::string_view message)
        : std::runtime_error(std::string(message)), kind_(kind), message_(message) {}

    const std::string& kind() const noexcept { return kind_; }
    const std::string& message() const noexcept { return message_; }
    // The line the main window writes into its history: "EDivByZero : Lỗi chia cho 0".
    std::string Report() const { return kind_ + " : " + message_; }

private:
    std::string kind_;
    std::string message_;
};

[[noreturn]] inline void Raise(std::string_view kind, std::string_view message) {
    throw EngineError(kind, message);
}

} // namespace drovane
