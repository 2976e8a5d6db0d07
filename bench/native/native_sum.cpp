// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for Sum(Sin(k),[k,1,N]): the same sum in long double, each k first reduced by π/2 (sinl on
// the whole argument does its own exact reduction, which costs more than the sine itself).
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// π/2 in three parts; the first two hold 40 bits each, so n·part is exact for every n below 2^24.
constexpr long double kPart1 = 0xc90fdaa221000000p-63L;
constexpr long double kPart2 = 0xd18469898c000000p-104L;
constexpr long double kPart3 = 0xc51701b839a25204p-144L;
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;

long double Sine(long double x) {
    const long double n = std::rint(x * kTwoOverPi);
    const long double r = ((x - n * kPart1) - n * kPart2) - n * kPart3; // |r| <= π/4
    switch (static_cast<long>(n) & 3) {
    case 0:
        return sinl(r);
    case 1:
        return cosl(r);
    case 2:
        return -sinl(r);
    default:
        return -cosl(r);
    }
}

} // namespace

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    if (n >= 1L << 24) return 2; // the products above are exact only below
    long double s = 0;
    for (long k = 1; k <= n; ++k) s += Sine(static_cast<long double>(k));
    std::printf("%.15Lg\n", s);
    return 0;
}
