// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/plot/plot.h"

namespace drovane {

// Text in the engine's own bitmap font (digits, '-', '+', '.', 'E'; anything else leaves a gap), so that
// the window and the saved pictures carry the same labels. (x, y) is the top-left corner; at scale s each
// pixel of a glyph is a square of s by s.
inline constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kGlyphAdvance = 6;
int TextWidth(std::string_view text, int scale = 1);
void DrawText(Surface& surface, int x, int y, std::string_view text, Rgb colour, int scale = 1);

// Rows of RGB bytes, top row first; what the picture writers save.
struct ImageView {
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0; // bytes from one row to the next
    const uint8_t* rgb = nullptr;
};

// The engine's own drawing surface: an in-memory RGB picture, white at first.
class RasterSurface : public Surface {
public:
    RasterSurface(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(const Pen& pen) override;
    void FillRect(int x1, int y1, int x2, int y2, Rgb fill) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Circle(int cx, int cy, int radius, Rgb fill) override;
    void Fill(int x1, int y1, int x2, int y2, Rgb fill) override;

    Rgb Pixel(int x, int y) const;
    ImageView View() const { return {width_, height_, static_cast<std::ptrdiff_t>(width_) * 3, pixels_.data()}; }
    const Pen& pen() const { return pen_; }

private:
    void Plot(int x, int y, Rgb c);
    void PenDot(int x, int y);
    void Segment(int x0, int y0, int x1, int y1);

    int width_, height_;
    std::vector<uint8_t> pixels_;
    Pen pen_;
    int penX_ = 0, penY_ = 0;
    unsigned dotPhase_ = 0; // dotted pens keep their rhythm along a polyline
};

} // namespace drovane
