// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window's fields and a picture size: the first byte picks the mode and the ticks, the next two
// the size, the lines after them are the formulas, the divisions and the limits x1 x2 y1 y2 t1 t2. Drawing
// ends in a picture or an EngineError; the three writers encode any picture: the bitmap has its exact
// size, the PNG reads back pixel for pixel, the JPEG is one whole stream.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <png.h>
#include <vector>

#include "engine/plot/picture.h"
#include "engine/plot/plot.h"
#include "engine/plot/raster.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
// The window reads its limit fields as numbers; an empty or unreadable one keeps the default.
void ReadLimit(const std::string& text, double& into) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str()) into = v;
}

// A whole number as the window's field reads it; anything else keeps the default.
void ReadDivisions(const std::string& text, int& into) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX) into = static_cast<int>(v);
}

void CheckBmp(const ImageView& view) {
    const std::string bmp = EncodeBmp(view);
    const std::size_t row = (static_cast<std::size_t>(view.width) * 3 + 3) & ~std::size_t{3};
    if (bmp.size() != 54 + row * static_cast<std::size_t>(view.height) || bmp.substr(0, 2) != "BM") std::abort();
}

void CheckPng(const ImageView& view) {
    const std::string png = EncodePng(view);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) std::abort();
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
    if (static_cast<int>(image.width) != view.width || static_cast<int>(image.height) != view.height) std::abort();
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width * 3; ++x)
            if (pixels[static_cast<std::size_t>(y * view.width * 3 + x)] != view.rgb[y * view.stride + x]) std::abort();
}

void CheckJpeg(const ImageView& view) {
    const std::string jpeg = EncodeJpeg(view);
    if (jpeg.size() < 4 || jpeg.substr(0, 2) != "\xFF\xD8" || jpeg.substr(jpeg.size() - 2) != "\xFF\xD9") std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const fuzz::Input input(size);
    const int width = 1 + data[1] % 160, height = 1 + data[2] % 120;
    const std::vector<std::string> lines = fuzz::Fields(fuzz::AsText(data + 3, size - 3), 9);
    PlotRequest r;
    r.mode = data[0] % 3;
    r.clear = (data[0] & 4) == 0;
    r.joinAll = (data[0] & 8) != 0;
    r.formulas = lines[0];
    ReadDivisions(lines[1], r.divisions);
    ReadLimit(lines[2], r.x1);
    ReadLimit(lines[3], r.x2);
    ReadLimit(lines[4], r.y1);
    ReadLimit(lines[5], r.y2);
    double t1 = 0, t2 = 20;
    ReadLimit(lines[6], t1);
    ReadLimit(lines[7], t2);
    r.t1 = t1, r.t2 = t2;

    RasterSurface picture(width, height);
    Pen last;
    try {
        PlotGraph(picture, r, &last);
        if ((data[0] & 16) != 0) {
            const PlotView view{r.x1, r.x2, r.y1, r.y2, width, height};
            MarkPoint(picture, view, r.t1, r.t2, last);
        }
    } catch (const EngineError&) {
    }
    const ImageView view = picture.View();
    CheckBmp(view);
    CheckPng(view);
    CheckJpeg(view);
    return 0;
}
