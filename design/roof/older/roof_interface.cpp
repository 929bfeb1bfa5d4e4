// The older library's own roof entries: the text dump of the roof faces and the entries that do nothing.
#include <cmath>
#include <cstdio>
#include <string>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/paths.h"
#include "roofgen.h"

namespace {

// The faces of one table whose kind is one of two, as dump records.
void Abschnitt(FILE* f, const char* titel, int sterne, const DachGeometrie* g, int32_t art1,
               int32_t art2) {
  const std::string linie(83, '*');
  std::fprintf(f, "%s\n******* %s %s\n%s\n\n\n", linie.c_str(), titel, std::string(size_t(sterne), '*').c_str(),
               linie.c_str());
  int32_t nr = 0;
  for (int32_t i = 0; g && i < g->AnzahlFlaechen; ++i) {
    const Dachflaeche& fl = g->Flaechen[i];
    if (fl.Typ != art1 && fl.Typ != art2) continue;
    const double* n = fl.Normale;
    const double h = std::hypot(n[0], n[1]);
    // Eaves direction: level in the face's plane, the face rising to its left.
    const double ex = h < 1e-9 ? 1 : -n[1] / h, ey = h < 1e-9 ? 0 : n[0] / h;
    const double sy[3] = {-n[2] * ey + 0.0, n[2] * ex + 0.0, n[0] * ey - n[1] * ex + 0.0};
    double d = 0;
    if (fl.AnzahlKanten > 0) {
      const Dachpunkt& p = g->Punkte[g->Kanten[fl.ErsteKante].Anfang];
      d = (n[0] * p.X + n[1] * p.Y + n[2] * p.Z) * 0.01;
    }
    std::fprintf(f, "+++++ Dachflaeche Nr.: %3d +++ Typ: %3d ++++++++++++++++++++++++++++++++++\n", nr++, fl.Typ);
    std::fprintf(f, "Traufrich. (DirX): %7.3f %7.3f \n", ex, ey);
    std::fprintf(f, "Neig.(DirY): %7.3f %7.3f %7.3f \n", sy[0], sy[1], sy[2]);
    std::fprintf(f, "Ebene: d %7.3f x %7.3f y %7.3f z %7.3f \n", d, n[0], n[1], n[2]);
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachpunkt& p = g->Punkte[g->Kanten[fl.ErsteKante + k].Anfang];
      std::fprintf(f, "Punkt: %3d XYZ: %7.3f %7.3f %7.3f \n", k, p.X * 0.01, p.Y * 0.01, p.Z * 0.01);
    }
  }
}

}  // namespace

extern "C" {

int32_t DachFlaechenInDateiSchreiben(DACH_Struktur* d) {
  if (!bDachGueltig(d)) return 0;
  // A per-user folder: a fixed name in a shared folder could be a planted link.
  const std::string ordner = plat::UserLogFolder();
  FILE* f = ordner.empty() ? nullptr : std::fopen(plat::OsPath(ordner + "/DachFlae.txt").c_str(), "w");
  if (!f) {
    kq_message("Kann Datei *** DachFlae.txt *** nicht erzeugen !!!", 0, 0, "dtools", __LINE__);
    return 0;
  }
  const DachGeometrie* innen = d->Innenausbau && d->Innenausbau->AnzahlFlaechen > 0 ? d->Innenausbau : nullptr;
  Abschnitt(f, "Dachflaechen obere Dachhaut", 47, d->Eindeckung, EINDECKUNG, GAUBE_FLAECHE);
  // The lining is computed either to the eaves or to the contour.
  if (innen && d->InnenausbauBisTraufe == 1)
    Abschnitt(f, "Dachflaechen untere Dachhaut bis zur Traufe", 35, innen, INNENAUSBAU, GAUBEN_INNENAUSBAU);
  if (innen && d->InnenausbauBisTraufe != 1)
    Abschnitt(f, "Dachflaechen untere Dachhaut bis zur Kontur", 35, innen, INNENAUSBAU, GAUBEN_INNENAUSBAU);
  Abschnitt(f, "Dachoeffnungen obere Dachhaut", 46, d->Eindeckung, OEFFNUNG_EINDECKUNG, OEFFNUNG_EINDECKUNG);
  if (innen) Abschnitt(f, "Dachoeffnungen untere Dachhaut", 46, innen, OEFFNUNG_INNENAUSBAU, OEFFNUNG_INNENAUSBAU);
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok ? 1 : 0;
}

// The older interface's entries that are kept for their callers.
int32_t DachOcxTestTonnenDach(void*) { return 1; }
int32_t ExtLoescheDachUnterbauPolygone(void*) { return 1; }
int32_t ExtLoescheDachflaechenPolygone(void*) { return 1; }

}  // extern "C"
