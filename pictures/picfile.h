#pragma once
// Picture files as the drawing program loads them: LoadImageFile makes the
// bitmap a picture slot keeps, PictureFileInfo reports a file's size and
// form (a POF only by its header and size). Names are platform texts
// (ANSI, as the kernel keeps them), opened through plat::OsPath.

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/base/shortstr.h"
#include "platform/image/image.h"

// Message n of the message file as a platform text (ANSI), for boxes.
std::string PictureMessage(int n);
// The message-file text of a picture reader's status ("" for kOk), naming
// the file; a platform text (ANSI) for message boxes.
std::string PictureErrorText(image::TStatus status, const std::string& file);

// The bitmap of a picture file, chosen by its ending (BMP, ICO, JPG, PNG,
// TIF, TIFF, in any letter case). A missing file gives the 32 x 32 red-cross
// picture; WMF and EMF, which are not read, give the red cross too, with a
// message naming the format in *error; other endings (POF and ".jpeg"
// among them) an empty 0 x 0 bitmap. A damaged file gives nothing and its
// message in *error.
std::unique_ptr<image::TRaster> LoadImageFile(const std::string& name, std::string* error = nullptr);
// The red-cross picture: 32 x 32, a cross of width 3 on white.
image::TRaster RedCrossPicture();

// Width, height and a flag of a picture file: for a POF (".POF" anywhere
// in the name, any case) from its header, the flag 1 for the packed form;
// for other pictures the flag 1 when the picture is monochrome. 0 on
// success; -1 for a POF that cannot be opened or is damaged (outputs 0),
// for a missing file (outputs untouched) and for a file that cannot be
// loaded (its message in *error).
int16_t PictureFileInfo(PCStr name, int16_t& width, int16_t& height, uint8_t& flag, std::string* error = nullptr);
int16_t PictureFileInfo(const std::string& name, int16_t& width, int16_t& height, uint8_t& flag,
                        std::string* error = nullptr);
// The name contains ".POF" in either letter case.
bool IsPofName(const std::string& name);
