// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for `factorial N`: GMP's own factorial and its decimal digits.
#include <cstdio>
#include <cstdlib>
#include <gmp.h>

int main(int argc, char** argv) {
    const unsigned long n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 25000;
    mpz_t f;
    mpz_init(f);
    mpz_fac_ui(f, n);
    char* digits = mpz_get_str(nullptr, 10, f);
    std::printf("%lu!=%s\n", n, digits);
    return 0;
}
