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

#include "engine/core/shared_library.h"
#include "engine/text/text_file.h"

namespace drovane {

namespace {

// The encoders' libraries are opened by the first picture written (their sonames come from the build).
struct JpegLibrary {
    // The && chain stops at the first name that cannot be bound, so ok turns true only when the
    // whole set was found; the pointers after a failed one stay null.
    JpegLibrary() {
        ok = so.Bind(std_error, "jpeg_std_error") && so.Bind(create_compress, "jpeg_CreateCompress") &&
             so.Bind(mem_dest, "jpeg_mem_dest") && so.Bind(set_defaults, "jpeg_set_defaults") &&
             so.Bind(start_compress, "jpeg_start_compress") && so.Bind(write_scanlines, "jpeg_write_scanlines") &&
             so.Bind(finish_compress, "jpeg_finish_compress") && so.Bind(destroy_compress, "jpeg_destroy_compress");
    }
    SharedLibrary so{DROVANE_JPEG_SONAME};
    bool ok = false;
    // decltype only reads the type from the library's header and never uses the function, so the
    // program needs no link-time reference to it.
    decltype(&jpeg_std_error) std_error{};
    decltype(&jpeg_CreateCompress) create_compress{};
    decltype(&jpeg_mem_dest) mem_dest{};
    decltype(&jpeg_set_defaults) set_defaults{};
    decltype(&jpeg_start_compress) start_compress{};
    decltype(&jpeg_write_scanlines) write_scanlines{};
    decltype(&jpeg_finish_compress) finish_compress{};
    decltype(&jpeg_destroy_compress) destroy_compress{};
};

struct PngLibrary {
    PngLibrary() {
        ok = so.Bind(create_write_struct, "png_create_write_struct") &&
             so.Bind(create_info_struct, "png_create_info_struct") && so.Bind(set_longjmp_fn, "png_set_longjmp_fn") &&
             so.Bind(destroy_write_struct, "png_destroy_write_struct") && so.Bind(get_io_ptr, "png_get_io_ptr") &&
             so.Bind(set_write_fn, "png_set_write_fn") && so.Bind(set_IHDR, "png_set_IHDR") &&
             so.Bind(set_filter, "png_set_filter") && so.Bind(write_info, "png_write_info") &&
             so.Bind(write_row, "png_write_row") && so.Bind(write_end, "png_write_end");
    }
    SharedLibrary so{DROVANE_PNG_SONAME};
    bool ok = false;
    decltype(&png_create_write_struct) create_write_struct{};
    decltype(&png_create_info_struct) create_info_struct{};
    decltype(&png_set_longjmp_fn) set_longjmp_fn{};
    decltype(&png_destroy_write_struct) destroy_write_struct{};
    decltype(&png_get_io_ptr) get_io_ptr{};
    decltype(&png_set_write_fn) set_write_fn{};
    decltype(&png_set_IHDR) set_IHDR{};
    decltype(&png_set_filter) set_filter{};
    decltype(&png_write_info) write_info{};
    decltype(&png_write_row) write_row{};
    decltype(&png_write_end) write_end{};
};

// Null when the library or one of its functions is missing.
const JpegLibrary* Jpeg() {
    // Built on the first call and kept until the program ends. A failed load is remembered too, so
    // later calls return null without trying again.
    static const JpegLibrary library;
    return library.ok ? &library : nullptr;
}

const PngLibrary* Png() {
    static const PngLibrary library;
    return library.ok ? &library : nullptr;
}

bool Drawable(const ImageView& image) {
    // stride counts bytes and may exceed the pixels of a row: a width of 5 needs at least 15, and
    // 16 is fine too.
    return image.width > 0 && image.height > 0 && image.rgb != nullptr && image.stride >= image.width * 3;
}

// Lowest byte first, whatever the machine's own order: 54 in 4 bytes becomes 36 00 00 00 in hex.
// bytes may be 4 at most, or the shift would reach the width of v.
void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct JpegErrors {
    // Must stay the first member: JpegFail receives a pointer to it and casts that back to the
    // whole struct to find jump.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// The library's own handler ends the process; jump back to the encoder instead.
void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Kept free of objects with destructors: the library may jump out of it.
bool CompressJpeg(const JpegLibrary& jpeg, const ImageView& image, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    JpegErrors errors;
    // std_error fills in the whole manager, so error_exit is replaced after it; in the other order
    // the default handler would come back.
    info.err = jpeg.std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFail;
    if (setjmp(errors.jump)) {
        jpeg.destroy_compress(&info);
        return false;
    }
    // The header's usual jpeg_create_compress is a macro around this function, so the version and
    // struct size it would add are passed by hand. The library compares both with its own and
    // fails on a mismatch.
    jpeg.create_compress(&info, JPEG_LIB_VERSION, sizeof info);
    // With a null buffer and size 0 coming in, the library allocates the memory itself and
    // enlarges it as needed; the caller frees it.
    jpeg.mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, since the defaults are chosen from it.
    jpeg.set_defaults(&info);
    jpeg.start_compress(&info, TRUE);
    // write_scanlines advances next_scanline itself, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb + static_cast<std::ptrdiff_t>(info.next_scanline) * image.stride);
        jpeg.write_scanlines(&info, &row, 1);
    }
    // Writes out what is still held back and stores the final buffer and size, so it has to come
    // before destroy_compress.
    jpeg.finish_compress(&info);
    jpeg.destroy_compress(&info);
    return true;
}

// libpng hands back the pointer given to set_write_fn, here the output string. The callback has no
// other way to the library table, so it asks Png(), which is already loaded by then.
void PngWrite(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(Png()->get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void PngFlush(png_structp) {}

// Kept free of objects with destructors: the library may jump out of it.
bool CompressPng(const PngLibrary& lib, const ImageView& image, std::string& out) {
    png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = lib.create_info_struct(png);
    // This is what the png_jmpbuf macro expands to, called through the bound pointer. A later
    // libpng error returns here a second time with a non-zero value; png and info are not changed
    // after this point, so both are still valid for the clean-up.
    if (!info || setjmp(*lib.set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
        lib.destroy_write_struct(&png, &info);
        return false;
    }
    lib.set_write_fn(png, &out, PngWrite, PngFlush);
    lib.set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Drawings are flat colour and thin lines: unfiltered rows come out 5 % larger than with adaptive
    // filtering, in half the time.
    lib.set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    lib.write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        lib.write_row(png, const_cast<png_bytep>(image.rgb + static_cast<std::ptrdiff_t>(y) * image.stride));
    lib.write_end(png, info);
    lib.destroy_write_struct(&png, &info);
    return true;
}

// Only text is lowered, so ending must be given in lower case: "A.PNG" matches ".png".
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
    // Rows of a bitmap are padded to a multiple of 4 bytes: width 5 gives (15 + 3) & ~3 = 16,
    // width 4 stays at 12.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::string out;
    out.reserve(54 + dataBytes);
    out += "BM";
    // Size of the whole file: 14 bytes of file header, 40 of info header, then the pixels. A 5 by
    // 2 picture has 2 * 16 = 32 bytes of pixels and makes 86.
    PutLe(out, 54 + dataBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4); // BITMAPINFOHEADER
    PutLe(out, static_cast<uint32_t>(image.width), 4);
    // A positive height tells readers that the bottom row comes first, which the copying loop
    // below must match.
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
    // The zeros stay behind as the padding at the end of each row, which the loop does not write.
    out.resize(header + dataBytes, '\0');
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = image.rgb + static_cast<std::ptrdiff_t>(image.height - 1 - y) * image.stride;
        char* dst = &out[header + static_cast<std::size_t>(y) * rowBytes];
        for (int x = 0; x < image.width; ++x) {
            // A bitmap stores blue, green, red, so the outer two bytes change places.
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
    const JpegLibrary* jpeg = Jpeg();
    if (jpeg && CompressJpeg(*jpeg, image, &buffer, &size) && buffer)
        out.assign(reinterpret_cast<const char*>(buffer), size);
    // The library took this memory with malloc, so it is released with free; when no buffer was
    // made the pointer is null and free does nothing.
    std::free(buffer);
    return out;
}

std::string EncodePng(const ImageView& image) {
    const PngLibrary* png = Png();
    if (!Drawable(image) || !png) return {};
    std::string out;
    // A failure midway can leave the first part of a file in out; it is dropped, so callers see
    // either a complete picture or an empty string.
    return CompressPng(*png, image, out) ? out : std::string();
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
    // Reached only by a value outside the three enumerators; it counts as a failed encoding.
    return {};
}

bool SavePicture(const ImageView& image, const std::string& path, PictureFormat format) {
    const std::string bytes = EncodePicture(image, format);
    // Empty bytes are the encoders' sign of failure, so the file is not touched in that case.
    return !bytes.empty() && WriteFileAtomic(path, bytes);
}

} // namespace drovane
