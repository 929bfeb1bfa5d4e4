// The timber list of a roof: one line per member kind, cross-section and
// (when rounded) length with the number of pieces; sorting by eight keys and
// the text table written to a file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/files.h"
#include "roofgenx.h"
#include "platform/text/numtext.h"

namespace {

#ifdef ROOFGEN_OLDER
char gNamen[11][256];
bool gNamenGefuellt = false;

void namenFuellen() {
  if (gNamenGefuellt) return;
  // The dialog library's names, as its string table gives them.
  for (int i = 0; i < 11; ++i) std::snprintf(gNamen[i], sizeof gNamen[i], "%s", LoadStringID(62057 + i));
  gNamenGefuellt = true;
}
#else
// The names are there from the library's load on, so a caller that asks
// before its first list gets them too.
// The members' Czech names in code page 1250: the list shows them, sorts by
// them and writes them to its file.
char gNamen[11][256] = {"Krokev", "V\xFDm\xECna", "V\xFDpl\xF2ov\xFD hranol",
                        "N\xE1ro\x9En\xED krokev", "P\xF8" "echodov\xE9 n\xE1ro\x9E\xED", "\xDA\x9Elabn\xED krokev",
                        "\xDA\x9Elabn\xED fo\x9Ana", "Pozednice", "St\xF8" "edn\xED vaznice",
                        "Vrcholov\xE1 vaznice", "Hambalek"};
void namenFuellen() {}
#endif

const char* name(int32_t art) { return art >= 1 && art <= 11 ? gNamen[art - 1] : ""; }

// Extent of a member's solid along its own axis (cm); -1000 without one;
// *err 1 when the solid could not be built.
double koerperLaenge(DACH_Balken b, int32_t* fehler) {
  int32_t nk = 0, ne = 0, err = 0;
  tPolyKoor* k = nullptr;
  tPolyElement* e = nullptr;
  BalkenKoerperErzeugen(b, &nk, &k, &ne, &e, &err);
  double lo = 1e300, hi = -1e300;
  for (int32_t i = 0; i < ne; ++i)
    for (int32_t j = 0; j < e[i].lAnzahlPunkte; ++j) {
      const int32_t q = e[i].lErsterPunkt + j;
      if (q < 0 || q >= nk) continue;
      lo = std::fmin(lo, std::fmin(k[q].tPunkt1[0], k[q].tPunkt2[0]));
      hi = std::fmax(hi, std::fmax(k[q].tPunkt1[0], k[q].tPunkt2[0]));
    }
  PolyElementeFreigeben(&nk, &k, &ne, &e);
  *fehler = err != 0;
  return hi >= lo ? hi - lo : -1000.0;
}

// A length raised to the next step: (whole steps in it, truncated, + 1) steps,
// so a length already on a step also grows by one step (a 5.00 m piece is
// listed as 5.50 m with the step 0.5 m): the list leaves room for the cut.
// A quotient within 1e-6 of a whole number counts as that number: the step
// comes as a 4-byte real (0.05 m is 0.0500000007), and taken literally a
// 3.00 m piece would hold only 59.999999 steps and stay 3.00 m while a piece
// a hair longer became 3.05 m; equal pieces must not part over that.
double gerundet(double l, double schritt) {
  const double q = l / schritt, r = std::round(q);
  return ((std::fabs(q - r) < 1e-6 ? r : std::trunc(q)) + 1) * schritt;
}

double flaeche(const HolzlistenEintrag& e) {
  const double L = double(e.Anzahl) * e.Laenge;
#ifdef ROOFGEN_OLDER
  const double enden = double(e.Anzahl);  // both end faces of every piece
#else
  const double enden = 1;
#endif
  return 2 * ((double(e.Dicke) + e.Breite) * L + enden * double(e.Dicke) * e.Breite);
}
double inhalt(const HolzlistenEintrag& e) {
  return double(e.Dicke) * e.Breite * double(e.Anzahl) * e.Laenge;
}

}  // namespace

extern "C" {

const char* cDachOcxGetBalkenBezeichnung(int32_t i) { return i >= 0 && i < 11 ? gNamen[i] : ""; }

int32_t DachOcxErzeugeHolzliste(DACH_Struktur* d, Holzliste* h) {
  if (!h) return 0;
  h->Anzahl = 0;
  h->Eintraege = nullptr;
  if (!d) return 0;
  if (d->AnzahlBalken < 1) return 1;
  const double schritt = h->Runden ? h->Rundung : -1.0;
  namenFuellen();
  std::vector<HolzlistenEintrag> liste;
  static const int32_t kFolge[] = {31, 42, 43, 29, 40, 30, 41, 39, 36, 37, 35};
  const double eps = dGeoEpsilon();
  for (int32_t art : kFolge) {
    const size_t passAnfang = liste.size();
    for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
      DACH_Balken b(&d->Balken[i]);
      if (b.lArt() != art) continue;
      const int32_t k = lHolzlistenArt(art);
      if (k == 0) continue;
      int32_t fehler = 0;
      double l = koerperLaenge(b, &fehler) * 0.01;
      // A member without its solid has no length: no list rather than a short one.
      if (fehler) return 0;
      if (l <= 0.01) continue;
      const float w = float(b.fBreite() * 0.01), t = float(b.fHoehe() * 0.01);
      bool gezaehlt = false;
      if (schritt >= -0.99) {
        if (std::fabs(schritt) > eps) l = gerundet(l, schritt);
        for (size_t j = passAnfang; j < liste.size() && !gezaehlt; ++j) {
          HolzlistenEintrag& x = liste[j];
          if (std::fabs(w - x.Breite) <= 0.0001 && std::fabs(t - x.Dicke) <= 0.0001 &&
              std::fabs(float(l) - x.Laenge) <= 0.0001) {
            ++x.Anzahl;
            gezaehlt = true;
          }
        }
      }
      if (!gezaehlt) liste.push_back({k, 1, w, t, float(l)});
    }
  }
  const size_t n = liste.size();
  auto* eintraege = static_cast<HolzlistenEintrag*>(heap_malloc(sizeof(HolzlistenEintrag) * (n + 1)));
  auto* folge = static_cast<int32_t*>(heap_malloc(sizeof(int32_t) * (n + 1)));
  if (!eintraege || !folge) {
    heap_free(eintraege);
    heap_free(folge);
    return 0;
  }
  std::memcpy(eintraege, liste.data(), sizeof(HolzlistenEintrag) * n);
  for (size_t i = 0; i < n; ++i) folge[i] = int32_t(i);
  h->Anzahl = int32_t(n);
  h->Eintraege = eintraege;
  h->Reihenfolge = folge;
  return 1;
}

void DachOcxSortiereHolzliste(int32_t schluessel, Holzliste* h) {
  if (!h || h->Anzahl < 1 || !h->Eintraege || !h->Reihenfolge) return;
  if (schluessel < 1 || schluessel > 8) return;
  int32_t* r = h->Reihenfolge;
  const HolzlistenEintrag* e = h->Eintraege;
  auto tauschen = [&](const HolzlistenEintrag& a, const HolzlistenEintrag& b) {
    switch (schluessel) {
      case 1:
        return std::strcmp(name(a.Art), name(b.Art)) > 0;
      case 2: return b.Laenge > a.Laenge;
      case 3: return b.Dicke > a.Dicke;
      case 4: return b.Breite > a.Breite;
      case 5: return b.Anzahl > a.Anzahl;
      case 6: return flaeche(a) < flaeche(b);
      case 7: return inhalt(a) < inhalt(b);
      default: return double(a.Anzahl) * a.Laenge < double(b.Anzahl) * b.Laenge;
    }
  };
  std::vector<std::vector<int32_t>> gruppen;
  if (schluessel == 1) {
    gruppen.emplace_back();
    for (int32_t i = 0; i < h->Anzahl; ++i) gruppen.back().push_back(i);
  } else {
    for (int32_t art = 1; art <= 11; ++art) {
      gruppen.emplace_back();
      for (int32_t i = 0; i < h->Anzahl; ++i)
        if (e[r[i]].Art == art) gruppen.back().push_back(i);
    }
  }
  for (const std::vector<int32_t>& g : gruppen)
    for (size_t a = 0; a < g.size(); ++a)
      for (size_t b = a + 1; b < g.size(); ++b)
        if (tauschen(e[r[g[a]]], e[r[g[b]]])) std::swap(r[g[a]], r[g[b]]);
}

int32_t DachOcxHolzlisteInDatei(const char* pfad, Holzliste* h) {
  FILE* f = pfad ? plat::OpenFileStreamNative(pfad, "wb") : nullptr;
  if (!f) {
    // The message as ever, but the answer is -1 whatever the sink answers:
    // a host's OK (0) would otherwise read as "written" to every caller.
    kq_message("Soubor nelze vytvo\xF8it!", 0, 0, "DachOcxExp", 821);
    return -1;
  }
  namenFuellen();
#ifdef ROOFGEN_OLDER
  const char* ende = "\r\n";  // the file as the dialog's users read it elsewhere
#else
  const char* ende = "\n";
#endif
  auto zeile = [&](const std::string& t) {
    std::fputs(t.c_str(), f);
    std::fputs(ende, f);
  };
  char puffer[512];
  const std::string gleich99(99, '='), gleich98(98, '=');
  zeile("");
  zeile("V\xFDpis \xF8" "eziva - p\xF8ibli\x9En\xEC");
  zeile("");
  zeile(gleich99);
  zeile("Po\xF8. | Ozna\xE8" "en\xED               | Po\xE8" "et  | \x8A\xED\xF8ka  | V\xFD\x9Aka  |      D\xE9lky      |  Povrch  | Objem     |");
  zeile("     |                        |        |        |        | kus      celkem |          |           |");
  zeile("     |                        |        | [ cm ] | [ cm ] | [ m ]  | [ m ]  |  [ m2 ]  | [ m3 ]    |");
  zeile(gleich99);
  double summeL = 0, summeF = 0, summeV = 0;
  const int32_t n = h && h->Eintraege && h->Reihenfolge ? h->Anzahl : 0;
  for (int32_t i = 0; i < n; ++i) {
    const HolzlistenEintrag& e = h->Eintraege[h->Reihenfolge[i]];
    const double L = double(e.Anzahl) * e.Laenge, F = flaeche(e), V = inhalt(e);
    summeL += L;
    summeF += F;
    summeV += V;
    // The list's numbers have a point whatever the process's locale.
    plat::SnprintfC(puffer, sizeof puffer, "%4d | %-22s | %6d | %6.1f | %6.1f | %6.2f |%7.2f | %8.3f | %7.3f   |",
                    i + 1, name(e.Art), e.Anzahl, double(e.Breite) * 100, double(e.Dicke) * 100, double(e.Laenge),
                    L, F, V);
    zeile(puffer);
  }
  zeile(gleich98);
  plat::SnprintfC(puffer, sizeof puffer,
                  "                                        Celkem                     %7.2f m %8.3f m2  %6.3f m3",
                  summeL, summeF, summeV);
  zeile(puffer);
  zeile(gleich98);
  const bool geschrieben = !std::ferror(f);
  // A file cut short is no success: the close result counts with the writes.
  return std::fclose(f) == 0 && geschrieben ? 0 : -1;
}

void DachOcxLoescheHolzliste(Holzliste* h) {
  if (!h) return;
  heap_free(h->Eintraege);
  heap_free(h->Reihenfolge);
  h->Eintraege = nullptr;
  h->Reihenfolge = nullptr;
  h->Anzahl = 0;
}

}  // extern "C"
