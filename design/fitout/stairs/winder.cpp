// The winder stairs without landings: the L winder (a quarter turn), the U
// winder (two quarter turns or one half turn) and the straight flight with
// angled ends. Each lays out its plan curves, winds the treads round the
// turns, builds treads, stringers or a solid flight and the railings with
// the shared parts, and places the result in the stair's area.
#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Tolerance for the zero tests and minimum checks; there it is taken off the limit, so a value
// that misses its minimum by rounding alone still passes.
constexpr double kEps = 1e-6;

// An offset has a meaning for one stair kind alone: 280 receives the walking going in the L winder
// but holds the riser count in the U winder, so slots must not be carried over between the kinds.
double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }
void W(TREPPE* t, int32_t off, double v) { TreppeSlotSetzen(t, off, v); }

void Meldung(const char* source, const char* text, int32_t line) {
  kq_message(text, 0, 0, source, line);
}

// Steps a winder's plan cannot go without: a going and a rise; then the
// width rules. false with the error flag.
bool PlanPruefen(TREPPE* t, const char* src, int32_t* error) {
  *error = 0;
  if (TreppeAuftritt(t) < kEps) {
    Meldung(src, "Chyba: hloubka n\xE1\x9Alapu = 0", __LINE__);
    *error = 1;
    return false;
  }
  if (TreppeSteigung(t) < kEps) {
    Meldung(src, "Chyba: v\xFD\x9Aka stupn\xEC = 0", __LINE__);
    *error = 1;
    return false;
  }
  // Gets the record for writing, so the planners read their width slots after this check and not
  // before it.
  TreppenBreitenAbgleichen(t);
  return true;
}

// Divides the curve into m equal goings and writes m + 1 entries; the last lies on the curve's
// end. A length of 300 with m = 12 gives goings of 25 and s[12] at 300. m must be at least 1, and
// s needs room for the extra entry.
void StationenGleich(int32_t m, const RANDKURVE& k, AUFTRITT* s) {
  const double g = k.dLaenge / m;
  for (int32_t i = 0; i <= m; ++i) {
    s[i] = AUFTRITT{};
    s[i].lIndex = i;
    s[i].dStation = i * g;
    s[i].dAuftritt = g;
  }
}

// The tread c whose middle lies nearest to station mid; a later tread wins
// only when strictly nearer.
int32_t Naechste(int32_t m, const AUFTRITT* s, double mid) {
  // On a tie the earlier tread stays: with goings of 25 and mid = 50, treads 1 and 2 both lie 12.5
  // away and 1 is returned. With m = 0 the result is 0 as well.
  int32_t c = 0;
  double best = 1e30;
  for (int32_t i = 0; i < m; ++i) {
    const double d = std::fabs(s[i].dStation + s[i].dAuftritt / 2 - mid);
    if (d < best) {
      best = d;
      c = i;
    }
  }
  return c;
}

// Index of the first arc at or after from, or -1 when none follows; callers must test for -1
// before using it as an index.
int32_t ErstesBogenElement(const RANDKURVE& k, int32_t from) {
  for (int32_t i = from; i < k.lAnzahl; ++i)
    if (k.e[i].lArt == KURVE_BOGEN) return i;
  return -1;
}

// The inner goings reach from each tread's station to the next one's (the
// last to the curve's end), so that the treads meet: the tail behind a turn
// is spaced by the walking going while its goings kept their first values.
void GaengeSchliessen(int32_t m, const RANDKURVE& inner, AUFTRITT* s) {
  // Stations 0, 20, 45 on a curve of length 70 give goings 20, 25, 25. Entry m is left alone.
  // Stations must be final here, since a later shift would open gaps again.
  for (int32_t i = 0; i < m; ++i)
    s[i].dAuftritt = (i + 1 < m ? s[i + 1].dStation : inner.dLaenge) - s[i].dStation;
}

// Railing blocks of a winder with the railing kind the stringer or railing
// of that side is built with.
TREPPE_GELAENDER MitArt(const TREPPE_GELAENDER& g, int32_t art) {
  // Works on a copy, so the railing kind stored in the stair's record stays as the user's data has
  // it.
  TREPPE_GELAENDER c = g;
  c.lArt = art;
  return c;
}

// What the three winder kinds share once the curves and stations are
// planned: treads, stringers or the solid flight, railings.
struct Flug {
  // There is one tread fewer than there are risers. The curves and station arrays are borrowed
  // from the calling builder's locals, and the builders fill this struct by position, so the order
  // of the fields must not change.
  int32_t m;              // treads
  const RANDKURVE* walk;  // curve A
  const RANDKURVE* inner; // curve B (reference or measuring line)
  const AUFTRITT *sW, *sI;
  double rise, going, nosing, treadThickness, flightThickness;
  int32_t bauart;
};

// Edges rebuilt at a lateral position: inner (side 1) or outer (side 2).
using KantenBau = void (*)(const TREPPE* t, double c, RANDKURVE* k);

// Builds into the pool in a fixed order: treads with stringers, or the solid flight, then the
// railings. The first failure ends the work with false and the error flag; parts already added are
// not taken back here. kante supplies the one thing that differs in shape between the stair kinds,
// an edge at a given lateral position.
bool FlugBauen(const TREPPE* t, const Flug& f, KantenBau kante, double innen, double aussen,
               double holzDicke, const Pool4& pool, const char* source, int32_t* error) {
  RANDKURVE e1, e2;
  const std::vector<AUFTRITT> leer;
  if (f.bauart == 1 || f.bauart == 2) {
    // In these constructions flightThickness serves as the stringer thickness. Both edges move in
    // by half of it: with innen 10, aussen 110 and s = 5 the lines lie at 12.5 and 107.5, and
    // treads and stringers share them.
    const double s = f.flightThickness;
    kante(t, innen + s / 2, &e1);
    kante(t, aussen - s / 2, &e2);
    for (int32_t i = 0; i < f.m && !*error; ++i)
      WendelstufeErzeugen(19, i, holzDicke, f.nosing, *f.walk, *f.inner, e1, e2, f.sW, f.sI, 0,
                          nullptr, nullptr, pool, error);
    if (*error) return false;
    const double H = dWangenBandHoehe(f.going, f.rise, 5.0, f.nosing, f.treadThickness);
    // Lowers the stringer by the nosing times the sine of the pitch: rise 18, going 24 and nosing
    // 4 give sin = 0.6 and a lift of -2.4.
    const double lift = -std::sin(std::atan2(f.rise, f.going)) * f.nosing;
    // The inner stringer is built as for railing kind 3 whatever the record says, while the outer
    // one takes the kind from its own railing block.
    WendelWangeErzeugen(1, MitArt(t->GelaenderLinks, 3), H, s, lift, f.m, e1, *f.walk, *f.inner,
                        f.sW, f.sI, pool, error);
    if (!*error)
      WendelWangeErzeugen(2, t->GelaenderRechts, H, s, lift, f.m, e2, *f.walk, *f.inner, f.sW,
                          f.sI, pool, error);
  } else if (f.bauart == 3 || f.bauart == 4) {
    // A solid flight fills the whole width, so the edges are not moved in. The underside profiles
    // of both edges must be complete before the loop, because each flight piece reads them; each
    // profile has room for m + 2 pairs of doubles.
    kante(t, innen, &e1);
    kante(t, aussen, &e2);
    std::vector<double> p1(2 * static_cast<size_t>(f.m + 2)), p2 = p1;
    UntersichtProfilErzeugen(f.m, f.flightThickness, e2, *f.walk, *f.inner, f.sW, f.sI,
                             p2.data(), error);
    if (!*error)
      UntersichtProfilErzeugen(f.m, f.flightThickness, e1, *f.walk, *f.inner, f.sW, f.sI,
                               p1.data(), error);
    // Each step gives two elements: the piece of flight above the underside profiles, then the
    // tread on it, which needs no profile and is therefore passed a count of 0 and null pointers.
    for (int32_t i = 0; i < f.m && !*error; ++i) {
      WendelstufeErzeugen(17, i, f.flightThickness, f.nosing, *f.walk, *f.inner, e1, e2, f.sW,
                          f.sI, f.m + 1, p1.data(), p2.data(), pool, error);
      if (!*error)
        WendelstufeErzeugen(20, i, f.treadThickness, f.nosing, *f.walk, *f.inner, e1, e2, f.sW,
                            f.sI, 0, nullptr, nullptr, pool, error);
    }
  } else {
    Meldung(source, "Nezn\xE1m\xFD typ schodi\x9At\xEC v programu ** treppe_gerade_3d **", __LINE__);
    *error = 1;
  }
  if (*error) return false;
  // Railings on lines inside the edges (construction 1 keeps the stringer
  // lines); the inner side has newel posts at its corners.
  const TREPPE_GELAENDER& L = t->GelaenderLinks;
  const TREPPE_GELAENDER& R = t->GelaenderRechts;
  // The left side gets a railing for kinds 2 and 3, both built as kind 3; the right side for kind
  // 2 alone. e1 and e2 are laid out anew, which is possible because treads and stringers are
  // finished with them.
  if (L.lArt == 2 || L.lArt == 3) {
    kante(t, f.bauart == 1 ? innen + f.flightThickness / 2 : innen + L.dSeitenmass1 / 2, &e1);
    WendelGelaenderErzeugen(1, MitArt(L, 3), f.bauart, f.m, e1, *f.walk, *f.inner, f.sW, f.sI,
                            pool, error);
    if (*error) return false;
  }
  if (R.lArt == 2) {
    kante(t, f.bauart == 1 ? aussen - f.flightThickness / 2 : aussen - R.dSeitenmass1 / 2, &e2);
    WendelGelaenderErzeugen(2, R, f.bauart, f.m, e2, *f.walk, *f.inner, f.sW, f.sI, pool,
                            error);
    if (*error) return false;
  }
  return true;
}

// ---- L winder ----------------------------------------------------------------------

void LKante(const TREPPE* t, double c, RANDKURVE* k) {
  // Reads the leg lengths from the record at the time of the call, so it must run after the
  // planner has corrected them; with c = D and c = D + Wd it then repeats the planner's two edges.
  LPodestKanten(S(t, 264), c, S(t, 208), S(t, 216), S(t, 296), k);
}

// Winds the whole flight about the tread nearest the middle of the turn. Both lines start again
// from equal goings, so a retry with another k does not build on the previous one. error is set on
// failure but not cleared, so the caller must pass it in as 0.
void LWendelVerteilen(int32_t m, const RANDKURVE& walk, const RANDKURVE& ref, AUFTRITT* sW,
                      AUFTRITT* sR, int32_t k, int32_t* error) {
  StationenGleich(m, walk, sW);
  StationenGleich(m, ref, sR);
  const int32_t e = ErstesBogenElement(walk, 0);
  if (e < 0) {
    *error = 1;
    return;
  }
  const int32_t c = Naechste(m, sW, dElementMitte(e, walk));
  StufenVerziehen(m, k, c, 0, m - 1, 0, walk, ref, sW, sR, error);
  if (!*error) GaengeSchliessen(m, ref, sR);
}

// ---- U winder ----------------------------------------------------------------------

void UKante(const TREPPE* t, double c, RANDKURVE* k) {
  // As with the L winder, the three leg slots must already hold the planner's corrected values.
  UPodestKanten(S(t, 408), c, S(t, 208), S(t, 216), S(t, 224), S(t, 304), k);
}

// The middle of the turn on the walking line and its arcs; false when the
// arcs do not lie as a U winder's do.
bool UMitte(const RANDKURVE& walk, int32_t* e1, int32_t* e2, double* M) {
  *e1 = ErstesBogenElement(walk, 0);
  // Three layouts are accepted: one arc (a half turn, its middle), two arcs with one element
  // between them (the middle of that element), and two adjoining arcs (the station of the second).
  // Without an arc, or with more between them, M stays unset.
  if (*e1 < 0) return false;
  *e2 = ErstesBogenElement(walk, *e1 + 1);
  if (*e2 < 0)
    *M = dElementMitte(*e1, walk);
  else if (*e2 == *e1 + 2)
    *M = dElementMitte(*e1 + 1, walk);
  else if (*e2 == *e1 + 1)
    *M = walk.e[*e2].dStation;
  else
    return false;
  return true;
}

// Treats both turns as one, winding the whole flight about a single tread with twice the k of a
// single turn.
void UWendelVerteilenEinfach(int32_t n, double wmin, const RANDKURVE& walk,
                             const RANDKURVE& meas, AUFTRITT* sW, AUFTRITT* sM, int32_t k,
                             double M, int32_t* error) {
  int32_t c = 0;
  double best = 1e20;
  for (int32_t i = 0; i < n; ++i) {
    const double D = sW[i].dStation + sW[i].dAuftritt / 2 - M;
    // D is signed and grows with i, so on a tie the later tread wins, unlike in Naechste: with
    // goings of 25 and M = 50, tread 1 has D = -12.5, the limit becomes 12.500001 and tread 2 with
    // +12.5 replaces it.
    if (std::fabs(D) < std::fabs(best - 1e-6)) {
      best = D;
      c = i;
    }
  }
  StufenVerziehen(n, 2 * k, c, 0, n - 1, wmin, walk, meas, sW, sM, error);
}

// Winds each turn in its own half of the flight, the halves meeting at the middle M.
void UWendelVerteilenDoppelt(int32_t n, double wmin, const RANDKURVE& walk,
                             const RANDKURVE& meas, AUFTRITT* sW, AUFTRITT* sM, int32_t k,
                             int32_t e1, int32_t e2, double M, int32_t* error) {
  const int32_t cM = Naechste(n, sW, M);
  // When M lies more than 2 beyond the middle of tread cM, the second half starts at the next
  // tread; otherwise both halves share cM. With goings of 25, M = 50 splits between treads 1 and
  // 2, while M = 62.5 makes tread 2 common to both.
  const int32_t cM2 = M > sW[cM].dStation + sW[cM].dAuftritt / 2 + 2.0 ? cM + 1 : cM;
  const int32_t c1 = Naechste(n, sW, dElementMitte(e1, walk));
  const int32_t c2 = e2 >= 0 ? Naechste(n, sW, dElementMitte(e2, walk)) : c1;
  // The min here and the max below keep each centre tread inside its own half, which matters for a
  // half turn, where both halves start from the same arc.
  StufenVerziehen(n, k, std::min(c1, cM), 0, cM, wmin, walk, meas, sW, sM, error);
  // When the middle tread is the last one, nothing is left for a second half.
  if (*error || cM2 > n - 1) return;
  StufenVerziehen(n, k, std::max(c2, cM2), cM2, n - 1, wmin, walk, meas, sW, sM, error);
}

void UWendelVerteilen(int32_t n, double Lm, double w, const RANDKURVE& walk,
                      const RANDKURVE& meas, AUFTRITT* sW, AUFTRITT* sM, int32_t k,
                      int32_t* error) {
  *error = 0;
  StationenGleich(n, walk, sW);
  // The measuring line starts with the walking line's stations, not with an equal division of its
  // own length as in the L winder; GaengeSchliessen later fits the goings to its real length.
  for (int32_t i = 0; i <= n; ++i) sM[i] = sW[i];
  int32_t e1 = -1, e2 = -1;
  double M = 0;
  if (!UMitte(walk, &e1, &e2, &M)) {
    *error = 1;
    return;
  }
  const double d = walk.dLaenge / n;
  // The turns are wound as one when the inner piece between them is shorter than 30 and no longer
  // than two goings: d = 25 with Lm = 28 does so, Lm = 40 does not. A w below -1e-5 is a signal,
  // not a width: it selects the fixed minimum 2.0 or 0.2 * d.
  if (2 * d >= Lm && Lm < 30.0)
    UWendelVerteilenEinfach(n, w >= -1e-5 ? w : 2.0, walk, meas, sW, sM, k, M, error);
  else
    UWendelVerteilenDoppelt(n, w >= -1e-5 ? 0 : 0.2 * d, walk, meas, sW, sM, k, e1, e2, M,
                            error);
  if (!*error) GaengeSchliessen(n, meas, sM);
}

// ---- Placing --------------------------------------------------------------------------

int32_t Risers(const TREPPE* t, int32_t slot) {
  return static_cast<int32_t>(std::trunc(S(t, slot)));
}

}  // namespace

// Plans the curves and stations of the L winder and writes the corrected legs, the rise and the
// walking going back to the record, from which the 3D builder takes them. The arrays need at least
// as many entries as there are risers.
void LWendelPlanen(TREPPE* t, RANDKURVE* edge1, RANDKURVE* edge2, RANDKURVE* walk,
                   RANDKURVE* ref, AUFTRITT* sW, AUFTRITT* sR, int32_t* error) {
  const char* src = "Tg_lw";
  if (!PlanPruefen(t, src, error)) return;
  const int32_t m = Risers(t, 272) - 1;
  if (m < 2) {
    Meldung(src, "P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9!", __LINE__);
    *error = 1;
    return;
  }
  const double n = std::trunc(S(t, 272)), r = S(t, 200) / n;
  W(t, 328, r);
  const double Wd = S(t, 264), D = S(t, 296);
  // Each leg must reach 12 past the outer edge: with D = 10 and Wd = 100 a leg of 110 is raised to
  // 122, with a message. The new length goes into the record because LKante reads it there again.
  if (S(t, 208) < D + Wd - kEps + 12) {
    W(t, 208, D + Wd + 12);
    MeldungAusStringtabelle(61740, 61741);
  }
  if (S(t, 216) < D + Wd - kEps + 12) {
    W(t, 216, D + Wd + 12);
    MeldungAusStringtabelle(61740, 61742);
  }
  // A divisor of zero or less is replaced by 6, which also avoids dividing by zero. For Wd = 100
  // the reference line then lies 16.67 from the inner edge.
  const double teiler = S(t, 304) > kEps ? S(t, 304) : 6;
  const double q = Wd / teiler;
  double wmin = S(t, 312);
  // On a narrow stair the required going shrinks with q: Wd = 50 gives q = 8.33, the lines are
  // 16.67 apart, and a wmin of 10 becomes 5.56.
  if (Wd / 2 - q < 19) wmin = wmin * q / 15;
  LPodestLauflinie(Wd, Wd / 2 + D, S(t, 208), S(t, 216), D, walk);
  walk->dSteigung = r;
  walk->dAuftritt = walk->dLaenge / m;
  W(t, 280, walk->dAuftritt);
  LPodestLauflinie(Wd, q + D, S(t, 208), S(t, 216), D, ref);
  ref->dSteigung = r;
  ref->dAuftritt = walk->dAuftritt;
  LPodestKanten(Wd, D, S(t, 208), S(t, 216), D, edge1);
  LPodestKanten(Wd, Wd + D, S(t, 208), S(t, 216), D, edge2);
  double score = -1e30;
  for (int32_t j = 0; j <= 4; ++j) {
    // Tries five values of k, from 2 for an odd number of treads and from 3 for an even one. The
    // first that meets wmin is kept by returning with its stations in place.
    const int32_t k = 3 - (m % 2) + j;
    int32_t fehler = 0;
    LWendelVerteilen(m, *walk, *ref, sW, sR, k, &fehler);
    score = fehler ? -1000 : 1e30;
    if (!fehler)
      for (int32_t i = 0; i < m; ++i)
        score = std::min(score, (D + 15) * sR[i].dAuftritt / (q + D));
    if (score > wmin - kEps) return;
  }
  // score belongs to the last k tried, not to the best. From 2.0 up that last layout stays
  // although it misses wmin; below that, or after an error (-1000), the treads are spread evenly.
  if (score < 2.0) StufenGleichmaessigVerteilen(m, walk, ref, nullptr, sW, sR, nullptr);
}

// Plans the U winder like the L winder, but with three legs, a well between the flights and a
// going that is checked between the measuring and the walking line.
void UWendelPlan(TREPPE* t, RANDKURVE* edge1, RANDKURVE* edge2, RANDKURVE* walk,
                 RANDKURVE* meas, AUFTRITT* sW, AUFTRITT* sM, int32_t* error) {
  const char* src = "tg_uw";
  if (!PlanPruefen(t, src, error)) return;
  const int32_t nr = Risers(t, 280), nt = nr - 1;
  if (nt < 2) {
    Meldung(src, "P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9!", __LINE__);
    *error = 1;
    return;
  }
  const double rise = S(t, 200) / nr;
  W(t, 336, rise);
  const double o = S(t, 304), b = S(t, 408), s = o + b;
  if (S(t, 208) < s + 20 - kEps) {
    W(t, 208, s + 20);
    MeldungAusStringtabelle(61743, 61741);
  }
  if (S(t, 224) < s + 20 - kEps) {
    W(t, 224, s + 20);
    MeldungAusStringtabelle(61743, 61742);
  }
  UWendelAugePruefen(0, t);
  // The well is what the middle leg leaves between the two widths: 240 with b = 100 gives 40.
  // Below 10 the well and the leg are corrected together, so that slots 328 and 216 keep agreeing.
  const double auge = S(t, 216) - 2 * b;
  W(t, 328, auge);
  if (auge < 10 - kEps) {
    W(t, 328, 10);
    W(t, 216, 2 * b + 10);
    MeldungAusStringtabelle(61743, 61739);
  }
  double ws = S(t, 320);
  if (b / 2 - 5 < 19) ws /= 3;
  const double rw = b / 2 + o;
  // The measuring line lies 5 from the inner edge, or b / 8 where that would come too near the
  // walking line: b = 16 and o = 0 give rw = 8 and mm = 2.
  const double mm = rw - 5 < 5 ? b / 8 : 5.0, dm = rw - mm;
  UPodestLauflinie(b, rw, S(t, 208), S(t, 216), S(t, 224), o, walk);
  walk->dSteigung = rise;
  walk->dAuftritt = walk->dLaenge / nt;
  W(t, 288, walk->dAuftritt);
  UPodestLauflinie(b, o + mm, S(t, 208), S(t, 216), S(t, 224), o, meas);
  meas->dSteigung = TreppeSteigung(t);
  meas->dAuftritt = TreppeAuftritt(t);
  UPodestKanten(b, o, S(t, 208), S(t, 216), S(t, 224), o, edge1);
  UPodestKanten(b, o + b, S(t, 208), S(t, 216), S(t, 224), o, edge2);
  const double g = walk->dAuftritt;
  // we is the going aimed at, ws the least one accepted without a further attempt. With g = 25 and
  // ws = 10, we is 10, since the share of g is just 8.62.
  const double we = std::max(g * 0.3448275862068966, ws);
  const double f = dm > kEps ? 10 / dm : 0;
  // Extends the line from g to we down to lateral position 0: g = 25, we = 10, dm = 50 and rw = 55
  // give 8.5. A result below -1e-5 makes UWendelVerteilen use its fixed minima.
  const double w0 = dm > kEps ? g - (g - we) / dm * rw : 0;
  // An inner edge of a single element gives 0, which always leads to the winding as one turn.
  const double Lm = edge1->lAnzahl > 1 ? edge1->e[1].dLaenge : 0;
  int32_t k = 3 - (nt % 2);
  double q = -1e30, vorher = 1e30;
  auto bewerten = [&]() {
    double v = 1e30;
    // Moves each going 10 / dm of the way towards the walking going: with g = 25 and dm = 50, a
    // going of 8 counts as 11.4. The smallest value is the result.
    for (int32_t i = 0; i < nt; ++i) v = std::min(v, (g - sM[i].dAuftritt) * f + sM[i].dAuftritt);
    return v;
  };
  for (int32_t j = 0; j < 4; ++j) {
    int32_t fehler = 0;
    UWendelVerteilen(nt, Lm, w0, *walk, *meas, sW, sM, k, &fehler);
    q = fehler ? -1000 : bewerten();
    // Ends when the goal is met or another k changes the result by less than 0.5; two errors in a
    // row end it too. k is not raised on leaving here, so the attempt below repeats the k that
    // stopped the loop.
    if (q > we - kEps || std::fabs(q - vorher) < 0.5) break;
    vorher = q;
    ++k;
  }
  if (q < ws) {
    int32_t fehler = 0;
    // The -10 is the signal for the fixed minima, which replace w0 in this last attempt.
    UWendelVerteilen(nt, Lm, -10.0, *walk, *meas, sW, sM, k, &fehler);
    q = fehler ? -1000 : bewerten();
  }
  if (q < 1.0) StufenGleichmaessigVerteilen(nt, walk, meas, nullptr, sW, sM, nullptr);
}

namespace {

void LWendelTreppe3DBauen(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 0;
  // At least 1, so that a zero or negative riser count still gives valid array sizes; the planner
  // then refuses the stair.
  const int32_t n = std::max(Risers(t, 272), 1);
  std::vector<AUFTRITT> sW(static_cast<size_t>(n + 2)), sR = sW;
  RANDKURVE e1, e2, walk, ref;
  LWendelPlanen(t, &e1, &e2, &walk, &ref, sW.data(), sR.data(), error);
  if (*error) return;
  const Pool4 pool{elemCount, elems, koorCount, koor};
  // Marks the end of the pool before building, so that the placing at the end starts with this
  // stair's first element.
  const int32_t from = *elemCount;
  const double D = S(t, 296), Wd = S(t, 264);
  // Slots 328 and 280 are results of LWendelPlanen, so the struct can be filled only after
  // planning.
  const Flug f{n - 1,      &walk,     &ref,      sW.data(), sR.data(), S(t, 328),
               S(t, 280),  S(t, 288), S(t, 224), S(t, 336), t->lBauart};
  if (!FlugBauen(t, f, LKante, D, D + Wd, S(t, 336), pool, "Tg_lw", error)) {
    *error = 1;
    return;
  }
  ElementeAbAnlegen(from, -90, -(S(t, 208) - t->dEinpassmasse[0]), 0, -S(t, 224), pool, error);
}

}  // namespace

void LWendelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 0;
  // The builder's vectors throw when memory runs out and the builder catches nothing itself, so it
  // is run through the guard and not called directly.
  SpeicherGeschuetzt("Tg_lw", __LINE__, error,
                     [&] { LWendelTreppe3DBauen(t, elemCount, elems, koorCount, koor, error); });
}

namespace {

void UWendelTreppe3DBauen(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 0;
  const int32_t n = std::max(Risers(t, 280), 1);
  std::vector<AUFTRITT> sW(static_cast<size_t>(n + 2)), sM = sW;
  RANDKURVE e1, e2, walk, meas;
  UWendelPlan(t, &e1, &e2, &walk, &meas, sW.data(), sM.data(), error);
  if (*error) return;
  const Pool4 pool{elemCount, elems, koorCount, koor};
  const int32_t from = *elemCount;
  const double o = S(t, 304), b = S(t, 408);
  // The same quantities as for the L winder but at other offsets; 336 and 288 are written by
  // UWendelPlan just before.
  const Flug f{n - 1,     &walk,     &meas,     sW.data(), sM.data(), S(t, 336),
               S(t, 288), S(t, 296), S(t, 240), S(t, 344), t->lBauart};
  if (!FlugBauen(t, f, UKante, o, o + b, S(t, 344), pool, "tg_uw", error)) {
    Meldung("tg_uw", "Chyba", __LINE__);
    *error = 1;
    return;
  }
  ElementeAbAnlegen(from, -90, -(S(t, 208) - t->dEinpassmasse[0]), 0, -S(t, 240), pool, error);
}

}  // namespace

void UWendelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 0;
  SpeicherGeschuetzt("tg_uw", __LINE__, error,
                     [&] { UWendelTreppe3DBauen(t, elemCount, elems, koorCount, koor, error); });
}

namespace {

// The straight flight's edge at lateral position c, from the record.
void GKante(const TREPPE* t, double c, RANDKURVE* k) {
  // Spans the stair's full width, with S(t, 352) and S(t, 360) for the ends; rise and going are
  // set here because the edge is built without them.
  GeradeKanteAnlegen(t->dGesamtbreite, c, S(t, 200), S(t, 352), S(t, 360), k);
  k->dSteigung = S(t, 272);
  k->dAuftritt = S(t, 256);
}

}  // namespace

namespace {

void GeradeWendelTreppe3DBauen(TREPPE* t, int32_t* elemCount, tPolyElement** elems,
                          int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  *error = 0;
  const int32_t n = std::max(static_cast<int32_t>(std::trunc(S(t, 248))), 1);
  // The planner fills stations for the walking line and both edges; the flight is then built with
  // edge a as its inner line.
  std::vector<AUFTRITT> sW(static_cast<size_t>(n + 2)), sA = sW, sB = sW;
  RANDKURVE walk, a, b;
  GeradeWendelPlanen(t, &walk, &a, &b, nullptr, nullptr, sW.data(), sA.data(), sB.data(), error);
  if (*error) return;
  const Pool4 pool{elemCount, elems, koorCount, koor};
  const int32_t from = *elemCount;
  const double Wd = t->dGesamtbreite;
  const Flug f{n - 1,     &walk,     &a,        sW.data(), sA.data(), S(t, 272),
               S(t, 256), S(t, 264), S(t, 208), S(t, 280), t->lBauart};
  if (!FlugBauen(t, f, GKante, 0, Wd, S(t, 208), pool, "Tg_gvz", error)) {
    *error = 1;
    return;
  }
  // Takes off what the angled end gains up to the middle of the width: 45 degrees and Wd = 100
  // give 50, a square end gives 0.
  ElementeAbAnlegen(from, -90, t->dEinpassmasse[0] - std::tan(S(t, 352) * kGrad) * Wd / 2, 0,
                    -S(t, 224), pool, error);
}

}  // namespace

void GeradeWendelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems,
                          int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  *error = 0;
  SpeicherGeschuetzt("Tg_gvz", __LINE__, error,
                     [&] { GeradeWendelTreppe3DBauen(t, elemCount, elems, koorCount, koor, error); });
}

namespace {

// The defaults both winders share: the values by variant (timber, solid) at
// their slots, the railings of the straight stair of that construction, the
// solid one with a lower rail.
void WendelVorgaben(TREPPE* t, bool holz, const int32_t (&slots)[9]) {
  // One row per slot, timber first and solid second, in the order of the caller's list. A list
  // with fewer than nine offsets would still compile and write the remaining rows to offset 0.
  const double werte[][2] = {{4, 4}, {5.5, 12}, {2, 0.5}, {4, 10}, {4, 0},
                             {4, 0}, {-4, 0},   {4, 0},   {4, 0}};
  for (size_t i = 0; i < 9; ++i) W(t, slots[i], werte[i][holz ? 0 : 1]);
  for (TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
    // Must come before the lower rail is set, so that the straight stair's defaults cannot
    // overwrite its two values.
    GeradeGelaenderVorgaben(g, !holz);
    if (!holz) {
      g->dUntergurtHoehe = 12;
      g->dUntergurtDicke = 1;
    }
  }
}

}  // namespace

// Type 6 is timber and 7 solid; any other type returns 0 and leaves the record untouched.
int32_t LWendelTreppeVorgaben(TREPPE* t, int32_t typ) {
  if (typ != 6 && typ != 7) return 0;
  t->dLaufbreite = 100;
  t->dGesamtbreite = 110;
  W(t, 208, 200);
  W(t, 216, 200);
  W(t, 224, 4);
  W(t, 296, 10);
  W(t, 304, 6);
  W(t, 312, 10);
  WendelVorgaben(t, typ == 6, {288, 336, 344, 352, 360, 368, 376, 384, 392});
  return 1;
}

// Type 10 is timber and 11 solid, with the same return rule. The slot list differs from the L
// winder's because the U winder's record has a third leg and its later values lie further on.
int32_t UWendelTreppeVorgaben(TREPPE* t, int32_t typ) {
  if (typ != 10 && typ != 11) return 0;
  t->dLaufbreite = 100;
  t->dGesamtbreite = 112;
  W(t, 208, 250);
  W(t, 224, 250);
  W(t, 216, 240);
  W(t, 240, 4);
  W(t, 312, 6);
  W(t, 320, 10);
  WendelVorgaben(t, typ == 10, {296, 344, 352, 360, 368, 376, 384, 392, 400});
  return 1;
}

}  // namespace fitout
