// A roof computed again on one handle: every computation gives what a fresh
// handle gives, and an outline the layout cannot do is refused within its
// budget of memory and time with a message.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "btlib.h"
#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// A circle of n sides (metres), its corners from the one numbered start on.
std::vector<float> Kreis(double radius, int n, int start = 0) {
  std::vector<float> xy;
  for (int k = 0; k < n; ++k) {
    const double w = 2 * M_PI * ((k + start) % n) / n;
    xy.push_back(float(radius * std::cos(w)));
    xy.push_back(float(radius * std::sin(w)));
  }
  return xy;
}

struct Handle {
  DACH_Struktur* d = nullptr;
  explicit Handle(const std::vector<float>& xy) { EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &d), 1); }
  ~Handle() { Dach32FreeHandle(&d); }
  int Berechnen() {
    d->NeuBerechnen = 1;
    return BerechneDasDachNeu(d, 0);
  }
};

// The circles whose computation on one handle went astray: a 1 m circle of
// 150 sides and a 5 m circle of 300 sides were refused at their third
// computation (the second ran for a minute and took gigabytes), while a
// fresh handle computes them in a fraction of a second.
TEST(RoofRecompute, EveryComputationOnAHandleGivesWhatAFreshHandleGives) {
  struct Fall {
    double radius;
    int seiten;
  };
  for (const Fall f : {Fall{1, 150}, Fall{5, 300}}) {
    SCOPED_TRACE(std::to_string(f.radius) + " m, " + std::to_string(f.seiten) + " sides");
    const std::vector<float> xy = Kreis(f.radius, f.seiten);
    Handle frisch(xy);
    ASSERT_EQ(frisch.Berechnen(), 1);
    const std::vector<double> soll = RechenStand(frisch.d);
    Handle h(xy);
    for (int mal = 1; mal <= 3; ++mal) {
      ASSERT_EQ(h.Berechnen(), 1) << "computation " << mal;
      EXPECT_EQ(RechenStand(h.d), soll) << "computation " << mal;
    }
  }
}

// A 5 m circle of 600 sides: the layout cannot do it. Its first computation
// on a fresh handle ran away (the cut's pieces split back and forth without
// end: 1.5 GB in 15 s, and on), now it is refused within the budget, with
// the message that says so.
TEST(RoofRecompute, AnOutlineTheLayoutCannotDoIsRefusedWithinItsBudget) {
  Dach senke;  // collects the messages
  const std::string text = LoadStringID(9124);
  ASSERT_NE(text, "");
  int64_t grenzeBytes = 0;
  double grenzeSekunden = 0;
  AusmittlungAufwandGrenzen(&grenzeBytes, &grenzeSekunden);
  {
    Handle h(Kreis(5, 600));
    Meldungen();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(h.Berechnen(), 0);
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<std::string> m = Meldungen();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0], text);
    int64_t hoechst = 0;
    double cpu = 0;
    AusmittlungAufwandLetzterLauf(&hoechst, &cpu);
    EXPECT_LE(hoechst, grenzeBytes);
    EXPECT_LE(cpu, grenzeSekunden + 0.5);
    EXPECT_LT(sekunden, 30.0) << "the whole computation, under the sanitizers too";
  }
}

// A run that passes its budget is refused with the budget's message, which
// names the bounds: here a budget of 1 MB that the 5 m circle needs more of.
TEST(RoofRecompute, ALayoutPastItsBudgetIsRefusedWithTheBudgetsMessage) {
  Dach senke;  // collects the messages
  struct Fall {
    int64_t bytes;
    double sekunden;
    const char* mb;
    const char* s;
  };
  for (const Fall f : {Fall{1 << 20, 0, "1", "5"}, Fall{0, 1e-9, "256", "1e-09"}}) {
    AusmittlungAufwandSetzen(f.bytes, f.sekunden);
    Handle h(Kreis(5, 300));
    Meldungen();
    EXPECT_EQ(h.Berechnen(), 0);
    int32_t ring = 0;
    EXPECT_EQ(lAusmittlungFehlerLetzterLauf(&ring), AUSM_FEHLER_AUFWAND);
    std::string soll = LoadStringID(9128);
    ASSERT_NE(soll, "");
    soll.replace(soll.find("%1"), 2, f.mb);
    soll.replace(soll.find("%2"), 2, f.s);
    EXPECT_EQ(Meldungen(), std::vector<std::string>{soll});
    AusmittlungAufwandSetzen(0, 0);
  }
  Handle h(Kreis(5, 300));
  EXPECT_EQ(h.Berechnen(), 1) << "the default budget again";
}

}  // namespace
