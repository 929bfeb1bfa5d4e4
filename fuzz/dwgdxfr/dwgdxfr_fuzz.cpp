// The DXF reader on arbitrary bytes: the input is written to a file and read
// through the library's entries as the import does (open, header, every
// list, the block lists, both spaces with every record and the lists below
// it, block base points, extents, line types and style fonts), then closed.
// Nothing may crash, hang or end the process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "libs/dwgdxfr/dwgdxfr.h"

namespace {

// Builds the counted string the reader's entries take: a length byte, the text and a closing zero.
// The count includes that zero, so "STANDARD" becomes 9, eight letters, 0, and an empty text
// becomes 1, 0. One byte can count texts of up to 254 characters.
std::string Pascal(const std::string& s) {
  std::string p(1, static_cast<char>(s.size() + 1));
  return p + s + '\0';
}

// Writes to a volatile cannot be optimised away, so the reads that feed it really happen and a bad
// pointer or length in a record can show up as a memory fault.
volatile float g_sink;

// Walks of the fuzzer itself stay short; the library bounds its own.
constexpr int kSteps = 256;

// Reads one record's data by its code. Only inserts and dimensions set list, whose entities are
// visited by recursion after the switch.
void Touch(const TDwgReaderEntity& e, int depth) {
  g_sink = e.thickness + e.ltScale;
  const TDwgEntityNode* list = nullptr;
  switch (e.code) {
    case DWGDXF_TEXT: case DWGDXF_ATTRIB: case DWGDXF_ATTDEF:
      for (auto* c = e.u.text.text; c; c = c->next) g_sink = c->text[0];
      break;
    case DWGDXF_MTEXT:
      for (auto* c = e.u.mtext.text; c; c = c->next) g_sink = c->text[0];
      break;
    case DWGDXF_SPLINE: {
      // The count may be negative, so its magnitude gives the number of points: -4 reads 12 floats
      // from points.
      int32_t n = e.u.spline.count < 0 ? -e.u.spline.count : e.u.spline.count;
      for (int32_t i = 0; i < n * 3; ++i) g_sink = e.u.spline.points[i];
      for (int32_t i = 0; i < e.u.spline.knotCount; ++i) g_sink = e.u.spline.knots[i];
      if (e.u.spline.weights)
        for (int32_t i = 0; i < n; ++i) g_sink = e.u.spline.weights[i];
      break;
    }
    case DWGDXF_LWPOLYLINE:
      for (auto* v = e.u.lwpolyline.vertices; v; v = v->next) g_sink = v->x + v->bulge;
      break;
    case DWGDXF_MLINE:
      for (auto* s = e.u.mline.segments; s; s = s->next) g_sink = s->from[0];
      for (auto* p = e.u.mline.points; p; p = p->next) g_sink = p->pt[2];
      break;
    case DWGDXF_HATCH:
      for (auto* h = e.u.hatch.edges; h; h = h->next) {
        g_sink = h->loop + h->loopFlags;
        // The vertices in u are followed only when kind says the edge is a polyline.
        if (h->kind == DWGDXF_EDGE_POLYLINE)
          for (auto* v = h->u.polyline.vertices; v; v = v->next) g_sink = v->y;
      }
      break;
    case DWGDXF_INSERT: {
      list = e.u.insert.entities;
      float base[3];
      ReadBlockBase(base, Pascal(e.u.insert.block).c_str());
      break;
    }
    case DWGDXF_DIMENSION: list = e.u.dim.entities; break;
    case DWGDXF_LEADER:
      for (int32_t i = 0; i < e.u.leader.count * 3; ++i) g_sink = e.u.leader.points[i];
      break;
    case DWGDXF_IMAGE: g_sink = e.u.image.file[0] + e.u.image.pixels[0]; break;
    default: break;
  }
  // Entities at depth 4 are still read but their own lists are not, which stops blocks nested in
  // one another from recursing without end.
  if (depth >= 4) return;
  int i = 0;
  for (; list && i < kSteps; list = list->next, ++i) Touch(list->entity, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = FuzzTempName("dwgdxfr-fuzz");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  char error[DWGDXF_ERROR_ROOM] = {};
  if (InitAcad(Pascal(path).c_str(), Pascal("").c_str(), error) == -1) {
    CloseAll(error);
    return 0;
  }
  int32_t where = 0, inBytes = 0;
  g_sink = static_cast<float>(DwgDxfDamage(&where, &inBytes) + where + inBytes);
  TDwgFileFacts facts;
  g_sink = static_cast<float>(DwgDxfFileFacts(&facts) + facts.insUnits + facts.measurement + facts.skippedHeader + facts.entities);
  SetDxfFactor(2.0f);
  TDwgHeaderInfo header{};
  ReadHeaderInfo(error, &header);
  SetMoveVec(1, 2, 3);
  TDwgLayerNode* layers = nullptr;
  if (GetAcadLayers(&layers) != -1) FreeLayerMem(layers);
  TDwgLineTypeNode* lts = nullptr;
  if (GetAcadLineTypes(&lts) != -1) {
    char out[256];
    // The names are read from the list itself, so the segments are fetched before it is freed.
    for (auto* n = lts; n; n = n->next) GetLtypeSeg(Pascal(n->name).c_str(), out);
    FreeLineTypeMem(lts);
  }
  FreeFontList(GetFontList());
  FreeHatchList(GetHatchList());
  char out[256];
  GetStyleFont(Pascal("STANDARD").c_str(), out);
  float p[3];
  GetMinMax(p, 1);
  GetMinMax(p, 2);
  int16_t status = 0;
  ReadBlocks(&status);
  for (const char* space : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
    // Failure in one space only skips it; the other is still tried.
    if (ReadSpace(Pascal(space).c_str(), error) == -1) continue;
    // The loop has no step limit and ends when GetEntity returns null. FreeEntity comes last
    // because e->code is still needed for the hatch.
    while (TDwgReaderEntity* e = GetEntity(&status)) {
      Touch(*e, 0);
      if (e->code == DWGDXF_LWPOLYLINE) FreeLwHatch(hasAssociativeHatch());
      FreeEntity(e);
    }
  }
  CloseAll(error);
  return 0;
}
