// A stand-in roof library for the roof timber command's tests: it logs every
// call in order (RoofStandinLog) and computes one member per roof face, a
// single slab: the face's first four points as outline B, the same lifted by
// 0.1 m as outline A, moved by (1, 2, 3) m through its transform.
// ROOF_STANDIN_NO_LIST leaves out DachOcxSortiereHolzliste, ROOF_STANDIN_NO_BALKEN
// DachOcxGetBalken.
#include <cstdint>
#include <cstdio>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "design/roof/include/roofgenx.h"

// Keeps a roof calculation just far enough to lead the caller through its order of calls. A
// context gathers faces and points and is marked as computed; closing it writes the number of
// faces into the roof handle, and a context opened from that handle reports this number as its
// member count. So a caller must compute, close and reopen before it asks for members. The log is
// one string shared by the whole library, and it grows until it is reset.
#define EXPORT extern "C" __attribute__((visibility("default")))

struct DachOcxKontext {
  std::vector<std::vector<double>> faces;  // x, y, z triples of roof faces
  int kind = 0;
  // Taken from the handle when a context is opened and not touched by a computation, so a context
  // from DachOcxNeu reports 0 members even after computing.
  int members = 0;
  bool computed = false;
};
struct DACH_Struktur {
  int members = 0;
};

namespace {
std::string gLog;
void Log(const std::string& s) { gLog += s + "\n"; }
// A number of the log with a point, whatever the locale of the program that
// loads the stand-in (it links nothing of the suite's).
std::string Fixed(double v, int decimals) {
  // to_chars writes no terminating zero, so the text is built from the buffer's start up to the
  // returned end; Fixed(0.14, 3) gives "0.140".
  char b[64];
  return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals).ptr);
}
}  // namespace

// The pointer leads into the shared string and holds only until the next logged call or reset, so
// a caller that needs the text longer copies it.
EXPORT const char* RoofStandinLog() { return gLog.c_str(); }
EXPORT void RoofStandinReset() { gLog.clear(); }

EXPORT int32_t DachOcxError(DachOcxKontext* c, char* text, int32_t) {
  Log("Error");
  if (text) text[0] = 0;
  return c ? 0 : 1;
}
EXPORT DachOcxKontext* DachOcxOeffnen(DACH_Struktur* r) {
  Log("Oeffnen");
  auto* c = new DachOcxKontext;
  c->members = r ? r->members : 0;
  c->faces.resize(size_t(c->members));
  return c;
}
EXPORT DachOcxKontext* DachOcxNeu(DACH_Struktur** r) {
  Log("Neu");
  *r = new DACH_Struktur;
  return new DachOcxKontext;
}
EXPORT int32_t DachOcxSchliessen(DachOcxKontext** c, DACH_Struktur** r) {
  Log("Schliessen");
  // Must run before the delete, since the count lives in the context. A context that computed
  // nothing leaves the handle's count as it was, so reading members and closing again does not
  // lose it.
  if (*c && *r) (*r)->members = (*c)->computed ? int((*c)->faces.size()) : (*r)->members;
  delete *c;
  *c = nullptr;
  return 1;
}
EXPORT int32_t DachOcxDeleteHandle(DACH_Struktur** r) {
  Log("DeleteHandle");
  delete *r;
  *r = nullptr;
  return 1;
}
EXPORT int32_t DachOcxHoleDatenAllg(DachOcxKontext*, DachDatenAllg* d) {
  Log("HoleDatenAllg");
  *d = {};
  d->DickeKonstruktion = 0.2;
  return 1;
}
EXPORT int32_t DachOcxSetzeDatenAllg(DachOcxKontext*, const DachDatenAllg* d) {
  Log("SetzeDatenAllg " + Fixed(d->DickeKonstruktion, 3));
  return 1;
}
EXPORT int32_t DachOcxHoleDatenDetails(DachOcxKontext*, DachDatenDetails* d) {
  Log("HoleDatenDetails");
  *d = {};
  d->TraufDetailTyp = 4;
  return 1;
}
EXPORT int32_t DachOcxSetzeDatenDetails(DachOcxKontext*, const DachDatenDetails* d) {
  Log("SetzeDatenDetails " + std::to_string(d->TraufDetailTyp));
  return 1;
}
EXPORT int32_t DachOcxHoleDatenHlzKonst(DachOcxKontext*, DachDatenHlzKonst* d) {
  Log("HoleDatenHlzKonst");
  *d = {};
  d->MitSparren = 1;
  return 1;
}
EXPORT int32_t DachOcxSetzeDatenHlzKonst(DachOcxKontext*, const DachDatenHlzKonst* d) {
  Log("SetzeDatenHlzKonst " + std::to_string(d->MitFusspfetten));
  return 1;
}
EXPORT int32_t DachOcxHoleDatenHlzAbmes(DachOcxKontext*, DachDatenHlzAbmes* d) {
  Log("HoleDatenHlzAbmes");
  *d = {};
  d->SparrenBreite = 0.08, d->SparrenDicke = 0.16;
  return 1;
}
EXPORT int32_t DachOcxSetzeDatenHlzAbmes(DachOcxKontext*, const DachDatenHlzAbmes* d) {
  Log("SetzeDatenHlzAbmes " + Fixed(d->SparrenBreite, 3));
  return 1;
}
EXPORT int32_t DachOcxNeueFlaeche(DachOcxKontext* c, int32_t kind) {
  Log("NeueFlaeche " + std::to_string(kind));
  c->kind = kind;
  // Kind 1 alone starts a face. Another kind still replaces the current one, so the points that
  // follow it are logged but not stored.
  if (kind == 1) c->faces.emplace_back();
  return 1;
}
EXPORT int32_t DachOcxSetzePunkt(DachOcxKontext* c, double x, double y, double z) {
  Log("SetzePunkt " + Fixed(x, 4) + " " + Fixed(y, 4) + " " + Fixed(z, 4));
  if (c->kind == 1 && !c->faces.empty()) c->faces.back().insert(c->faces.back().end(), {x, y, z});
  return 1;
}
EXPORT int32_t DachOcxBerechneHolzkonstruktion(DachOcxKontext* c) {
  Log("BerechneHolzkonstruktion");
  c->computed = true;
  return 1;
}
EXPORT int32_t DachOcxSetFussPfette(DachOcxKontext*, const double* l, double w, double p) {
  // Reads l[0] to l[3], so the caller must pass at least four numbers.
  Log("SetFussPfette " + Fixed(l[0], 3) + " " + Fixed(l[1], 3) + " " + Fixed(l[2], 3) + " " + Fixed(l[3], 3) + " " +
      Fixed(w, 3) + " " + Fixed(p, 3));
  return 1;
}
EXPORT int32_t DachOcxGetAnzahlBalken(DachOcxKontext* c) {
  Log("GetAnzahlBalken");
  return c->members;
}
#ifndef ROOF_STANDIN_NO_BALKEN
EXPORT int32_t DachOcxGetBalken(DachOcxKontext*, int32_t i, DachOcxBalken* r) {
  Log("GetBalken " + std::to_string(i));
  *r = {};
  r->Art = 1;
  r->AnzahlSlaps = 1;
  // The slab and its two point arrays are allocated here and must go back through
  // DachOcxFreeSlaps, which releases them with the matching delete[].
  r->Slaps = new BalkenSlap[1]{};
  BalkenSlap& s = r->Slaps[0];
  s.AnzahlPunkte = 4;
  s.PunkteA = new float[12]{0, 0, 0.1f, 1, 0, 0.1f, 1, 1, 0.1f, 0, 1, 0.1f};
  s.PunkteB = new float[12]{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // The first nine numbers are the identity and the last three the shift: corner (0, 0, 0.1) of
  // outline A lands at (1, 2, 3.1).
  const double lage[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
  std::memcpy(s.Lage, lage, sizeof lage);
  return 1;
}
#endif
EXPORT void DachOcxFreeSlaps(DachOcxBalken* r) {
  Log("FreeSlaps");
  // The points go before the slab array that holds their pointers. With pointer and count cleared
  // afterwards, a second call on the same record does nothing.
  for (int k = 0; k < r->AnzahlSlaps; ++k) delete[] r->Slaps[k].PunkteA, delete[] r->Slaps[k].PunkteB;
  delete[] r->Slaps;
  r->Slaps = nullptr;
  r->AnzahlSlaps = 0;
}
EXPORT int32_t DachOcxErzeugeHolzliste(DACH_Struktur*, Holzliste*) { return 0; }
EXPORT void DachOcxLoescheHolzliste(Holzliste*) {}
EXPORT int32_t DachOcxHolzlisteInDatei(const char*, Holzliste*) { return 0; }
#ifndef ROOF_STANDIN_NO_LIST
EXPORT void DachOcxSortiereHolzliste(int32_t, Holzliste*) {}
#endif
