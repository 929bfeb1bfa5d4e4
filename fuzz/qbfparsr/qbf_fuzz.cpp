// Fuzz target of the exchange text reader: the input is a .QBF text. Every
// callback is registered; the roof callback fetches every surface, opening
// and edge, the element callback every attribute.
//
//   build-fuzz/fuzz/qbfparsr_fuzz -max_len=20000 fuzz/qbfparsr/seeds/

#include <cstddef>
#include <cstdint>
#include <string>

#include "qbf_parse.h"
#include "qbfparsr.h"

namespace {
void Any(const void*, int32_t* result) { *result = 0; }
void Roof(const void* r, int32_t*) {
  const auto* roof = static_cast<const TQbfRoofRec*>(r);
  TQbfRoofSurfaceRec s;
  for (int i = 1; i < 1000 && QBF_GetRoofSurface(roof->Head.FloorNo, roof->Head.GroupNo, i, &s); ++i) {
    TQbfRoofEdgeRec e;
    for (int k = 1; k < 1000 && QBF_GetRoofEdge(s.Head.FloorNo, s.Head.GroupNo, k, &e, 0); ++k) {
    }
    TQbfRoofOpeningRec o;
    for (int k = 1; k < 1000 && QBF_GetRoofOpening(s.Head.FloorNo, s.Head.GroupNo, k, &o); ++k)
      for (int m = 1; m < 1000 && QBF_GetRoofEdge(o.Head.FloorNo, o.Head.GroupNo, m, &e, 1); ++m) {
      }
  }
}
void Element(const void*, int32_t*) {
  if (!QBF_AttributeOpen()) return;
  TQbfAttributeRec a;
  int32_t v;
  while (QBF_GetAttribute(&a)) QBF_GetAttributeInt(&v);
  QBF_AttributeClose();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int i = 0; i < kQbfCbCount; ++i) QBF_SetCallBack(i, &Any);
  QBF_SetCallBack(kQbfCbRoof, &Roof);
  QBF_SetCallBack(kQbfCbElement, &Element);
  TQbfParser& p = QbfParser();
  p.Close();
  p.SetText(std::string(reinterpret_cast<const char*>(data), size));
  p.Read();
  char text[64];
  QBF_GetErrorMessage(text, sizeof text);
  p.Close();
  return 0;
}
