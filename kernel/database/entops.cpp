// Entity operations of the drawing database (entops.h).

#include "kernel/database/entops.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/lineattr.h"
#include "libs/vxformat/settings.h"

namespace {

// The port is borrowed: it is stored and called here but not deleted, so its owner must clear it
// with TextFontSetPort before destroying it.
ITextFontPort* g_fonts = nullptr;
bool g_pickCells = false;

TTextParamSet g_sets[3];
float g_textAngle = 0.0f;
bool g_setsReady = false;

// Fills the sets at first access rather than at program start, so the default font name is taken
// from KernelGlobals as it stands then.
void EnsureSets() {
  if (!g_setsReady) DwgTextParamsDefaults();
}

// Keeps the division in TextWidth away from zero. The magnitude is tested, so -0.5 passes
// unchanged and only values within 1e-6 of zero become 1.
float SafeAspect(float a) { return std::fabs(a) <= 1e-6f ? 1.0f : a; }

// Font height and upper height; 1 and 1 without metrics.
void Heights(int16_t font, float& full, float& upper) {
  int16_t h = 0, u = 0;
  // A height of 0 counts as missing metrics, because TextWidth divides by the full height.
  if (!g_fonts || !g_fonts->FontGetHeights(font, h, u) || h == 0) {
    full = upper = 1.0f;
    return;
  }
  full = float(h);
  upper = float(u);
}

bool Widths(int16_t font, int16_t w[256]) {
  if (g_fonts && g_fonts->FontCharWidths(font, w)) return true;
  // Clearing the whole table lets TextWidth ignore the result: without metrics the sum is simply
  // 0.
  std::memset(w, 0, 256 * sizeof(int16_t));
  return false;
}

}  // namespace

void TextFontSetPort(ITextFontPort* port) { g_fonts = port; }
ITextFontPort* TextFontPort() { return g_fonts; }

// ---- Measures ----------------------------------------------------------------------

float TextWidth(PCStr text, int16_t font, float aspect, float size) {
  int16_t w[256];
  Widths(font, w);
  float full, upper;
  Heights(font, full, upper);
  int32_t sum = 0;
  // Byte 0 is the length and the characters start at 1. The longest text, 255 characters of width
  // 32767, sums to 8355585, which fits the 32-bit sum.
  for (int i = 1; i <= text[0]; ++i) sum += w[text[i]];
  // With a width sum of 60, size 100, font height 20 and aspect 2 the result is 60 * 100 / 20 / 2
  // = 150; a larger aspect makes the text narrower.
  return float(sum) * size / full / SafeAspect(aspect);
}

float TextCharWidthSum(const TEntRec& t) {
  if (t.text.WinFontNum && g_fonts) {
    const float w = g_fonts->WinTextWidth(t);
    // A negative width means the port could not measure the text, and the vector font measure
    // below is used instead.
    if (w >= 0.0f) return w;
  }
  return TextWidth(t.text.txt, t.text.fontNum, t.text.aspect, t.text.txtsiz);
}

void EntTextBox(const TEntRec& t, TVec3 c[4]) {
  const TEntTextPart& x = t.text;
  const float w = TextCharWidthSum(t);
  // The slant is subtracted, so a positive slant leans the up side towards the end of the text.
  // With angle 0, slant 0, width 5 and size 2 the corners relative to the start are (0,0), (5,0),
  // (5,2) and (0,2).
  const float a = x.ang, up = x.ang - x.slant;
  const float z = x.base;
  // The up side leans by the slant; the box is as high as the text size.
  const float ux = -std::sin(up) * x.txtsiz, uy = std::cos(up) * x.txtsiz;
  c[0] = TVec3{x.start.x, x.start.y, z};
  c[1] = TVec3{x.start.x + std::cos(a) * w, x.start.y + std::sin(a) * w, z};
  c[2] = TVec3{c[1].x + ux, c[1].y + uy, z};
  c[3] = TVec3{c[0].x + ux, c[0].y + uy, z};
}

// ---- Text parameter sets ---------------------------------------------------------

TTextParamSet& DwgTextParams(int16_t kind) {
  EnsureSets();
  if (kind < 0 || kind > 2) kind = 0;
  // The reference is to the shared set itself, so writing through it changes the text parameters
  // for all later users.
  return g_sets[kind];
}

float& DwgTextAngle() {
  EnsureSets();
  return g_textAngle;
}

void DwgTextParamsDefaults() {
  // The flag is set here and not in EnsureSets, so that a direct call counts as the first fill
  // too. Otherwise the next access would overwrite values changed in between.
  g_setsReady = true;
  std::string_view font = "roman";
  if (KernelGlobals && KernelGlobals->FontName.len() > 0)
    font = std::string_view(reinterpret_cast<const char*>(KernelGlobals->FontName.b + 1),
                            size_t(KernelGlobals->FontName.len()));
  for (auto& s : g_sets) {
    s.font = font;
    s.size = 1259.8425f;
    s.slant = 0.0f;
    s.aspect = 1.0f;
    s.weight = 1;
  }
  g_textAngle = 0.0f;
}

float EntTextApplyStyle(TEntRec& e, int16_t kind) {
  // The entity's text must already be in place, because the blanks are trimmed and the width is
  // measured from it.
  const TTextParamSet& s = DwgTextParams(kind);
  // The third style takes the plain text's values with its own font.
  const TTextParamSet& v = kind == 2 ? DwgTextParams(0) : s;
  TEntTextPart& x = e.text;
  // FontIndex lower-cases and cuts the name in place, so it works on a copy and the set keeps its
  // own spelling. The entity then receives the changed name with its length byte.
  ShortStr<8> name = s.font;
  x.fontNum = g_fonts ? g_fonts->FontIndex(name.b) : 0;
  std::memcpy(x.font, name.b, size_t(name.len()) + 1);
  x.txtsiz = v.size;
  x.ang = DwgTextAngle();
  x.slant = v.slant;
  x.aspect = v.aspect;
  e.width = v.weight;
  // Leading blanks: the text starts where its first character stands.
  int lead = 0;
  while (lead < x.txt[0] && x.txt[1 + lead] == ' ') ++lead;
  if (lead > 0) {
    const unsigned char blank[2] = {1, ' '};
    // The blank is measured with the font, aspect and size just assigned, so this step must follow
    // them. Three leading blanks of width 10 move the start by 30 along the angle.
    const float bw = TextWidth(blank, x.fontNum, x.aspect, x.txtsiz) * float(lead);
    x.start.x += std::cos(x.ang) * bw;
    x.start.y += std::sin(x.ang) * bw;
    // Source and target overlap, hence memmove. A text of blanks alone ends with length 0 and its
    // start moved past all of them.
    std::memmove(x.txt + 1, x.txt + 1 + lead, size_t(x.txt[0] - lead));
    x.txt[0] = uint8_t(x.txt[0] - lead);
  }
  while (x.txt[0] > 0 && x.txt[x.txt[0]] == ' ') --x.txt[0];
  return TextCharWidthSum(e);
}

bool PropToTextEnt(const TEntRec& p, TEntRec& t) {
  if (p.kind != VXEntPrp) return false;
  // Initialises the target first, since the pen, layer and file set afterwards must not be reset.
  EntInit(t, VXEntTxt);
  TLineAttr pen;
  EntGetProps(p, pen);
  EntSetProps(t, pen);
  t.layer = p.layer;
  t.file = p.file;
  // The property text: a short string when its length byte fits the field,
  // else the field up to its first zero.
  const char* s = p.prp.prop_str;
  int n = uint8_t(s[0]);
  const char* from = s + 1;
  if (n > int(sizeof p.prp.prop_str) - 1) {
    from = s;
    n = 0;
    while (n < int(sizeof p.prp.prop_str) && s[n]) ++n;
  }
  t.text.txt[0] = uint8_t(n);
  std::memcpy(t.text.txt + 1, from, size_t(n));
  t.text.start = p.prp.prop_strt;
  t.text.base = t.text.hite = p.prp.prop_strt.z;
  t.text.ang = p.prp.prop_ang;
  t.text.txtsiz = p.prp.prop_size;
  // Only font, slant and aspect come from the plain text set; size and angle stay those of the
  // property.
  const TTextParamSet& s0 = DwgTextParams(0);
  ShortStr<8> name = s0.font;
  t.text.fontNum = g_fonts ? g_fonts->FontIndex(name.b) : 0;
  std::memcpy(t.text.font, name.b, size_t(name.len()) + 1);
  t.text.slant = s0.slant;
  t.text.aspect = s0.aspect;
  return true;
}

// ---- Kinds ---------------------------------------------------------------------------

bool EntTypeHasDirectExtent(int16_t k) { return (k >= 1 && k <= 5) || (k >= 7 && k <= 10) || k == 15; }

void EntTypeName8(int16_t kind, char out[8]) {
  Str255 name;
  EntTypeName(name.b, 255, kind, 1);
  for (int i = 0; i < 8; ++i) out[i] = i < name.len() ? char(name.b[1 + i]) : ' ';
}

// ---- Base and height -------------------------------------------------------------------

bool EntGetBaseHite(const TEntRec& e, float& base, float& hite, float& floorOffset, uint8_t flags[3],
                    int16_t& count) {
  // Values whose flag is 0 must not be used: floorOffset, for one, is left unwritten for kinds
  // other than walls and openings.
  flags[0] = uint8_t(EntGetBase(e, base) ? 1 : 0);
  flags[1] = uint8_t(EntGetHite(e, hite) ? 1 : 0);
  flags[2] = 0;
  if (e.kind == VXEntWall) {
    floorOffset = e.wall.FloorOffset;
    flags[2] = 1;
  } else if (e.kind == VXEntWallOpen) {
    floorOffset = e.wopen.FloorOffset;
    flags[2] = 1;
  }
  count = int16_t(flags[0] + flags[1] + flags[2]);
  return count > 0;
}

// ---- Numbered series -----------------------------------------------------------------------

int16_t EntNextSeriesNumber(const TEntRec& e) {
  if (e.user0 != kSeriesLinkWord || IsNil(e.own)) return 0;
  // Works on a copy that EntGetGroupFirst replaces with the group's first entity, so the caller's
  // record keeps its old content.
  TEntRec first = e;
  if (!EntGetGroupFirst(first)) return 0;
  // The counter stops at 32767 instead of wrapping to negative numbers; from then on the result is
  // 0.
  if (first.lastWallIndex >= INT16_MAX) return 0;
  first.lastWallIndex = int16_t(first.lastWallIndex + 1);
  // The number is handed out only once the raised counter is stored, so a failed write does not
  // give a number that would be given again.
  if (!EntUpdateInPlace(first)) return 0;
  return first.lastWallIndex;
}

bool PickSeriesMember(const TVec3& point, TEntRec& out) {
  TEntScan s;
  ScanInitDefault(s);
  const float limit = PickApertureLength(Dwg() ? DwgGetI16(kS1PickAperture) : 0);
  float best = 0.0f;
  bool found = false;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
    if (!ScanReadEnt(s.file, a, e)) break;
    if (e.user0 != kSeriesLinkWord) continue;
    const float d = EntDistSq2D(point, e);
    if (d >= 1e29f) continue;
    // Both sides are squared: an aperture length of 10 admits squared distances up to 100. A limit
    // of 0 means no limit.
    if (limit > 0.0f && d > limit * limit) continue;
    // The comparison is strict, so among equally near members the first in walk order stays.
    if (!found || d < best) {
      best = d;
      out = e;
      found = true;
    }
  }
  return found;
}

// ---- Pick cells ------------------------------------------------------------------------------

void PickCellsSetActive(bool on) { g_pickCells = on; }
bool PickCellsActive() { return g_pickCells; }

bool ScanCanUsePickCells(const TEntScan& scan) {
  return g_pickCells && scan.kind != kScanAllLayers && scan.kind != kScanChain && scan.kind != kScanSelSet;
}
