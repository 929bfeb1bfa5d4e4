// The recomputation driver, with the host's cancel window.
#include "recompute.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "eaves_repair.h"
#include "edges.h"
#include "faces.h"
#include "gaube.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "roof_dormers.h"
#ifdef ROOFGEN_OLDER
#include "unterbau.h"
#else
#include "lining.h"
#endif

namespace {

constexpr const char* kQuelle = "dachlmp";
constexpr int32_t kTextErrechnet = 61833;

// The host's cancel window: announce with a text, end, ask whether the user
// cancelled. Registered by the host; else the dialog library's entries when
// it is loaded; else none.
struct Abbruch {
  int32_t (*zeigen)(const char*);
  int32_t (*beenden)();
  int32_t (*abgebrochen)();
};
Abbruch gAbbruch{};
bool gGesetzt = false;

Abbruch Fenster() {
  if (gGesetzt) return gAbbruch;
  constexpr const char* kDialoge = dclib::kDesignDlg;
  Abbruch a{};
  a.zeigen = reinterpret_cast<int32_t (*)(const char*)>(dc_bind(kDialoge, "ZeigeAbbruchDialog"));
  a.beenden = reinterpret_cast<int32_t (*)()>(dc_bind(kDialoge, "BeendeAbbruchDialog"));
  a.abgebrochen = reinterpret_cast<int32_t (*)()>(dc_bind(kDialoge, "AbbruchDialogWurdeAbgebrochen"));
  return a;
}

// One run with the window: announced on start, ended on every way out.
class Fortschritt {
 public:
  explicit Fortschritt(bool an) : a_(an ? Fenster() : Abbruch{}) {
    if (!a_.zeigen) return;
    char text[256] = {};
    std::strncpy(text, LoadStringID(kTextErrechnet), sizeof text - 1);
    offen_ = a_.zeigen(text) == 1;
  }
  ~Fortschritt() { Ende(); }
  void Ende() {
    if (offen_ && a_.beenden) a_.beenden();
    offen_ = false;
  }
  bool Abgebrochen() const { return offen_ && a_.abgebrochen && a_.abgebrochen() != 0; }
  bool Offen() const { return offen_; }

 private:
  Abbruch a_;
  bool offen_ = false;
};

// The stages; false when one failed (message shown) or the user cancelled.
bool Stufen(DACH_Struktur* d, const Fortschritt& f, bool* abgebrochen) {
  auto fehler = [&]() {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return false;
  };
  auto halt = [&]() { return *abgebrochen = f.Abgebrochen(); };
  int32_t err = 1;
  DachflaechenBerechnen(d, &err);
  if (err) return false;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i) d->Eindeckung->Flaechen[i].Marke = 0;
  if (halt()) return false;
  const bool gauben = d->Gauben && d->Gauben->Anzahl > 0;
  if (gauben) {
    DachGaubenEinarbeiten(d, &err);
    if (err) return fehler();
    if (halt()) return false;
    DachKantenJeFlaecheTrennen(d, &err);
    if (err) return fehler();
  }
  if (halt()) return false;
  DachKantenAnalyse(d, &err);
  if (err) return fehler();
  DachTraufenSanieren(d, &err);
  if (err) return fehler();
  if (halt()) return false;
  // The last stages: a run is not cancelled after them.
  DachUnterbauBerechnen(d, &err);
  if (err) return fehler();
  if (gauben && d->OhneGaubenOeffnungen == 0) {
    GaubenOeffnungenEinschneiden(d, &err);
    if (err) return fehler();
  } else {
    DachGrundrissFreigeben(d);
  }
  return true;
}

// Every side has a first section with a slope a roof can have.
bool SeitenBrauchbar(const DACH_Struktur* d) {
  if (d->AnzahlKonturseiten < 3 || !d->Konturseiten) return false;
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i) {
    const Konturseite& s = d->Konturseiten[i];
    if (s.AnzahlKnicke < 1 || !s.Knicke) return false;
    for (int32_t k = 0; k < s.AnzahlKnicke; ++k) {
      const double n = s.Knicke[k].Neigung, h = s.Knicke[k].Hoehe;
      if (!std::isfinite(n) || !std::isfinite(h) || n < 0 || n > 90.0001) return false;
    }
    if (!std::isfinite(s.Ueberstand)) return false;
  }
  return true;
}

}  // namespace

extern "C" int32_t Dach32SetzeAbbruchCallBacks(void** table) {
  gAbbruch = table ? Abbruch{reinterpret_cast<int32_t (*)(const char*)>(table[0]),
                             reinterpret_cast<int32_t (*)()>(table[1]),
                             reinterpret_cast<int32_t (*)()>(table[2])}
                   : Abbruch{};
  gGesetzt = table != nullptr;
  return 1;
}

extern "C" int32_t BerechneDasDachNeu(DACH_Struktur* d, int32_t callBack) {
  if (!bDachGueltig(d) || !d->Eindeckung) return 0;
  if (d->Eindeckung->AnzahlPunkte >= 3 && d->NeuBerechnen == 0) return 1;
  Fortschritt fenster(callBack != 0);
  // With a window the user may cancel: the roof's state is parked, so that
  // a cancelled run leaves the roof as it was.
  DachRechenstand alt{};
  if (fenster.Offen()) {
    int32_t err = 1;
    DachRechenstandParken(d, &alt, &err);
    if (err) return 0;
  }
  bool abgebrochen = false;
  const bool ok = Stufen(d, fenster, &abgebrochen);
  fenster.Ende();
  if (abgebrochen) {
    DachRechenstandZurueck(d, &alt);
    return 0;
  }
  DachRechenstandVerwerfen(&alt);
  if (!ok) return 0;
  d->NeuBerechnen = 0;
  // The cache goes; the lining variant it was computed with stays known.
  const int32_t variante = d->InnenausbauBisTraufe;
  ExtCacheLeeren(d);
  d->InnenausbauBisTraufe = variante;
  return 1;
}

extern "C" int32_t Dach32AusmittlungMansarddachVieleck(int32_t voll, DACH_Struktur* d) {
  if (!bDachGueltig(d) || !d->Eindeckung || !SeitenBrauchbar(d)) return 0;
  // The geometry is discarded: both skins' counts are cleared.
  d->NeuBerechnen = 1;
  for (DachGeometrie* g : {d->Eindeckung, d->Innenausbau})
    if (g) g->AnzahlFlaechen = g->AnzahlKanten = g->AnzahlPunkte = 0;
  if (voll != 0) return BerechneDasDachNeu(d, 0);
  // The faces alone; the full build is still to come.
  int32_t err = 1;
  DachflaechenBerechnen(d, &err);
  return err == 0 && d->Eindeckung->AnzahlFlaechen > 0 ? 1 : 0;
}
