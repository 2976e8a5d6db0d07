// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for `integrate "x^2" --from 0 --to 1 --n N`: the trapezoid rule on the same grid in long double.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 99999;
    const long double a = 0, b = 1;
    long double previous = a * a, sum = 0;
    for (long i = 1; i <= n; ++i) {
        const long double x = a + (b - a) * i / n;
        const long double current = x * x;
        sum += (previous + current) / 2;
        previous = current;
    }
    std::printf("%.15Lg\n", (b - a) * sum / n);
    return 0;
}
