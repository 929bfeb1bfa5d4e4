#pragma once
// The entities of a saved detail symbol file as reviewable text, read back
// through the drawing-file access library (loaded by name from the
// program's folder, as the copy tool loads it): one line per body entity
// with its kind, layer, pen, "hatched" when it carries a hatch, and points
// in millimetres, rounded to 0.1 mm.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

// Qt's "slots" keyword would stand for a field name of the library's records.
#pragma push_macro("slots")
#undef slots
#include "libs/drawdir/include/drawdir.h"
#pragma pop_macro("slots")
#include "libs/vxformat/entity.h"
#include "platform/sys/dynlib.h"
#include "platform/text/numtext.h"

namespace elemedit_test {

struct TSymbolReader {
  int32_t (*openSm3)(const char*, int32_t) = nullptr;
  VXBool (*closeSm3)(int32_t) = nullptr;
  VXBool (*header)(VXSm3Header*, int32_t) = nullptr;
  VXBool (*entGet)(VXEntRec*, TLglAddr, int32_t) = nullptr;
  TLglAddr (*entNext)(const VXEntRec*) = nullptr;
  VXBool (*isNil)(TLglAddr) = nullptr;
  int32_t (*vertices)(VXPolyvertNode**, VXEntRec, int32_t) = nullptr;
  void (*freeVertices)(VXPolyvertNode**) = nullptr;
  TLglAddr (*atrFirst)(int32_t) = nullptr;
  VXBool (*atrGet)(VXAtrRec*, TLglAddr, int32_t) = nullptr;

  // Empty when every entry was found, else what is missing.
  std::string Load(const std::string& programFolder) {
    plat::LibHandle lib = plat::LoadLibrary(programFolder + "libdrawdir.so");
    if (!lib) return "libdrawdir.so: " + plat::LibraryError();
    std::string missing;
    const auto get = [&](auto& f, const char* name) {
      f = plat::GetProc<std::remove_reference_t<decltype(f)>>(lib, name);
      if (!f) missing += std::string(" ") + name;
    };
    get(openSm3, "VXOpenSm3");
    get(closeSm3, "VXCloseSm3");
    get(header, "VXGetSymbolHeader");
    get(entGet, "VXEntGet");
    get(entNext, "VXEntNext");
    get(isNil, "VXIsNil");
    get(vertices, "VXGetPolyvertList");
    get(freeVertices, "VXFreePolyvertList");
    get(atrFirst, "VXAtrSm3First");
    get(atrGet, "VXAtrGet");
    return missing.empty() ? std::string() : "drawdir lacks" + missing;
  }
};

// Internal units (1/32 inch) as millimetres to 0.1 mm; -0.0 shows as 0.0.
inline std::string Mm(float units) {
  double mm = std::round(double(units) * 0.79375 * 10.0) / 10.0;
  if (mm == 0) mm = 0;
  return plat::NumFixed(mm, 1);
}
inline std::string Pt(const TVec3& p) { return "(" + Mm(p.x) + " " + Mm(p.y) + ")"; }

inline std::string KindName(int32_t kind) {
  switch (kind) {
    case VXEntLin: return "line";
    case VXEntCrc: return "circle";
    case VXEntArc: return "arc";
    case VXEntPln: return "polyline";
    case VXEntAuxLine: return "auxline";
    default: return "kind" + std::to_string(kind);
  }
}

// The symbol file's body entities, one line each, or "error: ..." when the
// file cannot be read.
inline std::string SymbolEntitiesText(const TSymbolReader& r, const std::string& path) {
  const int32_t f = r.openSm3(path.c_str(), 6);
  if (f < 0) return "error: " + path + " cannot be opened as a symbol file\n";
  VXSm3Header h{};
  if (!r.header(&h, f)) {
    r.closeSm3(f);
    return "error: " + path + " has no readable symbol header\n";
  }
  std::ostringstream out;
  int n = 0;
  VXEntRec e{};
  for (TLglAddr at = h.firstEnt; !r.isNil(at) && n < 1000; at = r.entNext(&e), ++n) {
    if (!r.entGet(&e, at, f)) {
      out << "error: entity " << n << " unreadable\n";
      break;
    }
    out << KindName(e.kind) << " layer=" << (r.isNil(e.layer) ? "none" : "set") << " colour=" << e.color
        << " linetype=" << e.linetype << " width=" << e.width;
    if (e.hatched) out << " hatched";
    switch (e.kind) {
      case VXEntLin:
      case VXEntAuxLine: out << " " << Pt(e.lin.pt1) << " " << Pt(e.lin.pt2); break;
      case VXEntCrc: out << " centre=" << Pt(e.crc.Center) << " r=" << Mm(e.crc.Radius); break;
      case VXEntArc:
        out << " centre=" << Pt(e.arc.Center) << " r=" << Mm(e.arc.Radius) << " ccw=" << int(e.arc.CCW);
        break;
      case VXEntPln: {
        out << " closed=" << int(e.pln.pclos);
        VXPolyvertNode* list = nullptr;
        r.vertices(&list, e, f);
        for (VXPolyvertNode* v = list; v; v = v->next) {
          out << " " << Pt(v->point);
          if (v->bulge != 0) out << "~" << std::round(v->bulge * 1000) / 1000;
          if (v->last) break;
        }
        r.freeVertices(&list);
        break;
      }
      default: break;
    }
    out << "\n";
  }
  out << "entities " << n << " of " << h.numEnt << "\n";
  r.closeSm3(f);
  return out.str();
}

// A fixture file without its comment lines ("#") and blank lines.
inline std::string FixtureText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "error: no fixture " + path + "\n";
  std::string line, out;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out += line + "\n";
  }
  return out;
}

}  // namespace elemedit_test
