// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numtools/factorial.h"

#include <gmp.h>

#include "engine/core/big_integer.h"
#include "engine/core/errors.h"
#include "engine/core/gmp_library.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"

namespace drovane {

namespace {

// Up to here GMP's own factorial takes a few milliseconds, so a stop request waits no longer than that.
constexpr uint32_t kDirect = 50000;

// n! = C(n, n/2) * (n/2)! * (n - n/2)!: GMP's binomial and factorial do the work in pieces of a few
// tens of milliseconds at most, with a stop request honoured between them.
void Factorial(mpz_ptr result, uint32_t n) {
    if (n <= kDirect) {
        DROVANE_GMP(mpz_fac_ui)(result, n);
        return;
    }
    const uint32_t half = n / 2;
    Factorial(result, half);
    CheckStop();
    BigInteger other;
    if (n - half == half) {
        DROVANE_GMP(mpz_mul)(other.get(), result, result);
    } else {
        DROVANE_GMP(mpz_mul_ui)(other.get(), result, n - half);
        DROVANE_GMP(mpz_mul)(other.get(), other.get(), result);
    }
    CheckStop();
    DROVANE_GMP(mpz_bin_uiui)(result, n, half);
    CheckStop();
    DROVANE_GMP(mpz_mul)(result, result, other.get());
}

} // namespace

std::string ExactFactorial(int32_t n) {
    if (n > kExactFactorialLimit) Raise(kind::MathError, msg::FactorialTooLarge);
    if (n <= 1) return "1";
    BigInteger product;
    Factorial(product.get(), static_cast<uint32_t>(n));
    CheckStop();
    std::string digits(DROVANE_GMP(mpz_sizeinbase)(product.get(), 10) + 2, '\0');
    DROVANE_GMP(mpz_get_str)(digits.data(), 10, product.get());
    digits.resize(digits.find('\0'));
    return digits;
}

std::string FactorialLine(int32_t n) {
    return std::to_string(n) + "!=" + ExactFactorial(n);
}

} // namespace drovane
