// Roof terrace: a trapezoidal floor area cut into the main roof, open to the
// sky. Its faces are the hole outline (the overhang outline O on the main
// roof), the opening through the roof (the terrace outline L) and copies of
// them; O lies inside L by the overhangs.
#include <cmath>
#include <vector>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace {

constexpr const char* kQuelle = "GaubTerrasse";

// The two outlines of one construction, released with it.
struct Umrisse {
  tPolyListe L{}, O{};
  ~Umrisse() { freigeben(); }
  void freigeben() {
    PolyListeFreigeben(&L);
    PolyListeFreigeben(&O);
  }
};

struct Terrasse : Bau {
  using Bau::Bau;
  Umrisse u;
  double v = 0;  // vertical thickness of the main roof's construction

  void umriss() {
    const double b = g->dBreite, t = g->dTiefe, vl = g->dVerjuengungLinks, vr = g->dVerjuengungRechts;
    if ((b - vr) + 1e-6 < vl || b < -1e-6 || t < 0.001) {
      *err = 17;
      return;
    }
    double x[4] = {0, b, b - vr, vl}, y[4] = {0, 0, t, t};
    int32_t n = 4;
    PolygonBereinigen2D(x, y, &n, 0.001);
    if (n < 3) {
      *err = 17;
      return;
    }
    u.freigeben();
    if (!bPolyListeAnlegen(n, &u.L) || !bPolyListeAnlegen(n, &u.O)) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return;
    }
    for (int32_t k = 0; k < n; ++k) u.L.pPunkte[k] = {x[k], y[k], 0, 0};
    u.L.lAnzahl = n;
    // Edges in corner order: front, right, back, left (a triangle drops one).
    std::vector<double> abstand;
    const double seite[4] = {-g->dUeberstandUnten, -g->dUeberstandRechts, -g->dUeberstand, -g->dUeberstandLinks};
    for (int32_t k = 0; k < n; ++k) {
      // The edge from corner k: which of the four it lies on.
      const double mx = (x[k] + x[(k + 1) % n]) / 2, my = (y[k] + y[(k + 1) % n]) / 2;
      int32_t s = 0;
      if (std::fabs(my) < 1e-9)
        s = 0;
      else if (std::fabs(my - t) < 1e-9)
        s = 2;
      else
        s = mx > b / 2 ? 1 : 3;
      abstand.push_back(seite[s]);
    }
    int32_t status = 1;
    PolyListeVersetzen(&u.L, abstand.data(), &u.O, &status);
    if (status != 0) *err = 17;
  }

  bool amDachrand(double toleranz) {
    if (u.O.lAnzahl < 4) return false;
    for (int32_t k : {2, 3}) {
      const double p[3] = {u.O.pPunkte[k].dX, u.O.pPunkte[k].dY, 0};
      double q[3];
      GeoPunktTransformieren(p, &w->tDormerZuWelt, q);
      if (bPunktAufDachkontur(q, toleranz)) return true;
    }
    return false;
  }

  bool bPunktAufDachkontur(const double* p, double toleranz) {
    const int32_t n = dach ? dach->AnzahlHilfskontur : 0;
    for (int32_t i = 0; i < n; ++i) {
      const Konturseite& a = dach->Hilfskontur[i];
      const Konturseite& b = dach->Hilfskontur[(i + 1) % n];
      if (bPunktAufStrecke2D(p[0], p[1], a.X2, a.Y2, b.X2, b.Y2, toleranz)) return true;
    }
    return false;
  }

  // A face from the corners of an outline dropped onto the main plane; the
  // second side dz higher.
  void aufHaupt(int32_t i, int32_t art, const tPolyListe& l, double dz) {
    if (!vaterLesen()) return;
    tGaubenFlaeche* f = flaeche(i, art, l.lAnzahl, a);
    if (!f) return;
    for (int32_t k = 0; k < l.lAnzahl; ++k) {
      V p;
      if (!fallen({l.pPunkte[k].dX, l.pPunkte[k].dY, 0}, haupt, p, 2)) {
        GaubenFlaecheFreigeben(f);
        return;
      }
      setzen(f->pAussen, k, p);
      setzen(f->pInnen, k, p + V{0, 0, dz});
    }
  }

};

}  // namespace

extern "C" void DachterrasseBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w,
                                      int32_t* err) {
  g->bFlaechenOk = 0;
#ifdef ROOFGEN_OLDER
  // Side overhangs of 0 become a small one.
  for (double* u : {&g->dUeberstandLinks, &g->dUeberstandRechts})
    if (std::fabs(*u) < 1e-6) *u = 0.05;
#endif
  Terrasse k(g, dach, w, err, kQuelle);
  if (!k.vaterLesen()) return;
  const double ca = std::cos(rad(k.a));
  k.v = std::fabs(ca) > 1e-9 ? k.dachKonstruktion() / ca : 0;
  for (int32_t pass = 0; pass < 2; ++pass) {
    V p;
    if (!k.fallen({0, g->dTiefe - g->dUeberstand, 0}, k.haupt, p, 2)) return;
    g->dTraufhoehe = p[2];
    if (!k.fallen({0, g->dUeberstandUnten, 0}, k.haupt, p, 2)) return;
    g->dOeffnungshoehe = p[2] + k.dachEindeckung();
    k.umriss();
    if (!k.ok()) return;
    if (g->bNurUmriss == 1 || pass == 1) break;
    if (k.amDachrand(0.001)) {
      k.u.freigeben();
      g->dTiefenZugabe = 1.5;
    }
  }
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(3)) return;
    k.aufHaupt(0, GF_LOCH, k.u.O, k.dachEindeckung());
    if (k.ok()) k.aufHaupt(1, GF_OEFFNUNG, k.u.L, -k.v);
    if (k.ok()) g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 1, w);
    return;
  }
  if (!k.tabelle(6)) return;
  k.aufHaupt(0, GF_LOCH, k.u.O, k.dachEindeckung());
  if (k.ok()) k.kopieren(0, 1, GF_RANDBAND, false);
  if (k.ok()) k.aufHaupt(2, GF_OEFFNUNG, k.u.L, -k.v);
  if (k.ok()) k.umkehren(2, 3, GF_OEFFNUNG_UMGEKEHRT);
  if (k.ok() && bGaubenFlaecheInVaterflaeche(g, dach, 2, w) == 1) {
    g->bFlaechenOk = 1;
    if (k.mitUmkehrung()) k.umkehren(2, 4, GF_TERRASSE_UMGEKEHRT);
  }
}
