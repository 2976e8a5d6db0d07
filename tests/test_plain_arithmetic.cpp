// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/normalise.h"
#include "engine/core/operators.h"
#include "engine/core/plain_arithmetic.h"
#include "engine/core/prompting.h"
#include "engine/core/tokenizer.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

// EvalToText the general way, piece by piece: tokens, asked variables, a postfix program, its evaluation.
std::string ByTokens(std::string text) {
    NestingGuard guard;
    StripComments(text);
    TextStack infix = Tokenize(std::move(text));
    AskMissingVariables(infix, std::string());
    return EvalPostfix(ToPostfix(infix));
}

// A result text, or the error as kind and message.
template <class F> std::string Outcome(F f) {
    try {
        return f();
    } catch (const EngineError& e) {
        return std::string(e.kindName()) + ": " + e.message();
    }
}

// Plain expressions from a small grammar, then perhaps spoilt by a character that may leave the plain
// lines: a name, a space, a sign where no operand stands, an exponent, a list, an implicit product...
std::string Operand(std::mt19937_64& random, int depth);
std::string Expression(std::mt19937_64& random, int depth) {
    static constexpr std::string_view ops[] = {"+", "-", "*", "/", "^"};
    std::string e = Operand(random, depth);
    for (int terms = static_cast<int>(random() % 4); terms > 0; --terms)
        e += std::string(ops[random() % std::size(ops)]) + Operand(random, depth);
    return e;
}
std::string Operand(std::mt19937_64& random, int depth) {
    static constexpr std::string_view numbers[] = {"0",
                                                   "1",
                                                   "2",
                                                   "7",
                                                   "10",
                                                   "97",
                                                   "0.5",
                                                   ".25",
                                                   "3.",
                                                   "1.5",
                                                   "007",
                                                   "1e3",
                                                   "123456789012345678901234",
                                                   "1.2.3",
                                                   "2..5",
                                                   "0.1",
                                                   "1e4000",
                                                   "99999999999999999999"};
    static constexpr std::string_view functions[] = {"Sqrt", "sqrt", "Sin", "Ln",  "Abs", "Exp",
                                                     "Fac",  "Sum",  "Foo", "Max", "Log", "Tg"};
    const int pick = static_cast<int>(random() % 10);
    if (depth > 0 && pick == 0) return "(" + Expression(random, depth - 1) + ")";
    if (depth > 0 && pick == 1)
        return std::string(functions[random() % std::size(functions)]) + "(" + Expression(random, depth - 1) + ")";
    return std::string(numbers[random() % std::size(numbers)]);
}
std::string RandomLine(std::mt19937_64& random) {
    std::string line = Expression(random, 3);
    static constexpr std::string_view spoilers[] = {" ", "x", "-", "(",   ")",   "e", ",", "!",  "_",  "//",   "2",
                                                    "&", "%", "=", "[1]", "ans", "E", ".", ")(", "\t", "Sqrt", "*"};
    for (int k = static_cast<int>(random() % 3); k > 0; --k)
        line.insert(random() % (line.size() + 1), spoilers[random() % std::size(spoilers)]);
    return line;
}

// Whenever the shortcut answers (a result or an error), it is what the general path gives.
TEST_F(EngineTest, PlainArithmeticAgreesWithTheGeneralPath) {
    std::mt19937_64 random(7);
    int taken = 0, errors = 0;
    const int lines = 100000;
    for (int i = 0; i < lines; ++i) {
        const std::string line = RandomLine(random);
        std::string stripped = line;
        try {
            StripComments(stripped);
        } catch (const EngineError&) {
            continue; // both paths stop there alike
        }
        bool answered = false;
        const std::string fast = Outcome([&] {
            std::string result;
            answered = EvalPlainArithmetic(stripped, result);
            return result;
        });
        const bool failed = !answered && !fast.empty();
        if (!answered && !failed) continue;
        ASSERT_EQ(fast, Outcome([&] { return ByTokens(line); })) << "line \"" << line << "\"";
        ++taken;
        errors += failed;
    }
    // Both the shortcut's results and its errors were met often (fewer errors since integers are exact:
    // the long ones go the general way).
    EXPECT_GT(taken, lines / 8);
    EXPECT_GT(errors, lines / 400);
}

// The compiled evaluator multiplies out x^2 … x^8 itself: to the bit what the general power routine gives,
// over many bases of every size and sign, and its overflow raised the same way.
TEST_F(EngineTest, SmallWholePowersAreThoseOfThePowerRoutine) {
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-3000, 3000);
    for (int i = 0; i < 200000; ++i) {
        const Extended a = std::ldexp(static_cast<Extended>(mantissa(random)), exponent(random)) *
                           (1 + static_cast<Extended>(mantissa(random)) * 1e-12L);
        for (int k = 2; k <= 8; ++k) {
            bool generalFailed = false, inlineFailed = false;
            Extended general = 0, inlined = 0;
            try {
                general = Power(a, k);
            } catch (const EngineError&) {
                generalFailed = true;
            }
            try {
                inlined = ApplyNumeric(Op::Power, a, k, 0).value;
            } catch (const EngineError&) {
                inlineFailed = true;
            }
            ASSERT_EQ(inlineFailed, generalFailed) << static_cast<double>(a) << "^" << k;
            if (!generalFailed) {
                ASSERT_EQ(std::memcmp(&general, &inlined, 10), 0) << static_cast<double>(a) << "^" << k;
            }
        }
    }
}

TEST_F(EngineTest, PlainArithmeticTakesItsLinesAndLeavesTheRest) {
    struct Case {
        const char* line;
        bool plain;
    };
    const Case cases[] = {{"(1+97)*5/3-4^2+Sqrt(12)", true},
                          {"007", true},
                          {"2^3^2", true},
                          {"sqrt(2)*Ln(3)", true},
                          {"1/0", true},
                          {"2*(3+4", true}, // as StripComments leaves it, closed: "2*(3+4)"
                          {"-1", false},
                          {"2(3)", false},
                          {"(2)3", false},
                          {"x+1", false},
                          {"1 + 2", false},
                          {"1e5", false},
                          {"Sum(x,x,1,3)", false},
                          {"Max(1)", false},
                          {"(1+2)", false},
                          {"1,2", false},
                          {"3!", false},
                          {"2*/3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = c.line;
        if (std::string_view(c.line) == "2*(3+4") StripComments(text);
        std::string result;
        bool plain = false;
        try {
            plain = EvalPlainArithmetic(text, result);
        } catch (const EngineError&) {
            plain = true; // it answered, with an error
        }
        EXPECT_EQ(plain, c.plain);
    }
    // A bare number shows as it was written, as the general path shows it.
    std::string result;
    ASSERT_TRUE(EvalPlainArithmetic("007", result));
    EXPECT_EQ(result, "007");
    EXPECT_EQ(EvalToText("007", true), ByTokens("007"));
}

// A random draw is a step like any other: the same draws in the same order on both paths.
TEST_F(EngineTest, PlainArithmeticDrawsRandomNumbersAsTheGeneralPath) {
    ResetEngineState();
    const std::string fast = EvalToText("Rnd(1000)*1000+Rnd(1000)", false);
    ResetEngineState();
    EXPECT_EQ(fast, ByTokens("Rnd(1000)*1000+Rnd(1000)"));
}

} // namespace
} // namespace drovane
