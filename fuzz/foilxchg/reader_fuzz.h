/*
 * Gives the fuzz targets of the single readers one common body, Run, which takes the file
 * extension and the reader function. The reader is handed no table: Run fills the one
 * import_init_ifl returns, and that has to happen before the reader starts. The callbacks read
 * fields of their records into g_sink and return 0.
 */
#pragma once
// One reader of foilxchg on arbitrary bytes: the input is written to a file
// and imported through the callbacks of a table that touches every record.
// Nothing may crash, hang or end the process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "design/exchange/foilxchg/include/foilxchg.h"
#include "fuzz/fuzz_tempfile.h"
#include "libs/designcore/include/designcore.h"

namespace fxfuzz {

inline volatile double g_sink;

inline int32_t Quiet(int32_t, const char*, int32_t, int32_t, const char*, int32_t) { return 1; }
inline int32_t Line(void* p) {
  auto* r = static_cast<LineRec*>(p);
  g_sink = r->p1.x + r->p2.y + (r->layername ? r->layername[0] : 0);
  return 0;
}
inline int32_t Poly(void* p) {
  for (PolyVertex* v = static_cast<PolyRec*>(p)->first; v; v = v->next) g_sink = v->p.x;
  return 0;
}
inline int32_t Text(void* p) {
  auto* r = static_cast<TextRec*>(p);
  for (const char* c = r->text; c && *c; ++c) g_sink = *c;
  return 0;
}
// Takes the first eight bytes as a double, whatever the record type, so one function serves five
// slots; a record has to be at least that long.
inline int32_t Any(void* p) {
  g_sink = *static_cast<double*>(p);
  return 0;
}
inline int32_t Layers(ImportLayerNode* n) {
  for (; n; n = n->next) g_sink = n->name[0];
  return 0;
}

inline int Run(const uint8_t* data, size_t size, const char* ext,
               int32_t (*reader)(const char*, const char*)) {
  kq_set_sink(Quiet);
  const std::string path = FuzzTempName("foilxchg") + ext;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ImportCallbackTable* t = import_init_ifl(nullptr);
  // The cast to void* drops the signature, so the compiler cannot check that a callback suits its
  // slot.
  t->slot[IFL_LINE] = reinterpret_cast<void*>(&Line);
  t->slot[IFL_POLY] = reinterpret_cast<void*>(&Poly);
  t->slot[IFL_TEXT] = reinterpret_cast<void*>(&Text);
  t->slot[IFL_POINT] = t->slot[IFL_CIRCLE] = t->slot[IFL_ARC] = t->slot[IFL_PCEL] =
      t->slot[IFL_LIMITS] = reinterpret_cast<void*>(&Any);
  t->slot[IFL_LAYERLIST] = reinterpret_cast<void*>(&Layers);
  reader(path.c_str(), "");
  import_handle_layerlist(nullptr, 2);
  import_free_ifl();
  std::remove(path.c_str());
  return 0;
}

}  // namespace fxfuzz
