// The design libraries' messages reach the user in Czech: a roof, a timber
// list and a stair error, each through a host's sink and through standard
// error when no host listens, arrive as the same Czech text in UTF-8.
#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "design/fitout/include/treppe.h"
#include "design/roof/include/roofgenx.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "tessel.h"

namespace {

// What a host shows: the kernel's code page 1250 as UTF-8.
std::vector<std::string> gGezeigt;
int32_t Host(int32_t, const char* text, int32_t, int32_t, const char*, int32_t) {
  gGezeigt.push_back(plat::SingleByteToUtf8(1250, text ? text : ""));
  return 1;
}

// The stair library loaded by name, as the program loads it.
struct Treppenbibliothek {
  void* so = dlopen(FITOUT_SO, RTLD_NOW | RTLD_LOCAL);
  ~Treppenbibliothek() {
    if (so) dlclose(so);
  }
  template <class F>
  F bind(const char* name) {
    return so ? reinterpret_cast<F>(dlsym(so, name)) : nullptr;
  }
};

// A stair of no rise: its error comes from the stair library.
void TreppeOhneSteigung() {
  static Treppenbibliothek lib;
  ASSERT_NE(lib.so, nullptr) << dlerror();
  auto anlegen = lib.bind<decltype(&Treppen32CreateHandle)>("Treppen32CreateHandle");
  auto erzeugen = lib.bind<decltype(&Treppen32Erzeugen)>("Treppen32Erzeugen");
  auto freigeben = lib.bind<decltype(&Treppen32FreeHandle)>("Treppen32FreeHandle");
  ASSERT_TRUE(anlegen && erzeugen && freigeben);
  TREPPE* t = nullptr;
  ASSERT_EQ(anlegen(0, &t, 0, 0, 0), 1);
  TreppeSlotSetzen(t, 192, 0);
  TreppeSlotSetzen(t, 200, 420);
  for (int32_t slot : {248, 256, 272}) TreppeSlotSetzen(t, slot, 0);
  EXPECT_EQ(erzeugen(t, nullptr, nullptr), 0);
  freigeben(t);
}

// A hole of two corners: the roof's tessellator refuses it.
void LochMitZweiEcken() {
  tPolyListe aussen{}, loch{};
  bPolyListeAnlegen(4, &aussen);
  const double ecken[4][2] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
  for (int i = 0; i < 4; ++i) aussen.pPunkte[i].dX = ecken[i][0], aussen.pPunkte[i].dY = ecken[i][1];
  bPolyListeAnlegen(2, &loch);
  loch.pPunkte[1].dX = loch.pPunkte[1].dY = 10;
  tPolyListe* loecher[] = {&loch};
  dPolygonMitLoechernFlaeche(&aussen, 1, loecher);
  PolyListeFreigeben(&loch);
  PolyListeFreigeben(&aussen);
}

// A roof table asked for an entry before its first.
void DachpunktVorDemErsten() {
  auto* d = static_cast<DACH_Struktur*>(heap_calloc(1, sizeof(DACH_Struktur)));
  ASSERT_EQ(bDachTabellenAnlegen(d), 1);
  int32_t err = 0;
  EXPECT_EQ(pDachPunktZeiger(-1, d, &err), nullptr);
  EXPECT_EQ(err, 1);
  DachTabellenFreigeben(d);
  heap_free(d);
}

// A timber list into a folder that is not there.
void HolzlisteOhneOrdner() {
  Holzliste h{};
  const std::string pfad = ::testing::TempDir() + "Příliš žluťoučký kůň/chybí/řezivo.txt";
  EXPECT_EQ(DachOcxHolzlisteInDatei(plat::Utf8ToSingleByte(1250, pfad).c_str(), &h), -1);
}

struct Fall {
  const char* was;
  std::function<void()> ausloesen;
  const char* text;  // UTF-8, as the user reads it
};

const Fall kFaelle[] = {
    {"stair", TreppeOhneSteigung, "Hloubka nášlapu schodiště je příliš malá nebo neznámá!"},
    {"tessellator", LochMitZweiEcken, "Příliš málo bodů polygonu!"},
    {"roof table", DachpunktVorDemErsten, "Chyba indexu v pDachPunktZeiger (index pole je příliš malý)"},
    {"timber list", HolzlisteOhneOrdner, "Soubor nelze vytvořit!"},
};

TEST(CeskeZpravy, ReachTheHostAndStandardErrorInCzech) {
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.was);
    gGezeigt.clear();
    kq_set_sink(Host);
    f.ausloesen();
    kq_set_sink(nullptr);
    ASSERT_FALSE(gGezeigt.empty());
    EXPECT_EQ(gGezeigt.front(), f.text);
    // No host: the line on standard error carries the same text.
    ::testing::internal::CaptureStderr();
    f.ausloesen();
    const std::string fehlerausgabe = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(fehlerausgabe.find(std::string(": ") + f.text + "\n"), std::string::npos) << fehlerausgabe;
  }
}

}  // namespace
