// Contour and eaves editing on a computed roof: a corner of the ground plan
// moved, the eaves of one face, of all faces at one height, and the tests
// the eaves dialog asks first. The eaves moves change the section heights of
// the contour sides only; the host recomputes the roof afterwards. Lengths
// are centimetres (metres at the float arguments), slopes degrees.
#include "contour_edit.h"

#include <cmath>

#include "roof_geo.h"
#include "roofgenx.h"

namespace {

constexpr double kGleicheHoehe = 0.1;
constexpr double kLaengenToleranz = 1e-6;

bool giebelseite(const Konturseite& s) {
  return s.AnzahlKnicke >= 1 && s.Knicke && std::fabs(s.Knicke[0].Neigung - 90.0) <= kLaengenToleranz;
}

// The contour side a working-contour entry came from; -1 when the entry is
// out of range, dropped or names no contour side.
int32_t konturIndex(const DACH_Struktur* d, int32_t arbeit) {
  if (arbeit < 0 || arbeit >= d->AnzahlHilfskontur || !d->Hilfskontur) return -1;
  const int32_t i = d->Hilfskontur[arbeit].Index;
  return i >= 0 && i < d->AnzahlKonturseiten && d->Konturseiten ? i : -1;
}

// The ground plan's side a side of the look-ups stands for: a working entry's
// contour side, or a courtyard's side itself; its number among the contour
// sides and then the courtyards' sides in *nummer. Null when there is none.
Konturseite* eingabeSeite(DACH_Struktur* d, int32_t seite, int32_t* nummer) {
  if (seite >= 0 && seite < d->AnzahlHilfskontur) {
    const int32_t i = konturIndex(d, seite);
    *nummer = i;
    return i >= 0 ? &d->Konturseiten[i] : nullptr;
  }
  Konturseite* s = pSeiteZeiger(seite, d);
  *nummer = s ? d->AnzahlKonturseiten + seite - d->AnzahlHilfskontur : -1;
  return s;
}

// The accessors also give (and make) the entry at index == count: every
// index is checked against its count first.
const Dachflaeche* flaeche(DACH_Struktur* d, int32_t i) {
  int32_t err = 1;
  if (i < 0 || i >= d->Eindeckung->AnzahlFlaechen) return nullptr;
  const Dachflaeche* f = pDachFlaechenZeiger(i, d, &err);
  return err ? nullptr : f;
}

const Dachkante* kante(DACH_Struktur* d, int32_t i) {
  int32_t err = 1;
  if (i < 0 || i >= d->Eindeckung->AnzahlKanten) return nullptr;
  const Dachkante* k = pDachKantenZeiger(i, d, &err);
  return err ? nullptr : k;
}

// z of an edge's start point; false when it cannot be read.
bool anfangsHoehe(DACH_Struktur* d, const Dachkante& k, double* z) {
  int32_t err = 1;
  if (k.Anfang < 0 || k.Anfang >= d->Eindeckung->AnzahlPunkte) return false;
  const Dachpunkt* p = pDachPunktZeiger(k.Anfang, d, &err);
  if (err) return false;
  *z = p->Z;
  return true;
}

// The working-contour side under eaves edge i (-1: none); false on a failed
// access.
bool seiteUnterTraufe(DACH_Struktur* d, int32_t i, int32_t* seite) {
  int32_t err = 0;
  *seite = lKonturseiteUnterTraufe(i, d, &err);
  return err == 0;
}

// The covering face over working-contour side `seite` in search mode
// `modus`, its eaves edge in *k; -1 when none, the side is out of range or
// an access fails.
int32_t flaecheUeberSeite(DACH_Struktur* d, int32_t modus, int32_t seite, int32_t* k) {
  *k = -1;
  if (!bDachGueltig(d) || !d->Eindeckung || seite < 0 || seite >= lSeitenAnzahl(d)) return -1;
  int32_t err = 0;
  const int32_t f = lTraufeUeberKonturseite(modus, seite, d, k, &err);
  return err ? -1 : f;
}

// The eaves edges of face f: calls use(edge index, edge) for each; false when
// the face or an edge cannot be read.
template <class F>
bool traufenDurchlaufen(DACH_Struktur* d, int32_t f, F use) {
  if (!d->Eindeckung) return false;
  const Dachflaeche* fl = flaeche(d, f);
  if (!fl) return false;
  for (int32_t j = 0; j < fl->AnzahlKanten; ++j) {
    const Dachkante* k = kante(d, fl->ErsteKante + j);
    if (!k) return false;
    if (k->Typ == TRAUFE && !use(fl->ErsteKante + j, *k)) return false;
  }
  return true;
}

}  // namespace

int32_t TraufenDerFlaecheVerschieben(DACH_Struktur* d, int32_t f, double dz, std::vector<char>* moved) {
  std::vector<char> eigene;
  if (!moved) moved = &eigene;
  const int32_t hofSeiten = lSeitenAnzahl(d) - (d->AnzahlHilfskontur > 0 ? d->AnzahlHilfskontur : 0);
  moved->resize(size_t(d->AnzahlKonturseiten > 0 ? d->AnzahlKonturseiten : 0) + size_t(hofSeiten), 0);
  return traufenDurchlaufen(d, f, [&](int32_t i, const Dachkante&) {
    int32_t w = -1, s = -1;
    if (!seiteUnterTraufe(d, i, &w)) return false;
    Konturseite* seite = eingabeSeite(d, w, &s);
    if (!seite || s < 0 || size_t(s) >= moved->size() || (*moved)[size_t(s)]) return true;
    if (giebelseite(*seite) || seite->AnzahlKnicke < 1 || !seite->Knicke) return true;
    seite->Knicke[0].Hoehe += dz;
    (*moved)[size_t(s)] = 1;
    return true;
  }) ? 1 : 0;
}

int32_t TraufenDerFlaecheZaehlen(DACH_Struktur* d, int32_t f, int32_t* ordinary, int32_t* gable) {
  *ordinary = *gable = 0;
  return traufenDurchlaufen(d, f, [&](int32_t i, const Dachkante&) {
    int32_t w = -1;
    if (!seiteUnterTraufe(d, i, &w)) return false;
    int32_t s = -1;
    const Konturseite* seite = eingabeSeite(d, w, &s);
    ++*(seite && giebelseite(*seite) ? gable : ordinary);
    return true;
  }) ? 1 : 0;
}

extern "C" {

int32_t Dach32KonturpunktVerschieben(float x, float y, float newX, float newY, float radius,
                                     DACH_Struktur* roof) {
  if (!bDachGueltig(roof) || !roof->Konturseiten) return 0;
  const double px = double(x) * 100, py = double(y) * 100, r = double(radius) * 100;
  int32_t beste = -1;
  double besterAbstand = r;
  for (int32_t i = 0; i < roof->AnzahlKonturseiten; ++i) {
    const double a = std::hypot(roof->Konturseiten[i].X - px, roof->Konturseiten[i].Y - py);
    if (a < besterAbstand) {
      beste = i;
      besterAbstand = a;
    }
  }
  if (beste < 0) return 0;
  roof->Konturseiten[beste].X = double(newX) * 100;
  roof->Konturseiten[beste].Y = double(newY) * 100;
  roof->NeuBerechnen = 1;
  return 1;
}

double Dach32HoleGrundrisskantenWinkel(DACH_Struktur* roof) {
  if (!bDachGueltig(roof)) return DACH_WINKEL_UNBESTIMMT;
  int32_t i = roof->AktiveKonturseite, vor = 0, nach = 0, err = 0;
  if (i < 0 || i >= roof->AnzahlHilfskontur) return DACH_WINKEL_UNBESTIMMT;
  if (!KonturNachbarn(&i, &vor, &nach, roof, &err) || err) return DACH_WINKEL_UNBESTIMMT;
  const Konturseite &a = roof->Hilfskontur[i], &b = roof->Hilfskontur[nach];
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  if (!(std::hypot(dx, dy) > kLaengenToleranz)) return DACH_WINKEL_UNBESTIMMT;
  return std::atan2(dy, dx);
}

int32_t Dach32lSucheFlaecheZurKonturseite(int32_t side, DACH_Struktur* roof) {
  int32_t k = -1;
  return flaecheUeberSeite(roof, 0, side, &k);
}

int32_t Dach32TraufenGleicherHoeheVerschieben(DACH_Struktur* roof, double height, double dz) {
  if (!bDachGueltig(roof) || !roof->Eindeckung) return 0;
  const int32_t n = roof->Eindeckung->AnzahlFlaechen;
  std::vector<char> moved;
  for (int32_t f = 0; f < n; ++f) {
    bool gefunden = false;
    const bool gelesen = traufenDurchlaufen(roof, f, [&](int32_t i, const Dachkante& k) {
      double z = 0;
      if (!anfangsHoehe(roof, k, &z)) return false;
      if (std::fabs(z - height) > kGleicheHoehe) return true;
      int32_t w = -1;
      if (!seiteUnterTraufe(roof, i, &w)) return false;
      if (w < 0) return true;
      gefunden = true;
      return false;  // this face's first such edge: the face moves
    });
    if (gefunden) {
      if (!TraufenDerFlaecheVerschieben(roof, f, dz, &moved)) return -1;
    } else if (!gelesen) {
      return -1;
    }
  }
  return n;
}

void bDach32VerschiebeTraufenDieserFlaeche(DACH_Struktur* roof, int32_t side, double dz) {
  int32_t k = -1;
  const int32_t f = flaecheUeberSeite(roof, 1, side, &k);
  if (f >= 0) TraufenDerFlaecheVerschieben(roof, f, dz);
}

int32_t bDach32TestTraufenGleicherHoehe(DACH_Struktur* roof, double height) {
  if (!bDachGueltig(roof) || !roof->Eindeckung) return 0;
  const double h = height - roof->Generelles.DickeEindeckung;
  int32_t flaechen = 0;
  for (int32_t f = 0; f < roof->Eindeckung->AnzahlFlaechen; ++f) {
    bool gefunden = false;
    traufenDurchlaufen(roof, f, [&](int32_t, const Dachkante& k) {
      double z = 0;
      if (!anfangsHoehe(roof, k, &z)) return false;
      gefunden = std::fabs(z - h) <= kGleicheHoehe;
      return !gefunden;
    });
    flaechen += gefunden ? 1 : 0;
  }
  return flaechen > 1 ? 1 : 0;
}

int32_t bDach32TestNurDieseTraufe(DACH_Struktur* roof) {
  int32_t k = -1, gewoehnlich = 0, giebel = 0;
  const int32_t f = flaecheUeberSeite(roof, 1, bDachGueltig(roof) ? roof->AktiveKonturseite : -1, &k);
  if (f < 0 || !TraufenDerFlaecheZaehlen(roof, f, &gewoehnlich, &giebel)) return 0;
  if (giebel == 0) return gewoehnlich >= 1 ? 1 : 0;
  int32_t s = -1;
  const Konturseite* seite = eingabeSeite(roof, roof->AktiveKonturseite, &s);
  if (seite && giebelseite(*seite)) return 0;
  return gewoehnlich > 1 ? 1 : 0;
}

int32_t bDach32TestTraufenDieserFlaeche(DACH_Struktur* roof) {
  int32_t k = -1, traufen = 0;
  const int32_t f = flaecheUeberSeite(roof, 1, bDachGueltig(roof) ? roof->AktiveKonturseite : -1, &k);
  if (f < 0) return 0;
  const bool gelesen = traufenDurchlaufen(roof, f, [&](int32_t, const Dachkante&) {
    ++traufen;
    return true;
  });
  return gelesen && traufen > 1 ? 1 : 0;
}

int32_t bDach32TraufeUeberGrundrissSeite(DACH_Struktur* roof, double* slope, double* height) {
  if (slope) *slope = 90.0;
  int32_t k = -1;
  const int32_t f = flaecheUeberSeite(roof, 1, bDachGueltig(roof) ? roof->AktiveKonturseite : -1, &k);
  if (f < 0) return 0;
  const Dachflaeche* fl = flaeche(roof, f);
  const Dachkante* e = kante(roof, k);
  double z = 0;
  if (!fl || !e || !anfangsHoehe(roof, *e, &z)) return 0;
  if (slope) *slope = fl->Neigung;
  if (height) *height = z;
  return 1;
}

}  // extern "C"
