// The pictures port, clipboard picture file names and the bitmap saver.

#include "kernel/expansion/pictureport.h"

#include <cctype>

#include "platform/text/codepage.h"

namespace {
IPicturePort* g_port = nullptr;
TClipboardBitmapSaver g_saver = nullptr;
}  // namespace

void PicturePortSet(IPicturePort* port) { g_port = port; }
IPicturePort* PicturePort() { return g_port; }

std::string ClipboardPictureFileName(const std::string& folder, const std::string& drawingName, int16_t slot) {
  // ASCII letters and digits only, upper case: the picture's file name keeps
  // no letter a file system or another program could spell otherwise.
  std::string name;
  for (unsigned char c : drawingName)
    if (std::isalnum(c) && name.size() < 16) name += char(plat::CharUpper(plat::kAsciiCase, c));
  std::string f = folder;
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f + "CLPBRD0" + std::to_string(slot) + (name.empty() ? "" : "_" + name) + ".BMP";
}

void ClipboardBitmapSetSaver(TClipboardBitmapSaver saver) { g_saver = saver; }

bool ClipboardBitmapSave(const std::string& file, int32_t& width, int32_t& height) {
  width = height = 0;
  return g_saver && g_saver(file, width, height);
}
