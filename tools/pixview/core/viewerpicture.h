#pragma once
// The picture viewer's pictures: a POF picture (through TPofBitmap) or a
// BMP file read by its ending, and the shown picture saved as a BMP file.
// File names are UTF-8.

#include <string>

#include "platform/image/image.h"

namespace pixview {

image::TStatus LoadViewerPicture(const std::string& path, image::TRaster& out);
image::TStatus SaveViewerBitmap(const std::string& path, const image::TRaster& r);

// The status line's texts (UTF-8).
std::string LoadedText(const std::string& path, const image::TRaster& r);
std::string LoadErrorText(const std::string& path);
std::string SavedText(const std::string& path);
std::string SaveErrorText(const std::string& path);
// The name the save dialog starts with: the file's name with ".bmp".
std::string BitmapNameFor(const std::string& path);

}  // namespace pixview
