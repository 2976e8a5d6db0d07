// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for `roots "x^5-5*x^3+4*x" --from -3 --to 3 --n N`: one pass over the grid finding sign changes
// (closed by bisection) and minima or maxima that touch zero, in long double.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long double F(long double x) {
    return x * x * x * x * x - 5 * x * x * x + 4 * x;
}

long double Bisect(long double l, long double r, long double fl) {
    for (int i = 0; i < 200 && r - l > 1e-15L; ++i) {
        const long double m = (l + r) / 2, fm = F(m);
        if (fm == 0) return m;
        if ((fm < 0) == (fl < 0)) {
            l = m;
            fl = fm;
        } else {
            r = m;
        }
    }
    return (l + r) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    const long double from = -3, to = 3;
    std::vector<long double> roots;
    long double x0 = from, f0 = F(x0), fPrevious = f0;
    for (long k = 1; k <= n; ++k) {
        const long double x1 = from + (to - from) * k / n, f1 = F(x1);
        if (f0 == 0)
            roots.push_back(x0);
        else if ((f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0))
            roots.push_back(Bisect(x0, x1, f0));
        else if (k > 1 && std::fabs(f0) < 1e-7L && ((f0 <= fPrevious && f0 <= f1) || (f0 >= fPrevious && f0 >= f1)))
            roots.push_back(x0);
        fPrevious = f0;
        x0 = x1;
        f0 = f1;
    }
    if (f0 == 0) roots.push_back(x0);
    for (const long double r : roots) std::printf("%.15Lg\n", r);
    return 0;
}
