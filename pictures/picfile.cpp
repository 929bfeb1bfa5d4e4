// Picture file loading and probing.

#include "pictures/picfile.h"

#include <cctype>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "pictures/pof/pof.h"
#include "pictures/picmsgs.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {
std::string Msg(int n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}
}  // namespace

std::string PictureMessage(int n) {
  std::string text;
  OemToAnsiStr(Msg(n), text);
  return text;
}

std::string PictureErrorText(image::TStatus status, const std::string& file) {
  int n = 0;
  switch (status) {
    case image::kOk: return "";
    case image::kNoFile: n = kMsgPicNoFile; break;
    case image::kShort: n = kMsgPicShort; break;
    case image::kBadHeader: n = kMsgPicBadHeader; break;
    case image::kTooLarge: n = kMsgPicTooLarge; break;
    case image::kUnsupported: n = kMsgPicUnsupported; break;
    case image::kNoMemory: n = kMsgPicNoMemory; break;
    case image::kWriteFailed: n = kMsgPicWriteFailed; break;
    default: n = kMsgPicDamaged; break;
  }
  // Boxes take platform texts: the message is turned from the drawing's
  // code page into ANSI, the name is ANSI already.
  std::string text;
  OemToAnsiStr(Msg(n), text);
  return text + " " + file;
}

bool IsPofName(const std::string& name) {
  for (size_t i = 0; i + 4 <= name.size(); ++i)
    if (name[i] == '.' && plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(name[i + 1])) == 'P' &&
        plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(name[i + 2])) == 'O' &&
        plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(name[i + 3])) == 'F')
      return true;
  return false;
}

image::TRaster RedCrossPicture() {
  image::TRaster r;
  image::Allocate(r, 32, 32, 24);
  std::fill(r.pixels.begin(), r.pixels.end(), uint8_t(255));
  // Two lines (2, 2)-(29, 29) and (2, 29)-(29, 2) drawn with a pen 3 wide.
  auto dot = [&](int x, int y) {
    if (x < 0 || y < 0 || x > 31 || y > 31) return;
    uint8_t* p = &r.pixels[size_t(y * 32 + x) * 3];
    p[0] = 255, p[1] = 0, p[2] = 0;
  };
  for (int i = 2; i <= 29; ++i)
    for (int d = -1; d <= 1; ++d) {
      dot(i + d, i), dot(i, i + d);
      dot(i + d, 31 - i), dot(i, 31 - i + d);
    }
  return r;
}

std::unique_ptr<image::TRaster> LoadImageFile(const std::string& name, std::string* error) {
  if (error) error->clear();
  const image::TFormat f = image::FormatOfName(name);
  if (!plat::FileExists(name)) return std::make_unique<image::TRaster>(RedCrossPicture());
  switch (f) {
    case image::kFmtWmf:
    case image::kFmtEmf:
      if (error) {
        OemToAnsiStr(Msg(f == image::kFmtWmf ? kMsgPicWmf : kMsgPicEmf), *error);
        *error += " " + name;
      }
      return std::make_unique<image::TRaster>(RedCrossPicture());
    case image::kFmtBmp:
    case image::kFmtIco:
    case image::kFmtJpeg:
    case image::kFmtPng:
    case image::kFmtTiff: {
      auto r = std::make_unique<image::TRaster>();
      const image::TStatus s = image::ReadImageFile(plat::OsPath(name), *r);
      if (s == image::kOk) return r;
      if (error) *error = PictureErrorText(s, name);
      return nullptr;
    }
    default:
      return std::make_unique<image::TRaster>();
  }
}

int16_t PictureFileInfo(const std::string& name, int16_t& width, int16_t& height, uint8_t& flag,
                        std::string* error) {
  if (error) error->clear();
  if (IsPofName(name)) {
    pof::TPofInfo info;
    const image::TStatus s = pof::PofProbeFile(plat::OsPath(name), info);
    if (s != image::kOk) {
      width = height = 0;
      flag = 0;
      if (error && s != image::kNoFile) *error = PictureErrorText(s, name);
      return -1;
    }
    // The kernel carries sides as signed 16-bit numbers.
    if (info.width > 32767 || info.height > 32767) {
      width = height = 0;
      flag = 0;
      if (error) *error = PictureErrorText(image::kTooLarge, name);
      return -1;
    }
    width = int16_t(info.width), height = int16_t(info.height);
    flag = info.packed ? 1 : 0;
    return 0;
  }
  if (!plat::FileExists(name)) return -1;
  std::string why;
  auto r = LoadImageFile(name, &why);
  if (!r) {
    if (error) *error = why;
    return -1;
  }
  width = int16_t(r->width), height = int16_t(r->height);
  flag = r->monochrome ? 1 : 0;
  return 0;
}

int16_t PictureFileInfo(PCStr name, int16_t& width, int16_t& height, uint8_t& flag, std::string* error) {
  return PictureFileInfo(StrStd(name), width, height, flag, error);
}
