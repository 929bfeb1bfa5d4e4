#pragma once
// CDibBitmap: one picture in device-independent form (a 40-byte info header
// with its colour table, and the pixel rows padded to 4 bytes), read from a
// whole picture file image in memory or from a file at a position. No
// toolkit here: the dialogs turn it into their own picture type.
//
// Every length a file states is checked against the bytes really there: the
// colour count, the pixel offset and size, and width x height x depth must
// fit, or the load fails and the object keeps its previous picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gdi { struct Dc; using HDC = Dc*; }

#pragma pack(push, 1)
// The 40-byte info header (BITMAPINFOHEADER's fields).
struct DibInfoHeader {
  uint32_t biSize;
  int32_t biWidth, biHeight;
  uint16_t biPlanes, biBitCount;
  uint32_t biCompression, biSizeImage;
  int32_t biXPelsPerMeter, biYPelsPerMeter;
  uint32_t biClrUsed, biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(DibInfoHeader) == 40);

// The number of colour-table entries: 2, 16 or 256 by depth (0 for other
// depths), a non-zero used-colour count of a 40-byte header first. The
// depth is the core header's when the size field is 12 (h then holds the
// core header's 12 bytes first).
int32_t DibAnzahlFarben(const DibInfoHeader& h);
// 1 when the header is a 40-byte one (not a 12-byte core header).
int32_t DibIstWindowsHeader(const DibInfoHeader& h);

class CDibBitmap {
 public:
  CDibBitmap();  // a 16 x 16 grey picture
  virtual ~CDibBitmap() = default;
  // An 8-bit grey picture of w x h, all pixels 0; 0 (no picture) when it
  // cannot be made.
  virtual int Create(int32_t w, int32_t h);
  // A whole picture file in memory ("BM" first), of length bytes.
  virtual int LoadFromMemory(const uint8_t* p, size_t length);
  // The picture at offset of the file (0: its start). 0 for an empty path,
  // a file that cannot be opened, a short read or a bad format.
  virtual int LoadFile(const std::string& path, int64_t offset);
  void Release();
  // The whole picture stretched to (0, 0, w, h) of a device context of the
  // drawing layer (dibdraw.cpp); false without a picture or context. The
  // layer has no separate halftone drawing, so DrawDib is Draw.
  int Draw(gdi::HDC dc, int32_t w, int32_t h) const;
  int DrawDib(gdi::HDC dc, int32_t w, int32_t h) const { return Draw(dc, w, h); }

  const DibInfoHeader* Header() const { return header_.empty() ? nullptr : reinterpret_cast<const DibInfoHeader*>(header_.data()); }
  // The colour table (blue, green, red, 0 per entry) after the header.
  const uint8_t* Colours() const { return header_.empty() ? nullptr : header_.data() + 40; }
  size_t HeaderBlockSize() const { return header_.size(); }
  const uint8_t* Bits() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  size_t BitsSize() const { return pixels_.size(); }
  int32_t Width() const { return Header() ? Header()->biWidth : 0; }
  int32_t Height() const { return Header() ? Header()->biHeight : 0; }
  // The colour of pixel (x, y), rows from the top, as 0xRRGGBB; 0 outside
  // the picture or for depths other than 1, 4, 8, 24 and 32.
  uint32_t Pixel(int32_t x, int32_t y) const;

 private:
  // Takes header, colours and pixels from a source that reads at offsets.
  template <class Read>
  int Load(Read read, uint64_t available);
  std::vector<uint8_t> header_, pixels_;
};
