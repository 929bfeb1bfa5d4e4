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
  int64_t grenzeBytes = 0, grenzeSchritte = 0;
  AusmittlungAufwandGrenzen(&grenzeBytes, &grenzeSchritte);
  {
    Handle h(Kreis(5, 600));
    Meldungen();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(h.Berechnen(), 0);
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<std::string> m = Meldungen();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0], text);
    int64_t hoechst = 0, schritte = 0;
    AusmittlungAufwandLetzterLauf(&hoechst, &schritte, nullptr);
    EXPECT_LE(hoechst, grenzeBytes);
    EXPECT_LE(schritte, grenzeSchritte);
    EXPECT_LT(sekunden, 30.0) << "the whole computation, under the sanitizers too";
  }
}

// The budget counts work, not time: one outline takes the same steps, and
// gets the same answer, in every build and on every machine (before, a 5 s
// budget of CPU time refused a 20 m circle of 2,300 sides at 5.02 s on one
// machine that computed it on a faster one, and under the sanitizers some
// outlines computed from one start corner and were refused from another).
// The expectations are the steps of the last layout run (the lining's) and
// the faces of the covering; the sanitizer build must meet the same ones.
TEST(RoofRecompute, AnOutlineTakesTheSameWorkInEveryBuild) {
  struct Fall {
    double radius;
    int seiten, start;
    int ok;
    int32_t flaechen;  // the covering's faces, or the cause of a refusal
    int64_t schritte;
  };
  const Fall faelle[] = {
      {5, 300, 0, 1, 300, 6366236},
      {5, 300, 7, 1, 300, 4761286},
      {5, 300, 150, 0, AUSM_FEHLER_EINGABE, 6080732},
      {10, 600, 0, 1, 600, 32786816},
      {10, 600, 311, 1, 600, 20749879},
      {20, 1000, 0, 1, 1000, 6476974},
      // Computed at full speed and refused 7 times slower (under valgrind) by
      // the budget of seconds.
      {20, 2000, 0, 1, 1801, 56521241},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.radius) + " m, " + std::to_string(f.seiten) + " sides from corner " +
                 std::to_string(f.start));
    Handle h(Kreis(f.radius, f.seiten, f.start));
    const int ok = h.Berechnen();
    int64_t schritte = 0;
    AusmittlungAufwandLetzterLauf(nullptr, &schritte, nullptr);
    const int32_t ergebnis = ok ? h.d->Eindeckung->AnzahlFlaechen : lAusmittlungFehlerLetzterLauf(nullptr);
    EXPECT_EQ(ok, f.ok);
    EXPECT_EQ(ergebnis, f.flaechen);
    EXPECT_EQ(schritte, f.schritte);
  }
}

// A runaway (a 5 m circle of 1,200 sides: its levels never run out) is
// refused when it has taken the default budget's steps, in a few seconds
// and a few tens of MB in the plain build, the same steps under the
// sanitizers, with the budget's message naming the bounds.
TEST(RoofRecompute, ARunawayIsRefusedWhenItHasTakenItsBudgetOfWork) {
  Dach senke;  // collects the messages
  int64_t grenzeBytes = 0, grenzeSchritte = 0;
  AusmittlungAufwandGrenzen(&grenzeBytes, &grenzeSchritte);
  ASSERT_EQ(grenzeSchritte, int64_t(AUSM_AUFWAND_MIO_SCHRITTE) * 1000000);
  Handle h(Kreis(5, 1200));
  Meldungen();
  EXPECT_EQ(h.Berechnen(), 0);
  EXPECT_EQ(lAusmittlungFehlerLetzterLauf(nullptr), AUSM_FEHLER_AUFWAND);
  int64_t hoechst = 0, schritte = 0;
  double cpu = 0;
  AusmittlungAufwandLetzterLauf(&hoechst, &schritte, &cpu);
  // The last addition may pass the bound by one search's candidates.
  EXPECT_GT(schritte, grenzeSchritte);
  EXPECT_LE(schritte, grenzeSchritte + 100000);
  EXPECT_LE(hoechst, int64_t(64) << 20) << "a few tens of MB";
  std::string soll = LoadStringID(9128);
  ASSERT_NE(soll, "");
  soll.replace(soll.find("%1"), 2, "256");
  soll.replace(soll.find("%2"), 2, std::to_string(AUSM_AUFWAND_MIO_SCHRITTE));
  EXPECT_EQ(Meldungen(), std::vector<std::string>{soll});
  RecordProperty("cpu_seconds", std::to_string(cpu));
  RecordProperty("layout_mb", std::to_string(hoechst >> 20));
}

// A run that passes its budget is refused with the budget's message, which
// names the bounds: here a budget of 1 MB, and one of a million steps, that
// the 5 m circle needs more of.
TEST(RoofRecompute, ALayoutPastItsBudgetIsRefusedWithTheBudgetsMessage) {
  Dach senke;  // collects the messages
  struct Fall {
    int64_t bytes, schritte;
    const char* mb;
    std::string mio;
  };
  for (const Fall& f : {Fall{1 << 20, 0, "1", std::to_string(AUSM_AUFWAND_MIO_SCHRITTE)}, Fall{0, 1000000, "256", "1"}}) {
    AusmittlungAufwandSetzen(f.bytes, f.schritte);
    Handle h(Kreis(5, 300));
    Meldungen();
    EXPECT_EQ(h.Berechnen(), 0);
    int32_t ring = 0;
    EXPECT_EQ(lAusmittlungFehlerLetzterLauf(&ring), AUSM_FEHLER_AUFWAND);
    std::string soll = LoadStringID(9128);
    ASSERT_NE(soll, "");
    soll.replace(soll.find("%1"), 2, f.mb);
    soll.replace(soll.find("%2"), 2, f.mio);
    EXPECT_EQ(Meldungen(), std::vector<std::string>{soll});
    AusmittlungAufwandSetzen(0, 0);
  }
  Handle h(Kreis(5, 300));
  EXPECT_EQ(h.Berechnen(), 1) << "the default budget again";
}

}  // namespace
