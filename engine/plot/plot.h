// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/number_text.h"

namespace drovane {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb GrayText{109, 109, 109}; // the usual desktop colour of disabled text
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Gray{128, 128, 128};
} // namespace colour

enum class PenStyle { Solid, Dotted };

struct Pen {
    Rgb colour = colour::Black;
    PenStyle style = PenStyle::Solid;
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// What the plotter draws on: the engine's raster, or a window's painter. Pixel (0, 0) is the top-left
// corner. The plotter only passes coordinates within a small margin around the surface, so an
// implementation never sees a coordinate that could overflow.
class Surface {
public:
    virtual ~Surface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetPen(const Pen& pen) = 0;
    // Fills [x1, x2) x [y1, y2) with the fill colour and outlines it with the pen.
    virtual void FillRect(int x1, int y1, int x2, int y2, Rgb fill) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line from the pen position to (x, y), the end pixel excluded; the pen position becomes (x, y).
    virtual void LineTo(int x, int y) = 0;
    // A circle filled with the fill colour and outlined with the pen.
    virtual void Circle(int cx, int cy, int radius, Rgb fill) = 0;
    // Fills [x1, x2) x [y1, y2) with no outline: the pixels of text.
    virtual void Fill(int x1, int y1, int x2, int y2, Rgb fill) = 0;
};

// The world window and the pixel size of the picture.
struct PlotView {
    double x1 = -10, x2 = 10, y1 = -10, y2 = 10; // left, right, bottom, top
    int width = 0, height = 0;
};

// World to pixel, unrounded: x1 maps to column 0, x2 to column width, y2 to row 0, y1 to row height.
Extended PixelXf(const PlotView& view, Extended x);
Extended PixelYf(const PlotView& view, Extended y);
// Pixel to world, as the pointer's coordinates are shown.
Extended WorldX(const PlotView& view, Extended px);
Extended WorldY(const PlotView& view, Extended py);

// Cuts the segment a-b to the rectangle; false when nothing of it lies inside.
bool ClipSegment(Extended& ax, Extended& ay, Extended& bx, Extended& by, Extended xmin, Extended ymin, Extended xmax,
                 Extended ymax);

struct PlotRequest {
    std::string formulas;
    int mode = 0; // 0 y = f(x), 1 parametric pairs X(t); Y(t), anything else only grid and axes
    int divisions = 500;
    double x1 = -10, x2 = 10, y1 = -10, y2 = 10;
    Extended t1 = 0, t2 = 20;
    bool clear = true;
    bool joinAll = false; // mode 0: never lift the pen at jumps
    // Surface pixels to a pixel of the screen's layout: pens, ticks, their spacing and labels grow by it, so
    // that a picture for a screen at scale 2 is drawn at its own resolution and reads as the one at scale 1.
    int scale = 1;
};

// The distance between ticks (and grid lines): the smallest 1, 2 or 5 times a power of ten that leaves at
// least minSpacing pixels between neighbours across a range [low, high] drawn over pixels. A range that is
// empty or reversed raises the error of arithmetic on it.
Extended TickStep(double low, double high, int pixels, int minSpacing);
// A tick's value as its label reads: as many decimals as the step needs, an exponent for very large or
// small steps. The value is a multiple of step.
std::string TickLabel(Extended value, Extended step);
inline constexpr int kTickSpacingX = 64, kTickSpacingY = 40; // pixels between ticks at least
inline constexpr Rgb kLabelColour{64, 64, 64};

// The six colours curves take in turn, the first curve of a drawing being black.
Rgb CurveColour(int index); // index 1..6

// Draws background, grid, axes and curves. Errors of the window (x2 <= x1, y2 <= y1) and of compiling
// a formula are raised. lastPen, when given, always holds the pen the drawing has left so far: the one
// MarkPoint outlines with.
void PlotGraph(Surface& surface, const PlotRequest& request, Pen* lastPen = nullptr);

// A circle of radius 5 (times scale) around the pixel of (x, y), filled white, outlined with the pen's colour.
void MarkPoint(Surface& surface, const PlotView& view, Extended x, Extended y, const Pen& pen, int scale = 1);

// The graph window's arithmetic on its limits.
struct PlotLimits {
    double x1 = -10, x2 = 10, y1 = -10, y2 = 10;
    friend bool operator==(const PlotLimits&, const PlotLimits&) = default;
};
enum class PanDirection { Left, Right, Down, Up };
// The edits moved by a quarter of the current width or height.
PlotLimits PanLimits(const PlotLimits& current, const PlotLimits& edits, PanDirection direction);
// The limits moved so that the picture follows the pointer by (dx, dy) pixels of a picture of view's size.
PlotLimits DragLimits(const PlotView& view, int dx, int dy);
// Around the world point (mx, my): the visible size divided (in) or multiplied (out) by factor, the point
// staying where it is on the screen.
PlotLimits ZoomIn(const PlotLimits& current, Extended mx, Extended my, int factor);
PlotLimits ZoomOut(const PlotLimits& current, Extended mx, Extended my, int factor);

// Wheel zooming at a pixel of the picture. Rounding would make a zoom out after a zoom in at the same
// spot land a little off; the steps taken are remembered, so that undoing them returns to the very limits.
class WheelZoom {
public:
    // in: true to zoom in. The view holds the current limits and the picture's size.
    PlotLimits Step(const PlotView& view, int px, int py, int factor, bool in);
    void Forget() { steps_.clear(); }

private:
    struct Taken {
        PlotLimits before, after;
        int px, py, factor;
        bool in;
    };
    std::vector<Taken> steps_;
};

// The number of decimals a limit is shown with so that a thousandth of the visible size still shows; the
// limit's text with them, trailing zeros dropped (the internal form where fixed decimals would not do).
int LimitDecimals(double low, double high);
std::string LimitText(double value, int decimals);
// x1 <= x2 and y1 <= y2, swapping where needed.
PlotLimits OrderLimits(PlotLimits limits);

// Whole-name replacement of a variable as the tokenizer reads names: "t" in "Sqrt(t)+2t" but not in
// "Sqrt" or "t2".
std::string ReplaceVariableName(const std::string& text, const std::string& name, const std::string& replacement);

} // namespace drovane
