// The dimension settings of the drawing and the dimension entity.
#include "commands/dimsym/dimsettings.h"

#include <cmath>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/plangeom.h"
#include "libs/vxformat/settings.h"

namespace {
// Shared by both blocks stored here. A block with another version is not used when reading, so a
// change in either record's layout needs a new number.
constexpr uint8_t kVersion = 1;

// Copies the bytes at the named field's offset, which works at any alignment. Nothing checks that
// T has the field's size, so the type given must match it; without a drawing the result is zero.
template <typename T>
T Field(const char* name) {
  T v{};
  if (Dwg()) std::memcpy(&v, Dwg()->settings + FieldOffset(kSettingsBlock1, name), sizeof v);
  return v;
}
// The counterpart of Field with the same demand on T; without a drawing nothing is written.
template <typename T>
void SetField(const char* name, T v) {
  if (Dwg()) std::memcpy(Dwg()->settings + FieldOffset(kSettingsBlock1, name), &v, sizeof v);
}

void KeptDefaults(TDimKept& k) {
  const TDimSettings d;
  // The values are given by position, so their order must follow the members of TDimKept, here and
  // in DimSettingsPut.
  k = TDimKept{d.direction, d.autoTextPlace, d.centreMark, d.seriesMinDist, d.seriesDist2, d.seriesKind,
               d.seriesOptA, d.seriesOptB, d.seriesOptC, d.lineAtIncrement, d.asEntity, d.inProgress,
               d.previewOn, d.continuing, d.tickWeight, d.assoc, d.startSeries, d.angTolPlus, d.angTolMinus};
}
}  // namespace

// Gathers the settings from three places: the named fields of the settings block, the kept block
// and the block of further style values. Without a drawing the defaults of TDimSettings are
// returned.
TDimSettings DimSettingsGet() {
  TDimSettings s;
  if (!Dwg()) return s;
  s.suppressExt1 = Field<uint8_t>("dmse1");
  s.suppressExt2 = Field<uint8_t>("dmse2");
  s.textInsideHoriz = Field<uint8_t>("dmtih");
  s.textOutsideHoriz = Field<uint8_t>("dmtoh");
  s.textAbove = Field<uint8_t>("dmtad");
  s.tolerances = Field<uint8_t>("dmtol");
  s.markSize = Field<float>("dmarrsz");
  s.extOffset = Field<float>("dmexo1");
  s.extOffset2 = Field<float>("dmexo2");
  s.extBeyond = Field<float>("dmexe");
  s.lineIncrement = Field<float>("dmdli");
  s.tolPlus = Field<float>("dmtolp");
  s.tolMinus = Field<float>("dmtolm");
  s.rotAngle = Field<float>("dmangl");
  s.markKind = Field<int16_t>("dmtic");
  s.lineOvershoot = Field<float>("dmovr");
  s.textSize = Field<float>("dmtxtsz");
  s.arrowRatio = Field<float>("arratio");
  s.textWeight = Field<int16_t>("dmtxtwt");
  s.dinStd = Field<uint8_t>("dinstd");
  s.textOffset = Field<float>("txtoff");
  s.textSlant = Field<float>("dmslnt");
  s.textAspect = Field<float>("dmaspt");
  // The font name is stored with its length in the first byte. The length is capped at 8, so a
  // byte of 20 still reads no more than the 8 characters of the field.
  const uint8_t* font = Dwg()->settings + FieldOffset(kSettingsBlock1, "dmfont");
  s.font = std::string_view(reinterpret_cast<const char*>(font + 1), std::min<int>(font[0], 8));
  s.textColour = Field<int16_t>("txtclr");
  s.markColour = Field<int16_t>("ticclr");
  s.limits = Field<uint8_t>("dmlim");
  TDimKept k;
  uint8_t v = 0;
  // A missing block or another version gives the defaults for the whole record, since k holds
  // nothing usable then.
  if (!IdBlockGet(kDimKeptBlock, &k, int(sizeof k), v) || v != kVersion) KeptDefaults(k);
  s.direction = k.direction;
  s.autoTextPlace = k.autoTextPlace;
  s.centreMark = k.centreMark;
  s.seriesMinDist = k.seriesMinDist;
  s.seriesDist2 = k.seriesDist2;
  s.seriesKind = k.seriesKind;
  s.seriesOptA = k.optA;
  s.seriesOptB = k.optB;
  s.seriesOptC = k.optC;
  s.lineAtIncrement = k.lineAtIncrement;
  s.asEntity = k.asEntity;
  s.inProgress = k.inProgress;
  s.previewOn = k.previewOn;
  s.continuing = k.continuing;
  s.tickWeight = k.tickWeight;
  s.assoc = k.assoc;
  s.startSeries = k.startSeries;
  s.angTolPlus = k.angTolPlus;
  s.angTolMinus = k.angTolMinus;
  TDimStyleExtra x{};
  // If this block is missing or has another version, the three values keep their defaults.
  if (IdBlockGet(kDimStyleExtraBlock, &x, int(sizeof x), v) && v == kVersion) {
    s.styleLength = x.styleLength;
    s.directionNext = x.directionNext;
    s.arrowHead = x.arrowHead;
  }
  return s;
}

// Writes everything DimSettingsGet reads, so callers should change a copy obtained from there. On
// false after a failed block write the named fields have already been changed; nothing is rolled
// back.
bool DimSettingsPut(const TDimSettings& s) {
  if (!Dwg()) return false;
  SetField<uint8_t>("dmse1", s.suppressExt1);
  SetField<uint8_t>("dmse2", s.suppressExt2);
  SetField<uint8_t>("dmtih", s.textInsideHoriz);
  SetField<uint8_t>("dmtoh", s.textOutsideHoriz);
  SetField<uint8_t>("dmtad", s.textAbove);
  SetField<uint8_t>("dmtol", s.tolerances);
  SetField<float>("dmarrsz", s.markSize);
  SetField<float>("dmexo1", s.extOffset);
  SetField<float>("dmexo2", s.extOffset2);
  SetField<float>("dmexe", s.extBeyond);
  SetField<float>("dmdli", s.lineIncrement);
  SetField<float>("dmtolp", s.tolPlus);
  SetField<float>("dmtolm", s.tolMinus);
  SetField<float>("dmangl", s.rotAngle);
  SetField<int16_t>("dmtic", s.markKind);
  SetField<float>("dmovr", s.lineOvershoot);
  SetField<float>("dmtxtsz", s.textSize);
  SetField<float>("arratio", s.arrowRatio);
  SetField<int16_t>("dmtxtwt", s.textWeight);
  SetField<uint8_t>("dinstd", s.dinStd);
  SetField<float>("txtoff", s.textOffset);
  SetField<float>("dmslnt", s.textSlant);
  SetField<float>("dmaspt", s.textAspect);
  uint8_t* font = Dwg()->settings + FieldOffset(kSettingsBlock1, "dmfont");
  // Nine bytes are the length and 8 characters. Clearing them first leaves no tail of a longer
  // name behind a shorter one.
  std::memset(font, 0, 9);
  StrFromView(font, 8, s.font.view());
  SetField<int16_t>("txtclr", s.textColour);
  SetField<int16_t>("ticclr", s.markColour);
  SetField<uint8_t>("dmlim", s.limits);
  const TDimKept k{s.direction, s.autoTextPlace, s.centreMark, s.seriesMinDist, s.seriesDist2, s.seriesKind,
                   s.seriesOptA, s.seriesOptB, s.seriesOptC, s.lineAtIncrement, s.asEntity, s.inProgress,
                   s.previewOn, s.continuing, s.tickWeight, s.assoc, s.startSeries, s.angTolPlus, s.angTolMinus};
  if (!IdBlockPut(kDimKeptBlock, &k, int(sizeof k), kVersion)) return false;
  const TDimStyleExtra x{s.styleLength, s.directionNext, s.arrowHead};
  TDimStyleExtra old{};
  uint8_t v = 0;
  // Only the presence of a block matters here, not its version, as the write below replaces it
  // anyway.
  const bool stored = IdBlockGet(kDimStyleExtraBlock, &old, int(sizeof old), v);
  // A drawing whose further settings were never set gets no block for them.
  if (!stored && x.styleLength == 0 && x.directionNext == 0 && x.arrowHead == 0) return true;
  // Once a block exists it is written even when all three values are zero; otherwise a reset to
  // zero would not be kept.
  return IdBlockPut(kDimStyleExtraBlock, &x, int(sizeof x), kVersion);
}

// Fills a dimension entity between p1 and p2, with its line through the point line. The settings
// are copied into the entity, so later changes to them do not reach it.
void DimEntityBuild(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& line, const TDimSettings& s) {
  const float a0 = std::atan2(p1.y - p2.y, p1.x - p2.x);
  float d = 0;
  // Gives the direction of the dimension line in radians: 1 is vertical, 2 runs along the two
  // points, 3 takes the stored angle and anything else is horizontal.
  switch (s.direction) {
    case 1: d = float(M_PI / 2); break;
    case 2: d = a0; break;
    case 3: d = s.rotAngle; break;
    default: d = 0; break;
  }
  // A second point on the dimension line; its distance of 100 only has to be non-zero to give the
  // line a direction.
  const TVec3 far{line.x + 100 * std::cos(d), line.y + 100 * std::sin(d), line.z};
  // The feet are computed on copies because the entity stores the measured points themselves
  // further down.
  TVec3 f1 = p1, f2 = p2;
  PerpFootInPlace(f1, line, far);
  PerpFootInPlace(f2, line, far);
  EntInit(e, VXEntDim);
  TEntDimPart& m = e.dim;
  // The angle runs from the first foot to the second, so the order of the points counts.
  // Horizontal with p1 at (10,0) and p2 at (0,0) gives pi, not 0.
  m.dmang = std::atan2(f2.y - f1.y, f2.x - f1.x);
  m.nolftmk = s.lineIncrement == 0 ? 1 : 0;
  m.nortmk = 0;
  m.dmpt1 = p1;
  m.dmpt2 = p2;
  m.dmpt3 = line;
  m.frstpt = p1;
  m.dmtype = s.direction;
  m.dmexo1 = m.dmexo2 = s.extOffset;
  m.dmexe = s.extBeyond;
  m.dmtih = s.textInsideHoriz;
  m.dmtoh = s.textOutsideHoriz;
  m.dmse1 = s.suppressExt1;
  m.dmse2 = s.suppressExt2;
  m.dmtad = s.textAbove;
  m.dmangl = s.rotAngle;
  m.dmdli = s.lineIncrement;
  m.dmassoc = s.assoc;
  m.dmovr = s.lineOvershoot;
  m.dmtxtsz = s.textSize;
  m.dmtxtwt = s.textWeight;
  m.dmslnt = s.textSlant;
  m.dmaspt = s.textAspect;
  m.txtoff = s.textOffset;
  StrFromView(m.dmfont, 8, s.font.view());
  m.dmtic = s.markKind;
  m.dmarrsz = s.markSize;
  m.arratio = s.arrowRatio;
  m.dinstd = s.dinStd;
  m.dmtolp = s.tolPlus;
  m.dmtolm = s.tolMinus;
  m.dmtol = s.tolerances;
  m.dmlim = s.limits;
  m.base = KernelGlobals ? KernelGlobals->CurBase : 0;
  m.hite = KernelGlobals ? KernelGlobals->CurHite : 0;
  m.dmman = 0;
  m.dmldr = 0;
  m.dmlpts = 0;
  // The distance of the points measured along the dimension direction. For (3,4) and (0,0)
  // horizontally it is 5 times the cosine of 0.927, which is 3; the absolute value makes the order
  // of the points irrelevant.
  if (s.asEntity) m.dmdis = std::abs(std::hypot(p1.x - p2.x, p1.y - p2.y) * std::cos(d - a0));
  m.dmfudge = 0;
  // The tick weight applies to mark kind 1; other kinds get weight 1.
  m.ticwgt = m.dmtic == 1 ? s.tickWeight : 1;
  const int16_t pen = Dwg() ? Dwg()->pen.color : 1;
  // A colour outside 1 to 15 is replaced by the pen's at this moment: 0 with pen colour 3 stores
  // 3, and the entity keeps it when the pen changes later.
  m.txtclr = s.textColour >= 1 && s.textColour <= 15 ? s.textColour : pen;
  m.ticclr = s.markColour >= 1 && s.markColour <= 15 ? s.markColour : pen;
}

// Sets plain text values at the dimension's text size and returns the previous ones, which the
// caller must hand to DimTextValuesGiveBack. Both the drawing and the kernel globals must exist.
TDimTextKept DimTextValuesTake(const TDimSettings& d) {
  TTextParamSet& t = DwgTextParams(0);
  // Must come before the assignments, since t refers to the live parameters. Line type and unit
  // format are not changed here but are kept too, so the caller may change them in between.
  const TDimTextKept k{t, DwgTextAngle(), KernelGlobals->CurHite, Dwg()->pen.linetype, KernelGlobals->UnitFormat};
  t.size = d.textSize;
  DwgTextAngle() = 0;
  t.weight = 1;
  t.slant = 0;
  t.aspect = 1.0f;
  KernelGlobals->CurHite = KernelGlobals->CurBase;
  return k;
}

// Restores all five kept values. The drawing must still be the one they were taken from, because
// they are written to the current one.
void DimTextValuesGiveBack(const TDimTextKept& k) {
  DwgTextParams(0) = k.text;
  DwgTextAngle() = k.textAngle;
  KernelGlobals->CurHite = k.height;
  Dwg()->pen.linetype = k.lineType;
  KernelGlobals->UnitFormat = k.unitSystem;
}
