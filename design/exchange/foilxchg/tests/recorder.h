#pragma once
// Records what a reader hands to the import callbacks, and the messages of
// designcore, for the tests.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "design/exchange/foilxchg/include/foilxchg.h"
#include "libs/designcore/include/designcore.h"
#include "testing/tempdir.h"

namespace fxtest {

struct Seen {
  char kind;  // L line, C circle, A arc, P point, Y polyline, T text, E pcel
  std::vector<double> v;  // coordinates in record order
  int ltyp = 0, color = 0, layer = 0;
  std::string layername, text;
  PcelRec pcel{};
};

inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}
inline std::vector<std::string>& Messages() {
  static std::vector<std::string> m;
  return m;
}
inline int32_t Sink(int32_t, const char* text, int32_t, int32_t, const char*, int32_t) {
  Messages().push_back(text ? text : "");
  return 1;
}

template <class R>
Seen Base(char kind, const R* r) {
  Seen s;
  s.kind = kind;
  s.ltyp = r->ltyp;
  s.color = r->color;
  s.layer = r->layer;
  s.layername = r->layername ? r->layername : "";
  return s;
}
inline int32_t OnLine(void* p) {
  auto* r = static_cast<LineRec*>(p);
  Seen s = Base('L', r);
  s.v = {r->p1.x, r->p1.y, r->p2.x, r->p2.y};
  Log().push_back(s);
  return 0;
}
inline int32_t OnCircle(void* p) {
  auto* r = static_cast<CircleRec*>(p);
  Seen s = Base('C', r);
  s.v = {r->m.x, r->m.y, r->r};
  Log().push_back(s);
  return 0;
}
inline int32_t OnArc(void* p) {
  auto* r = static_cast<ArcRec*>(p);
  Seen s = Base('A', r);
  s.v = {r->m.x, r->m.y, r->r, r->a1, r->a2};
  Log().push_back(s);
  return 0;
}
inline int32_t OnPoint(void* p) {
  auto* r = static_cast<PointRec*>(p);
  Seen s = Base('P', r);
  s.v = {r->p.x, r->p.y};
  Log().push_back(s);
  return 0;
}
inline int32_t OnPoly(void* p) {
  auto* r = static_cast<PolyRec*>(p);
  Seen s = Base('Y', r);
  for (PolyVertex* v = r->first; v; v = v->next) {
    s.v.push_back(v->p.x);
    s.v.push_back(v->p.y);
  }
  Log().push_back(s);
  return 0;
}
inline int32_t OnText(void* p) {
  auto* r = static_cast<TextRec*>(p);
  Seen s = Base('T', r);
  s.v = {r->p.x, r->p.y, r->height, r->width, r->angle};
  s.text = r->text ? r->text : "";
  Log().push_back(s);
  return 0;
}
inline int32_t OnPcel(void* p) {
  auto* r = static_cast<PcelRec*>(p);
  Seen s;
  s.kind = 'E';
  s.pcel = *r;
  s.layername = r->layername ? r->layername : "";
  s.text = std::string(r->m2d ? r->m2d : "") + "|" + (r->m3d ? r->m3d : "");
  Log().push_back(s);
  return 0;
}

// A fresh table with every recorder installed (circle and arc on request).
inline ImportCallbackTable* Install(bool curves = true) {
  Log().clear();
  Messages().clear();
  kq_set_sink(Sink);
  ImportCallbackTable* t = import_get_ifl(nullptr, 1);
  t = import_init_ifl(nullptr);
  t->slot[IFL_LINE] = reinterpret_cast<void*>(&OnLine);
  t->slot[IFL_POINT] = reinterpret_cast<void*>(&OnPoint);
  t->slot[IFL_POLY] = reinterpret_cast<void*>(&OnPoly);
  t->slot[IFL_TEXT] = reinterpret_cast<void*>(&OnText);
  t->slot[IFL_PCEL] = reinterpret_cast<void*>(&OnPcel);
  if (curves) {
    t->slot[IFL_CIRCLE] = reinterpret_cast<void*>(&OnCircle);
    t->slot[IFL_ARC] = reinterpret_cast<void*>(&OnArc);
  }
  return t;
}

// The test program's own folder, removed when it ends.
inline std::string TempDir() {
  static TestTempDir dir("foilxchg");
  return dir.path();
}
inline std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}
inline std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A DXF text from groups written as "code value" lines (one group a line).
inline std::string Dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string s;
  for (const auto& g : groups) s += std::to_string(g.first) + "\n" + g.second + "\n";
  return s;
}

// Imports a DXF text given as its content; returns the reader's result.
inline int32_t ReadDxf(const std::string& content, const std::string& name = "t.dxf") {
  const std::string path = WriteTemp(name, content);
  return dxf_interpreter(path.c_str(), "");
}

// The pangram in CP1250.
inline const std::string& Pangram1250() {
  static const std::string s =
      "P\xF8\xED\x6C\x69\x9A \x9Elu\x9Do\x75\xE8\x6B\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y";
  return s;
}

}  // namespace fxtest
