// JPEG, PNG and TIFF through their libraries, from and to memory. The
// libraries' own error exits are caught (longjmp for libjpeg and libpng,
// handlers for libtiff) and become a status; their messages are kept off
// the terminal. Sizes are checked before any pixel memory is taken.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "platform/image/image.h"

namespace image {

// ---- JPEG -----------------------------------------------------------------------
namespace {

struct JpegErr {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  // The row of inks of a CMYK picture. It lives here, made before the jump
  // point, because a jump out of the reader skips the destructors of what
  // was made after it.
  std::vector<uint8_t> inks;
};
void JpegExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); }
// Warnings are counted, not printed.
void JpegQuiet(j_common_ptr c, int level) {
  if (level < 0) c->err->num_warnings++;
}
void JpegNoOutput(j_common_ptr) {}

}  // namespace

TStatus ReadJpeg(const uint8_t* data, size_t size, TRaster& out) {
  out = TRaster{};
  if (size < 4) return kShort;
  if (data[0] != 0xFF || data[1] != 0xD8) return kBadHeader;
  jpeg_decompress_struct cinfo;
  JpegErr err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegExit;
  err.mgr.emit_message = JpegQuiet;
  err.mgr.output_message = JpegNoOutput;
  volatile TStatus status = kDecode;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out = TRaster{};
    return status;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // libjpeg turns neither CMYK nor YCCK into RGB: those are asked for as
  // CMYK and converted below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return kTooLarge;
  }
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != (cmyk ? 4 : 3)) {
    jpeg_destroy_decompress(&cinfo);
    return kUnsupported;
  }
  if (TStatus s = Allocate(out, int32_t(cinfo.output_width), int32_t(cinfo.output_height), 24); s != kOk) {
    jpeg_destroy_decompress(&cinfo);
    return s;
  }
  // A file cut short reads as grey rows from libjpeg with a warning; the
  // warning count tells it apart from a whole picture.
  std::vector<uint8_t>& inks = err.inks;
  inks.assign(cmyk ? size_t(cinfo.output_width) * 4 : 0, 0);
  // Files with the Adobe marker (the usual CMYK JPEG) store the inks
  // inverted: 255 is no ink.
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    uint8_t* dst = out.pixels.data() + size_t(cinfo.output_scanline) * size_t(out.RowBytes());
    JSAMPROW row = cmyk ? inks.data() : dst;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (!cmyk) continue;
    for (size_t x = 0; x < cinfo.output_width; ++x) {
      const uint8_t* p = &inks[x * 4];
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) dst[x * 3 + c] = uint8_t(((inverted ? p[c] : 255u - p[c]) * k + 127) / 255);
    }
  }
  const bool warned = err.mgr.num_warnings > 0;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (warned) {
    out = TRaster{};
    return kShort;
  }
  return kOk;
}

// ---- PNG ------------------------------------------------------------------------
namespace {

struct PngSource {
  const uint8_t* data;
  size_t size, at;
};
void PngRead(png_structp p, png_bytep dst, png_size_t n) {
  auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
  if (n > s->size - s->at) png_error(p, "short");
  std::memcpy(dst, s->data + s->at, n);
  s->at += n;
}
void PngQuiet(png_structp, png_const_charp) {}
void PngFail(png_structp p, png_const_charp) { png_longjmp(p, 1); }
void PngWrite(png_structp p, png_bytep src, png_size_t n) {
  auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
  v->insert(v->end(), src, src + n);
}
void PngFlush(png_structp) {}

}  // namespace

TStatus ReadPng(const uint8_t* data, size_t size, TRaster& out) {
  out = TRaster{};
  if (size < 8) return kShort;
  if (png_sig_cmp(data, 0, 8)) return kBadHeader;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
  if (!png) return kNoMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kNoMemory;
  }
  PngSource src{data, size, 0};
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  volatile TStatus status = kDecode;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out = TRaster{};
    return src.at >= size ? kShort : status;
  }
  // A picture larger than the readers take is too large, not damaged: the
  // sides are read from the header chunk before libpng, whose own limit
  // would end in an error of its own.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    const auto be = [&](size_t at) {
      return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    };
    const uint32_t hw = be(16), hh = be(20);
    if (hw > 0 && hh > 0 && hw <= 0x7FFFFFFFu && hh <= 0x7FFFFFFFu && !SizeAllowed(hw, hh)) {
      png_destroy_read_struct(&png, &info, nullptr);
      return kTooLarge;
    }
  }
  png_set_read_fn(png, &src, PngRead);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeAllowed(w, h)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return kTooLarge;
  }
  // Every form as 8-bit red, green, blue, alpha; alpha is laid over white.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return kUnsupported;
  }
  status = kNoMemory;
  rgba.resize(size_t(w) * size_t(h) * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + size_t(y) * w * 4;
  status = kDecode;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  if (TStatus s = Allocate(out, int32_t(w), int32_t(h), 24); s != kOk) return s;
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
    const unsigned a = rgba[i * 4 + 3];
    for (int c = 0; c < 3; ++c) out.pixels[i * 3 + c] = uint8_t((rgba[i * 4 + c] * a + 255 * (255 - a)) / 255);
  }
  return kOk;
}

TStatus WritePng(const TRaster& r, std::vector<uint8_t>& out) {
  out.clear();
  if (!SizeAllowed(r.width, r.height) || int64_t(r.pixels.size()) < r.RowBytes() * r.height) return kBadHeader;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
  if (!png) return kNoMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return kNoMemory;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return kWriteFailed;
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  const bool indexed = r.bits == 8;
  png_set_IHDR(png, info, png_uint_32(r.width), png_uint_32(r.height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color pal[256];
  if (indexed) {
    for (int i = 0; i < 256; ++i) pal[i] = {r.palette[i * 3], r.palette[i * 3 + 1], r.palette[i * 3 + 2]};
    png_set_PLTE(png, info, pal, 256);
  }
  png_write_info(png, info);
  for (int32_t y = 0; y < r.height; ++y)
    png_write_row(png, const_cast<png_bytep>(r.pixels.data() + size_t(y) * size_t(r.RowBytes())));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return kOk;
}

// ---- TIFF -----------------------------------------------------------------------
namespace {

struct TiffSource {
  const uint8_t* data;
  toff_t size, at;
};
tsize_t TiffRead(thandle_t h, tdata_t buf, tsize_t n) {
  auto* s = static_cast<TiffSource*>(h);
  if (n < 0) return 0;
  const toff_t left = s->at < s->size ? s->size - s->at : 0;
  const toff_t take = toff_t(n) < left ? toff_t(n) : left;
  std::memcpy(buf, s->data + s->at, size_t(take));
  s->at += take;
  return tsize_t(take);
}
tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->at : s->size;
  s->at = base + off;
  return s->at;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->size; }
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Pictures that libtiff's RGBA interface does not take (16-bit CMYK among
// them), read strip by strip or tile by tile: contiguous samples of 8 or 16
// bits, grey, RGB or CMYK; further samples (alpha) are passed over.
TStatus ReadTiffSamples(TIFF* t, uint32_t w, uint32_t h, TRaster& out) {
  uint16_t bits = 0, spp = 1, photo = 0, planar = PLANARCONFIG_CONTIG, inkset = INKSET_CMYK,
           format = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo)) return kUnsupported;
  const int inks = photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE ? 1
                   : photo == PHOTOMETRIC_RGB                                          ? 3
                   : photo == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK          ? 4
                                                                                       : 0;
  if (!inks || spp < inks || (bits != 8 && bits != 16) || planar != PLANARCONFIG_CONTIG ||
      format != SAMPLEFORMAT_UINT)
    return kUnsupported;
  if (TStatus s = Allocate(out, int32_t(w), int32_t(h), 24); s != kOk) return s;
  const size_t pixelBytes = size_t(spp) * (bits / 8);
  auto value = [&](const uint8_t* p, int c) -> unsigned {
    if (bits == 8) return p[c];
    uint16_t v;
    std::memcpy(&v, p + size_t(c) * 2, 2);  // libtiff gives native order
    return (unsigned(v) * 255 + 32767) / 65535;
  };
  auto put = [&](const uint8_t* p, uint32_t x, uint32_t y) {
    uint8_t* d = out.pixels.data() + (size_t(y) * w + x) * 3;
    if (inks == 1) {
      const unsigned g = value(p, 0);
      d[0] = d[1] = d[2] = uint8_t(photo == PHOTOMETRIC_MINISWHITE ? 255 - g : g);
    } else if (inks == 3) {
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(value(p, c));
    } else {
      const unsigned k = 255 - value(p, 3);
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(((255 - value(p, c)) * k + 127) / 255);
    }
  };
  // One tile or strip at a time; a header that asks for more than a whole
  // picture of the largest size is damaged.
  constexpr tmsize_t kMaxChunk = tmsize_t(kMaxPixels * 8);
  std::vector<uint8_t> buf;
  auto take = [&](tmsize_t n) {
    if (n <= 0 || n > kMaxChunk) return kDecode;
    try {
      buf.resize(size_t(n));
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
    return kOk;
  };
  if (TIFFIsTiled(t)) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tileBytes = TIFFTileSize(t);
    if (tw == 0 || th == 0 || tw > 65536 || th > 65536 || tileBytes <= 0 ||
        uint64_t(tileBytes) < uint64_t(tw) * th * pixelBytes)
      return kDecode;
    if (TStatus st = take(tileBytes); st != kOk) return st;
    for (uint32_t ty = 0; ty < h; ty += th)
      for (uint32_t tx = 0; tx < w; tx += tw) {
        if (TIFFReadTile(t, buf.data(), tx, ty, 0, 0) < 0) return kDecode;
        for (uint32_t r = 0; r < th && ty + r < h; ++r)
          for (uint32_t c = 0; c < tw && tx + c < w; ++c)
            put(buf.data() + (size_t(r) * tw + c) * pixelBytes, tx + c, ty + r);
      }
  } else {
    uint32_t rowsPerStrip = h;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (rowsPerStrip == 0 || rowsPerStrip > h) rowsPerStrip = h;
    const tmsize_t stripBytes = TIFFStripSize(t), line = TIFFScanlineSize(t);
    if (stripBytes <= 0 || line <= 0 || size_t(line) < size_t(w) * pixelBytes ||
        size_t(stripBytes) < size_t(line) * rowsPerStrip)
      return kDecode;
    if (TStatus st = take(stripBytes); st != kOk) return st;
    for (uint32_t y0 = 0, strip = 0; y0 < h; y0 += rowsPerStrip, ++strip) {
      const uint32_t rows = std::min(rowsPerStrip, h - y0);
      const tmsize_t got = TIFFReadEncodedStrip(t, strip, buf.data(), tmsize_t(size_t(line) * rows));
      if (got < tmsize_t(size_t(line) * rows)) return kDecode;
      for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t x = 0; x < w; ++x) put(buf.data() + size_t(r) * size_t(line) + x * pixelBytes, x, y0 + r);
    }
  }
  return kOk;
}

}  // namespace

TStatus ReadTiff(const uint8_t* data, size_t size, TRaster& out) {
  out = TRaster{};
  if (size < 8) return kShort;
  if (!((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'))) return kBadHeader;
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(opts, TiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, TiffQuiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxPixels * 4 + 4096));
  TiffSource src{data, toff_t(size), 0};
  TIFF* t = TIFFClientOpenExt("memory", "rm", &src, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                              TiffUnmap, opts);
  TIFFOpenOptionsFree(opts);
  if (!t) return kDecode;
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  if (!SizeAllowed(w, h)) {
    TIFFClose(t);
    return w == 0 || h == 0 ? kBadHeader : kTooLarge;
  }
  // libtiff's RGBA interface first (palettes, YCbCr, bit depths below 8,
  // orientation); what it cannot take is read by samples.
  char why[1024];
  std::vector<uint32_t> abgr;
  bool whole = false;
  const bool rgbaTakes = TIFFRGBAImageOK(t, why) != 0;
  if (rgbaTakes) {
    try {
      abgr.resize(size_t(w) * h);
    } catch (const std::bad_alloc&) {
      TIFFClose(t);
      return kNoMemory;
    }
    whole = TIFFReadRGBAImageOriented(t, w, h, abgr.data(), ORIENTATION_TOPLEFT, 1) != 0;
  }
  if (!whole) {
    abgr = {};
    TStatus s = ReadTiffSamples(t, w, h, out);
    TIFFClose(t);
    // A kind neither way reads is unsupported; one that the RGBA interface
    // took but could not read is damaged.
    if (s == kUnsupported && rgbaTakes) s = kDecode;
    if (s != kOk) out = TRaster{};
    return s;
  }
  TIFFClose(t);
  if (TStatus s = Allocate(out, int32_t(w), int32_t(h), 24); s != kOk) return s;
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
    const uint32_t p = abgr[i];
    const unsigned a = TIFFGetA(p);
    out.pixels[i * 3] = uint8_t((TIFFGetR(p) * a + 255 * (255 - a)) / 255);
    out.pixels[i * 3 + 1] = uint8_t((TIFFGetG(p) * a + 255 * (255 - a)) / 255);
    out.pixels[i * 3 + 2] = uint8_t((TIFFGetB(p) * a + 255 * (255 - a)) / 255);
  }
  return kOk;
}

}  // namespace image
