// The caught plot: a driver in front of the plotter driver library that
// keeps what the library is asked to draw, and the writers of that picture.
#include "app/headless/strokepicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/libbindings.h"
#include "drivers/include/plotdrv.h"
#include "output/plotjob.h"
#include "platform/image/image.h"
#include "platform/text/numtext.h"

namespace {

TStrokePicture* g_into = nullptr;
PFN_callDevice g_call = nullptr;
PFN_deviceText g_text = nullptr;
// Static because PlotDriverOverride is handed its address, not a local's.
PlotDriverEntries g_entries;
bool g_inArea = false;
// Points into g_into->paths, where a push_back may move the elements, so it is cleared or set anew
// whenever a path is added.
TStrokePath* g_open = nullptr;  // the polyline being drawn

void CloseLine() { g_open = nullptr; }

// The pen's place, its up flag and the target are copied before the library gets the record, so
// nothing the call writes there can alter them. Paper size, colour and width are read afterwards,
// as the call left them.
void Caught(TPlotCallRec* rec, const uint8_t* name, const char* penFile) {
  const int16_t code = rec->code;
  const int32_t fromX = PlotPenX(*rec), fromY = PlotPenY(*rec);
  const bool up = PlotPenUpFlag(*rec) != 0;
  const int32_t toX = PlotTargetX(*rec), toY = PlotTargetY(*rec);
  if (g_call) g_call(rec, name, penFile);
  if (!g_into) return;
  switch (code) {
    case kPlotInit:
      g_into->width = PlotPaperWidth(*rec) > 0 ? PlotPaperWidth(*rec) : g_into->width;
      g_into->height = PlotPaperHeight(*rec) > 0 ? PlotPaperHeight(*rec) : g_into->height;
      break;
    case kPlotMove: {
      // Outside an area a move with the pen up draws nothing; it only ends the polyline.
      if (up && !g_inArea) {
        CloseLine();
        break;
      }
      float w = 0;
      // The record carries the width as the bit pattern of a float, so the bytes are copied; a
      // numeric conversion would give a wrong width.
      const int32_t bits = PlotPenWidthBits(*rec);
      std::memcpy(&w, &bits, sizeof w);
      const uint8_t r = uint8_t(PlotPenRed(*rec)), g = uint8_t(PlotPenGreen(*rec)), b = uint8_t(PlotPenBlue(*rec));
      if (g_inArea) {
        // An area's outlines: a move with the pen up begins the next one.
        TStrokePath& a = g_into->paths.back();
        a.r = r, a.g = g, a.b = b;
        if (up) {
          // The index is taken before the point is added: after a first outline of four points the
          // next one starts at 4, giving rings {0, 4}.
          a.rings.push_back(a.points.size());
          a.points.push_back({toX, toY});
        } else {
          // An area that begins with the pen down has had no move to its first corner, so the
          // pen's present place becomes that corner.
          if (a.points.empty()) {
            a.rings.push_back(0);
            a.points.push_back({fromX, fromY});
          }
          a.points.push_back({toX, toY});
        }
        break;
      }
      // A stroke extends the open polyline only with the same pen and from its last point: (0,0)
      // to (100,0), then (100,0) to (100,50), make one path of three points, which the SVG can
      // join at the corner.
      if (!g_open || g_open->r != r || g_open->g != g || g_open->b != b || g_open->widthMm != w ||
          g_open->points.empty() || g_open->points.back().x != fromX || g_open->points.back().y != fromY) {
        g_into->paths.push_back(TStrokePath{});
        g_open = &g_into->paths.back();
        g_open->r = r, g_open->g = g, g_open->b = b;
        g_open->widthMm = w > 0 ? w : 0.25f;
        g_open->points.push_back({fromX, fromY});
      }
      g_open->points.push_back({toX, toY});
      break;
    }
    case kPlotPenUp:
    case kPlotNewPen:
      CloseLine();
      break;
    case kPlotStartFilling:
      CloseLine();
      g_inArea = true;
      g_into->paths.push_back(TStrokePath{});
      g_into->paths.back().area = true;
      break;
    case kPlotEndFilling:
      g_inArea = false;
      // Fewer than three points enclose nothing, so such an area is dropped.
      if (!g_into->paths.empty() && g_into->paths.back().points.size() < 3) g_into->paths.pop_back();
      break;
    default: break;
  }
}

const uint8_t* CaughtText(uint32_t handle) { return g_text ? g_text(handle) : nullptr; }

// Trimming stops at the point, so whole zeros survive: 297.000 becomes "297", 0.250 becomes
// "0.25", and a tiny negative that rounds to -0.000 becomes "0".
std::string Num(double v) {
  std::string s = plat::NumFixed(v, 3);  // SVG reads a point whatever our locale
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s.empty() || s == "-0" ? "0" : s;
}

std::string Hex(uint8_t r, uint8_t g, uint8_t b) {
  char t[8];
  std::snprintf(t, sizeof t, "#%02x%02x%02x", r, g, b);
  return t;
}

// Works byte by byte, which leaves UTF-8 letters whole, since the bytes of a multibyte character
// never equal these ASCII marks.
std::string XmlText(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&') o += "&amp;";
    else if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else if (c == '"') o += "&quot;";
    else o += c;
  }
  return o;
}

}  // namespace

// Adds to the picture without emptying it. When no driver entry can be had, nothing is installed
// and no strokes are caught.
void StrokeRecorderBegin(TStrokePicture* into) {
  g_into = into;
  g_inArea = false;
  g_open = nullptr;
  // The library's own entries do the work; the recorder only listens.
  if (PlotDll() || (PlotDllOpen() == 0 && PlotDll())) {
    g_call = PlotDll()->callDevice;
    g_text = PlotDll()->deviceText;
  }
  g_entries.callDevice = &Caught;
  g_entries.deviceText = &CaughtText;
  PlotDriverOverride(g_call ? &g_entries : nullptr);
}

// The library's entries come back first, before the picture is let go.
void StrokeRecorderEnd() {
  PlotDriverOverride(nullptr);
  g_into = nullptr;
  g_open = nullptr;
}

std::string StrokePictureSvg(const TStrokePicture& p, const std::string& title) {
  // At 1016 steps per inch a step is 0.025 mm, so a sheet 11880 steps wide is 297 mm.
  const double mmPerStep = 25.4 / (p.stepsPerInch > 0 ? p.stepsPerInch : 1016);
  const double wMm = p.width * mmPerStep, hMm = p.height * mmPerStep;
  std::string o = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  o += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(wMm) + "mm\" height=\"" + Num(hMm) +
       "mm\" viewBox=\"0 0 " + Num(wMm) + " " + Num(hMm) + "\">\n";
  o += "<title>" + XmlText(title) + "</title>\n";
  o += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // The sheet's y grows upwards, the page's downwards.
  o += "<g transform=\"matrix(" + Num(mmPerStep) + " 0 0 " + Num(-mmPerStep) + " 0 " + Num(hMm) +
       ")\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (const TStrokePath& s : p.paths) {
    if (s.points.size() < 2) continue;
    std::string d;
    for (size_t i = 0; i < s.points.size(); ++i) {
      // With rings {0, 4} and eight points, points 0 and 4 get "M" and the rest "L"; the "Z"
      // before point 4 closes the first outline, and the last is closed when the element is
      // written.
      const bool start = i == 0 || (s.area && std::find(s.rings.begin(), s.rings.end(), i) != s.rings.end());
      if (start && i > 0 && s.area) d += "Z";
      d += (start ? "M" : "L") + std::to_string(s.points[i].x) + " " + std::to_string(s.points[i].y);
    }
    if (s.area) {
      o += "<path d=\"" + d + "Z\" fill=\"" + Hex(s.r, s.g, s.b) + "\" fill-rule=\"evenodd\" stroke=\"none\"/>\n";
    } else {
      // Coordinates stay in device steps because the group's matrix scales them. It scales the
      // stroke too, so the width is turned into steps: 1 mm / 0.025 = 40.
      o += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + Hex(s.r, s.g, s.b) + "\" stroke-width=\"" +
           Num(std::max(0.05f, s.widthMm) / mmPerStep) + "\"/>\n";
    }
  }
  o += "</g>\n</svg>\n";
  return o;
}

namespace {

// Draws on a raster of three bytes a pixel, rows packed from the top. The raster must be allocated
// with 24 bits before any drawing.
struct Canvas {
  image::TRaster r;
  void Dot(int x, int y, uint8_t cr, uint8_t cg, uint8_t cb) {
    // Every shape ends up here, so this test alone clips what runs off the sheet.
    if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
    uint8_t* px = &r.pixels[size_t(y) * size_t(r.width) * 3 + size_t(x) * 3];
    px[0] = cr, px[1] = cg, px[2] = cb;
  }
  void Disc(double cx, double cy, double radius, uint8_t cr, uint8_t cg, uint8_t cb) {
    const int rr = int(std::ceil(radius));
    if (rr <= 0) return Dot(int(std::lround(cx)), int(std::lround(cy)), cr, cg, cb);
    for (int dy = -rr; dy <= rr; ++dy)
      for (int dx = -rr; dx <= rr; ++dx)
        if (dx * dx + dy * dy <= radius * radius + 0.25) Dot(int(std::lround(cx)) + dx, int(std::lround(cy)) + dy, cr, cg, cb);
  }
  void Line(double x1, double y1, double x2, double y2, double widthPx, uint8_t cr, uint8_t cg, uint8_t cb) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    // At least one step keeps a stroke of no length from dividing by zero; otherwise steps are at
    // most a pixel long, so the discs leave no gaps.
    const int n = std::max(1, int(std::ceil(len)));
    // The centre pixel counts for half a pixel each way: a width of 1 gives radius 0, a single
    // dot, and 3 gives radius 1, three pixels across.
    const double radius = std::max(0.0, widthPx / 2 - 0.5);
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / n;
      Disc(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, radius, cr, cg, cb);
    }
  }
  // Even-odd fill of the outlines, row by row through pixel centres.
  void Fill(const std::vector<std::pair<double, double>>& pts, const std::vector<size_t>& rings, uint8_t cr,
            uint8_t cg, uint8_t cb) {
    double minY = 1e30, maxY = -1e30;
    for (const auto& q : pts) minY = std::min(minY, q.second), maxY = std::max(maxY, q.second);
    std::vector<size_t> starts = rings.empty() ? std::vector<size_t>{0} : rings;
    // The closing entry makes outline k run from starts[k] up to, but not including, starts[k +
    // 1].
    starts.push_back(pts.size());
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(r.height - 1, int(std::ceil(maxY)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
      const double yc = y + 0.5;
      xs.clear();
      for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const size_t a = starts[k], e = starts[k + 1];
        for (size_t i = a; i < e; ++i) {
          const auto& p1 = pts[i];
          // The last point joins back to its own outline's start, not to the next outline.
          const auto& p2 = pts[i + 1 < e ? i + 1 : a];
          // Counting one end as inside and the other as outside makes a corner lying exactly on
          // the row count consistently, and skips level edges, which would divide by zero below.
          if ((p1.second <= yc) != (p2.second <= yc))
            xs.push_back(p1.first + (yc - p1.second) * (p2.first - p1.first) / (p2.second - p1.second));
        }
      }
      std::sort(xs.begin(), xs.end());
      // Crossings at 2, 4, 6 and 8 fill pixels 2-3 and 6-7 and leave the hole between; the right
      // end is excluded.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = std::max(0, int(std::lround(xs[i]))); x < std::min(r.width, int(std::lround(xs[i + 1]))); ++x)
          Dot(x, y, cr, cg, cb);
    }
  }
};

}  // namespace

bool StrokePicturePng(const TStrokePicture& p, int dpi, int fitPixels, std::vector<uint8_t>& png) {
  const double spi = p.stepsPerInch > 0 ? p.stepsPerInch : 1016;
  if (p.width <= 0 || p.height <= 0) return false;
  double pxPerStep = (dpi > 0 ? dpi : 150) / spi;
  // Fitting overrides dpi and scales by the longer side: 11880 x 8400 steps into 128 give 128 x 91
  // pixels, while 40 dpi gives 468 x 331.
  if (fitPixels > 0) pxPerStep = double(fitPixels) / std::max(p.width, p.height);
  const int32_t w = std::max<int32_t>(1, int32_t(std::lround(p.width * pxPerStep)));
  const int32_t h = std::max<int32_t>(1, int32_t(std::lround(p.height * pxPerStep)));
  Canvas c;
  // The size is checked before memory is asked for, so an oversized sheet ends in false.
  if (!image::SizeAllowed(w, h) || image::Allocate(c.r, w, h, 24) != image::kOk) return false;
  std::fill(c.r.pixels.begin(), c.r.pixels.end(), uint8_t(255));
  const double pxPerMm = pxPerStep * spi / 25.4;
  auto X = [&](int32_t x) { return x * pxPerStep; };
  auto Y = [&](int32_t y) { return h - y * pxPerStep; };
  // Paths are painted in the order they were caught, so later ones cover earlier ones.
  for (const TStrokePath& s : p.paths) {
    if (s.area) {
      std::vector<std::pair<double, double>> pts;
      pts.reserve(s.points.size());
      for (const TStrokePoint& q : s.points) pts.emplace_back(X(q.x), Y(q.y));
      c.Fill(pts, s.rings, s.r, s.g, s.b);
      continue;
    }
    // A thumbnail keeps every line at least a pixel wide.
    const double wpx = std::max(1.0, s.widthMm * pxPerMm);
    for (size_t i = 0; i + 1 < s.points.size(); ++i)
      c.Line(X(s.points[i].x), Y(s.points[i].y), X(s.points[i + 1].x), Y(s.points[i + 1].y), wpx, s.r, s.g, s.b);
  }
  return image::WritePng(c.r, png) == image::kOk;
}
