// The older library's builders when memory runs out: the barrel vault, the
// form set-up and the lining with a dormer each give up with their failure
// at every allocation that fails, leave nothing allocated behind, and the
// roof stays one that can be computed and freed; a dormer's plan symbol
// leaves nothing behind either.
#include <cmath>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "gaube_schnittstelle.h"
#include "heap_failure.h"
#include "ini_fixture.h"
#include "roofgen.h"
#include "unterbau.h"

namespace {

class MemoryFailureTest : public OlderIniTest {
 protected:
  // make() builds a roof; act(roof) is the call under test, 1 for success.
  // It runs once with every allocation, then once with each allocation it
  // makes failing in turn: each failure is shown, and fails the call when
  // `fails` (else the call may carry on without what it could not build).
  template <class Make, class Act>
  void EachAllocationFailing(const char* was, bool fails, Make make, Act act) {
    int32_t n = -1;
    for (int32_t i = -1; i < 0 || i < n; ++i) {
      DACH_Struktur* d = make();
      ASSERT_NE(d, nullptr) << was;
      messages_.clear();
      heapfail::Start(i);
      const int32_t r = act(d);
      if (i < 0) {
        // Nothing failed: the call succeeds; what it allocated is the roof's.
        n = heapfail::Stop().seen;
        EXPECT_EQ(r, 1) << was;
        ASSERT_GT(n, 0) << was;
        Dach32FreeHandle(&d);
        continue;
      }
      d->NeuBerechnen = 1;
      EXPECT_EQ(BerechneDasDachNeu(d, 0), 1) << was << ": allocation " << i;
      Dach32FreeHandle(&d);
      const heapfail::Result f = heapfail::Stop();
      if (!f.failed) continue;
      if (fails) {
        EXPECT_EQ(r, 0) << was << ": allocation " << i << " of " << n;
      }
      EXPECT_FALSE(messages_.empty()) << was << ": allocation " << i;
      EXPECT_EQ(f.left, 0u) << was << ": allocation " << i << " leaves blocks";
    }
  }
  static DACH_Struktur* Roof(int32_t form) {
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    DACH_Struktur* d = nullptr;
    if (Dach32CreateHandle(4, xy, &d) != 1) return nullptr;
    d->Dachform = form;
    return d;
  }
};

TEST_F(MemoryFailureTest, BarrelVault) {
  EachAllocationFailing(
      "barrel", true,
      [] {
        DACH_Struktur* d = Roof(FORM_TONNE);
        DachFormStandardSetzen(d);
        d->Formwerte.StandardGeladen = 1.0;
        return d;
      },
      [](DACH_Struktur* d) { return Dach32ErzeugeTonnendach(d); });
}

TEST_F(MemoryFailureTest, FormSetUp) {
  for (int32_t form : {FORM_MANSARD, FORM_MANSARDWALM}) {
    EachAllocationFailing(
        "form", true, [form] { return Roof(form); }, [](DACH_Struktur* d) { return DachFormEinrichten(d); });
  }
}

TEST_F(MemoryFailureTest, LiningWithADormer) {
  EachAllocationFailing(
      "lining", false,
      [] {
        DACH_Struktur* d = Roof(FORM_WALM);
        if (!d || BerechneDasDachNeu(d, 0) != 1) return d;
        int32_t front = -1;
        for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen && front < 0; ++i)
          if (std::fabs(d->Eindeckung->Flaechen[i].Normale[0]) < 1e-9 && d->Eindeckung->Flaechen[i].Normale[1] < 0)
            front = i;
        tGaubenSetup s = GaubenSetup(0, front, 3.5f, 6.5f, 0.5f, d);
        GAUBE* g = nullptr;
        if (GaubenCreateHandle(&s, &g) == 1) {
          Dach32SetzeGauben(d, 1, &g);
          GaubenFreeHandle(g);
        }
        return d;
      },
      [](DACH_Struktur* d) {
        int32_t err = 0;
        DachUnterbauBerechnen(d, &err);
        return err == 0 ? 1 : 0;
      });
}

// A dormer's plan symbol with each allocation failing in turn: nothing is
// left behind; when its own allocations fail (the work record first, the
// record's three arrays last) the call fails with a message. (The dormer's
// construction takes some failures of its own as a dormer that does not fit
// and carries on.)
TEST_F(MemoryFailureTest, DormerPlanSymbol) {
  for (int32_t typ : {0, 7}) {
    const char* was = typ == 0 ? "shed dormer's symbol" : "terrace's symbol";
    DACH_Struktur* d = Roof(FORM_WALM);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
    int32_t front = -1;
    for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen && front < 0; ++i)
      if (std::fabs(d->Eindeckung->Flaechen[i].Normale[0]) < 1e-9 && d->Eindeckung->Flaechen[i].Normale[1] < 0)
        front = i;
    tGaubenSetup s = GaubenSetup(typ, front, 3.5f, 6.5f, typ == 0 ? 0.5f : 1.5f, d);
    GAUBE* g = nullptr;
    ASSERT_EQ(GaubenCreateHandle(&s, &g), 1);
    ASSERT_EQ(Dach32SetzeGauben(d, 1, &g), 1);
    GaubenFreeHandle(g);
    ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
    GAUBE* gaube = d->Gauben->Gauben[0];
    const int32_t attribut = 3;
    auto symbol = [&]() {
      DachErsatz2D r{};
      r.pUmrissAttribut = &attribut;
      const int32_t ok = GaubeErsatz2D_Erzeugen(gaube, d, &r);
      DachErsatz2D_HeapFree(&r);
      return ok;
    };
    heapfail::Start(-1);
    ASSERT_EQ(symbol(), 1) << was;
    const int32_t n = heapfail::Stop().seen;
    ASSERT_GE(n, 4) << was;
    for (int32_t i = 0; i < n; ++i) {
      messages_.clear();
      heapfail::Start(i);
      const int32_t r = symbol();
      const heapfail::Result f = heapfail::Stop();
      ASSERT_TRUE(f.failed) << was << ": allocation " << i;
      EXPECT_EQ(f.left, 0u) << was << ": allocation " << i << " leaves blocks";
      if (i == 0 || i >= n - 3) {
        EXPECT_EQ(r, 0) << was << ": allocation " << i << " of " << n;
        EXPECT_FALSE(messages_.empty()) << was << ": allocation " << i;
      }
    }
    Dach32FreeHandle(&d);
  }
}

}  // namespace
