// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "engine/plot/raster.h"

namespace drovane {

enum class PictureFormat { Bmp, Jpeg, Png };

// By the file name's ending, ignoring case: .bmp, .jpg/.jpeg/.jpe, .png.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// The file's bytes. A picture without pixels cannot be encoded: the result is empty.
std::string EncodeBmp(const ImageView& image);  // Windows bitmap, 24 bits, rows bottom-up
std::string EncodeJpeg(const ImageView& image); // the JPEG library's default settings
std::string EncodePng(const ImageView& image);  // 8-bit RGB
std::string EncodePicture(const ImageView& image, PictureFormat format);

// Encodes and writes the file atomically; false on any failure (the old file stays).
bool SavePicture(const ImageView& image, const std::string& path, PictureFormat format);

} // namespace drovane
