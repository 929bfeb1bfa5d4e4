// Drawing settings of the settings menu and the unit and angle commands in
// their system block.
#include "kernel/database/dwgprefs.h"

#include <cmath>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/idblocks.h"

namespace {

#pragma pack(push, 1)
// Image of the stored block, copied to and from it as raw bytes, so the order and width of the
// fields are the file format. Packing keeps baseAngle at offset 11; natural alignment would move
// it to 12 and shift what follows.
struct TPrefsKept {
  int16_t unitFormat;       //  0
  uint8_t noUnitMarks;      //  2
  uint8_t decRound;         //  3
  int16_t decDigits;        //  4
  uint8_t halfMmDigit;      //  6
  uint8_t round5mm;         //  7
  int16_t angleFormat;      //  8
  uint8_t angleClockwise;   // 10
  float baseAngle;          // 11
  float panFraction;        // 15
  int16_t gridMinPixels;    // 19
  int16_t setting199;       // 21
  int16_t autoSaveMinutes;  // 23
  uint8_t secondUnitOn;     // 25
  int16_t secondUnitKind;   // 26
  uint8_t markPoints;       // 28
  uint8_t sound;            // 29
  uint8_t fullDirLine;      // 30
  int16_t dirMarkLength;    // 31
  uint8_t switch3855;       // 33
  uint8_t switch3860;       // 34
  uint8_t originOn;         // 35
  float origin[3];          // 36
  uint8_t layerAngle;       // 48
  // Written as zeros, because Put starts from a cleared record; Get does not look at them.
  uint8_t spare[3];         // 49
};
#pragma pack(pop)
static_assert(sizeof(TPrefsKept) == 52);

uint8_t Bit(uint8_t v) { return v ? 1 : 0; }
// An outlier becomes the default and is not clamped to the nearer bound: 12 decimal digits, with
// 0..3 allowed, read as 0 and not as 3.
int16_t InRange(int16_t v, int lo, int hi, int16_t def) { return v >= lo && v <= hi ? v : def; }
// Millimetres, the unit of a new drawing.
constexpr int16_t kDefaultUnit = 7;

}  // namespace

bool StoredFloatUsable(float v) { return std::isfinite(v) && std::fabs(v) < 1e30f; }

void DwgPrefsDefaults(TDwgPrefs& p) {
  // Clears autoSaveKept too, so defaults never count as an interval read from a drawing.
  p = TDwgPrefs{};
  p.gridMinPixels = 3;
  p.dirMarkLength = 40;
  p.fullDirLine = 1;
  p.sound = 1;
}

// Without a block, p and panFraction keep what the caller put in them, apart from autoSaveKept;
// defaults must therefore be set before the call.
void DwgPrefsGet(TDwgPrefs& p, float& panFraction) {
  TPrefsKept k{};
  uint8_t version = 0;
  // Cleared ahead of both early returns; it is set again only once a version 1 block has supplied
  // the interval.
  p.autoSaveKept = 0;
  if (!IdBlockGet(kDwgPrefsBlock, &k, int(sizeof k), version)) return;
  // A block of another version is not ours to read: the prefs are the
  // defaults, the units and angles stay as a drawing without the block has them.
  if (version != 1) {
    DwgPrefsDefaults(p);
    panFraction = 0.25f;
    return;
  }
  if (KernelGlobals) {
    TKernelGlobals& g = *KernelGlobals;
    g.UnitFormat = InRange(k.unitFormat, 0, 10, kDefaultUnit);
    g.NoUnitMarks = Bit(k.noUnitMarks);
    g.DecRound = Bit(k.decRound);
    g.DecDigits = InRange(k.decDigits, 0, 3, 0);
    g.HalfMmDigit = Bit(k.halfMmDigit);
    // The two roundings exclude each other and the half-millimetre digit wins: a block with both
    // set reads as HalfMmDigit 1 and Round5mm 0. HalfMmDigit must be assigned first.
    g.Round5mm = g.HalfMmDigit ? 0 : Bit(k.round5mm);
    g.AngleFormat = InRange(k.angleFormat, 0, 5, 0);
    g.AngleClockwise = Bit(k.angleClockwise);
    g.BaseAngle = StoredFloatUsable(k.baseAngle) ? k.baseAngle : 0.0f;
  }
  // Zero and negative fractions are refused, while 1 is still accepted.
  panFraction = StoredFloatUsable(k.panFraction) && k.panFraction > 0 && k.panFraction <= 1 ? k.panFraction : 0.25f;
  p.gridMinPixels = InRange(k.gridMinPixels, 0, 999, 3);
  p.setting199 = InRange(k.setting199, 0, 10, 0);
  p.autoSaveMinutes = InRange(k.autoSaveMinutes, 0, 32767, 0);
  p.autoSaveKept = 1;
  p.secondUnitOn = Bit(k.secondUnitOn);
  p.secondUnitKind = InRange(k.secondUnitKind, 0, 9, 0);
  p.markPoints = Bit(k.markPoints);
  p.sound = Bit(k.sound);
  p.fullDirLine = Bit(k.fullDirLine);
  p.dirMarkLength = InRange(k.dirMarkLength, 1, 9999, 40);
  p.switch3855 = Bit(k.switch3855);
  p.switch3860 = Bit(k.switch3860);
  // The origin is taken whole or not at all: one unusable coordinate zeroes all three and switches
  // originOn off, so no half-read origin shifts the displayed coordinates.
  const bool originOk = StoredFloatUsable(k.origin[0]) && StoredFloatUsable(k.origin[1]) && StoredFloatUsable(k.origin[2]);
  p.originOn = originOk ? Bit(k.originOn) : 0;
  p.origin = originOk ? TVec3{k.origin[0], k.origin[1], k.origin[2]} : TVec3{0, 0, 0};
  p.layerAngle = Bit(k.layerAngle);
}

// Values go out unchecked; the ranges are applied when Get reads them back.
void DwgPrefsPut(const TDwgPrefs& p, float panFraction) {
  TPrefsKept k{};
  // Without the globals the unit and angle fields stay zero and the prefs are still stored.
  if (KernelGlobals) {
    const TKernelGlobals& g = *KernelGlobals;
    k.unitFormat = g.UnitFormat;
    k.noUnitMarks = g.NoUnitMarks;
    k.decRound = g.DecRound;
    k.decDigits = g.DecDigits;
    k.halfMmDigit = g.HalfMmDigit;
    k.round5mm = g.Round5mm;
    k.angleFormat = g.AngleFormat;
    k.angleClockwise = g.AngleClockwise;
    k.baseAngle = g.BaseAngle;
  }
  k.panFraction = panFraction;
  k.gridMinPixels = p.gridMinPixels;
  k.setting199 = p.setting199;
  k.autoSaveMinutes = p.autoSaveMinutes;
  k.secondUnitOn = p.secondUnitOn;
  k.secondUnitKind = p.secondUnitKind;
  k.markPoints = p.markPoints;
  k.sound = p.sound;
  k.fullDirLine = p.fullDirLine;
  k.dirMarkLength = p.dirMarkLength;
  k.switch3855 = p.switch3855;
  k.switch3860 = p.switch3860;
  k.originOn = p.originOn;
  k.origin[0] = p.origin.x;
  k.origin[1] = p.origin.y;
  k.origin[2] = p.origin.z;
  k.layerAngle = p.layerAngle;
  IdBlockPut(kDwgPrefsBlock, &k, int(sizeof k), 1);
}
