// The knee-wall assistant's heights.
#include "design/dialogs/roof/kneewall.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "design/dialogs/roof/roofrules.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/numtext.h"
#include "roofgen.h"

namespace roofdlg {

namespace {
constexpr double kDeg = std::numbers::pi / 180;
// A height or shift that differs by no more than this counts as unchanged.
constexpr double kMoved = 0.001;
}  // namespace

void KneeWallAssistant::Start(DACH_Struktur* roof, float fromCm) {
  mode = 0;
  double slope = 0, base = 0;
  if (!SelectedSideEaves(roof, &slope, &base)) slope = base = 0;
  const DachGenerelles& g = roof->Generelles;
  covering = g.DickeEindeckung;
  alpha = slope;
  ht = pround(base + covering, -2);
  double c = std::cos(alpha * kDeg);
  // A vertical slope would divide by almost zero below; with 1.0, T and E become the plain
  // thickness plus the covering.
  if (std::fabs(c) < 0.000001) c = 1.0;
  // Dividing by the cosine turns a thickness across the slope into a vertical one: 20 at 60
  // degrees gives 40, and a covering of 5 makes T 45.
  T = pround(g.DickeKonstruktion / c + covering, -2);
  const int i = roof->AktiveKonturseite;
  ue = i >= 0 && i < roof->AnzahlKonturseiten ? roof->Konturseiten[i].Ueberstand : 0;
  initial = ht;
  a = g.Kniestockmass;
  E = g.SparrenDicke / c + covering;
  shift = 0;
  // Must come before Derive, which computes ha, hk and hs from the inputs already in display
  // units.
  Scale(fromCm);
  Derive();
  UpdateShift();

  // The list: eaves, kinks, ridges, each height once per kind, then sorted.
  candidates.clear();
  const DachGeometrie* geo = roof->Eindeckung;
  if (!geo || geo->AnzahlKanten == 0) return;
  for (int32_t kind : {int32_t(TRAUFE), int32_t(DACHBRUCH), int32_t(FIRST)}) {
    const int32_t label = kind == TRAUFE ? 62136 : kind == DACHBRUCH ? 62137 : 62138;
    for (int32_t k = 0; k < geo->AnzahlKanten; ++k) {
      const Dachkante& e = geo->Kanten[k];
      if (e.Typ != kind || e.Anfang < 0 || e.Anfang >= geo->AnzahlPunkte) continue;
      const double h = geo->Punkte[e.Anfang].Z;
      bool known = false;
      // The same kind within 0.006 is a duplicate, so eaves at 250.000 and 250.005 give one entry,
      // while a ridge at that height keeps its own.
      for (const Candidate& c2 : candidates) known |= c2.labelId == label && std::fabs(c2.height - h) < 0.006;
      if (!known) candidates.push_back({h, label});
    }
  }
  for (size_t k = 0; k < candidates.size(); ++k)
    for (size_t l = k + 1; l < candidates.size(); ++l)
      if (candidates[l].height < candidates[k].height + 0.000001) std::swap(candidates[k], candidates[l]);
}

// Height of the slope line at horizontal distance s from where it stands at ht: at 45 degrees with
// ht 250, s = 50 gives 300. Near vertical the tangent has no usable value, hence 0.
double KneeWallAssistant::P(double s) const {
  if (std::fabs(std::cos(alpha * kDeg)) < 0.0001) return 0;
  return pround(std::tan(alpha * kDeg) * s + ht, -2);
}

void KneeWallAssistant::Derive() {
  ha = P(ue);
  hk = P(ue + a) - T;
  hs = ha - E;
}

// Multiplies in place, so a second call would convert twice; alpha is an angle and stays out.
void KneeWallAssistant::Scale(float f) {
  for (double* v : {&ue, &T, &initial, &ha, &hk, &ht, &a, &shift, &hs, &E}) *v *= f;
}

double KneeWallAssistant::OldValue(Field f) const {
  switch (f) {
    // ha and hk are recomputed from ht, so they give the former value even after the field itself
    // was overwritten; hs, ht and a come back as they stand.
    case kHa: return P(ue);
    case kHs: return hs;
    case kHk: return P(ue + a) - T;
    case kHt: return ht;
    case kA: return a;
  }
  return 0;
}

// The field already holds the new value. A changed height moves the other three by the same
// difference: ha from 300 to 310 adds 10 to hs, hk and ht.
void KneeWallAssistant::Edited(Field f, double old) {
  const double now = f == kHa ? ha : f == kHs ? hs : f == kHk ? hk : f == kHt ? ht : a;
  const double d = now - old;
  if (std::fabs(d) <= kMoved) return;
  // a only moves the place where hk is measured; the roof keeps its height, so the shift stays.
  if (f == kA) {
    hk = P(ue + a) - T;
    return;
  }
  for (double* v : {&ha, &hs, &hk, &ht})
    if (!((f == kHa && v == &ha) || (f == kHs && v == &hs) || (f == kHk && v == &hk) || (f == kHt && v == &ht)))
      *v += d;
  UpdateShift();
}

void KneeWallAssistant::Choose(int i) {
  if (i < 0 || size_t(i) >= candidates.size()) return;
  const double v = candidates[size_t(i)].height + covering, d = v - ht;
  if (std::fabs(d) <= kMoved) return;
  ht = v;
  ha += d;
  hk += d;
  hs += d;
  UpdateShift();
}

std::string KneeWallAssistant::EntryText(int i, const std::string& label, const std::string& unit, float fromCm,
                                         int32_t precision, char point) const {
  // i must be a valid index, as it is not checked here.
  const double v = pround((candidates[size_t(i)].height + covering) * fromCm, precision);
  const char* format = precision == -4 ? " %7.4f" : precision == -3 ? " %7.3f" : precision == -1 ? " %7.1f" : " %7.2f";
  // The written formats with a point whatever the locale, then the
  // separator the list shows.
  std::string number = plat::PrintfC(format, v);
  if (const size_t at = number.find('.'); at != std::string::npos) number[at] = point;
  return label + number + " " + unit;
}

int KneeWallMode(DACH_Struktur* roof, bool applyFlag, bool cancelled, double shift, double initialHeight,
                 int (*chooser)(const bool enable[4])) {
  if (!applyFlag || cancelled) return 1;
  if (std::fabs(shift) <= kMoved) return 0;
  bool only = false, face = false;
  {
    // The inner block ends this object's lifetime before the equal-height test runs.
    SelectedSideAsEntry entry(roof);
    only = bDach32TestNurDieseTraufe(roof) != 0;
    face = bDach32TestTraufenDieserFlaeche(roof) != 0;
  }
  const bool same = bDach32TestTraufenGleicherHoehe(roof, initialHeight) != 0;
  int eaves = 0;
  if (const DachGeometrie* g = roof->Eindeckung)
    for (int32_t k = 0; k < g->AnzahlKanten; ++k) eaves += g->Kanten[k].Typ == TRAUFE;
  // With fewer than two eaves, or no covering geometry, the chooser is not asked.
  if (eaves < 2) return 1;
  const bool enable[4] = {only, face, same, true};
  return chooser ? chooser(enable) : 0;
}

}  // namespace roofdlg
