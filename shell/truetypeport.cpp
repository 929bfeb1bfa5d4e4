// The TrueType port over the TrueType library and the device call layer
// (truetypeport.h).

#include "shell/truetypeport.h"

#include <cmath>
#include <vector>
#include <numbers>

#include "shell/gdtcall.h"
#include "kernel/expansion/text/tttext.h"
#include "platform/gdi/gdi.h"
#include "ttfont.h"

namespace {

// Answers the kernel's TrueType requests by passing them to the platform's font calls and to the
// graphics device layer. Choosing a font leaves a stretch factor and an angle in the one port
// object, and later outline requests apply both to the points the library returns, so the font has
// to be chosen before its outlines are read. Fills go to the display list or to the current
// device, depending on the shared device state. Installing the port also hooks the glyph cache's
// clearing into that state, and removing it takes both away.
constexpr int32_t kEnumHeight = 16;  // the size at which a face is "enumerated"

// The metrics of a font without a width of its own.
bool Metrics(int32_t height, int32_t weight, int32_t italic, int32_t charSet, const std::string& face,
             gdi::TEXTMETRIC& tm) {
  gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
  if (!dc) return false;
  // Width 0 asks for the face's natural proportions, which is what the stretch is measured
  // against.
  gdi::HFONT f = gdi::CreateFont(height, 0, 0, weight, italic, 0, 0, charSet, 0, face.c_str());
  gdi::HGDIOBJ old = gdi::SelectObject(dc, f);
  const bool ok = gdi::GetTextMetrics(dc, &tm);
  // The old font goes back first, since GDI does not delete a font that is still selected.
  if (old) gdi::SelectObject(dc, old);
  gdi::DeleteObject(f);
  gdi::DeleteDC(dc);
  return ok;
}

class TTrueTypePort : public ITrueTypePort {
 public:
  void SetWindowsFont(int32_t height, int32_t width, int32_t escapement, int32_t weight, int32_t italic,
                      int32_t underline, int32_t strikeOut, int32_t charSet, int32_t pitchAndFamily,
                      const std::string& face) override {
    ::SetWindowsFont(nullptr, height, width, escapement, weight, italic, underline, strikeOut, charSet,
                     pitchAndFamily, face.c_str());
    // Reset first, so that a font without a width, or one that cannot be measured, does not
    // inherit the stretch of the font before it.
    stretch_ = 1;
    // A width of 12 for a face whose natural average is 8 gives a stretch of 1.5.
    if (width > 0) {
      gdi::TEXTMETRIC tm{};
      if (Metrics(height, weight, italic, charSet, face, tm) && tm.aveCharWidth > 0)
        stretch_ = double(width) / tm.aveCharWidth;
    }
    // Escapement counts tenths of a degree: 900 is 90 degrees, or pi / 2.
    angle_ = escapement / 10.0 * std::numbers::pi / 180;
  }
  bool GetTextExtent(const std::u16string& text, int32_t& cx, int32_t& cy) override {
    int32_t size[2] = {0, 0};
    const bool ok = ::GetTextExtent(text.c_str(), size) != 0;
    cx = size[0];
    cy = size[1];
    return ok;
  }
  int32_t CalcPoly(int32_t& contours, int32_t maxContours, int32_t* counts, int32_t maxPoints, int32_t* points,
                   uint16_t code, int32_t& advanceX, int32_t& advanceY) override {
    int32_t ax = 0, ay = 0;
    const int32_t n = ::CalcPoly(&contours, maxContours, counts, maxPoints, points, code, &ax, &ay);
    const double c = std::cos(angle_), s = std::sin(angle_);
    // Stretch comes before the turn, because it acts along the baseline and would skew a turned
    // glyph. With stretch 1.5 and 90 degrees, point (10, 0) becomes (15, 0) and then (0, 15).
    for (int32_t i = 0; i < n; ++i) {
      const double x = points[2 * i] * stretch_, y = points[2 * i + 1];
      points[2 * i] = int32_t(std::lround(x * c - y * s));
      points[2 * i + 1] = int32_t(std::lround(x * s + y * c));
    }
    // The advance follows the turned baseline and is built from ax alone: ax 10 at 90 degrees
    // without stretch gives (0, -10).
    const double adv = ax * stretch_;
    advanceX = int32_t(std::lround(adv * c));
    advanceY = int32_t(std::lround(-adv * s));  // counted downwards
    return n;
  }
  void ReleaseWindowsFont() override { ::ReleaseWindowsFont(); }
  bool WinFontLookup(const std::string& face, TLogFontA& lf) override {
    gdi::TEXTMETRIC tm{};
    if (!Metrics(kEnumHeight, 400, 0, 1, face, tm)) return false;
    lf.height = tm.height;
    lf.width = tm.aveCharWidth;
    lf.charSet = 1;
    return true;
  }
  void ScreenTransform(float& sx, float& sy, float& ox, float& oy) override {
    const TScreenTransform& t = GdtState().transform;
    sx = t.kx, sy = t.ky, ox = t.ox, oy = t.oy;
  }
  void BeginDraw() override {
    if (IGDT* d = CurrentDevice()) d->BeginDraw();
  }
  void EndDraw() override {
    if (IGDT* d = CurrentDevice()) d->EndDraw();
  }
  int16_t BackgroundColour() override { return GdtState().backgroundColour; }
  // Tests the same mode as FillContours, so the answer fits the route a fill will take.
  bool CanFill() override { return GdtState().dplMode == 2 ? DplDriverFlag() : GdtHasPolygon(); }
  void FillContours(int32_t contours, const int32_t* counts, const int32_t* points, int16_t colour) override {
    if (!KernelGlobals || !KernelGlobals->GraphicsReady) return;
    if (GdtState().dplMode == 2) {
      DplSetColor(colour);
      DplPolygon(contours, counts, points);
      return;
    }
    IGDT* d = CurrentDevice();
    if (!d) return;
    // Clipped to the drawing area once one is set.
    const TScreenArea& r = GdtState().active;
    // An area with equal corners counts as not set, and the fill then goes out unclipped.
    const bool clip = r.x2 > r.x1 && r.y2 != r.y1;
    if (clip) {
      d->CreateClipRect(TGdtRect{r.x1, r.y2, r.x2, r.y1});
      d->SetClipRect();
    }
    GdtPolygon(contours, counts, points, colour, 1);
    if (clip) d->ResetClipRect();
  }
  void DeviceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour) override {
    // Back to drawing coordinates, so that the screen line clips and routes it.
    float ax, ay, bx, by;
    ScreenToWorld(float(x1), float(y1), ax, ay);
    ScreenToWorld(float(x2), float(y2), bx, by);
    DrawScreenLine(colour, 1, ax, ay, bx, by);
  }

 private:
  double stretch_ = 1, angle_ = 0;
};

// Static, so the address handed to TTPortSet stays valid until the port is removed.
TTrueTypePort gPort;

}  // namespace

void TrueTypePortInstall() {
  TTPortSet(&gPort);
  GdtState().services.outlineGlyphCacheClear = TChrPntCacheClear;
}

void TrueTypePortRemove() {
  TTPortSet(nullptr);
  GdtState().services.outlineGlyphCacheClear = nullptr;
}
