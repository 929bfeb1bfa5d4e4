// New drawing set-up.
#include "shell/newdwg.h"

#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/storedviews.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int16_t kMsgScaleFile = 526, kMsgValueFile1 = 804, kMsgValueFile2 = 805, kMsgValueFile3 = 865;
constexpr int16_t kMsgFirstName = 602;
constexpr int kPathUserDefs = 12, kPathProgram = 6, kPathSymbols = 2;

TValueList g_lists[3];
char g_names[15][8];
float g_timeFactor = 0;

Str255 DefFile(int entry, int16_t msg) {
  Str255 folder, name;
  GetPath(entry, folder);
  MsgSet(name, Str255::cap, msg);
  std::string s = folder.str();
  s += name.view();
  return Str255(s);
}

// The user's file first, then the program's (each failure is shown by the reader).
template <typename Read>
bool ReadEither(int16_t msg, Read read) {
  return read(DefFile(kPathUserDefs, msg)) || read(DefFile(kPathProgram, msg));
}

void PutText(int offset, int cap, std::string_view text) {
  TOpenDrawing* d = Dwg();
  uint8_t* p = d->settings + offset;
  std::memset(p, 0, size_t(cap) + 1);
  const size_t n = std::min<size_t>(text.size(), size_t(cap));
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
}

// The stored views: the drawing origin at the centre of the work window.
void StoredViewsCentred() {
  const float w = KernelGlobals ? float(KernelGlobals->WorkWidth) : 0.0f;
  const float h = KernelGlobals ? float(KernelGlobals->WorkHeight) : 0.0f;
  StoredViewsDefaults(-w / 2, -h / 2);
}

// The working window of a new drawing -- its origin at the lower left
// pixel, one internal unit per pixel -- taken by the view slot of each view
// kind (plan, then the three 3D kinds). With `reuse` a slot that holds a
// view takes the working window into that view; an empty slot (or one
// without reuse) gets a view made anew. False when a view could not be made.
bool ViewSlotsFromWorking(TOpenDrawing* d, bool reuse) {
  WorkViewSetPanZoom(0, 0, 1.0f, 0);
  ViewUpdateScreenMap();
  bool ok = true;
  for (int16_t kind = 0; kind <= 3; ++kind) {
    d->viewKind = kind;
    if (reuse) {
      const TLglAddr slot = ViewSlotGet(d->viewSlot, kind);
      if (!IsNil(slot) && ViewStoreWorkingTo(slot)) continue;
    }
    TViewRec v{};
    if (!ViewCreateFromWorking(v)) {
      ok = false;
      continue;
    }
    ViewSlotSet(d->viewSlot, kind, v.own);
    ViewSlotSetFlag(d->viewSlotFlag, kind, kind == 0 ? 0 : 1);
  }
  d->viewKind = 0;
  return ok;
}

// The station's metric new drawing: lengths in millimetres, texts 2.5 mm
// high on a plan at 1:100 (250 mm in the drawing), the program's line types,
// and walls that stand in the 3D views (their faces with their openings,
// as the walls menu's display switch F1 and F2 show them) while the plan
// keeps their double lines.
constexpr int16_t kUnitMillimetres = 7;
constexpr float kNewTextSize = 250.0f / 0.79375f;  // internal units are 1/32 inch
constexpr const char* kNewLineTypeFile = "VELMAR";
constexpr uint16_t kNewWallDisplay = kWallShow3D | kWallShowOpenings;

// The differences of a new drawing from a newly allocated settings record.
void NewDrawingValues() {
  DwgSetI16(364, 5);
  PutText(762, 8, "");
  Dwg()->settings[630] = 1;
  Dwg()->settings[1399] = 0;
  Str255 symbols;
  GetPath(kPathSymbols, symbols);
  PutText(1022, 79, symbols.view());
  if (KernelGlobals) KernelGlobals->UnitFormat = kUnitMillimetres;
  for (int16_t kind = 0; kind < 3; ++kind) DwgTextParams(kind).size = kNewTextSize;
  Dwg()->LineTypeFile = kNewLineTypeFile;
  Dwg()->WallDisplay = kNewWallDisplay;
  StoredViewsCentred();
}

}  // namespace

TValueList& KernelValueList(int n) { return g_lists[(n >= 1 && n <= 3) ? n - 1 : 0]; }

const char* KernelName8(int n) { return g_names[(n >= 1 && n <= 15) ? n - 1 : 0]; }

bool ViewStateDefaults() {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  const bool ok = ViewSlotsFromWorking(d, false);
  TViewRec separate{};
  return ViewCreateFromWorking(separate) && ok;
}

bool NewDrawingViewsRenew() {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  const bool ok = ViewSlotsFromWorking(d, true);
  StoredViewsCentred();
  return ok;
}

int32_t NewDrawingSetup() {
  int32_t result = kSetupOk;
  if (!ReadEither(kMsgScaleFile, [](const Str255& p) { return ScaleListLoad(p); })) result = kSetupNoScaleList;
  else if (!ReadEither(kMsgValueFile1, [](const Str255& p) { return ValueListRead17(g_lists[0], p); }))
    result = kSetupNoValueList1;
  else if (!ReadEither(kMsgValueFile2, [](const Str255& p) { return ValueListRead18(g_lists[1], p); }))
    result = kSetupNoValueList2;
  else if (!ValueListReadAll(g_lists[2], DefFile(kPathProgram, kMsgValueFile3)))
    result = kSetupNoValueList3;
  if (result == kSetupOk) {
    TOpenDrawing* d = Dwg();
    if (!ViewStateDefaults()) result = kSetupNoViews;
    TLyrRec scratch{};
    if (!d || !LyrCreate(scratch)) {
      result = kSetupNoLayer;
    } else {
      d->scratchLayer = scratch.own;
      NewDrawingValues();
      for (int i = 0; i < 15; ++i) {
        Str255 t;
        MsgSet(t, Str255::cap, int16_t(kMsgFirstName + i));
        std::memset(g_names[i], ' ', 8);
        std::memcpy(g_names[i], t.b + 1, std::min<size_t>(t.len(), 8));
      }
    }
  }
  g_timeFactor = Factor720PerMm();
  SelSetInitAll();
  return result;
}
