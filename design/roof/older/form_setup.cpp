// The roof form set-up: the form defaults become the sides of the roof.
#include "form_setup.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "contour.h"
#include "dach_modell.h"
#include "familien_ini.h"
#include "form_defaults.h"

namespace {

constexpr double kGrad = std::numbers::pi / 180.0;

// The check before a side is used by index: null for a number outside the table and for a side
// without kinks, so callers may read Knicke[0] of what they get. Knicke[1] needs its own check of
// the count.
Konturseite* Seite(DACH_Struktur* d, int32_t i) {
  if (!d || i < 0 || i >= d->AnzahlKonturseiten || !d->Konturseiten) return nullptr;
  Konturseite* s = &d->Konturseiten[i];
  return s->AnzahlKnicke >= 1 && s->Knicke ? s : nullptr;
}

// The line through p in direction (cos a, sin a), moved left by dist.
struct Gerade {
  double x, y, dx, dy;
};
// Left is the direction turned by 90 degrees, (-sin a, cos a); a negative dist moves the line
// right. At a = 0 and dist 20 the line through (0, 80) moves to (0, 100).
Gerade Links(double x, double y, double a, double dist) {
  const double dx = std::cos(a), dy = std::sin(a);
  return {x - dy * dist, y + dx * dist, dx, dy};
}
bool Schnitt(const Gerade& g, const Gerade& h, double* y) {
  // For unit directions det is the sine of the angle between the lines, so nearly equal slopes
  // count as parallel and *y stays untouched.
  const double det = g.dx * h.dy - g.dy * h.dx;
  if (std::fabs(det) < 1e-6) return false;
  const double t = ((h.x - g.x) * h.dy - (h.y - g.y) * h.dx) / det;
  *y = g.y + t * g.dy;
  return true;
}

// One side: overhang, one or two kinks, slope and wall of the first kink.
struct Seitenwerte {
  double ueberstand, neigung, wand;
  bool giebel = false;
  bool zweiKnicke = false;
  double neigung2 = 0;
};

bool SeiteSetzen(Konturseite& s, const Seitenwerte& w) {
  s.Ueberstand = w.ueberstand;
  if (w.zweiKnicke) {
    if (s.AnzahlKnicke < 2) {
      // The new array is made before the old one is freed, so a failed allocation leaves the side
      // its kinks. The old height is not carried over; TraufeSetzen and KnickSetzen have to set
      // the heights afterwards.
      auto* neu = static_cast<Knick*>(heap_calloc(2, sizeof(Knick)));
      if (!neu) return false;
      heap_free(s.Knicke);
      s.Knicke = neu;
    }
    s.AnzahlKnicke = 2;
  } else {
    s.AnzahlKnicke = 1;
  }
  s.Knicke[0].Neigung = w.giebel ? 90 : w.neigung;
  s.Knicke[0].Wanddicke = w.wand;
  if (w.giebel) s.Knicke[0].Hoehe = 0;
  return true;
}

void TraufeSetzen(DACH_Struktur* d, int32_t seite, int32_t von, double drempel) {
  // The height is worked out from the slope, wall and overhang of side von, so SeiteSetzen must
  // have run for that side first.
  d->Konturseiten[seite].Knicke[0].Hoehe = dDach32GetTraufhoehe(d, von, drempel);
}

void KnickSetzen(DACH_Struktur* d, int32_t seite, double neigung, double h1, double h2) {
  Knick& k = d->Konturseiten[seite].Knicke[1];
  // Slope before height: dDach32KnickhoeheFuerHoehe2 reads this slope back from the record, and
  // the first kink's slope as well.
  k.Neigung = neigung;
  k.Hoehe = dDach32KnickhoeheFuerHoehe2(d, seite, h1, h2);
}

// The four sides of the standard forms; false when a side cannot be set up.
bool SeitenEinrichten(DACH_Struktur* d) {
  const DachFormwerte f = d->Formwerte;
  // The default numbers do not run round the contour. In the forms with one slope per side, 1 and
  // 2 belong to the opposite sides s[0] and s[2], 3 to s[3] and 4 to s[1]. In the mansard forms
  // the slopes 1 and 2 are the lower and upper part of the same side.
  auto U = [&](int n) { return f.Seiten[n - 1].Ueberstand; };
  auto N = [&](int n) { return f.Seiten[n - 1].Neigung; };
  auto D = [&](int n) { return f.Seiten[n - 1].Drempelhoehe; };
  const double W1 = f.Wanddicke1, W2 = f.Wanddicke2;
  Konturseite* s = d->Konturseiten;
  auto giebel = [&](double u, double w) { return Seitenwerte{u, 90, w, true}; };
  auto dach = [&](double u, double n, double w) { return Seitenwerte{u, n, w}; };
  auto mansard = [&](double u, double n, double w, double n2) {
    return Seitenwerte{u, n, w, false, true, n2};
  };
  switch (d->Dachform) {
    case FORM_PULT:
      if (!SeiteSetzen(s[0], dach(U(1), N(1), W1))) return false;
      TraufeSetzen(d, 0, 0, D(1));
      return SeiteSetzen(s[1], giebel(U(4), W2)) && SeiteSetzen(s[2], giebel(U(2), W1)) &&
             SeiteSetzen(s[3], giebel(U(3), W2));
    case FORM_SATTEL:
      if (!SeiteSetzen(s[0], dach(U(1), N(1), W1))) return false;
      TraufeSetzen(d, 0, 0, D(1));
      if (!SeiteSetzen(s[1], giebel(U(4), W2)) || !SeiteSetzen(s[2], dach(U(2), N(2), W1))) return false;
      TraufeSetzen(d, 2, 2, D(2));
      return SeiteSetzen(s[3], giebel(U(3), W2));
    case FORM_WALM:
    case FORM_KRUEPPELWALM: {
      const bool walm = d->Dachform == FORM_WALM;
      const Seitenwerte w[4] = {dach(U(1), N(1), W1), dach(U(4), N(4), W2), dach(U(2), N(2), W1),
                                dach(U(3), N(3), W2)};
      const double drempel[4] = {D(1), D(4), D(2), D(3)};
      for (int32_t i = 0; i < 4; ++i) {
        if (!SeiteSetzen(s[i], w[i])) return false;
        // The hip roof keeps every eaves at side 0's height.
        TraufeSetzen(d, i, walm ? 0 : i, walm ? D(1) : drempel[i]);
      }
      return true;
    }
    case FORM_MANSARD:
      for (int32_t i : {0, 2}) {
        if (!SeiteSetzen(s[i], mansard(U(1), N(1), W1, N(2)))) return false;
        TraufeSetzen(d, i, i, D(1));
        KnickSetzen(d, i, N(2), D(1), D(2));
      }
      return SeiteSetzen(s[1], giebel(U(4), W2)) && SeiteSetzen(s[3], giebel(U(3), W2));
    case FORM_MANSARDWALM:
      for (int32_t i = 0; i < 4; ++i) {
        const bool lang = i % 2 == 0;
        if (!SeiteSetzen(s[i], lang ? mansard(U(1), N(1), W1, N(2)) : mansard(U(3), N(3), W2, N(4))))
          return false;
        TraufeSetzen(d, i, i, lang ? D(1) : D(3));
        KnickSetzen(d, i, lang ? N(2) : N(4), lang ? D(1) : D(3), lang ? D(2) : D(4));
      }
      return true;
  }
  return true;
}

// Has to name the same forms as the switches in SeitenEinrichten and DachFormEinrichten: a form
// listed only here would pass through both and count as set up with its sides unchanged.
bool HatSeitenregeln(int32_t form) {
  return form == FORM_PULT || form == FORM_SATTEL || form == FORM_WALM || form == FORM_KRUEPPELWALM ||
         form == FORM_MANSARD || form == FORM_MANSARDWALM;
}

}  // namespace

// The wall under a side's first kink. Its byte was reserved in older
// records, which hold 0 there: those sides stand on the roof's general wall
// thickness, as they did before the kink had one of its own.
static double KinkWall(const DACH_Struktur* d, const Konturseite* s) {
  return s->Knicke[0].Wanddicke > 0 ? s->Knicke[0].Wanddicke : d->Generelles.Laenge96;
}

extern "C" double dDach32GetTraufhoehe(DACH_Struktur* d, int32_t i, double k) {
  const Konturseite* s = Seite(d, i);
  if (!s) return 0;
  const double a = s->Knicke[0].Neigung * kGrad;
  if (std::fabs(std::cos(a)) < 0.0001) return 0;
  return d->Generelles.DickeKonstruktion / std::cos(a) + k -
         (KinkWall(d, s) + s->Ueberstand) * std::tan(a);
}

extern "C" double dDach32KnickhoeheFuerHoehe2(DACH_Struktur* d, int32_t i, double h1, double h2) {
  const Konturseite* s = Seite(d, i);
  if (!s || s->AnzahlKnicke < 2) return 0;
  const double a = s->Knicke[0].Neigung * kGrad, b = s->Knicke[1].Neigung * kGrad;
  const double dk = d->Generelles.DickeKonstruktion;
  // The second kink lies as far in as the first slope needs to climb from h1 to h2: 200 at 60
  // degrees gives 115.47. An upright first slope climbs without moving in.
  const double versatz = std::fabs(std::cos(a)) <= 1e-6 ? 0 : (h2 - h1) / std::tan(a);
  double y = 0;
  // Both slope lines move out by the construction thickness, and the height is where they meet.
  // For 60 and 30 degrees, h1 80, h2 280 and thickness 20 it is 294.64. Parallel slopes do not
  // meet and fall back on the eaves height.
  if (!Schnitt(Links(0, h1, a, dk), Links(versatz, h2, b, dk), &y))
    return dDach32GetTraufhoehe(d, i, h1);
  return y;
}

// dDach32GetTraufhoehe solved for k: the 21.78 of its example gives 21.78 - 28.28 + 86.5 = 80. A
// change to one formula has to be made in the other.
extern "C" double dDach32GetKniestockhoehe(DACH_Struktur* d, int32_t i) {
  const Konturseite* s = Seite(d, i);
  if (!s) return 0;
  const double a = s->Knicke[0].Neigung * kGrad;
  if (std::fabs(std::cos(a)) < 0.0001) return 0;
  return s->Knicke[0].Hoehe - d->Generelles.DickeKonstruktion / std::cos(a) +
         (KinkWall(d, s) + s->Ueberstand) * std::tan(a);
}

// The side is looked up in the table: a number past it reads nothing.
extern "C" double dDach32GetUnterdachHoeheKnick2(int32_t i, DACH_Struktur* d) {
  const Konturseite* s = Seite(d, i);
  if (!s || s->AnzahlKnicke < 2) return 0;
  const double a = s->Knicke[0].Neigung * kGrad, b = s->Knicke[1].Neigung * kGrad;
  const double h1 = s->Knicke[0].Hoehe, h2 = s->Knicke[1].Hoehe;
  const double dk = d->Generelles.DickeKonstruktion;
  const double versatz = std::fabs(std::cos(a)) <= 1e-6 ? 0 : (h2 - h1) / std::tan(a);
  // Both slope lines moved to their right, under the roof.
  double y = 0;
  if (!Schnitt(Links(0, h1, a, -dk), Links(versatz, h2, b, -dk), &y)) return h2;
  return y;
}

int32_t DachFormEinrichten(DACH_Struktur* d) {
  if (!d) return 0;
  DachFormwerte& f = d->Formwerte;
  // The marker has three ranges. Below 0.1 the built-in values are set, the ini file is read over
  // them and success raises the marker to 1. From 0.9 on the record's values are used as they are.
  // In between, as at 0.5, the built-in values are set at each call and the file is not read.
  if (f.StandardGeladen < 0.9) DachFormStandardSetzen(d);
  int32_t fehler = 0;
  if (d->AnzahlKonturseiten != 4) {
    TraufhoehenInitialisieren(d, &fehler);
    if (fehler) return 0;
  }
  older::FamilienIni ini(DC_INI_READ);
  DcIni* h = ini.handle();
  // The side rules address sides 0 to 3: a roof with fewer sides keeps the
  // general eaves height.
  const bool vier = d->AnzahlKonturseiten >= 4 && d->Konturseiten;
  if (vier && d->Dachform == FORM_TONNE) {
    DachLiesStandardTonnendach(h, d);
    if (!Dach32ErzeugeTonnendach(d)) fehler = 1;
  } else if (vier && HatSeitenregeln(d->Dachform)) {
    switch (d->Dachform) {
      case FORM_PULT: DachLiesStandardPultdach(h, d); break;
      case FORM_SATTEL: DachLiesStandardSatteldach(h, d); break;
      case FORM_WALM: DachLiesStandardWalmdach(h, d); break;
      case FORM_KRUEPPELWALM: DachLiesStandardKrueppelwalmdach(h, d); break;
      case FORM_MANSARD: DachLiesStandardMansarddach(h, d); break;
      case FORM_MANSARDWALM: DachLiesStandardMansardwalmdach(h, d); break;
    }
    // All four are checked before the first is changed, since SeitenEinrichten uses them and their
    // first kinks unchecked.
    for (int32_t i = 0; i < 4 && !fehler; ++i)
      if (!Seite(d, i)) fehler = 1;
    if (!fehler && !SeitenEinrichten(d)) {
      kq_message("Chyba!", 0, 0, "DachFormEinrichten", __LINE__);
      fehler = 1;
    }
  } else {
    TraufhoehenInitialisieren(d, &fehler);
  }
  if (f.StandardGeladen < 0.1 && !fehler) f.StandardGeladen = 1.0;
  return fehler ? 0 : 1;
}

namespace {

// New contour sides from corners (cm); each first kink stands on the
// general wall thickness. False when they could not be made (the old
// contour then stays).
bool KonturAusPunkten(std::vector<double>& x, std::vector<double>& y, DACH_Struktur* d) {
  int32_t n = int32_t(x.size()), fehler = 0;
  DachKonturAnlegen(x.data(), y.data(), &n, d, &fehler);
  if (fehler) return false;
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
    d->Konturseiten[i].Knicke[0].Wanddicke = d->Generelles.Laenge96;
  d->NeuBerechnen = 1;
  return true;
}

}  // namespace

int32_t bDachKonturRechteck(DACH_Struktur* d) {
  if (!d || d->AnzahlKonturseiten < 3 || !d->Konturseiten) return 0;
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i) {
    const Konturseite& s = d->Konturseiten[i];
    x0 = std::min(x0, double(s.X));
    y0 = std::min(y0, double(s.Y));
    x1 = std::max(x1, double(s.X));
    y1 = std::max(y1, double(s.Y));
  }
  std::vector<double> x = {x0, x1, x1, x0}, y = {y0, y0, y1, y1};
  return KonturAusPunkten(x, y, d) ? DachFormEinrichten(d) : 0;
}

extern "C" {

void Dach32SetFormTyp(int32_t index, DACH_Struktur* d) {
  static const int32_t kCodes[7] = {FORM_PULT, FORM_SATTEL, FORM_WALM, FORM_KRUEPPELWALM,
                                    FORM_MANSARD, FORM_MANSARDWALM, FORM_TONNE};
  if (!bDachGueltig(d) || index < 0 || index > 6 || d->Dachform == kCodes[index]) return;
  // Set before the calls below, which choose their rules by it. The index is a place in the list,
  // not the form code: index 4 gives FORM_MANSARD, code 11. If either call fails, the roof becomes
  // a free form.
  d->Dachform = kCodes[index];
  if (!bDachKonturRechteck(d) || !DachFormEinrichten(d)) d->Dachform = FORM_FREI;
}

int32_t Dach32SetKontur(int32_t n, const float* xy, DACH_Struktur* d) {
  if (n <= 2 || !xy || !bDachGueltig(d) || !d->Konturseiten || d->AnzahlKonturseiten < 1) return 0;
  std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    // The input holds x, y pairs, scaled by 100 to cm: 2.5 becomes 250.
    x[size_t(i)] = double(xy[2 * i]) * 100;
    y[size_t(i)] = double(xy[2 * i + 1]) * 100;
  }
  return KonturAusPunkten(x, y, d) ? DachFormEinrichten(d) : 0;
}

}  // extern "C"
