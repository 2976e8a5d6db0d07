// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/plot/picture.h"
#include "tests/test_support.h"

namespace drovane::test {
namespace {

// Saves a small drawn picture as BMP, PNG and JPEG, reads each file back with a decoder kept apart
// from the encoder under test, and compares size and pixels with the surface it came from. The
// three decoders return the same struct, tightly packed RGB, so one parameterised test serves all
// formats through a function pointer. A file that a decoder rejects by returning early leaves
// width and height at 0, which the size assertions catch before a pixel is read. Two further tests
// cover choosing a format from a path and refusing an empty surface or an unwritable path.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // top row first
    Rgb At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Reads n bytes as a little-endian number, starting from the highest: 2C 01 gives 1, then 1 << 8 |
// 0x2C = 300. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
// higher bits. The caller must ensure that at + n lies within b.
uint32_t Le(const std::string& b, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Just enough of a BMP reader for 24-bit uncompressed files, either row order.
Decoded DecodeBmp(const std::string& b) {
    Decoded d;
    // The length test comes first because the header reads after it reach up to byte 33.
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0 || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) return d;
    const uint32_t offset = Le(b, 10, 4);
    // Height is signed: a negative value marks rows stored top first, a positive one bottom first.
    const int w = static_cast<int32_t>(Le(b, 18, 4)), h = static_cast<int32_t>(Le(b, 22, 4));
    const int rows = h < 0 ? -h : h;
    // Rows are padded to a multiple of four bytes: 67 pixels take 201 bytes, stored as 204.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    if (Le(b, 2, 4) != b.size() || offset + rowBytes * rows > b.size()) return d;
    d.width = w;
    d.height = rows;
    d.rgb.resize(static_cast<std::size_t>(w) * rows * 3);
    for (int y = 0; y < rows; ++y) {
        // With h = 45, output row 0 comes from stored row 44.
        const std::size_t src = offset + rowBytes * static_cast<std::size_t>(h > 0 ? rows - 1 - y : y);
        // Pixels are stored blue, green, red, hence the 2 - c that swaps them into RGB.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                d.rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint8_t>(b[src + static_cast<std::size_t>(x) * 3 + (2 - c)]);
    }
    return d;
}

Decoded DecodeJpeg(const std::string& b) {
    Decoded d;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The error manager must be attached before the decompressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(b.data()), b.size());
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        // Reading the header sets a default colour space, so this override has to follow it and
        // precede the start, which also fixes the output size.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        d.width = static_cast<int>(info.output_width);
        d.height = static_cast<int>(info.output_height);
        d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
        // jpeg_read_scanlines advances output_scanline itself, which is what ends this loop.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = &d.rgb[static_cast<std::size_t>(info.output_scanline) * d.width * 3];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return d;
}

Decoded DecodePng(const std::string& b) {
    Decoded d;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, b.data(), b.size())) return d;
    // The format must be set before PNG_IMAGE_SIZE, which derives the bytes per pixel from it: 67
    // × 45 × 3 = 9045.
    img.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, d.rgb.data(), 0, nullptr)) return {};
    d.width = static_cast<int>(img.width);
    d.height = static_cast<int>(img.height);
    return d;
}

// Four blocks of colour; an odd width so that BMP rows need padding.
RasterSurface Quadrants(int w, int h) {
    RasterSurface s(w, h);
    // FillRect draws its border with the current pen, so the pen takes the fill colour to keep
    // each block uniform.
    s.SetPen({colour::Red, PenStyle::Solid, 1});
    s.FillRect(0, 0, w / 2, h / 2, colour::Red);
    s.SetPen({colour::Blue, PenStyle::Solid, 1});
    s.FillRect(w / 2, 0, w, h / 2, colour::Blue);
    s.SetPen({colour::Green, PenStyle::Solid, 1});
    s.FillRect(0, h / 2, w / 2, h, colour::Green);
    return s; // the bottom-right block stays white
}

// A tolerance of 0 demands exact equality at every pixel; any other value is the allowed
// difference per channel and limits the check to block centres.
struct FormatCase {
    PictureFormat format;
    const char* file;
    Decoded (*decode)(const std::string&);
    int tolerance; // JPEG is lossy
};

class PictureTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureTest, DecodesToSameSizeAndColours) {
    const FormatCase c = GetParam();
    const RasterSurface s = Quadrants(67, 45);
    TempDir dir;
    ASSERT_TRUE(SavePicture(s.View(), c.file, c.format));
    const Decoded d = c.decode(ReadAll(c.file));
    ASSERT_EQ(d.width, 67) << c.file;
    ASSERT_EQ(d.height, 45) << c.file;
    // Every pixel for lossless formats; block centres for JPEG.
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 67; ++x) {
            // Blocks split at column 33 and row 22, so the remainders are positions within a
            // block. Columns 9 to 24 and rows 7 to 15 keep away from the edges, where JPEG blends
            // neighbouring colours.
            const bool centre = (x % 33 > 8 && x % 33 < 25) && (y % 22 > 6 && y % 22 < 16);
            if (c.tolerance && !centre) continue;
            const Rgb want = s.Pixel(x, y), got = d.At(x, y);
            ASSERT_NEAR(got.r, want.r, c.tolerance) << c.file << " " << x << "," << y;
            ASSERT_NEAR(got.g, want.g, c.tolerance) << c.file << " " << x << "," << y;
            ASSERT_NEAR(got.b, want.b, c.tolerance) << c.file << " " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureTest,
                         ::testing::Values(FormatCase{PictureFormat::Bmp, "a.bmp", DecodeBmp, 0},
                                           FormatCase{PictureFormat::Png, "a.png", DecodePng, 0},
                                           FormatCase{PictureFormat::Jpeg, "a.jpg", DecodeJpeg, 24}));

// Case is ignored and only the last ending counts, so "a.bmp.txt" has no format; neither has
// "png", which lacks a dot.
TEST(Picture, FormatFromFileEnding) {
    const struct {
        const char* path;
        std::optional<PictureFormat> format;
    } rows[] = {{"g.BMP", PictureFormat::Bmp},     {"g.jpg", PictureFormat::Jpeg},
                {"g.JPEG", PictureFormat::Jpeg},   {"g.jpe", PictureFormat::Jpeg},
                {"dir/g.Png", PictureFormat::Png}, {"g.gif", std::nullopt},
                {"a.bmp.txt", std::nullopt},       {"png", std::nullopt}};
    for (const auto& row : rows) EXPECT_EQ(PictureFormatOf(row.path), row.format) << row.path;
}

TEST(Picture, NothingDrawnSavesNothing) {
    TempDir dir;
    const RasterSurface empty(0, 0);
    for (PictureFormat f : {PictureFormat::Bmp, PictureFormat::Jpeg, PictureFormat::Png}) {
        EXPECT_TRUE(EncodePicture(empty.View(), f).empty());
        EXPECT_FALSE(SavePicture(empty.View(), "x.out", f));
    }
    // The three attempts share this name, so one check after the loop is enough.
    EXPECT_FALSE(std::filesystem::exists("x.out"));
    // An unwritable place fails without a trace.
    EXPECT_FALSE(SavePicture(Quadrants(4, 4).View(), "no/such/dir/x.png", PictureFormat::Png));
}

} // namespace
} // namespace drovane::test
