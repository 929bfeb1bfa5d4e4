// The older library's second verge pass of the rafter layout: a face whose
// own verge points give no verge offset takes it from the last ridge of its
// grid neighbour, once.
#include <algorithm>
#include <bit>
#include <vector>

#include "dach_modell.h"
#include "holz.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

class SecondVergePassTest : public OlderIniTest {};

// The rafters' plan start x on face 1 of a gable roof whose verges stand on
// the gable walls (no verge offset of their own), laid after face 0, whose
// ridge is drawn past both gable walls by the overhang given; with
// `ohneFirst` that edge is no ridge any more.
std::vector<double> Sparren(double firstUeberstand, bool ohneFirst = false) {
  std::vector<double> x;
  const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
  DACH_Struktur* d = nullptr;
  if (Dach32CreateHandle(4, xy, &d) != 1) return x;
  for (int32_t i = 0; i < 4; ++i) {
    d->Konturseiten[i].Knicke[0].Neigung = i % 2 ? 90 : 45;
    d->Konturseiten[i].Ueberstand = i % 2 ? 0 : 50;
  }
  d->Generelles.MitSparren = 1;
  d->NeuBerechnen = 1;
  if (BerechneDasDachNeu(d, 0) == 1) {
    DachGeometrie& g = *d->Eindeckung;
    Dachflaeche& f0 = g.Flaechen[0];
    for (int32_t k = 0; k < f0.AnzahlKanten; ++k) {
      Dachkante& e = g.Kanten[f0.ErsteKante + k];
      if (std::abs(e.Typ) != FIRST) continue;
      int32_t err = 0;
      for (int32_t* ende : {&e.Anfang, &e.Ende}) {
        Dachpunkt p = g.Punkte[*ende];
        p.X = p.X < 500 ? -firstUeberstand : 1000 + firstUeberstand;
        *pDachPunktZeiger(g.AnzahlPunkte, d, &err) = p;
        *ende = g.AnzahlPunkte++;
      }
      if (ohneFirst) e.Typ = e.Typ > 0 ? DACHBRUCH : -DACHBRUCH;
    }
    f0.HolzVerlegt = 1;
    g.Flaechen[1].HolzVerlegt = 0;
    d->AnzahlBalken = 0;
    tPolyListe G{};
    bPolyListeAnlegen(4, &G);
    const double ecken[4][2] = {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}};
    for (int k = 0; k < 4; ++k) G.pPunkte[k].dX = ecken[k][0], G.pPunkte[k].dY = ecken[k][1];
    G.lAnzahl = 4;
    int32_t err = 0;
    EXPECT_EQ(lRasterNachbarflaeche(1, d), 0);
    SparrenAufFlaecheVerlegen(1, &G, d, &err);
    PolyListeFreigeben(&G);
    if (err == 0)
      for (int32_t i = 0; i < d->AnzahlBalken; ++i)
        if (d->Balken[i].Wort[0] == 31) x.push_back(double(std::bit_cast<float>(d->Balken[i].Wort[3])));
  }
  Dach32FreeHandle(&d);
  std::sort(x.begin(), x.end());
  return x;
}

TEST_F(SecondVergePassTest, RidgeOfTheGridNeighbourGivesTheVergeOffset) {
  const std::vector<double> weit = Sparren(30), buendig = Sparren(0), ohneFirst = Sparren(30, true);
  ASSERT_FALSE(weit.empty());
  ASSERT_FALSE(buendig.empty());
  // The neighbour's ridge ends 30 cm outside the ground plan: the verges are
  // offset inward by that distance and the rafters keep off the gable walls.
  EXPECT_GT(weit.front(), 30);
  EXPECT_LT(weit.back(), 1000 - 30);
  EXPECT_LT(buendig.front(), 30);
  EXPECT_GT(buendig.back(), 1000 - 30);
  // A neighbour without a ridge gives no substitute: the pass is skipped.
  EXPECT_EQ(ohneFirst, buendig);
}

}  // namespace
