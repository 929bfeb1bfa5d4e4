// The railing kinds: what each builds along its path, and the class a
// side's railing block picks.
#include "railkinds.h"

#include <cmath>
#include <new>
#include <numbers>

#include "design/fitout/stairs/stairs_intern.h"

namespace fitout {
namespace {

// Builds the railing kinds on top of the shared band, post and arc builders. The standard kind
// walks the stair path itself and divides each straight segment into stretches with a baluster at
// every joint. The other kinds first call Anfang for a railing path cut at kinks, then build the
// handrail, whose pieces stay in oben_, and only then what depends on it: posts, balusters,
// parallel rails or panels. A band built by ErzeugeWange stays in unten_ and serves as the lower
// edge for a railing built after it. GelaenderAnlegen picks the class from the block's style.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

// The direction (degrees) and plan point of the path at a station.
bool Stelle(const KurvenSegment& seg, double s, double* p, double* richtung) {
  // Fills only the plan coordinates, so the caller has to set p[2] from whichever height profile
  // it needs.
  double d = 0;
  if (!seg.bPunktBeiStation(s, &p[0], &p[1]) || !seg.bRichtungBeiStation(s, &d)) return false;
  *richtung = d / kGrad;
  return true;
}

// The element the last build call appended.
tPolyElement* Letztes(const GelaenderPool& pool) {
  // The pool holds a pointer to the array pointer, so a build call may replace the array. The
  // element has to be fetched after the call that made it and used before the next one.
  return *pool.elemCount > 0 ? &(*pool.elems)[*pool.elemCount - 1] : nullptr;
}

// Two consecutive straight segments that run on in the same direction.
bool GeradeWeiter(const KurvenSegment* a, const KurvenSegment* b) {
  return a && b && a->kind == 0 && b->kind == 0 &&
         std::fabs(std::remainder(a->direction - b->direction, 2 * kPi)) < 1e-6;
}

}  // namespace

// ---- Standard ------------------------------------------------------------------------

std::vector<GelStandard::Stretch> GelStandard::Stretches(const TreppenKurve& path, int i,
                                                         bool timber) const {
  std::vector<Stretch> out;
  const KurvenSegment* seg = path.pSegment(i);
  if (!seg || seg->kind != 0) return out;
  const int n = path.SegmentAnzahl();
  const double s0 = seg->startStation, s1 = s0 + seg->dLaenge();
  double a0 = 0, a1 = 0;
  // a0 and a1 change the length that is divided, not the segment itself. The first segment loses
  // the start post's depth and half a baluster; the last loses the end post's depth on timber
  // stairs only. A single segment counts as the first.
  if (i == 0)
    a0 = -pfostenTiefe_ - stabBreite_ / 2;
  else if (i == n - 1)
    a1 = timber ? -pfostenTiefe_ : 0;
  const double leih = timber ? stabBreite_ : pfostenBreite_;
  // A neighbouring arc lends half its length, less one baluster or post width, so the spacing runs
  // on evenly into the arc.
  if (path.bIstBogen(i - 1)) a0 += (path.dSegmentLaenge(i - 1) - leih) / 2;
  if (path.bIstBogen(i + 1)) a1 += (path.dSegmentLaenge(i + 1) - leih) / 2;
  const double L = (s1 - s0) + a0 + a1;
  // n stretches spread over L': the first ends d - a0 after the start, each
  // further one d on. An arc lends its length to the spread, so joints may
  // fall beyond the segment: the handrail and the balusters keep to it.
  int32_t m = 1;
  if (stabAbstand_ > kEps && L > 0) {
    // One stretch more than fits whole keeps the spacing below stabAbstand_. A first segment of
    // 300 with post depth 8 and baluster width 2 has a0 = -9 and L = 291; a spacing of 12 gives 25
    // stretches of 11.64, the first joint at 20.64 and the last at 288.36. The cap limits the work
    // for a tiny spacing.
    const double q = std::trunc(L / stabAbstand_) + 1;
    m = q > 100000 ? 100000 : static_cast<int32_t>(q);
  }
  const double d = L / m;
  double s = s0;
  for (int32_t k = 1; k < m; ++k) {
    const double joint = s0 - a0 + k * d;
    if (joint <= s + kEps || joint >= s1 - kEps) continue;
    out.push_back({s, joint});
    s = joint;
  }
  // The rest up to the segment's end is added whatever happened in the loop, so a straight segment
  // gives at least one stretch and the handrail has no gap.
  out.push_back({s, s1});
  return out;
}

int GelStandard::ProfilNeu(int32_t line) {
  // Renews the height profile of the stair path, which the builds below read at every station. The
  // line number comes from the caller so that the message names the place of the call.
  if (!treppenPfad_ || !treppenPfad_->bProfilErzeugen(20.0, 0.0)) {
    Meldung("Chyba", "GelStandard", line);
    return 0;
  }
  return 1;
}

int GelStandard::ErzeugeGelaender(int side, double t, double r, double g,
                                  const GelaenderPool& pool) {
  if (modus_ == 1) return Holz(side, t, r, g, pool);
  if (modus_ == 0) return Massiv(side, r, g, pool);
  return 1;
}

int GelStandard::Holz(int side, double, double r, double g, const GelaenderPool& pool) {
  if (!ProfilNeu(477)) return 0;
  return Bauen(true, side, r, g, pool);
}

int GelStandard::Massiv(int side, double r, double g, const GelaenderPool& pool) {
  if (!ProfilNeu(192)) return 0;
  // Solid stairs with a spacing below 1.0 get no railing at all, while timber stairs go on and
  // build.
  if (stabAbstand_ < 1.0) return 1;
  return Bauen(false, side, r, g, pool);
}

int GelStandard::Bauen(bool holz, int side, double r, double g, const GelaenderPool& pool) {
  const TreppenKurve& P = *treppenPfad_;
  const int n = P.SegmentAnzahl();
  // Cosine of the stair's pitch from rise and going. It becomes a divisor for the rail sections,
  // so a vertical stair ends the build here.
  const double cs = std::cos(std::atan2(r, g));
  if (std::fabs(cs) < kEps) return 1;
  const double unten = 12.0;  // the lower rail of solid stairs above the path
  for (int i = 0; i < n; ++i) {
    const KurvenSegment* seg = P.pSegment(i);
    if (!seg) return 1;  // a path that cannot be walked ends the build
    const double s0 = seg->startStation, s1 = s0 + seg->dLaenge();
    if (seg->kind == 1) {
      const double rise = P.dProfilHoeheBeiStation(s1) - P.dProfilHoeheBeiStation(s0);
      // The builder returns 0 for success, hence the plain test of its result. Solid stairs get a
      // second, lower band with the same rise; timber stairs get one baluster at the middle of the
      // arc instead.
      if (ErzeugeBogenstueck(side, 16, breite_, handlaufHoehe_, i, P, hoehe_ + r, rise, pool)) {
        Meldung("Chyba", "GelStandard", holz ? 670 : __LINE__);
        return 0;
      }
      if (!holz && unterHoehe_ > 0.1 &&
          ErzeugeBogenstueck(side, 16, breite_, unterHoehe_, i, P, unten + r, rise, pool)) {
        Meldung("Chyba", "GelStandard", __LINE__);
        return 0;
      }
      if (holz && stabBreite_ > 0.1 && stabTiefe_ > 0.1) {
        const double sm = seg->dMittelStation();
        double foot[3], richtung = 0;
        if (!Stelle(*seg, sm, foot, &richtung)) return 1;
        foot[2] = P.dProfilHoeheBeiStation(sm) + r;
        if (!ErzeugeStab(hoehe_, pool)) {
          Meldung("Chyba", "GelStandard", __LINE__);
          return 0;
        }
        Aufstellen(Letztes(pool), richtung, foot);
      }
      continue;
    }
    const std::vector<Stretch> teile = Stretches(P, i, holz);
    const double richtung = seg->direction / kGrad;
    for (size_t k = 0; k < teile.size(); ++k) {
      const Stretch& st = teile[k];
      const double len = st.s1 - st.s0;
      if (len < kEps) continue;
      double p0[3];
      seg->bPunktBeiStation(st.s0, &p0[0], &p0[1]);
      const double h0 = P.dProfilHoeheBeiStation(st.s0), h1 = P.dProfilHoeheBeiStation(st.s1);
      // The pitch is taken per stretch from the profile at its two ends. A stretch of 12 that
      // rises 7 is pitched at 30.3 degrees, and its rail is 12 / c = 13.89 long.
      const double p = std::atan2(h1 - h0, len), c = std::cos(p);
      double lang = len / c;
      // The last stretch stops at the end post (timber) or runs over it.
      if (i == n - 1 && k + 1 == teile.size()) lang += (holz ? -1 : 1) * pfostenBreite_ / c;
      // A rail box along the stretch: its section keeps the vertical height
      // that the stair's pitch gives, its base the height above the path.
      auto kasten = [&](double height, double base) {
        // Keeps the vertical height at height / cs whatever the stretch's own pitch, so
        // neighbouring boxes meet without a step. With a height of 5 on a stair of 30 degrees, a
        // level stretch gets a section of 5.77 and one at 30 degrees a section of 5.
        const double schnitt = height * c / cs;
        tPolyElement* e = pPolyElementQuader(5, breite_, schnitt, lang, 0, 0, 0, 0,
                                             pool.elemCount, pool.elems, pool.koorCount, pool.koor);
        if (!e) {
          Meldung("Chyba", "GelStandard", __LINE__);
          return false;
        }
        // Lifts the box by half its section while it still lies along its own axes, so that its
        // underside becomes the base line. After Legen the same shift would go straight up instead
        // of square to the slope.
        TransformationVerschieben(0, 0, schnitt / 2, e);
        const double at[3] = {p0[0], p0[1], h0 + base};
        Legen(e, richtung, p / kGrad, at);
        return true;
      };
      if (!kasten(handlaufHoehe_, hoehe_ + r)) return 0;
      if (!holz && breite_ > 0.1 && unterHoehe_ > 0.1 && !kasten(unterHoehe_, unten + r)) return 0;
      // The start of the first stretch is the segment's start and no joint, so it gets no
      // baluster.
      if (k == 0) continue;
      // Each joint between stretches carries a baluster.
      const double lang2 = holz ? hoehe_ : hoehe_ - unten;
      if (!ErzeugeStab(lang2, pool)) {
        Meldung("Chyba", "GelStandard", __LINE__);
        return 0;
      }
      const double foot[3] = {p0[0], p0[1], h0 + r + (holz ? 0 : unten)};
      Aufstellen(Letztes(pool), richtung, foot);
    }
  }
  // Start and end posts.
  if (pfostenTiefe_ > 0.1 && pfostenBreite_ > 0.1 && n > 0) {
    const KurvenSegment* a = P.pSegment(0);
    const KurvenSegment* b = P.pSegment(n - 1);
    if (!a || !b) return 1;
    const double stations[2][2] = {{a->startStation, 0}, {b->startStation + b->dLaenge(), 0}};
    const KurvenSegment* segs[2] = {a, b};
    for (int j = 0; j < 2; ++j) {
      double foot[3], richtung = 0;
      if (!Stelle(*segs[j], stations[j][0], foot, &richtung)) return 1;
      // The end posts stand centred on the path's first and last station, with their foot at the
      // same height r above the path as the timber balusters.
      foot[2] = P.dProfilHoeheBeiStation(stations[j][0]) + r;
      tPolyElement* e = pPolyElementQuader(4, pfostenBreite_, pfostenTiefe_, hoehe_, 0, 0, 0, 0,
                                           pool.elemCount, pool.elems, pool.koorCount, pool.koor);
      if (!e) {
        Meldung("Chyba", "GelStandard", __LINE__);
        return 0;
      }
      Aufstellen(e, richtung, foot);
    }
  }
  return 1;
}

int GelStandard::ErzeugeWange(int side, double height, double width, double z, double,
                              double, int endCuts, const GelaenderPool& pool) {
  if (!ProfilNeu(__LINE__)) return 0;
  const TreppenKurve& P = *treppenPfad_;
  const int n = P.SegmentAnzahl();
  for (int i = 0; i < n; ++i) {
    const KurvenSegment* seg = P.pSegment(i);
    if (!seg) return 1;
    const double s0 = seg->startStation, s1 = s0 + seg->dLaenge();
    if (seg->kind == 1) {
      const double rise = P.dProfilHoeheBeiStation(s1) - P.dProfilHoeheBeiStation(s0);
      if (ErzeugeBogenstueck(side, 15, width, height, i, P, z, rise, pool)) {
        Meldung("Chyba", "GelStandard", __LINE__);
        return 0;
      }
      continue;
    }
    // The band is divided like a timber railing in either mode, so on timber stairs its joints
    // fall under the balusters.
    const std::vector<Stretch> teile = Stretches(P, i, true);
    const double richtung = seg->direction / kGrad;
    for (size_t k = 0; k < teile.size(); ++k) {
      const double len = teile[k].s1 - teile[k].s0;
      if (len < kEps) continue;
      double p0[3];
      seg->bPunktBeiStation(teile[k].s0, &p0[0], &p0[1]);
      const double h0 = P.dProfilHoeheBeiStation(teile[k].s0),
                   h1 = P.dProfilHoeheBeiStation(teile[k].s1);
      const double p = std::atan2(h1 - h0, len), c = std::cos(p);
      double lang = len / c;
      // Only the last stretch gives way to the end post, by the post's width measured along the
      // slope. If nothing is left of it, it is skipped.
      if (endCuts && i == n - 1 && k + 1 == teile.size()) lang -= pfostenBreite_ / c;
      if (lang < kEps) continue;
      tPolyElement* e = pPolyElementQuader(18, width, height, lang, 0, 0, 0, 0, pool.elemCount,
                                           pool.elems, pool.koorCount, pool.koor);
      if (!e) {
        Meldung("Chyba", "GelStandard", __LINE__);
        return 0;
      }
      // The box is not lifted by half its section as the rails in Bauen are, so z gives the height
      // of the band's axis above the path.
      const double at[3] = {p0[0], p0[1], h0 + z};
      Legen(e, richtung, p / kGrad, at);
    }
  }
  return 1;
}

// ---- Kinds along the railing path ----------------------------------------------------

const char* GelMitKnicken::Quelle() const {
  // The name is chosen by the class code in lArt, which the base constructor sets from its
  // argument, and not by the block's style.
  return block_.lArt == 9 ? "GelKlassisch" : block_.lArt == 10 ? "GelFuellung" : "GelModern";
}

int GelMitKnicken::PfadBauen(const TreppenKurve& stairPath, TreppenKurve* railPath) const {
  if (!GelaenderPfadAnlegen(knick_, stairPath, railPath)) {
    Meldung("Chyba!", Quelle(), __LINE__);
    return 0;
  }
  return 1;
}

int GelMitKnicken::Anfang(int32_t line) {
  // An existing railing path is reused, so ErzeugeWange and ErzeugeGelaender work on the same cuts
  // whichever runs first. After a result of 1, pfad_ is set and the callers may dereference it.
  if (pfad_ && pfad_->SegmentAnzahl() > 0) return 1;
  if (!treppenPfad_ || !treppenPfad_->bProfilErzeugen(20.0, 0.0)) {
    Meldung("Chyba", Quelle(), line);
    return 0;
  }
  // The profile has to be renewed before this, because the kinks are found in it. Clearing the
  // flag lets Pfad() try again after an earlier attempt that failed for want of a profile.
  pfadVersucht_ = false;
  return Pfad() ? 1 : 0;
}

int GelMitKnicken::ErzeugeWange(int side, double height, double width, double z, double,
                                double, int endCuts, const GelaenderPool& pool) {
  if (!Anfang(__LINE__)) return 0;
  // The pieces stay in unten_, where a later railing build finds the band's edge. To stand on the
  // band, balusters and panels therefore have to be built after it.
  if (!ErzeugeHandlauf(*pfad_, side, 18, 1, width, height, z + sockel_, endCuts, &unten_, pool)) {
    Meldung("Chyba", Quelle(), __LINE__);
    return 0;
  }
  return 1;
}

int GelMitKnicken::Handlauf(int side, double r, const GelaenderPool& pool) {
  const int32_t code = handlaufForm_ == 2 ? 143 : 5;
  // Keeps the handrail's pieces in oben_, from which the kinds take the upper limit of whatever
  // they fill in below.
  return ErzeugeHandlauf(*pfad_, side, code, handlaufForm_, breite_, HandlaufSchnitt(), r + hoehe_,
                         1, &oben_, pool);
}

int GelKlassisch::ErzeugeGelaender(int side, double, double r, double, const GelaenderPool& pool) {
  if (!Anfang(__LINE__)) return 0;
  if (stabAbstand_ < 1.0) return 1;
  if (!Handlauf(side, r, pool)) {
    Meldung("Chyba", "GelKlassisch", __LINE__);
    return 0;
  }
  const int32_t code = handlaufForm_ == 2 ? 143 : 5;
  // A lower rail without section (height or width up to 0.1) is left out,
  // as the standard kind does, instead of failing the railing.
  const bool unterband = modus_ == 0 && unterHoehe_ > 0.1 && breite_ > 0.1;
  if (unterband && !ErzeugeHandlauf(*pfad_, side, code, handlaufForm_, breite_, unterHoehe_,
                                      r + 12.0, 1, &unten_, pool)) {
    Meldung("Chyba", "GelKlassisch", 87);
    return 0;
  }
  if (!ErzeugePfostenReihe(*pfad_, side, HandlaufSchnitt(), r + sockel_, pool)) return 0;

  // The balusters stand between the lower band's top (the path at the
  // base height without one) and the handrail's underside.
  TreppenKurve oben, unten;
  if (!oben.Kopieren(*pfad_) || !unten.Kopieren(*pfad_) || oben_.n < 1) return 1;
  // Lowers the handrail's axis to its underside by half the vertical section height of the first
  // piece, used for the whole run. The profiles go into copies so that the railing path keeps its
  // own.
  if (!HoehenProfil(oben_.p, oben_.n, -oben_.p[0].hoehe / 2, &oben)) return 1;
  // unten_ may hold the lower rail built above or a band from an earlier ErzeugeWange. Without
  // pieces the balusters start from the path.
  const bool mitBand = unten_.n > 0 && HoehenProfil(unten_.p, unten_.n, unten_.p[0].hoehe / 2, &unten);
  const double w = stabForm_ == 2 ? stabDurchmesser_ : stabBreite_;
  const double P = PfostenMass(), s = stabAbstand_;
  const int n = pfad_->SegmentAnzahl();
  for (int i = 0; i < n; ++i) {
    const KurvenSegment* seg = pfad_->pSegment(i);
    if (!seg) return 1;
    // A post at the path's ends takes its full size from the end segment, while one at an inner
    // joint is shared half and half by its two segments.
    const double vorn = i == 0 ? P : P / 2, hinten = i == n - 1 ? P : P / 2;
    const double frei = seg->dLaenge() - vorn - hinten;
    if (frei < 1.1 * s) continue;
    // Takes enough balusters to keep the clear gap below s - w. With 100 free, a spacing of 12 and
    // a width of 2, the count is trunc(90 / 12) + 1 = 8 and the nine gaps are (100 - 16) / 9 =
    // 9.33; seven balusters would leave 10.75. The gaps before the first and after the last are as
    // wide as the others.
    const int32_t m = static_cast<int32_t>(std::trunc((frei - (s - w)) / s)) + 1;
    const double luecke = (frei - m * w) / (m + 1);
    for (int32_t k = 0; k < m; ++k) {
      const double st = seg->startStation + vorn + luecke * (k + 1) + w * k + w / 2;
      double foot[3], richtung = 0;
      if (!Stelle(*seg, st, foot, &richtung)) return 1;
      const double zb = mitBand ? unten.dProfilHoeheBeiStation(st)
                                : pfad_->dProfilHoeheBeiStation(st) + r + sockel_;
      const double zt = oben.dProfilHoeheBeiStation(st);
      if (zt - zb < 0.01) continue;
      if (!ErzeugeStab(zt - zb, pool)) {
        Meldung("Chyba", "GelKlassisch", __LINE__);
        return 0;
      }
      foot[2] = zb;
      Aufstellen(Letztes(pool), richtung, foot);
    }
  }
  return 1;
}

int GelModern::ErzeugeGelaender(int side, double, double r, double g, const GelaenderPool& pool) {
  if (!Anfang(__LINE__)) return 0;
  if (stabAbstand_ < 1.0) return 1;
  if (!Handlauf(side, r, pool)) {
    Meldung("Chyba", "GelModern", __LINE__);
    return 0;
  }
  const double c = std::cos(std::atan2(r, g));
  const bool rund = stabForm_ == 2;
  const double stab = rund ? stabDurchmesser_ : stabBreite_;
  const double ht = HandlaufSchnitt();
  if (c > kEps) {
    // The height to divide, measured vertically, hence the divisions by c. With r = 18 and g = 24,
    // c is 0.8; hoehe_ = 90, no base height, a handrail of 4 and rails of 2 give 90 - 5 + 2.5 =
    // 87.5. A spacing of 12 becomes 15 upright, so m = 6 with a pitch of 14.58.
    const double V = (hoehe_ - sockel_) - ht / c + stab / c;
    const double q = V > 0 ? std::trunc(V / (stabAbstand_ / c)) + 1 : 1;
    const int32_t m = q > 10000 ? 10000 : static_cast<int32_t>(q);
    const double teilung = V / m;
    double z = r + hoehe_ - ht / c + stab / c - teilung;
    // m divisions need m - 1 rails, as the handrail closes the top one. The lowest rail ends up
    // one division above r + sockel_. If V is not positive, m is 1 and no rail is built.
    for (int32_t k = 1; k < m; ++k, z -= teilung) {
      // No keep list is given, so oben_ still holds the handrail when the posts at the kinks are
      // cut to it.
      if (!ErzeugeHandlauf(*pfad_, side, rund ? 10 : 6, rund ? 2 : 1, stabBreite_, stab, z, 1,
                           nullptr, pool)) {
        Meldung("Chyba", "GelModern", __LINE__);
        return 0;
      }
    }
  }
  if (!ErzeugePfostenReihe(*pfad_, side, ht, r + sockel_, pool)) return 0;
  // On solid stairs the pieces are only worked out, not built: they give the posts at the kinks a
  // lower limit. On timber stairs unten_ keeps the band from ErzeugeWange.
  if (modus_ == 0 && !HandlaufAbschnitte(1, *pfad_, r, &unten_)) return 1;
  return ErzeugeKnickpfosten(*pfad_, pool);
}

bool GelFuellung::Felder(double s0, double F, std::vector<Feld>* out) const {
  out->clear();
  if (F <= 0) return true;
  const double schritt = groessteBreite + fuge;
  const int32_t m = static_cast<int32_t>(std::fmin(std::trunc(F / schritt), 100000));
  const int32_t n = m + 1;
  const double rest = F - m * schritt;
  // Avoids a last panel that is too narrow by making all panels equal. With a widest panel of 100,
  // a joint of 2 and a narrowest of 20, F = 310 leaves a rest of 4 and becomes four panels of 76,
  // while F = 280 stays two of 100 and one of 76. If even equal panels are too narrow, the result
  // is false. A single narrow panel is passed on and skipped by the caller.
  if (rest < kleinsteBreite && n >= 2) {
    const double w = (F - m * fuge) / n;
    if (w < kleinsteBreite) return false;
    for (int32_t k = 0; k < n; ++k) out->push_back({s0 + k * (w + fuge), w});
    return true;
  }
  for (int32_t k = 0; k < m; ++k) out->push_back({s0 + k * schritt, groessteBreite});
  out->push_back({s0 + m * schritt, rest});
  return true;
}

int GelFuellung::ErzeugeGelaender(int side, double t, double r, double g,
                                  const GelaenderPool& pool) {
  if (!Anfang(__LINE__)) return 0;
  if (!Handlauf(side, r, pool)) {
    Meldung("Chyba", "GelFuellung", 73);
    return 0;
  }
  const double ht = HandlaufSchnitt();
  if (!ErzeugePfostenReihe(*pfad_, side, ht, r + sockel_, pool)) {
    Meldung("Chyba", "GelFuellung", 81);
    return 0;
  }
  if (modus_ == 0) HandlaufAbschnitte(1, *pfad_, 1.5 * r, &unten_);
  if (!ErzeugeKnickpfosten(*pfad_, pool)) {
    Meldung("Chyba", "GelFuellung", 92);
    return 0;
  }
  // The result of HandlaufAbschnitte is not looked at above; an empty piece list shows here and
  // ends the build without panels. A pitch close to vertical does the same.
  if (unten_.n < 1 || oben_.n < 1 || std::cos(std::atan2(r, g)) < kEps) return 1;

  // The handrail pieces are kept at their model heights (their axis); so is
  // the stringer band of a timber stair, whose top the panels stand on,
  // while the solid stair's lower band lies on the path and is lifted here.
  TreppenKurve oben, unten;
  if (!oben.Kopieren(*pfad_) || !unten.Kopieren(*pfad_)) return 0;
  const double hub = modus_ == 0 ? 1.5 * r + 12.0 : unten_.p[0].hoehe / 2;
  if (!HoehenProfil(oben_.p, oben_.n, 0, &oben) || !HoehenProfil(unten_.p, unten_.n, hub, &unten))
    return 1;

  const double P = PfostenMass();
  const int n = pfad_->SegmentAnzahl();
  std::vector<Feld> felder;
  for (int i = 0; i < n; ++i) {
    const KurvenSegment* seg = pfad_->pSegment(i);
    if (!seg) return 1;
    // A straight joint carries only the post at the kink, which is breite_ wide, so the panel
    // gives up half of that. At a corner a full post stands and half its size is kept free.
    auto fuge2 = [&](int a, int b) {
      return GeradeWeiter(pfad_->pSegment(a), pfad_->pSegment(b)) ? breite_ / 2 : P / 2;
    };
    const double vorn = n == 1 || i == 0 ? P : fuge2(i - 1, i);
    const double hinten = n == 1 || i == n - 1 ? P : fuge2(i, i + 1);
    const double F = seg->dLaenge() - vorn - hinten - 2 * fuge;
    if (!Felder(seg->startStation + vorn + fuge, F, &felder)) return 1;
    for (const Feld& f : felder) {
      if (f.w < kleinsteBreite) continue;
      const double a = f.s0, b = f.s0 + f.w, mitte = (a + b) / 2;
      const double pu = std::atan2(unten.dProfilHoeheBeiStation(b) - unten.dProfilHoeheBeiStation(a), f.w);
      const double po = std::atan2(oben.dProfilHoeheBeiStation(b) - oben.dProfilHoeheBeiStation(a), f.w);
      if (std::cos(pu) < kEps || std::cos(po) < kEps) break;
      // Half the thickness and the clearance are measured square to the band, so they are divided
      // by the cosine to become heights: 5 at a cosine of 0.8 is 6.25.
      const double zb = unten.dProfilHoeheBeiStation(mitte) + (t / 2 + abstandUnten) / std::cos(pu);
      const double zt = oben.dProfilHoeheBeiStation(mitte) - (ht / 2 + abstandOben) / std::cos(po);
      if (zt - zb < 0.01) continue;
      double m[3], richtung = 0;
      if (!Stelle(*seg, mitte, m, &richtung)) return 1;
      // The panel's face in its own plane (along, up), 1.0 thick across.
      const double tu = std::tan(pu) * f.w / 2, to = std::tan(po) * f.w / 2;
      double y[4] = {-f.w / 2, f.w / 2, f.w / 2, -f.w / 2};
      // The corners follow the pitch of each band separately, so the panel is a trapezium when
      // they differ. The values are model heights already, which is why the panel is later moved
      // by 0 in height.
      double z[4] = {zb - tu, zb + tu, zt + to, zt - to};
      tPolyElement* e = pPolyElementPrisma(6, 4, y, z, 1.0, 0, 0, 0, 0, pool.elemCount,
                                           pool.elems, pool.koorCount, pool.koor);
      if (!e) {
        Meldung("Chyba", "GelFuellung", 292);
        return 1;
      }
      const double d = richtung * kGrad;
      // The thickness axis points to the right of the path and the second axis along it, which
      // leaves the third pointing up. The shift back by half the thickness of 1.0 centres the
      // panel on the path.
      const double ax[3] = {std::sin(d), -std::cos(d), 0}, ay[3] = {std::cos(d), std::sin(d), 0};
      ElementAchsenSetzen(e, ax, ay);
      TransformationVerschieben(m[0] - ax[0] / 2, m[1] - ax[1] / 2, 0, e);
    }
  }
  return 1;
}

// ---- Class choice -----------------------------------------------------------------------

std::unique_ptr<GelaenderBase> GelaenderAnlegen(const TREPPE_GELAENDER& g) {
  // The allocation does not throw, so the result is null when memory runs out; an unlisted style
  // still gives a valid object that builds nothing.
  GelaenderBase* r = nullptr;
  switch (g.lStil) {
    case 0:
    case 8: r = new (std::nothrow) GelStandard(g); break;
    case 9: r = new (std::nothrow) GelKlassisch(g); break;
    case 10: r = new (std::nothrow) GelFuellung(g); break;
    case 11: r = new (std::nothrow) GelModern(g); break;
    default: r = new (std::nothrow) GelaenderBase(g, 0); break;
  }
  return std::unique_ptr<GelaenderBase>(r);
}

}  // namespace fitout
