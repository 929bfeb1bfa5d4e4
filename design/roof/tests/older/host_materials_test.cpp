// The older library's dormer 3D output in the host's materials: the list
// registered with fitout counts with 7 records, its use marks are cleared
// and set for the materials used, and the registration ends with the output.
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "gaube.h"
#include "gaube_schnittstelle.h"
#include "host_fake.h"
#include "ini_fixture.h"
#include "libs/designcore/include/designlibs.h"
#include "libs/designvis/include/designvis.h"
#include "roofgen.h"
#include "slaps.h"

namespace {

using Host = HostMaterialFake;

class HostMaterialsTest : public OlderIniTest {
 protected:
  void SetUp() override {
    OlderIniTest::SetUp();
    dc_bind_override(dclib::kFitout, "Slap32MatGetGaubenListPtr", reinterpret_cast<void*>(&Host::Holen));
    dc_bind_override(dclib::kFitout, "Slap32MatGaubenSetMaterials", reinterpret_cast<void*>(&Host::Setzen));
    const float xy[8] = {0, 0, 14, 0, 14, 10, 0, 10};
    ASSERT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
    ASSERT_EQ(BerechneDasDachNeu(roof_, 0), 1);
    tGaubenSetup s = GaubenSetup(1, 0, 5.0f, 8.2f, 0.5f, roof_);  // standing dormer
    ASSERT_EQ(GaubenCreateHandle(&s, &g_), 1);
  }
  void TearDown() override {
    GaubenFreeHandle(g_);
    Dach32FreeHandle(&roof_);
    dc_bind_override(dclib::kFitout, "Slap32MatGetGaubenListPtr", nullptr);
    dc_bind_override(dclib::kFitout, "Slap32MatGaubenSetMaterials", nullptr);
    Host::liste = nullptr;
    Host::gesetzt.clear();
    OlderIniTest::TearDown();
  }
  // One 3D output of the dormer.
  void Output() {
    lmobjtyp* o = nullptr;
    ASSERT_EQ(GaubenErzeugen(g_, roof_, &o, nullptr, 0), 1);
    ASSERT_NE(o, nullptr);
    lmDelObj(&o);
  }
  DACH_Struktur* roof_ = nullptr;
  GAUBE* g_ = nullptr;
};

TEST_F(HostMaterialsTest, MarksAndRegistrationPerListSize) {
  for (int32_t anzahl : {7, 6}) {
    std::vector<LmMaterial> m(static_cast<size_t>(anzahl));
    std::vector<int32_t> marken(size_t(anzahl), 1);  // stale marks from an earlier build
    SlapMaterialListe l{anzahl, m.data(), marken.data()};
    Host::liste = &l;
    Host::gesetzt.clear();
    Output();
    // Marks cleared, then set for the materials the dormer's slabs use: the
    // covering (0) and the wall faces are always among them.
    EXPECT_EQ(marken[0], 1) << anzahl;
    int32_t benutzt = 0;
    for (int32_t v : marken) benutzt += v;
    EXPECT_GT(benutzt, 0);
    EXPECT_LT(benutzt, anzahl) << "some material of the table is not used";
    // The registration ends with the output.
    EXPECT_EQ(Host::gesetzt, std::vector<SlapMaterialListe*>{nullptr}) << anzahl;
    EXPECT_EQ(Host::liste, nullptr);
  }
  // Nothing registered: the built-in table, nothing to end.
  Host::gesetzt.clear();
  Output();
  EXPECT_TRUE(Host::gesetzt.empty());
}

}  // namespace

namespace {

// A transparent covering replaces the covering material of the output's own
// copy: neither the host's records nor the built-in table change.
TEST_F(HostMaterialsTest, TransparentCoveringChangesOnlyTheCopy) {
  auto eingebaut = [] {
    std::vector<LmMaterial> m(SLAP_MATERIALIEN);
    SlapMaterialListe l{SLAP_MATERIALIEN, m.data(), nullptr};
    GaubenGetMaterials(0, &l);
    return m;
  };
  auto bytes = [](const std::vector<LmMaterial>& m) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(m.data()),
                                reinterpret_cast<const uint8_t*>(m.data() + m.size()));
  };
  const std::vector<uint8_t> vorher = bytes(eingebaut());
  g_->bEindeckungTransparent = 1;
  g_->bVorschau = 0;
  for (bool registriert : {true, false}) {
    std::vector<LmMaterial> m(SLAP_MATERIALIEN);
    for (size_t i = 0; i < m.size(); ++i) m[i].transparency = 0.1f * float(i);
    const std::vector<uint8_t> host = bytes(m);
    std::vector<int32_t> marken(SLAP_MATERIALIEN, 0);
    SlapMaterialListe l{SLAP_MATERIALIEN, m.data(), marken.data()};
    Host::liste = registriert ? &l : nullptr;
    Output();
    EXPECT_EQ(bytes(m), host) << registriert;
    EXPECT_EQ(bytes(eingebaut()), vorher) << registriert;
  }
}

}  // namespace
