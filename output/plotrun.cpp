// The plot run command.
#include "output/plotrun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/panelport.h"
#include "drivers/include/prnout.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/geometry/matrix.h"
#include "output/penfiles.h"
#include "output/plotfill.h"
#include "output/plotjob.h"
#include "output/plotparam.h"
#include "output/plotsink.h"
#include "output/plotvalues.h"

namespace {

constexpr int32_t kRequiredWindows = 0x7F800;  // K11..K18

struct PlotRunState {
  int16_t PlotStateWord, SubState, PassMode;
  PlotOutputState Output;
  TMat4 ExpansionMatrix, Turn, DeviceToDrawing;
  TVec3 DeviceOrigin;
  int16_t SavedPens[kPens + 1];
  int16_t FilePens[kPens + 1];
  TVec3 SavedWindowMin, SavedWindowMax, SavedPaperMin, SavedPaperMax;
  float BaseValue;
  uint8_t ParamFileOk;
  uint8_t Saved;
  TLglAddr CurLayer;
  // The pass under way: fill walk 0 or outline walk 1, the layer, the next entity.
  TDrawOpts Opts;
  int16_t PassWalk;
  int32_t PassLayer;
  TLglAddr PassEntity;
  uint8_t PassStarted, PassActive;
  TEntScan PassScan;  // the walk of a selection
};

// What a run holds beyond its frame: the open parameter file and the layers
// of the current section (one run at a time).
struct RunExtras {
  PlotParamKeywords kw;
  std::unique_ptr<PlotParamReader> reader;
  std::vector<TLglAddr> sectionLayers;
  std::vector<TLglAddr> passLayers;
  bool useSectionLayers = false;
  int32_t done = 0, total = 0;
};
RunExtras& X() {
  static RunExtras x;
  return x;
}

bool SameAddr(const TLglAddr& a, const TLglAddr& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void BuildDeviceMatrix(PlotRunState& s, const PlotRunArgs& a) {
  TVec3 pmin = a.PaperMin, pmax = a.PaperMax;
  SheetToDevice(pmin);
  SheetToDevice(pmax);
  s.Output.SheetMin = pmin;
  s.Output.SheetMax = pmax;
  const float ww = a.WindowMax.x - a.WindowMin.x, wh = a.WindowMax.y - a.WindowMin.y;
  MatrixSetTrans(s.Output.DeviceMatrix, -a.WindowMin.x, -a.WindowMin.y, 0);
  MatrixSetTrans(s.DeviceToDrawing, -pmin.x, -pmin.y, 0);
  if (ww != 0 && wh != 0) {
    const float sx = (pmax.x - pmin.x) / ww, sy = (pmax.y - pmin.y) / wh;
    MatrixCatScale(s.Output.DeviceMatrix, sx, sy, 1);
    if (sx != 0 && sy != 0) MatrixCatScale(s.DeviceToDrawing, 1 / sx, 1 / sy, 1);
  }
  MatrixCatTrans(s.Output.DeviceMatrix, pmin.x, pmin.y, 0);
  MatrixCatTrans(s.DeviceToDrawing, a.WindowMin.x, a.WindowMin.y, 0);
  MatrixTransform(TVec3{a.Origin.x, a.Origin.y, 0}, s.Output.DeviceMatrix, s.DeviceOrigin);
  MatrixSetRotateAbout(s.Turn, s.DeviceOrigin, 2, a.Angle);
}

// A point attribute of the current layer mapped onto the device.
bool LayerPoint(PlotRunState& s, const TLyrRec& l, int16_t msg, TVec3& out) {
  TAtrRec atr;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name.b, msg, nullptr);
  if (!AtrFind(l.firstAtr, name, atr) || atr.kind != kAtrPoint) return false;
  TVec3 p;
  MatrixTransform(TVec3{atr.Pnt.x, atr.Pnt.y, 0}, s.Output.DeviceMatrix, p);
  MatrixTransform(p, s.Turn, out);
  return true;
}

void Order(TVec3& mn, TVec3& mx) {
  // Packed points: through values, never references to their fields.
  const float x0 = mn.x, x1 = mx.x, y0 = mn.y, y1 = mx.y;
  if (x0 > x1) mn.x = x1, mx.x = x0;
  if (y0 > y1) mn.y = y1, mx.y = y0;
}

void SaveSettings(PlotRunState& s, const PlotRunArgs& a) {
  std::memcpy(s.SavedPens, ColourToPen(), sizeof s.SavedPens);
  std::memcpy(s.FilePens, ColourToPen(), sizeof s.FilePens);
  s.SavedWindowMin = a.WindowMin, s.SavedWindowMax = a.WindowMax;
  s.SavedPaperMin = a.PaperMin, s.SavedPaperMax = a.PaperMax;
  s.Saved = 1;
}

void RestoreSettings(PlotRunState& s, PlotRunArgs& a) {
  if (s.Saved) {
    std::memcpy(ColourToPen(), s.SavedPens, sizeof s.SavedPens);
    a.WindowMin = s.SavedWindowMin, a.WindowMax = s.SavedWindowMax;
    a.PaperMin = s.SavedPaperMin, a.PaperMax = s.SavedPaperMax;
    s.Saved = 0;
  }
  X().reader.reset();
  X().sectionLayers.clear();
  X().useSectionLayers = false;
}

void ApplyFilePens(const PlotRunState& s) {
  for (int c = 1; c <= kPens; ++c)
    if (s.FilePens[c] >= 1 && s.FilePens[c] <= kPens) ColourToPen()[c] = s.FilePens[c];
}

// Whether the file may be used: a base value, and every section with its
// text size and all eight window values.
bool CheckPlotParamFile(const std::string& path, bool& plotFirst) {
  plotFirst = false;
  PlotParamReader r(X().kw);
  if (!r.Open(path)) {
    InfoMsg(2300);
    return false;
  }
  bool base = false;
  PlotParamLine p;
  do {
    p = r.Next();
    if (p.code == kPpPlotFirst) plotFirst = true;
    if (p.code == 2) base = true;
  } while (p.code != kPpEnd && p.code != kPpSection1 && p.code != kPpSection3);
  if (!base) {
    InfoMsg(2297);
    return false;
  }
  while (p.code == kPpSection1) {
    bool size = false;
    int32_t bits = 0;
    do {
      p = r.Next();
      if (p.code == 10) size = true;
      if (p.code >= 11 && p.code <= 18) bits |= 0x800 << (p.code - 11);
    } while (p.code != kPpEnd && p.code != kPpSection2 && p.code != kPpSection3 && p.code != kPpSection1);
    if (!size) {
      InfoMsg(2298);
      return false;
    }
    if (bits != kRequiredWindows) {
      InfoMsg(2299);
      return false;
    }
    while (p.code != kPpEnd && p.code != kPpSection1) p = r.Next();
  }
  return true;
}

// The header of the parameter file: its base value and pen section.
void ParamHeader(PlotRunState& s, PlotRunArgs& a) {
  LoadPlotParamKeywords(X().kw);
  s.PlotStateWord = 1;
  s.SubState = 0;
  const std::string path(a.ParamFileName.view());
  if (path.empty()) return;  // no file: one pass with the caller's windows
  bool plotFirst = false;
  if (!CheckPlotParamFile(path, plotFirst)) {
    s.ParamFileOk = 0;
    return;
  }
  s.ParamFileOk = 1;
  X().reader = std::make_unique<PlotParamReader>(X().kw);
  if (!X().reader->Open(path)) {
    X().reader.reset();
    return;
  }
  InfoMsg(2301);
  SaveSettings(s, a);
  PlotParamLine p;
  do {
    p = X().reader->Next();
    if (p.code == 2) s.BaseValue = p.rval;
    if (p.code == kPpSection3) {
      do {
        p = X().reader->Next();
        if (p.code == kPpPen) s.FilePens[p.pen] = int16_t(p.penValue);
      } while (p.code != kPpEnd && p.code != kPpSection1 && p.code != kPpSection2);
    }
  } while (p.code != kPpEnd && p.code != kPpSection1 && p.code != kPpSection2);
  ApplyFilePens(s);
  s.SubState = p.code == kPpSection1 ? 2 : 3;
  s.PlotStateWord = plotFirst ? 1 : 0;
}

void LayerOnByName(const std::string& name) {
  char want[kLyrNameLen];
  std::memset(want, ' ', sizeof want);
  std::memcpy(want, name.data(), name.size() < sizeof want ? name.size() : sizeof want);
  TLyrRec l;
  for (TLglAddr a = LyrFirst(CurDwgFile()); !IsNil(a) && GetLyr(a, l); a = l.next)
    if (std::memcmp(l.name, want, sizeof want) == 0) {
      for (const TLglAddr& have : X().sectionLayers)
        if (SameAddr(have, a)) return;
      X().sectionLayers.push_back(a);
      return;
    }
}

// One section: windows, text scaling, layers and pens.
void ParamSection(PlotRunState& s, PlotRunArgs& a) {
  s.Output.PenByColour = 0;
  if (a.ColourOn && !a.KindIs1 && a.Job && a.Job->ToFile) s.PassMode = 3;
  s.Output.Window1On = 1;
  X().sectionLayers.clear();
  X().useSectionLayers = true;
  ApplyFilePens(s);
  s.Output.ScaleDimText = s.Output.ScaleText = 0;
  PlotParamReader& r = *X().reader;
  PlotParamLine p;
  do {
    p = r.Next();
    if (p.code == 10 && p.rval != 0) s.Output.TextScale = s.BaseValue / p.rval;
    switch (p.code) {  // the points are packed records: assigned field by field
      case 11: a.WindowMin.x = p.rval; break;
      case 12: a.WindowMin.y = p.rval; break;
      case 13: a.WindowMax.x = p.rval; break;
      case 14: a.WindowMax.y = p.rval; break;
      case 15: a.PaperMin.x = p.rval; break;
      case 16: a.PaperMin.y = p.rval; break;
      case 17: a.PaperMax.x = p.rval; break;
      case 18: a.PaperMax.y = p.rval; break;
      default: break;
    }
    if (p.code == kPpScaleTexts) s.Output.ScaleText = 1;
    if (p.code == kPpScaleDims) s.Output.ScaleDimText = 1;
  } while (p.code != kPpSection2 && p.code != kPpSection3 && p.code != kPpEnd && p.code != kPpSection1);
  // The window corners turned about the origin, then ordered.
  TMat4 turn;
  MatrixSetRotateAbout(turn, TVec3{a.Origin.x, a.Origin.y, 0}, 2, a.Angle);
  TVec3 w1, w2;
  MatrixTransform(a.WindowMin, turn, w1);
  MatrixTransform(a.WindowMax, turn, w2);
  a.WindowMin = w1, a.WindowMax = w2;
  Order(a.WindowMin, a.WindowMax);
  // The paper corners come in drawing coordinates: onto the saved sheet.
  auto mapX = [&s](float x) {
    const float d = s.SavedWindowMax.x - s.SavedWindowMin.x;
    return d == 0 ? x : s.SavedPaperMin.x + (x - s.SavedWindowMin.x) / d * (s.SavedPaperMax.x - s.SavedPaperMin.x);
  };
  auto mapY = [&s](float y) {
    const float d = s.SavedWindowMax.y - s.SavedWindowMin.y;
    return d == 0 ? y : s.SavedPaperMin.y + (y - s.SavedWindowMin.y) / d * (s.SavedPaperMax.y - s.SavedPaperMin.y);
  };
  a.PaperMin = TVec3{mapX(a.PaperMin.x), mapY(a.PaperMin.y), 0};
  a.PaperMax = TVec3{mapX(a.PaperMax.x), mapY(a.PaperMax.y), 0};
  Order(a.PaperMin, a.PaperMax);
  BuildDeviceMatrix(s, a);
  s.Output.Window1Min = s.Output.SheetMin;
  s.Output.Window1Max = s.Output.SheetMax;
  // Keep the whole paper as the sheet: the section's part is window 1.
  TVec3 fullMin = s.SavedPaperMin, fullMax = s.SavedPaperMax;
  SheetToDevice(fullMin);
  SheetToDevice(fullMax);
  s.Output.SheetMin = fullMin, s.Output.SheetMax = fullMax;
  s.PlotStateWord = 0;
  while (p.code == kPpSection2) {
    do {
      p = r.Next();
      if (p.code == kPpText) {
        LayerOnByName(p.text);
        s.PlotStateWord = 1;
      }
    } while (p.code != kPpSection1 && p.code != kPpSection3 && p.code != kPpEnd && p.code != kPpSection2);
  }
  while (p.code == kPpSection3) {
    do {
      p = r.Next();
      if (p.code == kPpPen && p.pen <= kPens) ColourToPen()[p.pen] = int16_t(p.penValue);
    } while (p.code != kPpSection1 && p.code != kPpSection2 && p.code != kPpEnd && p.code != kPpSection3);
  }
  if (p.code == kPpEnd) s.SubState = 3;
}

// The layers of a pass in walk order.
std::vector<TLglAddr> WalkLayers(const PlotRunState& s) {
  std::vector<TLglAddr> out;
  if (X().useSectionLayers) return X().sectionLayers;
  const int order = PlotValues().layerOrder;
  if (order == 0) out.push_back(s.CurLayer);
  TLyrRec l;
  for (TLglAddr a = LyrFirst(CurDwgFile()); !IsNil(a) && GetLyr(a, l); a = l.next) {
    if (!l.Visible) continue;  // not on: not plotted
    if (order != 2 && SameAddr(a, s.CurLayer)) continue;
    out.push_back(a);
  }
  if (order == 1) out.push_back(s.CurLayer);
  return out;
}

void Gauge(int32_t done, int32_t total) {
  ShellStatus().gauge = uint8_t(total > 0 ? (int64_t(done) * 100 / total > 100 ? 100 : int64_t(done) * 100 / total) : 0);
}

// A plotting pass runs in steps of a few thousand entities, so that the
// window shows the gauge and takes the break key between them.
constexpr int32_t kEntitiesPerStep = 2000;

// A drawing point in device steps, as the entities' lines get there.
TVec3 DrawingToSteps(const PlotRunState& s, const TVec3& p) {
  TVec3 q{}, r{};
  MatrixTransform(p, s.ExpansionMatrix, q);
  MatrixTransform(q, s.Output.DeviceMatrix, r);
  return r;
}

// The drawing's shown pictures onto a printed page, under the entities,
// upright as on the screen. A picture wholly off the sheet is left out.
void PrintPictures(PlotRunState& s, PlotJob& job) {
  IPicturePort* port = PicturePort();
  if (!port || job.PortKind != 6) return;
  for (int16_t n = 1; n <= 4; ++n) {
    TVec3 ll{}, ur{};
    int32_t w = 0, h = 0;
    std::vector<uint32_t> px;
    bool invert = false;
    if (!port->PrintPicture(n, ll, ur, w, h, px, invert) || w <= 0 || h <= 0) continue;
    TVec3 a = DrawingToSteps(s, ll), b = DrawingToSteps(s, ur);
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    const TVec3& lo = s.Output.SheetMin;
    const TVec3& hi = s.Output.SheetMax;
    if (b.x < lo.x || a.x > hi.x || b.y < lo.y || a.y > hi.y) continue;
    // A picture reaching past the sheet is cut at its edge, as the lines
    // are: only the columns and rows on the sheet go to the printer, each
    // at its place, so that nothing lands past the sheet on a larger page.
    const double pw = (b.x - a.x) / w, ph = (b.y - a.y) / h;  // steps a pixel
    if (pw <= 0 || ph <= 0) continue;
    const int32_t x0 = a.x < lo.x ? int32_t(std::floor((lo.x - a.x) / pw)) : 0;
    const int32_t x1 = b.x > hi.x ? int32_t(std::ceil((hi.x - a.x) / pw)) : w;
    const int32_t y0 = b.y > hi.y ? int32_t(std::floor((b.y - hi.y) / ph)) : 0;  // rows from the top
    const int32_t y1 = a.y < lo.y ? int32_t(std::ceil((b.y - lo.y) / ph)) : h;
    const int32_t cw = std::min(x1, w) - std::max(x0, 0), ch = std::min(y1, h) - std::max(y0, 0);
    if (cw <= 0 || ch <= 0) continue;
    if (cw != w || ch != h) {
      std::vector<uint32_t> cut(size_t(cw) * size_t(ch));
      for (int32_t y = 0; y < ch; ++y)
        std::copy_n(px.data() + size_t(y0 + y) * size_t(w) + size_t(x0), size_t(cw), cut.data() + size_t(y) * size_t(cw));
      px.swap(cut);
      // The kept pixels' own rectangle, held to the sheet (less than a
      // pixel's part of the first and last kept pixel lies past it).
      const double left = a.x + x0 * pw, top = b.y - y0 * ph;
      a.x = float(std::max<double>(lo.x, left));
      b.x = float(std::min<double>(hi.x, left + cw * pw));
      b.y = float(std::min<double>(hi.y, top));
      a.y = float(std::max<double>(lo.y, top - ch * ph));
      w = cw, h = ch;
    }
    gdi::HBITMAP bmp = gdi::CreateBitmapFromPixels(w, h, px.data());
    if (!bmp) continue;
    // In the printer's coordinates, as the lines get them: (y, steps - x)
    // of the plot; the bitmap's top-left corner comes from (x2, y1).
    const int32_t steps = job.SheetSteps;
    int16_t status = 0;
    stretchBmpOut(int32_t(std::lround(a.y)), steps - int32_t(std::lround(a.x)), int32_t(std::lround(b.y)),
                  steps - int32_t(std::lround(b.x)), 0, invert ? 1 : 0, bmp, &status);
    gdi::DeleteObject(bmp);
  }
}

void BeginPass(PlotRunState& s, PlotRunArgs& a) {
  PlotJob& job = *a.Job;
  TDrawOpts& o = s.Opts;
  DrawOptsInit(o);
  // DrawOptsInitPlot also turns the visible attributes (a room's label
  // lines) on, so they print as the view shows them.
  DrawOptsInitPlot(o, static_cast<IPlotSink*>(&s.Output));
  PlotScaleSetup(o, a.WindowMin, a.WindowMax, a.Origin, a.Angle, job.StrokeValue, s.ExpansionMatrix,
                 s.Output.DeviceMatrix);
  o.entMatrixSwitch = std::fabs(a.Angle) > 1e-6f ? 1 : 0;
  s.Output.OutputOn = 1;
  PlotPenUp(job);
  job.Status = 0;
  int32_t total = 0;
  if (a.Scan) {
    // A selection is walked once per pass, as one list.
    X().passLayers.assign(1, s.CurLayer);
    TEntScan count = *a.Scan;
    TEntRec e;
    for (TLglAddr at = ScanFirst(count); !IsNil(at) && EntGet(e, at); at = ScanNext(e, count)) ++total;
  } else {
    X().passLayers = WalkLayers(s);
    TLyrRec l;
    for (const TLglAddr& la : X().passLayers)
      if (GetLyr(la, l)) total += l.cnt;
  }
  X().done = 0;
  X().total = total;
  s.Output.PenByColour = s.PassMode == 1 ? 1 : 0;
  const bool fills = PlotDevice().FillSwitch && (PlotDevice().PlotCapabilities & 0x10);
  s.PassWalk = fills ? 0 : 1;
  s.PassLayer = 0;
  SetNil(s.PassEntity);
  s.PassStarted = 0;
  s.PassActive = 1;
  SetGaugeUsedColour(true);
  Gauge(0, total);
  PrintPictures(s, job);
}

// Sends up to a step's entities; true when the pass is through.
bool ContinuePass(PlotRunState& s, PlotRunArgs& a) {
  PlotJob& job = *a.Job;
  const std::vector<TLglAddr>& layers = X().passLayers;
  int32_t budget = kEntitiesPerStep;
  while (s.PassWalk < 2 && job.Status == 0) {
    if (size_t(s.PassLayer) >= layers.size()) {
      ++s.PassWalk;
      s.PassLayer = 0;
      s.PassStarted = 0;
      continue;
    }
    if (!s.PassStarted && a.Scan) {
      s.PassScan = *a.Scan;
      s.PassEntity = ScanFirst(s.PassScan);
      s.PassStarted = 1;
    } else if (!s.PassStarted) {
      TLyrRec l;
      if (!GetLyr(layers[size_t(s.PassLayer)], l)) {
        ++s.PassLayer;
        continue;
      }
      s.PassEntity = l.firstEnt;
      s.PassStarted = 1;
    }
    TEntRec e;
    while (!IsNil(s.PassEntity) && job.Status == 0) {
      if (budget-- <= 0) return false;
      if (!EntGet(e, s.PassEntity)) {
        SetNil(s.PassEntity);
        break;
      }
      s.PassEntity = a.Scan ? ScanNext(e, s.PassScan) : e.next;
      if (s.PassWalk == 0) {
        PlotEntityFilled(s.Opts, e, 1, s.ExpansionMatrix);
      } else {
        PlotEntityPlain(s.Opts, e, 1, s.ExpansionMatrix, 0);
        Gauge(++X().done, X().total);
      }
      if (PollBreak(job.Status)) break;
    }
    if (job.Status != 0) break;
    ++s.PassLayer;
    s.PassStarted = 0;
  }
  return true;
}

void EndPass(PlotRunState& s, PlotRunArgs& a) {
  PlotJob& job = *a.Job;
  SetGaugeUsedColour(false);
  PlotPenUp(job);
  if (job.Status == 0) PlotSelectPen(0, job);
  PlotDevice().PlotFillActive = 0;
  s.PassActive = 0;
}

int16_t Result(const PlotRunState& s) {
  if (s.PlotStateWord == 1) return kResultIdle;
  return s.SubState != 0 ? kResultIdle : kResultDone;
}

}  // namespace

void PlotRunProgress(int32_t& done, int32_t& total) {
  done = X().done;
  total = X().total;
}

int16_t CmdPlotRun(uint8_t mode, void* state, void* arg) {
  // Without its argument record the run does nothing.
  static constexpr TCmdModes<PlotRunState> kRun{
      [](PlotRunState& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        MakeStateAfresh(s);
        PlotRunArgs& a = *static_cast<PlotRunArgs*>(arg);
        s.CurLayer = DwgCurLayer();
        a.Origin.z = 0;
        s.Output.Job = a.Job;
        s.Output.ColourMode = a.ColourOn;
        s.Output.ColourOption = a.Option;
        BuildDeviceMatrix(s, a);
        s.Output.LayerWindowOn = s.Output.ExclusionOn = 0;
        TLyrRec l;
        if (a.UseLayerAttrs && GetLyr(s.CurLayer, l) && LayerPoint(s, l, 2241, s.Output.LayerWindowMin) &&
            LayerPoint(s, l, 2242, s.Output.LayerWindowMax)) {
          Order(s.Output.LayerWindowMin, s.Output.LayerWindowMax);
          s.Output.LayerWindowOn = 1;
          if (LayerPoint(s, l, 2243, s.Output.ExclusionMin) && LayerPoint(s, l, 2244, s.Output.ExclusionMax)) {
            Order(s.Output.ExclusionMin, s.Output.ExclusionMax);
            s.Output.ExclusionOn = 1;
          }
        }
        s.PassMode = 1;
        s.SubState = 1;
        s.Output.TextScale = 1;
        Gauge(0, 0);
        return kResultIdle;
      },
      [](PlotRunState& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        PlotRunArgs& a = *static_cast<PlotRunArgs*>(arg);
        if (!a.Job) {
          RestoreSettings(s, a);
          return kResultDone;
        }
        if (s.PlotStateWord == 1) {
          if (!s.PassActive) BeginPass(s, a);
          if (!ContinuePass(s, a)) return kResultIdle;
          EndPass(s, a);
          s.PlotStateWord = 0;
          if (a.Job->Status != 0) s.SubState = s.Saved || X().reader ? 3 : 0;  // a break ends the run
        } else if (s.SubState == 1) {
          ParamHeader(s, a);
        } else if (s.SubState == 2) {
          if (X().reader) ParamSection(s, a);
          else s.SubState = 3;
        } else if (s.SubState == 3) {
          RestoreSettings(s, a);
          s.SubState = 0;
          s.PlotStateWord = 0;
        }
        const int16_t r = Result(s);
        if (r == kResultDone) {
          RestoreSettings(s, a);
          Gauge(0, 0);
        }
        return r;
      },
      [](PlotRunState& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        PlotRunArgs& a = *static_cast<PlotRunArgs*>(arg);
        if (s.PassActive && a.Job) EndPass(s, a);
        RestoreSettings(s, a);
        s.PlotStateWord = 0;
        Gauge(0, 0);
        return kResultDone;
      }};
  return RunCmdModes(kRun, mode, state, arg);
}
