// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for `plot "Sin(x); Cos(x); x" --output g.png`: a white 700x560 picture with a grid, the two
// axes and three curves of 500 segments each, written as an unfiltered PNG like the plotter's. An optional second
// argument sets the segments per curve, as --n does for the plotter.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

namespace {

// Everything is drawn into the shared rgb buffer, which starts all white, and only then handed row
// by row to libpng. main maps coordinates from -10 to 10 to pixels with Px and Py and joins them
// with Line, which sets each pixel through Put. Later strokes overwrite earlier ones, so the grid
// goes first, then the axes, then the curves.
constexpr int kWidth = 700, kHeight = 560;
std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3, 255);

// Clips here so that callers need not: Px(10) is 700, one past the last column, and the curve y =
// x ends outside the picture too.
void Put(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

void Line(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Integer error stepping (Bresenham). The end point is not drawn: (0,0) to (3,1) sets (0,0),
    // (1,0) and (2,1), and the next segment starts at the point left out. Equal ends draw nothing.
    for (int e = dx + dy; x0 != x1 || y0 != y1;) {
        Put(x0, y0, r, g, b);
        const int e2 = 2 * e;
        if (e2 >= dy) e += dy, x0 += sx;
        if (e2 <= dx) e += dx, y0 += sy;
    }
}

int Px(long double x) {
    return static_cast<int>(std::lround(kWidth * (x + 10) / 20));
}
// Rows count downwards, hence 10 - y: Py(10) is 0 and Py(-10) is 560.
int Py(long double y) {
    return static_cast<int>(std::lround(kHeight * (10 - y) / 20));
}

} // namespace

int main(int argc, char** argv) {
    const char* output = argc > 1 ? argv[1] : "g.png";
    const long segments = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 500;
    // strtol gives 0 for text that is not a number, so such an argument ends here too.
    if (segments < 1) return 2;
    for (int i = -10; i <= 10; ++i) {
        Line(Px(i), 0, Px(i), kHeight, 192, 192, 192);
        Line(0, Py(i), kWidth, Py(i), 192, 192, 192);
    }
    Line(Px(0), 0, Px(0), kHeight, 0, 0, 0);
    Line(0, Py(0), kWidth, Py(0), 0, 0, 0);
    for (int curve = 0; curve < 3; ++curve) {
        auto f = [curve](long double x) { return curve == 0 ? sinl(x) : curve == 1 ? cosl(x) : x; };
        int x0 = Px(-10), y0 = Py(f(-10));
        for (long j = 1; j <= segments; ++j) {
            const long double x = -10 + 20.0L * j / segments;
            const int x1 = Px(x), y1 = Py(f(x));
            Line(x0, y0, x1, y1, curve == 0 ? 0 : 255, 0, curve == 1 ? 255 : 0);
            x0 = x1;
            y0 = y1;
        }
    }
    std::FILE* out = std::fopen(output, "wb");
    if (!out) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error in the calls below by jumping back to this point.
    if (setjmp(png_jmpbuf(png))) return 1;
    png_init_io(png, out);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) png_write_row(png, &rgb[static_cast<std::size_t>(y) * kWidth * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // fclose flushes what is still buffered, so a late write failure shows up only in its result.
    return std::fclose(out) == 0 ? 0 : 1;
}
