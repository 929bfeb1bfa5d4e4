// Drawing settings kept in system blocks of their own: read when a drawing
// opens and written with its header.
#include "kernel/database/dwgkept.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"

namespace {

constexpr int kDescFirst = 41;  // length byte + 40 characters
constexpr int kDescRest = 40;

template <typename T>
bool Get(int16_t n, T& out) {
  uint8_t version = 0;
  T buf{};
  if (!IdBlockGet(n, &buf, int(sizeof buf), version) || version != 1) return false;
  std::memcpy(&out, &buf, sizeof buf);
  return true;
}

// The view fields, which the drawing and the stored block name alike.
template <typename To, typename From>
void CopyViews(To& to, const From& from) {
  to.firstView = from.firstView;
  to.lastView = from.lastView;
  for (int i = 0; i < 4; ++i) {
    to.viewSlot[i] = from.viewSlot[i];
    to.viewSlotFlag[i] = from.viewSlotFlag[i];
  }
  to.viewKind = from.viewKind;
  to.viewKindBack = from.viewKindBack;
}


struct TKeptGroup {
  TKeptProc put, get;
};
int16_t g_zoomMode = 0;
int16_t (*g_zoomSource)() = nullptr;

std::vector<TKeptGroup>& Groups() {
  static std::vector<TKeptGroup> g;
  return g;
}

}  // namespace

void DwgKeptRegister(TKeptProc put, TKeptProc get) {
  for (const TKeptGroup& g : Groups())
    if (g.put == put && g.get == get) return;
  Groups().push_back({put, get});
}

void DwgKeptGet(TOpenDrawing& d) {
  TKeptSwitches k{};
  if (Get(kKeptSwitchesBlock, k)) {
    d.WallWidth = k.wallWidth;
    d.CopyMode = k.copyMode;
    d.MovePreviewLimit = k.movePreviewLimit;
    d.LastMoveVector = k.lastMoveVector;
    d.DxfInFlags = k.dxfInFlags;
    d.DxfInMoveOn = k.dxfInMoveOn;
    d.ExchangeFlags = k.exchangeFlags;
    d.ExportOptionSwitch = k.exportOptionSwitch ? 1 : 0;
    float* scale[3] = {&d.PlaceScaleX, &d.PlaceScaleY, &d.PlaceScaleZ};
    for (int i = 0; i < 3; ++i) {
      const float v = k.placeScale[i];
      *scale[i] = std::isfinite(v) && v != 0 ? v : 1.0f;
    }
    d.PlaceAngle = std::isfinite(k.placeAngle) ? k.placeAngle : 0.0f;
    d.PlaceHeight = std::isfinite(k.placeHeight) ? k.placeHeight : 0.0f;
    d.PlaceFreeAngle = k.placeFreeAngle ? 1 : 0;
    d.PlaceOptionSwitch = k.placeOptionSwitch ? 1 : 0;
    d.PlaceImportValue = k.placeImportValue;
    d.dbLinkDefault = k.dbLinkDefault;
    d.dbLinkAutoNumber = k.dbLinkAutoNumber;
    TagDecimals2Set(k.tagDecimals2);
    d.drawStoreMode = k.drawStoreMode >= 0 && k.drawStoreMode <= 3 ? k.drawStoreMode : 0;
    d.DbElementDisplay = k.DbElementDisplay <= 2 ? k.DbElementDisplay : 0;
    d.oMode = k.oMode;
    d.fillDisplay = k.fillDisplay;
    d.coordMode = k.coordMode;
    d.altSettings = k.altSettings;
    d.altCoordMode = k.altCoordMode;
    d.hatchDisplay = k.hatchDisplay;
    d.zak = k.zak;
    d.symColourMap = k.symColourMap;
  }
  TKeptSnap sn{};
  if (Get(kKeptSnapBlock, sn)) {
    d.SnapKinds = sn.kinds;
    d.SnapAperture = sn.aperture >= 0 ? sn.aperture : 0;
    d.SnapDivisions = sn.divisions >= 1 ? sn.divisions : 1;
    d.SnapSetMask = sn.setMask;
    d.SnapAllLayers = sn.allLayers;
    d.SnapAuxEnts = sn.auxEnts;
    d.SnapSymbolOrigin = sn.symbolOrigin;
    d.SnapSolidPoints = sn.solidPoints ? 1 : 0;
    d.SnapApertureSquare = sn.apertureSquare ? 1 : 0;
    if (KernelGlobals) KernelGlobals->RawDisplay = sn.freeCursor ? 1 : 0;
    d.GridOriginAllLayers = sn.gridOriginAll ? 1 : 0;
    d.View3DInput = sn.view3DInput;
    d.ArcMethod = sn.arcMethod >= 0 && sn.arcMethod <= 6 ? sn.arcMethod : 0;
    d.ArcCcw = sn.arcCcw ? 1 : 0;
    d.ArcDivisions = sn.arcDivisions >= 4 ? sn.arcDivisions : 36;
  }
  TKeptLineTypes lt{};
  if (Get(kKeptLineTypesBlock, lt)) {
    d.LineTypeFile = std::string_view(reinterpret_cast<const char*>(lt.file + 1), lt.file[0] > 8 ? 8 : lt.file[0]);
    d.LineTypeOwnSpacing = lt.ownSpacing ? 1 : 0;
  }
  TKeptTextExtra tx{};
  if (Get(kKeptTextExtraBlock, tx)) {
    d.TextLineSpacing = tx.lineSpacing > 0 && tx.lineSpacing < 100 ? tx.lineSpacing : 1.0f;
    d.TextByPlotScale = tx.byPlotScale ? 1 : 0;
  }
  DrawCmdSettingsGet(d.draw);
  DwgPrefsGet(d.prefs, d.PanFraction);
  double v[3];
  if (Get(kKeptMoveVecBlock, v)) std::memcpy(d.DxfInMoveVec, v, sizeof v);
  TKeptText t{};
  if (Get(kKeptTextBlock, t)) {
    for (int i = 0; i < 3; ++i) {
      TTextParamSet& s = DwgTextParams(int16_t(i));
      const TKeptTextSet& k3 = t.set[i];
      s.font = std::string_view(reinterpret_cast<const char*>(k3.font + 1), k3.font[0] > 8 ? 8 : k3.font[0]);
      s.size = k3.size;
      s.slant = k3.slant;
      s.aspect = k3.aspect;
      s.weight = k3.weight;
    }
    DwgTextAngle() = t.angle;
  }
  TKeptViews views{};
  g_zoomMode = 0;
  if (Get(kKeptViewsBlock, views)) {
    CopyViews(d, views);
    d.ViewsWithLayers = views.viewsWithLayers ? 1 : 0;
    d.WallDisplay = views.wallDisplay;
    g_zoomMode = views.zoomMode;
  }
  uint8_t first[kDescFirst], rest[kDescRest];
  if (Get(kKeptDimDescBlock, first)) {
    int n = first[0] > 80 ? 80 : first[0];
    char text[80];
    std::memcpy(text, first + 1, 40);
    if (n > 40 && Get(kKeptDimDescRestBlock, rest)) std::memcpy(text + 40, rest, 40);
    else if (n > 40) n = 40;
    d.DimStyleDesc = std::string_view(text, size_t(n));
  }
  for (const TKeptGroup& g : Groups())
    if (g.get) g.get();
}

void DwgKeptPut(const TOpenDrawing& d) {
  TKeptSwitches k{};
  k.wallWidth = d.WallWidth;
  k.copyMode = d.CopyMode;
  k.movePreviewLimit = d.MovePreviewLimit;
  k.lastMoveVector = d.LastMoveVector;
  k.dxfInFlags = d.DxfInFlags;
  k.dxfInMoveOn = d.DxfInMoveOn;
  k.exchangeFlags = d.ExchangeFlags;
  k.exportOptionSwitch = d.ExportOptionSwitch;
  k.placeScale[0] = d.PlaceScaleX;
  k.placeScale[1] = d.PlaceScaleY;
  k.placeScale[2] = d.PlaceScaleZ;
  k.placeAngle = d.PlaceAngle;
  k.placeHeight = d.PlaceHeight;
  k.placeFreeAngle = d.PlaceFreeAngle;
  k.placeOptionSwitch = d.PlaceOptionSwitch;
  k.placeImportValue = d.PlaceImportValue;
  k.dbLinkDefault = d.dbLinkDefault;
  k.dbLinkAutoNumber = d.dbLinkAutoNumber;
  k.tagDecimals2 = TagDecimals2();
  k.drawStoreMode = d.drawStoreMode;
  k.DbElementDisplay = d.DbElementDisplay;
  k.oMode = d.oMode;
  k.fillDisplay = d.fillDisplay;
  k.coordMode = d.coordMode;
  k.altSettings = d.altSettings;
  k.altCoordMode = d.altCoordMode;
  k.hatchDisplay = d.hatchDisplay;
  k.zak = d.zak;
  k.symColourMap = d.symColourMap;
  IdBlockPut(kKeptSwitchesBlock, &k, int(sizeof k), 1);
  TKeptSnap sn{};
  sn.kinds = d.SnapKinds;
  sn.aperture = d.SnapAperture;
  sn.divisions = d.SnapDivisions;
  sn.setMask = d.SnapSetMask;
  sn.allLayers = d.SnapAllLayers;
  sn.auxEnts = d.SnapAuxEnts;
  sn.symbolOrigin = d.SnapSymbolOrigin;
  sn.solidPoints = d.SnapSolidPoints;
  sn.apertureSquare = d.SnapApertureSquare;
  sn.freeCursor = KernelGlobals ? KernelGlobals->RawDisplay : 0;
  sn.gridOriginAll = d.GridOriginAllLayers;
  sn.view3DInput = d.View3DInput;
  sn.arcMethod = d.ArcMethod;
  sn.arcCcw = d.ArcCcw;
  sn.arcDivisions = d.ArcDivisions;
  IdBlockPut(kKeptSnapBlock, &sn, int(sizeof sn), 1);
  TKeptLineTypes lt{};
  std::memcpy(lt.file, d.LineTypeFile.b, sizeof lt.file);
  lt.ownSpacing = d.LineTypeOwnSpacing;
  IdBlockPut(kKeptLineTypesBlock, &lt, int(sizeof lt), 1);
  const TKeptTextExtra tx{d.TextLineSpacing, d.TextByPlotScale};
  IdBlockPut(kKeptTextExtraBlock, &tx, int(sizeof tx), 1);
  DrawCmdSettingsPut(d.draw);
  DwgPrefsPut(d.prefs, d.PanFraction);
  IdBlockPut(kKeptMoveVecBlock, d.DxfInMoveVec, int(sizeof d.DxfInMoveVec), 1);
  TKeptText t{};
  for (int i = 0; i < 3; ++i) {
    const TTextParamSet& s = DwgTextParams(int16_t(i));
    TKeptTextSet& k3 = t.set[i];
    std::memcpy(k3.font, s.font.b, sizeof k3.font);
    k3.size = s.size;
    k3.slant = s.slant;
    k3.aspect = s.aspect;
    k3.weight = s.weight;
  }
  t.angle = DwgTextAngle();
  IdBlockPut(kKeptTextBlock, &t, int(sizeof t), 1);
  TKeptViews views{};
  CopyViews(views, d);
  views.viewsWithLayers = d.ViewsWithLayers;
  views.wallDisplay = d.WallDisplay;
  views.zoomMode = g_zoomSource ? g_zoomSource() : g_zoomMode;
  IdBlockPut(kKeptViewsBlock, &views, int(sizeof views), 1);
  uint8_t first[kDescFirst] = {}, rest[kDescRest] = {};
  const int n = d.DimStyleDesc.len();
  first[0] = uint8_t(n);
  std::memcpy(first + 1, d.DimStyleDesc.b + 1, size_t(n < 40 ? n : 40));
  if (n > 40) std::memcpy(rest, d.DimStyleDesc.b + 41, size_t(n - 40));
  IdBlockPut(kKeptDimDescBlock, first, kDescFirst, 1);
  IdBlockPut(kKeptDimDescRestBlock, rest, kDescRest, 1);
  for (const TKeptGroup& g : Groups())
    if (g.put) g.put();
}

int16_t DwgKeptZoomMode() { return g_zoomMode; }
void DwgKeptSetZoomModeSource(int16_t (*source)()) { g_zoomSource = source; }
