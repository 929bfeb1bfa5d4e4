// btlayout: reads an outline text, lays out its roof faces and writes them as
// text and as a PNG plan.
//
//   btlayout <outline.txt> <faces.txt> [plan.png]
//
// The outline text is described in outline_text.h.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "btlib.h"
#include "outline_text.h"
#include "libs/designcore/include/designcore.h"

namespace {

// ---- A small PNG writer (stored deflate blocks).
uint32_t crc(const unsigned char* d, size_t n, uint32_t c = 0xffffffffu) {
  // One step per bit, lowest bit first, with the reflected CRC-32 polynomial. 0u - (c & 1u) is all
  // ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
  // branch. The closing inversion is left to the caller.
  for (size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c;
}

// Highest byte first, the order PNG and the zlib checksum use: 480 becomes 00 00 01 E0.
void be32(std::vector<unsigned char>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

// Builds the whole chunk in memory: length, four-letter type, data, CRC. The length counts the
// data alone.
void chunk(FILE* f, const char* type, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> c;
  be32(c, static_cast<uint32_t>(data.size()));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, hence the start at byte 4.
  uint32_t k = crc(c.data() + 4, c.size() - 4) ^ 0xffffffffu;
  be32(c, k);
  std::fwrite(c.data(), 1, c.size(), f);
}

// rgb must hold w * h * 3 bytes, top row first.
bool pngSchreiben(const char* path, int w, int h, const std::vector<unsigned char>& rgb) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  static const unsigned char sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::fwrite(sig, 1, 8, f);
  std::vector<unsigned char> ihdr;
  be32(ihdr, static_cast<uint32_t>(w));
  be32(ihdr, static_cast<uint32_t>(h));
  // 8 bits per channel, colour type 2 (RGB without a palette), then the standard compression and
  // filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(f, "IHDR", ihdr);
  std::vector<unsigned char> raw;
  for (int y = 0; y < h; ++y) {
    // Each row starts with its filter type; 0 leaves the pixels as they are. A row 480 pixels wide
    // thus takes 1441 bytes.
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * w * 3, rgb.begin() + (y + 1) * w * 3);
  }
  std::vector<unsigned char> z = {0x78, 0x01};
  // Adler-32 over the uncompressed bytes, the filter bytes included; a starts at 1 and b at 0.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so the data is split at 65535 bytes: 480 x 480 pixels give
  // 691680 bytes, ten full blocks and one of 36330. The off == 0 case still writes one empty final
  // block when there is no data, and the break below then ends the loop.
  for (size_t off = 0; off < raw.size() || off == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - off);
    // Bit 0 marks the last block, and the zero type bits say "stored". The length follows low byte
    // first, then its complement, unlike the big-endian numbers around it.
    z.push_back(off + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n & 0xff));
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(static_cast<unsigned char>(~n & 0xff));
    z.push_back(static_cast<unsigned char>((~n >> 8) & 0xff));
    z.insert(z.end(), raw.begin() + static_cast<long>(off), raw.begin() + static_cast<long>(off + n));
    off += n;
    if (n == 0) break;
  }
  be32(z, (b << 16) | a);
  chunk(f, "IDAT", z);
  chunk(f, "IEND", {});
  // Closing flushes what is still buffered, so a failure here counts as a failed write.
  return std::fclose(f) == 0;
}

// px holds w * h RGB triples, row by row from the top. Drawing goes through setzen, which drops
// points outside the picture, so callers need not clip.
struct Bild {
  int w, h;
  std::vector<unsigned char> px;
  void setzen(int x, int y, const unsigned char* c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::memcpy(&px[static_cast<size_t>((y * w + x) * 3)], c, 3);
  }
  // Takes one step more than the longer axis has pixels, so neighbouring points are less than a
  // pixel apart and the line has no gaps: (0,0) to (10,4) gives n = 11 and 12 points. n is at
  // least 1, so equal end points do not divide by zero.
  void linie(double x0, double y0, double x1, double y1, const unsigned char* c) {
    int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      double t = static_cast<double>(i) / n;
      setzen(static_cast<int>(std::lround(x0 + t * (x1 - x0))),
             static_cast<int>(std::lround(y0 + t * (y1 - y0))), c);
    }
  }
  // Even-odd filling by scanlines through the pixel centres. A pixel is set when its centre lies
  // between a pair of cuts: cuts at 2.2 and 5.7 fill x = 2 to 5.
  void fuellen(const std::vector<double>& xs, const std::vector<double>& ys, const unsigned char* c) {
    for (int y = 0; y < h; ++y) {
      double sy = y + 0.5;
      std::vector<double> cuts;
      // j trails i by one corner and starts at the last, which closes the polygon. The one-sided
      // comparison counts a corner lying on the scanline consistently and skips horizontal edges,
      // whose height would be a zero divisor.
      for (size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++)
        if ((ys[i] > sy) != (ys[j] > sy))
          cuts.push_back(xs[i] + (sy - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]));
      std::sort(cuts.begin(), cuts.end());
      for (size_t k = 0; k + 1 < cuts.size(); k += 2)
        for (int x = static_cast<int>(std::ceil(cuts[k] - 0.5)); x + 0.5 <= cuts[k + 1]; ++x)
          setzen(x, y, c);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: btlayout <outline.txt> <faces.txt> [plan.png]\n");
    return 2;
  }
  tAusmittlungEingabe in{};
  std::string fehler;
  if (!umrissLesen(argv[1], &in, &fehler)) {
    std::fprintf(stderr, "btlayout: %s\n", fehler.c_str());
    return 1;
  }
  // The plan's frame comes from the input before the run may turn it.
  double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
  // Only the outer outline sets the frame; courtyards do not widen it.
  for (int32_t i = 0; i < in.lAnzahl; ++i) {
    minx = std::min(minx, in.pEcken[i].dX);
    maxx = std::max(maxx, in.pEcken[i].dX);
    miny = std::min(miny, in.pEcken[i].dY);
    maxy = std::max(maxy, in.pEcken[i].dY);
  }
  tAusmittlungErgebnis out{};
  int ok = bDachflaechenAusmitteln(&in, &out);
  FILE* f = std::fopen(argv[2], "w");
  if (!f) {
    std::fprintf(stderr, "btlayout: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(f, "result %d faces %d levels %d\n", ok, out.lAnzahl, lAusmittlungEbenenLetzterLauf());
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    const tAusmittlungFlaeche& fl = out.pFlaechen[i];
    std::fprintf(f, "face %d edge %d part %d corners %d\n", i, fl.lKante, fl.lTeil, fl.lAnzahl);
    // Adding 0.0 turns a negative zero into a plain one, so it is not printed as -0.000.
    for (int32_t c = 0; c < fl.lAnzahl; ++c)
      std::fprintf(f, "  %.3f %.3f %.3f\n", fl.pPunkte[c][0] + 0.0, fl.pPunkte[c][1] + 0.0,
                   fl.pPunkte[c][2] + 0.0);
  }
  bool written = std::fclose(f) == 0;
  if (argc > 3) {
    const int size = 480, rand = 20;
    double span = std::max(maxx - minx, maxy - miny);
    if (span <= 0) span = 1;
    // The longer side fills the picture less a margin of 20 pixels: a span of 1000 gives a scale
    // of 0.44, and its ends fall on 20 and 460.
    double s = (size - 2 * rand) / span;
    Bild b{size, size, std::vector<unsigned char>(size * size * 3, 255)};
    auto X = [&](double x) { return rand + (x - minx) * s; };
    // Image rows count downwards while the plan's y grows upwards, so y is mirrored.
    auto Y = [&](double y) { return size - rand - (y - miny) * s; };
    static const unsigned char farben[8][3] = {{230, 159, 0},  {86, 180, 233}, {0, 158, 115},
                                               {240, 228, 66}, {0, 114, 178},  {213, 94, 0},
                                               {204, 121, 167}, {160, 160, 160}};
    const unsigned char schwarz[3] = {0, 0, 0};
    for (int32_t i = 0; i < out.lAnzahl; ++i) {
      const tAusmittlungFlaeche& fl = out.pFlaechen[i];
      std::vector<double> xs, ys;
      for (int32_t c = 0; c < fl.lAnzahl; ++c) {
        xs.push_back(X(fl.pPunkte[c][0]));
        ys.push_back(Y(fl.pPunkte[c][1]));
      }
      b.fuellen(xs, ys, farben[(fl.lKante + fl.lTeil * 3) % 8]);
    }
    // Outlines come in a second pass; drawn together with the fills, they would be painted over by
    // neighbouring faces.
    for (int32_t i = 0; i < out.lAnzahl; ++i) {
      const tAusmittlungFlaeche& fl = out.pFlaechen[i];
      for (int32_t c = 0; c < fl.lAnzahl; ++c) {
        int32_t d = (c + 1) % fl.lAnzahl;
        b.linie(X(fl.pPunkte[c][0]), Y(fl.pPunkte[c][1]), X(fl.pPunkte[d][0]),
                Y(fl.pPunkte[d][1]), schwarz);
      }
    }
    // The PNG call stands first so that && cannot skip it when the text file has already failed.
    written = pngSchreiben(argv[3], size, size, b.px) && written;
  }
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
  if (!written) {
    std::fprintf(stderr, "btlayout: the output could not be written\n");
    return 1;
  }
  // 3 means that the files were written but the layout reported failure; 1 is a reading or writing
  // error, 2 wrong usage.
  return ok ? 0 : 3;
}
