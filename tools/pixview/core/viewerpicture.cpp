// The picture viewer's pictures (see viewerpicture.h).
#include "tools/pixview/core/viewerpicture.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "pictures/pof/pof.h"

namespace pixview {

image::TStatus LoadViewerPicture(const std::string& path, image::TRaster& out) {
  // Emptied first, so an unsupported name or an unreadable file does not leave the previous
  // picture in out.
  out = image::TRaster{};
  switch (image::FormatOfName(path)) {
    case image::kFmtPof: {
      std::vector<uint8_t> data;
      if (const image::TStatus st = image::ReadWholeFile(path, data); st != image::kOk) return st;
      // The POF reader wants a stream, so the bytes are copied into a string by range, which keeps
      // zero bytes.
      std::istringstream in(std::string(data.begin(), data.end()));
      pof::TPofBitmap bitmap;
      const image::TStatus st = bitmap.LoadFromStream(in);
      if (st != image::kOk) return st;
      return bitmap.ToRaster(out);
    }
    case image::kFmtBmp: {
      std::vector<uint8_t> data;
      const image::TStatus st = image::ReadWholeFile(path, data);
      if (st != image::kOk) return st;
      return image::ReadBmp(data.data(), data.size(), out);
    }
    default: return image::kUnsupported;
  }
}

image::TStatus SaveViewerBitmap(const std::string& path, const image::TRaster& r) {
  // A raster without area is refused before the file is touched.
  if (r.width <= 0 || r.height <= 0) return image::kWriteFailed;
  return image::WriteWholeFile(path, image::WriteBmp(r));
}

std::string LoadedText(const std::string& path, const image::TRaster& r) {
  // Shows the file name without its folder, while the other messages give the path as passed.
  return std::filesystem::path(path).filename().string() + " ->  šířka: " + std::to_string(r.width) +
         "  výška: " + std::to_string(r.height);
}
std::string LoadErrorText(const std::string& path) {
  return "Při načítání souboru \"" + path + "\" se vyskytla chyba.";
}
std::string SavedText(const std::string& path) { return path + " byl úspěšně uložen."; }
std::string SaveErrorText(const std::string& path) {
  return "Při ukládání souboru \"" + path + "\" se vyskytla chyba.";
}

std::string BitmapNameFor(const std::string& path) {
  std::filesystem::path p(path);
  // Only the last ending is replaced: "/a/plan.v2.pof" becomes "/a/plan.v2.bmp", and "plan"
  // becomes "plan.bmp". A name that already ends in ".bmp" comes back unchanged, so the suggestion
  // is then the loaded file itself.
  p.replace_extension(".bmp");
  return p.string();
}

}  // namespace pixview
