// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window's arithmetic on its limits, and the ticks along the axes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/plot/plot.h"

namespace drovane {

namespace {

// Fixed decimals, with "-0" read as "0".
std::string FixedDecimals(Extended value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    std::string text = buffer;
    // "-0.00" holds nothing but these three characters, so it loses its sign, while "-0.05" keeps
    // it.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
}

// d.ddd with digits after the point, trailing zeros dropped, then E and the exponent: "1.5E-7".
std::string ExponentText(Extended value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*LE", digits, value);
    std::string text = buffer;
    const auto e = text.find('E');
    std::string mantissa = text.substr(0, e), power = text.substr(e + 1);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    // printf writes the exponent with a sign and at least two digits, so power[0] is the sign:
    // "1.50E-07" ends as "1.5E-7" and "1E+09" as "1E9".
    const bool negative = power[0] == '-';
    power.erase(0, 1);
    while (power.size() > 1 && power[0] == '0') power.erase(0, 1);
    return mantissa + "E" + (negative ? "-" : "") + power;
}

} // namespace

// Range 0 to 10 over 500 pixels with minSpacing 60 needs at least 1.2 per tick; the power is 1, so
// 1 is too small and 2 is returned.
Extended TickStep(double low, double high, int pixels, int minSpacing) {
    const Extended size = static_cast<Extended>(high) - low;
    // Reversed limits raise here, so callers put them in order first.
    if (std::isnan(size) || size < 0) Raise(kind::InvalidOp, msg::InvalidOperation);
    if (size == 0) Raise(kind::ZeroDivide, msg::DivisionByZero);
    // The least step worth a label, then up the 1-2-5 ladder from the power of ten below it.
    const Extended least = size * std::max(1, minSpacing) / std::max(1, pixels);
    Extended power = std::pow(10.0L, std::floor(std::log10(least)));
    // A power that underflowed to zero would stay zero under the multiplication below, and the
    // loop would never end.
    if (!std::isfinite(power) || power == 0) return least;
    for (;;) {
        // The 1e-12 slack lets a least that rounding left a hair above 2 still take 2 instead of
        // jumping to 5.
        for (const int m : {1, 2, 5})
            if (m * power >= least * (1 - 1e-12L)) return m * power;
        // Reached when least lies between 5 and 10 times the power: 7 becomes 10.
        power *= 10;
    }
}

std::string TickLabel(Extended value, Extended step) {
    // The small addend keeps a step such as 0.001 from flooring to -4 when its logarithm lands
    // just under -3.
    const int exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9L));
    const Extended m = std::fabs(value);
    // What rounding leaves of the tick at zero is far below half a step.
    if (m < step / 2) return "0";
    if (m < 1e9L && (exponent >= -6 || m >= 1e-3L)) {
        // The step sets the decimals: 0.05 has exponent -2 and gives two, so 0.1 is "0.10" and
        // then "0.1".
        std::string fixed = FixedDecimals(value, std::max(0, -exponent));
        // Without a point the zeros belong to the number: "100" must not become "1".
        if (fixed.find('.') != std::string::npos) {
            while (fixed.back() == '0') fixed.pop_back();
            if (fixed.back() == '.') fixed.pop_back();
        }
        if (fixed.size() <= 12) return fixed;
    }
    // Mantissa digits enough to tell neighbouring ticks apart.
    const int valueExponent = static_cast<int>(std::floor(std::log10(m)));
    // Value 1234000000 with step 1000000 gives 9 - 6 = 3 digits: "1.234E9".
    return ExponentText(value, std::clamp(valueExponent - exponent, 0, 17));
}

// The distance is a quarter of c's size but is added to e's edges: c 0 to 8 and e 1 to 5 panned
// right give 3 to 7.
PlotLimits PanLimits(const PlotLimits& c, const PlotLimits& e, PanDirection direction) {
    const Extended w = (static_cast<Extended>(c.x2) - c.x1) / 4, h = (static_cast<Extended>(c.y2) - c.y1) / 4;
    auto moved = [](double v, Extended by) { return static_cast<double>(v + by); };
    PlotLimits n = e;
    switch (direction) {
    case PanDirection::Right:
        n.x1 = moved(e.x1, w), n.x2 = moved(e.x2, w);
        break;
    case PanDirection::Left:
        n.x1 = moved(e.x1, -w), n.x2 = moved(e.x2, -w);
        break;
    case PanDirection::Down:
        n.y1 = moved(e.y1, -h), n.y2 = moved(e.y2, -h);
        break;
    case PanDirection::Up:
        n.y1 = moved(e.y1, h), n.y2 = moved(e.y2, h);
        break;
    }
    return n;
}

namespace {

// The limits scaled by scale around (mx, my), which keeps its place on the screen.
PlotLimits ScaleAround(const PlotLimits& c, Extended mx, Extended my, Extended scale) {
    // Edges 0 and 10 around 2 at scale 0.5 become 1 and 6; the point stays a fifth of the way
    // across.
    auto at = [&](double edge, Extended m) {
        return static_cast<double>(m + (static_cast<Extended>(edge) - m) * scale);
    };
    return OrderLimits({at(c.x1, mx), at(c.x2, mx), at(c.y1, my), at(c.y2, my)});
}

} // namespace

PlotLimits ZoomIn(const PlotLimits& c, Extended mx, Extended my, int f) {
    return ScaleAround(c, mx, my, 1.0L / f);
}

PlotLimits ZoomOut(const PlotLimits& c, Extended mx, Extended my, int f) {
    return ScaleAround(c, mx, my, f);
}

// The limits move against the drag in x: 100 of 400 pixels over 0 to 8 gives -2 to 6. The sign
// flips for y because pixel rows count downwards.
PlotLimits DragLimits(const PlotView& v, int dx, int dy) {
    const Extended wx = (static_cast<Extended>(v.x2) - v.x1) * dx / v.width;
    const Extended wy = (static_cast<Extended>(v.y2) - v.y1) * dy / v.height;
    return {static_cast<double>(v.x1 - wx), static_cast<double>(v.x2 - wx), static_cast<double>(v.y1 + wy),
            static_cast<double>(v.y2 + wy)};
}

// Zooming in and back out by arithmetic can drift through rounding, so a step that reverses the
// last one at the same pixel and factor returns the stored limits exactly. Each kept entry starts
// where the one before it ended.
PlotLimits WheelZoom::Step(const PlotView& v, int px, int py, int factor, bool in) {
    const PlotLimits now{v.x1, v.x2, v.y1, v.y2};
    if (!steps_.empty()) {
        const Taken& last = steps_.back();
        if (last.after == now && last.px == px && last.py == py && last.factor == factor && last.in != in) {
            // Copied before pop_back, which destroys the entry that last refers to.
            const PlotLimits back = last.before;
            steps_.pop_back();
            return back;
        }
        if (!(last.after == now)) steps_.clear(); // the limits changed some other way since
    }
    const Extended mx = WorldX(v, px), my = WorldY(v, py);
    const PlotLimits next = in ? ZoomIn(now, mx, my, factor) : ZoomOut(now, mx, my, factor);
    steps_.push_back({now, next, px, py, factor, in});
    return next;
}

// The last decimal is at most a thousandth of the range: size 10 gives 2, size 2 gives 3.
int LimitDecimals(double low, double high) {
    const Extended size = std::fabs(static_cast<Extended>(high) - low);
    // An empty, infinite or NaN range gives 99, which sends LimitText to its exponent form.
    if (!(size > 0) || !std::isfinite(size)) return 99;
    const Extended d = std::ceil(-std::log10(size / 1000));
    return d < 0 ? 0 : d > 99 ? 99 : static_cast<int>(d);
}

std::string LimitText(double value, int decimals) {
    const Extended m = std::fabs(static_cast<Extended>(value));
    // Beyond what fixed decimals show well, a mantissa with the digits the range needs.
    if (m >= 1e15L || decimals > 15) {
        // Zero has no logarithm, so it leaves before the exponent is taken.
        if (m == 0) return "0";
        const int e = static_cast<int>(std::floor(std::log10(m)));
        // The cap of 16 makes 17 significant digits, enough to tell any two doubles apart.
        return ExponentText(value, std::clamp(e + decimals, 0, 16));
    }
    std::string text = FixedDecimals(value, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Each axis is ordered by itself; equal limits stay equal, so a range may still be empty.
PlotLimits OrderLimits(PlotLimits l) {
    if (l.x1 > l.x2) std::swap(l.x1, l.x2);
    if (l.y1 > l.y2) std::swap(l.y1, l.y2);
    return l;
}

} // namespace drovane
