// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of a saved graph picture against the curve it should show, shared by the engine's and the window's
// tests: pixels of the curve's colour along the curve wherever it lies inside the picture, none across the
// places where it breaks.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/plot/plot.h"

namespace drovane::test {

struct SavedPicture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // rows top first
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return colour::White;
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// Where the curve must leave no pixel: a band around x = at (across: y = at), one pixel to each side or
// `half` world units, between the world values from and to less two pixels at each end, where the curve
// itself passes.
struct Gap {
    double at, from, to;
    bool across = false;
    double half = 0;
};

struct CurveCase {
    const char* formula;
    bool parametric;
    // The oracle: the curve's world point at t (t is x for y = f(x)); false where it has none.
    std::function<bool(double t, double& x, double& y)> point;
    double t1, t2;
    std::vector<Gap> gaps;
};

inline std::vector<CurveCase> BreakingCurves() {
    constexpr double pi = 3.14159265358979323846;
    auto graph = [](double (*f)(double)) {
        return [f](double t, double& x, double& y) {
            x = t;
            y = f(t);
            return std::isfinite(y);
        };
    };
    std::vector<Gap> poles, trunc, round, sideways;
    for (int k = -3; k <= 2; ++k) poles.push_back({(k + 0.5) * pi, -10, 10});
    for (int k = 1; k <= 9; ++k) {
        trunc.push_back({double(k), k - 1.0, double(k)});
        trunc.push_back({double(-k), -double(k), 1.0 - k});
    }
    for (int k = -10; k <= 9; ++k) round.push_back({k + 0.5, double(k), k + 1.0});
    for (int k = 0; k <= 2; ++k) sideways.push_back({(k + 0.5) * pi, -10, 10, true});
    return {
        {"25*x", false, graph([](double x) { return 25 * x; }), -10, 10, {}},
        {"Tan(x)", false, graph([](double x) { return std::tan(x); }), -10, 10, poles},
        {"1/x", false, graph([](double x) { return 1 / x; }), -10, 10, {{0, -10, 10}}},
        {"Ln(x)",
         false,
         graph([](double x) { return x > 0 ? std::log(x) : NAN; }),
         -10,
         10,
         {{-5, -10, 10, false, 4.98}}},
        {"Trunc(x)", false, graph([](double x) { return std::trunc(x); }), -10, 10, trunc},
        {"Round(x)", false, graph([](double x) { return std::floor(x + 0.5); }), -10, 10, round},
        // Parametric: x = tan t, y = t for t from 0 to 20 runs off to the right and comes back from the left.
        {"Tan(t); t", true,
         [](double t, double& x, double& y) {
             x = std::tan(t);
             y = t;
             return true;
         },
         0, 20, sideways},
    };
}

// The case after a first curve at the origin, so that it is drawn second, in red.
inline std::string AsSecondCurve(const CurveCase& c) {
    return (c.parametric ? "0; 0; " : "0; ") + std::string(c.formula);
}

// Empty gaps, and a pixel of the colour within two pixels of every point of the curve inside the picture
// that lies three pixels or more from a gap.
inline void ExpectCurve(const SavedPicture& picture, const CurveCase& c, Rgb colour) {
    SCOPED_TRACE(c.formula);
    const PlotView view{-10, 10, -10, 10, picture.width, picture.height};
    auto px = [&](double x) { return static_cast<double>(PixelXf(view, x)); };
    auto py = [&](double y) { return static_cast<double>(PixelYf(view, y)); };
    auto has = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (picture.at(x, y) == colour) return true;
        return false;
    };
    for (const Gap& g : c.gaps) {
        auto pixel = [&](double w) { return static_cast<int>(std::lround(g.across ? py(w) : px(w))); };
        int a = pixel(g.at) - 1, b = pixel(g.at) + 1;
        if (g.half > 0) a = pixel(g.at - g.half), b = pixel(g.at + g.half);
        if (a > b) std::swap(a, b);
        const double lo = (g.across ? px(g.from) : py(g.to)) + 2, hi = (g.across ? px(g.to) : py(g.from)) - 2;
        const int l = static_cast<int>(std::ceil(lo)), h = static_cast<int>(std::floor(hi));
        if (g.across)
            EXPECT_FALSE(has(l, h, a, b)) << "pixels across the break at y = " << g.at;
        else
            EXPECT_FALSE(has(a, b, l, h)) << "pixels across the break at x = " << g.at;
    }
    const int steps = 400000;
    int checked = 0, missing = 0;
    std::ostringstream first;
    for (int i = 0; i <= steps; ++i) {
        const double t = c.t1 + (c.t2 - c.t1) * i / steps;
        double x = 0, y = 0;
        if (!c.point(t, x, y) || !std::isfinite(x) || !std::isfinite(y)) continue;
        const double u = px(x), v = py(y);
        if (u < 1 || v < 1 || u > picture.width - 2 || v > picture.height - 2) continue;
        bool nearGap = false;
        for (const Gap& g : c.gaps) nearGap |= std::fabs((g.across ? v : u) - (g.across ? py(g.at) : px(g.at))) < 3;
        if (nearGap) continue;
        ++checked;
        const int iu = static_cast<int>(std::lround(u)), iv = static_cast<int>(std::lround(v));
        if (!has(iu - 2, iu + 2, iv - 2, iv + 2) && missing++ < 3) first << " (" << x << ", " << y << ")";
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(missing, 0) << "no pixel near" << first.str();
}

} // namespace drovane::test
