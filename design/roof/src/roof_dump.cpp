// The debug dumps of a computed roof: the text dump of its faces, fetched
// through the external polygon queries, and the clearing of the dump files.
// They are written only when a host asks, into the user's log folder (a
// fixed name in a shared folder could be a planted link); the test roofs'
// files go there too, and only when their setting is on.
#include "roof_dump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/numtext.h"
#include "roofgenx.h"

namespace {

// "%7.3f" with a point whatever the process's locale; "+ 0.0" writes -0 as 0.
std::string F7(double v) { return plat::NumFixed(v + 0.0, 3, 7); }

void abschnitt(FILE* f, bool erster, const char* titel, const ExtDachPolygon* p, int32_t n) {
  const std::string linie(83, '*');
  std::fprintf(f, "%s%s\n%s\n%s\n\n\n", erster ? "" : "\n\n", linie.c_str(), titel, linie.c_str());
  for (int32_t i = 0; i < n; ++i) {
    const ExtDachPolygon& r = p[i];
    std::fprintf(f, "+++++ Dachflaeche Nr.: %3d +++ Typ: %3d ++++++++++++++++++++++++++++++++++\n", i, r.Art);
    std::fprintf(f, "Traufrich. (DirX): %s %s \n", F7(r.Traufrichtung[0]).c_str(), F7(r.Traufrichtung[1]).c_str());
    std::fprintf(f, "Neig.(DirY): %s %s %s \n", F7(r.Neigungsrichtung[0]).c_str(), F7(r.Neigungsrichtung[1]).c_str(),
                 F7(r.Neigungsrichtung[2]).c_str());
    std::fprintf(f, "Ebene: d %s x %s y %s z %s \n", F7(r.Ebene).c_str(), F7(r.Normale[0]).c_str(),
                 F7(r.Normale[1]).c_str(), F7(r.Normale[2]).c_str());
    for (int32_t k = 0; k < r.Anzahl; ++k)
      std::fprintf(f, "Punkt: %3d XYZ: %s %s %s \n", k, F7(r.Punkte[3 * k]).c_str(), F7(r.Punkte[3 * k + 1]).c_str(),
                   F7(r.Punkte[3 * k + 2]).c_str());
  }
}

FILE* oeffnen(const char* name, const char* modus) {
  const std::string ordner = DachDumpOrdner();
  return ordner.empty() ? nullptr : plat::OpenFileStream(ordner + "/" + name, modus);
}

}  // namespace

std::string DachDumpOrdner() { return plat::UserLogFolder(); }

bool bDachTestdateienAn() {
  std::string v;
  return plat::GetEnvironmentVariable("ROOFLIB_TEST_FILES", &v) && !v.empty() && v != "0";
}

extern "C" {

int32_t DachFlaechenInDateiSchreiben(DACH_Struktur* d) {
  if (!bDachGueltig(d)) return 0;
  FILE* f = oeffnen("DachFlae.txt", "w");
  if (!f) {
    kq_message("Soubor *** DachFlae.txt *** nelze vytvo\xF8it!", 0, 0, "dachlmp", __LINE__);
    return 0;
  }
  struct Teil {
    const char* titel;
    int32_t wahl;
  };
  const Teil teile[] = {
      {"******* Dachflaechen obere Dachhaut ***********************************************", 0},
      {"******* Dachflaechen untere Dachhaut bis zur Traufe ***********************************", 1},
      {"******* Dachflaechen untere Dachhaut bis zur Kontur ***********************************", 2},
      {"******* Dachoeffnungen obere Dachhaut **********************************************", 3},
      {"******* Dachoeffnungen untere Dachhaut **********************************************", 4},
  };
  bool erster = true;
  for (const Teil& t : teile) {
    ExtDachPolygon* p = nullptr;
    int32_t n = 0;
    const int32_t ok = t.wahl == 0   ? ExtHoleDachflaechenPolygone(d, &p, &n)
                       : t.wahl == 1 ? ExtHoleDachUnterbauPolygone(d, 1, &p, &n)
                       : t.wahl == 2 ? ExtHoleDachUnterbauPolygone(d, 0, &p, &n)
                       : t.wahl == 3 ? ExtHoleDachflaechenOeffnungen(d, &p, &n)
                                     : ExtHoleDachUnterbauOeffnungen(d, &p, &n);
    if (!ok) continue;
    abschnitt(f, erster, t.titel, p, n);
    erster = false;
  }
  const bool gut = std::ferror(f) == 0;
  return std::fclose(f) == 0 && gut ? 1 : 0;
}

int32_t Dach32DeleteDebugFiles(void) {
  for (const char* name :
       {"DachMassen.txt", "Dach.txt", "DachTessel.txt", "GrateKehlen.txt", "KonturAchsen.txt", "DachFlaeIndizes.txt"})
    if (FILE* f = oeffnen(name, "w")) {
      std::fputs("nichts", f);
      std::fclose(f);
    }
  return 1;
}

}  // extern "C"
