// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plot/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/prompting.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/plot/raster.h"

namespace drovane {

// With x1 = -10, x2 = 10 and width 200, x = 0 gives 200 * 10 / 20 = 100. Equal limits make the
// divisor zero and the result not finite, which ClipSegment rejects.
Extended PixelXf(const PlotView& v, Extended x) {
    return static_cast<Extended>(v.width) * (x - v.x1) / (static_cast<Extended>(v.x2) - v.x1);
}
// Rows grow downwards while y grows upwards, so the distance is taken from the top limit y2 and
// both differences are negative: y = 5 between -10 and 10 at height 200 gives 200 * -5 / -20 = 50.
Extended PixelYf(const PlotView& v, Extended y) {
    return static_cast<Extended>(v.height) * (y - v.y2) / (static_cast<Extended>(v.y1) - v.y2);
}
// Inverse of PixelXf: px = 50 in a view 200 pixels wide from -10 to 10 gives -10 + 20 * 50 / 200 =
// -5. The width must not be zero.
Extended WorldX(const PlotView& v, Extended px) {
    return v.x1 + (static_cast<Extended>(v.x2) - v.x1) * px / static_cast<Extended>(v.width);
}
Extended WorldY(const PlotView& v, Extended py) {
    return v.y2 + (static_cast<Extended>(v.y1) - v.y2) * py / static_cast<Extended>(v.height);
}

// Each pass moves one outside end onto one edge. In the square 0 to 10, the segment (5, 5)-(25,
// 15) is first cut at y = 10 to (15, 10), then at x = 10 to (10, 7.5). The ends may have been
// moved even when the result is false, so callers pass copies.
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
        // Both ends lie beyond the same edge. Past this test the ends share no outside bit, so the
        // divisors below cannot be zero: the other end is on the inner side of the edge being cut.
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

// The index counts from 1, and 7 would wrap to the first entry again; 0 or less would index before
// the table.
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
    Drawer(Surface& surface, const PlotView& view, Pen* lastPen, int scale)
        : surface_(surface), view_(view), lastPen_(lastPen), scale_(scale), margin_(16 * scale) {}

    // pen.width in pixels of the layout; the surface's pen is scale times as wide.
    void SetPen(const Pen& pen) {
        pen_ = pen;
        surface_.SetPen({pen.colour, pen.style, pen.width * scale_});
        if (lastPen_) *lastPen_ = pen;
    }
    const Pen& pen() const { return pen_; }

    void MoveTo(Extended x, Extended y) { MoveToPixel(PixelXf(view_, x), PixelYf(view_, y)); }
    void LineTo(Extended x, Extended y) { LineToPixel(PixelXf(view_, x), PixelYf(view_, y)); }

    void MoveToPixel(Extended px, Extended py) {
        px_ = px;
        py_ = py;
    }
    void LineToPixel(Extended bx, Extended by) {
        Extended ax = px_, ay = py_;
        px_ = bx;
        py_ = by;
        if (!ClipSegment(ax, ay, bx, by, -margin_, -margin_, view_.width + margin_, view_.height + margin_)) return;
        const int iax = Round(ax), iay = Round(ay), ibx = Round(bx), iby = Round(by);
        if (iax == ibx && iay == iby) return; // a refined curve's steps often stay within one pixel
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
    static int Round(Extended v) { return static_cast<int>(std::lrint(v)); }

    Surface& surface_;
    PlotView view_;
    Pen* lastPen_;
    Pen pen_;
    const int scale_;
    const Extended margin_; // room for wide pens past the edges
    Extended px_ = 0, py_ = 0;
    bool at_ = false; // the surface's pen position is known
    int atX_ = 0, atY_ = 0;
};

// The multiples of step between low and high, with one more on each side; none when there would be an
// absurd number of them. Counted: near 1e20 adding 1 to k no longer changes it.
template <class Draw> void EachMultiple(double low, double high, Extended step, Draw draw) {
    const Extended first = std::floor(low / step) - 1, last = std::ceil(high / step) + 1;
    const Extended count = last - first;
    if (!std::isfinite(count) || count < 0 || count > 100000) return;
    for (long i = 0; i <= static_cast<long>(count); ++i) draw((first + i) * step);
}

void DrawGrid(Drawer& d, const PlotRequest& r, Extended sx, Extended sy) {
    EachMultiple(r.x1, r.x2, sx, [&](Extended x) { d.Line(x, r.y1, x, r.y2); });
    EachMultiple(r.y1, r.y2, sy, [&](Extended y) { d.Line(r.x1, y, r.x2, y); });
}

// Ticks across the axes and their labels beside them; an axis out of sight is drawn along the nearest edge.
// Sizes are in pixels of the layout times the scale, and a label is placed from its unscaled half width, so that
// at scale 2 every label pixel is a square of 2 at twice the place it has at scale 1.
void DrawTicks(Surface& s, const PlotRequest& r, const PlotView& view, Extended sx, Extended sy, int k) {
    const int w = view.width, h = view.height;
    auto clampInt = [](Extended v, int lo, int hi) {
        if (!(v >= lo)) return lo; // NaN too
        return v > hi ? hi : static_cast<int>(std::rint(v));
    };
    const int axisRow = clampInt(PixelYf(view, 0), 0, h - 1);
    const int axisColumn = clampInt(PixelXf(view, 0), 0, w - 1);
    const int gap = 3 * k, tick = 3 * k, glyphHeight = kGlyphHeight * k;
    // Labels below the x axis, or above it at the bottom edge; left of the y axis, or right of it at the left edge.
    const bool labelsBelow = axisRow + tick + gap + glyphHeight < h;
    const bool labelsLeft = axisColumn > 40 * k;
    s.SetPen({colour::Black, PenStyle::Solid, k});
    int lastRight = -1000000;
    EachMultiple(r.x1, r.x2, sx, [&](Extended x) {
        const Extended pf = PixelXf(view, x);
        if (!(pf >= 0 && pf <= w)) return;
        const int px = static_cast<int>(std::rint(pf));
        s.MoveTo(px, axisRow - tick);
        s.LineTo(px, axisRow + tick + 1);
        if (std::fabs(x) < sx / 2) return; // the origin is the crossing of the axes
        const std::string text = TickLabel(x, sx);
        const int tw = TextWidth(text, k);
        const int left = px - k * (TextWidth(text) / 2);
        if (left < 1 || left + tw > w - 1 || left < lastRight + 4 * k) return;
        const int top = labelsBelow ? axisRow + tick + gap : axisRow - tick - gap - glyphHeight;
        if (top < 1) return;
        DrawText(s, left, top, text, kLabelColour, k);
        lastRight = left + tw;
    });
    int lastTop = 1000000;
    EachMultiple(r.y1, r.y2, sy, [&](Extended y) {
        const Extended pf = PixelYf(view, y);
        if (!(pf >= 0 && pf <= h)) return;
        const int py = static_cast<int>(std::rint(pf));
        s.MoveTo(axisColumn - tick, py);
        s.LineTo(axisColumn + tick + 1, py);
        if (std::fabs(y) < sy / 2) return;
        const std::string text = TickLabel(y, sy);
        const int tw = TextWidth(text, k);
        const int top = py - k * (kGlyphHeight / 2);
        if (top < 1 || top + glyphHeight > h - 1 || top + glyphHeight + 2 * k > lastTop) return;
        const int left = labelsLeft ? axisColumn - tick - gap - tw : axisColumn + tick + gap;
        if (left < 1 || left + tw > w - 1) return;
        DrawText(s, left, top, text, kLabelColour, k);
        lastTop = top;
    });
}

class ColourCycle {
public:
    // Called after a curve, not before it, so the first curve keeps the black pen set by PlotGraph
    // and the second is red. The pen left after the last curve already has the next colour. Width
    // and style are kept.
    void Advance(Drawer& d) {
        Pen p = d.pen();
        p.colour = CurveColour(index_);
        d.SetPen(p);
        index_ = index_ % 6 + 1;
    }

private:
    int index_ = 1;
};

// Between two samples the plotter follows the curve by halving: a step whose ends lie farther apart on the
// screen than kNear is halved until it is near enough, so that steep stretches come out smooth. A step that
// is still long once it can be halved no more (the evaluator's resolution, or kDepth halvings) is a break:
// the function jumps there or runs off to infinity, and the pen lifts. Where a value fails, halving finds
// the edge of the domain and the curve runs up to it.
constexpr Extended kNear = 2; // pixels
constexpr int kDepth = 64;    // halvings of one sample step at most: 0.04 comes down to 2e-21
constexpr int kBudget = 1024; // evaluations per pixel column of a step, for curves that wave faster than any step
constexpr Extended kEdge = 2; // pixels around the surface where the curve is still followed closely

struct CurvePoint {
    Extended t = 0;
    bool ok = false;
    Extended px = 0, py = 0; // unrounded pixels
};

// Evaluate(t, x, y): the curve's world point at t, false where it has none.
template <class Evaluate> class CurveTracer {
public:
    // divisions: the number of sample steps, which share a budget in proportion to the picture's width.
    CurveTracer(Drawer& d, const PlotView& view, int divisions, bool measureX, Evaluate evaluate)
        : d_(d), view_(view), measureX_(measureX), evaluate_(evaluate),
          budget_(kBudget * static_cast<int>(std::max(1LL, (view.width + divisions - 1LL) / divisions))) {}

    CurvePoint At(Extended t) {
        CurvePoint p{t};
        Extended x = 0, y = 0;
        if (!evaluate_(t, x, y)) return p;
        return Point(t, x, y);
    }
    CurvePoint Point(Extended t, Extended x, Extended y) const {
        CurvePoint p{t};
        if (!std::isfinite(x) || !std::isfinite(y)) return p;
        p.px = PixelXf(view_, x);
        p.py = PixelYf(view_, y);
        p.ok = std::isfinite(p.px) && std::isfinite(p.py); // beyond the extended range in pixels: not drawable
        return p;
    }

    // The first sample; then each following one with the sample before it.
    void Start(const CurvePoint& p) {
        if (p.ok) d_.MoveToPixel(p.px, p.py);
    }
    void Step(const CurvePoint& a, const CurvePoint& b) {
        left_ = budget_;
        if (a.ok && b.ok)
            Span(a, b, 0);
        else if (a.ok)
            ToEnd(a, b, 0);
        else if (b.ok)
            FromStart(a, b, 0);
    }

private:
    CurvePoint Sample(Extended t) {
        CheckStop();
        --left_;
        return At(t);
    }

    bool Near(const CurvePoint& a, const CurvePoint& b) const {
        auto near = [&](Extended ax, Extended ay, Extended bx, Extended by) {
            return std::fabs(by - ay) <= kNear && (!measureX_ || std::fabs(bx - ax) <= kNear);
        };
        if (near(a.px, a.py, b.px, b.py)) return true; // most steps: no clipping needed
        Extended ax = a.px, ay = a.py, bx = b.px, by = b.py;
        if (!ClipSegment(ax, ay, bx, by, -kEdge, -kEdge, view_.width + kEdge, view_.height + kEdge))
            return true; // nothing of it shows
        return near(ax, ay, bx, by);
    }
    // From beyond one edge to beyond the opposite one.
    bool Across(const CurvePoint& a, const CurvePoint& b) const {
        auto opposite = [](Extended u, Extended v, Extended size) {
            return (u < 0 && v > size) || (u > size && v < 0);
        };
        return opposite(a.py, b.py, view_.height) || (measureX_ && opposite(a.px, b.px, view_.width));
    }
    // The middle of a step, or false when the evaluator cannot tell it from the ends: it rounds its
    // variable to 15 significant digits.
    static bool Middle(const CurvePoint& a, const CurvePoint& b, Extended& m) {
        m = (a.t + b.t) / 2;
        return m != a.t && m != b.t && std::fabs(b.t - a.t) > std::fabs(m) * 1e-16L;
    }

    // Both ends defined, the pen at a; it ends at b.
    void Span(const CurvePoint& a, const CurvePoint& b, int depth) {
        if (Near(a, b)) {
            d_.LineToPixel(b.px, b.py);
            return;
        }
        Extended m;
        const bool halvable = depth < kDepth && Middle(a, b, m);
        if (!halvable || left_ <= 0) {
            // Out of halvings the step is a break. Out of budget it is joined, unless it runs through the
            // whole picture, as a branch does on its way to infinity.
            if (!halvable || Across(a, b))
                d_.MoveToPixel(b.px, b.py);
            else
                d_.LineToPixel(b.px, b.py);
            return;
        }
        const CurvePoint p = Sample(m);
        if (p.ok) {
            Span(a, p, depth + 1);
            Span(p, b, depth + 1);
        } else {
            ToEnd(a, p, depth + 1);
            FromStart(p, b, depth + 1);
        }
    }

    // a defined, the pen there; b not: the curve runs on up to the edge of its domain.
    void ToEnd(const CurvePoint& a, const CurvePoint& b, int depth) {
        Extended m;
        if (depth >= kDepth || left_ <= 0 || !Middle(a, b, m)) return;
        const CurvePoint p = Sample(m);
        if (p.ok) {
            Span(a, p, depth + 1);
            ToEnd(p, b, depth + 1);
        } else {
            ToEnd(a, p, depth + 1);
        }
    }

    // a not defined, b defined: the curve starts at the edge of its domain; the pen ends at b.
    void FromStart(const CurvePoint& a, const CurvePoint& b, int depth) {
        Extended m;
        if (depth >= kDepth || left_ <= 0 || !Middle(a, b, m)) {
            d_.MoveToPixel(b.px, b.py);
            return;
        }
        const CurvePoint p = Sample(m);
        if (p.ok) {
            FromStart(a, p, depth + 1);
            Span(p, b, depth + 1);
        } else {
            FromStart(p, b, depth + 1);
        }
    }

    Drawer& d_;
    const PlotView& view_;
    const bool measureX_; // parametric curves: steps count across as well as up
    Evaluate evaluate_;
    const int budget_;
    int left_ = 0;
};

// The samples go through the block sampler a stretch at a time, so that independent ones overlap in the
// processor; where a sample can have effects, one at a time, in their own order.
class SampleBlock {
public:
    explicit SampleBlock(int ahead) : size_(ahead > 1 ? 512 : 1), ts_(size_), values_(size_), ok_(size_) {}
    int size() const { return size_; }
    Extended* ts() { return ts_.data(); }
    // Values of the first count times; ok(i) tells which are defined.
    void Fill(CompiledSampler& f, int count) {
        for (int i = 0; i < count;) {
            const int done = f.TryAtEach(&ts_[i], count - i, &values_[i]);
            std::fill(ok_.begin() + i, ok_.begin() + i + done, 1);
            i += done;
            if (i < count) ok_[i++] = 0;
        }
    }
    void Keep(const SampleBlock& other, int count) {
        for (int i = 0; i < count; ++i) ok_[i] = ok_[i] && other.ok_[i];
    }
    bool ok(int i) const { return ok_[i] != 0; }
    Extended value(int i) const { return values_[i]; }

private:
    int size_;
    std::vector<Extended> ts_, values_;
    std::vector<uint8_t> ok_;
};

Extended SampleAt(Extended from, Extended to, int j, int n) {
    return (to - from) * j / n + from;
}

bool Defined(CompiledSampler& f, Extended at, Extended& value) {
    CheckStop();
    return f.TryAt(at, value) && std::isfinite(value);
}

void DrawFunction(Drawer& d, const CompiledExpression& formula, const PlotRequest& r, const PlotView& view) {
    CompiledSampler f(formula, "x");
    const int n = r.divisions;
    if (n <= 0) return;
    auto evaluate = [&](Extended t, Extended& x, Extended& y) {
        x = t;
        return Defined(f, t, y);
    };
    CurveTracer tracer(d, view, n, false, evaluate);
    SampleBlock block(f.Ahead());
    CurvePoint last;
    bool started = false;
    for (int j0 = 0; j0 <= n; j0 += block.size()) {
        CheckStop();
        const int count = std::min(block.size(), n + 1 - j0);
        for (int i = 0; i < count; ++i) block.ts()[i] = SampleAt(r.x1, r.x2, j0 + i, n);
        block.Fill(f, count);
        for (int i = 0; i < count; ++i) {
            const Extended x = block.ts()[i];
            const CurvePoint p = block.ok(i) ? tracer.Point(x, x, block.value(i)) : CurvePoint{x};
            if (r.joinAll) {
                // Every defined sample joined to the one before, across jumps and poles alike.
                if (p.ok) {
                    if (started)
                        d.LineToPixel(p.px, p.py);
                    else
                        d.MoveToPixel(p.px, p.py);
                    started = true;
                }
                continue;
            }
            if (started)
                tracer.Step(last, p);
            else
                tracer.Start(p);
            started = true;
            last = p;
        }
    }
}

// Stored variables other than the curve's own x (t, for parametric curves, is x by now) are read; a missing
// one reads 0 without a prompt, since a picture is drawn again whenever the window needs it.
CompiledExpression CompileFormula(const std::string& formula) {
    ScopedValue<bool> quiet(AskForMissingVariables(), false);
    return CompileExpression(formula, true, "x");
}

void DrawOrdinary(Drawer& d, ColourCycle& cycle, const PlotRequest& r, const PlotView& view) {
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
            DrawFunction(d, f, r, view);
            cycle.Advance(d);
        } catch (const EngineError& e) {
            if (EndsEvaluation(e)) throw;
        }
    }
}

void DrawParametric(Drawer& d, ColourCycle& cycle, const PlotRequest& r, const PlotView& view) {
    const TextStack items = SplitList(ReplaceVariableName(r.formulas, "t", "x"), ';');
    const int n = r.divisions;
    for (int i = 1; i <= items.count() / 2; ++i) {
        const CompiledExpression formulaX = CompileFormula(items[2 * i - 1]);
        const CompiledExpression formulaY = CompileFormula(items[2 * i]);
        CompiledSampler fx(formulaX, "x"), fy(formulaY, "x");
        if (n > 0) {
            auto evaluate = [&](Extended t, Extended& x, Extended& y) {
                return Defined(fx, t, x) && Defined(fy, t, y);
            };
            CurveTracer tracer(d, view, n, true, evaluate);
            // Y is asked only where X is defined when either can have effects.
            const bool oneByOne = fx.Ahead() <= 1 || fy.Ahead() <= 1;
            SampleBlock blockX(oneByOne ? 1 : fx.Ahead()), blockY(oneByOne ? 1 : fy.Ahead());
            CurvePoint last;
            for (int j0 = 0; j0 <= n; j0 += blockX.size()) {
                CheckStop();
                const int count = std::min(blockX.size(), n + 1 - j0);
                for (int k = 0; k < count; ++k) blockX.ts()[k] = blockY.ts()[k] = SampleAt(r.t1, r.t2, j0 + k, n);
                blockX.Fill(fx, count);
                if (!oneByOne || blockX.ok(0)) blockY.Fill(fy, count);
                blockY.Keep(blockX, count);
                for (int k = 0; k < count; ++k) {
                    const Extended t = blockX.ts()[k];
                    const CurvePoint p =
                        blockY.ok(k) ? tracer.Point(t, blockX.value(k), blockY.value(k)) : CurvePoint{t};
                    if (j0 + k == 0)
                        tracer.Start(p);
                    else
                        tracer.Step(last, p);
                    last = p;
                }
            }
        }
        cycle.Advance(d);
    }
}

} // namespace

// With t replaced by x, "Sqrt(t)+2t" becomes "Sqrt(x)+2x": Sqrt is copied because a parenthesis
// follows it, and the digit 2 is copied alone, so the t behind it starts a name.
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
        // The loop advances only if each character that starts a name also counts as a name
        // character; otherwise end would stay at i.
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
    const int scale = std::clamp(r.scale, 1, 16);
    Drawer d(surface, view, lastPen, scale);
    d.SetPen({colour::Black, PenStyle::Dotted, 1});
    if (r.clear) surface.FillRect(0, 0, view.width, view.height, colour::White);
    const Extended sx = TickStep(r.x1, r.x2, view.width, kTickSpacingX * scale);
    const Extended sy = TickStep(r.y1, r.y2, view.height, kTickSpacingY * scale);
    DrawGrid(d, r, sx, sy);
    d.SetPen({colour::Black, PenStyle::Solid, 2});
    d.Line(r.x1, 0, r.x2, 0);
    d.Line(0, r.y1, 0, r.y2);
    DrawTicks(surface, r, view, sx, sy, scale);
    d.SetPen({colour::Black, PenStyle::Solid, 1});
    ColourCycle cycle;
    if (r.mode == 0)
        DrawOrdinary(d, cycle, r, view);
    else if (r.mode == 1)
        DrawParametric(d, cycle, r, view);
    ToolScope::Check();
}

void MarkPoint(Surface& surface, const PlotView& view, Extended x, Extended y, const Pen& pen, int scale) {
    const Extended px = PixelXf(view, x), py = PixelYf(view, y);
    const int margin = 8 * scale;
    if (!(px > -margin && px < view.width + margin && py > -margin && py < view.height + margin)) return;
    surface.SetPen({pen.colour, PenStyle::Solid, scale});
    surface.Circle(static_cast<int>(std::nearbyint(px)), static_cast<int>(std::nearbyint(py)), 5 * scale,
                   colour::White);
}

} // namespace drovane
