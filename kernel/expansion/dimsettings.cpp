// The dimension settings of the drawing and the dimension entity.
#include "kernel/expansion/dimsettings.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/geometry/plangeom.h"
#include "libs/vxformat/settings.h"

namespace {
// Moves dimension settings between a TDimSettings value and the open drawing, and fills linear
// dimension entities from such a value. Each setting lives in one of three stores: a named field
// of the settings record, the kept block or the style-extra block. Reading and writing therefore
// have to name the same store for it. This version number goes into both blocks, and a block with
// another version is read as absent. The text-value pair at the end brackets a command: take
// first, give back afterwards.
constexpr uint8_t kVersion = 1;

// The field is copied as bytes from its offset, so T must have exactly the width of the stored
// field. Without a drawing the result is zero.
template <typename T>
T Field(const char* name) {
  T v{};
  if (Dwg()) std::memcpy(&v, Dwg()->settings + FieldOffset(kSettingsBlock1, name), sizeof v);
  return v;
}
// Callers spell out T, so that the stored field and not the argument's own type decides how many
// bytes are written.
template <typename T>
void SetField(const char* name, T v) {
  if (Dwg()) std::memcpy(Dwg()->settings + FieldOffset(kSettingsBlock1, name), &v, sizeof v);
}

// Takes the values from a fresh TDimSettings, which keeps the defaults in one place. The list is
// positional and follows the order of TDimKept; TDimSettings declares the same members in another
// order.
void KeptDefaults(TDimKept& k) {
  const TDimSettings d;
  k = TDimKept{d.DimDirection, d.DimAutoTextPlace, d.DimCentreMark, d.DimSeriesMinDist, d.DimSeriesDist2, d.DimSeriesKind,
               d.DimSeriesOptA, d.DimSeriesOptB, d.DimSeriesOptC, d.DimLineAtIncrement, d.DimAsEntity, d.DimInProgress,
               d.DimPreviewOn, d.DimContinuing, d.DimTickWeight, d.DimAssoc, d.DimStartSeries, d.DimAngTolPlus, d.DimAngTolMinus};
}
}  // namespace

TDimSettings DimSettingsGet() {
  TDimSettings s;
  if (!Dwg()) return s;
  s.DimSuppressExt1 = Field<uint8_t>("dmse1");
  s.DimSuppressExt2 = Field<uint8_t>("dmse2");
  s.DimTextInsideHoriz = Field<uint8_t>("dmtih");
  s.DimTextOutsideHoriz = Field<uint8_t>("dmtoh");
  s.DimTextAbove = Field<uint8_t>("dmtad");
  s.DimTolerances = Field<uint8_t>("dmtol");
  s.DimMarkSize = Field<float>("dmarrsz");
  s.DimExtOffset = Field<float>("dmexo1");
  s.DimExtOffset2 = Field<float>("dmexo2");
  s.DimExtBeyond = Field<float>("dmexe");
  s.DimLineIncrement = Field<float>("dmdli");
  s.DimTolPlus = Field<float>("dmtolp");
  s.DimTolMinus = Field<float>("dmtolm");
  s.DimRotAngle = Field<float>("dmangl");
  s.DimMarkKind = Field<int16_t>("dmtic");
  s.DimLineOvershoot = Field<float>("dmovr");
  s.DimTextSize = Field<float>("dmtxtsz");
  s.DimArrowRatio = Field<float>("arratio");
  s.DimTextWeight = Field<int16_t>("dmtxtwt");
  s.DimDinStd = Field<uint8_t>("dinstd");
  s.DimTextOffset = Field<float>("txtoff");
  s.DimTextSlant = Field<float>("dmslnt");
  s.DimTextAspect = Field<float>("dmaspt");
  // The name is stored as a length byte followed by its characters. The length is capped at 8, so
  // a damaged length byte of 200 still reads only 8 characters.
  const uint8_t* font = Dwg()->settings + FieldOffset(kSettingsBlock1, "dmfont");
  s.DimFont = std::string_view(reinterpret_cast<const char*>(font + 1), std::min<int>(font[0], 8));
  s.DimTextColour = Field<int16_t>("txtclr");
  s.DimMarkColour = Field<int16_t>("ticclr");
  s.DimLimits = Field<uint8_t>("dmlim");
  TDimKept k;
  uint8_t v = 0;
  // A missing block or another version replaces the whole of k, so no partly read values get
  // through.
  if (!IdBlockGet(kDimKeptBlock, &k, int(sizeof k), v) || v != kVersion) KeptDefaults(k);
  s.DimDirection = k.direction;
  s.DimAutoTextPlace = k.autoTextPlace;
  s.DimCentreMark = k.centreMark;
  s.DimSeriesMinDist = k.seriesMinDist;
  s.DimSeriesDist2 = k.seriesDist2;
  s.DimSeriesKind = k.seriesKind;
  s.DimSeriesOptA = k.optA;
  s.DimSeriesOptB = k.optB;
  s.DimSeriesOptC = k.optC;
  s.DimLineAtIncrement = k.lineAtIncrement;
  s.DimAsEntity = k.asEntity;
  s.DimInProgress = k.inProgress;
  s.DimPreviewOn = k.previewOn;
  s.DimContinuing = k.continuing;
  s.DimTickWeight = k.tickWeight;
  s.DimAssoc = k.assoc;
  s.DimStartSeries = k.startSeries;
  s.DimAngTolPlus = k.angTolPlus;
  s.DimAngTolMinus = k.angTolMinus;
  TDimStyleExtra x{};
  // Without a valid block the three settings stay at the zeros s was created with.
  if (IdBlockGet(kDimStyleExtraBlock, &x, int(sizeof x), v) && v == kVersion) {
    s.styleLength = x.styleLength;
    s.directionNext = x.directionNext;
    s.arrowHead = x.arrowHead;
  }
  return s;
}

void ScaleDependentSizesMultiply(float k) {
  // Written as a negated comparison so that a NaN factor is turned away too; k <= 0 would let it
  // pass.
  if (!(k > 0) || !Dwg()) return;
  TTextParamSet& t = DwgTextParams(0);
  t.size *= k;
  // The dimension text size goes through a full read and write of the settings, so this also
  // stores the kept block in a drawing that had none. With k = 2 a size of 96 becomes 192.
  TDimSettings d = DimSettingsGet();
  d.DimTextSize *= k;
  DimSettingsPut(d);
}

// The record fields are written before the blocks, so a false result from a block write does not
// mean that the drawing is unchanged.
bool DimSettingsPut(const TDimSettings& s) {
  if (!Dwg()) return false;
  SetField<uint8_t>("dmse1", s.DimSuppressExt1);
  SetField<uint8_t>("dmse2", s.DimSuppressExt2);
  SetField<uint8_t>("dmtih", s.DimTextInsideHoriz);
  SetField<uint8_t>("dmtoh", s.DimTextOutsideHoriz);
  SetField<uint8_t>("dmtad", s.DimTextAbove);
  SetField<uint8_t>("dmtol", s.DimTolerances);
  SetField<float>("dmarrsz", s.DimMarkSize);
  SetField<float>("dmexo1", s.DimExtOffset);
  SetField<float>("dmexo2", s.DimExtOffset2);
  SetField<float>("dmexe", s.DimExtBeyond);
  SetField<float>("dmdli", s.DimLineIncrement);
  SetField<float>("dmtolp", s.DimTolPlus);
  SetField<float>("dmtolm", s.DimTolMinus);
  SetField<float>("dmangl", s.DimRotAngle);
  SetField<int16_t>("dmtic", s.DimMarkKind);
  SetField<float>("dmovr", s.DimLineOvershoot);
  SetField<float>("dmtxtsz", s.DimTextSize);
  SetField<float>("arratio", s.DimArrowRatio);
  SetField<int16_t>("dmtxtwt", s.DimTextWeight);
  SetField<uint8_t>("dinstd", s.DimDinStd);
  SetField<float>("txtoff", s.DimTextOffset);
  SetField<float>("dmslnt", s.DimTextSlant);
  SetField<float>("dmaspt", s.DimTextAspect);
  uint8_t* font = Dwg()->settings + FieldOffset(kSettingsBlock1, "dmfont");
  // Clears the length byte and all 8 characters, so that a shorter name leaves nothing of the
  // previous one behind.
  std::memset(font, 0, 9);
  StrFromView(font, 8, s.DimFont.view());
  SetField<int16_t>("txtclr", s.DimTextColour);
  SetField<int16_t>("ticclr", s.DimMarkColour);
  SetField<uint8_t>("dmlim", s.DimLimits);
  const TDimKept k{s.DimDirection, s.DimAutoTextPlace, s.DimCentreMark, s.DimSeriesMinDist, s.DimSeriesDist2, s.DimSeriesKind,
                   s.DimSeriesOptA, s.DimSeriesOptB, s.DimSeriesOptC, s.DimLineAtIncrement, s.DimAsEntity, s.DimInProgress,
                   s.DimPreviewOn, s.DimContinuing, s.DimTickWeight, s.DimAssoc, s.DimStartSeries, s.DimAngTolPlus, s.DimAngTolMinus};
  if (!IdBlockPut(kDimKeptBlock, &k, int(sizeof k), kVersion)) return false;
  const TDimStyleExtra x{s.styleLength, s.directionNext, s.arrowHead};
  TDimStyleExtra old{};
  uint8_t v = 0;
  // Only the presence of the block matters here, not its contents. Once it exists, zeros must be
  // written as well, or the old values would come back at the next read.
  const bool stored = IdBlockGet(kDimStyleExtraBlock, &old, int(sizeof old), v);
  // A drawing whose further settings were never set gets no block for them.
  if (!stored && x.styleLength == 0 && x.directionNext == 0 && x.arrowHead == 0) return true;
  return IdBlockPut(kDimStyleExtraBlock, &x, int(sizeof x), kVersion);
}

void DimEntityBuild(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& line, const TDimSettings& s) {
  // This angle runs from p2 to p1, against the direction used for dmang below.
  const float a0 = std::atan2(p1.y - p2.y, p1.x - p2.x);
  float d = 0;
  switch (s.DimDirection) {
    case 1: d = float(std::numbers::pi / 2); break;
    case 2: d = a0; break;
    case 3: d = s.DimRotAngle; break;
    default: d = 0; break;
  }
  // A second point 100 units along the line; only the direction it gives matters, not the
  // distance.
  const TVec3 far{line.x + 100 * std::cos(d), line.y + 100 * std::sin(d), line.z};
  TVec3 f1 = p1, f2 = p2;
  PerpFootInPlace(f1, line, far);
  PerpFootInPlace(f2, line, far);
  EntInit(e, VXEntDim);
  TEntDimPart& m = e.dim;
  // The angle runs from the first foot to the second, so the order of the points counts: a
  // horizontal dimension with p1 to the right of p2 gets pi, not 0.
  m.dmang = std::atan2(f2.y - f1.y, f2.x - f1.x);
  m.nolftmk = s.DimLineIncrement == 0 ? 1 : 0;
  m.nortmk = 0;
  m.dmpt1 = p1;
  m.dmpt2 = p2;
  m.dmpt3 = line;
  m.frstpt = p1;
  m.dmtype = s.DimDirection;
  m.dmexo1 = m.dmexo2 = s.DimExtOffset;
  m.dmexe = s.DimExtBeyond;
  m.dmtih = s.DimTextInsideHoriz;
  m.dmtoh = s.DimTextOutsideHoriz;
  m.dmse1 = s.DimSuppressExt1;
  m.dmse2 = s.DimSuppressExt2;
  m.dmtad = s.DimTextAbove;
  m.dmangl = s.DimRotAngle;
  m.dmdli = s.DimLineIncrement;
  m.dmassoc = s.DimAssoc;
  m.dmovr = s.DimLineOvershoot;
  m.dmtxtsz = s.DimTextSize;
  m.dmtxtwt = s.DimTextWeight;
  m.dmslnt = s.DimTextSlant;
  m.dmaspt = s.DimTextAspect;
  m.txtoff = s.DimTextOffset;
  StrFromView(m.dmfont, 8, s.DimFont.view());
  m.dmtic = s.DimMarkKind;
  m.dmarrsz = s.DimMarkSize;
  m.arratio = s.DimArrowRatio;
  m.dinstd = s.DimDinStd;
  m.dmtolp = s.DimTolPlus;
  m.dmtolm = s.DimTolMinus;
  m.dmtol = s.DimTolerances;
  m.dmlim = s.DimLimits;
  m.base = KernelGlobals ? KernelGlobals->CurBase : 0;
  m.hite = KernelGlobals ? KernelGlobals->CurHite : 0;
  m.dmman = 0;
  m.dmldr = 0;
  m.dmlpts = 0;
  // The measured distance projected on the line's direction; the absolute value is needed because
  // a0 may point backwards. For p1 (0,0), p2 (300,400) and a horizontal line, 500 * cos(a0) is
  // -300, which gives 300.
  if (s.DimAsEntity) m.dmdis = std::abs(std::hypot(p1.x - p2.x, p1.y - p2.y) * std::cos(d - a0));
  m.dmfudge = 0;
  m.ticwgt = m.dmtic == 1 ? s.DimTickWeight : 1;
  const int16_t pen = Dwg() ? Dwg()->pen.color : 1;
  // Only 1 to 15 count as a colour of its own. The default 0, like anything else outside that
  // range, takes the drawing's pen colour.
  m.txtclr = s.DimTextColour >= 1 && s.DimTextColour <= 15 ? s.DimTextColour : pen;
  m.ticclr = s.DimMarkColour >= 1 && s.DimMarkColour <= 15 ? s.DimMarkColour : pen;
}

void DimEntFromPoints(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& at) {
  DimEntityBuild(e, p1, p2, at, DimSettingsGet());
}

TDimTextKept DimTextValuesTake(const TDimSettings& d) {
  // Needs an open drawing and KernelGlobals, as neither is tested. The reference is to the live
  // text set, so k has to copy it before the assignments below. Line type and unit format are kept
  // but not changed here; a command may set them itself and still get them back.
  TTextParamSet& t = DwgTextParams(0);
  const TDimTextKept k{t, DwgTextAngle(), KernelGlobals->CurHite, Dwg()->pen.linetype, KernelGlobals->UnitFormat};
  t.size = d.DimTextSize;
  DwgTextAngle() = 0;
  t.weight = 1;
  t.slant = 0;
  t.aspect = 1.0f;
  KernelGlobals->CurHite = KernelGlobals->CurBase;
  return k;
}

// Writes into whatever drawing is open now, so it must be the one the values were taken from.
// Nested takes have to be given back in reverse order.
void DimTextValuesGiveBack(const TDimTextKept& k) {
  DwgTextParams(0) = k.text;
  DwgTextAngle() = k.textAngle;
  KernelGlobals->CurHite = k.height;
  Dwg()->pen.linetype = k.lineType;
  KernelGlobals->UnitFormat = k.unitSystem;
}
