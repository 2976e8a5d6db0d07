// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/plot/picture.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/text/text_file.h"

namespace drovane {

namespace {

bool Drawable(const ImageView& image) {
    return image.width > 0 && image.height > 0 && image.rgb != nullptr && image.stride >= image.width * 3;
}

void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// The library's own handler ends the process; jump back to the encoder instead.
void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Kept free of objects with destructors: the library may jump out of it.
bool CompressJpeg(const ImageView& image, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFail;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb + static_cast<std::ptrdiff_t>(info.next_scanline) * image.stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void PngWrite(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void PngFlush(png_structp) {}

// Kept free of objects with destructors: the library may jump out of it.
bool CompressPng(const ImageView& image, std::string& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Drawings are flat colour and thin lines: unfiltered rows come out 5 % larger than with adaptive
    // filtering, in half the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.rgb + static_cast<std::ptrdiff_t>(y) * image.stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EndsWith(const std::string& text, const char* ending) {
    const std::size_t n = std::strlen(ending);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != ending[i]) return false;
    return true;
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    if (EndsWith(path, ".bmp")) return PictureFormat::Bmp;
    if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg") || EndsWith(path, ".jpe")) return PictureFormat::Jpeg;
    if (EndsWith(path, ".png")) return PictureFormat::Png;
    return std::nullopt;
}

std::string EncodeBmp(const ImageView& image) {
    if (!Drawable(image)) return {};
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::string out;
    out.reserve(54 + dataBytes);
    out += "BM";
    PutLe(out, 54 + dataBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4); // BITMAPINFOHEADER
    PutLe(out, static_cast<uint32_t>(image.width), 4);
    PutLe(out, static_cast<uint32_t>(image.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4); // no compression
    PutLe(out, dataBytes, 4);
    PutLe(out, 3780, 4); // 96 dots per inch
    PutLe(out, 3780, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    const std::size_t header = out.size();
    out.resize(header + dataBytes, '\0');
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = image.rgb + static_cast<std::ptrdiff_t>(image.height - 1 - y) * image.stride;
        char* dst = &out[header + static_cast<std::size_t>(y) * rowBytes];
        for (int x = 0; x < image.width; ++x) {
            dst[3 * x] = static_cast<char>(src[3 * x + 2]);
            dst[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
            dst[3 * x + 2] = static_cast<char>(src[3 * x]);
        }
    }
    return out;
}

std::string EncodeJpeg(const ImageView& image) {
    if (!Drawable(image)) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string out;
    if (CompressJpeg(image, &buffer, &size) && buffer) out.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string EncodePng(const ImageView& image) {
    if (!Drawable(image)) return {};
    std::string out;
    return CompressPng(image, out) ? out : std::string();
}

std::string EncodePicture(const ImageView& image, PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return EncodeBmp(image);
    case PictureFormat::Jpeg:
        return EncodeJpeg(image);
    case PictureFormat::Png:
        return EncodePng(image);
    }
    return {};
}

bool SavePicture(const ImageView& image, const std::string& path, PictureFormat format) {
    const std::string bytes = EncodePicture(image, format);
    return !bytes.empty() && WriteFileAtomic(path, bytes);
}

} // namespace drovane
