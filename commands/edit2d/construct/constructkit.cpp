// What the construction commands share: their settings, the point markers
// of the divide and intersection commands, and their registration.
#include <cmath>
#include <cstring>
#include <iterator>

#include "shell/dispatch.h"
#include "shell/heapframe.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {
constexpr uint8_t kBlockVersion = 1;
constexpr int16_t kMsgNoGoldenOnArcs = 1888;
constexpr float kGolden = 0.618034f;
}  // namespace

// Reads the settings block, falling back to the defaults when it is absent or carries another
// version. The checks after that also apply to stored values, so a caller gets a finite distance
// of 0 or more and at least one division. DivideLine and DivideArc divide by that count without
// testing it again.
TConstructSettings ConstructSettingsGet() {
  TConstructSettings s{};
  uint8_t version = 0;
  if (!IdBlockGet(kConstructSettingsBlock, &s, int(sizeof s), version) || version != kBlockVersion) {
    // Cleared again because the read may have filled s from a block of another version. The
    // switches and the filter flag stay 0.
    s = TConstructSettings{};
    s.offsetDistance = 384;  // one foot
    s.divisions = 2;
    std::memset(s.layerFilter, ' ', sizeof s.layerFilter);
  }
  // NaN and infinity fail isfinite and become 0, as does a negative distance such as -5.
  if (!std::isfinite(s.offsetDistance) || s.offsetDistance < 0) s.offsetDistance = 0;
  if (s.divisions < 1) s.divisions = 1;
  return s;
}

bool ConstructSettingsPut(const TConstructSettings& s) {
  return IdBlockPut(kConstructSettingsBlock, &s, int(sizeof s), kBlockVersion);
}

void EndGroupNoted(const TLglAddr& layer) {
  // An empty layer, an unreadable last entity and a group that is already closed leave nothing to
  // do and nothing to note.
  TLyrRec l;
  TEntRec last{};
  if (!GetLyr(layer, l) || IsNil(l.lastEnt) || !EntGet(last, l.lastEnt) || last.last) return;
  // Noted before the flag is set, so undo holds the entity with its group still open.
  UndoNoteChangedEnt(last);
  EntSetGroupEndAt(CurDwgFile(), l.lastEnt, true);
}

// ---- Point markers ------------------------------------------------------------------

bool AddMarker(const TVec3& p) {
  if (!Dwg()) return false;
  TVec3 at = p;
  // Turns a point of the view's plane into drawing coordinates. Other view kinds store the point
  // as it was given.
  if (IsViewKindOne(CurrentViewKind())) MatrixTransformCopy(at, WorkingView().inverse);
  TEntRec m;
  EntInit(m, VXEntMrk);
  m.mrk.mrkpnt = at;
  if (!EntAdd(m, Dwg()->pen, DwgCurLayer())) return false;
  EditDraw(m, 1);
  UndoNoteAdded(m);
  return true;
}

namespace {
float Elevation() { return KernelGlobals ? KernelGlobals->CurBase : 0; }
// The height comes from the current base, so the z of a start point or centre passed in is not
// used.
TVec3 At(float x, float y) { return TVec3{x, y, Elevation()}; }
}  // namespace

void DivideLine(const TVec3& start, float dx, float dy, bool golden, bool ends) {
  // Closes whatever group the layer ended with, so the first marker does not join it. The call at
  // the end closes the markers' own group.
  EndGroupNoted(DwgCurLayer());
  if (ends) AddMarker(At(start.x, start.y));
  if (golden) {
    AddMarker(At(start.x + kGolden * dx, start.y + kGolden * dy));
  } else {
    const int n = ConstructSettingsGet().divisions;
    // Runs over the inner points only: with 4 divisions and dx = 100 the markers lie at 25, 50 and
    // 75, and with 1 division there are none.
    for (int i = 1; i < n; ++i) {
      const float t = float(i) / float(n);
      if (!AddMarker(At(start.x + t * dx, start.y + t * dy))) break;
    }
  }
  if (ends) AddMarker(At(start.x + dx, start.y + dy));
  EndGroupNoted(DwgCurLayer());
}

// The end angle comes before the start angle in the parameters. Both are floats, so swapped
// arguments still compile.
void DivideArc(const TVec3& centre, bool withEnd, bool golden, float radius, float endAngle, float startAngle) {
  if (golden) {
    EditInfo(kMsgNoGoldenOnArcs);
    return;
  }
  const int n = ConstructSettingsGet().divisions;
  // From 0 to 90 degrees in 3 divisions the step is 30: the loop marks 0, 30 and 60, and `withEnd`
  // adds 90.
  const float step = (endAngle - startAngle) / float(n);
  EndGroupNoted(DwgCurLayer());
  auto mark = [&](float a) {
    return AddMarker(At(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)));
  };
  bool ok = true;
  for (int e = 0; e < n && ok; ++e) ok = mark(startAngle + float(e) * step);
  if (ok && withEnd) mark(endAngle);
  EndGroupNoted(DwgCurLayer());
}

// ---- Registration -------------------------------------------------------------------------

void RegisterConstructCommands() {
  const TCmdEntry table[] = {
      {kCmdIdentifyPoint, OnHeap<CmdIdentify>},
      {kCmdOffset, OnHeap<CmdOffset>},
      {kCmdDividePoints, OnHeap<CmdDividePoints>},
      {kCmdIntersectPoint, OnHeap<CmdIntersectPoint>},
      {kCmdConstructionMenu, OnHeap<CmdConstructionMenu>},
      {kCmdProperties, OnHeap<CmdPropertiesDialog>},
      {kCmdLinkGroup, OnHeap<CmdLinkGroup>},
      {kCmdAuxLines, OnHeap<CmdAuxLines>},
  };
  RegisterCommands(table, int(std::size(table)));
  AuxLineDisplayInstall();
}
