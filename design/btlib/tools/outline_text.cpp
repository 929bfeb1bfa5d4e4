// Reading the outline text of the layout probe.
#include "outline_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libs/designcore/include/designcore.h"

namespace {

// The two vectors run in parallel: segs[i] belongs to ecken[i]. The corners' own segment pointers
// stay null until ringBauen allocates them.
struct Ring {
  std::vector<tAusmittlungEcke> ecken;
  std::vector<std::vector<tAusmittlungAbschnitt>> segs;
};

constexpr size_t kMaxEcken = 100000;

// Collects the rings in file order. Position decides their role later: ringe[0] is the eaves
// outline, the rest are courtyards.
bool ringeLesen(const char* path, std::vector<Ring>& ringe, std::string& fehler) {
  FILE* f = std::fopen(path, "r");
  if (!f) {
    fehler = "cannot open the outline";
    return false;
  }
  char line[1024];
  int nr = 0;
  while (std::fgets(line, sizeof line, f)) {
    ++nr;
    char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '#' || *p == '\n' || *p == '\r' || !*p) continue;
    if (!std::strncmp(p, "outline", 7) || !std::strncmp(p, "courtyard", 9)) {
      ringe.emplace_back();
      continue;
    }
    // Corners before any heading open the first ring themselves, so a plain list of corners is a
    // valid outline.
    if (ringe.empty()) ringe.emplace_back();
    if (ringe.back().ecken.size() >= kMaxEcken) {
      fehler = "too many corners";
      std::fclose(f);
      return false;
    }
    std::vector<std::string> tok;
    // strtok cuts up the line buffer in place, so the tokens are copied into strings of their own.
    for (char* t = std::strtok(p, " \t\r\n"); t; t = std::strtok(nullptr, " \t\r\n")) tok.push_back(t);
    // Two coordinates and room for 64 segments of three tokens, 194 in all.
    if (tok.size() < 2 || tok.size() > 2 + 3 * 64) {
      fehler = "line " + std::to_string(nr) + ": a corner needs x and y";
      std::fclose(f);
      return false;
    }
    tAusmittlungEcke e{};
    e.dX = std::atof(tok[0].c_str());
    e.dY = std::atof(tok[1].c_str());
    std::vector<tAusmittlungAbschnitt> segs;
    for (size_t i = 2; i < tok.size();) {
      tAusmittlungAbschnitt a{};
      a.lFlaeche = -1;
      // The bounds check keeps a segment cut short from reading past the tokens; it ends in the
      // error branch instead. "0 0 t 0 45 r 2" moves i from 2 to 5 to 7 and gives two segments.
      if ((tok[i] == "t" || tok[i] == "k") && i + 2 < tok.size()) {
        a.lArt = tok[i] == "t" ? AUSM_ABSCHNITT_TRAUFE : AUSM_ABSCHNITT_KNICK;
        a.dHoehe = std::atof(tok[i + 1].c_str());
        a.dNeigung = std::atof(tok[i + 2].c_str());
        i += 3;
      } else if (tok[i] == "r" && i + 1 < tok.size()) {
        // For a reference, the slope member carries the number of the edge referred to.
        a.lArt = AUSM_ABSCHNITT_BEZUG;
        a.dNeigung = std::atof(tok[i + 1].c_str());
        i += 2;
      } else {
        fehler = "line " + std::to_string(nr) + ": unknown segment " + tok[i];
        std::fclose(f);
        return false;
      }
      segs.push_back(a);
    }
    if (segs.empty()) {
      fehler = "line " + std::to_string(nr) + ": an edge needs a segment";
      std::fclose(f);
      return false;
    }
    // The count must be taken before segs is moved from below.
    e.lAnzahl = static_cast<int32_t>(segs.size());
    ringe.back().ecken.push_back(e);
    ringe.back().segs.push_back(std::move(segs));
  }
  std::fclose(f);
  if (ringe.empty() || ringe[0].ecken.size() < 3) {
    fehler = "the outline needs three corners";
    return false;
  }
  return true;
}

// One ring into designcore's heap; false when memory is refused (what was
// made is released).
bool ringBauen(const Ring& r, tAusmittlungEcke** out) {
  // *out is set only on full success, so after a failure the caller's pointer is still null.
  auto* e = static_cast<tAusmittlungEcke*>(heap_calloc(r.ecken.size(), sizeof(tAusmittlungEcke)));
  if (!e) return false;
  for (size_t i = 0; i < r.ecken.size(); ++i) {
    e[i] = r.ecken[i];
    e[i].pAbschnitte = static_cast<tAusmittlungAbschnitt*>(
        heap_calloc(r.segs[i].size(), sizeof(tAusmittlungAbschnitt)));
    if (!e[i].pAbschnitte) {
      // Corner i got no segments, so only those before it have any to release.
      for (size_t k = 0; k < i; ++k) heap_free(e[k].pAbschnitte);
      heap_free(e);
      return false;
    }
    std::memcpy(e[i].pAbschnitte, r.segs[i].data(), r.segs[i].size() * sizeof(tAusmittlungAbschnitt));
  }
  *out = e;
  return true;
}

}  // namespace

bool umrissLesen(const char* path, tAusmittlungEingabe* in, std::string* fehler) {
  // Cleared first, so that every failure leaves null pointers and zero counts for whatever was not
  // built.
  std::memset(in, 0, sizeof *in);
  std::vector<Ring> ringe;
  if (!ringeLesen(path, ringe, *fehler)) return false;
  for (size_t r = 1; r < ringe.size(); ++r)
    if (ringe[r].ecken.size() < 3) {
      *fehler = "a courtyard needs three corners";
      return false;
    }
  in->lAnzahl = static_cast<int32_t>(ringe[0].ecken.size());
  bool ok = ringBauen(ringe[0], &in->pEcken);
  if (ok && ringe.size() > 1) {
    in->pHoefe = static_cast<tAusmittlungRing*>(heap_calloc(ringe.size() - 1, sizeof(tAusmittlungRing)));
    ok = in->pHoefe != nullptr;
    for (size_t r = 1; ok && r < ringe.size(); ++r) {
      tAusmittlungRing& h = in->pHoefe[r - 1];
      ok = ringBauen(ringe[r], &h.pEcken);
      if (ok) {
        h.lAnzahl = static_cast<int32_t>(ringe[r].ecken.size());
        // The count grows only once a courtyard is complete. If the third one fails it stays at 2,
        // and the release below does not count the unfinished ring.
        in->lAnzahlHoefe = static_cast<int32_t>(r);
      }
    }
  }
  if (!ok) {
    // The corner count was set before the allocation; without corners it must return to zero
    // before the release goes by it.
    if (!in->pEcken) in->lAnzahl = 0;
    AusmittlungEingabeFreigeben(in);
    *fehler = "not enough memory";
    return false;
  }
  return true;
}
