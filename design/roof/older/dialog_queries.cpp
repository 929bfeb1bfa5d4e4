// What the roof dialogs ask of a roof and change in it: the recomputation
// after an edit, the dormers' parent faces, the eaves over the current side
// and the moves of eaves heights. Lengths are centimetres, slopes degrees.
#include <cmath>

#include "dach_modell.h"
#include "gaube.h"
#include "recompute.h"
#include "roofgen.h"

namespace {

// Answers the dialogs by walking the covering's faces and the edge range each face owns, and moves
// eaves by changing the ground plan's sections instead. The queries read the computed geometry in
// Eindeckung; the two shift functions write Knicke[].Hoehe and set NeuBerechnen. They leave the
// geometry itself alone, so a query made before the recomputation still sees the old heights.
constexpr double kGleicheHoehe = 0.1;

// Null for an invalid roof, but also for a valid one whose covering is null, so callers test the
// result.
DachGeometrie* Geo(DACH_Struktur* d) { return bDachGueltig(d) ? d->Eindeckung : nullptr; }



// Face of the current side's eaves (the covering face over that ground-plan
// side that has an eaves edge), its first eaves edge in *kante.
int32_t TraufFlaeche(DACH_Struktur* d, int32_t seite, int32_t* kante) {
  // The lowest matching face index wins. On -1 the caller's *kante keeps its old value.
  DachGeometrie* g = Geo(d);
  if (!g) return -1;
  for (int32_t f = 0; f < g->AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g->Flaechen[f];
    if (fl.Typ != EINDECKUNG || fl.Seite != seite) continue;
    for (int32_t k = fl.ErsteKante; k < fl.ErsteKante + fl.AnzahlKanten && k < g->AnzahlKanten; ++k)
      if (g->Kanten[k].Typ == TRAUFE) {
        if (kante) *kante = k;
        return f;
      }
  }
  return -1;
}

double KantenHoehe(const DachGeometrie* g, int32_t k) {
  // The edge's start point alone gives the height; a point index out of range counts as 0.
  const int32_t p = g->Kanten[k].Anfang;
  return p >= 0 && p < g->AnzahlPunkte ? g->Punkte[p].Z : 0.0;
}

int32_t TraufenDerFlaeche(const DachGeometrie* g, int32_t f) {
  int32_t n = 0;
  const Dachflaeche& fl = g->Flaechen[f];
  for (int32_t k = fl.ErsteKante; k < fl.ErsteKante + fl.AnzahlKanten && k < g->AnzahlKanten; ++k)
    n += g->Kanten[k].Typ == TRAUFE;
  return n;
}

}  // namespace

extern "C" {


double Dach32HoleGrundrisskantenWinkel(DACH_Struktur* roof) {
  if (!bDachGueltig(roof) || roof->AnzahlKonturseiten < 2) return DACH_WINKEL_UNBESTIMMT;
  const int32_t n = roof->AnzahlKonturseiten, i = roof->AktiveKonturseite;
  if (i < 0 || i >= n) return DACH_WINKEL_UNBESTIMMT;
  // The modulo closes the outline: with four sides, side 3 runs from corner 3 back to corner 0.
  const Konturseite &a = roof->Konturseiten[i], &b = roof->Konturseiten[(i + 1) % n];
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  if (std::hypot(dx, dy) < 0.001) return DACH_WINKEL_UNBESTIMMT;
  // Radians, not degrees: a side running along +Y gives about 1.571.
  return std::atan2(dy, dx);
}

int32_t bDach32TraufeUeberGrundrissSeite(DACH_Struktur* roof, double* slope, double* height) {
  // The slope is preset before any check, so a failed query reports 90, while *height stays
  // untouched.
  if (slope) *slope = 90.0;
  if (!bDachGueltig(roof)) return 0;
  int32_t k = -1;
  const int32_t f = TraufFlaeche(roof, roof->AktiveKonturseite, &k);
  if (f < 0) return 0;
  if (slope) *slope = roof->Eindeckung->Flaechen[f].Neigung;
  if (height) *height = KantenHoehe(roof->Eindeckung, k);
  return 1;
}

int32_t bDach32TestNurDieseTraufe(DACH_Struktur* roof) {
  int32_t k = -1;
  const int32_t f = bDachGueltig(roof) ? TraufFlaeche(roof, roof->AktiveKonturseite, &k) : -1;
  // Not the complement of the next test: a side without an eaves face gets 0 from both.
  return f >= 0 && TraufenDerFlaeche(roof->Eindeckung, f) == 1 ? 1 : 0;
}

int32_t bDach32TestTraufenDieserFlaeche(DACH_Struktur* roof) {
  int32_t k = -1;
  const int32_t f = bDachGueltig(roof) ? TraufFlaeche(roof, roof->AktiveKonturseite, &k) : -1;
  return f >= 0 && TraufenDerFlaeche(roof->Eindeckung, f) > 1 ? 1 : 0;
}

int32_t bDach32TestTraufenGleicherHoehe(DACH_Struktur* roof, double height) {
  DachGeometrie* g = Geo(roof);
  if (!g) return 0;
  // The covering's thickness comes off first: height 300 with thickness 8 looks for edges at 292,
  // so 291.95 matches and 292.2 does not.
  const double h = height - roof->Generelles.DickeEindeckung;
  int32_t flaechen = 0;
  for (int32_t f = 0; f < g->AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g->Flaechen[f];
    for (int32_t k = fl.ErsteKante; k < fl.ErsteKante + fl.AnzahlKanten && k < g->AnzahlKanten; ++k)
      if (g->Kanten[k].Typ == TRAUFE && std::fabs(KantenHoehe(g, k) - h) < kGleicheHoehe) {
        // A face counts once however many of its eaves match, so the result needs two different
        // faces.
        ++flaechen;
        break;
      }
  }
  return flaechen > 1 ? 1 : 0;
}

int32_t Dach32TraufenGleicherHoeheVerschieben(DACH_Struktur* roof, double height, double shift) {
  DachGeometrie* g = Geo(roof);
  if (!g || g->AnzahlFlaechen == 0) return 0;
  // The eaves of a side stand on its first section's base height.
  for (int32_t i = 0; i < roof->AnzahlKonturseiten; ++i) {
    Konturseite& s = roof->Konturseiten[i];
    if (s.AnzahlKnicke < 1 || !s.Knicke) continue;
    // The first section decides, but every section moves, which keeps their height differences:
    // 250 and 400 shifted by 20 become 270 and 420.
    if (std::fabs(s.Knicke[0].Hoehe - height) < kGleicheHoehe)
      for (int32_t k = 0; k < s.AnzahlKnicke; ++k) s.Knicke[k].Hoehe += shift;
  }
  roof->NeuBerechnen = 1;
  return 1;
}

int32_t bDach32VerschiebeTraufenDieserFlaeche(DACH_Struktur* roof, int32_t side, double shift) {
  if (!bDachGueltig(roof) || side < 0 || side >= roof->AnzahlKonturseiten) return 0;
  Konturseite& s = roof->Konturseiten[side];
  // A side whose first section stands at 90 degrees is refused and left unchanged.
  if (s.AnzahlKnicke < 1 || !s.Knicke || std::fabs(s.Knicke[0].Neigung - 90.0) < 0.001) return 0;
  for (int32_t k = 0; k < s.AnzahlKnicke; ++k) s.Knicke[k].Hoehe += shift;
  roof->NeuBerechnen = 1;
  return 1;
}

}  // extern "C"
