// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmp.h>

#include "engine/core/gmp_library.h"

namespace drovane {

// A GMP integer that is freed however its scope ends, also by an EngineError.
class BigInteger {
public:
    BigInteger() { DROVANE_GMP(mpz_init)(value_); }
    explicit BigInteger(unsigned long value) { DROVANE_GMP(mpz_init_set_ui)(value_, value); }
    ~BigInteger() { DROVANE_GMP(mpz_clear)(value_); }
    BigInteger(const BigInteger&) = delete;
    BigInteger& operator=(const BigInteger&) = delete;
    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }

private:
    mpz_t value_;
};

} // namespace drovane
