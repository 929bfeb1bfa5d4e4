// The export's settings and the preparation of a run's assignments
// (exportsettings.h).
#include "exchange/exportsettings.h"

#include <string>

#include "exchange/bindings/dxfoutdll.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/textfonts.h"

int16_t DxfOutVersionCode = 14;
int16_t DxfOutKoordExact = -1;
int16_t DxfOutGradExact = -1;
uint8_t DxfOutAllLayers = 1;

namespace {

TExportAssignRows g_rows;
TExportFormHook g_form = nullptr;

std::string Counted(const std::string& s) {
  std::string c(1, char(std::min<size_t>(s.size() + 1, 255)));
  c += s.substr(0, 254);
  c += '\0';
  return c;
}

bool AtrText(const TEntRec& e, const std::string& name, std::string& out) {
  if (IsNil(e.firstAtr)) return false;
  TAtrRec a;
  if (!AtrFindFrom(e.file, e.firstAtr, Str255(name), a)) return false;
  if (a.kind != kAtrString && a.kind != kAtrDynString) return false;
  out = StrStd(a.s.str);
  return true;
}

void AddFont(const std::string& name, int16_t kind) {
  if (!name.empty() && !UsedFontKnown(name)) AddUsedFont(name, kind);
}

// The TrueType face of a font attribute (its value without the first
// character, when it has at least two).
bool FaceOf(const TEntRec& e, const std::string& atr, std::string& face) {
  std::string v;
  if (!AtrText(e, atr, v) || v.size() < 2) return false;
  face = v.substr(1);
  return true;
}

std::string Trimmed(PCStr s) {
  std::string t = StrStd(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

template <class F>
void WalkChain(TPageFile* file, TLglAddr at, F f) {
  TEntRec e;
  for (int guard = 0; !IsNil(at) && guard < 10000000 && EntGetFrom(e, at, file); ++guard) {
    f(e);
    at = e.next;
  }
}

}  // namespace

TExportAssignRows& ExportAssignRows() { return g_rows; }
void SetExportFormHook(TExportFormHook hook) { g_form = hook; }

void CollectEntityStyles(const TEntRec& e) {
  if (!UsedLineTypeKnown(e.linetype)) AddUsedLineType(e.linetype);
  std::string face;
  switch (e.kind) {
    case VXEntTxt:
      if (e.text.WinFontNum != 0 && FaceOf(e, "WFFontName", face)) AddFont(face, 2);
      else AddFont(Trimmed(e.text.font), 1);
      break;
    case VXEntDim:
      if (e.dim.WinFont != 0 && FaceOf(e, "WFFontName", face)) AddFont(face, 2);
      else AddFont(Trimmed(e.dim.dmfont), 1);
      break;
    case VXEntWallDim:
      if (e.wdim.WinFont != 0 && FaceOf(e, "WFFontName", face)) AddFont(face, 2);
      else AddFont(Trimmed(e.wdim.Font), 1);
      break;
    case VXEntPln:
      for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        TAtrRec a;
        if (IsNil(e.firstAtr) || !AtrFindFrom(e.file, e.firstAtr, Str255("@RoomText" + k), a)) continue;
        if (FaceOf(e, "WFFontName" + k, face)) AddFont(face, 2);
        else if (a.kind == kAtrDynString) AddFont(Trimmed(a.s.font), 1);
      }
      break;
    default: break;
  }
}

void CollectUsedStyles() {
  if (!Dwg() || !Dwg()->open) return;
  TSymRec s;
  for (TLglAddr at = SymFirst(); !IsNil(at) && SymGet(s, at); at = s.next)
    if (s.refCount > 0 || s.refFlag) WalkChain(s.file, s.firstEnt, [](const TEntRec& e) { CollectEntityStyles(e); });
  TLyrRec l;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next)
    WalkChain(CurDwgFile(), l.firstEnt, [](const TEntRec& e) { CollectEntityStyles(e); });
}

void ApplyAssignments() {
  FreeLineTypeList(1);
  FreeFontList(1);
  StoreExportAssignments(g_rows.lineTypes, g_rows.fonts, "");
  if (const DwgDxfWEntries* w = DxfOut())
    for (const auto& f : g_rows.fonts) {
      const std::string style = Counted(f.style), font = Counted(f.exchange);
      w->AddStyleFont(reinterpret_cast<const uint8_t*>(style.data()), reinterpret_cast<const uint8_t*>(font.data()));
    }
}

bool PrepareExport(bool show) {
  FreeLineTypeList(1);
  FreeFontList(1);
  CollectUsedStyles();
  g_rows = TExportAssignRows{};
  TExportWriterHooks hooks;
  hooks.addLinetype = [](const std::string& name, const std::string& def) {
    if (const DwgDxfWEntries* w = DxfOut()) {
      const std::string n = Counted(name), d = Counted(def);
      w->AddLinetype(reinterpret_cast<const uint8_t*>(n.data()), reinterpret_cast<const uint8_t*>(d.data()));
    }
  };
  hooks.addStyleFont = [](const std::string& style, const std::string& font) {
    if (const DwgDxfWEntries* w = DxfOut()) {
      const std::string s = Counted(style), f = Counted(font);
      w->AddStyleFont(reinterpret_cast<const uint8_t*>(s.data()), reinterpret_cast<const uint8_t*>(f.data()));
    }
  };
  FillExportAssignments(g_rows, hooks);
  if (show && g_form && !g_form()) return false;
  ApplyAssignments();
  return true;
}
