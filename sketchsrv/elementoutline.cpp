// The element's box, its auxiliary outline and the wall variant's mirror.
#include "sketchsrv/elementoutline.h"

#include <vector>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/expansion/transform.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/mirrorpartner.h"

namespace sketch {
namespace {

// The kernel's millimetres per internal unit (1/32 inch).
constexpr double kMmPerUnit = 0.79375;
constexpr float kMirrorAxisX = float(250.0 / kMmPerUnit);

TVec3 g_box{0, 0, 0};

// Draws with the pen in the highlight colour and solid; gives it back.
class THighlightPen {
 public:
  THighlightPen() {
    if (!Dwg()) return;
    saved_ = Dwg()->pen;
    // The station's highlight colour; 8 when the editor's station has none.
    const int16_t hilite = KernelSettings ? KernelSettings->HiliteColor : int16_t(0);
    Dwg()->pen.color = hilite > 0 ? hilite : int16_t(8);
    Dwg()->pen.linetype = 1;
    taken_ = true;
  }
  ~THighlightPen() {
    if (taken_ && Dwg()) Dwg()->pen = saved_;
  }

 private:
  TLineAttr saved_{};
  bool taken_ = false;
};

bool AuxLineAdd(const TAuxLine& l, bool draw) {
  TLyrRec lyr{};
  if (!Dwg() || !GetCurrentLyr(lyr)) return false;
  TEntRec e;
  EntInit(e, VXEntAuxLine);
  e.lin.pt1 = l.first;
  e.lin.pt2 = l.second;
  if (!EntAdd(e, Dwg()->pen, lyr.own)) return false;
  if (draw) EditDraw(e, 1);
  return true;
}

// Links the copy with its source: the source's number, or a new one for both.
void MirrorLink(TEntRec& source, TEntRec& copy) {
  TEdit2DMain* editor = CurrentEdit2D();
  if (!editor || !editor->DoMirror()) return;
  int16_t number = 0;
  if (!MirrorTagGet(source, number)) {
    number = int16_t(editor->NextMirrorNumber());
    MirrorTagSet(source, number);
  }
  MirrorTagSet(copy, number);
}

// The other entity that carries the source's number, taken off the screen
// and deleted.
void OldPartnerDelete(const TEntRec& source) {
  int16_t number = 0;
  if (!MirrorTagGet(source, number)) return;
  TMirrorTagIndex index;
  index.Build();
  TLglAddr at{};
  TEntRec old{};
  if (!index.Find(number, source.own, at) || !EntGet(old, at)) return;
  EntEraseDelete(old, true);
}

TElementMirror g_mirror;

}  // namespace

void ElementBoxSet(double x, double y, double z) {
  constexpr double kUnitsPerCm = 10.0 / kMmPerUnit;
  g_box = {float(x * kUnitsPerCm), float(y * kUnitsPerCm), float(z * kUnitsPerCm)};
}

TVec3 ElementBox() { return g_box; }

std::array<TAuxLine, 4> ElementOutline(const TVec3& b, bool section) {
  const TVec3 o{0, 0, 0};
  if (section)
    return {TAuxLine{o, {b.z, 0, 0}}, TAuxLine{o, {0, b.y, 0}}, TAuxLine{{0, b.y, 0}, {b.z, b.y, 0}},
            TAuxLine{{b.z, 0, 0}, {b.z, b.y, 0}}};
  return {TAuxLine{o, {b.x, 0, 0}}, TAuxLine{o, {0, -b.z, 0}}, TAuxLine{{0, -b.z, 0}, {b.x, -b.z, 0}},
          TAuxLine{{b.x, 0, 0}, {b.x, -b.z, 0}}};
}

void ElementOutlineAdd(bool section) {
  THighlightPen pen;
  for (const TAuxLine& l : ElementOutline(g_box, section)) AuxLineAdd(l, true);
}

void DetailViewExtents(TVec3& min, TVec3& max) {
  const float most = float(1000.0 / kMmPerUnit), step = float(10.0 / kMmPerUnit);
  while (max.x - min.x > most) {
    min.x += step;
    max.x -= step;
  }
}

TElementMirror& ElementMirror() { return g_mirror; }

void ElementMirrorBox(TElementMirror& m) {
  LyrAllUpdateExtents();
  TVec3 min{}, max{}, centre{};
  DwgExtents(min, max, centre, 1);
  m.boxMin = {min.x - 1, min.y - 1, min.z - 1};
  m.boxMax = {max.x + 1, max.y + 1, max.z + 1};
}

bool ElementMirrorAxis(TElementMirror& m) {
  const TVec3 start{kMirrorAxisX, m.boxMin.y, 0}, end{kMirrorAxisX, m.boxMax.y, 0};
  // The axis is vertical: only its height can fail.
  if (!FloatSane(end.x - start.x) && !FloatSane(end.y - start.y)) return false;
  if (!(end.y - start.y > 0)) return false;
  m.axisStart = start;
  m.axisEnd = end;
  m.axisSet = true;
  THighlightPen pen;
  AuxLineAdd({start, end}, false);
  return true;
}

int32_t ElementMirrorCopies(const TElementMirror& m, int16_t tocurr) {
  if (!m.axisSet || !Dwg()) return 0;
  TMirrorAxis axis;
  MirrorAxisSet(axis, m.axisStart, m.axisEnd);
  TEntScan scan{};
  ScanInit(scan);
  scan.kind = kScanLayersOn;
  ScanSetWindow(scan, m.boxMin, m.boxMax);
  ScanSkipAppended(scan);
  const bool link = tocurr == 1 || tocurr == 2;
  if (tocurr == 2) {
    TEdit2DMain* editor = CurrentEdit2D();
    TEntRec last{};
    const uint32_t a = editor ? editor->EditorLastNewEntity() : 0;
    const TLglAddr at{uint16_t(a >> 16), uint16_t(a & 0xFFFF)};
    if (a != 0 && EntGet(last, at)) {
      // That one entity wherever it lies, in place of the box.
      ScanInit(scan);
      ScanSetEntity(scan, at);
      ScanSkipAppended(scan);
      OldPartnerDelete(last);
    }
  }
  // The entities are gathered before the first copy is made: the scan
  // takes a layer's end as it stands when it reaches that layer, so on the
  // copies' own layer it would meet the copies and mirror them back.
  std::vector<TLglAddr> sources;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    sources.push_back(at);
  }
  int32_t count = 0;
  for (const TLglAddr& at : sources) {
    if (!EntGet(e, at)) break;
    TEntRec copy{};
    if (!EntCopy(e, copy, 1)) break;
    EntClearCadid(copy);
    if (!MirrorEnt(copy, axis, true, true)) {
      EntDelete(copy);
      break;
    }
    EntUpdate(copy);
    if (link) MirrorLink(e, copy);
    EditDraw(copy, 1);
    ++count;
  }
  return count;
}

}  // namespace sketch
