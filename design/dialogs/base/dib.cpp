// Device-independent pictures (see dib.h).
#include "design/dialogs/base/dib.h"

#include <cstdio>
#include <cstring>

#include "platform/image/image.h"
#include "platform/sys/files.h"

namespace {
constexpr uint16_t kTagBM = 19778;  // "BM"
constexpr uint64_t kMaxPixels = 256ull << 20;  // a picture beyond 256 MiB is refused

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// Bytes of one row padded to 4, or 0 when it does not fit 32 bits.
uint64_t RowBytes(int64_t width, int bits) { return ((uint64_t(width) * uint64_t(bits) + 31) / 32) * 4; }

// Run-length coded pixels (8 bits: compression 1, 4 bits: compression 2)
// unpacked into plain rows of the same depth, in the order the header's
// height gives (bottom row first unless it is negative). False for codes
// that end early or reach outside the picture, and for a picture beyond the
// readers' limits.
//
// A picture file may keep its rows coded; the drawing layer has no coded
// stretch, so the picture is kept unpacked (compression 0, the image size
// that of the rows) and reads and draws as any other.
bool UnpackRle(DibInfoHeader& h, std::vector<uint8_t>& pixels) {
  const int64_t height = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  if (!image::SizeAllowed(h.biWidth, height)) return false;
  std::vector<uint8_t> indexes(size_t(h.biWidth) * size_t(height), 0);
  if (image::DecodeRle(pixels.data(), pixels.size(), h.biBitCount, h.biWidth, height, h.biHeight < 0, indexes) !=
      image::kOk)
    return false;
  const uint64_t stride = RowBytes(h.biWidth, h.biBitCount);
  std::vector<uint8_t> rows(size_t(stride * uint64_t(height)), 0);
  for (int64_t y = 0; y < height; ++y) {  // y: rows from the top
    const int64_t stored = h.biHeight < 0 ? y : height - 1 - y;
    uint8_t* out = rows.data() + size_t(stored) * size_t(stride);
    const uint8_t* in = indexes.data() + size_t(y) * size_t(h.biWidth);
    for (int64_t x = 0; x < h.biWidth; ++x) {
      if (h.biBitCount == 8) out[x] = in[x];
      else out[x / 2] |= uint8_t((in[x] & 15) << (x % 2 ? 0 : 4));
    }
  }
  h.biCompression = 0, h.biSizeImage = uint32_t(rows.size());
  pixels.swap(rows);
  return true;
}
}  // namespace

int32_t DibAnzahlFarben(const DibInfoHeader& h) {
  // A 12-byte core header keeps its bit count in the 16 bits at offset 10
  // (after size, 16-bit width, height and planes), where a 40-byte header
  // has the high half of its height.
  const int bits = h.biSize == 12 ? U16(reinterpret_cast<const uint8_t*>(&h) + 10) : h.biBitCount;
  if (h.biSize == 40 && h.biClrUsed != 0) return int32_t(h.biClrUsed > 0x7fffffffu ? 0x7fffffff : h.biClrUsed);
  return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

int32_t DibIstWindowsHeader(const DibInfoHeader& h) { return h.biSize != 12; }

CDibBitmap::CDibBitmap() { Create(16, 16); }

void CDibBitmap::Release() {
  header_.clear();
  pixels_.clear();
}

int CDibBitmap::Create(int32_t w, int32_t h) {
  Release();
  if (w <= 0 || h <= 0 || uint64_t((w + 3) & ~3) * uint64_t(h) > kMaxPixels) return 0;
  header_.assign(1064, 0);
  pixels_.assign(size_t((w + 3) & ~3) * size_t(h), 0);
  DibInfoHeader hd{};
  hd.biSize = 40, hd.biWidth = w, hd.biHeight = h, hd.biPlanes = 1, hd.biBitCount = 8;
  std::memcpy(header_.data(), &hd, 40);
  for (int i = 0; i < 256; ++i) std::memset(header_.data() + 40 + 4 * i, i, 3);
  return 1;
}

template <class Read>
int CDibBitmap::Load(Read read, uint64_t available) {
  uint8_t file[14], info[40] = {};
  if (available < 14 + 12 || !read(0, file, 14)) return 0;
  if (U16(file) != kTagBM) return 0;
  const uint32_t fileSize = U32(file + 2), pixelOffset = U32(file + 10);
  if (!read(14, info, 4)) return 0;
  DibInfoHeader h{};
  uint64_t tableAt = 0;
  int entryBytes = 4;
  const uint32_t size = U32(info);
  if (size == 40) {
    if (available < 54 || !read(14, info, 40)) return 0;
    std::memcpy(&h, info, 40);
    tableAt = 54;
  } else if (size == 12) {
    if (!read(14, info, 12)) return 0;
    h.biSize = 40;  // stored as a 40-byte header
    h.biWidth = U16(info + 4), h.biHeight = U16(info + 6);
    h.biPlanes = U16(info + 8), h.biBitCount = U16(info + 10);
    tableAt = 26;
    entryBytes = 3;
  } else {
    return 0;
  }
  // The colour count as the header says, but never beyond the bytes there.
  DibInfoHeader counted = h;
  if (size == 12) counted.biClrUsed = 0;
  const uint64_t colours = uint64_t(DibAnzahlFarben(counted));
  if (colours > 65536 || tableAt + colours * entryBytes > available) return 0;
  // The pixels: what the header gives, checked against the real length and
  // against what width, height and depth need.
  if (pixelOffset < tableAt || pixelOffset > available || fileSize < pixelOffset) return 0;
  uint64_t pixelSize = uint64_t(fileSize) - pixelOffset;
  if (pixelSize > available - pixelOffset || pixelSize > kMaxPixels) return 0;
  const int64_t height = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  if (h.biWidth <= 0 || height == 0 || h.biPlanes != 1) return 0;
  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  if (h.biCompression == 0 && RowBytes(h.biWidth, bits) * uint64_t(height) > pixelSize) return 0;
  std::vector<uint8_t> header(colours <= 256 ? 1064 : 40 + 4 * colours, 0);
  std::memcpy(header.data(), &h, 40);
  std::vector<uint8_t> table(colours * entryBytes);
  if (!table.empty() && !read(tableAt, table.data(), table.size())) return 0;
  for (uint64_t i = 0; i < colours; ++i) std::memcpy(header.data() + 40 + 4 * i, table.data() + i * entryBytes, 3),
                                         header[40 + 4 * i + 3] = entryBytes == 4 ? table[i * 4 + 3] : 0;
  std::vector<uint8_t> pixels(pixelSize);
  if (pixelSize && !read(pixelOffset, pixels.data(), pixelSize)) return 0;
  const bool rle8 = h.biCompression == 1 && bits == 8, rle4 = h.biCompression == 2 && bits == 4;
  if (h.biCompression == 1 || h.biCompression == 2) {
    if (!(rle8 || rle4) || !UnpackRle(h, pixels)) return 0;  // a coding for another depth, or damaged codes
    std::memcpy(header.data(), &h, 40);
  }
  header_.swap(header);
  pixels_.swap(pixels);
  return 1;
}

int CDibBitmap::LoadFromMemory(const uint8_t* p, size_t length) {
  if (!p) return 0;
  return Load(
      [&](uint64_t at, uint8_t* out, uint64_t n) {
        if (at > length || n > length - at) return false;
        std::memcpy(out, p + at, n);
        return true;
      },
      length);
}

int CDibBitmap::LoadFile(const std::string& path, int64_t offset) {
  if (path.empty()) return 0;
  // The name is a platform text (the catalogue's folder and entry name).
  std::FILE* f = plat::OpenFileStream(path, "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long end = std::ftell(f);
  const int64_t start = offset > 0 ? offset : 0;
  int ok = 0;
  if (end >= 0 && start <= end) {
    ok = Load(
        [&](uint64_t at, uint8_t* out, uint64_t n) {
          return std::fseek(f, long(start + int64_t(at)), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
        },
        uint64_t(end - start));
  }
  std::fclose(f);
  return ok;
}

uint32_t CDibBitmap::Pixel(int32_t x, int32_t y) const {
  const DibInfoHeader* h = Header();
  if (!h || x < 0 || y < 0 || x >= h->biWidth) return 0;
  const int64_t height = h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight;
  if (y >= height || h->biCompression != 0) return 0;
  const int64_t row = h->biHeight < 0 ? y : height - 1 - y;  // rows are stored bottom-up
  const uint64_t stride = RowBytes(h->biWidth, h->biBitCount);
  const uint64_t at = uint64_t(row) * stride;
  if (at + stride > pixels_.size()) return 0;
  const uint8_t* r = pixels_.data() + at;
  auto colour = [&](uint32_t index) -> uint32_t {
    if (40 + 4 * uint64_t(index) + 4 > header_.size()) return 0;
    const uint8_t* c = header_.data() + 40 + 4 * index;
    return uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
  };
  switch (h->biBitCount) {
    case 1: return colour((r[x / 8] >> (7 - x % 8)) & 1);
    case 4: return colour((r[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    case 8: return colour(r[x]);
    case 24: return uint32_t(r[3 * x + 2]) << 16 | uint32_t(r[3 * x + 1]) << 8 | r[3 * x];
    case 32: return uint32_t(r[4 * x + 2]) << 16 | uint32_t(r[4 * x + 1]) << 8 | r[4 * x];
    default: return 0;
  }
}
