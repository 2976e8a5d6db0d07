// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmp.h>

namespace drovane::gmp {

// GMP is opened by the first computation with long integers, not at every start: one plain expression
// needs none, and loading GMP at start was 6 % of such a run. The address of GMP's function
// `symbol` (its exported name, "__gmpz_add"); raises when the library cannot be opened.
void* Find(const char* symbol);

template <class Function> Function Bound(const char* symbol) {
    return reinterpret_cast<Function>(Find(symbol));
}

} // namespace drovane::gmp

#define DROVANE_GMP_SYMBOL_(name) #name
#define DROVANE_GMP_SYMBOL(name) DROVANE_GMP_SYMBOL_(name)
// GMP's `function` as gmp.h names it (mpz_add, mpq_mul), looked up once for each place that calls it:
// DROVANE_GMP(mpz_add)(sum, a, b).
#define DROVANE_GMP(function)                                                                                          \
    (*[] {                                                                                                             \
        static const auto bound = ::drovane::gmp::Bound<decltype(&::function)>(DROVANE_GMP_SYMBOL(function));          \
        return bound;                                                                                                  \
    }())
