// Screen, palette and quick-view built-ins: pixels, lines and bars in
// device coordinates through the graphics driver, the 256-colour palette
// and its files, the display colour table, shading steps, redraw requests,
// the display-list switch, the working selection set, the quick-view
// buttons, the icon bar and its menu list, and a few drawing-level services
// (flush, find by CADID, file attributes).
//
// Palette indexes outside 0..255 are a run error. The palette and display
// colour files are written through MacroMayChange (confine.h) and by the
// program's own writers (vmhooks.h).
#include <cstring>
#include <iterator>

#include "shell/cmdtext.h"
#include "shell/gdtcall.h"
#include "shell/screensetup.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/palette.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "macro/sets/workset.h"
#include "macro/vmhooks.h"

namespace {

constexpr int kVsViewAngle = 368;  // float: an angle of the 3D view commands
constexpr int kLayerChainMax = 1 << 20;
constexpr int16_t kMsgFlushFailed = 8531;

Str255 PopAddrStr() {
  Str255 s;
  VmPopStrAddr(s, 255);
  return s;
}
bool PaletteIndexOk(int16_t i) {
  if (i >= 0 && i <= 255) return true;
  VmRunError(kVmErrIndex);
  return false;
}

// C120: x, y -> the pixel's palette index. C124: x, y, colour.
void C120(int16_t&) {
  const int16_t y = VmPopInt16(), x = VmPopInt16();
  if (VmStopped()) return;
  uint8_t px = 0;
  GdtGetBits(x, y, x, y, &px);
  VmPushInt(px);
}
void C124(int16_t&) {
  const int16_t colour = VmPopInt16(), y = VmPopInt16(), x = VmPopInt16();
  if (VmStopped()) return;
  const uint8_t px = uint8_t(colour);
  GdtPutBits(x, y, x, y, &px);
}
// B115, B116: x1, y1, x2, y2, colour.
template <void (*Draw)(int16_t, int16_t, int16_t, int16_t, int16_t)>
void DeviceShape(int16_t&) {
  const int16_t colour = VmPopInt16(), y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(),
                x1 = VmPopInt16();
  if (!VmStopped()) Draw(x1, y1, x2, y2, colour);
}

// C121: index, r, g, b: the driver's entry and the kernel palette's.
void C121(int16_t&) {
  const int16_t b = VmPopInt16(), g = VmPopInt16(), r = VmPopInt16(), index = VmPopInt16();
  if (VmStopped() || !PaletteIndexOk(index)) return;
  GdtSetPaletteRgb(index, r, g, b);
  PaletteSetRed(index, uint8_t(r));
  PaletteSetGreen(index, uint8_t(g));
  PaletteSetBlue(index, uint8_t(b));
}
// C129: index, by reference r, g, b.
void C129(int16_t&) {
  const int32_t bAt = VmPopLong(), gAt = VmPopLong(), rAt = VmPopLong();
  const int16_t index = VmPopInt16();
  if (VmStopped() || !PaletteIndexOk(index)) return;
  int16_t r = 0, g = 0, b = 0;
  GdtGetPaletteRgb(index, r, g, b);
  VmPokeInt(rAt, r);
  VmPokeInt(gAt, g);
  VmPokeInt(bAt, b);
}
void B192(int16_t&) { GdtRealizePalette(); }

// C125, C126: string file (address): the palette or the display colour
// table written. C127, C128: read back.
template <bool (*TVmHooks::*Writer)(const std::string&)>
void SaveColourFile(int16_t&) {
  const Str255 name = PopAddrStr();
  if (VmStopped() || !MacroMayChange(name)) return;
  if (auto w = VmHooks().*Writer) w(name.str());
}
void C127(int16_t&) {
  const Str255 name = PopAddrStr();
  if (VmStopped()) return;
  LoadPaletteFile(name);
  PushPaletteToDevice();
}
void C128(int16_t&) {
  const Str255 name = PopAddrStr();
  if (VmStopped()) return;
  if (auto r = VmHooks().loadDisplayColours) r(name.str());
}

// B156: steps (outside 1..14: 14). B157 -> steps.
void B156(int16_t&) {
  const int16_t h = VmPopInt16();
  if (!VmStopped()) KernelGlobals->ShadeSteps = h >= 1 && h <= 14 ? h : 14;
}
void B157(int16_t&) { VmPushInt(KernelGlobals->ShadeSteps); }

// B131: redraw flags.
void B131(int16_t&) {
  const int16_t flags = VmPopInt16();
  if (!VmStopped()) RequestRedraw(uint16_t(flags));
}
// B135 -> display-list state (1 off, 2 on). B136: boolean on.
void B135(int16_t&) { VmPushInt(ScreenPort().DplMode()); }
void B136(int16_t&) {
  const bool on = VmPopBool();
  if (VmStopped()) return;
  IScreenPort& s = ScreenPort();
  if (on && s.DplMode() == 1) {
    s.SetDplMode(2);
    RequestRedraw(384);
  } else if (!on && s.DplMode() == 2) {
    s.SetDplMode(1);
    WorkingView().dlNumber = s.DplClear(WorkingView().dlNumber);
  }
}
// B154: set (outside -1..15: -1). B155 -> set.
void B154(int16_t&) {
  const int16_t set = VmPopInt16();
  if (!VmStopped()) WorkSelSet() = set >= -1 && set <= 15 ? set : int16_t(-1);
}
void B155(int16_t&) { VmPushInt(WorkSelSet()); }
// C130: by reference real: the view settings' angle.
void C130(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  float a = 0;
  if (Dwg()) std::memcpy(&a, Dwg()->view + kVsViewAngle, sizeof a);
  VmPokeReal(at, a);
}

// Quick-view buttons 1..4; nothing without the panel.
void B100(int16_t&) {
  const bool show = VmPopBool();
  if (!VmStopped() && QuickViewPanel()) ViewPanelSwitch(*QuickViewPanel(), show);
}
void B101(int16_t&) {
  const int16_t mode = VmPopInt16(), button = VmPopInt16();
  if (!VmStopped() && QuickViewPanel()) ViewButtonDraw(*QuickViewPanel(), button, mode);
}
template <void (*Op)(TQuickView&, int16_t)>
void ViewButton(int16_t&) {
  const int16_t button = VmPopInt16();
  if (!VmStopped() && QuickViewPanel() && button >= 1 && button <= 4) Op(*QuickViewPanel(), button);
}
// B103: button, by reference view. B105: button, view.
void B103(int16_t&) {
  const int32_t at = VmPopLong();
  const int16_t button = VmPopInt16();
  if (VmStopped() || !QuickViewPanel() || button < 1 || button > 4) return;
  TViewRec v{};
  ViewButtonGetView(*QuickViewPanel(), button, v);
  VmPokeView(at, v);
}
void B105(int16_t&) {
  const int32_t at = VmPopLong();
  const int16_t button = VmPopInt16();
  if (VmStopped() || !QuickViewPanel() || button < 1 || button > 4) return;
  TViewRec v{};
  VmPeekView(at, v);
  ViewButtonStoreView(*QuickViewPanel(), button, v);
}

// B127: the drawing written to its file, kept open. A write that fails
// stops the macro: it must not go on as if the drawing were safe.
void B127(int16_t&) {
  if (Dwg() && Dwg()->open && !FlushDrawing()) VmRunError(kMsgFlushFailed);
}
// B132: by reference entity, string layer, long cadid -> 0 found, 1 no
// such layer, 2 layer not readable, 3 no entity with that CADID.
void B132(int16_t&) {
  const int32_t cadid = VmPopLong();
  const TVmStrArg layer = VmPopStrArg();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  const Str255 name8(layer.s.view().substr(0, 8));
  TLglAddr lyr;
  TLyrRec l;
  int16_t r = 3;
  if (!LyrFindByName8(name8, lyr)) r = IsNil(lyr) ? 1 : 2;
  else if (!GetLyr(lyr, l)) r = 2;
  else {
    TEntRec e;
    TLglAddr p = l.firstEnt;
    for (int32_t i = 0; i < kLayerChainMax && !IsNil(p) && EntGet(e, p); ++i, p = e.next)
      if (e.index == cadid && cadid != 0) {
        VmPokeEnt(at, e);
        r = 0;
        break;
      }
  }
  VmPushInt(r);
}
// B133: string file, by reference attributes -> error code. B134: string
// file, attributes -> error code.
void B133(int16_t&) {
  const int32_t at = VmPopLong();
  const TVmStrArg file = VmPopStrArg();
  if (VmStopped()) return;
  uint16_t attr = 0;
  const int16_t r = GetFileAttrShort(Str255(file.s.view().substr(0, 79)), attr);
  VmPokeInt(at, int16_t(attr));
  VmPushInt(r);
}
void B134(int16_t&) {
  const int16_t attr = VmPopInt16();
  const TVmStrArg file = VmPopStrArg();
  if (VmStopped()) return;
  const Str255 name(file.s.view().substr(0, 79));
  VmPushInt(MacroMayChange(name) ? SetFileAttrShort(name, uint16_t(attr)) : int16_t(5));
}

// ---- The icon bar ---------------------------------------------------------------------------

// B125: string name := the menu name of the icon bar, cut to the variable's
// capacity; empty without an icon bar.
void B125(int16_t&) {
  const TVmStrArg name = VmPopStrArg();
  if (VmStopped()) return;
  std::string n;
  if (!VmHooks().iconBarName || !VmHooks().iconBarName(n)) n.clear();
  name.put(std::string_view(n).substr(0, size_t(name.room())));
}
// B126: string name: the icon bar rebuilt from that menu file unless it
// was built from it.
void B126(int16_t&) {
  const TVmStrArg name = VmPopStrArg();
  if (VmStopped() || !VmHooks().iconBarLoad) return;
  VmHooks().iconBarLoad(MacroFileName(name.s.view()));
}
// B163: string list (address), n, ignored -> boolean: entry n of a menu list.
void B163(int16_t&) {
  VmPopInt16();
  const int16_t n = VmPopInt16();
  const Str255 list = PopAddrStr();
  if (!VmStopped()) VmPushBool(IconPageNameShow(MacroFileName(list.view()), n, 0));
}
// B129: tag (from 1), var down (char). B130: tag, boolean down.
void B129(int16_t&) {
  const int32_t at = VmPopLong();
  const int16_t tag = VmPopInt16();
  if (VmStopped()) return;
  const int down = VmHooks().iconButtonDown ? VmHooks().iconButtonDown(tag - 1) : -1;
  VmPokeByte(at, down == 1 ? 1 : 0);
}
void B130(int16_t&) {
  const bool down = VmPopBool();
  const int16_t tag = VmPopInt16();
  if (VmStopped() || !VmHooks().iconButtonDown || !VmHooks().iconButtonToggle) return;
  const int now = VmHooks().iconButtonDown(tag - 1);
  if (now >= 0 && (now == 1) != down) VmHooks().iconButtonToggle(tag - 1);
}

// B128: string keys: a key sequence in the menu-file notation (its prefix
// letter first), put in front of the key ring as a menu pick puts it.
void B128(int16_t&) {
  const TVmStrArg keys = VmPopStrArg();
  if (!VmStopped()) CommandTextRun(keys.s.view());
}

using enum VmTable;
const TVmBuiltin kPalette[] = {
    {C, 120, C120, "GdtGetPixel"},
    {C, 124, C124, "GdtPutPixel"},
    {B, 115, DeviceShape<GdtLine>, "GdtLine"},
    {B, 116, DeviceShape<GdtBar>, "GdtBar"},
    {C, 121, C121, "GdtSetPaletteRgb"},
    {C, 129, C129, "GdtGetPaletteRgb"},
    {B, 192, B192, "GdtRealizePalette"},
    {C, 125, SaveColourFile<&TVmHooks::savePaletteFile>, "SavePaletteFile"},
    {C, 126, SaveColourFile<&TVmHooks::saveDisplayColours>, "SaveDisplayColours"},
    {C, 127, C127, "LoadPaletteFile"},
    {C, 128, C128, "LoadDisplayColours"},
    {B, 156, B156, "ShadeStepsSet"},
    {B, 157, B157, "ShadeStepsGet"},
    {B, 131, B131, "RequestRedraw"},
    {B, 135, B135, "DplState"},
    {B, 136, B136, "DplSwitch"},
    {B, 154, B154, "WorkSetSet"},
    {B, 155, B155, "WorkSetGet"},
    {C, 130, C130, "ViewAngle"},
    {B, 100, B100, "ViewPanelSwitch"},
    {B, 101, B101, "ViewButtonDraw"},
    {B, 102, ViewButton<ViewButtonActivate>, "ViewButtonActivate"},
    {B, 104, ViewButton<ViewButtonStore>, "ViewButtonStore"},
    {B, 103, B103, "ViewButtonGetView"},
    {B, 105, B105, "ViewButtonStoreView"},
    {B, 127, B127, "DwgFlush"},
    {B, 132, B132, "EntFindByCadid"},
    {B, 133, B133, "GetFileAttrShort"},
    {B, 134, B134, "SetFileAttrShort"},
    {B, 125, B125, "IconBarName"},
    {B, 126, B126, "IconBarLoad"},
    {B, 163, B163, "IconPageNameShow"},
    {B, 129, B129, "IconButtonDown"},
    {B, 130, B130, "IconButtonToggle"},
    {B, 128, B128, "MenuKeysFeed"},
};

}  // namespace

void VmRegisterPaletteBuiltins() { VmRegisterBuiltins(kPalette, int(std::size(kPalette))); }
