// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plot/plot.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/prompting.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"

namespace drovane {

Extended PixelXf(const PlotView& v, Extended x) {
    return static_cast<Extended>(v.width) * (x - v.x1) / (static_cast<Extended>(v.x2) - v.x1);
}
Extended PixelYf(const PlotView& v, Extended y) {
    return static_cast<Extended>(v.height) * (y - v.y2) / (static_cast<Extended>(v.y1) - v.y2);
}
Extended WorldX(const PlotView& v, Extended px) {
    return v.x1 + (static_cast<Extended>(v.x2) - v.x1) * px / static_cast<Extended>(v.width);
}
Extended WorldY(const PlotView& v, Extended py) {
    return v.y2 + (static_cast<Extended>(v.y1) - v.y2) * py / static_cast<Extended>(v.height);
}

bool ClipSegment(Extended& ax, Extended& ay, Extended& bx, Extended& by, Extended xmin, Extended ymin, Extended xmax,
                 Extended ymax) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return false;
    enum { Left = 1, Right = 2, Below = 4, Above = 8 };
    auto code = [&](Extended x, Extended y) {
        return (x < xmin ? Left : x > xmax ? Right : 0) | (y < ymin ? Below : y > ymax ? Above : 0);
    };
    // Cohen-Sutherland. The cut point is measured from the end on the inner side of the edge: from
    // the outer end, 1e300 - 1e300 would lose the visible part altogether.
    for (int round = 0; round < 8; ++round) {
        const int ca = code(ax, ay), cb = code(bx, by);
        if (!(ca | cb)) return true;
        if (ca & cb) return false;
        const bool moveA = ca != 0;
        Extended &px = moveA ? ax : bx, &py = moveA ? ay : by;
        const Extended qx = moveA ? bx : ax, qy = moveA ? by : ay;
        const int c = moveA ? ca : cb;
        if (c & (Above | Below)) {
            const Extended edge = (c & Above) ? ymax : ymin;
            px = qx + (px - qx) * ((edge - qy) / (py - qy));
            py = edge;
        } else {
            const Extended edge = (c & Right) ? xmax : xmin;
            py = qy + (py - qy) * ((edge - qx) / (px - qx));
            px = edge;
        }
    }
    return false;
}

Rgb CurveColour(int index) {
    static constexpr Rgb table[6] = {colour::Red,      colour::Blue,  colour::Black,
                                     colour::GrayText, colour::Green, colour::Gray};
    return table[(index - 1) % 6];
}

namespace {

// Keeps the pen position in unrounded pixels so that points far outside the surface are cut to the
// visible part before anything is rounded to an integer.
class Drawer {
public:
    Drawer(Surface& surface, const PlotView& view, Pen* lastPen) : surface_(surface), view_(view), lastPen_(lastPen) {}

    void SetPen(const Pen& pen) {
        pen_ = pen;
        surface_.SetPen(pen);
        if (lastPen_) *lastPen_ = pen;
    }
    const Pen& pen() const { return pen_; }

    void MoveTo(Extended x, Extended y) {
        px_ = PixelXf(view_, x);
        py_ = PixelYf(view_, y);
    }

    void LineTo(Extended x, Extended y) {
        Extended ax = px_, ay = py_;
        Extended bx = PixelXf(view_, x), by = PixelYf(view_, y);
        px_ = bx;
        py_ = by;
        if (!ClipSegment(ax, ay, bx, by, -margin_, -margin_, view_.width + margin_, view_.height + margin_)) return;
        const int iax = Round(ax), iay = Round(ay), ibx = Round(bx), iby = Round(by);
        if (!at_ || iax != atX_ || iay != atY_) surface_.MoveTo(iax, iay);
        surface_.LineTo(ibx, iby);
        at_ = true;
        atX_ = ibx;
        atY_ = iby;
    }

    // A line between two world points.
    void Line(Extended xa, Extended ya, Extended xb, Extended yb) {
        MoveTo(xa, ya);
        LineTo(xb, yb);
    }

private:
    // Halves to even in the default rounding mode; nearbyint would save and restore the whole
    // floating-point environment on every call, a quarter of a drawing's time.
    static int Round(Extended v) { return static_cast<int>(std::rint(v)); }

    Surface& surface_;
    PlotView view_;
    Pen* lastPen_;
    Pen pen_;
    const Extended margin_ = 16; // room for wide pens past the edges
    Extended px_ = 0, py_ = 0;
    bool at_ = false; // the surface's pen position is known
    int atX_ = 0, atY_ = 0;
};

// 10^trunc(log10(size / 10)); the logarithm of a size that is not positive fails as arithmetic.
Extended GridStep(double low, double high) {
    const Extended size = static_cast<Extended>(high) - low;
    if (std::isnan(size) || size < 0) Raise(kind::InvalidOp, msg::InvalidOperation);
    if (size == 0) Raise(kind::ZeroDivide, msg::DivisionByZero);
    return std::pow(10.0L, std::trunc(std::log10(size / 10)));
}

void DrawGrid(Drawer& d, const PlotRequest& r) {
    const Extended sx = GridStep(r.x1, r.x2);
    const Extended sy = GridStep(r.y1, r.y2);
    // Counted loops: near 1e20 adding 1 to k no longer changes it.
    auto lines = [](double low, double high, Extended step, auto draw) {
        const Extended first = std::trunc(low / step) - 1, last = std::trunc(high / step) + 1;
        const Extended count = last - first;
        if (!std::isfinite(count) || count < 0 || count > 100000) return;
        for (long i = 0; i <= static_cast<long>(count); ++i) draw((first + i) * step);
    };
    lines(r.x1, r.x2, sx, [&](Extended x) { d.Line(x, r.y1, x, r.y2); });
    lines(r.y1, r.y2, sy, [&](Extended y) { d.Line(r.x1, y, r.x2, y); });
}

class ColourCycle {
public:
    void Advance(Drawer& d) {
        Pen p = d.pen();
        p.colour = CurveColour(index_);
        d.SetPen(p);
        index_ = index_ % 6 + 1;
    }

private:
    int index_ = 1;
};

bool Sample(CompiledSampler& f, Extended at, Extended& value) {
    CheckStop();
    return f.TryAt(at, value) && std::isfinite(value);
}

void DrawFunction(Drawer& d, const CompiledExpression& formula, const PlotRequest& r) {
    CompiledSampler f(formula, "x");
    const int n = r.divisions;
    auto xAt = [&](int j) { return (static_cast<Extended>(r.x2) - r.x1) * j / n + r.x1; };
    int j = 0;
    Extended y = 0;
    while (j < n && !Sample(f, xAt(j), y)) ++j;
    if (j >= n) return;
    d.MoveTo(xAt(j), y);
    for (; j < n; ++j) {
        Extended v;
        const Extended x = xAt(j + 1);
        if (!Sample(f, x, v)) continue;
        const Extended dy = std::fabs(v - y), dx = std::fabs(x - xAt(j));
        if (dy < 20 * dx || dy < 0.1L || r.joinAll)
            d.LineTo(x, v);
        else
            d.MoveTo(x, v);
        y = v;
    }
}

// Stored variables other than the curve's own x (t, for parametric curves, is x by now) are read; a missing
// one reads 0 without a prompt, since a picture is drawn again whenever the window needs it.
CompiledExpression CompileFormula(const std::string& formula) {
    ScopedValue<bool> quiet(AskForMissingVariables(), false);
    return CompileExpression(formula, true, "x");
}

void DrawOrdinary(Drawer& d, ColourCycle& cycle, const PlotRequest& r) {
    std::string rest = r.formulas;
    while (!rest.empty()) {
        std::string formula;
        const auto semi = rest.find(';');
        if (semi == std::string::npos) {
            formula = rest;
            rest.clear();
        } else {
            formula = rest.substr(0, semi);
            rest.erase(0, semi + 1);
        }
        const CompiledExpression f = CompileFormula(formula);
        try {
            DrawFunction(d, f, r);
            cycle.Advance(d);
        } catch (const EngineError& e) {
            if (EndsEvaluation(e)) throw;
        }
    }
}

void DrawParametric(Drawer& d, ColourCycle& cycle, const PlotRequest& r) {
    const TextStack items = SplitList(ReplaceVariableName(r.formulas, "t", "x"), ';');
    const int n = r.divisions;
    auto tAt = [&](int j) { return (r.t2 - r.t1) * j / n + r.t1; };
    for (int i = 1; i <= items.count() / 2; ++i) {
        const CompiledExpression formulaX = CompileFormula(items[2 * i - 1]);
        const CompiledExpression formulaY = CompileFormula(items[2 * i]);
        CompiledSampler fx(formulaX, "x"), fy(formulaY, "x");
        Extended lastX = 0, lastY = 0;
        // Each coordinate keeps the latest value it produced.
        auto both = [&](Extended t) {
            Extended v;
            if (!Sample(fx, t, v)) return false;
            lastX = v;
            if (!Sample(fy, t, v)) return false;
            lastY = v;
            return true;
        };
        int j = 0;
        while (j < n && !both(tAt(j))) ++j;
        if (j < n) {
            d.MoveTo(lastX, lastY);
            for (; j < n; ++j) {
                if (both(tAt(j + 1)))
                    d.LineTo(lastX, lastY);
                else
                    d.MoveTo(lastX, lastY);
            }
        }
        cycle.Advance(d);
    }
}

} // namespace

std::string ReplaceVariableName(const std::string& text, const std::string& name, const std::string& replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsNameStart(text[i])) {
            // A digit run outside a name is a number: "2t" holds the name t.
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        const bool call = end < text.size() && text[end] == '(';
        if (!call && text.compare(i, end - i, name) == 0 && end - i == name.size())
            out += replacement;
        else
            out.append(text, i, end - i);
        i = end;
    }
    return out;
}

void PlotGraph(Surface& surface, const PlotRequest& r, Pen* lastPen) {
    ToolScope tool;
    PlotView view{r.x1, r.x2, r.y1, r.y2, surface.Width(), surface.Height()};
    Drawer d(surface, view, lastPen);
    d.SetPen({colour::Black, PenStyle::Dotted, 1});
    if (r.clear) surface.FillRect(0, 0, view.width, view.height, colour::White);
    DrawGrid(d, r);
    d.SetPen({colour::Black, PenStyle::Solid, 2});
    d.Line(r.x1, 0, r.x2, 0);
    d.Line(0, r.y1, 0, r.y2);
    d.SetPen({colour::Black, PenStyle::Solid, 1});
    ColourCycle cycle;
    if (r.mode == 0)
        DrawOrdinary(d, cycle, r);
    else if (r.mode == 1)
        DrawParametric(d, cycle, r);
    ToolScope::Check();
}

void MarkPoint(Surface& surface, const PlotView& view, Extended x, Extended y, const Pen& pen) {
    const Extended px = PixelXf(view, x), py = PixelYf(view, y);
    const int margin = 8;
    if (!(px > -margin && px < view.width + margin && py > -margin && py < view.height + margin)) return;
    surface.SetPen({pen.colour, PenStyle::Solid, 1});
    surface.Circle(static_cast<int>(std::nearbyint(px)), static_cast<int>(std::nearbyint(py)), 5, colour::White);
}

PlotLimits PanLimits(const PlotLimits& c, const PlotLimits& e, PanDirection direction) {
    const Extended w = (static_cast<Extended>(c.x2) - c.x1) / 20, h = (static_cast<Extended>(c.y2) - c.y1) / 20;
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

PlotLimits ZoomIn(const PlotLimits& c, Extended mx, Extended my, int f) {
    return {static_cast<double>(mx + (static_cast<Extended>(c.x1) - c.x2) / 2 / f),
            static_cast<double>(mx + (static_cast<Extended>(c.x2) - c.x1) / 2 / f),
            static_cast<double>(my + (static_cast<Extended>(c.y1) - c.y2) / 2 / f),
            static_cast<double>(my + (static_cast<Extended>(c.y2) - c.y1) / 2 / f)};
}

PlotLimits ZoomOut(const PlotLimits& c, Extended mx, Extended my, int f) {
    return OrderLimits({static_cast<double>(mx + (static_cast<Extended>(c.x1) - c.x2) * f / 2),
                        static_cast<double>(mx + (static_cast<Extended>(c.x2) - c.x1) * f / 2),
                        static_cast<double>(my + (static_cast<Extended>(c.y1) - c.y2) * f / 2),
                        static_cast<double>(my + (static_cast<Extended>(c.y2) - c.y1) * f / 2)});
}

PlotLimits OrderLimits(PlotLimits l) {
    if (l.x1 > l.x2) std::swap(l.x1, l.x2);
    if (l.y1 > l.y2) std::swap(l.y1, l.y2);
    return l;
}

} // namespace drovane
