// A roof computed again on one handle: every computation gives what a fresh
// handle gives, and an outline the layout cannot do is refused within its
// budget of memory and time with a message.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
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

// The smooth blob of radius r (1 + 0.05 sin 3w), n corners from the one
// numbered start on.
std::vector<float> Klecks(double radius, int n, int start = 0) {
  std::vector<float> xy;
  for (int k = 0; k < n; ++k) {
    const double w = 2 * M_PI * ((k + start) % n) / n;
    const double r = radius * (1 + 0.05 * std::sin(3 * w));
    xy.push_back(float(r * std::cos(w)));
    xy.push_back(float(r * std::sin(w)));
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

// A 5 m circle of 600 sides. Its first computation on a fresh handle ran
// away (the cut's pieces split back and forth without end: 1.5 GB in 15 s,
// and on), then was refused within the budget from its corner 0; the whole
// computation, which lays the roof out from the corners the outline's shape
// names and tries the next where one is refused, now computes it within the
// budget's memory and its tries' time.
TEST(RoofRecompute, AnOutlineThatRanAwayIsComputedWithinItsBudget) {
  Dach senke;  // collects the messages
  int64_t grenzeBytes = 0;
  double grenzeSekunden = 0;
  AusmittlungAufwandGrenzen(&grenzeBytes, &grenzeSekunden);
  {
    Handle h(Kreis(5, 600));
    Meldungen();
    const auto t0 = std::chrono::steady_clock::now();
    const int ergebnis = h.Berechnen();
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<std::string> m = Meldungen();
    // Where the refused tries take the budget's time together (a machine
    // many times slower, or the sanitizers), no further corner is tried:
    // refused, with the layout's message.
    if (ergebnis == 1)
      EXPECT_EQ(m, std::vector<std::string>{});
    else
      EXPECT_EQ(m, std::vector<std::string>{LoadStringID(9124)});
    int64_t hoechst = 0;
    double cpu = 0;
    AusmittlungAufwandLetzterLauf(&hoechst, &cpu);
    EXPECT_LE(hoechst, grenzeBytes);
    EXPECT_LT(sekunden, 60.0) << "the whole computation and its tries, under the sanitizers too";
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

// Outlines near and past the layout's limit, each from several start
// corners: every run either computes or is refused with the budget's or the
// layout's own message, within the budget's memory and time, and none runs
// away or crashes.
struct GrenzFall {
  const char* name;
  std::vector<float> (*umriss)(double, int, int);
  double radius;
  int ecken;
};

void VonJederEckeBegrenzt(const std::vector<GrenzFall>& faelle) {
  Dach senke;  // collects the messages
  const std::string nichtBerechnet = LoadStringID(9124);
  const std::string unbegrenzt = LoadStringID(9122);
  // The contour's own check before the layout: the eaves of an outline
  // whose corners lie almost in line leave a wall corner outside.
  const std::string nichtUmschlossen = LoadStringID(9123);
  std::string aufwand = LoadStringID(9128);
  ASSERT_NE(nichtBerechnet, "");
  ASSERT_NE(aufwand, "");
  aufwand.replace(aufwand.find("%1"), 2, std::to_string(int(AUSM_AUFWAND_MB)));
  aufwand.replace(aufwand.find("%2"), 2, std::to_string(int(AUSM_AUFWAND_SEKUNDEN)));
  int64_t grenzeBytes = 0;
  double grenzeSekunden = 0;
  AusmittlungAufwandGrenzen(&grenzeBytes, &grenzeSekunden);
  for (const GrenzFall& f : faelle) {
    const int n = f.ecken;
    int ersteErgebnis = -1;
    for (const int start : {0, 1, n / 4, n / 2, n - 1}) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.radius) + " m, " + std::to_string(n) +
                   " corners from corner " + std::to_string(start));
      Handle h(f.umriss(f.radius, n, start));
      Meldungen();
      const auto t0 = std::chrono::steady_clock::now();
      const int ergebnis = h.Berechnen();
      const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const std::vector<std::string> m = Meldungen();
      int64_t hoechst = 0;
      double cpu = 0;
      AusmittlungAufwandLetzterLauf(&hoechst, &cpu);
      int32_t ring = 0;
      const int32_t ursache = lAusmittlungFehlerLetzterLauf(&ring);
      std::printf("%s %g m %d from %d: %s, cause %d, %.1f MB, %.2f s CPU, %.2f s in all\n", f.name, f.radius, n,
                  start, ergebnis == 1 ? "computed" : "refused", int(ursache), double(hoechst) / (1 << 20), cpu,
                  sekunden);
      EXPECT_LE(hoechst, grenzeBytes);
      EXPECT_LE(cpu, grenzeSekunden + 0.5);
      EXPECT_LT(sekunden, 30.0) << "the whole computation, under the sanitizers too";
      // The same answer whatever the start corner.
      if (ersteErgebnis < 0) ersteErgebnis = ergebnis;
      EXPECT_EQ(ergebnis, ersteErgebnis);
      if (ergebnis == 1) {
        EXPECT_EQ(ursache, AUSM_FEHLER_KEINER);
        EXPECT_TRUE(m.empty()) << m[0];
        continue;
      }
      EXPECT_EQ(ergebnis, 0);
      ASSERT_FALSE(m.empty());
      if (ursache == AUSM_FEHLER_AUFWAND)
        EXPECT_EQ(m[0], aufwand);
      else if (ursache == AUSM_FEHLER_UNBEGRENZT)
        EXPECT_EQ(m[0], unbegrenzt);
      else if (ursache == AUSM_FEHLER_KEINER)
        EXPECT_EQ(m[0], nichtUmschlossen) << "no layout ran: the contour's check refused";
      else
        EXPECT_EQ(m[0], nichtBerechnet) << "cause " << ursache;
    }
  }
}

TEST(RoofRecompute, CirclesNearTheLimitAreBoundFromEveryStartCorner) {
  VonJederEckeBegrenzt({{"circle", Kreis, 5, 300}, {"circle", Kreis, 5, 600}});
}

// Under the address sanitizer the layout is some ten times slower: the
// large outlines are left to the plain build.
#if !defined(__SANITIZE_ADDRESS__)
TEST(RoofRecompute, LargeOutlinesNearTheLimitAreBoundFromEveryStartCorner) {
  VonJederEckeBegrenzt({{"circle", Kreis, 10, 1900}, {"blob", Klecks, 20, 1950}});
}
#endif

}  // namespace
