// Form defaults: each form section's keys in the order the roof form dialog
// writes them.
#include "form_defaults.h"

#include <initializer_list>

#include "dach_modell.h"
#include "familien_ini.h"
#include "string_ids.h"

namespace {

// One key of a form section: U, N, D (overhang, slope, knee wall of side n),
// W (wall thickness n), A (orientation), G (mirrored), d (unnumbered knee
// wall, barrel), r (rise of the barrel).
struct Key {
  char art;
  int32_t n;
};

constexpr int32_t kAusrichtung = 62151, kGespiegelt = 61784, kWanddicke = 62152,
                  kUeberhoehung = 61765;

// The key's text; the record is packed, so values are assigned, never
// addressed.
std::string KeyText(const Key& k) {
  // 'D' and 'd' share one text id, but 'd' is read without a side number. A letter without a case
  // falls to the mirroring text, so a new letter needs a case here and in Setzen.
  switch (k.art) {
    case 'U': return older::TextN(ids::kUeberstand, k.n);
    case 'N': return older::TextN(ids::kNeigung, k.n);
    case 'D': return older::TextN(ids::kDrempelhoehe, k.n);
    case 'W': return older::TextN(kWanddicke, k.n);
    case 'd': return older::Text(ids::kDrempelhoehe);
    case 'r': return older::Text(kUeberhoehung);
    case 'A': return older::Text(kAusrichtung);
    default: return older::Text(kGespiegelt);
  }
}

// n counts sides from 1 while the array starts at 0: 'U' with n = 3 writes Seiten[2]. The barrel
// has no fields of its own here; its knee wall and rise go to the knee-wall fields of sides 1 and
// 2. 'A' and 'G' do not get this far, since Lesen stores them itself.
void Setzen(DachFormwerte& f, const Key& k, double v) {
  switch (k.art) {
    case 'U': f.Seiten[k.n - 1].Ueberstand = v; break;
    case 'N': f.Seiten[k.n - 1].Neigung = v; break;
    case 'D': f.Seiten[k.n - 1].Drempelhoehe = v; break;
    case 'W': (k.n == 1 ? f.Wanddicke1 : f.Wanddicke2) = v; break;
    case 'd': f.Seiten[0].Drempelhoehe = v; break;
    case 'r': f.Seiten[1].Drempelhoehe = v; break;
  }
}

// Each key is read by itself, so one that is missing keeps the value already in the record and the
// rest are still read. The result 1 means that reading took place, not that a key was found.
int32_t Lesen(DcIni* h, DACH_Struktur* dach, int32_t sektion, std::initializer_list<Key> keys) {
  if (!h || !dach || dach->Formwerte.StandardGeladen > 0.1) return 0;
  DachFormwerte& f = dach->Formwerte;
  // A copy, because KeyText loads further texts through the same shared buffer while this one is
  // still in use.
  const std::string s = older::Text(sektion);
  for (const Key& k : keys) {
    const std::string key = KeyText(k);
    if (k.art == 'A' || k.art == 'G') {
      int32_t v = 0;
      if (mini_read_long(h, s.c_str(), key.c_str(), &v) == 0) (k.art == 'A' ? f.Ausrichtung : f.Gespiegelt) = v;
    } else {
      double v = 0;
      if (mini_read_double(h, s.c_str(), key.c_str(), &v) == 0) Setzen(f, k, v);
    }
  }
  return 1;
}

}  // namespace

void DachFormStandardSetzen(DACH_Struktur* dach) {
  DachFormwerte& f = dach->Formwerte;
  const bool mansard = dach->Dachform == FORM_MANSARDWALM || dach->Dachform == FORM_MANSARD;
  for (int i = 0; i < 4; ++i) {
    f.Seiten[i].Ueberstand = 50;
    f.Seiten[i].Neigung = mansard ? (i % 2 == 0 ? 60 : 30) : 45;
  }
  // Mansard: 1 and 3 are the lower slopes, 2 and 4 the upper ones.
  f.Seiten[0].Drempelhoehe = 80;
  f.Seiten[1].Drempelhoehe = mansard ? 280 : 80;
  f.Seiten[2].Drempelhoehe = mansard ? 80 : 280;
  f.Seiten[3].Drempelhoehe = 280;
  // Has to follow the general values, which would put 80 back: for the barrel this field is the
  // rise, the one that 'r' reads.
  if (dach->Dachform == FORM_TONNE) f.Seiten[1].Drempelhoehe = 400;
  f.Wanddicke1 = f.Wanddicke2 = 36.5;
  f.Ausrichtung = f.Gespiegelt = 0;
}

int32_t DachLiesStandardPultdach(DcIni* h, DACH_Struktur* d) {
  // Wanddicke2 has no key in this list, so the gables that SeitenEinrichten builds with it stand
  // on the value already in the record, 36.5 after DachFormStandardSetzen.
  return Lesen(h, d, 62140, {{'A', 0}, {'G', 0}, {'U', 1}, {'N', 1}, {'D', 1}, {'U', 2}, {'U', 3}, {'U', 4}, {'W', 1}});
}
int32_t DachLiesStandardSatteldach(DcIni* h, DACH_Struktur* d) {
  return Lesen(h, d, 62141,
               {{'A', 0}, {'U', 1}, {'N', 1}, {'D', 1}, {'U', 2}, {'N', 2}, {'D', 2}, {'U', 3}, {'U', 4}, {'W', 1}});
}
namespace {
int32_t WalmLesen(DcIni* h, DACH_Struktur* d, int32_t sektion) {
  return Lesen(h, d, sektion,
               {{'A', 0}, {'U', 1}, {'N', 1}, {'D', 1}, {'U', 2}, {'N', 2}, {'D', 2}, {'U', 3}, {'N', 3},
                {'D', 3}, {'U', 4}, {'N', 4}, {'D', 4}, {'W', 1}, {'W', 2}});
}
}  // namespace
int32_t DachLiesStandardWalmdach(DcIni* h, DACH_Struktur* d) { return WalmLesen(h, d, 62142); }
int32_t DachLiesStandardKrueppelwalmdach(DcIni* h, DACH_Struktur* d) { return WalmLesen(h, d, 62143); }
int32_t DachLiesStandardMansarddach(DcIni* h, DACH_Struktur* d) {
  // There is no overhang for 2: that number is the upper slope, a second kink on the same side,
  // and the overhang belongs to the side.
  return Lesen(h, d, 62144,
               {{'A', 0}, {'U', 1}, {'N', 1}, {'D', 1}, {'N', 2}, {'D', 2}, {'U', 3}, {'U', 4}, {'W', 1}});
}
int32_t DachLiesStandardMansardwalmdach(DcIni* h, DACH_Struktur* d) {
  return Lesen(h, d, 62145,
               {{'A', 0}, {'U', 1}, {'N', 1}, {'D', 1}, {'N', 2}, {'D', 2}, {'U', 3}, {'N', 3}, {'D', 3},
                {'N', 4}, {'D', 4}, {'W', 1}, {'W', 2}});
}
int32_t DachLiesStandardTonnendach(DcIni* h, DACH_Struktur* d) {
  return Lesen(h, d, 62163,
               {{'A', 0}, {'U', 1}, {'d', 0}, {'r', 0}, {'U', 3}, {'U', 4}, {'W', 1}, {'W', 2}});
}
