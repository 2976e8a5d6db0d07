// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plot/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace drovane {

// Draws into one array of RGB bytes, three to a pixel, row after row from the top. A line runs
// from LineTo through ClipSegment and Segment to PenDot, which stamps the pen through Plot; Fill
// and Circle call Plot themselves, while FillRect writes its inside directly and outlines it with
// LineTo. Pen, pen position and dot phase persist between calls, so SetPen and MoveTo belong
// before the lines they govern. DrawText uses only Surface::Fill and so works on any surface.
RasterSurface::RasterSurface(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 255) {}

void RasterSurface::SetPen(const Pen& pen) {
    pen_ = pen;
}

Rgb RasterSurface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return colour::White;
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
}

// Pixels outside are dropped here because wide pens and circle outlines reach over the border. At
// width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
void RasterSurface::Plot(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

// A wide pen covers a square of its width, its top-left quarter on the line.
void RasterSurface::PenDot(int x, int y) {
    // The phase counts steps along the path, not painted pixels, and moves only for dotted pens.
    // Even steps paint, so a line begun with MoveTo starts with a dot.
    if (pen_.style == PenStyle::Dotted && (dotPhase_++ & 1u)) return;
    const int w = std::max(1, pen_.width);
    // Width 3 gives offsets -1 to 1, width 2 gives 0 to 1: an even pen reaches further right and
    // down.
    const int from = -(w - 1) / 2;
    for (int dy = from; dy < from + w; ++dy)
        for (int dx = from; dx < from + w; ++dx) Plot(x + dx, y + dy, pen_.colour);
}

void RasterSurface::Segment(int x0, int y0, int x1, int y1) {
    // Bresenham, the end point excluded so that joined segments draw their corners once.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is kept negative, so one error term serves both axes. From (0, 0) to (3, 1) it starts at
    // 3 - 1 = 2 and the loop paints (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        PenDot(x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void RasterSurface::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

void RasterSurface::LineTo(int x, int y) {
    // Cut to the picture first, so a far-off end costs nothing.
    const Extended m = std::max(2, pen_.width) + 1;
    Extended ax = penX_, ay = penY_, bx = x, by = y;
    // The uncut end is stored before clipping can return early; otherwise the next line of a
    // polyline would start from the wrong point.
    penX_ = x;
    penY_ = y;
    if (!ClipSegment(ax, ay, bx, by, -m, -m, width_ + m, height_ + m)) return;
    const int iax = static_cast<int>(std::lround(ax)), iay = static_cast<int>(std::lround(ay));
    const int ibx = static_cast<int>(std::lround(bx)), iby = static_cast<int>(std::lround(by));
    Segment(iax, iay, ibx, iby);
}

void RasterSurface::FillRect(int x1, int y1, int x2, int y2, Rgb fill) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int cx1 = std::max(x1, 0), cy1 = std::max(y1, 0);
    const int cx2 = std::min(x2, width_), cy2 = std::min(y2, height_);
    if (cx1 < cx2 && cy1 < cy2) {
        const std::size_t rowBytes = static_cast<std::size_t>(cx2 - cx1) * 3;
        uint8_t* first = &pixels_[(static_cast<std::size_t>(cy1) * width_ + cx1) * 3];
        // Only the first row is written pixel by pixel; the others are copied from it.
        for (int x = 0; x < cx2 - cx1; ++x) first[3 * x] = fill.r, first[3 * x + 1] = fill.g, first[3 * x + 2] = fill.b;
        for (int y = cy1 + 1; y < cy2; ++y)
            std::memcpy(&pixels_[(static_cast<std::size_t>(y) * width_ + cx1) * 3], first, rowBytes);
    }
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    // The outline is drawn with the ordinary pen calls, so the caller's pen position is put back
    // afterwards.
    const int savedX = penX_, savedY = penY_;
    MoveTo(x1, y1);
    LineTo(x2 - 1, y1);
    LineTo(x2 - 1, y2 - 1);
    LineTo(x1, y2 - 1);
    LineTo(x1, y1);
    penX_ = savedX;
    penY_ = savedY;
}

void RasterSurface::Fill(int x1, int y1, int x2, int y2, Rgb fill) {
    // Bounds are cut before looping, so parts outside cost nothing. Reversed corners paint nothing
    // here, whereas FillRect swaps them.
    for (int y = std::max(y1, 0); y < std::min(y2, height_); ++y)
        for (int x = std::max(x1, 0); x < std::min(x2, width_); ++x) Plot(x, y, fill);
}

void RasterSurface::Circle(int cx, int cy, int radius, Rgb fill) {
    // Only circles that touch the picture are drawn, and only their part inside it is filled.
    const long long left = static_cast<long long>(cx) - radius, right = static_cast<long long>(cx) + radius;
    const long long top = static_cast<long long>(cy) - radius, bottom = static_cast<long long>(cy) + radius;
    if (radius < 0 || right < 0 || bottom < 0 || left >= width_ || top >= height_) return;
    // The squares are taken in 64 bits, since a large radius squared would overflow int.
    const long long r2 = static_cast<long long>(radius) * radius;
    for (long long y = std::max(top, 0LL); y <= std::min(bottom, height_ - 1LL); ++y)
        for (long long x = std::max(left, 0LL); x <= std::min(right, width_ - 1LL); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r2) Plot(static_cast<int>(x), static_cast<int>(y), fill);
    if (radius > width_ + height_) {
        // Walking the whole outline of a huge circle would take long; test the visible pixels instead.
        for (long long y = std::max(top, 0LL); y <= std::min(bottom, height_ - 1LL); ++y)
            for (long long x = std::max(left, 0LL); x <= std::min(right, width_ - 1LL); ++x) {
                const double d = std::sqrt(static_cast<double>((x - cx) * (x - cx) + (y - cy) * (y - cy)));
                if (std::fabs(d - radius) < 0.5) Plot(static_cast<int>(x), static_cast<int>(y), pen_.colour);
            }
        return;
    }
    // Midpoint circle outline, one pixel per octant step.
    int x = radius, y = 0, err = 1 - radius;
    // Walks one octant and mirrors it. Radius 3 starts with err -2 and visits (3, 0), (3, 1) and
    // (2, 2); x steps inwards only when err is not negative.
    while (x >= y) {
        const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : pts) Plot(cx + p[0], cy + p[1], pen_.colour);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

namespace {

// 5x7 glyphs, one byte a row, the high bit of the five the left column.
struct Glyph {
    char c;
    uint8_t rows[kGlyphHeight];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
};

} // namespace

int TextWidth(std::string_view text, int scale) {
    // The gap after the last glyph is left out: two characters at scale 1 take 2 * 6 - 1 = 11
    // pixels.
    return text.empty() ? 0 : scale * (static_cast<int>(text.size()) * kGlyphAdvance - (kGlyphAdvance - kGlyphWidth));
}

void DrawText(Surface& s, int x, int y, std::string_view text, Rgb colour, int scale) {
    for (const char c : text) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != c) continue;
            for (int row = 0; row < kGlyphHeight; ++row) {
                // Runs of set pixels, one fill each.
                for (int col = 0; col < kGlyphWidth;) {
                    // 0x10 is the leftmost column. The second row of '1', 0x0C, has columns 1 and
                    // 2 set and becomes one fill from 1 to 3.
                    if (!(g.rows[row] & (0x10 >> col))) {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end < kGlyphWidth && (g.rows[row] & (0x10 >> end))) ++end;
                    s.Fill(x + scale * col, y + scale * row, x + scale * end, y + scale * (row + 1), colour);
                    col = end;
                }
            }
            break;
        }
        // Runs for characters without a glyph too, which leaves their gap.
        x += scale * kGlyphAdvance;
    }
}

} // namespace drovane
