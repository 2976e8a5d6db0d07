// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for Sum(Sin(k),[k,1,N]): the same sum in long double.
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    long double s = 0;
    for (long k = 1; k <= n; ++k) s += std::sin(static_cast<long double>(k));
    std::printf("%.15Lg\n", s);
    return 0;
}
